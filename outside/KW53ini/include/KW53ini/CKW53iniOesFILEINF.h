// CKW53iniOesFILEINF: the order-entry side's reader of its kind (see CKW53iniRegOesFILEINF).
#pragma once

#include "KW53ini/CKW53iniRegOesFILEINF.h"

class KW53INI_API CKW53iniOesFILEINF : public CKW53iniRegOesFILEINF {
public:
    CKW53iniOesFILEINF(const char* modelName, int storeNo, int isOes);
    CKW53iniOesFILEINF(const char* definitionFile, int isOes);
};
