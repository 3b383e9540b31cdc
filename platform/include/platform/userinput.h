// User input, as a driver produces it.
//
// Each call queues input events. The modal loop takes them one at a time when
// no posted message is waiting and turns each into a message, the way the
// system turns the user's hardware input into messages: mouse input goes to
// the window named and is lost when that window is hidden or disabled (or
// inside one that is); keyboard input goes to the window that has the focus
// at that moment, or to the active window when none has it. The messages
// then take the normal road: PreTranslateMessage of the window chain, the
// dialog manager, the control.
#pragma once

#include "platform/export.h"
#include "platform/wintypes.h"

namespace plat {

// Modifier keys held down around a key press.
enum KeyModifier : UINT {
    KeyShift = 0x1,
    KeyControl = 0x2,
    KeyAlt = 0x4,
};

// A left click (button down and up) at a point of the window's client area.
PLATFORM_API void QueueClick(HWND hWnd, POINT ptClient);
// A left click at the centre of the window.
PLATFORM_API void QueueClick(HWND hWnd);
// A double click (down, up, double-click, up) at a point of the client area.
PLATFORM_API void QueueDoubleClick(HWND hWnd, POINT ptClient);
// A key pressed and released, with modifier keys held around it.
PLATFORM_API void QueueKey(UINT nVirtKey, UINT fModifiers = 0);
// Characters typed (WM_CHAR each). With hWndOnlyInto, a character is only
// typed while that window has the focus, and lost otherwise.
PLATFORM_API void QueueText(const char* pszText, HWND hWndOnlyInto = nullptr);
// A click on a caption button of the top-level window: SC_CLOSE for the
// close box, SC_MINIMIZE for the minimise box (WM_SYSCOMMAND).
PLATFORM_API void QueueSysCommand(HWND hWnd, UINT nCommand);
PLATFORM_API BOOL HasQueuedInput();
PLATFORM_API void DiscardQueuedInput();

}  // namespace plat
