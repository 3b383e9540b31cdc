// Pieces of the reasons the imports give in GetErrorText.
#pragma once

#include "frame/Guarded.h"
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

// What an import step says when something threw: 0, and it ran out of
// memory, the one thing a step of these operations throws.
inline auto SayNoMemory(CString& strWhy) {
    return kw53frame::SayStop(strWhy, NoMemoryText(), NoMemoryText());
}

}  // namespace kw53txt
