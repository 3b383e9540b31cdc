// Text import: any bytes as the source program file merged into a fixed,
// valid destination of a tiny model, the way a caller does it: backup,
// merge, then the backup removed on success or put back on a failure.
//
// The first byte is the mode: bit 0 the range the user picks (0 all, 1
// base), bit 1 a data file copied whole, bit 2 the order-entry side, bit 3
// the file without base fields (CImportRoot::Pick). The rest is the source.
//
// Held to: a failure leaves the destination byte for byte as before and
// says why (never a cancel the user did not give); a success leaves it with
// its preamble, size and record count, every record a sound record line,
// the values outside the base fields untouched by a base-range merge, and a
// data file equal to the source; no dialog but the range dialog, no message
// box, no backup or other file left beside it or in the temporary folder.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "CFuzzScratch.h"
#include "CImportRoot.h"
#include "CImportUser.h"
#include "FuzzCheck.h"
#include "KW53txt/CKW53txtImport.h"

namespace {

// The values of the record lines of a sound file of t, record after record.
std::vector<std::string> Values(const CImportTarget& t, const std::string& strFile) {
    std::vector<std::string> values;
    std::size_t nAt = t.nPreamble;
    while (nAt < strFile.size()) {
        nAt += static_cast<std::size_t>(t.nNumberWidth);
        for (const int nWidth : t.widths) {
            values.push_back(strFile.substr(nAt + 2, static_cast<std::size_t>(nWidth)));
            nAt += 3 + static_cast<std::size_t>(nWidth);
        }
        nAt += 2;
    }
    return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    if (nSize < 1) return 0;
    const CImportRoot& root = CImportRoot::Get();
    static CImportUser user;
    const unsigned char byMode = pData[0];
    const bool bBaseRange = (byMode & 1) != 0;
    const CImportTarget& target = root.Pick(byMode);
    // The order-entry side offers the base range only for a file with base
    // fields; the click on the disabled button is lost.
    const bool bBaseMerge = bBaseRange && !target.bDataFile && (target.HasBase() || !target.bOes);
    const std::string strSource = CFuzzScratch::Get().WriteFile("source.txt", pData + 1, nSize - 1);
    const std::string strSourceBytes(reinterpret_cast<const char*>(pData + 1), nSize - 1);
    root.ResetTargets();
    const std::string strFolder = std::filesystem::path(target.strPath).parent_path().string();
    const std::vector<std::string> folderBefore = CImportRoot::List(strFolder);

    user.Answer(bBaseRange, "");
    CKW53txtImport import(target.nFileNo, target.bDataFile ? 1 : 0, 1, target.pszModel, strSource.c_str(),
                          target.strPath.c_str(), target.bOes ? 1 : 0);
    KW53_FUZZ_CHECK(import.ImportCreateBkup() == 1);
    const int bDone = import.ImportExecute();
    const int nDetail = import.GetDetailResult();
    KW53_FUZZ_CHECK(bDone == (nDetail == CKW53txtImport::IMPORT_DONE ? 1 : 0));
    KW53_FUZZ_CHECK(nDetail == CKW53txtImport::IMPORT_DONE || nDetail == CKW53txtImport::IMPORT_LAYOUT ||
                    nDetail == CKW53txtImport::IMPORT_FAILED);
    KW53_FUZZ_CHECK(user.m_nStuck == 0 && user.m_nRangeDialogs == 1 && user.m_nOtherDialogs == 0);
    KW53_FUZZ_CHECK(user.m_nMessageBoxes == 0 && user.m_nFileDialogs == 0);
    // Without a base field there is nothing a base-range merge could take.
    KW53_FUZZ_CHECK(!bBaseMerge || target.HasBase() || !bDone);
    if (bDone) {
        KW53_FUZZ_CHECK(import.GetErrorText().IsEmpty());
        KW53_FUZZ_CHECK(import.ImportDeleteBkup() == 1);
    } else {
        KW53_FUZZ_CHECK(!import.GetErrorText().IsEmpty());
        // A layout fault names the file it was found in.
        KW53_FUZZ_CHECK(nDetail != CKW53txtImport::IMPORT_LAYOUT ||
                        import.GetErrorText().Find(strSource.c_str()) >= 0 ||
                        import.GetErrorText().Find(target.strPath.c_str()) >= 0);
        KW53_FUZZ_CHECK(import.ImportRecoverBkup() == 1);
    }

    const std::string strAfter = CFuzzScratch::ReadFile(target.strPath);
    if (!bDone) {
        KW53_FUZZ_CHECK(strAfter == target.strProgram);
    } else if (target.bDataFile) {
        KW53_FUZZ_CHECK(strAfter == strSourceBytes);
    } else {
        KW53_FUZZ_CHECK(strAfter.size() == target.strProgram.size());
        KW53_FUZZ_CHECK(CImportRoot::SoundRecords(target, strAfter) == target.nRecords);
        if (bBaseMerge) {
            const std::vector<std::string> before = Values(target, target.strProgram);
            const std::vector<std::string> after = Values(target, strAfter);
            KW53_FUZZ_CHECK(before.size() == after.size());
            for (std::size_t i = 0; i < before.size(); ++i) {
                KW53_FUZZ_CHECK(target.base[i % target.widths.size()] || before[i] == after[i]);
            }
        }
    }
    KW53_FUZZ_CHECK(CImportRoot::List(strFolder) == folderBefore);
    KW53_FUZZ_CHECK(CImportRoot::List(root.GetTempFolder()).empty());
    return 0;
}
