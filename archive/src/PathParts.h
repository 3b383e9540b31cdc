// The folder and the last name of a path, for the archive's own folder
// work; '/' and '\' both separate, and trailing separators are passed over.
#pragma once

#include <string>

namespace kw53crp {

// "." for a bare name; "/" for a name right below the root.
inline std::string ParentOf(std::string strPath) {
    while (strPath.size() > 1 && (strPath.back() == '/' || strPath.back() == '\\')) strPath.pop_back();
    const std::string::size_type n = strPath.find_last_of("/\\");
    if (n == std::string::npos) return ".";
    return n == 0 ? std::string("/") : strPath.substr(0, n);
}

inline std::string NameOf(std::string strPath) {
    while (strPath.size() > 1 && (strPath.back() == '/' || strPath.back() == '\\')) strPath.pop_back();
    const std::string::size_type n = strPath.find_last_of("/\\");
    return n == std::string::npos ? strPath : strPath.substr(n + 1);
}

}  // namespace kw53crp
