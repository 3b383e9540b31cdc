// CKW53edbModelBase: reads model records of one family from the store
// database; CKW53edbModel reads register models, CKW53edbOesModel
// order-entry models.
//
// Call InitMemberVariable before use. Callers may rely on: the record is
// zero-filled first; 1 and the record when the model exists in the reader's
// family, otherwise 0 and the record left zero-filled. After a 0,
// HasDatabaseError() tells "no such model" (false) from "the database cannot
// be read" (true; GetErrorText names the file and why). A copied reader
// answers like the one it was copied from.
#pragma once

#include "KW53brc/KW53brcExport.h"
#include "KW53brc/MODEL_EDB.h"
#include "platform/cstring.h"

class KW53BRC_API CKW53edbModelBase {
public:
    virtual ~CKW53edbModelBase();
    CKW53edbModelBase(const CKW53edbModelBase&) = default;
    CKW53edbModelBase& operator=(const CKW53edbModelBase&) = default;

    void InitMemberVariable();
    int GetModelFromModelNo(int nModelNo, MODEL_EDB* pModel);
    // Our own addition for the host: the model of the family with that name.
    int GetModelFromModelName(const char* pszModelName, MODEL_EDB* pModel);

    // 1 register family, 0 order-entry family.
    int GetFamily() const { return m_nFamily; }
    const CString& GetErrorText() const { return m_strError; }
    // True when the last lookup failed because the database is missing,
    // damaged or unreadable; false after a success or a model not found.
    bool HasDatabaseError() const { return m_bDatabaseError; }

protected:
    explicit CKW53edbModelBase(int nFamily) : m_nFamily(nFamily) {}

private:
    int Read(const char* pszWhere, long long nValue, const char* pszText, MODEL_EDB* pModel);

    int m_nFamily;
    CString m_strError;
    bool m_bDatabaseError = false;
};
