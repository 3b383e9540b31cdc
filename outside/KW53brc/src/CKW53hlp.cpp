#include "KW53brc/CKW53hlp.h"

#include "KW53rdl/CBasePath.h"
#include "KW53rdl/PeltPath.h"
#include "platform/shellpath.h"
#include "platform/winapp.h"

int CKW53hlp::GetManualFilePath(char* pszPath) {
    if (CBasePath::GetManualPath(pszPath) != 1) return 0;
    return PeltAddPath(pszPath, "index.html");
}

int CKW53hlp::ShowHelpToolManual(HWND /*hOwner*/) {
    char szPath[KW53_PATH_BUFFER];
    if (GetManualFilePath(szPath) != 1 || !PathFileExistsA(szPath)) return 0;
    if (CWinApp* pApp = AfxGetApp()) {
        // The application's own help file comes back after the call.
        const CString strOld = pApp->m_pszHelpFilePath ? pApp->m_pszHelpFilePath : "";
        const bool bHadOld = pApp->m_pszHelpFilePath != nullptr;
        CWinApp::ReplaceName(pApp->m_pszHelpFilePath, szPath);
        pApp->WinHelp(0);
        CWinApp::ReplaceName(pApp->m_pszHelpFilePath, bHadOld ? strOld.GetString() : nullptr);
        return 1;
    }
    // No application: the hook is read by swapping it out and back.
    const AFX_HELP_HOOK pfnHook = AfxSetHelpHook(nullptr);
    AfxSetHelpHook(pfnHook);
    if (pfnHook) pfnHook(szPath, 0);
    return 1;
}
