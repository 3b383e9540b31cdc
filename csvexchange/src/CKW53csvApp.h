// The application object of KW53csv.
#pragma once

#include "platform/winapp.h"

class CKW53csvApp : public CWinApp {
public:
    CKW53csvApp() = default;

    DECLARE_MESSAGE_MAP()
};

CKW53csvApp& KW53GetAppCKW53csvApp();
