// CManageWnd: window helpers of the family.
#pragma once

#include "KW53rdl/KW53rdlExport.h"
#include "platform/wintypes.h"

class KW53RDL_API CManageWnd {
public:
    // Gives hWnd and every window below it right-to-left layout, for models
    // that read right to left. A handle that names no window does nothing.
    void ChangeLayOutRTLAllChildren(HWND hWnd);
};
