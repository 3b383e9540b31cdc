// InitZLINKW: the converter runner, loaded by name at run time
// (LoadLibraryA("ZLINKW.DLL"), GetProcAddress "InitZLINKW").
//
// It runs one request (README.md beside this library lists them) with the
// converter library and writes "ECR.LOG" into the current working folder on
// every run: the request, what the converter logged, and the result. The
// caller deletes the log after a success. 0 is success; the converter's own
// result code on a failed conversion; ZLINKW_ERR_* for a request this
// runner cannot read. Nothing thrown leaves the call.
#pragma once

#include "ZLINKW/ZLINKWExport.h"

enum {
    ZLINKW_ERR_NO_REQUEST = 9100,       // null or blank request
    ZLINKW_ERR_UNKNOWN_REQUEST = 9101,  // a first word (or CONVERT direction) this runner does not know
    ZLINKW_ERR_ARGUMENTS = 9102,        // the wrong number of arguments, or an unclosed quote
    ZLINKW_ERR_INTERNAL = 9199,         // out of memory or another fault inside the runner
};

extern "C" ZLINKW_API int InitZLINKW(const char* request, int reserved);
