// The merge of the text import: whole records (all range) or the base
// fields (base range) of the source over the destination, and the base
// field table from the model's definitions. Nothing is written before the
// whole source has been checked; the destination is then replaced in one
// step.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ImportText.h"
#include "KW53ini/CKW53iniFILE_IMPORT.h"
#include "KW53ini/CKW53iniFILExxxx.h"
#include "KW53ini/CKW53iniOesFILE_IMPORT.h"
#include "KW53ini/CKW53iniOesFILExxxx.h"
#include "KW53txt/CKW53txtImport.h"
#include "KW53txt/CKW53txtPgmFileRW.h"
#include "RecordCheck.h"
#include "platform/status.h"
#include "platform/winerror.h"
#include "platform/winfile.h"

namespace {

// The flag picks the concrete reader here, so the merge can work through the common base type for
// both kinds. The unique_ptr deletes through that base, which therefore needs a virtual
// destructor. Lack of memory gives a null pointer, not an exception, so callers must test the
// result.
std::unique_ptr<CKW53iniRegOesFILExxxx> NewFieldReader(const char* pszModel, int nStoreNo, int bOes) {
    if (bOes) return std::unique_ptr<CKW53iniRegOesFILExxxx>(new (std::nothrow) CKW53iniOesFILExxxx(pszModel, nStoreNo, 1));
    return std::unique_ptr<CKW53iniRegOesFILExxxx>(new (std::nothrow) CKW53iniFILExxxx(pszModel, nStoreNo, 0));
}

// Must get the same model, store and flag as NewFieldReader: the field numbers read by the one are
// looked up in the other.
std::unique_ptr<CKW53iniRegOesFILE_IMPORT> NewImportReader(const char* pszModel, int nStoreNo, int bOes) {
    if (bOes) {
        return std::unique_ptr<CKW53iniRegOesFILE_IMPORT>(new (std::nothrow) CKW53iniOesFILE_IMPORT(pszModel, nStoreNo, 1));
    }
    return std::unique_ptr<CKW53iniRegOesFILE_IMPORT>(new (std::nothrow) CKW53iniFILE_IMPORT(pszModel, nStoreNo, 0));
}

// The field definitions of a file; null when there are none or no memory.
std::unique_ptr<FIELD_INFO[]> ReadFields(const CKW53iniRegOesFILExxxx& reader, int nFileNo, int nCount) {
    std::unique_ptr<FIELD_INFO[]> fields(new (std::nothrow) FIELD_INFO[static_cast<std::size_t>(nCount)]);
    if (!fields) return nullptr;
    // A short read counts as a failure: the loops over the result run to nCount and would
    // otherwise use entries that were not filled.
    if (reader.GetPGMFileField(nFileNo, fields.get(), nCount, 0) != nCount) return nullptr;
    return fields;
}

// Why a program file could not be read, as near as the system tells.
CString ReadFailure(const char* pszPath, const CKW53txtPgmFileRW& file) {
    CString strWhy;
    // The failed read leaves no reason behind, so the cause is probed afterwards: path, folder,
    // memory, opening, and last the content. The answer describes the file as it is now, which may
    // differ from the moment of the read.
    const DWORD dwAttributes = GetFileAttributesA(pszPath);
    if (dwAttributes == INVALID_FILE_ATTRIBUTES) {
        strWhy.Format("Cannot read %s: %s.", pszPath, kw53txt::SystemText(GetLastError()).GetString());
    } else if (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        strWhy.Format("Cannot read %s: it is a folder.", pszPath);
    } else if (!file.m_pBuffer && file.m_nFileSize > 0) {
        strWhy.Format("Cannot read %s: not enough memory for %u bytes.", pszPath, file.m_nFileSize);
    } else {
        // Attributes can be readable while the file is not, for instance when another process has
        // it open for writing. Only a real open brings out that error; nothing is read through the
        // handle.
        HANDLE hFile = CreateFileA(pszPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
        if (hFile == INVALID_HANDLE_VALUE) {
            strWhy.Format("Cannot read %s: %s.", pszPath, kw53txt::SystemText(GetLastError()).GetString());
        } else {
            CloseHandle(hFile);
            strWhy.Format("Cannot read %s: it holds no program records (no line begins with record number 1).",
                          pszPath);
        }
    }
    return strWhy;
}

}  // namespace

plat::Status CKW53txtImport::ReadForMerge(CKW53txtPgmFileRW& file) {
    if (file.ReadPgmFile() == 1) return {};
    return plat::Status::Failed(ReadFailure(file.m_szPath, file));
}

plat::Status CKW53txtImport::ReadDestination(const char* dst, std::shared_ptr<CKW53txtPgmFileRW>* ppTarget) {
    std::shared_ptr<CKW53txtPgmFileRW> pTarget = std::move(m_pDestinationRead);
    if (!pTarget || std::strcmp(pTarget->m_szPath, dst) != 0) {
        pTarget = std::make_shared<CKW53txtPgmFileRW>(dst);
        if (plat::Status s = ReadForMerge(*pTarget); !s) return s;
    }
    NoteRead(std::string_view(pTarget->m_pBuffer, pTarget->m_nFileSize));
    *ppTarget = std::move(pTarget);
    return {};
}

plat::Status CKW53txtImport::Written(const CKW53txtPgmFileRW& target) {
    NoteWritten(std::string_view(target.m_pBuffer, target.m_nFileSize));
    return {};
}

plat::Status CKW53txtImport::ReadAllRange(const char* src, const char* dst) {
    std::optional<CKW53txtPgmFileRW> pSource(std::in_place, src);
    CKW53txtPgmFileRW& source = *pSource;
    if (plat::Status s = ReadForMerge(source); !s) return s;
    std::shared_ptr<CKW53txtPgmFileRW> pTarget;
    if (plat::Status s = ReadDestination(dst, &pTarget); !s) return s;
    CKW53txtPgmFileRW& target = *pTarget;

    CString strWhy;
    if (source.m_nFieldCount != target.m_nFieldCount) {
        strWhy.Format("%s does not have the record layout of %s: %d values per record, expected %d.", src, dst,
                      source.m_nFieldCount, target.m_nFieldCount);
        return Refuse(strWhy);
    }
    if (source.m_nRecordLength != target.m_nRecordLength) {
        strWhy.Format("%s does not have the record layout of %s: record length %u, expected %u.", src, dst,
                      source.m_nRecordLength, target.m_nRecordLength);
        return Refuse(strWhy);
    }
    // Whole records are copied by position: their values must lie where the
    // destination has its own.
    if (const plat::Status frame = kw53txt::CheckFrameRecord(target); !frame) {
        return Refuse(CString(dst) + ": " + frame.GetWhyText() + ".");
    }
    if (const plat::Status records = kw53txt::CheckRecords(source, target.m_nRecordLength, target.m_nNumberWidth,
                                                           target.m_pBuffer + target.m_nDataOffset);
        !records) {
        return Refuse(CString(src) + ": " + records.GetWhyText() + ".");
    }

    // Equal counts take the source's rest after the last record too; the
    // amount never passes either file's data part.
    const std::uint32_t nSourceData = source.m_nFileSize - source.m_nDataOffset;
    const std::uint32_t nTargetData = target.m_nFileSize - target.m_nDataOffset;
    std::uint32_t nAmount = source.m_nRecordCount == target.m_nRecordCount
                                ? nSourceData
                                : target.m_nRecordLength * std::min(source.m_nRecordCount, target.m_nRecordCount);
    nAmount = std::min({nAmount, nSourceData, nTargetData});
    std::memcpy(target.m_pBuffer + target.m_nDataOffset, source.m_pBuffer + source.m_nDataOffset, nAmount);
    // Its memory is the digest's.
    pSource.reset();

    if (target.WritePgmFile() == 1) return Written(target);
    strWhy.Format("Cannot write %s: %s.", dst, kw53txt::SystemText(GetLastError()).GetString());
    return plat::Status::Failed(strWhy);
}

plat::Status CKW53txtImport::ReadBaseRange(const char* src, const char* dst) {
    std::optional<CKW53txtPgmFileRW> pSource(std::in_place, src);
    CKW53txtPgmFileRW& source = *pSource;
    if (plat::Status s = ReadForMerge(source); !s) return s;
    std::shared_ptr<CKW53txtPgmFileRW> pTarget;
    if (plat::Status s = ReadDestination(dst, &pTarget); !s) return s;
    CKW53txtPgmFileRW& target = *pTarget;
    if (plat::Status s = CreateBaseFieldInfo(static_cast<unsigned long>(target.m_nNumberWidth)); !s) return s;

    // A source of the destination's field count has its layout; any other
    // holds the base fields alone, one after the other.
    const bool bPacked = source.m_nFieldCount != target.m_nFieldCount;
    std::uint64_t nSumOfWidths = 0;
    for (int k = 0; k < m_nBaseFieldCount; ++k) nSumOfWidths += static_cast<std::uint64_t>(m_pBaseFields[k].nLength);
    const std::uint64_t nExpected =
        bPacked ? kw53txt::RecordLineLength(target.m_nNumberWidth, nSumOfWidths,
                                            static_cast<std::uint64_t>(m_nBaseFieldCount))
                : target.m_nRecordLength;
    CString strWhy;
    if (!bPacked && source.m_nRecordLength != target.m_nRecordLength) {
        strWhy.Format("%s does not have the record layout of %s: record length %u, expected %u.", src, dst,
                      source.m_nRecordLength, target.m_nRecordLength);
        return Refuse(strWhy);
    }
    if (nExpected > 0xFFFFFFFFu) return Refuse("The base fields do not fit in a record line.");
    // The base columns of the destination are written into: its records
    // must be where its layout says too, and a source of its layout has its
    // values where it has them; a packed one has the base fields' widths.
    if (const plat::Status frame = kw53txt::CheckFrameRecord(target); !frame) {
        return Refuse(CString(dst) + ": " + frame.GetWhyText() + ".");
    }
    std::string strFrame;
    if (bPacked) {
        std::vector<std::int32_t> widths;
        for (int k = 0; k < m_nBaseFieldCount; ++k) widths.push_back(m_pBaseFields[k].nLength);
        strFrame = kw53txt::MakeFrameLine(target.m_nNumberWidth, widths);
    } else {
        strFrame.assign(target.m_pBuffer + target.m_nDataOffset, target.m_nRecordLength);
    }
    if (const plat::Status records = kw53txt::CheckRecords(source, static_cast<std::uint32_t>(nExpected),
                                                           target.m_nNumberWidth, strFrame.c_str());
        !records) {
        return Refuse(CString(src) + ": " + records.GetWhyText() + ".");
    }
    if (plat::Status s = CheckBaseColumns(source, target, bPacked); !s) return s;
    if (const plat::Status records = kw53txt::CheckRecords(target, target.m_nRecordLength, target.m_nNumberWidth,
                                                           target.m_pBuffer + target.m_nDataOffset);
        !records) {
        return Refuse(CString(dst) + ": " + records.GetWhyText() + ".");
    }

    const std::uint32_t nCount = std::min(source.m_nRecordCount, target.m_nRecordCount);
    for (std::uint32_t i = 0; i < nCount; ++i) {
        const char* pFrom = source.m_pBuffer + source.m_nDataOffset + std::size_t{i} * source.m_nRecordLength;
        char* pTo = target.m_pBuffer + target.m_nDataOffset + std::size_t{i} * target.m_nRecordLength;
        std::int64_t nColumn = target.m_nNumberWidth + 2;
        for (int k = 0; k < m_nBaseFieldCount; ++k) {
            const BASEFIELDINFO& field = m_pBaseFields[k];
            const std::int64_t nFrom = bPacked ? nColumn : field.nOffset;
            std::memcpy(pTo + field.nOffset, pFrom + nFrom, static_cast<std::size_t>(field.nLength));
            nColumn += field.nLength + 3;
        }
    }
    pSource.reset();

    if (target.WritePgmFile() == 1) return Written(target);
    strWhy.Format("Cannot write %s: %s.", dst, kw53txt::SystemText(GetLastError()).GetString());
    return plat::Status::Failed(strWhy);
}

// A definition that does not match the file would put a column past the
// line: the merge would copy CR LF and the next record into a value.
plat::Status CKW53txtImport::CheckBaseColumns(const CKW53txtPgmFileRW& src, const CKW53txtPgmFileRW& dst, bool bPacked) {
    std::int64_t nColumn = dst.m_nNumberWidth + 2;
    for (int k = 0; k < m_nBaseFieldCount; ++k) {
        const BASEFIELDINFO& field = m_pBaseFields[k];
        const std::int64_t nFrom = bPacked ? nColumn : field.nOffset;
        nColumn += field.nLength + 3;
        // The value and its closing quote lie before the CR LF.
        const bool bInTarget = field.nOffset + std::int64_t{field.nLength} + 1 <= std::int64_t{dst.m_nRecordLength} - 2;
        const bool bInSource = nFrom + std::int64_t{field.nLength} + 1 <= std::int64_t{src.m_nRecordLength} - 2;
        if (bInTarget && bInSource) {
            // The definition's columns must be where the file holds its
            // values, or the copy would write over a quote or a comma.
            const char* pFirst = dst.m_pBuffer + dst.m_nDataOffset;
            if (pFirst[field.nOffset - 1] == '"' && pFirst[field.nOffset + field.nLength] == '"') continue;
            CString strWhy;
            strWhy.Format("Base field %d (column %lld, width %d) is not where the record lines of %s hold a value.",
                          field.nFieldNo, static_cast<long long>(field.nOffset + 1), field.nLength, dst.m_szPath);
            return Refuse(strWhy);
        }
        CString strWhy;
        strWhy.Format("Base field %d (column %lld, width %d) lies outside the record line of %s (length %u).",
                      field.nFieldNo, static_cast<long long>(bInTarget ? nFrom + 1 : field.nOffset + 1),
                      field.nLength, bInTarget ? src.m_szPath : dst.m_szPath,
                      bInTarget ? src.m_nRecordLength : dst.m_nRecordLength);
        return Refuse(strWhy);
    }
    return {};
}

plat::Status CKW53txtImport::CreateBaseFieldInfo(unsigned long numberWidth) {
    delete[] m_pBaseFields;
    m_pBaseFields = nullptr;
    m_nBaseFieldCount = 0;
    CString strWhy;

    std::unique_ptr<CKW53iniRegOesFILExxxx> fieldReader = NewFieldReader(m_szModelName, m_nStoreNo, m_bOes);
    if (!fieldReader) return plat::Status::Failed(kw53txt::NoMemoryText());
    if (!fieldReader->IsLoaded()) {
        strWhy.Format("The field definitions of model %s could not be read: %s", m_szModelName,
                      fieldReader->GetErrorText());
        return plat::Status::Failed(strWhy);
    }
    const int nFields = fieldReader->GetPGMFieldCnt(m_nFileNo);
    if (nFields < 1) {
        strWhy.Format("File %d has no fields in the definitions of model %s.", m_nFileNo, m_szModelName);
        return plat::Status::Failed(strWhy);
    }
    std::unique_ptr<FIELD_INFO[]> fields = ReadFields(*fieldReader, m_nFileNo, nFields);
    std::unique_ptr<CKW53iniRegOesFILE_IMPORT> importReader = NewImportReader(m_szModelName, m_nStoreNo, m_bOes);
    if (!fields || !importReader) return plat::Status::Failed(kw53txt::NoMemoryText());
    if (!importReader->IsLoaded()) {
        strWhy.Format("The import definitions of model %s could not be read: %s", m_szModelName,
                      importReader->GetErrorText());
        return plat::Status::Failed(strWhy);
    }

    int nBase = 0;
    for (int i = 0; i < nFields; ++i) nBase += importReader->IsBaseField(fields[i].fieldNo) == 1 ? 1 : 0;
    if (nBase == 0) {
        strWhy.Format("File %d of model %s has no base field, so only all fields can be read.", m_nFileNo,
                      m_szModelName);
        return plat::Status::Failed(strWhy);
    }
    m_pBaseFields = new (std::nothrow) BASEFIELDINFO[static_cast<std::size_t>(nBase)];
    if (!m_pBaseFields) return plat::Status::Failed(kw53txt::NoMemoryText());

    // A value's column: the number, then for each field before it a comma,
    // its value between double quotes.
    std::int64_t nColumn = static_cast<std::int64_t>(numberWidth) + 1;
    for (int i = 0; i < nFields; ++i) {
        const FIELD_INFO& field = fields[i];
        if (field.width < 1 || nColumn + 1 + field.width > 0x7FFFFFFF) {
            delete[] m_pBaseFields;
            m_pBaseFields = nullptr;
            strWhy.Format("Field %d of file %d of model %s has no usable width (%d).", field.fieldNo, m_nFileNo,
                          m_szModelName, field.width);
            return plat::Status::Failed(strWhy);
        }
        if (importReader->IsBaseField(field.fieldNo) == 1) {
            m_pBaseFields[m_nBaseFieldCount++] = {field.fieldNo, static_cast<std::int32_t>(nColumn + 1), field.width};
        }
        nColumn += field.width + 3;
    }
    return {};
}

// SelectRange hands the result to the dialog as its all-only flag. When the fields or a reader
// cannot be had the answer is 1, since the base range needs them. Without the OES flag it is 0
// with nothing read, and a file lacking base fields is refused later by CreateBaseFieldInfo.
int CKW53txtImport::IsRangeAllOnly() {
    if (!m_bOes) return 0;
    std::unique_ptr<CKW53iniRegOesFILExxxx> fieldReader = NewFieldReader(m_szModelName, m_nStoreNo, 1);
    if (!fieldReader) return 1;
    const int nFields = fieldReader->GetPGMFieldCnt(m_nFileNo);
    if (nFields < 1) return 1;
    std::unique_ptr<FIELD_INFO[]> fields = ReadFields(*fieldReader, m_nFileNo, nFields);
    std::unique_ptr<CKW53iniRegOesFILE_IMPORT> importReader = NewImportReader(m_szModelName, m_nStoreNo, 1);
    if (!fields || !importReader) return 1;
    for (int i = 0; i < nFields; ++i) {
        if (importReader->IsBaseField(fields[i].fieldNo) == 1) return 0;
    }
    return 1;
}
