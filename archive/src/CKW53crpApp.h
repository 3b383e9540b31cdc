// The application object of KW53crp.
#pragma once

#include "platform/winapp.h"

class CKW53crpApp : public CWinApp {
public:
    CKW53crpApp() = default;

    DECLARE_MESSAGE_MAP()
};

CKW53crpApp& KW53GetAppCKW53crpApp();
