// The "ComboBox" window class and CComboBox.

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "platform/combobox.h"
#include "wndimpl.h"

using namespace plat::detail;

namespace {

// Implements the combo box as one window procedure, with CComboBox turning method calls into
// messages to it. The entries, the selection and the dropped state live in a ComboData attached to
// the window, while the text of the selected entry is copied to the window text, which is what
// gets painted. Messages from the program change the selection silently through SetCur; mouse and
// key input goes through SelectByUser, which also notifies the parent. Drop opens and closes the
// list and sends the matching notifications.
constexpr int kFieldHeight = 21;
// Used for the reported item height, for the size of the dropped list and for finding the entry
// under a click, so the three agree.
constexpr int kItemHeight = 16;

struct ComboItem {
    CString strText;
    DWORD_PTR dwData = 0;
};

// nCur is -1 when nothing is selected and otherwise an index into items, which inserting and
// deleting must keep in step. nDroppedHeight is the full height asked for at creation.
struct ComboData : ClassData {
    std::vector<ComboItem> items;
    int nCur = -1;
    BOOL bDropped = FALSE;
    int nDroppedHeight = 0;
};

// The kind sits in the two lowest style bits as a number from 1 to 3, not as separate flags, so
// both bits have to be compared together.
BOOL IsList(Wnd* w) {
    return (w->dwStyle & 0x3) == CBS_DROPDOWNLIST;
}

int Count(ComboData* d) {
    return static_cast<int>(d->items.size());
}

// Selects without telling the parent. Clearing the selection with -1 also empties the text of a
// drop-down list, but a combo with an edit field keeps whatever text it has.
void SetCur(Wnd* w, ComboData* d, int i) {
    d->nCur = i;
    if (i >= 0 && i < Count(d)) w->strText = d->items[static_cast<std::size_t>(i)].strText;
    else if (IsList(w)) w->strText.Empty();
    w->bNeedsPaint = TRUE;
}

// A negative index means append, or with CBS_SORT the sorted place. Returns the index used, or
// CB_ERR if it lies past the end.
int Insert(Wnd* w, ComboData* d, int nIndex, LPCSTR psz) {
    int n = Count(d);
    if (nIndex < 0) {
        nIndex = n;
        if (w->dwStyle & CBS_SORT) {
            nIndex = 0;
            // Stops at the first entry greater than the new text, ignoring case, so equal texts
            // keep their order of arrival. With "a" and "C" in the list, "b" lands at index 1.
            // This relies on the entries being in order already.
            while (nIndex < n && strcasecmp(d->items[static_cast<std::size_t>(nIndex)].strText, psz ? psz : "") <= 0) {
                ++nIndex;
            }
        }
    }
    if (nIndex > n) return CB_ERR;
    d->items.insert(d->items.begin() + nIndex, ComboItem{psz ? psz : "", 0});
    // Keeps the same entry selected when it moves: with entry 2 selected, inserting at index 1
    // makes it entry 3.
    if (d->nCur >= nIndex) ++d->nCur;
    return nIndex;
}

// Looks for a whole text or a prefix, ignoring case. The search begins after nStartAfter and wraps
// round, so the starting entry itself is tried last.
int FindItem(ComboData* d, int nStartAfter, LPCSTR psz, BOOL bExact) {
    int n = Count(d);
    if (!psz || n == 0) return CB_ERR;
    std::size_t len = std::strlen(psz);
    int nStart = (nStartAfter < -1 || nStartAfter >= n) ? -1 : nStartAfter;
    for (int k = 1; k <= n; ++k) {
        // With 4 entries and a start of 2, the order is 3, 0, 1, 2. A start of -1 gives 0 first;
        // adding n keeps the left side from going negative.
        int i = (nStart + k + n) % n;
        const CString& s = d->items[static_cast<std::size_t>(i)].strText;
        if (bExact ? strcasecmp(s, psz) == 0 : strncasecmp(s, psz, len) == 0) return i;
    }
    return CB_ERR;
}

// The path for mouse and keys. An index outside the list is ignored, so callers may pass one step
// too far or CB_ERR without checking, and choosing the current entry again sends nothing.
void SelectByUser(HWND hWnd, int i) {
    Wnd* w = Find(hWnd);
    auto* d = w->Data<ComboData>();
    if (i < 0 || i >= Count(d) || i == d->nCur) return;
    SetCur(w, d, i);
    NotifyParentCommand(hWnd, CBN_SELCHANGE);
}

// Does nothing if the list is already in the wanted state. On closing, a non-zero nEndCode is sent
// before CBN_CLOSEUP to say whether the choice was accepted or cancelled.
void Drop(HWND hWnd, BOOL bDrop, UINT nEndCode) {
    Wnd* w = Find(hWnd);
    if (!w) return;
    auto* d = w->Data<ComboData>();
    if (d->bDropped == bDrop) return;
    // Changed before the parent is told, so a handler that asks for the state sees the new one,
    // and one that repeats the same request returns at once.
    d->bDropped = bDrop;
    if (bDrop) {
        NotifyParentCommand(hWnd, CBN_DROPDOWN);
    } else {
        if (nEndCode) NotifyParentCommand(hWnd, nEndCode);
        NotifyParentCommand(hWnd, CBN_CLOSEUP);
    }
}

// Draws the field with the window text, greyed while the control is disabled. The entries of the
// dropped list are not drawn here.
void Paint(HWND hWnd) {
    Wnd* w = Find(hWnd);
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(hWnd, &ps);
    if (!hdc || !w) return;
    RECT rc;
    ::GetClientRect(hWnd, &rc);
    ::FillRect(hdc, &rc, ::GetSysColorBrush((w->dwStyle & WS_DISABLED) ? COLOR_BTNFACE : COLOR_WINDOW));
    ::FrameRect(hdc, &rc, ::GetSysColorBrush(COLOR_BTNSHADOW));
    ::SetBkMode(hdc, TRANSPARENT);
    ::SetTextColor(hdc, ::GetSysColor((w->dwStyle & WS_DISABLED) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
    ::DrawTextA(hdc, w->strText, w->strText.GetLength(), &rc, DT_SINGLELINE | DT_VCENTER);
    ::EndPaint(hWnd, &ps);
}

}  // namespace

namespace plat::detail {

LRESULT ComboBoxProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Wnd* w = Find(hWnd);
    if (!w) return 0;
    // Made on the first message, so the cases below can use d without a test.
    if (!w->pData) w->pData = std::make_unique<ComboData>();
    auto* d = w->Data<ComboData>();
    switch (message) {
        case WM_NCCREATE:
            // The height given is that of the dropped list; the window is
            // the selection field.
            d->nDroppedHeight = w->rcWindow.Height();
            // A drop-down created 100 high at top 10 remembers 100 and ends at bottom 31. The
            // simple style shows its list permanently and keeps the full height.
            if ((w->dwStyle & 0x3) != CBS_SIMPLE) w->rcWindow.bottom = w->rcWindow.top + kFieldHeight;
            if (IsList(w)) w->strText.Empty();
            return TRUE;
        case CB_ADDSTRING:
            w->bNeedsPaint = TRUE;
            return Insert(w, d, -1, reinterpret_cast<LPCSTR>(lParam));
        case CB_INSERTSTRING: {
            int nIndex = static_cast<int>(static_cast<std::intptr_t>(wParam));
            // Negative means the end here and is turned into the count first. Passed on unchanged,
            // it would make Insert sort the entry in a CBS_SORT combo, which this message is not
            // meant to do.
            return Insert(w, d, nIndex < 0 ? Count(d) : nIndex, reinterpret_cast<LPCSTR>(lParam));
        }
        case CB_DELETESTRING: {
            int i = static_cast<int>(static_cast<std::intptr_t>(wParam));
            if (i < 0 || i >= Count(d)) return CB_ERR;
            d->items.erase(d->items.begin() + i);
            // Deleting the selected entry clears the selection. Deleting one before it shifts the
            // index down, so with entry 3 selected, removing entry 0 leaves 2.
            if (d->nCur == i) {
                SetCur(w, d, -1);
            } else if (d->nCur > i) {
                --d->nCur;
            }
            return Count(d);
        }
        case CB_RESETCONTENT:
            d->items.clear();
            SetCur(w, d, -1);
            return 0;
        case CB_GETCOUNT:
            return Count(d);
        case CB_GETCURSEL:
            return d->nCur;
        case CB_SETCURSEL: {
            int i = static_cast<int>(static_cast<std::intptr_t>(wParam));
            // An index of -1 is the usual way to clear the selection, so CB_ERR comes back even
            // though the request was carried out.
            if (i < 0 || i >= Count(d)) {
                SetCur(w, d, -1);
                return CB_ERR;
            }
            SetCur(w, d, i);
            return i;
        }
        case CB_GETLBTEXT: {
            // As on Windows the caller's buffer holds CB_GETLBTEXTLEN + 1 bytes.
            int i = static_cast<int>(static_cast<std::intptr_t>(wParam));
            if (i < 0 || i >= Count(d) || !lParam) return CB_ERR;
            const CString& s = d->items[static_cast<std::size_t>(i)].strText;
            return CopyText(s, reinterpret_cast<LPSTR>(lParam), s.GetLength() + 1);
        }
        case CB_GETLBTEXTLEN: {
            int i = static_cast<int>(static_cast<std::intptr_t>(wParam));
            if (i < 0 || i >= Count(d)) return CB_ERR;
            return d->items[static_cast<std::size_t>(i)].strText.GetLength();
        }
        case CB_FINDSTRING:
        case CB_FINDSTRINGEXACT:
            return FindItem(d, static_cast<int>(static_cast<std::intptr_t>(wParam)), reinterpret_cast<LPCSTR>(lParam),
                          message == CB_FINDSTRINGEXACT);
        // Selects by prefix and leaves the selection as it was when nothing matches. Like
        // CB_SETCURSEL, it does not notify the parent.
        case CB_SELECTSTRING: {
            int i = FindItem(d, static_cast<int>(static_cast<std::intptr_t>(wParam)), reinterpret_cast<LPCSTR>(lParam),
                           FALSE);
            if (i != CB_ERR) SetCur(w, d, i);
            return i;
        }
        case CB_SETITEMDATA: {
            int i = static_cast<int>(static_cast<std::intptr_t>(wParam));
            if (i < 0 || i >= Count(d)) return CB_ERR;
            d->items[static_cast<std::size_t>(i)].dwData = static_cast<DWORD_PTR>(lParam);
            return TRUE;
        }
        case CB_GETITEMDATA: {
            int i = static_cast<int>(static_cast<std::intptr_t>(wParam));
            if (i < 0 || i >= Count(d)) return CB_ERR;
            return static_cast<LRESULT>(d->items[static_cast<std::size_t>(i)].dwData);
        }
        case CB_SHOWDROPDOWN:
            Drop(hWnd, wParam != 0, 0);
            return TRUE;
        case CB_GETDROPPEDSTATE:
            return d->bDropped;
        case CB_GETITEMHEIGHT:
            // A negative index asks about the selection field, giving 21 - 6 = 15; other indexes
            // give the height of a list entry, 16.
            return static_cast<std::intptr_t>(wParam) < 0 ? kFieldHeight - 6 : kItemHeight;
        case CB_GETDROPPEDCONTROLRECT: {
            if (!lParam) return FALSE;
            RECT rc;
            ::GetWindowRect(hWnd, &rc);
            // The list is at least as high as asked for at creation and grows to show its entries.
            // Created 100 high, it stays at 100 with 3 entries (21 + 48 = 69) and reaches 181 with
            // 10.
            rc.bottom = rc.top + std::max(d->nDroppedHeight, kFieldHeight + kItemHeight * Count(d));
            *reinterpret_cast<RECT*>(lParam) = rc;
            return TRUE;
        }
        case WM_SETTEXT:
            // A drop-down list cannot show free text, so setting its text selects the entry that
            // matches it in full, ignoring case, and fails if there is none.
            if (IsList(w)) {
                int i = FindItem(d, -1, reinterpret_cast<LPCSTR>(lParam), TRUE);
                if (i == CB_ERR) return CB_ERR;
                SetCur(w, d, i);
                return TRUE;
            }
            return ::DefWindowProcA(hWnd, message, wParam, lParam);
        case WM_GETDLGCODE: {
            // Asking for arrows and characters keeps the dialog manager from using them to move
            // between controls.
            UINT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
            // While the list is dropped, Enter and Escape close it.
            if (d->bDropped) code |= DLGC_WANTMESSAGE;
            return code;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            ::SetFocus(hWnd);
            // A click on the field toggles the list. Closing it this way counts as a cancel, as no
            // entry was picked.
            if (GET_Y_LPARAM(lParam) < kFieldHeight) Drop(hWnd, !d->bDropped, CBN_SELENDCANCEL);
            return 0;
        case WM_LBUTTONUP: {
            int y = GET_Y_LPARAM(lParam);
            if (!d->bDropped || y < kFieldHeight) return 0;
            // A click in the dropped list, which shows every entry.
            int i = (y - kFieldHeight) / kItemHeight;
            if (i >= Count(d)) return 0;
            SelectByUser(hWnd, i);
            // The parent hears of the selection before the list closes, so it gets CBN_SELCHANGE,
            // CBN_SELENDOK and CBN_CLOSEUP in that order. Drop looks the window up again, as the
            // first handler may have destroyed it.
            Drop(hWnd, FALSE, CBN_SELENDOK);
            return 0;
        }
        case WM_KEYDOWN:
            // Arrows, Home and End change the selection at once, whether or not the list is
            // dropped. Steps past either end are ignored by SelectByUser.
            switch (wParam) {
                case VK_DOWN:
                case VK_RIGHT:
                    SelectByUser(hWnd, d->nCur < 0 ? 0 : d->nCur + 1);
                    return 0;
                case VK_UP:
                case VK_LEFT:
                    SelectByUser(hWnd, d->nCur - 1);
                    return 0;
                case VK_HOME:
                    SelectByUser(hWnd, 0);
                    return 0;
                case VK_END:
                    SelectByUser(hWnd, Count(d) - 1);
                    return 0;
                case VK_RETURN:
                case VK_ESCAPE:
                    // Has no effect while the list is closed, as Drop then finds nothing to
                    // change.
                    Drop(hWnd, FALSE, wParam == VK_RETURN ? CBN_SELENDOK : CBN_SELENDCANCEL);
                    return 0;
                default:
                    return ::DefWindowProcA(hWnd, message, wParam, lParam);
            }
        case WM_CHAR: {
            char s[2] = {static_cast<char>(wParam), 0};
            // Control characters, such as the one that comes with Enter, are not searched for. The
            // cast keeps bytes from 0x80 up from counting as negative where char is signed.
            if (static_cast<unsigned char>(s[0]) < 0x20) return 0;
            // Starting after the current entry makes a repeated letter step through its matches.
            // With Alpha, Apple, Beta and Alpha selected, "a" picks Apple, and "a" again wraps
            // round to Alpha.
            SelectByUser(hWnd, FindItem(d, d->nCur, s, FALSE));
            return 0;
        }
        case WM_SETFOCUS:
            w->bNeedsPaint = TRUE;
            NotifyParentCommand(hWnd, CBN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            Drop(hWnd, FALSE, CBN_SELENDCANCEL);
            // Closing the list notifies the parent, whose handler may destroy the combo, so the
            // window is checked before the next notification.
            if (Find(hWnd)) NotifyParentCommand(hWnd, CBN_KILLFOCUS);
            return 0;
        case WM_ENABLE:
            w->bNeedsPaint = TRUE;
            return 0;
        case WM_PAINT:
            Paint(hWnd);
            return 0;
        default:
            return ::DefWindowProcA(hWnd, message, wParam, lParam);
    }
}

}  // namespace plat::detail

CComboBox::~CComboBox() = default;

// For the drop-down styles the height in rect is that of the dropped list, not of the visible
// field.
BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("ComboBox", nullptr, dwStyle, rect, pParentWnd, nID);
}

int CComboBox::AddString(LPCTSTR lpszString) {
    return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszString)));
}

// An nIndex of -1 survives the cast to WPARAM and back, and appends without sorting; AddString is
// the call that honours CBS_SORT.
int CComboBox::InsertString(int nIndex, LPCTSTR lpszString) {
    return static_cast<int>(
        SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszString)));
}

// Returns the number of entries left, or CB_ERR for a bad index.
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

// The length is asked for first to size the buffer. A bad index shows as a negative length and
// gives an empty string.
void CComboBox::GetLBText(int nIndex, CString& rString) const {
    int n = GetLBTextLen(nIndex);
    if (n < 0) {
        rString.Empty();
        return;
    }
    // The buffer has room for n characters and the terminating zero, which matches the length + 1
    // that CB_GETLBTEXT copies.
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

int CComboBox::SelectString(int nStartAfter, LPCTSTR lpszString) {
    return static_cast<int>(
        SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(lpszString)));
}

int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData) {
    return static_cast<int>(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwItemData)));
}

// A bad index gives CB_ERR converted to DWORD_PTR, so a stored value of -1 looks the same as a
// failure.
DWORD_PTR CComboBox::GetItemData(int nIndex) const {
    return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(nIndex)));
}

// Opens or closes the list by program. The parent still gets CBN_DROPDOWN or CBN_CLOSEUP, but no
// CBN_SELEND code, because the user made no choice.
void CComboBox::ShowDropDown(BOOL bShowIt) {
    SendMessage(CB_SHOWDROPDOWN, static_cast<WPARAM>(bShowIt));
}

BOOL CComboBox::GetDroppedState() const {
    return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE));
}
