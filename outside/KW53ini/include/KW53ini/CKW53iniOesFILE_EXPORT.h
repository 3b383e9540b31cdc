// CKW53iniOesFILE_EXPORT: the order-entry side's reader of its kind (see CKW53iniRegOesFILE_EXPORT).
#pragma once

#include "KW53ini/CKW53iniRegOesFILE_EXPORT.h"

class KW53INI_API CKW53iniOesFILE_EXPORT : public CKW53iniRegOesFILE_EXPORT {
public:
    CKW53iniOesFILE_EXPORT(const char* modelName, int storeNo, int isOes);
    CKW53iniOesFILE_EXPORT(const char* definitionFile, int isOes);
};
