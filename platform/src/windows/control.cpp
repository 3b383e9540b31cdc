// The messages every control treats alike.

#include "control.h"

#include "platform/dc.h"

namespace plat::detail {

namespace {

// Gives the controls their common answers to creation, focus, enable and paint messages, driven by
// the ControlClass each one passes in. A control's own procedure calls ControlDefProc for what it
// leaves alone, and whatever is not answered here goes on to DefWindowProcA. Focus changes first
// mark the window for repainting and then notify the parent, in the form and under the style bit
// the class names. Drawing is delegated to the class's pfnPaint.
void NoticeFocus(const ControlClass& cls, HWND hWnd, Wnd* w, UINT nCode) {
    if (cls.dwNoticeStyle && !(w->dwStyle & cls.dwNoticeStyle)) return;
    switch (cls.focusNotice) {
        case FocusNotice::Command:
            NotifyParentCommand(hWnd, nCode);
            break;
        case FocusNotice::Notify:
            NotifyParent(hWnd, nCode);
            break;
        case FocusNotice::None:
            break;
    }
}

// The control shows the focus change and tells its parent.
LRESULT OnFocusChange(const ControlClass& cls, HWND hWnd, UINT nCode) {
    Wnd* w = Find(hWnd);
    if (!w) return 0;
    if (cls.bShowsFocus) w->bNeedsPaint = TRUE;
    // Comes last because the parent's handler may destroy the window, after which w must not be
    // used.
    NoticeFocus(cls, hWnd, w, nCode);
    return 0;
}

LRESULT OnEnable(HWND hWnd) {
    if (Wnd* w = Find(hWnd)) w->bNeedsPaint = TRUE;
    return 0;
}

LRESULT OnPaint(const ControlClass& cls, HWND hWnd) {
    Wnd* w = Find(hWnd);
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(hWnd, &ps);
    if (!hdc || !w) return 0;
    RECT rc;
    ::GetClientRect(hWnd, &rc);
    // Called without a null test, so each class that lets WM_PAINT reach here must set pfnPaint.
    cls.pfnPaint(hWnd, w, hdc, rc);
    ::EndPaint(hWnd, &ps);
    return 0;
}

LRESULT OnNcCreate(const ControlClass& cls, HWND hWnd, WPARAM wParam, LPARAM lParam) {
    if (Wnd* w = Find(hWnd)) ReportControlStyles(cls, w->dwStyle);
    return ::DefWindowProcA(hWnd, WM_NCCREATE, wParam, lParam);
}

// The controls' own messages are those from WM_USER up to the
// application's range; above it are the application's and the framework's
// (reflected notifications), which are not the control's business.
BOOL IsControlMessage(UINT message) {
    return message >= WM_USER && message < WM_APP;
}

}  // namespace

LRESULT ControlDefProc(const ControlClass& cls, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_NCCREATE:
            return OnNcCreate(cls, hWnd, wParam, lParam);
        case WM_SETFOCUS:
            // A class that neither shows nor reports the focus has nothing to do here, so the
            // message goes to the default procedure.
            if (!cls.bShowsFocus && cls.focusNotice == FocusNotice::None) break;
            return OnFocusChange(cls, hWnd, cls.nSetFocusCode);
        case WM_KILLFOCUS:
            if (!cls.bShowsFocus && cls.focusNotice == FocusNotice::None) break;
            return OnFocusChange(cls, hWnd, cls.nKillFocusCode);
        case WM_ENABLE:
            return OnEnable(hWnd);
        case WM_PAINT:
            return OnPaint(cls, hWnd);
        default:
            // The message still goes on below. DefWindowProcA reports only unknown messages under
            // WM_USER, so none is reported twice.
            if (IsControlMessage(message)) ReportUnimplementedMessage(cls.pszName, message);
            break;
    }
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

void ReportControlStyles(const ControlClass& cls, DWORD dwStyle) {
    ReportUnimplementedStyles(cls.pszName, dwStyle, cls.dwStyleBits, cls.dwTypeMask, cls.dwTypes);
}

}  // namespace plat::detail
