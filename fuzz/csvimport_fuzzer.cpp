// CSV import: any bytes as the CSV file a user picks to bring back into a
// program file of the active store of a tiny model, the way the
// application does it: open dialog, conversion, range dialog, merge.
//
// The first byte is the mode: bit 0 the range the user picks (0 all, 1
// base), bits 1 to 3 the program file (CImportRoot::Pick: a data file, the
// order-entry side, the file without base fields), bit 4 an error list
// attached, bit 5 an archive attached whose binary check passes, or with
// bit 6 too refuses, bit 7 the double-byte code page 932 as the system's
// ANSI code page (else 1252). The rest is the CSV file.
//
// Held to: a failure leaves the program file byte for byte as before and
// shows one message box and says why; a success shows none and leaves the
// program file with its preamble and nothing but sound record lines (for a
// file that is not a data file also its size and record count), holding
// the CSV file's values where the range puts them and everything else as
// before, and an empty error list; a refused binary check is a failure; the CSV file
// never changes; no backup, converted (SEC) or binary (SEB) file or any
// other is left in the temporary folder or beside the program file; no
// dialog but the open and range dialogs, each at most once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "CFuzzScratch.h"
#include "CImportRoot.h"
#include "CImportUser.h"
#include "FuzzCheck.h"
#include "KW53csv/CErrDataInfo.h"
#include "KW53csv/CKW53csvArchiveBase.h"
#include "KW53csv/CKW53csvImport.h"
#include "KW53ScsvUni/KW53ScsvUni.h"
#include "platform/codepage.h"

namespace {

// An archive whose binary check gives a fixed answer; it notes that it was
// asked and whether its binary file was there to be written.
class CFixedArchive : public CKW53csvArchiveBase {
public:
    explicit CFixedArchive(int nAnswer) : m_nAnswer(nAnswer) {}
    int PackBinFile(const char* binFile, const char* /*text*/, int /*fileNo*/) override {
        ++m_nCalls;
        m_bBinFileThere = std::filesystem::exists(binFile);
        return m_nAnswer;
    }
    int m_nAnswer;
    int m_nCalls = 0;
    bool m_bBinFileThere = false;
};

CString ArchiveError(CKW53csvArchiveBase*) { return "record 1 field 2: refused by the check"; }

typedef std::vector<std::string> Fields;

// The fields of the record the parser holds, each text in the ANSI code
// page; false when one has no ANSI form.
bool TakeFields(const char* pBuffer, long nSize, long nColumns, Fields* pFields) {
    pFields->clear();
    long nOffset = 0;
    for (long n = 0; n < nColumns && nOffset + SCSV_ENTRY_HEAD <= nSize; ++n) {
        Scsv_EntryHead head;
        std::memcpy(&head, pBuffer + nOffset, sizeof head);
        if (head.nKind == SCSV_KIND_END) break;
        std::u16string strWide;
        for (std::uint32_t i = 0; head.nNotEmpty != 0 && i + 1 < head.nBytes; i += 2) {
            char16_t ch;
            std::memcpy(&ch, pBuffer + nOffset + SCSV_ENTRY_HEAD + i, sizeof ch);
            if (ch == 0) break;
            strWide.push_back(ch);
        }
        bool bUsedDefault = false;
        pFields->push_back(plat::Utf16ToAnsi(strWide, '?', &bUsedDefault));
        if (bUsedDefault) return false;
        nOffset += SCSV_ENTRY_HEAD + static_cast<long>(head.nBytes);
    }
    return true;
}

// The data records of the CSV file as an import takes them: read through
// the parser, without the preamble records (up to three leading ones whose
// first field is the letter C, H or F) and blank ones. False when the file
// cannot be read that way.
bool DataRecords(const std::string& strPath, std::vector<Fields>* pRecords) {
    pRecords->clear();
    const std::u16string strWide = plat::AnsiToUtf16(strPath);
    Scsv_DefsTag defs{strWide.c_str(), 4, 3, 1, 0x00010001, 0x002C, 0x0022, 0x0D0A, 0};
    const long nHandle = Scsv_Open(&defs, 0);
    if (nHandle < 0) return false;
    Scsv_Buffer_tag buffer{};
    bool bRead = true;
    int nPreamble = 0;
    for (;;) {
        const long nColumns = Scsv_GetColumnCnt(nHandle);
        const long nSize = Scsv_GetLineSize(nHandle);
        long nFilled = 0;
        if (nColumns < 0 || nSize < SCSV_ENTRY_HEAD ||
            nAllocBuffer(nullptr, &buffer, static_cast<unsigned long>(nSize)) != 0) {
            bRead = false;
            break;
        }
        const int nResult = Scsv_Read(nHandle, buffer.pMemory, nSize, &nFilled);
        if (nResult != 1) {
            bRead = nResult == 0;
            break;
        }
        Fields fields;
        if (!TakeFields(buffer.pMemory, nSize, nColumns, &fields)) {
            bRead = false;
            break;
        }
        if (pRecords->empty() && nPreamble < 3 && !fields.empty() && fields[0].size() == 1 &&
            std::strchr("CHFchf", fields[0][0]) != nullptr && fields[0][0] != '\0') {
            ++nPreamble;
            continue;
        }
        if (fields.empty() || (fields.size() == 1 && fields[0].empty())) {
            // A blank record ends the preamble as any other does.
            nPreamble = 3;
            continue;
        }
        pRecords->push_back(fields);
    }
    Scsv_FreeBuffer(&buffer);
    Scsv_Close(nHandle);
    return bRead;
}

// What the program file must hold after an import of the records that
// succeeded: a data file its preamble and the records; any other file
// record i below both counts with the values of CSV record i (all of them,
// or its base values alone) and every other byte as before.
std::string ImportedProgram(const CImportTarget& t, const std::vector<Fields>& records, bool bBaseMerge) {
    const std::size_t nAll = 1 + t.widths.size();
    if (t.bDataFile) {
        std::string strFile = t.strProgram.substr(0, t.nPreamble);
        for (const Fields& fields : records) {
            strFile += fields[0];
            for (std::size_t k = 1; k < fields.size(); ++k) strFile += ",\"" + fields[k] + "\"";
            strFile += "\r\n";
        }
        return strFile;
    }
    std::string strFile = t.strProgram;
    const std::size_t nLength = (t.strProgram.size() - t.nPreamble) / static_cast<std::size_t>(t.nRecords);
    for (std::size_t i = 0; i < records.size() && i < static_cast<std::size_t>(t.nRecords); ++i) {
        const Fields& fields = records[i];
        const bool bAllForm = fields.size() == nAll;
        KW53_FUZZ_CHECK(bAllForm || bBaseMerge);
        std::size_t nColumn = t.nPreamble + i * nLength + static_cast<std::size_t>(t.nNumberWidth) + 2;
        for (std::size_t k = 0, nField = 1; k < t.widths.size(); ++k) {
            const bool bTaken = bAllForm || t.base[k];
            if (bTaken && (!bBaseMerge || t.base[k])) strFile.replace(nColumn, fields[nField].size(), fields[nField]);
            nField += bTaken ? 1 : 0;
            nColumn += static_cast<std::size_t>(t.widths[k]) + 3;
        }
    }
    return strFile;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    if (nSize < 1) return 0;
    const CImportRoot& root = CImportRoot::Get();
    static CImportUser user;
    const unsigned char byMode = pData[0];
    const CImportTarget& target = root.Pick(byMode);
    const bool bBaseMerge = target.MergesBase((byMode & 1) != 0);
    const std::string strCsv = CFuzzScratch::Get().WriteFile("csv/input.csv", pData + 1, nSize - 1);
    const std::string strCsvBytes(reinterpret_cast<const char*>(pData + 1), nSize - 1);
    root.ResetTargets();
    const std::string strFolder = std::filesystem::path(target.strPath).parent_path().string();
    const std::vector<std::string> folderBefore = CImportRoot::List(strFolder);

    KW53_FUZZ_CHECK(::setenv("KW53_ANSI_CODEPAGE", (byMode & 0x80) ? "932" : "1252", 1) == 0);
    user.Answer((byMode & 1) != 0, strCsv);
    CKW53csvImport import(target.nFileNo, target.bOes ? 1 : 0);
    CErrDataInfo errors;
    if (byMode & 0x10) import.SetErrDataInfo(&errors);
    CFixedArchive archive((byMode & 0x40) ? 0 : 1);
    if (byMode & 0x20) import.SetArchiveBase(&archive, ArchiveError);
    const int bDone = import.ImportExecute();

    KW53_FUZZ_CHECK(bDone == 0 || bDone == 1);
    KW53_FUZZ_CHECK(user.m_nStuck == 0 && user.m_nOtherDialogs == 0);
    KW53_FUZZ_CHECK(user.m_nFileDialogs == 1 && user.m_nRangeDialogs <= 1);
    const std::string strAfter = CFuzzScratch::ReadFile(target.strPath);
    if (bDone) {
        KW53_FUZZ_CHECK(import.GetErrorText().IsEmpty());
        KW53_FUZZ_CHECK(user.m_nMessageBoxes == 0 && user.m_nRangeDialogs == 1);
        KW53_FUZZ_CHECK((byMode & 0x60) != 0x60);
        KW53_FUZZ_CHECK(archive.m_nCalls == ((byMode & 0x20) ? 1 : 0));
        KW53_FUZZ_CHECK(archive.m_nCalls == 0 || archive.m_bBinFileThere);
        KW53_FUZZ_CHECK(errors.GetNextErrMsg().IsEmpty());
        const long nRecords = CImportRoot::SoundRecords(target, strAfter);
        KW53_FUZZ_CHECK(nRecords >= 1);
        if (!target.bDataFile) {
            KW53_FUZZ_CHECK(strAfter.size() == target.strProgram.size() && nRecords == target.nRecords);
        }
        std::vector<Fields> records;
        KW53_FUZZ_CHECK(DataRecords(strCsv, &records));
        KW53_FUZZ_CHECK(strAfter == ImportedProgram(target, records, bBaseMerge));
    } else {
        KW53_FUZZ_CHECK(strAfter == target.strProgram);
        KW53_FUZZ_CHECK(!import.GetErrorText().IsEmpty());
        KW53_FUZZ_CHECK(user.m_nMessageBoxes == 1);
    }
    KW53_FUZZ_CHECK(CFuzzScratch::ReadFile(strCsv) == strCsvBytes);
    KW53_FUZZ_CHECK(CImportRoot::List(strFolder) == folderBefore);
    KW53_FUZZ_CHECK(CImportRoot::TempLeftovers().empty());
    return 0;
}
