// The application object of KW53BS: starts the common controls the settings
// window uses and sends help requests to the application's help handler.
#pragma once

#include "platform/winapp.h"

class CBaseInitApp : public CWinApp {
public:
    CBaseInitApp() = default;

    BOOL InitInstance() override;
    int ExitInstance() override;

    DECLARE_MESSAGE_MAP()
};

CBaseInitApp& KW53GetAppCBaseInitApp();
