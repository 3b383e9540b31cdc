// CKW53iniOesFILExxxx: the order-entry side's reader of its kind (see CKW53iniRegOesFILExxxx).
#pragma once

#include "KW53ini/CKW53iniRegOesFILExxxx.h"

class KW53INI_API CKW53iniOesFILExxxx : public CKW53iniRegOesFILExxxx {
public:
    CKW53iniOesFILExxxx(const char* modelName, int storeNo, int isOes);
    CKW53iniOesFILExxxx(const char* definitionFile, int isOes);
};
