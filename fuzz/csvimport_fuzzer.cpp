// CSV import: any bytes as the CSV file a user picks to bring back into a
// program file of the active store of a tiny model, the way the
// application does it: open dialog, conversion, range dialog, merge.
//
// The first byte is the mode: bit 0 the range the user picks (0 all, 1
// base), bits 1 to 3 the program file (CImportRoot::Pick: a data file, the
// order-entry side, the file without base fields), bit 4 an error list
// attached, bit 5 an archive attached whose binary check passes, or with
// bit 6 too refuses. The rest is the CSV file.
//
// Held to: a failure leaves the program file byte for byte as before and
// shows one message box and says why; a success shows none and leaves the
// program file with its preamble and nothing but sound record lines (for a
// file that is not a data file also its size and record count) and an
// empty error list; a refused binary check is a failure; the CSV file
// never changes; no backup, converted (SEC) or binary (SEB) file or any
// other is left in the temporary folder or beside the program file; no
// dialog but the open and range dialogs, each at most once.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "CFuzzScratch.h"
#include "CImportRoot.h"
#include "CImportUser.h"
#include "FuzzCheck.h"
#include "KW53csv/CErrDataInfo.h"
#include "KW53csv/CKW53csvArchiveBase.h"
#include "KW53csv/CKW53csvImport.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    if (nSize < 1) return 0;
    const CImportRoot& root = CImportRoot::Get();
    static CImportUser user;
    const unsigned char byMode = pData[0];
    const CImportTarget& target = root.Pick(byMode);
    const std::string strCsv = CFuzzScratch::Get().WriteFile("csv/input.csv", pData + 1, nSize - 1);
    const std::string strCsvBytes(reinterpret_cast<const char*>(pData + 1), nSize - 1);
    root.ResetTargets();
    const std::string strFolder = std::filesystem::path(target.strPath).parent_path().string();
    const std::vector<std::string> folderBefore = CImportRoot::List(strFolder);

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
    } else {
        KW53_FUZZ_CHECK(strAfter == target.strProgram);
        KW53_FUZZ_CHECK(!import.GetErrorText().IsEmpty());
        KW53_FUZZ_CHECK(user.m_nMessageBoxes == 1);
    }
    KW53_FUZZ_CHECK(CFuzzScratch::ReadFile(strCsv) == strCsvBytes);
    KW53_FUZZ_CHECK(CImportRoot::List(strFolder) == folderBefore);
    KW53_FUZZ_CHECK(CImportRoot::List(root.GetTempFolder()).empty());
    return 0;
}
