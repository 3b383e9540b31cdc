// Module state: which library's resources and application object are current.
//
// Each library owns one static module state that holds its resources (dialog
// templates, icons, ...). Resource lookups go through the current module
// state, so a library that opens a dialog on behalf of the host makes its own
// state current for the length of the call (AFX_MANAGE_STATE) and the state
// of the caller is restored on every way out. The process (the host) has a
// module state of its own that is current when no library switched.
#pragma once

#include <map>
#include <utility>

#include "platform/cstring.h"
#include "platform/export.h"
#include "platform/wintypes.h"

class CWinApp;

// Resource types, numbered as on Windows.
#define RT_ICON 3
#define RT_DIALOG 5
#define RT_STRING 6
#define RT_GROUP_ICON 14
#define RT_MANIFEST 24

class PLATFORM_API AFX_MODULE_STATE {
public:
    explicit AFX_MODULE_STATE(const char* pszModuleName);
    AFX_MODULE_STATE(const AFX_MODULE_STATE&) = delete;
    AFX_MODULE_STATE& operator=(const AFX_MODULE_STATE&) = delete;
    ~AFX_MODULE_STATE();

    // The library's name ("KW53txt", ...); the process state is "host".
    const CString& GetModuleName() const { return m_strModuleName; }

    // Registers a resource of this module. data must outlive the module state
    // (resources are static tables of the library that owns them).
    void AddResource(UINT nType, UINT nID, const void* pData);
    // The resource of this module alone; null when it has none of that id.
    const void* FindResource(UINT nType, UINT nID) const;

    CWinApp* m_pCurrentWinApp = nullptr;
    // Handles that identify this module; resource loading by handle finds
    // this module's table.
    HINSTANCE m_hCurrentInstanceHandle;
    HINSTANCE m_hCurrentResourceHandle;

private:
    CString m_strModuleName;
    std::map<std::pair<UINT, UINT>, const void*> m_resources;
};

// The current module state (the process's when no library switched).
PLATFORM_API AFX_MODULE_STATE* AfxGetModuleState();
// The process's own module state.
PLATFORM_API AFX_MODULE_STATE* AfxGetAppModuleState();
// Makes pState current and returns the state that was current.
PLATFORM_API AFX_MODULE_STATE* AfxSetModuleState(AFX_MODULE_STATE* pState);
// The module state whose instance handle is hInst; null when none.
PLATFORM_API AFX_MODULE_STATE* AfxModuleStateFromHandle(HINSTANCE hInst);

PLATFORM_API HINSTANCE AfxGetInstanceHandle();
PLATFORM_API HINSTANCE AfxGetResourceHandle();
// The resource search chain: the current module first, then the process's.
// Returns the handle of the module that has the resource, or the current
// module's handle when none has it (callers then fail to load it).
PLATFORM_API HINSTANCE AfxFindResourceHandle(UINT nID, UINT nType);
// The resource data along the search chain; null when no module has it.
PLATFORM_API const void* AfxFindResourceData(UINT nID, UINT nType);

// Scoped switch: makes pState current for the lifetime of the object and
// restores the previous state in the destructor (so on every way out,
// exceptions included).
class PLATFORM_API AFX_MAINTAIN_STATE2 {
public:
    explicit AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* pState);
    AFX_MAINTAIN_STATE2(const AFX_MAINTAIN_STATE2&) = delete;
    AFX_MAINTAIN_STATE2& operator=(const AFX_MAINTAIN_STATE2&) = delete;
    ~AFX_MAINTAIN_STATE2();

private:
    AFX_MODULE_STATE* m_pPrevState;
};

#define AFX_MANAGE_STATE(p) AFX_MAINTAIN_STATE2 _ctlState(p)
