// The default window procedure: what every window does with a message its
// class leaves alone. A message it does not know either is reported through
// the trace (trace.h) and answered with 0, as Windows answers a message
// nobody handles.

#include "platform/dc.h"
#include "platform/window.h"
#include "wndimpl.h"

using namespace plat::detail;

namespace plat::detail {

LRESULT GenericProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

namespace {

// Messages whose default on Windows is to do nothing: news of what happened
// to the window, a parent's notifications, and input the default ignores.
BOOL DoesNothingByDefault(UINT message) {
    switch (message) {
        case WM_NULL:
        case WM_CREATE:
        case WM_DESTROY:
        case WM_NCDESTROY:
        case WM_MOVE:
        case WM_SIZE:
        case WM_SHOWWINDOW:
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case WM_ENABLE:
        case WM_COMMAND:
        case WM_NOTIFY:
        case WM_DRAWITEM:
        case WM_MEASUREITEM:
        case WM_INITDIALOG:
        case WM_NEXTDLGCTL:  // only the dialog manager moves the focus
        case WM_TIMER:
        case WM_GETDLGCODE:
        case WM_KEYUP:
        case WM_CHAR:
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
            return TRUE;
        default:
            return FALSE;
    }
}

void EraseBackground(HWND hWnd, HDC hDC) {
    Wnd* w = Find(hWnd);
    // A negative nBackground stands for a class without a background colour; the pixels then stay
    // as they are.
    if (!w || w->pClass->nBackground < 0) return;
    RECT rc;
    ::GetClientRect(hWnd, &rc);
    ::FillRect(hDC, &rc, ::GetSysColorBrush(w->pClass->nBackground));
}

LRESULT OnSetText(Wnd* w, LPARAM lParam) {
    w->strText = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
    w->bNeedsPaint = TRUE;
    return TRUE;
}

LRESULT OnSetFont(HWND hWnd, Wnd* w, WPARAM wParam, LPARAM lParam) {
    w->hFont = reinterpret_cast<HFONT>(wParam);
    if (LOWORD(lParam)) InvalidateTree(hWnd, TRUE);
    return 0;
}

LRESULT OnSetIcon(Wnd* w, WPARAM wParam, LPARAM lParam) {
    HICON& slot = wParam == ICON_SMALL ? w->hIconSmall : w->hIconBig;
    HICON hOld = slot;
    slot = reinterpret_cast<HICON>(lParam);
    return reinterpret_cast<LRESULT>(hOld);
}

LRESULT OnGetIcon(Wnd* w, WPARAM wParam) {
    return reinterpret_cast<LRESULT>(wParam == ICON_SMALL ? w->hIconSmall : w->hIconBig);
}

LRESULT OnSysCommand(HWND hWnd, WPARAM wParam) {
    switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            ::SendMessageA(hWnd, WM_CLOSE, 0, 0);
            break;
        case SC_MINIMIZE:
            ::ShowWindow(hWnd, SW_MINIMIZE);
            break;
        case SC_MAXIMIZE:
            ::ShowWindow(hWnd, SW_MAXIMIZE);
            break;
        case SC_RESTORE:
            ::ShowWindow(hWnd, SW_RESTORE);
            break;
        default:
            break;
    }
    return 0;
}

LRESULT OnPaint(HWND hWnd) {
    PAINTSTRUCT ps;
    ::BeginPaint(hWnd, &ps);
    ::EndPaint(hWnd, &ps);
    return 0;
}

// F1 asks for help on the window with the keyboard.
LRESULT OnKeyDown(HWND hWnd, Wnd* w, WPARAM wParam) {
    if (wParam != VK_F1 && wParam != VK_HELP) return 0;
    HELPINFO hi{sizeof(HELPINFO), HELPINFO_WINDOW, static_cast<int>(w->nID), hWnd, 0, {0, 0}};
    ::SendMessageA(hWnd, WM_HELP, 0, reinterpret_cast<LPARAM>(&hi));
    return 0;
}

// Help goes up to the parent (a child) or the owner until a window answers.
LRESULT OnHelp(Wnd* w, WPARAM wParam, LPARAM lParam) {
    HWND hTo = (w->dwStyle & WS_CHILD) ? w->hWndParent : w->hWndOwner;
    return hTo ? ::SendMessageA(hTo, WM_HELP, wParam, lParam) : 0;
}

// Below WM_USER the messages are the system's, which the emulation should
// know; above are a class's or an application's own.
LRESULT OnUnknown(Wnd* w, UINT message) {
    if (message < WM_USER && !DoesNothingByDefault(message)) ReportUnimplementedMessage(w->pClass->pszName, message);
    return 0;
}

}  // namespace

}  // namespace plat::detail

LRESULT DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    Wnd* w = Find(hWnd);
    if (!w) return 0;
    switch (Msg) {
        case WM_NCCREATE:
            return TRUE;
        case WM_SETTEXT:
            return OnSetText(w, lParam);
        case WM_GETTEXT:
            return CopyWindowText(w->strText, reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam));
        case WM_GETTEXTLENGTH:
            return w->strText.GetLength();
        case WM_SETFONT:
            return OnSetFont(hWnd, w, wParam, lParam);
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(w->hFont);
        case WM_SETICON:
            return OnSetIcon(w, wParam, lParam);
        case WM_GETICON:
            return OnGetIcon(w, wParam);
        case WM_QUERYDRAGICON:
            return reinterpret_cast<LRESULT>(w->hIconBig);
        case WM_CLOSE:
            ::DestroyWindow(hWnd);
            return 0;
        case WM_SYSCOMMAND:
            return OnSysCommand(hWnd, wParam);
        case WM_PAINT:
            return OnPaint(hWnd);
        case WM_ERASEBKGND:
        case WM_ICONERASEBKGND:
            EraseBackground(hWnd, reinterpret_cast<HDC>(wParam));
            return 1;
        case WM_KEYDOWN:
            return OnKeyDown(hWnd, w, wParam);
        case WM_HELP:
            return OnHelp(w, wParam, lParam);
        default:
            return OnUnknown(w, Msg);
    }
}
