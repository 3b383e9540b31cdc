// What windows painted.
//
// Each window keeps the picture of its last paint: BeginPaint (WM_PAINT,
// CPaintDC) starts a new picture, other contexts (GetDC, CClientDC) add to
// it. Owner-drawn items are painted into the context of the control that
// owns them, so a button's face colour is in the button's log.
#pragma once

#include <vector>

#include "platform/cstring.h"
#include "platform/export.h"
#include "platform/wingdi.h"
#include "platform/wintypes.h"

namespace plat {

enum class PaintKind {
    Fill,        // FillRect, FillSolidRect, erase: rc in clr
    Frame,       // FrameRect, Draw3dRect, DrawEdge, Rectangle: rc, clr the (top-left) line colour
    FocusRect,   // DrawFocusRect: rc
    Line,        // MoveTo/LineTo: from rc.left,top to rc.right,bottom in clr
    Text,        // DrawText, TextOut: strText in rc with clr on clrBk (nFormat: DT_ flags)
    Icon,        // DrawIcon: hIcon at rc.left, top
};

struct PaintOp {
    PaintKind kind = PaintKind::Fill;
    CRect rc;
    COLORREF clr = 0;
    COLORREF clrBk = 0;
    CString strText;
    HICON hIcon = nullptr;
    UINT nFormat = 0;
};

inline PaintOp MakePaintOp(PaintKind kind, const RECT& rc) {
    PaintOp op;
    op.kind = kind;
    op.rc = rc;
    return op;
}

// The picture of the window's last paint; empty for an unknown window.
PLATFORM_API std::vector<PaintOp> GetPaintLog(HWND hWnd);
// How many times the window has been sent WM_PAINT.
PLATFORM_API int GetPaintCount(HWND hWnd);

}  // namespace plat
