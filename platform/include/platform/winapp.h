// CWinApp: the application object of the process and of each library.
//
// Each library has one application object, made when it loads, which becomes
// the application of that library's module state; AfxGetApp answers the
// application of the current module state. The names (application, profile,
// help file) are heap texts owned by the object: callers that replace one
// free the old text and store a malloc'ed copy, as the framework expects.
#pragma once

#include "platform/cstring.h"
#include "platform/export.h"
#include "platform/msgmap.h"
#include "platform/wintypes.h"

class CWnd;

#define ID_HELP 0xE146
#define ID_CONTEXT_HELP 0xE145
#define ID_DEFAULT_HELP 0xE147

class PLATFORM_API CWinApp : public CCmdTarget {
public:
    // Registers with the current module state. Without a name the module's
    // name becomes the application name.
    explicit CWinApp(const char* pszAppName = nullptr);
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;
    ~CWinApp() override;

    virtual BOOL InitInstance();
    virtual int ExitInstance();

    // Opens help for the application; goes to the current UI driver.
    virtual void WinHelp(UINT_PTR dwData, UINT nCmd = 0);
    void OnHelp();

    // The icon resource along the resource search chain (the current module,
    // then the process's), at the standard size; null when none has it.
    HICON LoadIcon(UINT nIDResource) const;
    HICON LoadIcon(LPCTSTR lpszResourceName) const;
    // A standard icon (IDI_EXCLAMATION, ...).
    HICON LoadStandardIcon(LPCTSTR lpszIconName) const;

    // Replaces an owned name by a malloc'ed copy of pszNew, freeing the old.
    static void ReplaceName(const char*& pszName, const char* pszNew);

    const char* m_pszAppName = nullptr;
    const char* m_pszProfileName = nullptr;
    const char* m_pszHelpFilePath = nullptr;
    const char* m_pszExeName = nullptr;
    HINSTANCE m_hInstance = nullptr;
    CWnd* m_pMainWnd = nullptr;

    DECLARE_MESSAGE_MAP()
};

// Where help requests of applications go (the UI driver installs one);
// without a hook, help does nothing.
typedef void (*AFX_HELP_HOOK)(const char* pszHelpFile, UINT_PTR dwData);
PLATFORM_API AFX_HELP_HOOK AfxSetHelpHook(AFX_HELP_HOOK pfnHook);

// The common controls need no registration here; the call only checks the
// structure's size, as Windows does.
struct INITCOMMONCONTROLSEX {
    DWORD dwSize;
    DWORD dwICC;
};
#define ICC_WIN95_CLASSES 0x000000FF
#define ICC_TAB_CLASSES 0x00000008
#define ICC_LISTVIEW_CLASSES 0x00000001
PLATFORM_API BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce);
// Control containment (hosting of OLE controls) has nothing to host here.
PLATFORM_API void AfxEnableControlContainer();

// The application of the current module state; null when it has none.
PLATFORM_API CWinApp* AfxGetApp();
// The main window of the current application; null when none.
PLATFORM_API CWnd* AfxGetMainWnd();
