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

#include "KW53C_Cnvw_tl/CNVBINHEADER.h"
#include "KW53C_Cnvw_tl/CNVFILEENTRY.h"
#include "KW53C_Cnvw_tl/CNVMACHINEBLOCK.h"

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

static_assert(offsetof(CNVMACHINEBLOCK, byMachineId) == kCnvMachineIdOffset - kCnvMachineBlockOffset);
static_assert(sizeof(CNVBINHEADER) + sizeof(CNVMACHINEBLOCK) == kCnvTableOffset);
