// The "Static" window class and CStatic.

#include <cstdlib>

#include "platform/modulestate.h"
#include "platform/static.h"
#include "platform/winicon.h"
#include "wndimpl.h"

using namespace plat::detail;

namespace {

// Implements the static control, which shows text, an icon or a frame depending on the type bits
// of its style. StaticProc handles the messages and keeps the icon handle in per-window data,
// while Paint reads that handle and the window text when WM_PAINT arrives. State changes only mark
// the window as needing paint. CStatic is a thin wrapper whose icon methods send messages to the
// same procedure.
struct StaticData : ClassData {
    HICON hIcon = nullptr;
};

void Paint(HWND hWnd) {
    Wnd* w = Find(hWnd);
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(hWnd, &ps);
    if (!hdc || !w) return;
    auto* d = w->Data<StaticData>();
    RECT rc;
    ::GetClientRect(hWnd, &rc);
    DWORD type = w->dwStyle & SS_TYPEMASK;
    if (type == SS_ICON) {
        if (d->hIcon) ::DrawIcon(hdc, 0, 0, d->hIcon);
    } else if (type == SS_ETCHEDHORZ || type == SS_BLACKRECT) {
        ::FrameRect(hdc, &rc, ::GetSysColorBrush(COLOR_BTNSHADOW));
    } else {
        // Unlisted types are drawn as left-aligned text. Word wrap is added except for the two
        // types that must stay on one line.
        UINT fmt = type == SS_CENTER ? DT_CENTER : type == SS_RIGHT ? DT_RIGHT : DT_LEFT;
        if (type != SS_SIMPLE && type != SS_LEFTNOWORDWRAP) fmt |= DT_WORDBREAK;
        // DrawText honours DT_VCENTER only together with DT_SINGLELINE, so centred text gives up
        // its wrapping.
        if (w->dwStyle & SS_CENTERIMAGE) fmt |= DT_VCENTER | DT_SINGLELINE;
        ::SetBkMode(hdc, TRANSPARENT);
        ::SetTextColor(hdc, ::GetSysColor((w->dwStyle & WS_DISABLED) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
        ::DrawTextA(hdc, w->strText, w->strText.GetLength(), &rc, fmt);
    }
    ::EndPaint(hWnd, &ps);
}

}  // namespace

namespace plat::detail {

LRESULT StaticProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Wnd* w = Find(hWnd);
    if (!w) return 0;
    // The data is created on the first message that gets here, so the cases below can use d
    // without a check.
    if (!w->pData) w->pData = std::make_unique<StaticData>();
    auto* d = w->Data<StaticData>();
    switch (message) {
        case WM_NCCREATE:
            // An icon static names its icon resource in its caption ("#128").
            if ((w->dwStyle & SS_TYPEMASK) == SS_ICON && w->strText.GetLength() > 1 && w->strText[0] == '#') {
                // The number starts after the '#': "#128" loads icon 128. A lone "#" fails the
                // length test above and leaves the icon null.
                UINT nID = static_cast<UINT>(std::atoi(w->strText.GetString() + 1));
                d->hIcon = ::LoadIconA(AfxFindResourceHandle(nID, RT_GROUP_ICON), MAKEINTRESOURCE(nID));
            }
            return TRUE;
        case STM_SETICON: {
            // The previous handle goes back to the sender and is not destroyed here.
            HICON hOld = d->hIcon;
            d->hIcon = reinterpret_cast<HICON>(wParam);
            w->bNeedsPaint = TRUE;
            return reinterpret_cast<LRESULT>(hOld);
        }
        case STM_GETICON:
            return reinterpret_cast<LRESULT>(d->hIcon);
        case STM_SETIMAGE:
            if (wParam != IMAGE_ICON) return 0;
            // STM_SETIMAGE carries the handle in lParam but STM_SETICON expects it in wParam,
            // hence the swap.
            return ::SendMessageA(hWnd, STM_SETICON, static_cast<WPARAM>(lParam), 0);
        case STM_GETIMAGE:
            return wParam == IMAGE_ICON ? reinterpret_cast<LRESULT>(d->hIcon) : 0;
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        case WM_LBUTTONUP:
            // Without SS_NOTIFY the parent hears nothing of clicks.
            if (w->dwStyle & SS_NOTIFY) NotifyParentCommand(hWnd, STN_CLICKED);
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

CStatic::~CStatic() = default;

BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("Static", lpszText, dwStyle, rect, pParentWnd, nID);
}

HICON CStatic::SetIcon(HICON hIcon) {
    return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(hIcon)));
}

HICON CStatic::GetIcon() const {
    return reinterpret_cast<HICON>(SendMessage(STM_GETICON));
}
