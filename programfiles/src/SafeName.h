// Names from the store database become folder names; one that is not a
// single plain folder name must never lead out of the folder it belongs to.
// An empty name (a model the database does not know) adds nothing.
#pragma once

#include <cstring>

namespace kw53txt {

inline bool IsSafeFolderName(const char* name) {
    if (!name) return false;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
    return std::strpbrk(name, "/\\") == nullptr;
}

}  // namespace kw53txt
