// CKW53iniReg: finds the definition file of a model.
//
// The definition file of model M lives at <register or order-entry root>/M/M.ini
// (see CBasePath). Callers may rely on: GetDbIniFilePath writes the path and
// returns 1 whenever the model name is usable as one folder name (not empty,
// no '/' or '\\', not "." or ".."), whether or not the file exists; otherwise
// it returns 0 and an empty path, so a name from a database can never point
// outside the model roots. The store number does not change the path:
// definitions are per model and side.
#pragma once

#include "KW53rdl/KW53rdlExport.h"
#include "platform/cstring.h"

class KW53RDL_API CKW53iniReg {
public:
    // isOes: 0 register model, otherwise order-entry model.
    CKW53iniReg(const char* pszModelName, int nStoreNo, int isOes);

    // pszPath: a buffer of KW53_PATH_BUFFER bytes.
    int GetDbIniFilePath(char* pszPath) const;

    // Whether a model name may become a folder name (the rule above).
    static bool IsUsableModelName(const char* pszModelName);

private:
    CString m_strModelName;
    int m_nStoreNo;
    int m_bOes;
};
