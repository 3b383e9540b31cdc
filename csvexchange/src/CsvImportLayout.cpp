#include "CsvImportLayout.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "CsvImportReaders.h"
#include "KW53txt/CKW53txtPgmFileRW.h"
#include "platform/shellpath.h"
#include "platform/wholefile.h"

namespace {

// Bytes of a record line around the values: the comma and the two double
// quotation marks of each field, CR LF at the end.
constexpr unsigned kFieldFrame = 3;
constexpr unsigned kLineEnd = 2;
// The record numbers a program file can have: 4 to 6 digits.
constexpr int kMinNumberWidth = 4;
constexpr int kMaxNumberWidth = 6;
constexpr int kDataKind = 2;

// An empty text gives false, so CheckRecordNumber refuses an empty record number before it reaches
// strtol.
bool AllDigits(const CString& str) {
    for (int i = 0; i < str.GetLength(); ++i) {
        if (str[i] < '0' || str[i] > '9') return false;
    }
    return !str.IsEmpty();
}

bool AllUpperHex(const CString& str) {
    for (int i = 0; i < str.GetLength(); ++i) {
        const char ch = str[i];
        if (!((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F'))) return false;
    }
    return true;
}

// The number in text between pszPrefix and pszSuffix ("n:P0012:" gives 12);
// -1 when the text does not have that shape.
long NumberBetween(const CString& strText, const char* pszPrefix, const char* pszSuffix) {
    const int nPrefix = static_cast<int>(std::strlen(pszPrefix));
    const int nSuffix = static_cast<int>(std::strlen(pszSuffix));
    if (strText.GetLength() <= nPrefix + nSuffix) return -1;
    if (strText.Left(nPrefix).CompareNoCase(pszPrefix) != 0 || strText.Right(nSuffix) != pszSuffix) return -1;
    const CString strDigits = strText.Mid(nPrefix, strText.GetLength() - nPrefix - nSuffix);
    if (!AllDigits(strDigits) || strDigits.GetLength() > 6) return -1;
    return std::strtol(strDigits.GetString(), nullptr, 10);
}

bool Fault(CCsvFault* pFault, int nField, const CString& strWhy, const CString& strKind,
           const CString& strValue = CString()) {
    pFault->nField = nField;
    pFault->strWhy = strWhy;
    pFault->strKind = strKind;
    pFault->strValue = strValue;
    return false;
}

}  // namespace

plat::Status CCsvImportLayout::Load(int nFileNo, int nStoreNo, const char* pszModelName, int isOes, int isDataFile,
                                    const char* pszTarget) {
    m_nFileNo = nFileNo;
    m_bDataFile = isDataFile == 1;
    m_strModelName = pszModelName ? pszModelName : "";
    if (plat::Status status = LoadFields(nFileNo, nStoreNo, pszModelName, isOes); !status) return status;
    return LoadTarget(pszTarget);
}

plat::Status CCsvImportLayout::LoadFields(int nFileNo, int nStoreNo, const char* pszModelName, int isOes) {
    const auto fields = kw53csvimport::MakeFieldReader(pszModelName, nStoreNo, isOes);
    const auto import = kw53csvimport::MakeImportReader(pszModelName, nStoreNo, isOes);
    const int nCount = fields->GetPGMFieldCnt(nFileNo);
    std::vector<FIELD_INFO> infos(nCount > 0 ? static_cast<std::size_t>(nCount) : 0);
    if (nCount < 1 || fields->GetPGMFileField(nFileNo, infos.data(), nCount, 0) != nCount) {
        CString strWhy;
        strWhy.Format("model %s defines no fields for file %d", pszModelName, nFileNo);
        if (*fields->GetErrorText()) strWhy += CString(" (") + fields->GetErrorText() + ")";
        return plat::Status::Failed(strWhy);
    }
    m_fields.clear();
    m_nBaseCount = 0;
    for (const FIELD_INFO& info : infos) {
        if (info.width < 1) {
            CString strWhy;
            strWhy.Format("model %s gives field %d of file %d no width", pszModelName, info.fieldNo, nFileNo);
            return plat::Status::Failed(strWhy);
        }
        const bool bBase = import->IsBaseField(info.fieldNo) == 1;
        m_fields.push_back({info.fieldNo, info.width, bBase, info.kind == kDataKind});
        if (bBase) ++m_nBaseCount;
    }
    return {};
}

unsigned CCsvImportLayout::DefinedLength(int nNumberWidth) const {
    unsigned nLength = static_cast<unsigned>(nNumberWidth) + kLineEnd;
    for (const Field& field : m_fields) nLength += static_cast<unsigned>(field.nWidth) + kFieldFrame;
    return nLength;
}

plat::Status CCsvImportLayout::LoadTarget(const char* pszTarget) {
    m_strTargetName = PathFindFileNameA(pszTarget);
    if (!PathFileExistsA(pszTarget)) {
        return plat::Status::Failed(CString("the program file ") + pszTarget + " does not exist");
    }
    auto pTarget = std::make_shared<CKW53txtPgmFileRW>(pszTarget);
    CKW53txtPgmFileRW& target = *pTarget;
    if (target.ReadPgmFile() != 1) return LoadPreambleOnly(pszTarget);
    // The import's caller tells what changed from this read.
    m_targetDigest = CPgmFileDigester::Of(std::string_view(target.m_pBuffer, target.m_nFileSize));
    // Records checked against a definition the file does not follow would
    // still be merged wrongly: the two must agree first.
    const unsigned nLength = DefinedLength(target.m_nNumberWidth);
    if (target.m_nRecordLength != nLength) {
        CString strWhy;
        strWhy.Format(
            "the program file %s does not follow the definition of file %d: its record lines are %u "
            "bytes long, the definition makes them %u",
            pszTarget, m_nFileNo, target.m_nRecordLength, nLength);
        return plat::Status::Failed(strWhy);
    }
    m_nNumberWidth = target.m_nNumberWidth;
    // The merge keeps the record count of a file that is not a data file.
    m_nRecordLimit = m_bDataFile ? 0 : static_cast<long>(target.m_nRecordCount);
    if (m_bDataFile) m_strPreamble.assign(target.m_pBuffer, target.m_nDataOffset);
    // A data file is replaced whole; a merge into the others reads it as read here.
    if (!m_bDataFile) m_pTarget = std::move(pTarget);
    return {};
}

plat::Status CCsvImportLayout::LoadPreambleOnly(const char* pszTarget) {
    const plat::Status noRecord =
        plat::Status::Failed(CString("the program file ") + pszTarget + " cannot be read or holds no record");
    // A data file is replaced whole, so one without records yet can be
    // filled: its layout is the definition's. A file merged record by
    // record has nothing to merge into.
    std::string bytes;
    if (!m_bDataFile || plat::ReadWholeFile(pszTarget, &bytes) != ERROR_SUCCESS) return noRecord;
    if (!bytes.empty() && (bytes.size() < 2 || bytes.compare(bytes.size() - 2, 2, "\r\n") != 0)) return noRecord;
    for (std::size_t nStart = 0; nStart < bytes.size();) {
        if (bytes[nStart] >= '0' && bytes[nStart] <= '9') return noRecord;
        const std::size_t nEnd = bytes.find("\r\n", nStart);
        nStart = nEnd + 2;
    }
    m_strPreamble = bytes;
    m_targetDigest = CPgmFileDigester::Of(bytes);
    m_nNumberWidth = 0;
    m_nRecordLimit = 0;
    return {};
}

plat::Status CCsvImportLayout::CheckPreamble(const CStringArray& fields) const {
    if (fields.GetSize() < 2 || fields[0].GetLength() != 1) return {};
    const char chKind = fields[0][0];
    const CString& strName = fields[1];
    CString strTarget;
    strTarget.Format("FILE%03d", m_nFileNo);
    long nNamed = -1;
    if (chKind == 'C' || chKind == 'c') {
        nNamed = NumberBetween(strName, "n:P", ":");
    } else if (chKind == 'F' || chKind == 'f') {
        nNamed = strName.GetLength() == 7 ? NumberBetween(strName + ":", "FILE", ":") : -1;
    } else if ((chKind == 'H' || chKind == 'h') && !strName.IsEmpty() && strName != m_strModelName.c_str()) {
        CString strWhy;
        strWhy.Format("the CSV file is of model %s; %s is of model %s", strName.GetString(),
                      m_strTargetName.GetString(), m_strModelName.c_str());
        return plat::Status::Failed(strWhy);
    }
    if (nNamed < 0 || nNamed == m_nFileNo) return {};
    CString strWhy;
    strWhy.Format("the CSV file is of file %ld (\"%s\"); the target %s is file %d (%s)", nNamed, strName.GetString(),
                  m_strTargetName.GetString(), m_nFileNo, strTarget.GetString());
    return plat::Status::Failed(strWhy);
}

bool CCsvImportLayout::CheckRecord(CStringArray& fields, CCsvFault* pFault) {
    const Form formBefore = m_form;
    const bool bFits = CheckFields(fields, pFault);
    // Only a record that fits decides the form of the records after it.
    if (!bFits) m_form = formBefore;
    return bFits;
}

bool CCsvImportLayout::CheckFields(CStringArray& fields, CCsvFault* pFault) {
    CCsvFault count;
    const bool bCount = CheckFieldCount(static_cast<int>(fields.GetSize()), &count);
    // The number is followed even in a record of the wrong size, so that the
    // records after it are measured against it.
    CCsvFault number;
    const bool bNumber = fields.GetSize() == 0 || CheckRecordNumber(fields[0], &number);
    if (!bCount) {
        *pFault = count;
        return false;
    }
    if (!bNumber) {
        *pFault = number;
        return false;
    }
    int nIndex = 1;
    for (const Field& field : m_fields) {
        if (m_form == FORM_BASE && !field.bBase) continue;
        if (!CheckValue(field, fields[nIndex], pFault)) {
            pFault->nField = nIndex + 1;
            return false;
        }
        ++nIndex;
    }
    return true;
}

bool CCsvImportLayout::CheckFieldCount(int nCount, CCsvFault* pFault) {
    const int nAll = 1 + static_cast<int>(m_fields.size());
    const int nBase = 1 + m_nBaseCount;
    // Only a file that is merged field by field can take its base fields
    // alone; a data file replaces the program file whole.
    const bool bBaseForm = !m_bDataFile && m_nBaseCount > 0 && nBase != nAll;
    if (m_form == FORM_UNKNOWN) {
        if (nCount == nAll) {
            m_form = FORM_ALL;
            return true;
        }
        if (bBaseForm && nCount == nBase) {
            m_form = FORM_BASE;
            return true;
        }
    } else if (nCount == (m_form == FORM_ALL ? nAll : nBase)) {
        return true;
    }
    // The words are made only for a record that does not fit: a million
    // records that do would each have formatted them for nothing.
    CString strTakes;
    if (m_form == FORM_BASE) {
        strTakes.Format("the records before it have %d (the record number and the %d base fields)", nBase,
                        nBase - 1);
    } else {
        strTakes.Format("file %d takes %d (the record number and its %d fields)", m_nFileNo, nAll, nAll - 1);
        if (m_form == FORM_UNKNOWN && bBaseForm) {
            strTakes.AppendFormat(" or %d (the record number and its %d base fields)", nBase, nBase - 1);
        }
    }
    CString strWhy;
    strWhy.Format("the record has %d fields; %s", nCount, strTakes.GetString());
    return Fault(pFault, 0, strWhy, CString("the record has another number of fields: ") + strTakes);
}

bool CCsvImportLayout::CheckRecordNumber(CString& strNumber, CCsvFault* pFault) {
    CString strWhy;
    if (!AllDigits(strNumber)) {
        strWhy.Format("\"%s\" is not a record number", strNumber.GetString());
        return Fault(pFault, 1, strWhy, "the value is not a record number", strNumber);
    }
    // A data file without records numbers them as its first record does.
    const int nWidth = m_nNumberWidth > 0                            ? m_nNumberWidth
                       : strNumber.GetLength() < kMinNumberWidth    ? kMinNumberWidth
                       : strNumber.GetLength() <= kMaxNumberWidth  ? strNumber.GetLength()
                                                                     : kMaxNumberWidth;
    if (strNumber.GetLength() > nWidth) {
        // Followed all the same, so that the records after it are measured
        // against it.
        m_nLastNumber = std::strtol(strNumber.GetString(), nullptr, 10);
        strWhy.Format("the record number \"%s\" has %d digits; %s numbers its records with %d", strNumber.GetString(),
                      strNumber.GetLength(), m_strTargetName.GetString(), nWidth);
        CString strKind;
        strKind.Format("the record number has more than the %d digits %s numbers its records with", nWidth,
                       m_strTargetName.GetString());
        return Fault(pFault, 1, strWhy, strKind, strNumber);
    }
    // A spreadsheet drops the leading zeros of a number.
    while (strNumber.GetLength() < nWidth) strNumber.Insert(0, '0');
    m_nNumberWidth = nWidth;
    const long nNumber = std::strtol(strNumber.GetString(), nullptr, 10);
    const long nExpected = m_nLastNumber + 1;
    // The next record is measured against this one, so that one missing or
    // extra record is reported once, not for every record after it.
    m_nLastNumber = nNumber;
    if (nNumber != nExpected) {
        strWhy.Format("record number %s where %0*ld comes next", strNumber.GetString(), m_nNumberWidth, nExpected);
        return Fault(pFault, 1, strWhy, "record numbers out of order", strNumber);
    }
    if (m_nRecordLimit > 0 && nNumber > m_nRecordLimit) {
        strWhy.Format("record %ld is past the %ld records of file %d", nNumber, m_nRecordLimit, m_nFileNo);
        CString strKind;
        strKind.Format("records past the %ld records of file %d", m_nRecordLimit, m_nFileNo);
        return Fault(pFault, 0, strWhy, strKind);
    }
    return true;
}

bool CCsvImportLayout::CheckValue(const Field& field, CString& strValue, CCsvFault* pFault) const {
    const char* pszCarried = nullptr;
    if (strValue.Find('"') >= 0) {
        pszCarried = "a double quotation mark";
    } else if (strValue.Find(',') >= 0) {
        pszCarried = "a comma";
    } else if (strValue.FindOneOf("\r\n") >= 0) {
        pszCarried = "a line break";
    }
    CString strWhy;
    if (pszCarried) {
        strWhy.Format("a program file cannot hold %s in a value", pszCarried);
        return Fault(pFault, 0, strWhy, strWhy, strValue);
    }
    const char* pszUnit = field.bData ? "hexadecimal digits" : "bytes";
    if (strValue.GetLength() > field.nWidth) {
        strWhy.Format("the value has %d %s; field number %d takes %d", strValue.GetLength(), pszUnit, field.nFieldNo,
                      field.nWidth);
        CString strKind;
        strKind.Format("the value is longer than the %d %s of field number %d", field.nWidth, pszUnit, field.nFieldNo);
        return Fault(pFault, 0, strWhy, strKind, strValue);
    }
    if (strValue.GetLength() < field.nWidth) {
        // Only digits alone say what the dropped zeros were; a text keeps
        // its blanks on the right.
        if (field.bData && !AllDigits(strValue)) {
            strWhy.Format("the value has %d of the %d hexadecimal digits of field number %d, and only digits alone "
                          "are filled up with zeros",
                          strValue.GetLength(), field.nWidth, field.nFieldNo);
            CString strKind;
            strKind.Format("the value is shorter than the %d hexadecimal digits of field number %d and not digits alone",
                           field.nWidth, field.nFieldNo);
            return Fault(pFault, 0, strWhy, strKind, strValue);
        }
        const int nMissing = field.nWidth - strValue.GetLength();
        if (field.bData) {
            strValue = CString('0', nMissing) + strValue;
        } else {
            strValue += CString(' ', nMissing);
        }
    }
    if (field.bData && !AllUpperHex(strValue)) {
        strWhy.Format("field number %d holds upper-case hexadecimal digits (0-9, A-F) only", field.nFieldNo);
        return Fault(pFault, 0, strWhy, strWhy, strValue);
    }
    return true;
}

int CCsvImportLayout::PlaceOfField(int nFieldNo) const {
    int nPlace = 1;
    for (const Field& field : m_fields) {
        if (m_form == FORM_BASE && !field.bBase) continue;
        ++nPlace;
        if (field.nFieldNo == nFieldNo) return nPlace;
    }
    return 0;
}
