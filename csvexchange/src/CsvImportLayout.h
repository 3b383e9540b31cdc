// CCsvImportLayout: what a CSV record must look like to go into one program
// file, from the model's field definitions and the target file itself.
//
// A data record is the record number and then either every field of the
// file or, for a file that is not a data file, only its base fields (a
// base-only CSV); the first data record decides which, and every later one
// must have the same form. The record number has exactly the target's
// number width and counts up from 1; every value has exactly its field's
// width in bytes and carries no double quotation mark or line break (a
// record line of a program file cannot hold them). Callers may rely on:
// CheckRecord gives an empty text exactly when the record fits; otherwise
// the reason names the field by its place in the record and its field
// number. Not copyable.
#pragma once

#include <string>
#include <vector>

#include "platform/cobject.h"
#include "platform/cstring.h"

class CCsvImportLayout {
public:
    CCsvImportLayout() = default;
    CCsvImportLayout(const CCsvImportLayout&) = delete;
    CCsvImportLayout& operator=(const CCsvImportLayout&) = delete;

    // Reads the field definitions of file nFileNo of the model and the
    // target program file (its number width, and for a data file its
    // preamble lines). 1, or 0 with the reason in *pstrWhy.
    int Load(int nFileNo, int nStoreNo, const char* pszModelName, int isOes, int isDataFile, const char* pszTarget,
             CString* pstrWhy);

    // Checks the next data record. Empty when it fits; otherwise why not,
    // and *pnField is the index of the field at fault (0 the record number,
    // -1 the record as a whole).
    CString CheckRecord(const CStringArray& fields, int* pnField);

    // For a data file the target's preamble lines (CR LF included), which the
    // converted file must carry in front; empty otherwise.
    const std::string& GetPreamble() const { return m_strPreamble; }
    // Whether the records checked carry the base fields alone.
    bool IsBaseOnly() const { return m_form == FORM_BASE; }

private:
    struct Field {
        int nFieldNo;
        int nWidth;
        bool bBase;
    };
    enum Form { FORM_UNKNOWN, FORM_ALL, FORM_BASE };

    int LoadFields(int nFileNo, int nStoreNo, const char* pszModelName, int isOes, CString* pstrWhy);
    int LoadTarget(const char* pszTarget, CString* pstrWhy);
    CString CheckFields(const CStringArray& fields, int* pnField);
    CString CheckFieldCount(int nCount);
    CString CheckRecordNumber(const CString& strNumber);
    CString CheckValue(int nIndex, const Field& field, const CString& strValue) const;

    int m_nFileNo = 0;
    bool m_bDataFile = false;
    std::vector<Field> m_fields;
    int m_nBaseCount = 0;
    int m_nNumberWidth = 0;
    std::string m_strPreamble;
    CString m_strTargetName;
    Form m_form = FORM_UNKNOWN;
    long m_nLastNumber = 0;
};
