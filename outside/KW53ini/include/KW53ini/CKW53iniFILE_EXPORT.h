// CKW53iniFILE_EXPORT: the register side's reader of its kind (see CKW53iniRegOesFILE_EXPORT).
#pragma once

#include "KW53ini/CKW53iniRegOesFILE_EXPORT.h"

class KW53INI_API CKW53iniFILE_EXPORT : public CKW53iniRegOesFILE_EXPORT {
public:
    CKW53iniFILE_EXPORT(const char* modelName, int storeNo, int isOes);
    CKW53iniFILE_EXPORT(const char* definitionFile, int isOes);
};
