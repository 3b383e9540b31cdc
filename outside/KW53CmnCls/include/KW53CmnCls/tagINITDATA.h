// tagINITDATA: one entry of a value-list table (CDataListBase): the address
// of an array of 32-bit values and how many values it holds. The table and
// its arrays are the caller's static data; the value lists copy them.
#pragma once

#include <cstddef>

#include "platform/wintypes.h"

struct tagINITDATA {
    const DWORD* pdwData;
    int nCount;
};

// 8 bytes on a 32-bit build; the pointer grows with the pointer size.
static_assert(sizeof(tagINITDATA) == 2 * sizeof(void*));
static_assert(offsetof(tagINITDATA, pdwData) == 0);
static_assert(offsetof(tagINITDATA, nCount) == sizeof(void*));

typedef tagINITDATA INITDATA;
