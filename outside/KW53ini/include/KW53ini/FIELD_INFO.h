// FIELD_INFO: one field definition as GetPGMFileField hands it out.
//
// The system reads only fieldNo (offset 4) and width (offset 8, the width of
// the value in a record line: characters of a character field, two digits
// per byte of a data field). The other words are the library's own and
// filled for convenience.
#pragma once

#include <cstddef>

struct FIELD_INFO {
    int reserved0 = 0;
    int fieldNo = 0;    // the field's number, unique within its model
    int width = 0;      // width of the value in a record line
    int kind = 0;       // 1 character field, 2 data field
    int unitWidth = 0;  // characters or bytes, as the definition gives it
    int baseField = 0;  // 1 when a base-range import takes the field
    int fileNo = 0;     // program file the field belongs to
    char reserved[1280] = {};
};

static_assert(sizeof(FIELD_INFO) == 1308);
static_assert(offsetof(FIELD_INFO, fieldNo) == 4);
static_assert(offsetof(FIELD_INFO, width) == 8);
