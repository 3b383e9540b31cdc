#include "platform/winapp.h"

#include <cstdlib>
#include <cstring>

#include "platform/modulestate.h"

namespace {
AFX_HELP_HOOK g_pfnHelpHook = nullptr;
}

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp(const char* pszAppName) {
    AFX_MODULE_STATE* state = AfxGetModuleState();
    state->m_pCurrentWinApp = this;
    m_hInstance = state->m_hCurrentInstanceHandle;
    ReplaceName(m_pszAppName, pszAppName ? pszAppName : state->GetModuleName().GetString());
    ReplaceName(m_pszExeName, state->GetModuleName().GetString());
}

CWinApp::~CWinApp() {
    for (const char** p : {&m_pszAppName, &m_pszProfileName, &m_pszHelpFilePath, &m_pszExeName}) {
        // The names are released with free, so whatever fills these fields must use malloc-style
        // memory, as ReplaceName does with strdup.
        std::free(const_cast<char*>(*p));
        *p = nullptr;
    }
    // Looked up by the stored handle, since another state may be current by now.
    AFX_MODULE_STATE* state = AfxModuleStateFromHandle(m_hInstance);
    if (state && state->m_pCurrentWinApp == this) state->m_pCurrentWinApp = nullptr;
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

int CWinApp::ExitInstance() {
    return 0;
}

void CWinApp::WinHelp(UINT_PTR dwData, UINT /*nCmd*/) {
    if (g_pfnHelpHook) g_pfnHelpHook(m_pszHelpFilePath, dwData);
}

void CWinApp::OnHelp() {
    WinHelp(0);
}

void CWinApp::ReplaceName(const char*& pszName, const char* pszNew) {
    // The old string is freed before the new one is copied, so pszNew must not point into it.
    std::free(const_cast<char*>(pszName));
    pszName = pszNew ? strdup(pszNew) : nullptr;
}

AFX_HELP_HOOK AfxSetHelpHook(AFX_HELP_HOOK pfnHook) {
    AFX_HELP_HOOK prev = g_pfnHelpHook;
    g_pfnHelpHook = pfnHook;
    return prev;
}

CWinApp* AfxGetApp() {
    return AfxGetModuleState()->m_pCurrentWinApp;
}

CWnd* AfxGetMainWnd() {
    CWinApp* app = AfxGetApp();
    return app ? app->m_pMainWnd : nullptr;
}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce) {
    return picce && picce->dwSize == sizeof(INITCOMMONCONTROLSEX) ? TRUE : FALSE;
}

void AfxEnableControlContainer() {}
