// MODEL_EDB: the record of one model, as the store database hands it out.
//
// Fixed layout of 80 bytes; other libraries read it by these offsets:
//     0  nModelNo        model number
//     4  szModelName     model name, zero-terminated, at most 20 characters:
//                        the key of the definition files and the folder name
//                        of the model's defaults
//    25  byReserved1     zero
//    28  nFamily         1 register model, 0 order-entry model
//    32  szIndentName    machine identification name, zero-terminated, at
//                        most 20 characters
//    53  byReserved2     zero
// A record is zero-filled before it is filled, so unused bytes are always 0.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int KW53_MODEL_NAME_MAX = 20;

struct MODEL_EDB {
    std::int32_t nModelNo;
    char szModelName[KW53_MODEL_NAME_MAX + 1];
    unsigned char byReserved1[3];
    std::int32_t nFamily;
    char szIndentName[KW53_MODEL_NAME_MAX + 1];
    unsigned char byReserved2[27];
};

static_assert(sizeof(MODEL_EDB) == 80, "MODEL_EDB is 80 bytes");
static_assert(offsetof(MODEL_EDB, nModelNo) == 0, "model number at 0");
static_assert(offsetof(MODEL_EDB, szModelName) == 4, "model name at 4");
static_assert(offsetof(MODEL_EDB, nFamily) == 28, "family at 28");
static_assert(offsetof(MODEL_EDB, szIndentName) == 32, "identification name at 32");
