// Converter, pack text side: any bytes as the pack text of an archive. What
// the archive does: convert it to binary form; and what opening the archive
// does later: convert the binary back, which must give the same bytes.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "CConverterRoot.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    const CConverterRoot& root = CConverterRoot::Get();
    const CFuzzScratch& scratch = CFuzzScratch::Get();
    const std::string strPack = scratch.WriteFile("PgmFile.txt", pData, nSize);
    const std::string strBin = (scratch.GetRoot() / "PgmFile.bin").string();
    const std::string strBack = (scratch.GetRoot() / "PgmBack.txt").string();
    std::filesystem::remove(strBin);

    const int nResult = root.TextToData(strPack, strBin);
    KW53_FUZZ_CHECK(CConverterRoot::IsKnownResult(nResult));
    if (nResult != CNV_OK) {
        // A refused pack text leaves no binary behind.
        KW53_FUZZ_CHECK(!std::filesystem::exists(strBin));
        return 0;
    }
    KW53_FUZZ_CHECK(Cnv_CheckData(root.GetDefinition().c_str(), strBin.c_str()) == CNV_OK);
    KW53_FUZZ_CHECK(root.DataToText(strBin, strBack) == CNV_OK);
    KW53_FUZZ_CHECK(CFuzzScratch::ReadFile(strBack) == std::string(reinterpret_cast<const char*>(pData), nSize));
    return 0;
}
