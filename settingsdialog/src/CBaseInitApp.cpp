/*
 * Start-up registers the common control classes before CWinApp's own initialisation and turns on
 * ActiveX control hosting last; ID_HELP goes to the inherited OnHelp.
 */
#include "CBaseInitApp.h"

#include "frame/LibraryFrame.h"

BEGIN_MESSAGE_MAP(CBaseInitApp, CWinApp)
    ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

BOOL CBaseInitApp::InitInstance() {
    INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&init);
    CWinApp::InitInstance();
    AfxEnableControlContainer();
    return TRUE;
}

int CBaseInitApp::ExitInstance() {
    return CWinApp::ExitInstance();
}

KW53_IMPLEMENT_APP(CBaseInitApp)
