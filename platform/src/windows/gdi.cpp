// Graphics objects, device contexts and the paint log.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "platform/boundedcopy.h"
#include "platform/dc.h"
#include "platform/gdiobject.h"
#include "platform/paintlog.h"
#include "platform/window.h"
#include "platform/winicon.h"
#include "wndimpl.h"

using namespace plat::detail;

namespace {

// Stands in for the Windows GDI in memory: graphics objects and device contexts are entries in
// tables, and a handle is just a key into them. Drawing functions put no pixels anywhere; they
// look up the DC, take colours from its state or arguments, and pass a PaintOp to RecordPaint,
// which appends it to the paint log of the DC's window. BeginPaint empties that log, so a paint
// cycle starts fresh, and plat::GetPaintLog hands out a copy. The global functions do the work on
// the shared tables, while CGdiObject, CDC and their derived classes wrap handles and forward to
// them. A DC has to come from BeginPaint or GetDC before drawing, and go back through EndPaint or
// ReleaseDC.
struct GdiObj {
    enum Kind { Font, Brush, Pen } kind = Font;
    LOGFONT lf{};
    COLORREF clr = 0;
    int nPenStyle = PS_SOLID;
    int nPenWidth = 1;
    BOOL bStock = FALSE;
    // The wrapper that CGdiObject::FromHandle gives out, made on first request and owned by this
    // entry. Callers must not delete it.
    std::unique_ptr<CGdiObject> pTemporary;
};

// The part of a DC that SaveDC copies and RestoreDC puts back. The selected objects are held as
// handles, not pointers, so deleting an object leaves a handle here that no longer resolves, and
// each user has to cope with a failed lookup.
struct DcState {
    COLORREF clrText = 0;
    COLORREF clrBk = RGB(255, 255, 255);
    int nBkMode = OPAQUE;
    HGDIOBJ hFont = nullptr;
    HGDIOBJ hBrush = nullptr;
    HGDIOBJ hPen = nullptr;
    POINT pos{0, 0};
};

struct Dc {
    // Null for a DC that belongs to no window, either because GetDC was given null or because
    // ForgetWindowDCs cut the tie.
    HWND hWnd = nullptr;
    DcState state;
    // Stack of saved states, oldest first; the level number that SaveDC returns is the index plus
    // one.
    std::vector<DcState> saved;
    std::unique_ptr<CDC> pTemporary;
};

struct GdiState {
    std::unordered_map<HGDIOBJ, GdiObj> objects;
    std::unordered_map<HDC, Dc> dcs;
    std::uintptr_t nNext = 0x20000;
    // Filled lazily by GetStockObject and indexed by the stock number, so the size must stay
    // DEFAULT_GUI_FONT + 1, that is 17 + 1.
    HGDIOBJ stock[18] = {};
    std::unordered_map<int, HBRUSH> sysBrushes;
};

// The state is allocated once and never freed. Wrappers with static lifetime may run their
// destructors at exit and still reach valid tables through DeleteObject.
GdiState& Gdi() {
    static GdiState* p = new GdiState;
    return *p;
}

// Objects and DCs draw from one counter, so a handle value is never shared between the two tables
// or given out again after deletion. The first handle is 0x20002, far above the small values that
// BrushOrSysColor reads as system colours.
std::uintptr_t NextHandle() {
    Gdi().nNext += 2;
    return Gdi().nNext;
}

// The pointer stays good while other objects are added, since unordered_map does not move its
// elements on a rehash. It dies when this object is erased by DeleteObject.
GdiObj* FindObj(HGDIOBJ h) {
    auto it = Gdi().objects.find(h);
    return it == Gdi().objects.end() ? nullptr : &it->second;
}

Dc* FindDc(HDC h) {
    auto it = Gdi().dcs.find(h);
    return it == Gdi().dcs.end() ? nullptr : &it->second;
}

HGDIOBJ AddObj(GdiObj obj) {
    HGDIOBJ h = reinterpret_cast<HGDIOBJ>(NextHandle());
    Gdi().objects.emplace(h, std::move(obj));
    return h;
}

LOGFONT MakeLogFont(LONG lfHeight, const char* pszFace, LONG lfWeight = FW_NORMAL) {
    LOGFONT lf{};
    lf.lfHeight = lfHeight;
    lf.lfWeight = lfWeight;
    lf.lfCharSet = DEFAULT_CHARSET;
    (void)plat::CopyCutting(lf.lfFaceName, pszFace);
    return lf;
}

// A new DC starts with the system font, white brush and black pen selected, so SelectObject has a
// previous object to return from the first call on.
HDC NewDc(HWND hWnd) {
    HDC h = reinterpret_cast<HDC>(NextHandle());
    Dc dc;
    dc.hWnd = hWnd;
    dc.state.hFont = ::GetStockObject(SYSTEM_FONT);
    dc.state.hBrush = ::GetStockObject(WHITE_BRUSH);
    dc.state.hPen = ::GetStockObject(BLACK_PEN);
    Gdi().dcs.emplace(h, std::move(dc));
    return h;
}

void FreeDc(HDC hDC) {
    auto it = Gdi().dcs.find(hDC);
    if (it == Gdi().dcs.end()) return;
    if (it->second.pTemporary) {
        // The wrapper outlives its table entry in Bury's hands, so its handles are cleared first;
        // code that still holds the pointer then sees a null DC, not a dead handle.
        it->second.pTemporary->m_hDC = it->second.pTemporary->m_hAttribDC = nullptr;
        Bury(std::move(it->second.pTemporary));
    }
    Gdi().dcs.erase(it);
}

// A dead handle, or one of another kind, gives 0, which is black.
COLORREF BrushColor(HBRUSH hbr) {
    GdiObj* o = FindObj(hbr);
    return o && o->kind == GdiObj::Brush ? o->clr : 0;
}

// The brush of a system colour is passed as the colour index + 1 on Windows.
COLORREF BrushOrSysColor(HBRUSH hbr) {
    auto v = reinterpret_cast<std::uintptr_t>(hbr);
    // For example, COLOR_WINDOW is 5 and arrives as 6, which gives GetSysColor(5), white. Zero is
    // excluded because it stands for no brush, and it falls through to BrushColor, which returns
    // black.
    if (v > 0 && v <= 31) return ::GetSysColor(static_cast<int>(v - 1));
    return BrushColor(hbr);
}

// Width is the character count times one fixed cell width, so text measures the same whatever its
// letters are. An unknown DC is measured with the fallback cell of FontCharSize.
SIZE TextExtent(HDC hdc, int n) {
    Dc* dc = FindDc(hdc);
    SIZE ch = FontCharSize(dc ? static_cast<HFONT>(dc->state.hFont) : nullptr);
    return SIZE{ch.cx * n, ch.cy};
}

// A negative count means the text is zero-terminated. Null text has length 0 whatever the count
// says, which lets callers pair an empty string with the result.
int TextLength(const char* psz, int n) {
    if (!psz) return 0;
    return n < 0 ? static_cast<int>(std::strlen(psz)) : n;
}

}  // namespace

namespace plat::detail {

SIZE FontCharSize(HFONT hFont) {
    GdiObj* o = FindObj(hFont);
    // The system font has a fixed 8 by 16 cell, which also serves for handles that are not fonts.
    // Its own height of 16 put through the formula below would give 9 by 19 instead.
    if (!o || o->kind != GdiObj::Font || hFont == ::GetStockObject(SYSTEM_FONT)) return SIZE{8, 16};
    LONG h = std::abs(o->lf.lfHeight);
    // A height of 0 asks for the default size; 11 is the base of the scale below.
    if (h == 0) h = 11;
    // Scales a 6 by 13 cell at height 11, and adding 5 before dividing by 11 rounds to nearest.
    // Height 13 gives 83 / 11 = 7 wide and 174 / 11 = 15 high.
    return SIZE{static_cast<LONG>((6 * h + 5) / 11), static_cast<LONG>((13 * h + 5) / 11)};
}

// The one way into the paint log. The operation is dropped without a report when the DC is unknown
// or its window cannot be found.
void RecordPaint(HDC hDC, const PaintOp& op) {
    Dc* dc = FindDc(hDC);
    if (!dc) return;
    if (Wnd* w = Find(dc->hWnd)) w->paintLog.push_back(op);
}

// Cuts the tie between a window and its DCs without freeing them. Their holders can still use and
// release the handles, but nothing drawn later reaches that window's log.
void ForgetWindowDCs(HWND hWnd) {
    for (auto& [h, dc] : Gdi().dcs) {
        if (dc.hWnd == hWnd) dc.hWnd = nullptr;
    }
}

}  // namespace plat::detail

DWORD GetSysColor(int nIndex) {
    switch (nIndex) {
        case COLOR_WINDOW:
        case COLOR_BTNHIGHLIGHT:
        case COLOR_HIGHLIGHTTEXT:
            return RGB(255, 255, 255);
        case COLOR_WINDOWTEXT:
        case COLOR_BTNTEXT:
        case COLOR_WINDOWFRAME:
            return RGB(0, 0, 0);
        case COLOR_BTNFACE:
            return RGB(240, 240, 240);
        case COLOR_BTNSHADOW:
            return RGB(160, 160, 160);
        case COLOR_GRAYTEXT:
            return RGB(109, 109, 109);
        case COLOR_HIGHLIGHT:
            return RGB(0, 120, 215);
        case COLOR_3DDKSHADOW:
            return RGB(105, 105, 105);
        case COLOR_3DLIGHT:
            return RGB(227, 227, 227);
        case COLOR_BACKGROUND:
            return RGB(0, 0, 0);
        case COLOR_SCROLLBAR:
            return RGB(200, 200, 200);
        default:
            return RGB(240, 240, 240);
    }
}

// One shared brush is kept per index. It is marked as stock so that a caller's DeleteObject leaves
// it alive; otherwise the cache would hand out a dead handle next time.
HBRUSH GetSysColorBrush(int nIndex) {
    auto& m = Gdi().sysBrushes;
    auto it = m.find(nIndex);
    if (it != m.end()) return it->second;
    GdiObj o;
    o.kind = GdiObj::Brush;
    o.clr = ::GetSysColor(nIndex);
    o.bStock = TRUE;
    HBRUSH h = static_cast<HBRUSH>(AddObj(std::move(o)));
    m.emplace(nIndex, h);
    return h;
}

HFONT CreateFontIndirectA(const LOGFONTA* lplf) {
    if (!lplf) return nullptr;
    GdiObj o;
    o.kind = GdiObj::Font;
    o.lf = *lplf;
    // The caller's face name may fill the whole array without a terminator, so the last byte is
    // forced to zero before anything reads it as a string.
    o.lf.lfFaceName[LF_FACESIZE - 1] = '\0';
    return static_cast<HFONT>(AddObj(std::move(o)));
}

HBRUSH CreateSolidBrush(COLORREF color) {
    GdiObj o;
    o.kind = GdiObj::Brush;
    o.clr = color;
    return static_cast<HBRUSH>(AddObj(std::move(o)));
}

HPEN CreatePen(int iStyle, int cWidth, COLORREF color) {
    GdiObj o;
    o.kind = GdiObj::Pen;
    o.clr = color;
    o.nPenStyle = iStyle;
    o.nPenWidth = cWidth;
    return static_cast<HPEN>(AddObj(std::move(o)));
}

HGDIOBJ GetStockObject(int i) {
    // This check must come before the array access below, because the index goes straight into the
    // stock table.
    if (i < 0 || i > DEFAULT_GUI_FONT) return nullptr;
    // The reference stays valid across AddObj, as the slots are in a plain array and not in the
    // table that grows.
    HGDIOBJ& slot = Gdi().stock[i];
    if (slot) return slot;
    GdiObj o;
    o.kind = GdiObj::Brush;
    o.bStock = TRUE;
    switch (i) {
        case WHITE_BRUSH:
            o.clr = RGB(255, 255, 255);
            break;
        case LTGRAY_BRUSH:
            o.clr = RGB(192, 192, 192);
            break;
        case GRAY_BRUSH:
            o.clr = RGB(128, 128, 128);
            break;
        case DKGRAY_BRUSH:
            o.clr = RGB(64, 64, 64);
            break;
        case BLACK_BRUSH:
        case NULL_BRUSH:
            o.clr = RGB(0, 0, 0);
            break;
        case WHITE_PEN:
        case BLACK_PEN:
        case NULL_PEN:
            o.kind = GdiObj::Pen;
            o.clr = i == WHITE_PEN ? RGB(255, 255, 255) : RGB(0, 0, 0);
            o.nPenStyle = i == NULL_PEN ? PS_NULL : PS_SOLID;
            break;
        case ANSI_FIXED_FONT:
            o.kind = GdiObj::Font;
            o.lf = MakeLogFont(-13, "Courier New");
            o.lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
            break;
        case ANSI_VAR_FONT:
            o.kind = GdiObj::Font;
            o.lf = MakeLogFont(-11, "MS Sans Serif");
            break;
        case SYSTEM_FONT:
            o.kind = GdiObj::Font;
            o.lf = MakeLogFont(-16, "System", FW_BOLD);
            break;
        case DEFAULT_GUI_FONT:
            o.kind = GdiObj::Font;
            o.lf = MakeLogFont(-11, "MS Shell Dlg");
            break;
        default:
            // Numbers within the range that have no object here return null and leave the slot
            // empty, so they take this path again on each call.
            return nullptr;
    }
    slot = AddObj(std::move(o));
    return slot;
}

BOOL DeleteObject(HGDIOBJ ho) {
    auto it = Gdi().objects.find(ho);
    if (it == Gdi().objects.end()) return FALSE;
    // Stock objects and system colour brushes report success but stay alive, since the stock table
    // and the brush cache go on handing out their handles.
    if (it->second.bStock) return TRUE;
    if (it->second.pTemporary) {
        // The handle must be cleared before the wrapper goes away: the CGdiObject destructor calls
        // DeleteObject, which would otherwise come back here for the same handle.
        it->second.pTemporary->m_hObject = nullptr;
        Bury(std::move(it->second.pTemporary));
    }
    Gdi().objects.erase(it);
    return TRUE;
}

// Answers for fonts only; brushes and pens give 0. A null buffer asks for the size needed, and a
// buffer shorter than LOGFONT receives just the first c bytes, with that count returned.
int GetObjectA(HGDIOBJ h, int c, LPVOID pv) {
    GdiObj* o = FindObj(h);
    if (!o) return 0;
    if (o->kind != GdiObj::Font) return 0;
    int n = static_cast<int>(sizeof(LOGFONT));
    if (!pv) return n;
    n = std::min(n, c);
    if (n <= 0) return 0;
    std::memcpy(pv, &o->lf, static_cast<std::size_t>(n));
    return n;
}

HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
    Wnd* w = Find(hWnd);
    if (!w || !lpPaint) return nullptr;
    // Cleared before the erase message goes out, so what the WM_ERASEBKGND handler draws belongs
    // to the new log. Drawing through GetDC after the paint is added to the same log until the
    // next BeginPaint.
    w->paintLog.clear();
    HDC hdc = NewDc(hWnd);
    *lpPaint = PAINTSTRUCT{};
    lpPaint->hdc = hdc;
    ::GetClientRect(hWnd, &lpPaint->rcPaint);
    BOOL bErase = w->bNeedsErase;
    // The flags are reset before the message is sent, so a handler that invalidates the window
    // again does not have its request wiped out.
    w->bNeedsPaint = w->bNeedsErase = FALSE;
    // A handler returns nonzero when it has erased the background. fErase is therefore true only
    // if an erase was due and the handler returned 0, leaving it to the painter.
    if (bErase) lpPaint->fErase = ::SendMessageA(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) == 0;
    return hdc;
}

// The DC is found from the paint structure alone, so the structure must still hold the hdc that
// BeginPaint stored.
BOOL EndPaint(HWND /*hWnd*/, const PAINTSTRUCT* lpPaint) {
    if (!lpPaint) return FALSE;
    FreeDc(lpPaint->hdc);
    return TRUE;
}

HDC GetDC(HWND hWnd) {
    // A null window is allowed and gives a DC that can measure text and hold state; a window
    // handle that is not null must exist.
    if (hWnd && !Find(hWnd)) return nullptr;
    return NewDc(hWnd);
}

int ReleaseDC(HWND /*hWnd*/, HDC hDC) {
    if (!FindDc(hDC)) return 0;
    FreeDc(hDC);
    return 1;
}

// The kind of the object decides which of the three slots it replaces, so the returned handle is
// of the same kind as the one passed in. A null or dead handle changes nothing and returns null.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) {
    Dc* dc = FindDc(hdc);
    GdiObj* o = FindObj(h);
    if (!dc || !o) return nullptr;
    HGDIOBJ* slot = o->kind == GdiObj::Font ? &dc->state.hFont
                    : o->kind == GdiObj::Brush ? &dc->state.hBrush
                                               : &dc->state.hPen;
    HGDIOBJ old = *slot;
    *slot = h;
    return old;
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
    Dc* dc = FindDc(hdc);
    // 0xFFFFFFFF is CLR_INVALID, which no RGB value can equal, so callers can tell failure from
    // black.
    if (!dc) return 0xFFFFFFFF;
    return std::exchange(dc->state.clrText, color);
}

COLORREF GetTextColor(HDC hdc) {
    Dc* dc = FindDc(hdc);
    return dc ? dc->state.clrText : 0xFFFFFFFF;
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
    Dc* dc = FindDc(hdc);
    if (!dc) return 0xFFFFFFFF;
    return std::exchange(dc->state.clrBk, color);
}

COLORREF GetBkColor(HDC hdc) {
    Dc* dc = FindDc(hdc);
    return dc ? dc->state.clrBk : 0xFFFFFFFF;
}

int SetBkMode(HDC hdc, int mode) {
    Dc* dc = FindDc(hdc);
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    return std::exchange(dc->state.nBkMode, mode);
}

int GetBkMode(HDC hdc) {
    Dc* dc = FindDc(hdc);
    return dc ? dc->state.nBkMode : 0;
}

int FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
    if (!FindDc(hDC) || !lprc) return 0;
    plat::PaintOp op = plat::MakePaintOp(plat::PaintKind::Fill, CRect(*lprc));
    op.clr = BrushOrSysColor(hbr);
    RecordPaint(hDC, op);
    return 1;
}

int FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
    if (!FindDc(hDC) || !lprc) return 0;
    plat::PaintOp op = plat::MakePaintOp(plat::PaintKind::Frame, CRect(*lprc));
    op.clr = BrushOrSysColor(hbr);
    RecordPaint(hDC, op);
    return 1;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    Dc* dc = FindDc(hdc);
    if (!dc) return FALSE;
    CRect rc(left, top, right, bottom);
    GdiObj* brush = FindObj(dc->state.hBrush);
    // With the null brush selected only the frame is logged, and the same holds when the selected
    // brush has been deleted. The fill goes first so that the log keeps the order of painting,
    // with the frame on top.
    if (brush && dc->state.hBrush != ::GetStockObject(NULL_BRUSH)) {
        plat::PaintOp fill = plat::MakePaintOp(plat::PaintKind::Fill, rc);
        fill.clr = brush->clr;
        RecordPaint(hdc, fill);
    }
    plat::PaintOp frame = plat::MakePaintOp(plat::PaintKind::Frame, rc);
    GdiObj* pen = FindObj(dc->state.hPen);
    frame.clr = pen ? pen->clr : 0;
    RecordPaint(hdc, frame);
    return TRUE;
}

BOOL DrawFocusRect(HDC hDC, const RECT* lprc) {
    if (!FindDc(hDC) || !lprc) return FALSE;
    RecordPaint(hDC, plat::MakePaintOp(plat::PaintKind::FocusRect, CRect(*lprc)));
    return TRUE;
}

BOOL DrawEdge(HDC hdc, LPRECT qrc, UINT edge, UINT /*grfFlags*/) {
    if (!FindDc(hdc) || !qrc) return FALSE;
    plat::PaintOp op = plat::MakePaintOp(plat::PaintKind::Frame, CRect(*qrc));
    // One raised bit is enough for the highlight colour. EDGE_ETCHED, for instance, joins a sunken
    // outer with a raised inner edge and so counts as raised, while EDGE_SUNKEN has neither bit
    // and takes the shadow.
    op.clr = (edge & (BDR_RAISEDOUTER | BDR_RAISEDINNER)) ? ::GetSysColor(COLOR_BTNHIGHLIGHT)
                                                          : ::GetSysColor(COLOR_BTNSHADOW);
    RecordPaint(hdc, op);
    return TRUE;
}

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT lppt) {
    Dc* dc = FindDc(hdc);
    if (!dc) return FALSE;
    if (lppt) *lppt = dc->state.pos;
    dc->state.pos = POINT{x, y};
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
    Dc* dc = FindDc(hdc);
    if (!dc) return FALSE;
    // The rectangle carries the start point in left and top and the end point in right and bottom.
    // It is not normalised here, so a line drawn leftwards or upwards has its end before its
    // start.
    plat::PaintOp op = plat::MakePaintOp(plat::PaintKind::Line, CRect(dc->state.pos.x, dc->state.pos.y, x, y));
    GdiObj* pen = FindObj(dc->state.hPen);
    op.clr = pen ? pen->clr : 0;
    RecordPaint(hdc, op);
    // The end point becomes the new current position, which lets successive calls draw a connected
    // line.
    dc->state.pos = POINT{x, y};
    return TRUE;
}

int DrawTextA(HDC hdc, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format) {
    Dc* dc = FindDc(hdc);
    if (!dc || !lprc) return 0;
    int n = TextLength(lpchText, cchText);
    SIZE ext = TextExtent(hdc, n);
    int nLines = 1;
    int nWidth = lprc->right - lprc->left;
    if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE) && nWidth > 0 && ext.cx > nWidth) {
        // Rounds up to whole lines from the total width alone; word boundaries and line breaks in
        // the text play no part. Thirty characters of 8 make 240, and in a width of 100 that is
        // 339 / 100 = 3 lines, 48 high. The width was checked to be above zero, so the division is
        // sound.
        nLines = (ext.cx + nWidth - 1) / nWidth;
    }
    int nHeight = ext.cy * nLines;
    if (format & DT_CALCRECT) {
        // Measuring only adjusts the rectangle and logs nothing. Wrapped text keeps the given
        // width and grows downwards, while a single line takes its own width, which may be wider
        // or narrower than before.
        lprc->right = lprc->left + (nLines > 1 ? nWidth : ext.cx);
        lprc->bottom = lprc->top + nHeight;
        return nHeight;
    }
    plat::PaintOp op = plat::MakePaintOp(plat::PaintKind::Text, CRect(*lprc));
    op.clr = dc->state.clrText;
    op.clrBk = dc->state.clrBk;
    op.strText = CString(lpchText ? lpchText : "", n);
    op.nFormat = format;
    RecordPaint(hdc, op);
    return nHeight;
}

BOOL TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c) {
    Dc* dc = FindDc(hdc);
    if (!dc) return FALSE;
    int n = TextLength(lpString, c);
    SIZE ext = TextExtent(hdc, n);
    plat::PaintOp op = plat::MakePaintOp(plat::PaintKind::Text, CRect(x, y, x + ext.cx, y + ext.cy));
    op.clr = dc->state.clrText;
    op.clrBk = dc->state.clrBk;
    op.strText = CString(lpString ? lpString : "", n);
    RecordPaint(hdc, op);
    return TRUE;
}

BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, SIZE* psizl) {
    if (!FindDc(hdc) || !psizl) return FALSE;
    *psizl = TextExtent(hdc, TextLength(lpString, c));
    return TRUE;
}

BOOL GetTextMetricsA(HDC hdc, LPTEXTMETRIC lptm) {
    Dc* dc = FindDc(hdc);
    if (!dc || !lptm) return FALSE;
    SIZE ch = FontCharSize(static_cast<HFONT>(dc->state.hFont));
    *lptm = TEXTMETRIC{};
    lptm->tmHeight = ch.cy;
    lptm->tmAscent = ch.cy * 4 / 5;
    // Taken as the remainder so that ascent and descent add up to the height despite integer
    // division: a height of 16 gives 64 / 5 = 12 and 4.
    lptm->tmDescent = ch.cy - lptm->tmAscent;
    lptm->tmAveCharWidth = ch.cx;
    lptm->tmMaxCharWidth = ch.cx * 2;
    lptm->tmFirstChar = 0x20;
    lptm->tmLastChar = 0xFF;
    lptm->tmDefaultChar = '?';
    lptm->tmBreakChar = ' ';
    // These fields keep their zeros from the reset above if the selected font has been deleted.
    if (GdiObj* f = FindObj(dc->state.hFont)) {
        lptm->tmWeight = f->lf.lfWeight;
        lptm->tmItalic = f->lf.lfItalic;
        lptm->tmUnderlined = f->lf.lfUnderline;
        lptm->tmStruckOut = f->lf.lfStrikeOut;
        lptm->tmPitchAndFamily = f->lf.lfPitchAndFamily;
        lptm->tmCharSet = f->lf.lfCharSet;
    }
    return TRUE;
}

int SaveDC(HDC hdc) {
    Dc* dc = FindDc(hdc);
    if (!dc) return 0;
    dc->saved.push_back(dc->state);
    // The new depth doubles as the level to pass to RestoreDC; 0 is left to mean failure.
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int nSavedDC) {
    Dc* dc = FindDc(hdc);
    if (!dc || dc->saved.empty()) return FALSE;
    int n = static_cast<int>(dc->saved.size());
    // A negative number counts back from the newest save. With three saved states, -1 gives 3 + -1
    // + 1 = 3, the newest, and -3 gives 1, the oldest.
    int target = nSavedDC < 0 ? n + nSavedDC + 1 : nSavedDC;
    if (target < 1 || target > n) return FALSE;
    dc->state = dc->saved[static_cast<std::size_t>(target - 1)];
    // The restored level is used up together with those saved after it, so restoring level 1
    // empties the stack.
    dc->saved.resize(static_cast<std::size_t>(target - 1));
    return TRUE;
}

namespace plat {

std::vector<PaintOp> GetPaintLog(HWND hWnd) {
    Wnd* w = Find(hWnd);
    return w ? w->paintLog : std::vector<PaintOp>{};
}

int GetPaintCount(HWND hWnd) {
    Wnd* w = Find(hWnd);
    return w ? w->nPaintCount : 0;
}

}  // namespace plat

// CGdiObject and its classes.

CGdiObject::~CGdiObject() {
    // A wrapper owns its handle, so an object that has to outlive it must be taken out with Detach
    // first.
    DeleteObject();
}

// Refuses to replace a handle already held, as that would lose the old object without deleting it.
BOOL CGdiObject::Attach(HGDIOBJ hObject) {
    if (!hObject || m_hObject) return FALSE;
    m_hObject = hObject;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    return std::exchange(m_hObject, nullptr);
}

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject) return FALSE;
    // Detach runs before the global call, so the member is already null when the object is
    // destroyed, and a second call returns FALSE.
    return ::DeleteObject(Detach());
}

int CGdiObject::GetObject(int nCount, LPVOID lpObject) const {
    return ::GetObjectA(m_hObject, nCount, lpObject);
}

// Repeated calls for one live handle return the same wrapper. It is created as the class matching
// the object's kind, which is what makes the downcasts in the derived classes valid. It stays tied
// to the object's life, so the pointer should not be kept beyond it.
CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject) {
    GdiObj* o = FindObj(hObject);
    if (!o) return nullptr;
    if (!o->pTemporary) {
        switch (o->kind) {
            case GdiObj::Font:
                o->pTemporary = std::make_unique<CFont>();
                break;
            case GdiObj::Brush:
                o->pTemporary = std::make_unique<CBrush>();
                break;
            case GdiObj::Pen:
                o->pTemporary = std::make_unique<CPen>();
                break;
        }
        o->pTemporary->m_hObject = hObject;
    }
    return o->pTemporary.get();
}

CFont::~CFont() = default;

BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont) {
    // Checked before the object is created, because Attach would refuse the new handle and leave
    // it in the table with no owner. The brush and pen versions follow the same order.
    if (m_hObject) return FALSE;
    return Attach(::CreateFontIndirectA(lpLogFont));
}

BOOL CFont::CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* /*pDC*/) {
    // The size is in tenths of a point and the scale is 96 pixels per inch: 90, or 9 points, gives
    // 90 * 96 / 720 = 12. The negative sign marks it as a character height, not a cell height.
    LOGFONT lf = MakeLogFont(-MulDiv(nPointSize, 96, 720), lpszFaceName ? lpszFaceName : "");
    return CreateFontIndirect(&lf);
}

int CFont::GetLogFont(LOGFONT* pLogFont) const {
    return GetObject(static_cast<int>(sizeof(LOGFONT)), pLogFont);
}

CFont* CFont::FromHandle(HFONT hFont) {
    GdiObj* o = FindObj(hFont);
    // The kind is tested first, since casting the wrapper of a brush or pen to CFont would be
    // invalid.
    return o && o->kind == GdiObj::Font ? static_cast<CFont*>(CGdiObject::FromHandle(hFont)) : nullptr;
}

CBrush::CBrush(COLORREF crColor) {
    CreateSolidBrush(crColor);
}

CBrush::~CBrush() = default;

BOOL CBrush::CreateSolidBrush(COLORREF crColor) {
    if (m_hObject) return FALSE;
    return Attach(::CreateSolidBrush(crColor));
}

BOOL CBrush::CreateSysColorBrush(int nIndex) {
    // Makes a separate brush of that colour, not the shared one from GetSysColorBrush, so this
    // wrapper can own and delete it.
    return CreateSolidBrush(::GetSysColor(nIndex));
}

CBrush* CBrush::FromHandle(HBRUSH hBrush) {
    GdiObj* o = FindObj(hBrush);
    return o && o->kind == GdiObj::Brush ? static_cast<CBrush*>(CGdiObject::FromHandle(hBrush)) : nullptr;
}

CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor) {
    CreatePen(nPenStyle, nWidth, crColor);
}

CPen::~CPen() = default;

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor) {
    if (m_hObject) return FALSE;
    return Attach(::CreatePen(nPenStyle, nWidth, crColor));
}

// CDC.

CDC::~CDC() = default;

// Sets the output and attribute handles together; drawing uses the first and text measuring
// prefers the second. A CDC that already holds a DC refuses another.
BOOL CDC::Attach(HDC hDC) {
    if (!hDC || m_hDC) return FALSE;
    m_hDC = m_hAttribDC = hDC;
    return TRUE;
}

HDC CDC::Detach() {
    m_hAttribDC = nullptr;
    return std::exchange(m_hDC, nullptr);
}

// The wrapper belongs to the DC's table entry and is given up in FreeDc, so it must not be used
// after EndPaint or ReleaseDC.
CDC* CDC::FromHandle(HDC hDC) {
    Dc* dc = FindDc(hDC);
    if (!dc) return nullptr;
    if (!dc->pTemporary) {
        dc->pTemporary = std::make_unique<CDC>();
        dc->pTemporary->m_hDC = dc->pTemporary->m_hAttribDC = hDC;
    }
    return dc->pTemporary.get();
}

COLORREF CDC::SetTextColor(COLORREF crColor) {
    return ::SetTextColor(m_hDC, crColor);
}
COLORREF CDC::GetTextColor() const {
    return ::GetTextColor(m_hDC);
}
COLORREF CDC::SetBkColor(COLORREF crColor) {
    return ::SetBkColor(m_hDC, crColor);
}
COLORREF CDC::GetBkColor() const {
    return ::GetBkColor(m_hDC);
}
int CDC::SetBkMode(int nBkMode) {
    return ::SetBkMode(m_hDC, nBkMode);
}
int CDC::GetBkMode() const {
    return ::GetBkMode(m_hDC);
}

CFont* CDC::SelectObject(CFont* pFont) {
    // The result is the wrapper of the font that was selected before, to be selected again when
    // drawing is done. It is null if the selection failed or the earlier font has since been
    // deleted.
    return CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, pFont ? pFont->m_hObject : nullptr)));
}

CBrush* CDC::SelectObject(CBrush* pBrush) {
    return CBrush::FromHandle(static_cast<HBRUSH>(::SelectObject(m_hDC, pBrush ? pBrush->m_hObject : nullptr)));
}

CPen* CDC::SelectObject(CPen* pPen) {
    // The cast needs no kind test, because the global SelectObject returns what was in the pen
    // slot, and just pens are put there.
    return static_cast<CPen*>(CGdiObject::FromHandle(::SelectObject(m_hDC, pPen ? pPen->m_hObject : nullptr)));
}

CGdiObject* CDC::SelectStockObject(int nIndex) {
    return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(nIndex)));
}

int CDC::SaveDC() {
    return ::SaveDC(m_hDC);
}

BOOL CDC::RestoreDC(int nSavedDC) {
    return ::RestoreDC(m_hDC, nSavedDC);
}

// Besides logging the fill, this leaves the DC's background colour set to clr, so later text is
// recorded with it until SetBkColor is called again.
void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr) {
    if (!FindDc(m_hDC) || !lpRect) return;
    ::SetBkColor(m_hDC, clr);
    plat::PaintOp op = plat::MakePaintOp(plat::PaintKind::Fill, CRect(*lpRect));
    op.clr = clr;
    RecordPaint(m_hDC, op);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) {
    CRect rc(x, y, x + cx, y + cy);
    FillSolidRect(&rc, clr);
}

void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush) {
    ::FillRect(m_hDC, lpRect, pBrush ? static_cast<HBRUSH>(*pBrush) : nullptr);
}

void CDC::FrameRect(LPCRECT lpRect, CBrush* pBrush) {
    ::FrameRect(m_hDC, lpRect, pBrush ? static_cast<HBRUSH>(*pBrush) : nullptr);
}

void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF /*clrBottomRight*/) {
    if (!FindDc(m_hDC) || !lpRect) return;
    plat::PaintOp op = plat::MakePaintOp(plat::PaintKind::Frame, CRect(*lpRect));
    // The whole rectangle is logged as one frame in the top-left colour; the bottom-right colour
    // is not recorded.
    op.clr = clrTopLeft;
    RecordPaint(m_hDC, op);
}

BOOL CDC::DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags) {
    return ::DrawEdge(m_hDC, lpRect, nEdge, nFlags);
}

void CDC::DrawFocusRect(LPCRECT lpRect) {
    ::DrawFocusRect(m_hDC, lpRect);
}

BOOL CDC::Rectangle(LPCRECT lpRect) {
    return lpRect && ::Rectangle(m_hDC, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

CPoint CDC::MoveTo(int x, int y) {
    // Starts at the origin so that a call without a valid DC returns (0, 0) and not an undefined
    // point.
    POINT old{0, 0};
    ::MoveToEx(m_hDC, x, y, &old);
    return CPoint(old);
}

BOOL CDC::LineTo(int x, int y) {
    return ::LineTo(m_hDC, x, y);
}

int CDC::DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) {
    return ::DrawTextA(m_hDC, lpszString, nCount, lpRect, nFormat);
}

int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat) {
    return ::DrawTextA(m_hDC, str, str.GetLength(), lpRect, nFormat);
}

BOOL CDC::TextOut(int x, int y, LPCTSTR lpszString, int nCount) {
    return ::TextOutA(m_hDC, x, y, lpszString, nCount);
}

BOOL CDC::TextOut(int x, int y, const CString& str) {
    return ::TextOutA(m_hDC, x, y, str, str.GetLength());
}

BOOL CDC::DrawIcon(int x, int y, HICON hIcon) {
    return ::DrawIcon(m_hDC, x, y, hIcon);
}

BOOL CDC::DrawIcon(POINT point, HICON hIcon) {
    return ::DrawIcon(m_hDC, point.x, point.y, hIcon);
}

CSize CDC::GetTextExtent(LPCTSTR lpszString, int nCount) const {
    SIZE sz{0, 0};
    ::GetTextExtentPoint32A(m_hAttribDC ? m_hAttribDC : m_hDC, lpszString, nCount, &sz);
    return CSize(sz);
}

CSize CDC::GetTextExtent(const CString& str) const {
    return GetTextExtent(str, str.GetLength());
}

BOOL CDC::GetTextMetrics(LPTEXTMETRIC lpMetrics) const {
    return ::GetTextMetricsA(m_hAttribDC ? m_hAttribDC : m_hDC, lpMetrics);
}

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : nullptr) {
    // BeginPaint returns null for an unknown window. Attach then refuses it and m_hDC stays null,
    // which the destructor uses to tell whether there is a paint to end.
    Attach(::BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC() {
    if (m_hDC) ::EndPaint(m_hWnd, &m_ps);
    // EndPaint has freed the DC by now, so the handle is dropped to keep the base class from
    // holding a dead one.
    Detach();
}

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : nullptr) {
    // With a null pWnd this asks for a DC without a window, which GetDC grants.
    Attach(::GetDC(m_hWnd));
}

CClientDC::~CClientDC() {
    // Detach supplies the handle and clears the member in one step. If the handle was detached
    // earlier, releasing it is up to whoever took it.
    if (m_hDC) ::ReleaseDC(m_hWnd, Detach());
}
