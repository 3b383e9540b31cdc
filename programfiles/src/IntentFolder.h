// Where a change of a store's program or logo files keeps its intent
// record (plat::IntentChange, plat::BeginGuard): the store side's folder,
// the one that holds MAINTE, LOGO and the store's lock, whose holder
// recovers what a stopped process left.
#pragma once

#include <string>

namespace kw53txt {

// The parent of pszFile's folder when that folder is a store side's MAINTE
// or LOGO folder; empty for a file outside a store: no lock holder looks
// there, so a record would only be left behind, and the change goes without
// one (all-or-nothing within the process only).
inline std::string IntentFolderOf(const char* pszFile) {
    std::string strPath(pszFile ? pszFile : "");
    const auto Parent = [](const std::string& str) {
        const std::string::size_type n = str.find_last_of("/\\");
        if (n == std::string::npos) return std::string(".");
        return n == 0 ? std::string("/") : str.substr(0, n);
    };
    std::string strFolder = Parent(strPath);
    const std::string::size_type n = strFolder.find_last_of("/\\");
    std::string strName = n == std::string::npos ? strFolder : strFolder.substr(n + 1);
    for (char& ch : strName) ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
    return strName == "MAINTE" || strName == "LOGO" ? Parent(strFolder) : std::string();
}

}  // namespace kw53txt
