// CNVMACHINEBLOCK: the 128 bytes at offset 256 of the converter's binary
// file: the machine the data belong to. Its byte 123 (file offset 379) is
// the machine ID that the archive reads.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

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

#pragma pack(pop)

static_assert(sizeof(CNVMACHINEBLOCK) == 128);
static_assert(offsetof(CNVMACHINEBLOCK, szModelName) == 21);
static_assert(offsetof(CNVMACHINEBLOCK, szMcnCode) == 42);
static_assert(offsetof(CNVMACHINEBLOCK, byFamily) == 53);
static_assert(offsetof(CNVMACHINEBLOCK, nModelNo) == 56);
static_assert(offsetof(CNVMACHINEBLOCK, nMcnValue) == 60);
static_assert(offsetof(CNVMACHINEBLOCK, dwConvFlags) == 64);
static_assert(offsetof(CNVMACHINEBLOCK, byMachineId) == 123);
