// Pieces of the reasons the imports give in GetErrorText.
#pragma once

#include "platform/cstring.h"
#include "platform/wholefile.h"

namespace kw53txt {

// What the system said, in words ("no such file", "permission denied").
inline CString SystemText(DWORD dwError) {
    return CString(plat::DescribeError(dwError).c_str());
}

inline const char* NoMemoryText() {
    return "Not enough memory.";
}

}  // namespace kw53txt
