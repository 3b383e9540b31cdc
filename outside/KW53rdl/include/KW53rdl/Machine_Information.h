// Machine_Information: what the machine information knows of one model.
//
// The eight members keep their order; callers construct the record (texts
// empty, numbers 0) before a lookup and read only what they need.
#pragma once

#include "platform/cstring.h"
#include "platform/wintypes.h"

struct Machine_Information {
    int modelNo = 0;
    CString indentName;   // machine identification name, at most 20 characters
    CString rmCode;       // RM code, the key of CMdlInfo::GetMcnInfoForRmCode
    DWORD convFlags = 0;  // conversion flags; bit 0: Arabic code-page conversion
    CString mcnName;      // the machine's display name
    CString mcnCode;      // mcn code, at most 10 characters
    int mcnValue = 0;
    unsigned char idCode = 0;  // machine ID byte
};
