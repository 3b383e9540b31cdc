// The window calls of the Windows interface, on the platform's window model.
//
// Windows live in one table of the process, addressed by HWND. A handle is
// only a key: every call looks it up, so a stale or foreign handle makes the
// call fail (0, FALSE or null) and never touches memory. Handles are not
// reused. Windows belong to the user-interface thread; no call here may be
// made from another thread.
//
// Geometry, in pixels: a window's rectangle is kept in its parent's client
// coordinates (child windows) or in screen coordinates (top-level windows).
// The screen is 1920 x 1080. The non-client frame is fixed: a thick frame
// (WS_THICKFRAME) is 4 pixels, a dialog frame (WS_DLGFRAME, WS_CAPTION,
// WS_EX_DLGMODALFRAME) 3, a plain border (WS_BORDER) 1, WS_EX_CLIENTEDGE adds
// 2 and WS_EX_STATICEDGE 1 on every side; a caption (WS_CAPTION) adds a bar
// of 23 pixels (17 for WS_EX_TOOLWINDOW) at the top. So a captioned dialog's
// window is 6 pixels wider and 29 pixels higher than its client area. A
// minimised window keeps its rectangles; only IsIconic changes.
//
// Messages: SendMessage runs the window's procedure at once (the attached
// CWnd's WindowProc, or the class's own procedure). PostMessage queues the
// message; the modal loop (CWnd::RunModalLoop) and PeekMessage take posted
// messages in the order they were posted, before any user input, and paint
// windows whose picture is out of date when nothing else is waiting.
#pragma once

#include "platform/export.h"
#include "platform/wingdi.h"
#include "platform/winmsg.h"
#include "platform/winstyle.h"
#include "platform/wintypes.h"

// Creation and destruction.
#define CW_USEDEFAULT (static_cast<int>(0x80000000))
PLATFORM_API HWND CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X,
                                  int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                                  HINSTANCE hInstance, LPVOID lpParam);
// Sends WM_DESTROY to the window and its descendants (parents first), then
// WM_NCDESTROY (children first); windows it owns are destroyed before it.
PLATFORM_API BOOL DestroyWindow(HWND hWnd);
PLATFORM_API BOOL IsWindow(HWND hWnd);

// Messages.
PLATFORM_API LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
PLATFORM_API BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
PLATFORM_API LRESULT SendDlgItemMessageA(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam);
// The default processing that window procedures fall back on: text, font and
// icon storage, painting, WM_CLOSE destroying the window, WM_SYSCOMMAND
// (SC_CLOSE sends WM_CLOSE, SC_MINIMIZE and SC_RESTORE), F1 turning into
// WM_HELP, and WM_HELP passed on to the parent (child) or owner (popup).
PLATFORM_API LRESULT DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// Takes the next posted message (or, when none is waiting, turns the next
// queued user input into one). hWnd and the filter range are not supported
// and must be null / 0.
PLATFORM_API BOOL PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg);
// Posts the WM_CHAR of a key-down of a character key.
PLATFORM_API BOOL TranslateMessage(const MSG* lpMsg);
PLATFORM_API LRESULT DispatchMessageA(const MSG* lpMsg);
// The dialog manager's keyboard handling for hDlg: TRUE when lpMsg was for
// hDlg or one of its controls, in which case it has been handled.
PLATFORM_API BOOL IsDialogMessageA(HWND hDlg, LPMSG lpMsg);

inline LRESULT SendMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    return SendMessageA(hWnd, Msg, wParam, lParam);
}
inline BOOL PostMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    return PostMessageA(hWnd, Msg, wParam, lParam);
}
inline LRESULT SendDlgItemMessage(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam) {
    return SendDlgItemMessageA(hDlg, nIDDlgItem, Msg, wParam, lParam);
}
inline LRESULT DefWindowProc(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hWnd, Msg, wParam, lParam);
}
inline BOOL PeekMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) {
    return PeekMessageA(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, wRemoveMsg);
}
inline LRESULT DispatchMessage(const MSG* lpMsg) { return DispatchMessageA(lpMsg); }
inline BOOL IsDialogMessage(HWND hDlg, LPMSG lpMsg) { return IsDialogMessageA(hDlg, lpMsg); }

// Relations.
PLATFORM_API HWND GetDlgItem(HWND hDlg, int nIDDlgItem);
PLATFORM_API int GetDlgCtrlID(HWND hWnd);
// The parent of a child window, the owner of a popup window.
PLATFORM_API HWND GetParent(HWND hWnd);
PLATFORM_API HWND SetParent(HWND hWndChild, HWND hWndNewParent);
PLATFORM_API HWND GetWindow(HWND hWnd, UINT uCmd);
PLATFORM_API HWND GetTopWindow(HWND hWnd);
PLATFORM_API HWND GetDesktopWindow();
PLATFORM_API BOOL IsChild(HWND hWndParent, HWND hWnd);
// Copies the class name, at most nMaxCount - 1 characters; their number.
PLATFORM_API int GetClassNameA(HWND hWnd, LPSTR lpClassName, int nMaxCount);
inline int GetClassName(HWND hWnd, LPSTR lpClassName, int nMaxCount) {
    return GetClassNameA(hWnd, lpClassName, nMaxCount);
}

// Dialog groups and tab order. A group runs from a control with WS_GROUP to
// the control before the next one with WS_GROUP (the first child starts a
// group). Both searches skip hidden and disabled controls, wrap around, and
// return hCtl itself when there is no other candidate; the tab order walks
// into child windows with WS_EX_CONTROLPARENT.
PLATFORM_API HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious);
PLATFORM_API HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious);

// Text. The buffer forms copy at most nMaxCount - 1 characters and always
// terminate; they return the number of characters copied.
PLATFORM_API BOOL SetWindowTextA(HWND hWnd, LPCSTR lpString);
PLATFORM_API int GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount);
PLATFORM_API int GetWindowTextLengthA(HWND hWnd);
PLATFORM_API BOOL SetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPCSTR lpString);
PLATFORM_API UINT GetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPSTR lpString, int nMaxCount);
PLATFORM_API BOOL SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned);
// The control's text as a number (leading blanks skipped, a sign allowed when
// bSigned); 0 and *lpTranslated FALSE when it is not one or out of range.
PLATFORM_API UINT GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned);
inline BOOL SetWindowText(HWND hWnd, LPCSTR lpString) { return SetWindowTextA(hWnd, lpString); }
inline int GetWindowText(HWND hWnd, LPSTR lpString, int nMaxCount) {
    return GetWindowTextA(hWnd, lpString, nMaxCount);
}
inline int GetWindowTextLength(HWND hWnd) { return GetWindowTextLengthA(hWnd); }
inline BOOL SetDlgItemText(HWND hDlg, int nIDDlgItem, LPCSTR lpString) {
    return SetDlgItemTextA(hDlg, nIDDlgItem, lpString);
}
inline UINT GetDlgItemText(HWND hDlg, int nIDDlgItem, LPSTR lpString, int nMaxCount) {
    return GetDlgItemTextA(hDlg, nIDDlgItem, lpString, nMaxCount);
}

// Window data. GWL_STYLE, GWL_EXSTYLE, GWL_ID, GWLP_USERDATA, GWLP_HWNDPARENT.
PLATFORM_API LONG GetWindowLongA(HWND hWnd, int nIndex);
PLATFORM_API LONG SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong);
PLATFORM_API LONG_PTR GetWindowLongPtrA(HWND hWnd, int nIndex);
PLATFORM_API LONG_PTR SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong);
inline LONG GetWindowLong(HWND hWnd, int nIndex) { return GetWindowLongA(hWnd, nIndex); }
inline LONG SetWindowLong(HWND hWnd, int nIndex, LONG dwNewLong) { return SetWindowLongA(hWnd, nIndex, dwNewLong); }
inline LONG_PTR GetWindowLongPtr(HWND hWnd, int nIndex) { return GetWindowLongPtrA(hWnd, nIndex); }
inline LONG_PTR SetWindowLongPtr(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
    return SetWindowLongPtrA(hWnd, nIndex, dwNewLong);
}

// State. A disabled window, or one inside a disabled or hidden window, takes
// no mouse or keyboard input and cannot get the focus. Disabling the window
// that has the focus (or one containing it) leaves no window with the focus.
PLATFORM_API BOOL EnableWindow(HWND hWnd, BOOL bEnable);
PLATFORM_API BOOL IsWindowEnabled(HWND hWnd);
// The previous visibility.
PLATFORM_API BOOL ShowWindow(HWND hWnd, int nCmdShow);
// The window and all its parents have WS_VISIBLE.
PLATFORM_API BOOL IsWindowVisible(HWND hWnd);
PLATFORM_API BOOL IsIconic(HWND hWnd);
PLATFORM_API BOOL IsZoomed(HWND hWnd);
// Sends WM_KILLFOCUS to the old and WM_SETFOCUS to the new focus window;
// returns the old one. Null when hWnd cannot take the focus.
PLATFORM_API HWND SetFocus(HWND hWnd);
PLATFORM_API HWND GetFocus();
// The top-level window of the innermost running modal loop.
PLATFORM_API HWND GetActiveWindow();
// The key state the input so far has left: the high bit is set while the key
// is down.
PLATFORM_API SHORT GetKeyState(int nVirtKey);

// Buttons.
PLATFORM_API BOOL CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck);
PLATFORM_API UINT IsDlgButtonChecked(HWND hDlg, int nIDButton);
// Checks nIDCheckButton and unchecks the other buttons of the id range.
PLATFORM_API BOOL CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton);

// Geometry.
PLATFORM_API BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint);
PLATFORM_API BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags);
// In screen coordinates.
PLATFORM_API BOOL GetWindowRect(HWND hWnd, LPRECT lpRect);
// Always at 0, 0.
PLATFORM_API BOOL GetClientRect(HWND hWnd, LPRECT lpRect);
PLATFORM_API BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint);
PLATFORM_API BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint);
// hWndFrom / hWndTo null stand for the screen.
PLATFORM_API int MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints);
// Dialog units of the dialog's font to pixels.
PLATFORM_API BOOL MapDialogRect(HWND hDlg, LPRECT lpRect);
// The fixed metrics above; 0 for an index the model does not know.
PLATFORM_API int GetSystemMetrics(int nIndex);

// Painting. A window marked for painting gets WM_PAINT from UpdateWindow, from
// RedrawWindow with RDW_UPDATENOW, or from the modal loop when it is idle.
PLATFORM_API BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase);
PLATFORM_API BOOL ValidateRect(HWND hWnd, const RECT* lpRect);
PLATFORM_API BOOL UpdateWindow(HWND hWnd);
PLATFORM_API BOOL RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags);

// Dialogs (the dialog classes are in dialog.h).
PLATFORM_API BOOL EndDialog(HWND hDlg, INT_PTR nResult);

// Help: shows the help file's topic through the current UI driver.
PLATFORM_API BOOL WinHelpA(HWND hWndMain, LPCSTR lpszHelp, UINT uCommand, ULONG_PTR dwData);
inline BOOL WinHelp(HWND hWndMain, LPCSTR lpszHelp, UINT uCommand, ULONG_PTR dwData) {
    return WinHelpA(hWndMain, lpszHelp, uCommand, dwData);
}
PLATFORM_API BOOL MessageBeep(UINT uType);

// System metrics indexes.
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CXFIXEDFRAME SM_CXDLGFRAME
#define SM_CYFIXEDFRAME SM_CYDLGFRAME
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CXSIZEFRAME SM_CXFRAME
#define SM_CYSIZEFRAME SM_CYFRAME
#define SM_CXEDGE 45
#define SM_CYEDGE 46
#define SM_CXSMICON 49
#define SM_CYSMICON 50
#define SM_CYSMCAPTION 51
