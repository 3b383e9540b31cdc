// CKW53iniOesCF: the order-entry side's reader of its kind (see CKW53iniRegOesCF).
#pragma once

#include "KW53ini/CKW53iniRegOesCF.h"

class KW53INI_API CKW53iniOesCF : public CKW53iniRegOesCF {
public:
    CKW53iniOesCF(const char* modelName, int storeNo, int isOes);
    CKW53iniOesCF(const char* definitionFile, int isOes);
};
