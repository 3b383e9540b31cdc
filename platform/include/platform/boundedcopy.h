// Copies of a text into a fixed buffer of the family's interfaces (paths of
// 261 bytes, names and codes of a record, a value of a dialog).
//
// Two forms, named for what they do when the text does not fit:
// - CopyRefusing: nothing is copied (the buffer gets an empty text) and the
//   result is false. The form for paths and every value that must stay what
//   it is: a cut path names another file.
// - CopyCutting: as much as fits is copied and the result says whether all
//   of it did. Only where cutting is the documented behaviour (a fixed-width
//   field, a caption shown in a fixed box).
// Both always leave a terminated text, zero-fill the rest of the buffer (a
// record's bytes stay the same from run to run) and take a null source as an
// empty text. A source given as a pointer is read no further than the buffer
// could hold, so a source buffer without its zero is never read past.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>


namespace plat {

namespace detail {
inline bool PutBounded(char* pszTo, std::size_t nSize, std::string_view sv, bool bCut) noexcept {
    if (pszTo == nullptr || nSize == 0) return false;
    const bool bFits = sv.size() < nSize && sv.find('\0') == std::string_view::npos;
    std::size_t n = 0;
    if (bFits) {
        n = sv.size();
    } else if (bCut) {
        n = std::min(sv.size(), nSize - 1);
        if (const std::size_t nZero = sv.substr(0, n).find('\0'); nZero != std::string_view::npos) n = nZero;
    }
    if (n) std::memcpy(pszTo, sv.data(), n);
    std::memset(pszTo + n, 0, nSize - n);
    return bFits;
}
// The source as far as a buffer of nSize bytes could use it, plus one byte
// to tell "does not fit".
inline std::string_view SourceFor(const char* pszFrom, std::size_t nSize) noexcept {
    return pszFrom ? std::string_view(pszFrom, strnlen(pszFrom, nSize)) : std::string_view();
}
}  // namespace detail

inline bool CopyRefusing(char* pszTo, std::size_t nSize, std::string_view svFrom) noexcept {
    return detail::PutBounded(pszTo, nSize, svFrom, false);
}
inline bool CopyRefusing(char* pszTo, std::size_t nSize, const char* pszFrom) noexcept {
    return detail::PutBounded(pszTo, nSize, detail::SourceFor(pszFrom, nSize), false);
}

inline bool CopyCutting(char* pszTo, std::size_t nSize, std::string_view svFrom) noexcept {
    return detail::PutBounded(pszTo, nSize, svFrom, true);
}
inline bool CopyCutting(char* pszTo, std::size_t nSize, const char* pszFrom) noexcept {
    return detail::PutBounded(pszTo, nSize, detail::SourceFor(pszFrom, nSize), true);
}

// The same into an array, its size taken from its type.
template <std::size_t N, class TFrom>
bool CopyRefusing(char (&szTo)[N], const TFrom& from) noexcept {
    return CopyRefusing(szTo, N, from);
}
template <std::size_t N, class TFrom>
bool CopyCutting(char (&szTo)[N], const TFrom& from) noexcept {
    return CopyCutting(szTo, N, from);
}

}  // namespace plat
