/*
 * Checks CSV records against the layout that one program file will take, and says in words why a
 * record does not fit. Load must succeed first: it takes the field list from the model and then
 * proves that the target file's record length agrees with it. After that CheckRecord is called
 * once for each data record, in file order, because the record form and the last record number
 * carry over from one call to the next. Load does not reset those two, so each CSV file needs an
 * object of its own.
 */
#include "CsvImportLayout.h"

#include <cstdlib>

#include "CsvImportReaders.h"
#include "KW53txt/CKW53txtPgmFileRW.h"
#include "platform/shellpath.h"

namespace {

// Bytes of a record line around the values: the comma and the two double
// quotation marks of each field, CR LF at the end.
constexpr unsigned kFieldFrame = 3;
constexpr unsigned kLineEnd = 2;

// An empty text gives false, so CheckRecordNumber refuses an empty record number before it reaches
// strtol.
bool AllDigits(const CString& str) {
    for (int i = 0; i < str.GetLength(); ++i) {
        if (str[i] < '0' || str[i] > '9') return false;
    }
    return !str.IsEmpty();
}

}  // namespace

int CCsvImportLayout::Load(int nFileNo, int nStoreNo, const char* pszModelName, int isOes, int isDataFile,
                           const char* pszTarget, CString* pstrWhy) {
    m_nFileNo = nFileNo;
    m_bDataFile = isDataFile == 1;
    // The order matters: LoadTarget adds up the widths in m_fields, which LoadFields has just
    // filled. When the first fails, the second is not run and its reason stays in *pstrWhy.
    return LoadFields(nFileNo, nStoreNo, pszModelName, isOes, pstrWhy) && LoadTarget(pszTarget, pstrWhy);
}

int CCsvImportLayout::LoadFields(int nFileNo, int nStoreNo, const char* pszModelName, int isOes, CString* pstrWhy) {
    const auto fields = kw53csvimport::MakeFieldReader(pszModelName, nStoreNo, isOes);
    const auto import = kw53csvimport::MakeImportReader(pszModelName, nStoreNo, isOes);
    const int nCount = fields->GetPGMFieldCnt(nFileNo);
    // A count below 1 makes an empty vector, since a negative one cast to size_t would ask for a
    // huge one. The test below then stops before the reader is handed the empty buffer.
    std::vector<FIELD_INFO> infos(nCount > 0 ? static_cast<std::size_t>(nCount) : 0);
    if (nCount < 1 || fields->GetPGMFileField(nFileNo, infos.data(), nCount, 0) != nCount) {
        pstrWhy->Format("model %s defines no fields for file %d", pszModelName, nFileNo);
        if (*fields->GetErrorText()) *pstrWhy += CString(" (") + fields->GetErrorText() + ")";
        return 0;
    }
    // Both are cleared together, since m_nBaseCount must equal the number of entries in m_fields
    // with bBase set.
    m_fields.clear();
    m_nBaseCount = 0;
    for (const FIELD_INFO& info : infos) {
        // A negative width would also wrap around in the unsigned sum of LoadTarget.
        if (info.width < 1) {
            pstrWhy->Format("model %s gives field %d of file %d no width", pszModelName, info.fieldNo, nFileNo);
            return 0;
        }
        const bool bBase = import->IsBaseField(info.fieldNo) == 1;
        m_fields.push_back({info.fieldNo, info.width, bBase});
        if (bBase) ++m_nBaseCount;
    }
    return 1;
}

int CCsvImportLayout::LoadTarget(const char* pszTarget, CString* pstrWhy) {
    m_strTargetName = PathFindFileNameA(pszTarget);
    if (!PathFileExistsA(pszTarget)) {
        *pstrWhy = CString("the program file ") + pszTarget + " does not exist";
        return 0;
    }
    CKW53txtPgmFileRW target(pszTarget);
    if (target.ReadPgmFile() != 1) {
        *pstrWhy = CString("the program file ") + pszTarget + " cannot be read or holds no record";
        return 0;
    }
    // Records checked against a definition the file does not follow would
    // still be merged wrongly: the two must agree first.
    unsigned nLength = static_cast<unsigned>(target.m_nNumberWidth) + kLineEnd;
    // With a number width of 4 and fields of 12 and 2 bytes, the line is 4 + 2 + (12 + 3) + (2 +
    // 3) = 26 bytes long.
    for (const Field& field : m_fields) nLength += static_cast<unsigned>(field.nWidth) + kFieldFrame;
    if (target.m_nRecordLength != nLength) {
        pstrWhy->Format(
            "the program file %s does not follow the definition of file %d: its record lines are %u "
            "bytes long, the definition makes them %u",
            pszTarget, m_nFileNo, target.m_nRecordLength, nLength);
        return 0;
    }
    m_nNumberWidth = target.m_nNumberWidth;
    // The bytes in front of the first record are copied, because the buffer belongs to target,
    // which goes at the end of this method.
    if (m_bDataFile) m_strPreamble.assign(target.m_pBuffer, target.m_nDataOffset);
    return 1;
}

// CheckFieldCount may settle m_form before the values are looked at, so the old form is kept here
// and put back on a fault. If the first record has the full count but a bad value, the form is
// unknown again and the next record may still be a base-only one. m_nLastNumber is deliberately
// not put back.
CString CCsvImportLayout::CheckRecord(const CStringArray& fields, int* pnField) {
    const Form formBefore = m_form;
    const CString strWhy = CheckFields(fields, pnField);
    // Only a record that fits decides the form of the records after it.
    if (!strWhy.IsEmpty()) m_form = formBefore;
    return strWhy;
}

CString CCsvImportLayout::CheckFields(const CStringArray& fields, int* pnField) {
    *pnField = -1;
    const CString strCount = CheckFieldCount(static_cast<int>(fields.GetSize()));
    // The number is followed even in a record of the wrong size, so that the
    // records after it are measured against it.
    const CString strNumber = fields.GetSize() > 0 ? CheckRecordNumber(fields[0]) : CString();
    // Returning here also guards the loop below: once the count matches the form, fields[nIndex]
    // stays within the record.
    if (!strCount.IsEmpty()) return strCount;
    *pnField = 0;
    if (!strNumber.IsEmpty()) return strNumber;
    CString strWhy;
    int nIndex = 1;
    for (const Field& field : m_fields) {
        // nIndex counts places in the CSV record, not in m_fields, so a skipped field must not
        // advance it. If the first and third of three fields are base fields, a base-only record
        // holds them at 1 and 2.
        if (m_form == FORM_BASE && !field.bBase) continue;
        strWhy = CheckValue(nIndex, field, fields[nIndex]);
        if (!strWhy.IsEmpty()) {
            *pnField = nIndex;
            return strWhy;
        }
        ++nIndex;
    }
    return strWhy;
}

// Settles the form on the first record and holds later ones to it. With five fields, two of them
// base fields, nAll is 6 and nBase is 3: a first record of 3 sets FORM_BASE, and a later one of 6
// is then refused.
CString CCsvImportLayout::CheckFieldCount(int nCount) {
    const int nAll = 1 + static_cast<int>(m_fields.size());
    const int nBase = 1 + m_nBaseCount;
    // Only a file that is merged field by field can take its base fields
    // alone; a data file replaces the program file whole.
    const bool bBaseForm = !m_bDataFile && m_nBaseCount > 0 && nBase != nAll;
    CString strWhy;
    if (m_form == FORM_UNKNOWN) {
        if (nCount == nAll) {
            m_form = FORM_ALL;
        } else if (bBaseForm && nCount == nBase) {
            m_form = FORM_BASE;
        } else {
            strWhy.Format("the record has %d fields; file %d takes %d (the record number and its %d fields)", nCount,
                          m_nFileNo, nAll, nAll - 1);
            if (bBaseForm) strWhy.AppendFormat(" or %d (the record number and its %d base fields)", nBase, nBase - 1);
        }
        return strWhy;
    }
    if (m_form == FORM_ALL && nCount != nAll) {
        strWhy.Format("the record has %d fields; file %d takes %d (the record number and its %d fields)", nCount,
                      m_nFileNo, nAll, nAll - 1);
    } else if (m_form == FORM_BASE && nCount != nBase) {
        strWhy.Format(
            "the record has %d fields where the records before it have %d (the record number and the %d "
            "base fields)",
            nCount, nBase, nBase - 1);
    }
    return strWhy;
}

// The last number starts at 0, so the first record must be 1. With four digits, 0007 after 0005 is
// reported with 0006 as the number due, and 0008 then fits. A text refused for its characters or
// its width leaves m_nLastNumber as it was.
CString CCsvImportLayout::CheckRecordNumber(const CString& strNumber) {
    CString strWhy;
    if (!AllDigits(strNumber)) {
        strWhy.Format("field 1: \"%s\" is not a record number", strNumber.GetString());
    } else if (strNumber.GetLength() != m_nNumberWidth) {
        strWhy.Format("field 1: the record number \"%s\" has %d digits; %s numbers its records with %d",
                      strNumber.GetString(), strNumber.GetLength(), m_strTargetName.GetString(), m_nNumberWidth);
    } else {
        const long nNumber = std::strtol(strNumber.GetString(), nullptr, 10);
        if (nNumber != m_nLastNumber + 1) {
            strWhy.Format("field 1: record number %s where %0*ld comes next", strNumber.GetString(), m_nNumberWidth,
                          m_nLastNumber + 1);
        }
        // The next record is measured against this one, so that one missing
        // or extra record is reported once, not for every record after it.
        m_nLastNumber = nNumber;
    }
    return strWhy;
}

// nIndex + 1 is the place counted from 1, with the record number as field 1, so the first value is
// reported as field 2. The characters are tested before the width, so a value with a quotation
// mark is refused even when its length is right.
CString CCsvImportLayout::CheckValue(int nIndex, const Field& field, const CString& strValue) const {
    CString strWhy;
    const char* pszCarried = nullptr;
    if (strValue.Find('"') >= 0) {
        pszCarried = "a double quotation mark";
    } else if (strValue.FindOneOf("\r\n") >= 0) {
        pszCarried = "a line break";
    }
    if (pszCarried) {
        strWhy.Format("field %d (field number %d): the value holds %s, which a program file cannot carry", nIndex + 1,
                      field.nFieldNo, pszCarried);
    } else if (strValue.GetLength() != field.nWidth) {
        strWhy.Format("field %d (field number %d): the value \"%s\" has %d bytes; the field takes %d", nIndex + 1,
                      field.nFieldNo, strValue.GetString(), strValue.GetLength(), field.nWidth);
    }
    return strWhy;
}
