// CKW53iniOesCRPFILES: the order-entry side's reader of its kind (see CKW53iniRegOesCRPFILES).
#pragma once

#include "KW53ini/CKW53iniRegOesCRPFILES.h"

class KW53INI_API CKW53iniOesCRPFILES : public CKW53iniRegOesCRPFILES {
public:
    CKW53iniOesCRPFILES(const char* modelName, int storeNo, int isOes);
    CKW53iniOesCRPFILES(const char* definitionFile, int isOes);
};
