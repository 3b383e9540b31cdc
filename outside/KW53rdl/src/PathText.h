// Bounded copies into the family's fixed path buffers (library-internal).
#pragma once

#include <cstring>
#include <string_view>

#include "KW53rdl/CBasePath.h"

namespace kw53rdl {

// Copies sv into a KW53_PATH_BUFFER buffer. A text that does not fit is not
// truncated (a cut path names another file): the buffer gets an empty text
// and the result is 0.
inline int CopyPathText(char* pszOut, std::string_view sv) {
    if (pszOut == nullptr) return 0;
    if (sv.size() >= static_cast<std::size_t>(KW53_PATH_BUFFER)) {
        pszOut[0] = '\0';
        return 0;
    }
    std::memcpy(pszOut, sv.data(), sv.size());
    pszOut[sv.size()] = '\0';
    return 1;
}

// Length of a text in a buffer of nSize bytes that may lack its zero.
inline std::size_t BoundedLength(const char* psz, std::size_t nSize) {
    const void* pEnd = std::memchr(psz, '\0', nSize);
    return pEnd ? static_cast<std::size_t>(static_cast<const char*>(pEnd) - psz) : nSize;
}

}  // namespace kw53rdl
