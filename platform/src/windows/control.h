// What the control window procedures share. Each control's procedure only
// dispatches, one small function per message; the messages every control
// treats alike (focus, enable, paint, creation) are handled once here, from
// a description of the class, and whatever a control does not handle goes on
// to the default procedure, which reports what nobody emulates.
#pragma once

#include <memory>

#include "wndimpl.h"

namespace plat::detail {

// How a control tells its parent that it gained or lost the focus.
enum class FocusNotice {
    None,
    Command,  // WM_COMMAND with the code
    Notify,   // WM_NOTIFY with a bare NMHDR of the code
};

// What a control class is, for the part its procedure shares.
struct ControlClass {
    const char* pszName = "";
    // A control that shows the focus is repainted when it gains or loses it.
    BOOL bShowsFocus = FALSE;
    FocusNotice focusNotice = FocusNotice::None;
    UINT nSetFocusCode = 0;
    UINT nKillFocusCode = 0;
    DWORD dwNoticeStyle = 0;  // the style that asks for the focus notices; 0: always sent
    // Draws the client area rc into hdc, between BeginPaint and EndPaint.
    void (*pfnPaint)(HWND hWnd, Wnd* w, HDC hdc, const RECT& rc) = nullptr;
    // The control styles emulated: the single bits, the type field and the
    // type values in it (bit n: type n). The rest are reported (trace.h).
    DWORD dwStyleBits = 0;
    DWORD dwTypeMask = 0;
    DWORD dwTypes = 0;
};

constexpr DWORD TypeBit(DWORD dwType) {
    return 1u << dwType;
}

// A control's window and its class data, as its procedure found them.
template <class D>
struct Control {
    HWND hWnd = nullptr;
    Wnd* w = nullptr;
    D* d = nullptr;

    // Finds the window again after a call that may have destroyed it.
    BOOL Alive() {
        w = Find(hWnd);
        return w != nullptr;
    }
};

// The live control and its class data, made on the first message; FALSE
// when the window is gone.
template <class D>
BOOL OpenControl(HWND hWnd, Control<D>* pCtl) {
    Wnd* w = Find(hWnd);
    if (!w) return FALSE;
    if (!w->pData) w->pData = std::make_unique<D>();
    pCtl->hWnd = hWnd;
    pCtl->w = w;
    pCtl->d = w->Data<D>();
    return TRUE;
}

// What a control's procedure does with a message it does not handle itself:
// the messages all controls treat alike, then the default procedure. A
// message of the control's own range that reaches here is not emulated and
// is reported as such.
LRESULT ControlDefProc(const ControlClass& cls, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// Reports the styles of the control that its class does not emulate.
void ReportControlStyles(const ControlClass& cls, DWORD dwStyle);

}  // namespace plat::detail
