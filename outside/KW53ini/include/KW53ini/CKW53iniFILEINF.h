// CKW53iniFILEINF: the register side's reader of its kind (see CKW53iniRegOesFILEINF).
#pragma once

#include "KW53ini/CKW53iniRegOesFILEINF.h"

class KW53INI_API CKW53iniFILEINF : public CKW53iniRegOesFILEINF {
public:
    CKW53iniFILEINF(const char* modelName, int storeNo, int isOes);
    CKW53iniFILEINF(const char* definitionFile, int isOes);
};
