// The application object of KW53txt.
#pragma once

#include "platform/winapp.h"

class CKW53txtApp : public CWinApp {
public:
    CKW53txtApp() = default;

    DECLARE_MESSAGE_MAP()
};

CKW53txtApp& KW53GetAppCKW53txtApp();
