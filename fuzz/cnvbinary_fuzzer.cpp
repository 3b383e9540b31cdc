// Converter, binary side: any bytes as the binary data of an archive (what a
// CRP file holds). What opening an archive does: check it and turn it into
// pack text; a text the converter wrote must convert back to binary form and
// give the same text again.
//
// Each input goes in twice: as it is, and sealed (its header's size and
// checksum made to match), so that the fuzzer gets past the checksum to the
// file table and the records.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "CConverterRoot.h"
#include "KW53C_Cnvw_tl/CNVBINHEADER.h"

namespace {

// The bytes with the size and checksum their header should have.
std::string Sealed(std::string bytes) {
    if (bytes.size() < sizeof(CNVBINHEADER)) return bytes;
    const std::uint32_t dwSize = static_cast<std::uint32_t>(bytes.size());
    std::memcpy(&bytes[offsetof(CNVBINHEADER, dwFileSize)], &dwSize, sizeof dwSize);
    std::memset(&bytes[offsetof(CNVBINHEADER, dwCrc32)], 0, 4);
    const std::uint32_t dwCrc = static_cast<std::uint32_t>(
        crc32_z(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
    std::memcpy(&bytes[offsetof(CNVBINHEADER, dwCrc32)], &dwCrc, sizeof dwCrc);
    return bytes;
}

void Convert(const std::string& bytes) {
    const CConverterRoot& root = CConverterRoot::Get();
    const CFuzzScratch& scratch = CFuzzScratch::Get();
    const std::string strBin = scratch.WriteFile("PgmFile.bin", bytes);
    const std::string strPack = (scratch.GetRoot() / "PgmFile.txt").string();
    const std::string strBin2 = (scratch.GetRoot() / "PgmAgain.bin").string();
    const std::string strPack2 = (scratch.GetRoot() / "PgmAgain.txt").string();
    std::filesystem::remove(strPack);

    const int nCheck = Cnv_CheckData(root.GetDefinition().c_str(), strBin.c_str());
    const int nResult = root.DataToText(strBin, strPack);
    KW53_FUZZ_CHECK(CConverterRoot::IsKnownResult(nResult));
    // The check and the conversion read the binary the same way.
    KW53_FUZZ_CHECK(nCheck == nResult);
    if (nResult != CNV_OK) {
        KW53_FUZZ_CHECK(!std::filesystem::exists(strPack));
        return;
    }
    KW53_FUZZ_CHECK(root.TextToData(strPack, strBin2) == CNV_OK);
    KW53_FUZZ_CHECK(root.DataToText(strBin2, strPack2) == CNV_OK);
    KW53_FUZZ_CHECK(CFuzzScratch::ReadFile(strPack2) == CFuzzScratch::ReadFile(strPack));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    const std::string bytes(reinterpret_cast<const char*>(pData), nSize);
    Convert(bytes);
    const std::string sealed = Sealed(bytes);
    if (sealed != bytes) Convert(sealed);
    return 0;
}
