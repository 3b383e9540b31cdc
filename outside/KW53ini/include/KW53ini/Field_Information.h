// Field_Information: one field of a program file record, as GetFileDef
// hands it to the system.
//
// The definition reader fills width and kind; the system computes offset and
// byteWidth from the record line it finds (a data field takes two
// hexadecimal digits per unit of width in the line).
#pragma once

#include <cstddef>

struct Field_Information {
    int reserved = 0;   // not read by the system
    int width = 0;      // characters of a character field, bytes of a data field
    int kind = 0;       // 1 character field; any other value a data field
    int offset = 0;     // computed by the system
    int byteWidth = 0;  // computed by the system
};

static_assert(sizeof(Field_Information) == 20);
static_assert(offsetof(Field_Information, width) == 4);
static_assert(offsetof(Field_Information, kind) == 8);
static_assert(offsetof(Field_Information, offset) == 12);
static_assert(offsetof(Field_Information, byteWidth) == 16);
