// CCsvImportLayout: what a CSV record must look like to go into one program
// file, from the model's field definitions and the target file itself.
//
// A data record is the record number and then either every field of the
// file or, for a file that is not a data file, only its base fields (a
// base-only CSV); the first data record decides which, and every later one
// must have the same form. The record number counts up from 1 and, for a
// file that is not a data file, stays within the target's record count (an
// import never adds records to it). A value a spreadsheet shortened is
// brought back to its width where that is unambiguous: digits alone (a
// record number, a data field) get zeros on the left, a character field
// blanks on the right; a longer value is never cut. A data field then holds
// upper-case hexadecimal digits only, and no value carries a comma, a
// double quotation mark or a line break (a record line of a program file
// cannot hold them).
//
// Callers may rely on: CheckRecord gives true exactly when the record fits
// (its fields then padded to their widths); otherwise the fault names the
// field by its place in the record. A data file that holds only its
// preamble lines takes its record layout from the definition, with the
// number width of the first record (4 digits when it has fewer). Not
// copyable.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "KW53txt/CKW53txtPgmFileRW.h"
#include "KW53txt/PgmFileDigest.h"
#include "platform/cobject.h"
#include "platform/cstring.h"
#include "platform/status.h"

// Why one CSV record cannot be taken.
struct CCsvFault {
    int nField = 0;    // the field's place in the record (1: the record number); 0 the record as a whole
    CString strWhy;    // what is wrong, for this record
    CString strKind;   // the same without what only this record holds (its value), for a summary
    CString strValue;  // the value at fault, or empty
};

class CCsvImportLayout {
public:
    CCsvImportLayout() = default;
    CCsvImportLayout(const CCsvImportLayout&) = delete;
    CCsvImportLayout& operator=(const CCsvImportLayout&) = delete;

    // Reads the field definitions of file nFileNo of the model and the
    // target program file (its number width and record count, and for a
    // data file its preamble lines).
    plat::Status Load(int nFileNo, int nStoreNo, const char* pszModelName, int isOes, int isDataFile,
                      const char* pszTarget);

    // Checks a preamble record of the CSV file: where it names a model or a
    // file, it must be the target's. Done when it may be dropped.
    plat::Status CheckPreamble(const CStringArray& fields) const;

    // The target program file as Load read it, for the merge into it (none
    // for a data file, which is replaced whole); the layout holds it no
    // longer.
    std::shared_ptr<CKW53txtPgmFileRW> TakeTarget() { return std::move(m_pTarget); }
    // The digest of the target as Load read it (none when it could not be
    // read); the layout holds it no longer.
    std::optional<PGMFILE_DIGEST> TakeTargetDigest() { return std::move(m_targetDigest); }

    // Checks the next data record and pads its values to their widths. True
    // when it fits; otherwise false and *pFault says why.
    bool CheckRecord(CStringArray& fields, CCsvFault* pFault);

    // Notes the CSV line of the record that CheckRecord took last; the
    // records count from 1, so record n is the n-th noted. 0 for a record
    // not noted.
    void NoteLine(long nLine) { m_recordLines.push_back(nLine); }
    long LineOfRecord(long nRecord) const {
        return nRecord >= 1 && static_cast<std::size_t>(nRecord) <= m_recordLines.size()
                   ? m_recordLines[static_cast<std::size_t>(nRecord) - 1]
                   : 0;
    }

    // The place in a record of the CSV file (1: the record number) of the
    // field numbered nFieldNo, in the form the records had; 0 when the
    // records do not carry it.
    int PlaceOfField(int nFieldNo) const;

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
        bool bData;
    };
    enum Form { FORM_UNKNOWN, FORM_ALL, FORM_BASE };

    plat::Status LoadFields(int nFileNo, int nStoreNo, const char* pszModelName, int isOes);
    plat::Status LoadTarget(const char* pszTarget);
    plat::Status LoadPreambleOnly(const char* pszTarget);
    unsigned DefinedLength(int nNumberWidth) const;
    bool CheckFields(CStringArray& fields, CCsvFault* pFault);
    bool CheckFieldCount(int nCount, CCsvFault* pFault);
    bool CheckRecordNumber(CString& strNumber, CCsvFault* pFault);
    bool CheckValue(const Field& field, CString& strValue, CCsvFault* pFault) const;

    int m_nFileNo = 0;
    bool m_bDataFile = false;
    std::string m_strModelName;
    std::vector<Field> m_fields;
    int m_nBaseCount = 0;
    // 0 until the first record of a data file without records decides it.
    int m_nNumberWidth = 0;
    // The target's records; 0 for a data file, which takes any number.
    long m_nRecordLimit = 0;
    std::string m_strPreamble;
    CString m_strTargetName;
    Form m_form = FORM_UNKNOWN;
    long m_nLastNumber = 0;
    std::vector<long> m_recordLines;
    std::shared_ptr<CKW53txtPgmFileRW> m_pTarget;  // as Load read it, until taken
    std::optional<PGMFILE_DIGEST> m_targetDigest;
};
