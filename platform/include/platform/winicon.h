// Icons: the system's standard icons and the icon resources of a module.
//
// A module's icon is a RT_GROUP_ICON resource whose data is a
// plat::IconResource, registered in the module state like a dialog template.
// Loading an icon gives a handle that records where it came from and at which
// size it was loaded, which is all a window model without pixels can show;
// plat::DescribeIcon reads that back.
//
// Shared icons (LoadIcon, LoadImage with LR_SHARED, the system icons) are
// owned by the platform and live as long as the process; DestroyIcon on them
// succeeds and keeps them. Every other LoadImage gives a new icon that the
// caller destroys with DestroyIcon.
#pragma once

#include "platform/cstring.h"
#include "platform/export.h"
#include "platform/wintypes.h"

class AFX_MODULE_STATE;

// The standard icons (LoadIcon with a null instance).
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)
#define IDI_WINLOGO MAKEINTRESOURCE(32517)
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_ERROR IDI_HAND
#define IDI_INFORMATION IDI_ASTERISK

#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define IMAGE_CURSOR 2
#define LR_DEFAULTCOLOR 0x00000000
#define LR_DEFAULTSIZE 0x00000040
#define LR_SHARED 0x00008000

namespace plat {

// The data of a RT_GROUP_ICON resource: the image sizes (square, in pixels)
// the icon file holds, ended by 0. A request for another size is served by
// the nearest image, scaled, as on Windows.
struct IconResource {
    const char* pszName;  // what the icon shows; only for reports
    int aSizes[8];
};

// What an icon handle stands for.
struct IconInfo {
    CString strModule;  // module whose resource it is; empty for a standard icon
    UINT nResourceID;   // resource id, or the IDI_ number of a standard icon
    int cx;             // size it was loaded at
    int cy;
    BOOL bShared;
};

// Registers an icon resource of the module (data must outlive the state).
PLATFORM_API void RegisterIcon(AFX_MODULE_STATE* pState, UINT nID, const IconResource& icon);
// Fills info for a live icon handle; FALSE for a destroyed or foreign handle.
PLATFORM_API BOOL DescribeIcon(HICON hIcon, IconInfo* pInfo);

}  // namespace plat

// A standard icon (hInstance null) or the module's icon resource at the
// standard icon size (32 x 32); null when the module has no such resource.
PLATFORM_API HICON LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName);
inline HICON LoadIcon(HINSTANCE hInstance, LPCSTR lpIconName) { return LoadIconA(hInstance, lpIconName); }
// IMAGE_ICON only. cx, cy of 0 mean the resource's first size, or the
// standard size with LR_DEFAULTSIZE. Null when the resource is missing.
PLATFORM_API HANDLE LoadImageA(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad);
inline HANDLE LoadImage(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad) {
    return LoadImageA(hInst, name, type, cx, cy, fuLoad);
}
PLATFORM_API BOOL DestroyIcon(HICON hIcon);
// Records the icon at x, y in the paint log of the context's window.
PLATFORM_API BOOL DrawIcon(HDC hDC, int x, int y, HICON hIcon);
