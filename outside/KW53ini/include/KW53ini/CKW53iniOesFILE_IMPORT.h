// CKW53iniOesFILE_IMPORT: the order-entry side's reader of its kind (see CKW53iniRegOesFILE_IMPORT).
#pragma once

#include "KW53ini/CKW53iniRegOesFILE_IMPORT.h"

class KW53INI_API CKW53iniOesFILE_IMPORT : public CKW53iniRegOesFILE_IMPORT {
public:
    CKW53iniOesFILE_IMPORT(const char* modelName, int storeNo, int isOes);
    CKW53iniOesFILE_IMPORT(const char* definitionFile, int isOes);
};
