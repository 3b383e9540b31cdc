// The "Button" window class and CButton.

#include <cstring>

#include "platform/button.h"
#include "platform/dc.h"
#include "wndimpl.h"

using namespace plat::detail;

namespace {

// Implements the push, check, radio, group box and owner-drawn buttons as one window procedure,
// with CButton as a thin wrapper that turns calls into messages. The state lives in a ButtonData
// attached to the window, and the kind of button is read from the style bits whenever it is
// needed. Mouse and space key input first mark the button as pushed; the release then goes through
// Click, which updates the check state of the automatic kinds and sends BN_CLICKED to the parent.
// State changes set bNeedsPaint, and the drawing itself happens on WM_PAINT.
struct ButtonData : ClassData {
    UINT nCheck = BST_UNCHECKED;
    BOOL bPushed = FALSE;
    BOOL bCaptured = FALSE;
    BOOL bSpaceDown = FALSE;
    BOOL bFocus = FALSE;
};

// The low style word also holds flags such as BS_NOTIFY, so the type must be masked out before it
// is compared with a BS_ constant.
DWORD TypeOf(Wnd* w) {
    return w->dwStyle & BS_TYPEMASK;
}

// Decides which types accept BM_SETCHECK, report a state to BM_GETCHECK and are painted with a "[
// ]" mark. A new type with a check state must be added here as well as in Click.
BOOL HasCheck(DWORD type) {
    switch (type) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
        case BS_3STATE:
        case BS_AUTO3STATE:
            return TRUE;
        default:
            return FALSE;
    }
}

// Shared end of a mouse click and a space key press. The parent is told last, when the new check
// state can already be read, and nothing touches the window data after that, since the parent's
// handler may destroy the button.
void Click(HWND hWnd) {
    Wnd* w = Find(hWnd);
    if (!w) return;
    auto* d = w->Data<ButtonData>();
    switch (TypeOf(w)) {
        case BS_AUTOCHECKBOX:
            d->nCheck = d->nCheck == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
            w->bNeedsPaint = TRUE;
            break;
        case BS_AUTO3STATE:
            // Cycles unchecked (0), checked (1), indeterminate (2) and back: from 2, (2 + 1) % 3
            // gives 0.
            d->nCheck = (d->nCheck + 1) % 3;
            w->bNeedsPaint = TRUE;
            break;
        case BS_AUTORADIOBUTTON:
            // Checking one automatic radio button unchecks the others of its
            // group, whatever their state.
            for (HWND h : GroupOf(hWnd)) {
                Wnd* o = Find(h);
                // The group can hold other kinds of controls, and a type value means something
                // else in another window class, so the class name is tested before the type.
                if (o && h != hWnd && std::strcmp(o->pClass->pszName, "Button") == 0 &&
                    TypeOf(o) == BS_AUTORADIOBUTTON) {
                    ::SendMessageA(h, BM_SETCHECK, BST_UNCHECKED, 0);
                }
            }
            ::SendMessageA(hWnd, BM_SETCHECK, BST_CHECKED, 0);
            break;
        // Push buttons and the non-automatic check and radio types change nothing by themselves;
        // their owner reacts to BN_CLICKED and sets the check if it wants one.
        default:
            break;
    }
    NotifyParentCommand(hWnd, BN_CLICKED);
}

// Draws according to the type. For an owner-drawn button the parent does the drawing, through
// WM_DRAWITEM, and gets the pushed, focus and disabled states as ODS_ flags.
void Paint(HWND hWnd) {
    Wnd* w = Find(hWnd);
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(hWnd, &ps);
    if (!hdc || !w) return;
    auto* d = w->Data<ButtonData>();
    RECT rc;
    ::GetClientRect(hWnd, &rc);
    BOOL bDisabled = (w->dwStyle & WS_DISABLED) != 0;
    if (TypeOf(w) == BS_OWNERDRAW) {
        UINT state = 0;
        if (d->bPushed) state |= ODS_SELECTED;
        if (d->bFocus) state |= ODS_FOCUS;
        if (bDisabled) state |= ODS_DISABLED;
        DRAWITEMSTRUCT dis{ODT_BUTTON, w->nID, 0, ODA_DRAWENTIRE, state, hWnd, hdc, rc, 0};
        ::SendMessageA(w->hWndParent, WM_DRAWITEM, w->nID, reinterpret_cast<LPARAM>(&dis));
    } else {
        CString strText = w->strText;
        if (TypeOf(w) == BS_GROUPBOX) {
            ::FrameRect(hdc, &rc, ::GetSysColorBrush(COLOR_BTNSHADOW));
        } else if (!HasCheck(TypeOf(w))) {
            ::FillRect(hdc, &rc, ::GetSysColorBrush(COLOR_BTNFACE));
            ::FrameRect(hdc, &rc, ::GetSysColorBrush(d->bPushed ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW));
        } else if (d->nCheck) {
            strText = (d->nCheck == BST_CHECKED ? "[x] " : "[-] ") + strText;
        } else {
            strText = "[ ] " + strText;
        }
        ::SetBkMode(hdc, TRANSPARENT);
        ::SetTextColor(hdc, ::GetSysColor(bDisabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
        // Check marks and group captions start at the left; push button captions are centred both
        // ways, and DT_VCENTER takes effect only together with DT_SINGLELINE.
        UINT fmt = HasCheck(TypeOf(w)) || TypeOf(w) == BS_GROUPBOX ? DT_LEFT : DT_CENTER | DT_VCENTER | DT_SINGLELINE;
        ::DrawTextA(hdc, strText, strText.GetLength(), &rc, fmt);
        if (d->bFocus) ::DrawFocusRect(hdc, &rc);
    }
    ::EndPaint(hWnd, &ps);
}

}  // namespace

namespace plat::detail {

LRESULT ButtonProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Wnd* w = Find(hWnd);
    if (!w) return 0;
    // The data is made on the first message to arrive, so the cases below, and Click and Paint
    // called from them, can rely on it.
    if (!w->pData) w->pData = std::make_unique<ButtonData>();
    auto* d = w->Data<ButtonData>();
    DWORD type = TypeOf(w);
    switch (message) {
        case WM_GETDLGCODE:
            // Tells the dialog manager how to treat the button: which one is the default push
            // button, which could become it, and which are radio buttons. A group box answers as
            // static text does.
            switch (type) {
                case BS_DEFPUSHBUTTON:
                    return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
                case BS_PUSHBUTTON:
                case BS_OWNERDRAW:
                    return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
                case BS_RADIOBUTTON:
                case BS_AUTORADIOBUTTON:
                    return DLGC_BUTTON | DLGC_RADIOBUTTON;
                case BS_GROUPBOX:
                    return DLGC_STATIC;
                default:
                    return DLGC_BUTTON;
            }
        case BM_GETCHECK:
            return HasCheck(type) ? d->nCheck : BST_UNCHECKED;
        case BM_SETCHECK:
            if (HasCheck(type)) {
                // Indeterminate is kept just for the three-state types. On a plain check box, a
                // wParam of 2 is non-zero and so becomes BST_CHECKED.
                d->nCheck = wParam == BST_INDETERMINATE && (type == BS_3STATE || type == BS_AUTO3STATE)
                                ? BST_INDETERMINATE
                                : (wParam ? BST_CHECKED : BST_UNCHECKED);
                w->bNeedsPaint = TRUE;
            }
            return 0;
        case BM_GETSTATE:
            return d->nCheck | (d->bPushed ? BST_PUSHED : 0) | (d->bFocus ? BST_FOCUS : 0);
        case BM_SETSTATE:
            d->bPushed = wParam != 0;
            w->bNeedsPaint = TRUE;
            return 0;
        case BM_SETSTYLE:
            // Replaces the low word, which holds the BS_ bits, and keeps the WS_ bits above it:
            // 0x50010000 with wParam 1 becomes 0x50010001.
            w->dwStyle = (w->dwStyle & 0xFFFF0000u) | LOWORD(wParam);
            if (LOWORD(lParam)) w->bNeedsPaint = TRUE;
            return 0;
        case BM_CLICK:
            // As the user's click: the button takes the focus and clicks, or
            // does nothing while disabled.
            if (!(w->dwStyle & WS_DISABLED)) {
                ::SendMessageA(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
                ::SendMessageA(hWnd, WM_LBUTTONUP, 0, 0);
            }
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (type == BS_GROUPBOX || (w->dwStyle & WS_DISABLED)) return 0;
            ::SetFocus(hWnd);
            // Setting the focus runs handlers that may destroy this window, so it is looked up
            // again before its data is touched.
            if ((w = Find(hWnd)) == nullptr) return 0;
            d->bPushed = d->bCaptured = TRUE;
            w->bNeedsPaint = TRUE;
            return 0;
        case WM_LBUTTONUP: {
            // A release counts only if the press began on this button and the focus has stayed
            // since, because WM_KILLFOCUS clears bCaptured.
            if (!d->bCaptured) return 0;
            d->bCaptured = d->bPushed = FALSE;
            w->bNeedsPaint = TRUE;
            RECT rc;
            ::GetClientRect(hWnd, &rc);
            // Releasing outside the button cancels the click. BM_CLICK sends position 0, which is
            // the point (0, 0) and lies inside a client area that is not empty.
            if (CRect(rc).PtInRect(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})) Click(hWnd);
            return 0;
        }
        case WM_KEYDOWN:
            if (wParam == VK_SPACE && type != BS_GROUPBOX) {
                d->bPushed = d->bSpaceDown = TRUE;
                w->bNeedsPaint = TRUE;
                return 0;
            }
            return ::DefWindowProcA(hWnd, message, wParam, lParam);
        case WM_KEYUP:
            // The key must have gone down here too. A space pressed in another control and
            // released after the focus moved here does not click.
            if (wParam == VK_SPACE && d->bSpaceDown) {
                d->bSpaceDown = d->bPushed = FALSE;
                w->bNeedsPaint = TRUE;
                Click(hWnd);
            }
            return 0;
        case WM_CHAR:
            return 0;
        case WM_SETFOCUS:
            d->bFocus = TRUE;
            w->bNeedsPaint = TRUE;
            if (w->dwStyle & BS_NOTIFY) NotifyParentCommand(hWnd, BN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            // Dropping the pushed, captured and space flags abandons a press in progress, so a
            // later release does not click.
            d->bFocus = d->bPushed = d->bCaptured = d->bSpaceDown = FALSE;
            w->bNeedsPaint = TRUE;
            if (w->dwStyle & BS_NOTIFY) NotifyParentCommand(hWnd, BN_KILLFOCUS);
            return 0;
        case WM_ENABLE:
            w->bNeedsPaint = TRUE;
            return 0;
        case WM_PAINT:
            Paint(hWnd);
            return 0;
        case WM_ERASEBKGND:
            // Reports the background as erased, which leaves the whole surface to the parent's
            // WM_DRAWITEM drawing.
            if (type == BS_OWNERDRAW) return 1;
            return ::DefWindowProcA(hWnd, message, wParam, lParam);
        default:
            return ::DefWindowProcA(hWnd, message, wParam, lParam);
    }
}

}  // namespace plat::detail

CButton::~CButton() = default;

BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("Button", lpszCaption, dwStyle, rect, pParentWnd, nID);
}

int CButton::GetCheck() const {
    return static_cast<int>(SendMessage(BM_GETCHECK));
}

void CButton::SetCheck(int nCheck) {
    SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck));
}

UINT CButton::GetState() const {
    return static_cast<UINT>(SendMessage(BM_GETSTATE));
}

void CButton::SetState(BOOL bHighlight) {
    SendMessage(BM_SETSTATE, static_cast<WPARAM>(bHighlight));
}

// The BS_ values and flags fill the low word of the style, the same half that BM_SETSTYLE
// replaces.
UINT CButton::GetButtonStyle() const {
    return static_cast<UINT>(GetStyle() & 0xFFFF);
}

void CButton::SetButtonStyle(UINT nStyle, BOOL bRedraw) {
    SendMessage(BM_SETSTYLE, nStyle, static_cast<LPARAM>(bRedraw));
}

// Does nothing by default; a derived class overrides it to paint a BS_OWNERDRAW button.
void CButton::DrawItem(LPDRAWITEMSTRUCT /*lpDrawItemStruct*/) {}

// Turns the parent's WM_DRAWITEM into a call of the button's own DrawItem and reports it as
// handled. Other messages go to the base class.
BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (pResult) *pResult = TRUE;
    return TRUE;
}
