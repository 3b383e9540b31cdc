// CStatic: static texts, icons and frames ("Static" windows). A static takes
// no input; an SS_ICON static shows the icon given with SetIcon.
#pragma once

#include "platform/export.h"
#include "platform/window.h"

class PLATFORM_API CStatic : public CWnd {
public:
    CStatic() = default;
    ~CStatic() override;

    BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xffff);
    // The previous icon.
    HICON SetIcon(HICON hIcon);
    HICON GetIcon() const;
};
