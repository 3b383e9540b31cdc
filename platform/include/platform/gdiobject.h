// CGdiObject and the framework's font, brush and pen classes.
//
// An object owns the handle it created and deletes it in its destructor.
// FromHandle gives a temporary object for a handle that the caller does not
// own (a window's font); temporaries are owned by the platform and stay
// valid at least as long as the handle.
#pragma once

#include "platform/cobject.h"
#include "platform/export.h"
#include "platform/wingdi.h"
#include "platform/wintypes.h"

class CDC;

class PLATFORM_API CGdiObject : public CObject {
public:
    CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    ~CGdiObject() override;

    HGDIOBJ m_hObject = nullptr;

    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    operator HGDIOBJ() const { return m_hObject; }  // NOLINT
    BOOL Attach(HGDIOBJ hObject);
    HGDIOBJ Detach();
    // Deletes the owned handle; FALSE when there was none.
    BOOL DeleteObject();
    int GetObject(int nCount, LPVOID lpObject) const;

    static CGdiObject* FromHandle(HGDIOBJ hObject);
};

class PLATFORM_API CFont : public CGdiObject {
public:
    CFont() = default;
    ~CFont() override;

    operator HFONT() const { return static_cast<HFONT>(m_hObject); }  // NOLINT
    BOOL CreateFontIndirect(const LOGFONT* lpLogFont);
    // nPointSize in tenths of a point, at 96 pixels per inch.
    BOOL CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC = nullptr);
    int GetLogFont(LOGFONT* pLogFont) const;

    static CFont* FromHandle(HFONT hFont);
};

class PLATFORM_API CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF crColor);
    ~CBrush() override;

    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }  // NOLINT
    BOOL CreateSolidBrush(COLORREF crColor);
    BOOL CreateSysColorBrush(int nIndex);

    static CBrush* FromHandle(HBRUSH hBrush);
};

class PLATFORM_API CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int nPenStyle, int nWidth, COLORREF crColor);
    ~CPen() override;

    operator HPEN() const { return static_cast<HPEN>(m_hObject); }  // NOLINT
    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor);
};
