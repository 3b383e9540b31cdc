// CKW53iniPGMFILES: the register side's reader of its kind (see CKW53iniRegOesPGMFILES).
#pragma once

#include "KW53ini/CKW53iniRegOesPGMFILES.h"

class KW53INI_API CKW53iniPGMFILES : public CKW53iniRegOesPGMFILES {
public:
    CKW53iniPGMFILES(const char* modelName, int storeNo, int isOes);
    CKW53iniPGMFILES(const char* definitionFile, int isOes);
};
