// CRPMODELDATA: the model data of one machine as the archive hands it on,
// built from the machine information (Machine_Information of CMdlInfo).
//
// The layout is shared with the host and the other libraries, so it is fixed
// and checked below. Both texts are always zero-terminated: the record is
// zero-filled before it is filled and longer sources are cut.
#pragma once

#include <cstddef>

struct CRPMODELDATA {
    int modelNo;            // model number of the machine
    char indentName[21];    // machine identification name, at most 20 characters
    char mcnCode[11];       // mcn code, at most 10 characters
    int mcnValue;           // mcn value
    unsigned char idCode;   // machine ID byte of the binary data
};

static_assert(offsetof(CRPMODELDATA, modelNo) == 0);
static_assert(offsetof(CRPMODELDATA, indentName) == 4);
static_assert(offsetof(CRPMODELDATA, mcnCode) == 25);
static_assert(offsetof(CRPMODELDATA, mcnValue) == 36);
static_assert(offsetof(CRPMODELDATA, idCode) == 40);
static_assert(sizeof(CRPMODELDATA) == 44);
