// The "Edit" window class (single-line editing) and CEdit.

#include <algorithm>
#include <cctype>

#include "platform/edit.h"
#include "wndimpl.h"

using namespace plat::detail;

namespace {

constexpr int kDefaultLimit = 32767;
// Stands for "no limit" when EM_LIMITTEXT is sent with 0, and caps larger requests so that they
// fit the int in nLimit.
constexpr int kLargestLimit = 0x7FFFFFFE;

// Per-window state kept in Wnd::pData. The selection may run backwards, with nSelStart above
// nSelEnd, so code that needs its edges takes the min and max. Equal values mean a bare caret.
struct EditData : ClassData {
    int nSelStart = 0;
    int nSelEnd = 0;  // the caret
    int nLimit = kDefaultLimit;
};

// Both notifications run the parent's handlers at once, and those may read or alter the control.
// Text and selection must be final before this is called.
void Changed(HWND hWnd) {
    if (Wnd* w = Find(hWnd)) w->bNeedsPaint = TRUE;
    NotifyParentCommand(hWnd, EN_UPDATE);
    NotifyParentCommand(hWnd, EN_CHANGE);
}

// Pulls both ends of the selection back inside the text, which may have become shorter since they
// were set. It is needed before either is used as an index.
void Normalize(Wnd* w, EditData* d) {
    int n = w->strText.GetLength();
    d->nSelStart = std::clamp(d->nSelStart, 0, n);
    d->nSelEnd = std::clamp(d->nSelEnd, 0, n);
}

// Replaces the selection by text; FALSE (and nothing changed) when the
// result would pass the limit and bLimited.
BOOL ReplaceSelection(HWND hWnd, const CString& strNew, BOOL bLimited) {
    // The record is not checked here, so callers must pass a live edit window whose EditData
    // exists; EditProc sees to both.
    Wnd* w = Find(hWnd);
    auto* d = w->Data<EditData>();
    Normalize(w, d);
    int a = std::min(d->nSelStart, d->nSelEnd);
    int b = std::max(d->nSelStart, d->nSelEnd);
    // With 5 characters, 2 of them selected and 3 inserted, the result is 5 - 2 + 3 = 6. A limit
    // of 5 refuses that and sends EN_MAXTEXT.
    int nNewLength = w->strText.GetLength() - (b - a) + strNew.GetLength();
    if (bLimited && nNewLength > d->nLimit) {
        NotifyParentCommand(hWnd, EN_MAXTEXT);
        return FALSE;
    }
    w->strText = w->strText.Left(a) + strNew + w->strText.Mid(b);
    // The caret lands after the inserted text, and this is stored before Changed lets the parent
    // look.
    d->nSelStart = d->nSelEnd = a + strNew.GetLength();
    Changed(hWnd);
    return TRUE;
}

void TypeChar(HWND hWnd, UINT ch) {
    Wnd* w = Find(hWnd);
    auto* d = w->Data<EditData>();
    Normalize(w, d);
    // Tested ahead of ES_READONLY, so the text of a read-only field can still be selected.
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
            // With no selection, the character before the caret becomes the selection, and
            // ReplaceSelection then deletes it like any other.
            d->nSelStart = d->nSelEnd - 1;
        }
        // Deleting is not subject to the limit, so text that is already over it can still be
        // shortened.
        ReplaceSelection(hWnd, CString(), FALSE);
        return;
    }
    // Other control codes, such as the '\r' of Enter, are dropped without a beep.
    if (ch < 0x20 || ch > 0xFF) return;
    if ((w->dwStyle & ES_NUMBER) && !(ch >= '0' && ch <= '9')) {
        ::MessageBeep(0);
        return;
    }
    char c = static_cast<char>(ch);
    // The unsigned char cast is required because toupper and tolower are undefined for negative
    // values other than EOF. If both styles are set, the lower-case step comes last and decides.
    if (w->dwStyle & ES_UPPERCASE) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (w->dwStyle & ES_LOWERCASE) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    ReplaceSelection(hWnd, CString(c), TRUE);
}

void Paint(HWND hWnd) {
    Wnd* w = Find(hWnd);
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(hWnd, &ps);
    if (!hdc || !w) return;
    RECT rc;
    ::GetClientRect(hWnd, &rc);
    BOOL bGrey = (w->dwStyle & (WS_DISABLED | ES_READONLY)) != 0;
    ::FillRect(hdc, &rc, ::GetSysColorBrush(bGrey ? COLOR_BTNFACE : COLOR_WINDOW));
    CString strShown = w->strText;
    // One star is drawn per character, so the paint log receives the length of a password but not
    // its text.
    if (w->dwStyle & ES_PASSWORD) strShown = CString('*', w->strText.GetLength());
    ::SetTextColor(hdc, ::GetSysColor((w->dwStyle & WS_DISABLED) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
    ::SetBkMode(hdc, TRANSPARENT);
    UINT fmt = DT_SINGLELINE | DT_VCENTER | ((w->dwStyle & ES_RIGHT) ? DT_RIGHT : (w->dwStyle & ES_CENTER) ? DT_CENTER : 0);
    ::DrawTextA(hdc, strShown, strShown.GetLength(), &rc, fmt);
    ::EndPaint(hWnd, &ps);
}

}  // namespace

namespace plat::detail {

LRESULT EditProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Wnd* w = Find(hWnd);
    if (!w) return 0;
    // The state is created by the first message that arrives, so each case below can use d without
    // a check.
    if (!w->pData) w->pData = std::make_unique<EditData>();
    auto* d = w->Data<EditData>();
    switch (message) {
        case WM_GETDLGCODE:
            return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        case WM_SETTEXT:
            w->strText = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
            // Setting text puts the caret at the start and does not apply nLimit, which only typed
            // characters obey.
            d->nSelStart = d->nSelEnd = 0;
            Changed(hWnd);
            return TRUE;
        case EM_SETSEL: {
            int n = w->strText.GetLength();
            int a = static_cast<int>(static_cast<std::intptr_t>(wParam));
            int b = static_cast<int>(lParam);
            // A negative start drops the selection and leaves the caret where it is. Otherwise a
            // negative end means the end of the text, so (0, -1) selects everything.
            if (a < 0) {
                d->nSelStart = d->nSelEnd;
            } else {
                d->nSelStart = std::min(a, n);
                d->nSelEnd = b < 0 ? n : std::min(b, n);
            }
            return 0;
        }
        case EM_GETSEL: {
            Normalize(w, d);
            DWORD a = static_cast<DWORD>(std::min(d->nSelStart, d->nSelEnd));
            DWORD b = static_cast<DWORD>(std::max(d->nSelStart, d->nSelEnd));
            if (wParam) *reinterpret_cast<DWORD*>(wParam) = a;
            if (lParam) *reinterpret_cast<DWORD*>(lParam) = b;
            // The packed result holds 16 bits for each position, while the two pointers receive
            // the full values.
            return MAKELONG(a, b);
        }
        case EM_REPLACESEL:
            ReplaceSelection(hWnd, lParam ? reinterpret_cast<LPCSTR>(lParam) : "", FALSE);
            return 0;
        case EM_LIMITTEXT:
            // A new limit affects later typing only; text already present is not cut.
            d->nLimit = wParam == 0 ? kLargestLimit : static_cast<int>(std::min<WPARAM>(wParam, kLargestLimit));
            return 0;
        case EM_GETLIMITTEXT:
            return d->nLimit;
        case EM_SETREADONLY:
            if (wParam) {
                w->dwStyle |= ES_READONLY;
            } else {
                w->dwStyle &= ~static_cast<DWORD>(ES_READONLY);
            }
            w->bNeedsPaint = TRUE;
            return TRUE;
        case WM_CHAR:
            TypeChar(hWnd, static_cast<UINT>(wParam));
            return 0;
        case WM_KEYDOWN: {
            Normalize(w, d);
            int n = w->strText.GetLength();
            switch (wParam) {
                case VK_LEFT:
                    // Left moves from the lower edge of the selection and Right from the upper
                    // one. With 2 to 5 selected they give 1 and 6, held within the text.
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
                    if (w->dwStyle & ES_READONLY) return 0;
                    if (d->nSelStart == d->nSelEnd) {
                        if (d->nSelEnd >= n) return 0;
                        // With no selection, the character after the caret is selected and then
                        // removed the same way as a selection.
                        d->nSelEnd = d->nSelStart + 1;
                    }
                    ReplaceSelection(hWnd, CString(), FALSE);
                    return 0;
                default:
                    return ::DefWindowProcA(hWnd, message, wParam, lParam);
            }
        }
        case WM_LBUTTONDOWN: {
            ::SetFocus(hWnd);
            // SetFocus sends messages whose handlers may destroy this window, so the record is
            // looked up again.
            if ((w = Find(hWnd)) == nullptr) return 0;
            // The caret goes to the character boundary nearest the click.
            SIZE ch = FontCharSize(w->hFont);
            // Adding half a character width rounds to the nearest boundary. At 8 pixels per
            // character, x = 11 gives 15 / 8 = 1 and x = 12 gives 16 / 8 = 2. The clamp handles
            // clicks outside the text.
            int nPos = ch.cx > 0 ? (GET_X_LPARAM(lParam) + ch.cx / 2) / ch.cx : 0;
            d->nSelStart = d->nSelEnd = std::clamp(nPos, 0, w->strText.GetLength());
            return 0;
        }
        case WM_LBUTTONDBLCLK:
            d->nSelStart = 0;
            d->nSelEnd = w->strText.GetLength();
            return 0;
        case WM_SETFOCUS:
            w->bNeedsPaint = TRUE;
            NotifyParentCommand(hWnd, EN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            w->bNeedsPaint = TRUE;
            NotifyParentCommand(hWnd, EN_KILLFOCUS);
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

CEdit::~CEdit() = default;

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("Edit", nullptr, dwStyle, rect, pParentWnd, nID);
}

void CEdit::LimitText(int nChars) {
    SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(nChars));
}

void CEdit::SetLimitText(UINT nMax) {
    // In the Windows headers EM_SETLIMITTEXT and EM_LIMITTEXT are the same number, so the
    // EM_LIMITTEXT case of EditProc serves this call too.
    SendMessage(EM_SETLIMITTEXT, nMax);
}

UINT CEdit::GetLimitText() const {
    return static_cast<UINT>(SendMessage(EM_GETLIMITTEXT));
}

void CEdit::SetSel(int nStartChar, int nEndChar, BOOL /*bNoScroll*/) {
    SendMessage(EM_SETSEL, static_cast<WPARAM>(static_cast<std::intptr_t>(nStartChar)), nEndChar);
}

void CEdit::SetSel(DWORD dwSelection, BOOL bNoScroll) {
    // The halves are sign-extended through short, so 0xFFFF arrives as -1 and keeps its special
    // meaning in EM_SETSEL.
    SetSel(static_cast<short>(LOWORD(dwSelection)), static_cast<short>(HIWORD(dwSelection)), bNoScroll);
}

DWORD CEdit::GetSel() const {
    return static_cast<DWORD>(SendMessage(EM_GETSEL));
}

void CEdit::GetSel(int& nStartChar, int& nEndChar) const {
    DWORD a = 0, b = 0;
    // Uses the pointer form of EM_GETSEL, so positions above 65535 come back whole, unlike in the
    // packed overload.
    SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    nStartChar = static_cast<int>(a);
    nEndChar = static_cast<int>(b);
}

void CEdit::ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo) {
    SendMessage(EM_REPLACESEL, static_cast<WPARAM>(bCanUndo), reinterpret_cast<LPARAM>(lpszNewText));
}

BOOL CEdit::SetReadOnly(BOOL bReadOnly) {
    return static_cast<BOOL>(SendMessage(EM_SETREADONLY, static_cast<WPARAM>(bReadOnly)));
}
