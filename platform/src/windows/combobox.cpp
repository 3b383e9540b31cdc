// The "ComboBox" window class and CComboBox.

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "platform/combobox.h"
#include "control.h"

using namespace plat::detail;

namespace {

// Keeps a list of texts with attached values and one current selection, and acts as a combo box
// over them. ComboBoxProc opens the window's ComboData and passes each message to a handler;
// selection changes go through SetCur, which also copies the item's text into the window text that
// Paint draws. User input goes through SelectByUser and Drop, which notify the parent, while
// selection messages from the program call SetCur directly and stay silent. Item indexes arrive as
// WPARAM and are converted by IndexOf and checked before use. CComboBox wraps these messages for
// callers.
constexpr int kFieldHeight = 21;
// Hit testing divides by this height and the dropped rectangle multiplies by it, so both must keep
// using the same value.
constexpr int kItemHeight = 16;

// Text and caller's value sit in one element so that they move together when items are inserted or
// deleted.
struct ComboItem {
    CString strText;
    DWORD_PTR dwData = 0;
};

struct ComboData : ClassData {
    std::vector<ComboItem> items;
    // Either -1 for no selection or a valid index into items; Insert and OnDeleteString shift it
    // so that it stays on the same item.
    int nCur = -1;
    BOOL bDropped = FALSE;
    int nDroppedHeight = 0;
};

BOOL IsList(Wnd* w) {
    // The kind is a two-bit number: CBS_SIMPLE is 1, CBS_DROPDOWN 2 and CBS_DROPDOWNLIST 3.
    // Testing a single bit would confuse them.
    return (w->dwStyle & 0x3) == CBS_DROPDOWNLIST;
}

int Count(ComboData* d) {
    return static_cast<int>(d->items.size());
}

// Sends no notification. When i names no item, a drop-down list loses its text, as it can show
// only items, while the other kinds keep what their field holds.
void SetCur(Wnd* w, ComboData* d, int i) {
    d->nCur = i;
    if (i >= 0 && i < Count(d)) w->strText = d->items[static_cast<std::size_t>(i)].strText;
    else if (IsList(w)) w->strText.Empty();
    w->bNeedsPaint = TRUE;
}

// Returns the index used. A negative nIndex means the sorted place under CBS_SORT and the end
// otherwise; a null text is stored as an empty one.
int Insert(Wnd* w, ComboData* d, int nIndex, LPCSTR psz) {
    int n = Count(d);
    if (nIndex < 0) {
        nIndex = n;
        if (w->dwStyle & CBS_SORT) {
            nIndex = 0;
            // Case is ignored and equal texts are passed over, so a new item lands after its
            // equals: adding "pear" to "apple", "Pear" gives index 2.
            while (nIndex < n && strcasecmp(d->items[static_cast<std::size_t>(nIndex)].strText, psz ? psz : "") <= 0) {
                ++nIndex;
            }
        }
    }
    // An index equal to the count is allowed and appends.
    if (nIndex > n) return CB_ERR;
    d->items.insert(d->items.begin() + nIndex, ComboItem{psz ? psz : "", 0});
    // Keeps the selection on the same item: with item 2 selected, inserting at 1 makes it 3. With
    // no selection, -1 is below every valid index and stays.
    if (d->nCur >= nIndex) ++d->nCur;
    return nIndex;
}

// Searches from the item after nStartAfter, wraps at the end and looks at the starting item last.
// Both kinds of match ignore case; without bExact the text needs only to be a prefix.
int FindItem(ComboData* d, int nStartAfter, LPCSTR psz, BOOL bExact) {
    int n = Count(d);
    if (!psz || n == 0) return CB_ERR;
    std::size_t len = std::strlen(psz);
    // An index outside the list becomes -1, so the search begins at item 0.
    int nStart = (nStartAfter < -1 || nStartAfter >= n) ? -1 : nStartAfter;
    for (int k = 1; k <= n; ++k) {
        // With 4 items and a start of 2 the order is 3, 0, 1, 2; with a start of -1 it is 0, 1, 2,
        // 3.
        int i = (nStart + k + n) % n;
        const CString& s = d->items[static_cast<std::size_t>(i)].strText;
        if (bExact ? strcasecmp(s, psz) == 0 : strncasecmp(s, psz, len) == 0) return i;
    }
    return CB_ERR;
}

void SelectByUser(HWND hWnd, int i) {
    Wnd* w = Find(hWnd);
    auto* d = w->Data<ComboData>();
    // Indexes out of range are dropped quietly, so callers may pass one step past either end or
    // CB_ERR from a failed search. Choosing the current item again sends no notification.
    if (i < 0 || i >= Count(d) || i == d->nCur) return;
    // The selection is stored before the parent hears of it, so its handler reads the new one.
    SetCur(w, d, i);
    NotifyParentCommand(hWnd, CBN_SELCHANGE);
}

// Opens or closes the list and notifies the parent. nEndCode says how a closing list was left and
// is ignored on opening; 0 sends no such notice.
void Drop(HWND hWnd, BOOL bDrop, UINT nEndCode) {
    Wnd* w = Find(hWnd);
    if (!w) return;
    auto* d = w->Data<ComboData>();
    // A repeated request sends nothing, which lets the key and focus handlers ask for a close
    // without testing first. bDrop must be exactly TRUE or FALSE for this comparison to work.
    if (d->bDropped == bDrop) return;
    d->bDropped = bDrop;
    if (bDrop) {
        NotifyParentCommand(hWnd, CBN_DROPDOWN);
    } else {
        // The outcome goes out before CBN_CLOSEUP, so the parent knows it by the time the list is
        // reported closed.
        if (nEndCode) NotifyParentCommand(hWnd, nEndCode);
        NotifyParentCommand(hWnd, CBN_CLOSEUP);
    }
}

void Paint(HWND /*hWnd*/, Wnd* w, HDC hdc, const RECT& rcClient) {
    RECT rc = rcClient;
    ::FillRect(hdc, &rc, ::GetSysColorBrush((w->dwStyle & WS_DISABLED) ? COLOR_BTNFACE : COLOR_WINDOW));
    ::FrameRect(hdc, &rc, ::GetSysColorBrush(COLOR_BTNSHADOW));
    ::SetBkMode(hdc, TRANSPARENT);
    ::SetTextColor(hdc, ::GetSysColor((w->dwStyle & WS_DISABLED) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
    ::DrawTextA(hdc, w->strText, w->strText.GetLength(), &rc, DT_SINGLELINE | DT_VCENTER);
}

// The three kinds, sorted or not, always keeping the item texts; the list
// drops down showing every item, drawn by the control itself.
const ControlClass kComboBox{
    .pszName = "ComboBox",
    .bShowsFocus = TRUE,
    .focusNotice = FocusNotice::Command,
    .nSetFocusCode = CBN_SETFOCUS,
    .nKillFocusCode = CBN_KILLFOCUS,
    .pfnPaint = &Paint,
    .dwStyleBits = CBS_SORT | CBS_HASSTRINGS,
    .dwTypeMask = 0x3,
    .dwTypes = TypeBit(CBS_SIMPLE) | TypeBit(CBS_DROPDOWN) | TypeBit(CBS_DROPDOWNLIST),
};

using Combo = Control<ComboData>;

LRESULT Default(Combo& c, UINT message, WPARAM wParam, LPARAM lParam) {
    return ControlDefProc(kComboBox, c.hWnd, message, wParam, lParam);
}

// Going through the signed type of pointer width turns an index of -1, which arrives as a WPARAM
// with all bits set, back into -1.
int IndexOf(WPARAM wParam) {
    return static_cast<int>(static_cast<std::intptr_t>(wParam));
}

BOOL Valid(ComboData* d, int i) {
    return i >= 0 && i < Count(d);
}

// The height given is that of the dropped list; the window is the
// selection field.
LRESULT OnNcCreate(Combo& c, WPARAM wParam, LPARAM lParam) {
    // Must be read before the next line shrinks the window: a drop-down created 200 high remembers
    // 200 and becomes 21 high.
    c.d->nDroppedHeight = c.w->rcWindow.Height();
    if ((c.w->dwStyle & 0x3) != CBS_SIMPLE) c.w->rcWindow.bottom = c.w->rcWindow.top + kFieldHeight;
    // The creation text is not an item, so a drop-down list does not show it.
    if (IsList(c.w)) c.w->strText.Empty();
    return Default(c, WM_NCCREATE, wParam, lParam);
}

LRESULT OnAddString(Combo& c, LPARAM lParam) {
    c.w->bNeedsPaint = TRUE;
    return Insert(c.w, c.d, -1, reinterpret_cast<LPCSTR>(lParam));
}

LRESULT OnInsertString(Combo& c, WPARAM wParam, LPARAM lParam) {
    int nIndex = IndexOf(wParam);
    // A negative index becomes the count here, because Insert would take it as a request for the
    // sorted place. This message appends even under CBS_SORT.
    return Insert(c.w, c.d, nIndex < 0 ? Count(c.d) : nIndex, reinterpret_cast<LPCSTR>(lParam));
}

LRESULT OnDeleteString(Combo& c, WPARAM wParam) {
    int i = IndexOf(wParam);
    if (!Valid(c.d, i)) return CB_ERR;
    c.d->items.erase(c.d->items.begin() + i);
    if (c.d->nCur == i) {
        SetCur(c.w, c.d, -1);
    } else if (c.d->nCur > i) {
        // The selected item moved up by one, so only its index changes: deleting item 1 with 3
        // selected leaves 2. Its text is already shown.
        --c.d->nCur;
    }
    return Count(c.d);
}

LRESULT OnResetContent(Combo& c) {
    c.d->items.clear();
    SetCur(c.w, c.d, -1);
    return 0;
}

LRESULT OnSetCurSel(Combo& c, WPARAM wParam) {
    int i = IndexOf(wParam);
    if (!Valid(c.d, i)) {
        // An index of -1 is the usual way to clear the selection, and it too is answered with
        // CB_ERR.
        SetCur(c.w, c.d, -1);
        return CB_ERR;
    }
    SetCur(c.w, c.d, i);
    return i;
}

// As on Windows the caller's buffer holds CB_GETLBTEXTLEN + 1 bytes.
LRESULT OnGetLbText(Combo& c, WPARAM wParam, LPARAM lParam) {
    int i = IndexOf(wParam);
    if (!Valid(c.d, i) || !lParam) return CB_ERR;
    const CString& s = c.d->items[static_cast<std::size_t>(i)].strText;
    // The size passed counts the terminating null.
    return CopyWindowText(s, reinterpret_cast<LPSTR>(lParam), s.GetLength() + 1);
}

LRESULT OnGetLbTextLen(Combo& c, WPARAM wParam) {
    int i = IndexOf(wParam);
    if (!Valid(c.d, i)) return CB_ERR;
    return c.d->items[static_cast<std::size_t>(i)].strText.GetLength();
}

LRESULT OnFindString(Combo& c, WPARAM wParam, LPARAM lParam, BOOL bExact) {
    return FindItem(c.d, IndexOf(wParam), reinterpret_cast<LPCSTR>(lParam), bExact);
}

LRESULT OnSelectString(Combo& c, WPARAM wParam, LPARAM lParam) {
    int i = FindItem(c.d, IndexOf(wParam), reinterpret_cast<LPCSTR>(lParam), FALSE);
    // A failed search leaves the current selection alone.
    if (i != CB_ERR) SetCur(c.w, c.d, i);
    return i;
}

LRESULT OnSetItemData(Combo& c, WPARAM wParam, LPARAM lParam) {
    int i = IndexOf(wParam);
    if (!Valid(c.d, i)) return CB_ERR;
    c.d->items[static_cast<std::size_t>(i)].dwData = static_cast<DWORD_PTR>(lParam);
    return TRUE;
}

LRESULT OnGetItemData(Combo& c, WPARAM wParam) {
    int i = IndexOf(wParam);
    if (!Valid(c.d, i)) return CB_ERR;
    // CB_ERR is -1, so a stored value with all bits set looks the same as a failure to the caller.
    return static_cast<LRESULT>(c.d->items[static_cast<std::size_t>(i)].dwData);
}

LRESULT OnShowDropDown(Combo& c, WPARAM wParam) {
    // No end code: closing by program is neither an acceptance nor a cancel, so the parent gets
    // only CBN_CLOSEUP.
    Drop(c.hWnd, wParam != 0, 0);
    return TRUE;
}

LRESULT OnGetItemHeight(WPARAM wParam) {
    // Index -1 asks for the selection field, answered as 21 - 6 = 15; the list rows all have the
    // same height.
    return IndexOf(wParam) < 0 ? kFieldHeight - 6 : kItemHeight;
}

LRESULT OnGetDroppedControlRect(Combo& c, LPARAM lParam) {
    if (!lParam) return FALSE;
    RECT rc;
    ::GetWindowRect(c.hWnd, &rc);
    // The list is at least as tall as the height given at creation and grows to fit its items.
    // Created at 200, 10 items need 21 + 160 = 181 and leave it at 200, while 20 items make it
    // 341.
    rc.bottom = rc.top + std::max(c.d->nDroppedHeight, kFieldHeight + kItemHeight * Count(c.d));
    *reinterpret_cast<RECT*>(lParam) = rc;
    return TRUE;
}

// A drop-down list shows only its items: the text selects one.
LRESULT OnSetText(Combo& c, WPARAM wParam, LPARAM lParam) {
    if (!IsList(c.w)) return Default(c, WM_SETTEXT, wParam, lParam);
    int i = FindItem(c.d, -1, reinterpret_cast<LPCSTR>(lParam), TRUE);
    // Text that equals no item, case aside, is refused and changes nothing; a mere prefix is not
    // enough.
    if (i == CB_ERR) return CB_ERR;
    SetCur(c.w, c.d, i);
    return TRUE;
}

LRESULT OnGetDlgCode(Combo& c) {
    // Without these codes a dialog would use the arrow keys to move the focus, and typed
    // characters would not reach OnChar.
    UINT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
    // While the list is dropped, Enter and Escape close it.
    if (c.d->bDropped) code |= DLGC_WANTMESSAGE;
    return code;
}

LRESULT OnLButtonDown(Combo& c, LPARAM lParam) {
    ::SetFocus(c.hWnd);
    // Only a press on the field toggles the list; a press lower down is left to OnLButtonUp. The
    // cancel code matters only when this closes the list.
    if (GET_Y_LPARAM(lParam) < kFieldHeight) Drop(c.hWnd, !c.d->bDropped, CBN_SELENDCANCEL);
    return 0;
}

// A click in the dropped list, which shows every entry.
LRESULT OnLButtonUp(Combo& c, LPARAM lParam) {
    int y = GET_Y_LPARAM(lParam);
    // The release that follows the opening press is still over the field and returns here, so the
    // list stays open.
    if (!c.d->bDropped || y < kFieldHeight) return 0;
    // Rows start below the field: y = 58 gives (58 - 21) / 16 = 2, the third item.
    int i = (y - kFieldHeight) / kItemHeight;
    if (i >= Count(c.d)) return 0;
    SelectByUser(c.hWnd, i);
    // The parent hears of the new selection first, then of the acceptance and the close. Drop
    // finds the window again, as the first notice may have destroyed it.
    Drop(c.hWnd, FALSE, CBN_SELENDOK);
    return 0;
}

LRESULT OnKeyDown(Combo& c, WPARAM wParam, LPARAM lParam) {
    int nCur = c.d->nCur;
    switch (wParam) {
        case VK_DOWN:
        case VK_RIGHT:
            // At the last item this asks for one past the end, which SelectByUser ignores, so the
            // keys stop instead of wrapping.
            SelectByUser(c.hWnd, nCur < 0 ? 0 : nCur + 1);
            return 0;
        case VK_UP:
        case VK_LEFT:
            SelectByUser(c.hWnd, nCur - 1);
            return 0;
        case VK_HOME:
            SelectByUser(c.hWnd, 0);
            return 0;
        case VK_END:
            SelectByUser(c.hWnd, Count(c.d) - 1);
            return 0;
        case VK_RETURN:
        case VK_ESCAPE:
            // Does nothing while the list is closed.
            Drop(c.hWnd, FALSE, wParam == VK_RETURN ? CBN_SELENDOK : CBN_SELENDCANCEL);
            return 0;
        default:
            return Default(c, WM_KEYDOWN, wParam, lParam);
    }
}

// A character selects the next item that begins with it.
LRESULT OnChar(Combo& c, WPARAM wParam) {
    char s[2] = {static_cast<char>(wParam), 0};
    // Drops control characters such as Enter, Escape and Backspace. The unsigned cast keeps
    // characters above 0x7F from comparing as negative.
    if (static_cast<unsigned char>(s[0]) < 0x20) return 0;
    // Searching on from the current item makes repeated typing of a letter step through the items
    // that begin with it.
    SelectByUser(c.hWnd, FindItem(c.d, c.d->nCur, s, FALSE));
    return 0;
}

LRESULT OnKillFocus(Combo& c, WPARAM wParam, LPARAM lParam) {
    // The list closes as cancelled before the parent is told that the focus has gone.
    Drop(c.hWnd, FALSE, CBN_SELENDCANCEL);
    return Default(c, WM_KILLFOCUS, wParam, lParam);
}

}  // namespace

namespace plat::detail {

LRESULT ComboBoxProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Combo c;
    if (!OpenControl(hWnd, &c)) return 0;
    switch (message) {
        case WM_NCCREATE:
            return OnNcCreate(c, wParam, lParam);
        case CB_ADDSTRING:
            return OnAddString(c, lParam);
        case CB_INSERTSTRING:
            return OnInsertString(c, wParam, lParam);
        case CB_DELETESTRING:
            return OnDeleteString(c, wParam);
        case CB_RESETCONTENT:
            return OnResetContent(c);
        case CB_GETCOUNT:
            return Count(c.d);
        case CB_GETCURSEL:
            return c.d->nCur;
        case CB_SETCURSEL:
            return OnSetCurSel(c, wParam);
        case CB_GETLBTEXT:
            return OnGetLbText(c, wParam, lParam);
        case CB_GETLBTEXTLEN:
            return OnGetLbTextLen(c, wParam);
        case CB_FINDSTRING:
        case CB_FINDSTRINGEXACT:
            return OnFindString(c, wParam, lParam, message == CB_FINDSTRINGEXACT);
        case CB_SELECTSTRING:
            return OnSelectString(c, wParam, lParam);
        case CB_SETITEMDATA:
            return OnSetItemData(c, wParam, lParam);
        case CB_GETITEMDATA:
            return OnGetItemData(c, wParam);
        case CB_SHOWDROPDOWN:
            return OnShowDropDown(c, wParam);
        case CB_GETDROPPEDSTATE:
            return c.d->bDropped;
        case CB_GETITEMHEIGHT:
            return OnGetItemHeight(wParam);
        case CB_GETDROPPEDCONTROLRECT:
            return OnGetDroppedControlRect(c, lParam);
        case WM_SETTEXT:
            return OnSetText(c, wParam, lParam);
        case WM_GETDLGCODE:
            return OnGetDlgCode(c);
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            return OnLButtonDown(c, lParam);
        case WM_LBUTTONUP:
            return OnLButtonUp(c, lParam);
        case WM_KEYDOWN:
            return OnKeyDown(c, wParam, lParam);
        case WM_CHAR:
            return OnChar(c, wParam);
        case WM_KILLFOCUS:
            return OnKillFocus(c, wParam, lParam);
        default:
            return Default(c, message, wParam, lParam);
    }
}

}  // namespace plat::detail

CComboBox::~CComboBox() = default;

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("ComboBox", nullptr, dwStyle, rect, pParentWnd, nID);
}

// Returns the index the item got, which under CBS_SORT need not be the last.
int CComboBox::AddString(LPCTSTR lpszString) {
    return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszString)));
}

int CComboBox::InsertString(int nIndex, LPCTSTR lpszString) {
    return static_cast<int>(
        SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszString)));
}

int CComboBox::DeleteString(UINT nIndex) {
    return static_cast<int>(SendMessage(CB_DELETESTRING, nIndex));
}

void CComboBox::ResetContent() {
    SendMessage(CB_RESETCONTENT);
}

int CComboBox::GetCount() const {
    return static_cast<int>(SendMessage(CB_GETCOUNT));
}

int CComboBox::GetCurSel() const {
    return static_cast<int>(SendMessage(CB_GETCURSEL));
}

int CComboBox::SetCurSel(int nSelect) {
    return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(nSelect)));
}

void CComboBox::GetLBText(int nIndex, CString& rString) const {
    int n = GetLBTextLen(nIndex);
    // CB_ERR is negative, so a bad index yields an empty string.
    if (n < 0) {
        rString.Empty();
        return;
    }
    // The buffer has room for n characters and the terminating null that CB_GETLBTEXT also writes.
    char* p = rString.GetBufferSetLength(n);
    SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(p));
    rString.ReleaseBuffer(n);
}

int CComboBox::GetLBTextLen(int nIndex) const {
    return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(nIndex)));
}

int CComboBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const {
    return static_cast<int>(
        SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(nIndexStart), reinterpret_cast<LPARAM>(lpszFind)));
}

// Selects the first item found that begins with the text and returns its index or CB_ERR. The
// parent gets no CBN_SELCHANGE, as the choice is not the user's.
int CComboBox::SelectString(int nStartAfter, LPCTSTR lpszString) {
    return static_cast<int>(
        SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(lpszString)));
}

int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData) {
    return static_cast<int>(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwItemData)));
}

DWORD_PTR CComboBox::GetItemData(int nIndex) const {
    return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(nIndex)));
}

void CComboBox::ShowDropDown(BOOL bShowIt) {
    SendMessage(CB_SHOWDROPDOWN, static_cast<WPARAM>(bShowIt));
}

BOOL CComboBox::GetDroppedState() const {
    return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE));
}
