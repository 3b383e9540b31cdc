// The "Edit" window class (single-line editing) and CEdit.

#include <algorithm>
#include <cctype>

#include "platform/edit.h"
#include "control.h"

using namespace plat::detail;

namespace {

// Implements a single-line text control as a window class, together with the CEdit wrapper that
// drives it by messages. EditProc opens the control's state and passes each message to a handler;
// messages it does not treat go to the shared control procedure. The text lives in the window,
// while the selection and limit live in EditData. Typing, deleting and EM_REPLACESEL all go
// through ReplaceSelection, which changes the text, places the caret and notifies the parent
// through Changed.
constexpr int kDefaultLimit = 32767;
// One below the largest int, so a limit always fits nLimit.
constexpr int kLargestLimit = 0x7FFFFFFE;

// Selection ends are character positions from 0 to the text length; equal ends mean a bare caret.
// nSelStart may be the larger one, as after EM_SETSEL with 5 and 2, so code that needs a range
// takes the minimum and maximum.
struct EditData : ClassData {
    int nSelStart = 0;
    int nSelEnd = 0;  // the caret
    int nLimit = kDefaultLimit;
};

// The parent hears EN_UPDATE before EN_CHANGE. The window is looked up here and not passed in as a
// pointer, and callers do nothing more with the control afterwards.
void Changed(HWND hWnd) {
    if (Wnd* w = Find(hWnd)) w->bNeedsPaint = TRUE;
    NotifyParentCommand(hWnd, EN_UPDATE);
    NotifyParentCommand(hWnd, EN_CHANGE);
}

// Pulls both ends back inside the text, in case it became shorter since they were set. Without
// this, the length arithmetic in ReplaceSelection would go wrong.
void Normalize(Wnd* w, EditData* d) {
    int n = w->strText.GetLength();
    d->nSelStart = std::clamp(d->nSelStart, 0, n);
    d->nSelEnd = std::clamp(d->nSelEnd, 0, n);
}

// Replaces the selection by text; FALSE (and nothing changed) when the
// result would pass the limit and bLimited.
BOOL ReplaceSelection(HWND hWnd, const CString& strNew, BOOL bLimited) {
    Wnd* w = Find(hWnd);
    auto* d = w->Data<EditData>();
    Normalize(w, d);
    int a = std::min(d->nSelStart, d->nSelEnd);
    int b = std::max(d->nSelStart, d->nSelEnd);
    // The selected part is credited before the limit is tested, so a full control still accepts
    // typing over a selection: 10 characters with 3 selected and 1 typed make 8.
    int nNewLength = w->strText.GetLength() - (b - a) + strNew.GetLength();
    if (bLimited && nNewLength > d->nLimit) {
        NotifyParentCommand(hWnd, EN_MAXTEXT);
        return FALSE;
    }
    // With b, c selected in "abcdef" (a = 1, b = 3), inserting "X" gives "aXdef" and puts the
    // caret at 2.
    w->strText = w->strText.Left(a) + strNew + w->strText.Mid(b);
    d->nSelStart = d->nSelEnd = a + strNew.GetLength();
    Changed(hWnd);
    return TRUE;
}

void TypeChar(HWND hWnd, UINT ch) {
    Wnd* w = Find(hWnd);
    auto* d = w->Data<EditData>();
    Normalize(w, d);
    // Handled before the read-only test, so text that cannot be changed can still be selected.
    if (ch == 0x01) {  // Ctrl+A
        d->nSelStart = 0;
        d->nSelEnd = w->strText.GetLength();
        return;
    }
    if (w->dwStyle & ES_READONLY) {
        ::MessageBeep(0);
        return;
    }
    if (ch == 0x08) {
        if (d->nSelStart == d->nSelEnd) {
            if (d->nSelEnd == 0) return;
            // With nothing selected, Backspace selects the character before the caret and deletes
            // that selection: from caret 3, position 2 goes.
            d->nSelStart = d->nSelEnd - 1;
        }
        ReplaceSelection(hWnd, CString(), FALSE);
        return;
    }
    // The remaining control characters are ignored, and codes above 0xFF do not fit into a char.
    if (ch < 0x20 || ch > 0xFF) return;
    if ((w->dwStyle & ES_NUMBER) && !(ch >= '0' && ch <= '9')) {
        ::MessageBeep(0);
        return;
    }
    char c = static_cast<char>(ch);
    // The cast to unsigned char is needed because toupper and tolower are undefined for negative
    // values, which characters above 0x7F can have.
    if (w->dwStyle & ES_UPPERCASE) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (w->dwStyle & ES_LOWERCASE) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    ReplaceSelection(hWnd, CString(c), TRUE);
}

void Paint(HWND /*hWnd*/, Wnd* w, HDC hdc, const RECT& rcClient) {
    RECT rc = rcClient;
    BOOL bGrey = (w->dwStyle & (WS_DISABLED | ES_READONLY)) != 0;
    ::FillRect(hdc, &rc, ::GetSysColorBrush(bGrey ? COLOR_BTNFACE : COLOR_WINDOW));
    CString strShown = w->strText;
    // Only the drawn copy is masked; strText keeps the real text.
    if (w->dwStyle & ES_PASSWORD) strShown = CString('*', w->strText.GetLength());
    ::SetTextColor(hdc, ::GetSysColor((w->dwStyle & WS_DISABLED) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
    ::SetBkMode(hdc, TRANSPARENT);
    // When both alignment styles are set, ES_RIGHT takes precedence over ES_CENTER.
    UINT fmt = DT_SINGLELINE | DT_VCENTER | ((w->dwStyle & ES_RIGHT) ? DT_RIGHT : (w->dwStyle & ES_CENTER) ? DT_CENTER : 0);
    ::DrawTextA(hdc, strShown, strShown.GetLength(), &rc, fmt);
}

// One line of text, aligned, cased, hidden or limited to digits, never held
// to the width of the window (as ES_AUTOHSCROLL asks); no lines, no hiding
// of the selection.
const ControlClass kEdit{
    .pszName = "Edit",
    .bShowsFocus = TRUE,
    .focusNotice = FocusNotice::Command,
    .nSetFocusCode = EN_SETFOCUS,
    .nKillFocusCode = EN_KILLFOCUS,
    .pfnPaint = &Paint,
    .dwStyleBits = ES_CENTER | ES_RIGHT | ES_UPPERCASE | ES_LOWERCASE | ES_PASSWORD | ES_AUTOHSCROLL | ES_READONLY |
        ES_NUMBER,
};

using Edit = Control<EditData>;

LRESULT Default(Edit& e, UINT message, WPARAM wParam, LPARAM lParam) {
    return ControlDefProc(kEdit, e.hWnd, message, wParam, lParam);
}

// A null pointer empties the control. The length limit is not applied here, and the caret returns
// to the start.
LRESULT OnSetText(Edit& e, LPARAM lParam) {
    e.w->strText = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
    e.d->nSelStart = e.d->nSelEnd = 0;
    Changed(e.hWnd);
    return TRUE;
}

LRESULT OnSetSel(Edit& e, WPARAM wParam, LPARAM lParam) {
    int n = e.w->strText.GetLength();
    int a = static_cast<int>(static_cast<std::intptr_t>(wParam));
    int b = static_cast<int>(lParam);
    // A negative start drops the selection and leaves the caret in place; a negative end means the
    // end of the text. For "hello", 0 and -1 select 0 to 5, and 2 and 10 select 2 to 5.
    if (a < 0) {
        e.d->nSelStart = e.d->nSelEnd;
    } else {
        e.d->nSelStart = std::min(a, n);
        e.d->nSelEnd = b < 0 ? n : std::min(b, n);
    }
    return 0;
}

LRESULT OnGetSel(Edit& e, WPARAM wParam, LPARAM lParam) {
    Normalize(e.w, e.d);
    DWORD a = static_cast<DWORD>(std::min(e.d->nSelStart, e.d->nSelEnd));
    DWORD b = static_cast<DWORD>(std::max(e.d->nSelStart, e.d->nSelEnd));
    if (wParam) *reinterpret_cast<DWORD*>(wParam) = a;
    if (lParam) *reinterpret_cast<DWORD*>(lParam) = b;
    // The packed answer has 16 bits for each end; the optional pointers receive the full values.
    return MAKELONG(a, b);
}

LRESULT OnReplaceSel(Edit& e, LPARAM lParam) {
    // Text inserted by a program is not held to the limit, unlike typed text. Null simply deletes
    // the selection.
    ReplaceSelection(e.hWnd, lParam ? reinterpret_cast<LPCSTR>(lParam) : "", FALSE);
    return 0;
}

LRESULT OnLimitText(Edit& e, WPARAM wParam) {
    // Zero asks for the largest limit. Larger requests are cut to it before the conversion to int,
    // which could otherwise turn them negative.
    e.d->nLimit = wParam == 0 ? kLargestLimit : static_cast<int>(std::min<WPARAM>(wParam, kLargestLimit));
    return 0;
}

// The state is kept in the window style, where TypeChar, DeleteForward and Paint look for it.
LRESULT OnSetReadOnly(Edit& e, WPARAM wParam) {
    if (wParam) {
        e.w->dwStyle |= ES_READONLY;
    } else {
        e.w->dwStyle &= ~static_cast<DWORD>(ES_READONLY);
    }
    e.w->bNeedsPaint = TRUE;
    return TRUE;
}

// Deletes the selection, or the character after the caret.
void DeleteForward(Edit& e) {
    if (e.w->dwStyle & ES_READONLY) return;
    if (e.d->nSelStart == e.d->nSelEnd) {
        if (e.d->nSelEnd >= e.w->strText.GetLength()) return;
        // Selects the one character after the caret, so that ReplaceSelection removes it; at the
        // end of the text there is none and nothing happens.
        e.d->nSelEnd = e.d->nSelStart + 1;
    }
    ReplaceSelection(e.hWnd, CString(), FALSE);
}

LRESULT OnKeyDown(Edit& e, WPARAM wParam, LPARAM lParam) {
    Normalize(e.w, e.d);
    int n = e.w->strText.GetLength();
    EditData* d = e.d;
    switch (wParam) {
        case VK_LEFT:
            // Left and Right drop the selection and step one beyond its edge: from 2 to 5, Left
            // goes to 1 and Right to 6, held within the text.
            d->nSelStart = d->nSelEnd = std::max(0, std::min(d->nSelStart, d->nSelEnd) - 1);
            return 0;
        case VK_RIGHT:
            d->nSelStart = d->nSelEnd = std::min(n, std::max(d->nSelStart, d->nSelEnd) + 1);
            return 0;
        case VK_HOME:
            d->nSelStart = d->nSelEnd = 0;
            return 0;
        case VK_END:
            d->nSelStart = d->nSelEnd = n;
            return 0;
        case VK_DELETE:
            DeleteForward(e);
            return 0;
        default:
            return Default(e, WM_KEYDOWN, wParam, lParam);
    }
}

LRESULT OnLButtonDown(Edit& e, LPARAM lParam) {
    ::SetFocus(e.hWnd);
    // Taking the focus notifies other windows, whose code may destroy this control, so it is
    // checked before its data is used.
    if (!e.Alive()) return 0;
    // The caret goes to the character boundary nearest the click.
    SIZE ch = FontCharSize(e.w->hFont);
    // Half a character is added before dividing, which rounds to the nearer boundary: with a width
    // of 8, x = 11 gives 1 and x = 12 gives 2. A zero width puts the caret at 0.
    int nPos = ch.cx > 0 ? (GET_X_LPARAM(lParam) + ch.cx / 2) / ch.cx : 0;
    e.d->nSelStart = e.d->nSelEnd = std::clamp(nPos, 0, e.w->strText.GetLength());
    return 0;
}

LRESULT OnLButtonDblClk(Edit& e) {
    // A double click selects the whole text, not a word.
    e.d->nSelStart = 0;
    e.d->nSelEnd = e.w->strText.GetLength();
    return 0;
}

}  // namespace

namespace plat::detail {

LRESULT EditProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Edit e;
    if (!OpenControl(hWnd, &e)) return 0;
    switch (message) {
        case WM_GETDLGCODE:
            // These answers shape dialog navigation: the arrow keys stay with the control, and
            // DlgSetFocus selects its text. Tab and Return are not claimed.
            return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        case WM_SETTEXT:
            return OnSetText(e, lParam);
        case EM_SETSEL:
            return OnSetSel(e, wParam, lParam);
        case EM_GETSEL:
            return OnGetSel(e, wParam, lParam);
        case EM_REPLACESEL:
            return OnReplaceSel(e, lParam);
        case EM_LIMITTEXT:
            return OnLimitText(e, wParam);
        case EM_GETLIMITTEXT:
            return e.d->nLimit;
        case EM_SETREADONLY:
            return OnSetReadOnly(e, wParam);
        case WM_CHAR:
            TypeChar(hWnd, static_cast<UINT>(wParam));
            return 0;
        case WM_KEYDOWN:
            return OnKeyDown(e, wParam, lParam);
        case WM_LBUTTONDOWN:
            return OnLButtonDown(e, lParam);
        case WM_LBUTTONDBLCLK:
            return OnLButtonDblClk(e);
        default:
            return Default(e, message, wParam, lParam);
    }
}

}  // namespace plat::detail

CEdit::~CEdit() = default;

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("Edit", nullptr, dwStyle, rect, pParentWnd, nID);
}

// Passing 0 lifts the limit to the largest value; text already present is not shortened.
void CEdit::LimitText(int nChars) {
    SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(nChars));
}

void CEdit::SetLimitText(UINT nMax) {
    SendMessage(EM_SETLIMITTEXT, nMax);
}

UINT CEdit::GetLimitText() const {
    return static_cast<UINT>(SendMessage(EM_GETLIMITTEXT));
}

void CEdit::SetSel(int nStartChar, int nEndChar, BOOL /*bNoScroll*/) {
    // Widening through intptr_t keeps the sign, so a start of -1 arrives as negative and removes
    // the selection.
    SendMessage(EM_SETSEL, static_cast<WPARAM>(static_cast<std::intptr_t>(nStartChar)), nEndChar);
}

void CEdit::SetSel(DWORD dwSelection, BOOL bNoScroll) {
    // The casts to short restore negative values from the packed halves: a high word of 0xFFFF
    // becomes -1, the end of the text.
    SetSel(static_cast<short>(LOWORD(dwSelection)), static_cast<short>(HIWORD(dwSelection)), bNoScroll);
}

DWORD CEdit::GetSel() const {
    return static_cast<DWORD>(SendMessage(EM_GETSEL));
}

void CEdit::GetSel(int& nStartChar, int& nEndChar) const {
    DWORD a = 0, b = 0;
    // Asking through pointers avoids the 16-bit halves of the packed form that the other GetSel
    // returns.
    SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    nStartChar = static_cast<int>(a);
    nEndChar = static_cast<int>(b);
}

void CEdit::ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo) {
    // bCanUndo travels in wParam, which this control's handler does not read.
    SendMessage(EM_REPLACESEL, static_cast<WPARAM>(bCanUndo), reinterpret_cast<LPARAM>(lpszNewText));
}

BOOL CEdit::SetReadOnly(BOOL bReadOnly) {
    return static_cast<BOOL>(SendMessage(EM_SETREADONLY, static_cast<WPARAM>(bReadOnly)));
}
