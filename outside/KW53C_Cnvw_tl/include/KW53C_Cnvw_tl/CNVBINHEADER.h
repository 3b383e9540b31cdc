// CNVBINHEADER: the first 256 bytes of the converter's binary file (see
// CnvBinLayout.h and README.md).
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

struct CNVBINHEADER {
    char szMagic[8];             // "KW53PGM" and 0x1A
    std::uint16_t wVersion;      // kCnvBinVersion
    std::uint16_t wHeaderSize;   // 384: header and machine block
    std::uint32_t dwFileSize;    // the whole file in bytes
    std::uint32_t dwCrc32;       // zlib crc32 of the whole file with these four bytes zero
    std::uint32_t dwPackFileNo;  // the number of the pack header line (92, or the one file's)
    std::uint32_t dwFileCount;
    std::uint32_t dwTableOffset; // 384
    std::uint32_t dwEntrySize;   // sizeof(CNVFILEENTRY)
    std::uint32_t dwDataOffset;  // first file block: table offset + count * entry size
    unsigned char byReserved[216];
};

#pragma pack(pop)

static_assert(sizeof(CNVBINHEADER) == 256);
static_assert(offsetof(CNVBINHEADER, wVersion) == 8);
static_assert(offsetof(CNVBINHEADER, dwFileSize) == 12);
static_assert(offsetof(CNVBINHEADER, dwCrc32) == 16);
static_assert(offsetof(CNVBINHEADER, dwPackFileNo) == 20);
static_assert(offsetof(CNVBINHEADER, dwDataOffset) == 36);
