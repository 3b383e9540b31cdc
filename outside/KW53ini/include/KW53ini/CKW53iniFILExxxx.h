// CKW53iniFILExxxx: the register side's reader of its kind (see CKW53iniRegOesFILExxxx).
#pragma once

#include "KW53ini/CKW53iniRegOesFILExxxx.h"

class KW53INI_API CKW53iniFILExxxx : public CKW53iniRegOesFILExxxx {
public:
    CKW53iniFILExxxx(const char* modelName, int storeNo, int isOes);
    CKW53iniFILExxxx(const char* definitionFile, int isOes);
};
