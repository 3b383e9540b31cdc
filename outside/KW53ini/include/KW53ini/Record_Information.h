// Record_Information: the definition of one program file with its field
// list, filled by CKW53iniRegOesFILEINF::GetFileDef.
//
// GetFileDef fills the library's own words and the field list; the four
// counters (dataOffset to recordCount) belong to the system, which computes
// them from the file it reads, and GetFileDef leaves them alone. The caller
// makes and destroys the record and with it the field array.
#pragma once

#include <cstddef>

#include "KW53ini/Field_Information.h"
#include "platform/cobject.h"

struct Record_Information {
    int fileNo = 0;        // the library's own: file number GetFileDef filled it for
    int filledMark = 0;    // the library's own: kFilledMark once filled
    int dataOffset = 0;    // offset of the first record line in the file image
    int recordLength = 0;  // length of one record line, line end included
    int recordNoWidth = 0; // digits of the record number (4, 5 or 6)
    int recordCount = 0;   // number of records
    int convert = 0;       // the library's own: 1 when character fields take code-page conversion
    CArray<Field_Information> fields;

    static constexpr int kFilledMark = 0x4446574B;  // "KWFD"
};

// 48 bytes on 32-bit Windows, where the framework's array object is 20 bytes.
// Here the array holds pointers, so the record grows with the pointer size;
// the counters at 8 to 20 keep their offsets on every build.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
#endif
static_assert(offsetof(Record_Information, dataOffset) == 8);
static_assert(offsetof(Record_Information, recordLength) == 12);
static_assert(offsetof(Record_Information, recordNoWidth) == 16);
static_assert(offsetof(Record_Information, recordCount) == 20);
static_assert(offsetof(Record_Information, convert) == 24);
static_assert(sizeof(void*) == 8 ? offsetof(Record_Information, fields) == 32 : offsetof(Record_Information, fields) == 28);
static_assert(sizeof(void*) == 8 ? sizeof(Record_Information) == 64 : sizeof(Record_Information) == 48);
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
