// Copies database texts into fixed record fields (library-internal).
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

namespace kw53brc {

// Copies at most nSize - 1 bytes and the zero. The database refuses texts
// longer than their record fields, so a cut here only guards the buffer.
inline void CopyField(char* pszField, std::size_t nSize, const std::string& str) {
    const std::size_t n = str.size() < nSize ? str.size() : nSize - 1;
    std::memcpy(pszField, str.data(), n);
    pszField[n] = '\0';
}

}  // namespace kw53brc
