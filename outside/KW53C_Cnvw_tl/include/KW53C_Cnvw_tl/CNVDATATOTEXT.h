// CNVDATATOTEXT: the request of Cnv_DataToText (binary to pack text), passed
// by value.
//
// Every path field holds at most 259 characters and its terminating zero;
// a field without a zero inside it is refused (CNV_ERR_PATH_TOO_LONG).
// nFlags is 0, or CNV_WORK_OUTPUT (Cnvw_tl.h). The archive fills the
// constant words with 0, 5 and 0; the converter does not read them.
#pragma once

#include <cstddef>

struct CNVDATATOTEXT {
    int nFlags;
    int nReserved1;
    int nMode;             // 5: the whole binary as pack text
    char szDefFile[260];   // the model's definition file
    char szBinFile[260];   // the binary file to read
    char szPackFile[260];  // the pack text file to write
    int nReserved2;
};

static_assert(sizeof(CNVDATATOTEXT) == 796);
static_assert(offsetof(CNVDATATOTEXT, nMode) == 8);
static_assert(offsetof(CNVDATATOTEXT, szDefFile) == 12);
static_assert(offsetof(CNVDATATOTEXT, szBinFile) == 272);
static_assert(offsetof(CNVDATATOTEXT, szPackFile) == 532);
static_assert(offsetof(CNVDATATOTEXT, nReserved2) == 792);
