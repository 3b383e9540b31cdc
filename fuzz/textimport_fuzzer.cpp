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
// the records below both counts taken from the source (all of each, or its
// base values alone) and every other byte as it was, and a data file equal
// to the source; no dialog but the range dialog, no message
// box, no backup or other file left beside it or in the temporary folder.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "CFuzzScratch.h"
#include "CImportRoot.h"
#include "CImportUser.h"
#include "FuzzCheck.h"
#include "KW53txt/CKW53txtImport.h"
#include "KW53txt/CKW53txtPgmFileRW.h"

namespace {

// The values of the record line at nAt, of values of the widths given.
std::vector<std::string> LineValues(const std::string& strFile, std::size_t nAt, int nNumberWidth,
                                    const std::vector<int>& widths) {
    std::vector<std::string> values;
    nAt += static_cast<std::size_t>(nNumberWidth);
    for (const int nWidth : widths) {
        values.push_back(strFile.substr(nAt + 2, static_cast<std::size_t>(nWidth)));
        nAt += 3 + static_cast<std::size_t>(nWidth);
    }
    return values;
}

// What the destination must hold after a merge of the source that
// succeeded: record i below both counts from source record i (all of it,
// or its base values), every other byte as before. The source's layout is
// the reader's; a source whose lines are not the destination's length
// holds the base values alone.
std::string MergedProgram(const CImportTarget& t, const std::string& strSource, bool bBaseMerge) {
    CKW53txtPgmFileRW source(strSource.c_str());
    KW53_FUZZ_CHECK(source.ReadPgmFile() == 1);
    const std::string strBytes(source.m_pBuffer, source.m_nFileSize);
    const std::size_t nLength = t.strProgram.size() > t.nPreamble
                                    ? (t.strProgram.size() - t.nPreamble) / static_cast<std::size_t>(t.nRecords)
                                    : 0;
    std::vector<int> baseWidths;
    for (std::size_t k = 0; k < t.widths.size(); ++k) {
        if (t.base[k]) baseWidths.push_back(t.widths[k]);
    }
    const bool bPacked = source.m_nRecordLength != nLength;
    std::string strMerged = t.strProgram;
    const std::size_t nTake = std::min<std::size_t>(source.m_nRecordCount, static_cast<std::size_t>(t.nRecords));
    for (std::size_t i = 0; i < nTake; ++i) {
        const std::size_t nFrom = source.m_nDataOffset + i * source.m_nRecordLength;
        const std::size_t nTo = t.nPreamble + i * nLength;
        if (!bBaseMerge) {
            KW53_FUZZ_CHECK(!bPacked);
            strMerged.replace(nTo, nLength, strBytes, nFrom, nLength);
            continue;
        }
        const std::vector<std::string> from =
            LineValues(strBytes, nFrom, t.nNumberWidth, bPacked ? baseWidths : t.widths);
        std::size_t nColumn = nTo + static_cast<std::size_t>(t.nNumberWidth) + 2;
        std::size_t nBase = 0;
        for (std::size_t k = 0; k < t.widths.size(); ++k) {
            if (t.base[k]) {
                strMerged.replace(nColumn, static_cast<std::size_t>(t.widths[k]), from[bPacked ? nBase++ : k]);
            }
            nColumn += static_cast<std::size_t>(t.widths[k]) + 3;
        }
    }
    return strMerged;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    if (nSize < 1) return 0;
    const CImportRoot& root = CImportRoot::Get();
    static CImportUser user;
    const unsigned char byMode = pData[0];
    const bool bBaseRange = (byMode & 1) != 0;
    const CImportTarget& target = root.Pick(byMode);
    const bool bBaseMerge = target.MergesBase(bBaseRange);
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
        KW53_FUZZ_CHECK(strAfter == MergedProgram(target, strSource, bBaseMerge));
    }
    KW53_FUZZ_CHECK(CImportRoot::List(strFolder) == folderBefore);
    KW53_FUZZ_CHECK(CImportRoot::TempLeftovers().empty());
    return 0;
}
