// CNVFILEENTRY: one entry of the converter's file table (see CnvBinLayout.h
// and README.md).
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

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

static_assert(sizeof(CNVFILEENTRY) == 32);
static_assert(offsetof(CNVFILEENTRY, wNumberWidth) == 16);
static_assert(offsetof(CNVFILEENTRY, dwBlockOffset) == 20);
