// STORE_EDB: the record of one store, as the store database hands it out.
//
// Fixed layout of 384 bytes; other libraries read it by these offsets:
//     0  nStoreNo        store number (>= 1)
//     4  szStoreName     store name, zero-terminated, at most 80 bytes
//    85  byReserved1     zero
//   340  nOesModelNo     order-entry model number, 0 when the store has none
//   344  byReserved2     zero
//   352  nRegModelNo     register model number
//   356  byReserved3     zero
// A record is zero-filled before it is filled, so unused bytes are always 0.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int KW53_STORE_NAME_MAX = 80;

struct STORE_EDB {
    std::int32_t nStoreNo;
    char szStoreName[KW53_STORE_NAME_MAX + 1];
    unsigned char byReserved1[255];
    std::int32_t nOesModelNo;
    unsigned char byReserved2[8];
    std::int32_t nRegModelNo;
    unsigned char byReserved3[28];
};

static_assert(sizeof(STORE_EDB) == 384, "STORE_EDB is 384 bytes");
static_assert(offsetof(STORE_EDB, nStoreNo) == 0, "store number at 0");
static_assert(offsetof(STORE_EDB, szStoreName) == 4, "store name at 4");
static_assert(offsetof(STORE_EDB, nOesModelNo) == 340, "order-entry model number at 340");
static_assert(offsetof(STORE_EDB, nRegModelNo) == 352, "register model number at 352");
