// CKW53iniFILE_IMPORT: the register side's reader of its kind (see CKW53iniRegOesFILE_IMPORT).
#pragma once

#include "KW53ini/CKW53iniRegOesFILE_IMPORT.h"

class KW53INI_API CKW53iniFILE_IMPORT : public CKW53iniRegOesFILE_IMPORT {
public:
    CKW53iniFILE_IMPORT(const char* modelName, int storeNo, int isOes);
    CKW53iniFILE_IMPORT(const char* definitionFile, int isOes);
};
