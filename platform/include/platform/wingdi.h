// Geometry (CPoint, CSize, CRect and the rectangle functions), font and text
// metric records, system colours and the drawing calls of the graphics
// interface.
//
// Nothing is rasterised: drawing into a device context records what was
// drawn in the paint log of the window the context belongs to (paintlog.h),
// so that tests can see what a window painted. Text is measured with fixed
// metrics: a font of height h (|lfHeight| pixels) has an average character
// width of (6 * h + 5) / 11 and a line height of (13 * h + 5) / 11, so the
// dialog font "MS Shell Dlg" 8 pt (h = 11) measures 6 x 13, the dialog base
// units the window model uses.
#pragma once

#include "platform/export.h"
#include "platform/wintypes.h"

// a * b / c rounded half away from zero, as dialog unit conversion needs;
// -1 when c is 0.
inline int MulDiv(int nNumber, int nNumerator, int nDenominator) {
    // Zero is caught before the division; -1 is also a normal result, for example of MulDiv(-1, 1,
    // 1), so it does not prove that the denominator was 0.
    if (nDenominator == 0) return -1;
    // The product is formed in 64 bits because two ints can overflow 32: 100000 * 100000 is
    // 10000000000.
    long long p = static_cast<long long>(nNumber) * nNumerator;
    long long q = nDenominator;
    // The sign is worked out apart and the rounding is done on magnitudes, since adding half to a
    // negative value would round it the wrong way.
    bool bNegative = (p < 0) != (q < 0);
    long long ap = p < 0 ? -p : p;
    long long aq = q < 0 ? -q : q;
    // Half the divisor is added before the truncating division. For 7 * 3 / 2 that is (21 + 1) / 2
    // = 11, and -7 * 3 / 2 gives -11.
    long long r = (ap + aq / 2) / aq;
    // The quotient is narrowed without a range check, so callers must pass values whose result
    // fits an int.
    return static_cast<int>(bNegative ? -r : r);
}

// Adds operators but no fields to POINT, so converting between the two loses nothing.
class CPoint : public POINT {
public:
    CPoint() : POINT{0, 0} {}
    CPoint(int initX, int initY) : POINT{initX, initY} {}
    // Being implicit, this lets a plain POINT be used wherever a CPoint is expected.
    CPoint(POINT pt) : POINT(pt) {}  // NOLINT: implicit, as the framework's
    CPoint(SIZE sz) : POINT{sz.cx, sz.cy} {}  // NOLINT
    void Offset(int dx, int dy) {
        x += dx;
        y += dy;
    }
    void SetPoint(int X, int Y) {
        x = X;
        y = Y;
    }
    bool operator==(POINT pt) const { return x == pt.x && y == pt.y; }
    bool operator!=(POINT pt) const { return !(*this == pt); }
    CPoint operator+(SIZE sz) const { return CPoint(x + sz.cx, y + sz.cy); }
    CPoint operator-(SIZE sz) const { return CPoint(x - sz.cx, y - sz.cy); }
    CPoint& operator+=(SIZE sz) {
        Offset(sz.cx, sz.cy);
        return *this;
    }
};

// Like CPoint, holds only the fields of its base; negative extents are kept as given.
class CSize : public SIZE {
public:
    CSize() : SIZE{0, 0} {}
    CSize(int initCX, int initCY) : SIZE{initCX, initCY} {}
    CSize(SIZE sz) : SIZE(sz) {}  // NOLINT
    bool operator==(SIZE sz) const { return cx == sz.cx && cy == sz.cy; }
    bool operator!=(SIZE sz) const { return !(*this == sz); }
};

// The right and bottom edges lie outside the rectangle, so a width is right - left with no 1
// added. No constructor orders the edges; a reversed rectangle stays reversed until NormalizeRect
// is called. The free functions below cast a RECT to this class to reuse its methods, so it must
// gain no data members and no virtual functions.
class CRect : public RECT {
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    CRect(const RECT& rc) : RECT(rc) {}  // NOLINT
    // The pointer is dereferenced at once and must not be null; the same holds for the methods
    // below that take an LPCRECT.
    CRect(LPCRECT lprc) : RECT(*lprc) {}  // NOLINT
    // Position plus extent: (10, 20) with 30 x 40 gives right 40 and bottom 60.
    CRect(POINT pt, SIZE sz) : RECT{pt.x, pt.y, pt.x + sz.cx, pt.y + sz.cy} {}
    CRect(POINT topLeft, POINT bottomRight) : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    // Integer division drops the half: edges 0 and 5 give 2.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
    // One extent of zero or less is enough, so a reversed rectangle counts as empty too.
    BOOL IsRectEmpty() const { return right <= left || bottom <= top; }
    // Stricter than IsRectEmpty: {5, 5, 5, 5} is empty but not null.
    BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // {0, 0, 10, 10} contains (0, 0) and (9, 9) but not (10, 10), so rectangles that share an edge
    // never both claim a point.
    BOOL PtInRect(POINT pt) const { return pt.x >= left && pt.x < right && pt.y >= top && pt.y < bottom; }

    // Gives the object's own address, so a callee taking LPRECT writes straight into this
    // rectangle; the pointer is valid only as long as the object.
    operator LPRECT() { return this; }  // NOLINT
    operator LPCRECT() const { return this; }  // NOLINT

    void SetRect(int l, int t, int r, int b) {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void CopyRect(LPCRECT lprc) { *static_cast<RECT*>(this) = *lprc; }
    BOOL EqualRect(LPCRECT lprc) const {
        return left == lprc->left && top == lprc->top && right == lprc->right && bottom == lprc->bottom;
    }
    // Each side moves, so the width grows by twice dx: {10, 10, 20, 20} inflated by (2, 3) becomes
    // {8, 7, 22, 23}.
    void InflateRect(int dx, int dy) {
        left -= dx;
        top -= dy;
        right += dx;
        bottom += dy;
    }
    void InflateRect(int l, int t, int r, int b) {
        left -= l;
        top -= t;
        right += r;
        bottom += b;
    }
    // Nothing stops the edges from crossing: a width of 10 deflated by 6 becomes -2, which
    // IsRectEmpty reports as empty.
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
    void OffsetRect(int dx, int dy) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    void OffsetRect(POINT pt) { OffsetRect(pt.x, pt.y); }
    // Shifts by the distance from the present corner, which keeps the size: {10, 10, 30, 20} moved
    // to (0, 5) becomes {0, 5, 20, 15}.
    void MoveToXY(int x, int y) { OffsetRect(x - left, y - top); }
    void MoveToX(int x) { OffsetRect(x - left, 0); }
    void MoveToY(int y) { OffsetRect(0, y - top); }
    // Swaps each reversed pair on its own, after which Width and Height are not negative.
    void NormalizeRect() {
        if (left > right) {
            LONG t = left;
            left = right;
            right = t;
        }
        if (top > bottom) {
            LONG t = top;
            top = bottom;
            bottom = t;
        }
    }
    BOOL IntersectRect(LPCRECT a, LPCRECT b) {
        // Takes the larger left and top and the smaller right and bottom: {0, 0, 10, 10} and {5,
        // 5, 20, 20} give {5, 5, 10, 10}. All four values are computed before SetRect stores any,
        // so a or b may point at this rectangle.
        SetRect(a->left > b->left ? a->left : b->left, a->top > b->top ? a->top : b->top,
                a->right < b->right ? a->right : b->right, a->bottom < b->bottom ? a->bottom : b->bottom);
        // Rectangles that are apart or only touch give crossed or equal edges here; these are
        // replaced by zeros so that no reversed rectangle is left behind.
        if (IsRectEmpty()) {
            SetRectEmpty();
            return FALSE;
        }
        return TRUE;
    }
    BOOL UnionRect(LPCRECT a, LPCRECT b) {
        // Copies are taken first, so the result may overwrite a or b.
        CRect ra(a), rb(b);
        // An empty rectangle adds nothing; otherwise an all-zero one would stretch the union to
        // the origin. When both are empty the result is b, and FALSE is returned.
        if (ra.IsRectEmpty()) {
            *this = rb;
        } else if (rb.IsRectEmpty()) {
            *this = ra;
        } else {
            SetRect(a->left < b->left ? a->left : b->left, a->top < b->top ? a->top : b->top,
                    a->right > b->right ? a->right : b->right, a->bottom > b->bottom ? a->bottom : b->bottom);
        }
        return !IsRectEmpty();
    }
    bool operator==(const RECT& rc) const { return EqualRect(&rc) != FALSE; }
    bool operator!=(const RECT& rc) const { return !(*this == rc); }
};

// The free functions accept null, unlike the CRect methods: they return FALSE and write nothing.
inline BOOL SetRect(LPRECT lprc, int l, int t, int r, int b) {
    if (!lprc) return FALSE;
    *lprc = RECT{l, t, r, b};
    return TRUE;
}
inline BOOL SetRectEmpty(LPRECT lprc) { return SetRect(lprc, 0, 0, 0, 0); }
inline BOOL CopyRect(LPRECT dst, const RECT* src) {
    if (!dst || !src) return FALSE;
    *dst = *src;
    return TRUE;
}
inline BOOL InflateRect(LPRECT lprc, int dx, int dy) {
    if (!lprc) return FALSE;
    static_cast<CRect*>(lprc)->InflateRect(dx, dy);
    return TRUE;
}
inline BOOL OffsetRect(LPRECT lprc, int dx, int dy) {
    if (!lprc) return FALSE;
    static_cast<CRect*>(lprc)->OffsetRect(dx, dy);
    return TRUE;
}
// A null pointer counts as empty and gives TRUE, whereas PtInRect and EqualRect answer FALSE for
// it.
inline BOOL IsRectEmpty(const RECT* lprc) { return !lprc || lprc->right <= lprc->left || lprc->bottom <= lprc->top; }
inline BOOL PtInRect(const RECT* lprc, POINT pt) { return lprc && CRect(*lprc).PtInRect(pt); }
inline BOOL EqualRect(const RECT* a, const RECT* b) { return a && b && CRect(*a).EqualRect(b); }
// The null tests run first and stop the chain, so dst is untouched when an argument is missing.
// dst may be the same rectangle as a or b.
inline BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b) {
    return dst && a && b && static_cast<CRect*>(dst)->IntersectRect(a, b);
}
inline BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b) {
    return dst && a && b && static_cast<CRect*>(dst)->UnionRect(a, b);
}

// Fonts.
#define LF_FACESIZE 32
#define FW_DONTCARE 0
#define FW_NORMAL 400
#define FW_BOLD 700
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SHIFTJIS_CHARSET 128
#define ARABIC_CHARSET 178
#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
// The family sits in the high four bits and the pitch in the low ones, so both fit in
// lfPitchAndFamily: FF_ROMAN | VARIABLE_PITCH is 0x12.
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30

struct LOGFONTA {
    // Only the magnitude counts for measuring: 16 and -16 both give a width of (96 + 5) / 11 = 9
    // and a line height of (208 + 5) / 11 = 19.
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    // The array includes the terminating zero, so a face name has at most 31 characters.
    CHAR lfFaceName[LF_FACESIZE];
};
typedef LOGFONTA LOGFONT;
typedef LOGFONTA* LPLOGFONT;

struct TEXTMETRICA {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};
typedef TEXTMETRICA TEXTMETRIC;
typedef TEXTMETRICA* LPTEXTMETRIC;

// BeginPaint fills this record, and the same one goes back to EndPaint.
struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
typedef PAINTSTRUCT* LPPAINTSTRUCT;

// System colours.
#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_WINDOWTEXT 8
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
// The 3D names are aliases with the same index, so a switch cannot list both a 3D name and its
// button name as cases.
#define COLOR_3DFACE COLOR_BTNFACE
#define COLOR_BTNSHADOW 16
#define COLOR_3DSHADOW COLOR_BTNSHADOW
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_3DHIGHLIGHT COLOR_BTNHIGHLIGHT
#define COLOR_3DDKSHADOW 21
#define COLOR_3DLIGHT 22

// Stock objects.
#define WHITE_BRUSH 0
// Brushes, pens and fonts share one number range, because GetStockObject takes just the index and
// no kind.
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEFAULT_GUI_FONT 17

// Background modes.
#define TRANSPARENT 1
#define OPAQUE 2

// Pen styles.
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_NULL 5

// DrawText formats.
#define DT_TOP 0x00000000
// Left and top are zero and cannot be tested with &; left alignment means that neither DT_CENTER
// nor DT_RIGHT is set.
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
#define DT_NOCLIP 0x00000100
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_END_ELLIPSIS 0x00008000

// DrawEdge.
#define BDR_RAISEDOUTER 0x0001
#define BDR_SUNKENOUTER 0x0002
#define BDR_RAISEDINNER 0x0004
#define BDR_SUNKENINNER 0x0008
// Each style joins one outer and one inner border: raised is 0x5, sunken 0xA, etched 0x6 and bump
// 0x9.
#define EDGE_RAISED (BDR_RAISEDOUTER | BDR_RAISEDINNER)
#define EDGE_SUNKEN (BDR_SUNKENOUTER | BDR_SUNKENINNER)
#define EDGE_ETCHED (BDR_SUNKENOUTER | BDR_RAISEDINNER)
#define EDGE_BUMP (BDR_RAISEDOUTER | BDR_SUNKENINNER)
// The side flags reuse the values of the BDR_ bits, so they belong in DrawEdge's grfFlags and not
// in its edge argument.
#define BF_LEFT 0x0001
#define BF_TOP 0x0002
#define BF_RIGHT 0x0004
#define BF_BOTTOM 0x0008
#define BF_RECT (BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM)

// The fixed system colours: a light theme with grey button faces.
PLATFORM_API DWORD GetSysColor(int nIndex);
// A shared brush of a system colour; never deleted.
PLATFORM_API HBRUSH GetSysColorBrush(int nIndex);

// Graphics objects. Handles are checked against the object table: a stale or
// foreign handle makes the call fail instead of touching memory.
PLATFORM_API HFONT CreateFontIndirectA(const LOGFONTA* lplf);
PLATFORM_API HBRUSH CreateSolidBrush(COLORREF color);
PLATFORM_API HPEN CreatePen(int iStyle, int cWidth, COLORREF color);
// Stock objects are never deleted (DeleteObject on them succeeds and keeps them).
PLATFORM_API HGDIOBJ GetStockObject(int i);
PLATFORM_API BOOL DeleteObject(HGDIOBJ ho);
// Copies the object's description (LOGFONT for a font) into pv, at most c
// bytes; the number of bytes copied, 0 for an unknown handle.
PLATFORM_API int GetObjectA(HGDIOBJ h, int c, LPVOID pv);
// As inline functions and not macros, the names without the A leave class methods of the same name
// alone.
inline HFONT CreateFontIndirect(const LOGFONTA* lplf) { return CreateFontIndirectA(lplf); }
inline int GetObject(HGDIOBJ h, int c, LPVOID pv) { return GetObjectA(h, c, pv); }

// Device contexts.
PLATFORM_API HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint);
PLATFORM_API BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);
PLATFORM_API HDC GetDC(HWND hWnd);
// Pairs with GetDC; a context from BeginPaint is ended with EndPaint instead.
PLATFORM_API int ReleaseDC(HWND hWnd, HDC hDC);
// Returns the object that was replaced, as in Win32; callers keep it and select it back before
// deleting their own.
PLATFORM_API HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h);
PLATFORM_API COLORREF SetTextColor(HDC hdc, COLORREF color);
PLATFORM_API COLORREF GetTextColor(HDC hdc);
PLATFORM_API COLORREF SetBkColor(HDC hdc, COLORREF color);
PLATFORM_API COLORREF GetBkColor(HDC hdc);
PLATFORM_API int SetBkMode(HDC hdc, int mode);
PLATFORM_API int GetBkMode(HDC hdc);
PLATFORM_API int FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr);
PLATFORM_API int FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr);
PLATFORM_API BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
PLATFORM_API BOOL DrawFocusRect(HDC hDC, const RECT* lprc);
PLATFORM_API BOOL DrawEdge(HDC hdc, LPRECT qrc, UINT edge, UINT grfFlags);
PLATFORM_API BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT lppt);
// Draws from the current position, which MoveToEx sets, and leaves it at the end point, so
// successive calls draw a connected line.
PLATFORM_API BOOL LineTo(HDC hdc, int x, int y);
// Records the text; returns the height of the text drawn. With DT_CALCRECT
// nothing is drawn and lprc gets the extent of the text.
PLATFORM_API int DrawTextA(HDC hdc, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format);
// The length is passed in c, so the string need not end in a zero.
PLATFORM_API BOOL TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c);
PLATFORM_API BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, SIZE* psizl);
PLATFORM_API BOOL GetTextMetricsA(HDC hdc, LPTEXTMETRIC lptm);
// The number returned names the saved state for RestoreDC; by Win32 convention, -1 there means the
// latest one.
PLATFORM_API int SaveDC(HDC hdc);
PLATFORM_API BOOL RestoreDC(HDC hdc, int nSavedDC);
inline int DrawText(HDC hdc, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format) {
    return DrawTextA(hdc, lpchText, cchText, lprc, format);
}
inline BOOL TextOut(HDC hdc, int x, int y, LPCSTR lpString, int c) { return TextOutA(hdc, x, y, lpString, c); }
inline BOOL GetTextExtentPoint32(HDC hdc, LPCSTR lpString, int c, SIZE* psizl) {
    return GetTextExtentPoint32A(hdc, lpString, c, psizl);
}
inline BOOL GetTextMetrics(HDC hdc, LPTEXTMETRIC lptm) { return GetTextMetricsA(hdc, lptm); }
