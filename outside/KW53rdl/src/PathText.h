// Bounded copies into the family's fixed path buffers (library-internal).
#pragma once

#include <cstring>
#include <string_view>

#include "KW53rdl/CBasePath.h"
#include "platform/boundedcopy.h"

namespace kw53rdl {

// Puts sv into a KW53_PATH_BUFFER buffer with the family's 1/0 result; a
// path that does not fit is refused (an empty text and 0), never cut.
inline int PutPath(char* pszOut, std::string_view sv) {
    return plat::CopyRefusing(pszOut, KW53_PATH_BUFFER, sv) ? 1 : 0;
}

// Length of a text in a buffer of nSize bytes that may lack its zero.
inline std::size_t BoundedLength(const char* psz, std::size_t nSize) {
    const void* pEnd = std::memchr(psz, '\0', nSize);
    return pEnd ? static_cast<std::size_t>(static_cast<const char*>(pEnd) - psz) : nSize;
}

}  // namespace kw53rdl
