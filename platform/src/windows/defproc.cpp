// The default window procedure.

#include "platform/dc.h"
#include "platform/window.h"
#include "wndimpl.h"

using namespace plat::detail;

namespace plat::detail {

LRESULT GenericProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

namespace {

void EraseBackground(HWND hWnd, HDC hDC) {
    Wnd* w = Find(hWnd);
    // A negative nBackground stands for a class without a background colour; the pixels then stay
    // as they are.
    if (!w || w->pClass->nBackground < 0) return;
    RECT rc;
    ::GetClientRect(hWnd, &rc);
    ::FillRect(hDC, &rc, ::GetSysColorBrush(w->pClass->nBackground));
}

}  // namespace

}  // namespace plat::detail

// Keeps a window's text, font and icons in the record that Find returns, where the matching get
// messages read them back. An unknown handle yields 0 for any message.
LRESULT DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    Wnd* w = Find(hWnd);
    if (!w) return 0;
    switch (Msg) {
        case WM_NCCREATE:
            return TRUE;
        case WM_SETTEXT:
            w->strText = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
            w->bNeedsPaint = TRUE;
            return TRUE;
        case WM_GETTEXT:
            return CopyText(w->strText, reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam));
        case WM_GETTEXTLENGTH:
            return w->strText.GetLength();
        case WM_SETFONT:
            // Just the handle is stored, so the font has to exist for as long as the window uses
            // it.
            w->hFont = reinterpret_cast<HFONT>(wParam);
            if (LOWORD(lParam)) InvalidateTree(hWnd, TRUE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(w->hFont);
        case WM_SETICON: {
            HICON& slot = wParam == ICON_SMALL ? w->hIconSmall : w->hIconBig;
            HICON hOld = slot;
            slot = reinterpret_cast<HICON>(lParam);
            // The sender gets the icon that was replaced, for that size alone.
            return reinterpret_cast<LRESULT>(hOld);
        }
        case WM_GETICON:
            return reinterpret_cast<LRESULT>(wParam == ICON_SMALL ? w->hIconSmall : w->hIconBig);
        case WM_QUERYDRAGICON:
            return reinterpret_cast<LRESULT>(w->hIconBig);
        case WM_CLOSE:
            ::DestroyWindow(hWnd);
            return 0;
        case WM_SYSCOMMAND:
            // The low four bits of a system command are used by the system and have to be masked
            // out: 0xF063 counts as SC_CLOSE, 0xF060.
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
        case WM_PAINT: {
            // Nothing is drawn, but the BeginPaint and EndPaint pair validates the window; without
            // it WM_PAINT would keep coming.
            PAINTSTRUCT ps;
            ::BeginPaint(hWnd, &ps);
            ::EndPaint(hWnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
        case WM_ICONERASEBKGND:
            EraseBackground(hWnd, reinterpret_cast<HDC>(wParam));
            return 1;
        case WM_KEYDOWN:
            if (wParam == VK_F1 || wParam == VK_HELP) {
                // A local variable is enough here, because SendMessageA returns after the help
                // request has been handled.
                HELPINFO hi{sizeof(HELPINFO), HELPINFO_WINDOW, static_cast<int>(w->nID), hWnd, 0, {0, 0}};
                ::SendMessageA(hWnd, WM_HELP, 0, reinterpret_cast<LPARAM>(&hi));
            }
            return 0;
        case WM_HELP: {
            // Help climbs from child to parent and from a top-level window to its owner until a
            // window handles it or none is left. lParam is passed on unchanged, so the receiver
            // still sees which window asked.
            HWND hTo = (w->dwStyle & WS_CHILD) ? w->hWndParent : w->hWndOwner;
            if (hTo) return ::SendMessageA(hTo, WM_HELP, wParam, lParam);
            return 0;
        }
        case WM_GETDLGCODE:
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            return 0;
        default:
            return 0;
    }
}
