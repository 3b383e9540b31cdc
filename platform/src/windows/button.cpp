// The "Button" window class and CButton.

#include <cstring>

#include "platform/button.h"
#include "platform/dc.h"
#include "control.h"

using namespace plat::detail;

namespace {

// Implements a push, check, radio, group or owner-drawn button as a window procedure over a small
// per-window state. ButtonProc opens the window's ButtonData and hands each message to one
// handler; the handlers change that state and set bNeedsPaint, and Paint later draws from it.
// Mouse and Space input both end in Click, which updates the check of the automatic types and then
// tells the parent. A press must be recorded in bCaptured or bSpaceDown before a release counts as
// a click. The CButton members mostly just send the matching message to the window.
struct ButtonData : ClassData {
    UINT nCheck = BST_UNCHECKED;
    BOOL bPushed = FALSE;
    BOOL bCaptured = FALSE;
    BOOL bSpaceDown = FALSE;
    BOOL bFocus = FALSE;
};

// The type is a number in a bit field, not a set of flags, so callers must compare it with ==.
// BS_AUTOCHECKBOX is 3, for instance, and shares bits with BS_DEFPUSHBUTTON (1) and BS_CHECKBOX
// (2).
DWORD TypeOf(Wnd* w) {
    return w->dwStyle & BS_TYPEMASK;
}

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

// Takes the handle and finds the window again, so it does nothing if the window has gone. Only the
// automatic types change their own check here; the others leave that to whoever handles
// BN_CLICKED.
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
            // Steps 0, 1, 2 and back to 0: unchecked, checked, indeterminate.
            d->nCheck = (d->nCheck + 1) % 3;
            w->bNeedsPaint = TRUE;
            break;
        case BS_AUTORADIOBUTTON:
            // Checking one automatic radio button unchecks the others of its
            // group, whatever their state.
            for (HWND h : GroupOf(hWnd)) {
                // The class name is compared before the type because the same low style bits mean
                // something else in a control of another class.
                Wnd* o = Find(h);
                if (o && h != hWnd && std::strcmp(o->pClass->pszName, "Button") == 0 &&
                    TypeOf(o) == BS_AUTORADIOBUTTON) {
                    ::SendMessageA(h, BM_SETCHECK, BST_UNCHECKED, 0);
                }
            }
            ::SendMessageA(hWnd, BM_SETCHECK, BST_CHECKED, 0);
            break;
        default:
            break;
    }
    // Sent last, so a parent that asks for the check state in its handler gets the new one. The
    // handler may destroy the window, so w and d must not be used after this.
    NotifyParentCommand(hWnd, BN_CLICKED);
}

void Paint(HWND hWnd, Wnd* w, HDC hdc, const RECT& rcClient) {
    auto* d = w->Data<ButtonData>();
    RECT rc = rcClient;
    BOOL bDisabled = (w->dwStyle & WS_DISABLED) != 0;
    // The parent does all the drawing of an owner-drawn button. The structure lives on this stack
    // frame and is valid only while the message is being sent.
    if (TypeOf(w) == BS_OWNERDRAW) {
        UINT state = 0;
        if (d->bPushed) state |= ODS_SELECTED;
        if (d->bFocus) state |= ODS_FOCUS;
        if (bDisabled) state |= ODS_DISABLED;
        DRAWITEMSTRUCT dis{ODT_BUTTON, w->nID, 0, ODA_DRAWENTIRE, state, hWnd, hdc, rc, 0};
        ::SendMessageA(w->hWndParent, WM_DRAWITEM, w->nID, reinterpret_cast<LPARAM>(&dis));
        // Text and focus rectangle are skipped too; the parent has ODS_FOCUS and the other state
        // bits to draw them from.
        return;
    }
    // A copy, because the check mark is put in front of it for drawing only: a checked "Wrap" is
    // drawn as "[x] Wrap" while the window text stays "Wrap".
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
    // The conditional binds more loosely than || and |, so check types and group boxes get plain
    // DT_LEFT and the rest get all three centring flags.
    UINT fmt = HasCheck(TypeOf(w)) || TypeOf(w) == BS_GROUPBOX ? DT_LEFT : DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    ::DrawTextA(hdc, strText, strText.GetLength(), &rc, fmt);
    if (d->bFocus) ::DrawFocusRect(hdc, &rc);
}

// Every type but the user button and the push box; the notice of focus
// changes. Text placement, pictures and looks are drawn one way.
const ControlClass kButton{
    .pszName = "Button",
    .bShowsFocus = TRUE,
    .focusNotice = FocusNotice::Command,
    .nSetFocusCode = BN_SETFOCUS,
    .nKillFocusCode = BN_KILLFOCUS,
    .dwNoticeStyle = BS_NOTIFY,
    .pfnPaint = &Paint,
    .dwStyleBits = BS_NOTIFY,
    .dwTypeMask = BS_TYPEMASK,
    .dwTypes = TypeBit(BS_PUSHBUTTON) | TypeBit(BS_DEFPUSHBUTTON) | TypeBit(BS_CHECKBOX) | TypeBit(BS_AUTOCHECKBOX) |
        TypeBit(BS_RADIOBUTTON) | TypeBit(BS_3STATE) | TypeBit(BS_AUTO3STATE) | TypeBit(BS_GROUPBOX) |
        TypeBit(BS_AUTORADIOBUTTON) | TypeBit(BS_OWNERDRAW),
};

using Button = Control<ButtonData>;

LRESULT Default(Button& b, UINT message, WPARAM wParam, LPARAM lParam) {
    return ControlDefProc(kButton, b.hWnd, message, wParam, lParam);
}

// Tells the dialog code how to treat the button: which one is the default, which can become it,
// and which are radio buttons. A group box answers as static because it takes no input.
LRESULT OnGetDlgCode(Button& b) {
    switch (TypeOf(b.w)) {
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
}

LRESULT OnGetCheck(Button& b) {
    // BM_SETSTYLE can change the type without resetting nCheck, so the type is tested again here.
    return HasCheck(TypeOf(b.w)) ? b.d->nCheck : BST_UNCHECKED;
}

LRESULT OnSetCheck(Button& b, WPARAM wParam) {
    DWORD type = TypeOf(b.w);
    if (!HasCheck(type)) return 0;
    // Only the three-state types can hold the indeterminate value. Sending 2 to a BS_AUTOCHECKBOX
    // stores BST_CHECKED, since any other nonzero value counts as checked.
    b.d->nCheck = wParam == BST_INDETERMINATE && (type == BS_3STATE || type == BS_AUTO3STATE)
                      ? BST_INDETERMINATE
                      : (wParam ? BST_CHECKED : BST_UNCHECKED);
    b.w->bNeedsPaint = TRUE;
    return 0;
}

LRESULT OnGetState(Button& b) {
    // The check state fills the low two bits and the flags lie above it: checked (1) with the
    // focus (8) gives 9.
    return b.d->nCheck | (b.d->bPushed ? BST_PUSHED : 0) | (b.d->bFocus ? BST_FOCUS : 0);
}

LRESULT OnSetState(Button& b, WPARAM wParam) {
    // Changes the look only. Neither bCaptured nor bSpaceDown is set, so a later release does not
    // click.
    b.d->bPushed = wParam != 0;
    b.w->bNeedsPaint = TRUE;
    return 0;
}

LRESULT OnSetStyle(Button& b, WPARAM wParam, LPARAM lParam) {
    // The low word holds the button's own styles and the high word the general window styles,
    // which must survive: 0x50010000 with a new style of 1 becomes 0x50010001.
    b.w->dwStyle = (b.w->dwStyle & 0xFFFF0000u) | LOWORD(wParam);
    ReportControlStyles(kButton, b.w->dwStyle);
    if (LOWORD(lParam)) b.w->bNeedsPaint = TRUE;
    return 0;
}

// As the user's click: the button takes the focus and clicks, or does
// nothing while disabled.
LRESULT OnClick(Button& b) {
    if (b.w->dwStyle & WS_DISABLED) return 0;
    ::SendMessageA(b.hWnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    ::SendMessageA(b.hWnd, WM_LBUTTONUP, 0, 0);
    // The messages above may have run a parent's click handler that destroyed the window, so b is
    // not touched again.
    return 0;
}

LRESULT OnLButtonDown(Button& b) {
    // bCaptured stays FALSE here, so the release that follows is ignored as well.
    if (TypeOf(b.w) == BS_GROUPBOX || (b.w->dwStyle & WS_DISABLED)) return 0;
    ::SetFocus(b.hWnd);
    // Moving the focus runs handlers that may destroy this window; b.w and b.d may be used again
    // only after this check.
    if (!b.Alive()) return 0;
    b.d->bPushed = b.d->bCaptured = TRUE;
    b.w->bNeedsPaint = TRUE;
    return 0;
}

LRESULT OnLButtonUp(Button& b, LPARAM lParam) {
    // The press did not begin on this button, or losing the focus cancelled it.
    if (!b.d->bCaptured) return 0;
    // Cleared before Click, because the parent's handler may read the state or destroy the window.
    b.d->bCaptured = b.d->bPushed = FALSE;
    b.w->bNeedsPaint = TRUE;
    RECT rc;
    ::GetClientRect(b.hWnd, &rc);
    // A release outside the client area cancels the click. PtInRect excludes the right and bottom
    // edges.
    if (CRect(rc).PtInRect(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})) Click(b.hWnd);
    return 0;
}

LRESULT OnKeyDown(Button& b, WPARAM wParam, LPARAM lParam) {
    if (wParam != VK_SPACE || TypeOf(b.w) == BS_GROUPBOX) return Default(b, WM_KEYDOWN, wParam, lParam);
    // Key repeat sends this message again and merely sets the same flags; the click waits for the
    // key to be released.
    b.d->bPushed = b.d->bSpaceDown = TRUE;
    b.w->bNeedsPaint = TRUE;
    return 0;
}

LRESULT OnKeyUp(Button& b, WPARAM wParam) {
    // Space may have gone down in another window, or the focus may have been lost since; neither
    // case clicks.
    if (wParam != VK_SPACE || !b.d->bSpaceDown) return 0;
    b.d->bSpaceDown = b.d->bPushed = FALSE;
    b.w->bNeedsPaint = TRUE;
    Click(b.hWnd);
    return 0;
}

LRESULT OnSetFocus(Button& b, WPARAM wParam, LPARAM lParam) {
    b.d->bFocus = TRUE;
    return Default(b, WM_SETFOCUS, wParam, lParam);
}

LRESULT OnKillFocus(Button& b, WPARAM wParam, LPARAM lParam) {
    // Losing the focus abandons a half-finished press, so a later mouse or Space release finds its
    // flag cleared and does not click.
    b.d->bFocus = b.d->bPushed = b.d->bCaptured = b.d->bSpaceDown = FALSE;
    return Default(b, WM_KILLFOCUS, wParam, lParam);
}

LRESULT OnEraseBkgnd(Button& b, WPARAM wParam, LPARAM lParam) {
    // The nonzero answer says the background is dealt with, leaving the whole area to the owner's
    // drawing.
    if (TypeOf(b.w) == BS_OWNERDRAW) return 1;
    return Default(b, WM_ERASEBKGND, wParam, lParam);
}

}  // namespace

namespace plat::detail {

LRESULT ButtonProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Button b;
    if (!OpenControl(hWnd, &b)) return 0;
    switch (message) {
        case WM_GETDLGCODE:
            return OnGetDlgCode(b);
        case BM_GETCHECK:
            return OnGetCheck(b);
        case BM_SETCHECK:
            return OnSetCheck(b, wParam);
        case BM_GETSTATE:
            return OnGetState(b);
        case BM_SETSTATE:
            return OnSetState(b, wParam);
        case BM_SETSTYLE:
            return OnSetStyle(b, wParam, lParam);
        case BM_CLICK:
            return OnClick(b);
        case WM_LBUTTONDOWN:
        // The second press of a fast pair arrives as a double click. Treated as a press, it lets
        // the second release click too.
        case WM_LBUTTONDBLCLK:
            return OnLButtonDown(b);
        case WM_LBUTTONUP:
            return OnLButtonUp(b, lParam);
        case WM_KEYDOWN:
            return OnKeyDown(b, wParam, lParam);
        case WM_KEYUP:
            return OnKeyUp(b, wParam);
        case WM_CHAR:
            return 0;  // a button takes no characters; Space works on key down and up
        case WM_SETFOCUS:
            return OnSetFocus(b, wParam, lParam);
        case WM_KILLFOCUS:
            return OnKillFocus(b, wParam, lParam);
        case WM_ERASEBKGND:
            return OnEraseBkgnd(b, wParam, lParam);
        default:
            return Default(b, message, wParam, lParam);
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

// Returns the whole low word, so BS_NOTIFY and similar bits come along with the type; mask with
// BS_TYPEMASK before comparing types.
UINT CButton::GetButtonStyle() const {
    return static_cast<UINT>(GetStyle() & 0xFFFF);
}

void CButton::SetButtonStyle(UINT nStyle, BOOL bRedraw) {
    SendMessage(BM_SETSTYLE, nStyle, static_cast<LPARAM>(bRedraw));
}

// Draws nothing by itself; OnChildNotify calls it for each WM_DRAWITEM.
void CButton::DrawItem(LPDRAWITEMSTRUCT /*lpDrawItemStruct*/) {}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    // The caller may pass no result pointer. Returning TRUE marks the message as handled.
    if (pResult) *pResult = TRUE;
    return TRUE;
}
