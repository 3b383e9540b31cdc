// CKW53iniOesPGMFILES: the order-entry side's reader of its kind (see CKW53iniRegOesPGMFILES).
#pragma once

#include "KW53ini/CKW53iniRegOesPGMFILES.h"

class KW53INI_API CKW53iniOesPGMFILES : public CKW53iniRegOesPGMFILES {
public:
    CKW53iniOesPGMFILES(const char* modelName, int storeNo, int isOes);
    CKW53iniOesPGMFILES(const char* definitionFile, int isOes);
};
