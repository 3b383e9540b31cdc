/*
 * Adds the right-to-left layout style to a window, then recursively to all its descendants,
 * keeping their other extended styles; a null or dead handle is ignored.
 */
#include "KW53rdl/CManageWnd.h"

#include "platform/winapi.h"
#include "platform/winmsg.h"
#include "platform/winstyle.h"

void CManageWnd::ChangeLayOutRTLAllChildren(HWND hWnd) {
    if (!hWnd || !IsWindow(hWnd)) return;
    SetWindowLongA(hWnd, GWL_EXSTYLE, GetWindowLongA(hWnd, GWL_EXSTYLE) | WS_EX_LAYOUTRTL);
    for (HWND child = GetWindow(hWnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        ChangeLayOutRTLAllChildren(child);
    }
}
