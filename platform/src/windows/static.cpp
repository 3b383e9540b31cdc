// The "Static" window class and CStatic.

#include <cstdlib>

#include "platform/modulestate.h"
#include "platform/static.h"
#include "platform/winicon.h"
#include "control.h"

using namespace plat::detail;

namespace {

// Implements the window procedure of the "Static" class and the thin CStatic wrapper that talks to
// it by messages. StaticProc opens the control's shared state for each message, answers the icon
// messages, WM_GETDLGCODE and the mouse click itself, and hands the rest to ControlDefProc with
// the kStatic description, whose paint callback is Paint. The icon handle kept here is what Paint
// draws when the style type is SS_ICON, so a new icon must also mark the window for painting.
struct StaticData : ClassData {
    HICON hIcon = nullptr;
};

void Paint(HWND /*hWnd*/, Wnd* w, HDC hdc, const RECT& rcClient) {
    auto* d = w->Data<StaticData>();
    RECT rc = rcClient;
    DWORD type = w->dwStyle & SS_TYPEMASK;
    if (type == SS_ICON) {
        if (d->hIcon) ::DrawIcon(hdc, 0, 0, d->hIcon);
    } else if (type == SS_ETCHEDHORZ || type == SS_BLACKRECT) {
        ::FrameRect(hdc, &rc, ::GetSysColorBrush(COLOR_BTNSHADOW));
    } else {
        // The alignment types exclude one another, so SS_SIMPLE and the other remaining types fall
        // through to left alignment.
        UINT fmt = type == SS_CENTER ? DT_CENTER : type == SS_RIGHT ? DT_RIGHT : DT_LEFT;
        if (type != SS_SIMPLE && type != SS_LEFTNOWORDWRAP) fmt |= DT_WORDBREAK;
        // DT_VCENTER takes effect only together with DT_SINGLELINE, so a centred static gives up
        // line breaks.
        if (w->dwStyle & SS_CENTERIMAGE) fmt |= DT_VCENTER | DT_SINGLELINE;
        ::SetBkMode(hdc, TRANSPARENT);
        ::SetTextColor(hdc, ::GetSysColor((w->dwStyle & WS_DISABLED) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
        ::DrawTextA(hdc, w->strText, w->strText.GetLength(), &rc, fmt);
    }
}

// Text, icons, and frames drawn one way; text is drawn without prefix
// characters, as SS_NOPREFIX asks. A static takes no focus.
const ControlClass kStatic{
    .pszName = "Static",
    .bShowsFocus = FALSE,
    .focusNotice = FocusNotice::None,
    .pfnPaint = &Paint,
    .dwStyleBits = SS_NOPREFIX | SS_NOTIFY | SS_CENTERIMAGE,
    .dwTypeMask = SS_TYPEMASK,
    .dwTypes = TypeBit(SS_LEFT) | TypeBit(SS_CENTER) | TypeBit(SS_RIGHT) | TypeBit(SS_ICON) | TypeBit(SS_BLACKRECT) |
        TypeBit(SS_SIMPLE) | TypeBit(SS_LEFTNOWORDWRAP) | TypeBit(SS_ETCHEDHORZ),
};

using Static = Control<StaticData>;

LRESULT Default(Static& s, UINT message, WPARAM wParam, LPARAM lParam) {
    return ControlDefProc(kStatic, s.hWnd, message, wParam, lParam);
}

// An icon static names its icon resource in its caption ("#128").
LRESULT OnNcCreate(Static& s, WPARAM wParam, LPARAM lParam) {
    // The caption must already be stored in the window when WM_NCCREATE arrives, since the icon is
    // looked up from it here.
    const CString& strText = s.w->strText;
    // The length test rules out a lone "#". For "#128" the number is read from the second
    // character on and gives resource 128.
    if ((s.w->dwStyle & SS_TYPEMASK) == SS_ICON && strText.GetLength() > 1 && strText[0] == '#') {
        UINT nID = static_cast<UINT>(std::atoi(strText.GetString() + 1));
        s.d->hIcon = ::LoadIconA(AfxFindResourceHandle(nID, RT_GROUP_ICON), MAKEINTRESOURCE(nID));
    }
    return Default(s, WM_NCCREATE, wParam, lParam);
}

// Returns the previous icon to the sender; neither the old nor the new handle is destroyed here.
LRESULT OnSetIcon(Static& s, WPARAM wParam) {
    HICON hOld = s.d->hIcon;
    s.d->hIcon = reinterpret_cast<HICON>(wParam);
    s.w->bNeedsPaint = TRUE;
    return reinterpret_cast<LRESULT>(hOld);
}

LRESULT OnSetImage(Static& s, WPARAM wParam, LPARAM lParam) {
    if (wParam != IMAGE_ICON) return 0;
    // The two messages carry the handle in different parameters: lParam here, wParam in
    // STM_SETICON. Sending the message instead of calling OnSetIcon lets a subclassed window
    // procedure see it.
    return ::SendMessageA(s.hWnd, STM_SETICON, static_cast<WPARAM>(lParam), 0);
}

LRESULT OnGetImage(Static& s, WPARAM wParam) {
    return wParam == IMAGE_ICON ? reinterpret_cast<LRESULT>(s.d->hIcon) : 0;
}

LRESULT OnLButtonUp(Static& s) {
    // Without SS_NOTIFY the parent hears nothing of clicks. The notice comes last because the
    // parent's handler may do anything to this window.
    if (s.w->dwStyle & SS_NOTIFY) NotifyParentCommand(s.hWnd, STN_CLICKED);
    return 0;
}

}  // namespace

namespace plat::detail {

LRESULT StaticProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Static s;
    if (!OpenControl(hWnd, &s)) return 0;
    switch (message) {
        case WM_NCCREATE:
            return OnNcCreate(s, wParam, lParam);
        case STM_SETICON:
            return OnSetIcon(s, wParam);
        case STM_GETICON:
            return reinterpret_cast<LRESULT>(s.d->hIcon);
        case STM_SETIMAGE:
            return OnSetImage(s, wParam, lParam);
        case STM_GETIMAGE:
            return OnGetImage(s, wParam);
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        case WM_LBUTTONUP:
            return OnLButtonUp(s);
        default:
            return Default(s, message, wParam, lParam);
    }
}

}  // namespace plat::detail

CStatic::~CStatic() = default;

BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("Static", lpszText, dwStyle, rect, pParentWnd, nID);
}

HICON CStatic::SetIcon(HICON hIcon) {
    // The result is the icon shown before, or null if there was none.
    return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(hIcon)));
}

HICON CStatic::GetIcon() const {
    return reinterpret_cast<HICON>(SendMessage(STM_GETICON));
}
