// The records of the converter's binary file, little-endian, no padding.
// README.md beside this library describes the whole format; callers other
// than the converter read only the machine ID byte at offset 379.
//
//   0    CNVBINHEADER     256 bytes
//   256  CNVMACHINEBLOCK  128 bytes: the machine the data belong to
//   384  CNVFILEENTRY[n]  32 bytes each
//   ...  one block per file, in table order, up to the end of the file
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

struct CNVMACHINEBLOCK {
    char szIndentName[21];  // machine identification name
    char szModelName[21];   // the definition file's model name
    char szMcnCode[11];
    std::uint8_t byFamily;  // 1 register, 0 order entry
    unsigned char byReserved1[2];
    std::int32_t nModelNo;
    std::int32_t nMcnValue;
    std::uint32_t dwConvFlags;
    unsigned char byReserved2[55];
    std::uint8_t byMachineId;  // file offset 379
    unsigned char byReserved3[4];
};

struct CNVFILEENTRY {
    std::uint32_t dwFileNo;
    std::uint32_t dwFlags;          // kCnvFileLowerCase, kCnvFileSharedHeader
    std::uint32_t dwFirstRecordNo;  // number of the first record (0 when there is none)
    std::uint32_t dwRecordCount;
    std::uint16_t wNumberWidth;     // digits of the record numbers: 4, 5 or 6 (0 when there is no record)
    std::uint16_t wRecordSize;      // bytes of one binary record: the sum of the field widths
    std::uint32_t dwBlockOffset;    // from the start of the file
    std::uint32_t dwBlockSize;
    std::uint32_t dwReserved;
};

#pragma pack(pop)

constexpr char kCnvBinMagic[8] = {'K', 'W', '5', '3', 'P', 'G', 'M', '\x1A'};
constexpr std::uint16_t kCnvBinVersion = 1;
constexpr std::uint32_t kCnvMachineBlockOffset = 256;
constexpr std::uint32_t kCnvMachineIdOffset = 379;
constexpr std::uint32_t kCnvTableOffset = 384;
// The file's header line starts "h", and its file line "f", (else "H", / "F",).
constexpr std::uint32_t kCnvFileLowerCase = 1;
// The file has no header line of its own: it begins with its "f", line and
// shares the last "h", line before it.
constexpr std::uint32_t kCnvFileSharedHeader = 2;

static_assert(sizeof(CNVBINHEADER) == 256);
static_assert(offsetof(CNVBINHEADER, wVersion) == 8);
static_assert(offsetof(CNVBINHEADER, dwFileSize) == 12);
static_assert(offsetof(CNVBINHEADER, dwCrc32) == 16);
static_assert(offsetof(CNVBINHEADER, dwPackFileNo) == 20);
static_assert(offsetof(CNVBINHEADER, dwDataOffset) == 36);
static_assert(sizeof(CNVMACHINEBLOCK) == 128);
static_assert(offsetof(CNVMACHINEBLOCK, nModelNo) == 56);
static_assert(offsetof(CNVMACHINEBLOCK, byMachineId) == kCnvMachineIdOffset - kCnvMachineBlockOffset);
static_assert(sizeof(CNVFILEENTRY) == 32);
static_assert(offsetof(CNVFILEENTRY, wNumberWidth) == 16);
static_assert(offsetof(CNVFILEENTRY, dwBlockOffset) == 20);
