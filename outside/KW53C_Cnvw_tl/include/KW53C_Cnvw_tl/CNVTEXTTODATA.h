// CNVTEXTTODATA: the request of Cnv_TextToData (pack text to binary), passed
// by value.
//
// Every path field holds at most 259 characters and its terminating zero;
// a field without a zero inside it is refused (CNV_ERR_PATH_TOO_LONG).
// nFlags is 0, or CNV_WORK_OUTPUT (Cnvw_tl.h).
#pragma once

#include <cstddef>

struct CNVTEXTTODATA {
    int nFlags;
    char szDefFile[260];   // the model's definition file
    char szPackFile[260];  // the pack text file to read
    char szBinFile[260];   // the binary file to write
};

static_assert(sizeof(CNVTEXTTODATA) == 784);
static_assert(offsetof(CNVTEXTTODATA, szDefFile) == 4);
static_assert(offsetof(CNVTEXTTODATA, szPackFile) == 264);
static_assert(offsetof(CNVTEXTTODATA, szBinFile) == 524);
