/*
 * Offers the Windows shell's path helpers: text functions that search or edit a path in place, and
 * a few that ask the current FileSystem about real folders. PathCombineA joins two paths and
 * passes the result through Canonicalize, and PathAppendA builds on it. Questions about what is on
 * disk go through Exists, and SHGetSpecialFolderPathA hands a missing folder to
 * SHCreateDirectoryExA. Functions that may lengthen a path take the caller's buffer to hold
 * MAX_PATH characters, terminator included. Nothing is remembered between calls.
 */
#include "platform/shellpath.h"

#include <cstring>
#include <string>
#include <vector>

#include "fsdetail.h"
#include "platform/filesystem.h"

using plat::detail::IsPathSep;

namespace {

// Resolves "." and ".." components of a path text. Separators are kept as
// they were written; a leading ".." of a relative path stays, one above the
// root goes.
std::string Canonicalize(const std::string& strPath) {
    struct Part {
        char chSep;  // the separator written before this component, 0 for none
        std::string strName;
    };
    const bool bAbsolute = !strPath.empty() && IsPathSep(strPath[0]);
    std::vector<Part> parts;
    std::size_t i = bAbsolute ? 1 : 0;
    char chSep = 0;
    char chTrailing = 0;
    // The bound includes the end, so a path that ends in a separator gets one last pass with an
    // empty name, and so does an empty path.
    while (i <= strPath.size()) {
        std::size_t nEnd = i;
        while (nEnd < strPath.size() && !IsPathSep(strPath[nEnd])) ++nEnd;
        std::string strName = strPath.substr(i, nEnd - i);
        const bool bLast = nEnd >= strPath.size();
        if (strName == "..") {
            // A ".." cancels the real name before it but not a ".." that was kept: "a/../../b"
            // drops a, keeps the second ".." and gives "../b".
            if (!parts.empty() && parts.back().strName != "..") {
                parts.pop_back();
            } else if (!bAbsolute) {
                parts.push_back(Part{chSep, strName});
            }
        } else if (!strName.empty() && strName != ".") {
            parts.push_back(Part{chSep, strName});
        }
        if (bLast) break;
        chSep = strPath[nEnd];
        // A separator at the very end is kept when a real name precedes it.
        if (nEnd + 1 == strPath.size() && !strName.empty() && strName != "." && strName != "..") {
            chTrailing = chSep;
        }
        i = nEnd + 1;
    }
    std::string strResult = bAbsolute ? std::string(1, strPath[0]) : std::string();
    for (std::size_t k = 0; k < parts.size(); ++k) {
        // The first part's own separator is left out, so "./a" becomes "a" and not the absolute
        // "/a".
        if (k > 0) strResult += parts[k].chSep ? parts[k].chSep : '/';
        strResult += parts[k].strName;
    }
    if (chTrailing && !parts.empty()) strResult += chTrailing;
    return strResult;
}

// Every Stat failure counts as absent, whatever its cause, and *pbDirectory is then left as it
// was.
bool Exists(LPCSTR pszPath, bool* pbDirectory) {
    plat::FileStat st;
    if (!pszPath || plat::CurrentFileSystem().Stat(pszPath, &st) != ERROR_SUCCESS) return false;
    if (pbDirectory) *pbDirectory = st.bDirectory;
    return true;
}

}  // namespace

BOOL PathFileExistsA(LPCSTR pszPath) { return Exists(pszPath, nullptr) ? TRUE : FALSE; }

// Success is the attribute bit, not TRUE, so callers must test for nonzero.
BOOL PathIsDirectoryA(LPCSTR pszPath) {
    bool bDirectory = false;
    return (Exists(pszPath, &bDirectory) && bDirectory) ? static_cast<BOOL>(FILE_ATTRIBUTE_DIRECTORY) : FALSE;
}

// A separator starts a name only when another kind of character follows it, so "a/b/" gives "b/"
// and "/" gives itself. The result points into pszPath.
LPSTR PathFindFileNameA(LPCSTR pszPath) {
    if (!pszPath) return nullptr;
    const char* pszName = pszPath;
    for (const char* p = pszPath; *p; ++p) {
        if (IsPathSep(p[0]) && p[1] && !IsPathSep(p[1])) pszName = p + 1;
    }
    return const_cast<LPSTR>(pszName);
}

// A separator or a space forgets the dots before it: "x.tar.gz" gives ".gz", but "a.b c" has no
// extension. Without one the result points at the terminator, not null, and PathRenameExtensionA
// relies on that to append.
LPSTR PathFindExtensionA(LPCSTR pszPath) {
    if (!pszPath) return nullptr;
    const char* pszDot = nullptr;
    const char* p = pszPath;
    for (; *p; ++p) {
        if (IsPathSep(*p) || *p == ' ') {
            pszDot = nullptr;
        } else if (*p == '.') {
            pszDot = p;
        }
    }
    return const_cast<LPSTR>(pszDot ? pszDot : p);
}

// Cuts at the last separator, so "/a/b" becomes "/a", "/a" becomes "/" and a bare "a" becomes
// empty.
BOOL PathRemoveFileSpecA(LPSTR pszPath) {
    if (!pszPath) return FALSE;
    char* p = pszPath;
    char* pCut = p;
    // A root (and the second separator of a network name) is never cut.
    if (IsPathSep(*p)) pCut = ++p;
    if (IsPathSep(*p)) pCut = ++p;
    for (; *p; ++p) {
        if (IsPathSep(*p)) pCut = p;
    }
    // The cut already lies on the terminator, as for "/" or an empty path, so nothing is removed.
    if (!*pCut) return FALSE;
    *pCut = 0;
    return TRUE;
}

// Returns the new terminator's address, ready for appending. The longest path accepted has
// MAX_PATH - 2 characters, which leaves room for the separator and the terminator. An empty path
// stays empty, since a separator would turn it into the root.
LPSTR PathAddBackslashA(LPSTR pszPath) {
    if (!pszPath) return nullptr;
    std::size_t nLen = strnlen(pszPath, MAX_PATH);
    if (nLen >= MAX_PATH - 1) return nullptr;
    if (nLen > 0 && !IsPathSep(pszPath[nLen - 1])) {
        pszPath[nLen++] = '/';
        pszPath[nLen] = 0;
    }
    return pszPath + nLen;
}

// Removes one separator at most and spares a lone root. The result points at the last character,
// or at the new terminator when a separator was removed.
LPSTR PathRemoveBackslashA(LPSTR pszPath) {
    if (!pszPath) return nullptr;
    std::size_t nLen = strnlen(pszPath, MAX_PATH);
    if (nLen == 0) return pszPath;
    if (nLen > 1 && IsPathSep(pszPath[nLen - 1])) pszPath[nLen - 1] = 0;
    return pszPath + nLen - 1;
}

// Both inputs are copied into strings before the result is written, so pszDest may be the same
// buffer as either. A result that is too long empties pszDest.
LPSTR PathCombineA(LPSTR pszDest, LPCSTR pszDir, LPCSTR pszFile) {
    if (!pszDest) return nullptr;
    if (!pszDir && !pszFile) {
        pszDest[0] = 0;
        return nullptr;
    }
    std::string strDir = pszDir ? pszDir : "";
    std::string strFile = pszFile ? pszFile : "";
    std::string strJoined;
    if (strFile.empty()) {
        strJoined = strDir;
    } else if (strDir.empty() || IsPathSep(strFile[0])) {
        // A file path that starts with a separator replaces the folder altogether.
        strJoined = strFile;
    } else {
        strJoined = strDir + (IsPathSep(strDir.back()) ? "" : "/") + strFile;
    }
    std::string strResult = Canonicalize(strJoined);
    if (strResult.size() >= MAX_PATH) {
        pszDest[0] = 0;
        return nullptr;
    }
    std::memcpy(pszDest, strResult.c_str(), strResult.size() + 1);
    return pszDest;
}

BOOL PathAppendA(LPSTR pszPath, LPCSTR pszMore) {
    if (!pszPath || !pszMore) return FALSE;
    while (IsPathSep(*pszMore)) ++pszMore;
    // With leading separators skipped, pszMore cannot replace the path as an absolute one would.
    // The local buffer keeps pszPath intact when PathCombineA fails, as that empties its
    // destination.
    char szResult[MAX_PATH + 1];
    if (!PathCombineA(szResult, pszPath, pszMore)) return FALSE;
    std::memcpy(pszPath, szResult, std::strlen(szResult) + 1);
    return TRUE;
}

// pszExt must bring its own dot: "x.txt" with ".bak" keeps 1 character and writes 4 plus the
// terminator. A path that would grow too long is left unchanged.
BOOL PathRenameExtensionA(LPSTR pszPath, LPCSTR pszExt) {
    if (!pszPath || !pszExt) return FALSE;
    char* pszOld = PathFindExtensionA(pszPath);
    std::size_t nKeep = static_cast<std::size_t>(pszOld - pszPath);
    std::size_t nExt = std::strlen(pszExt);
    if (nKeep + nExt >= MAX_PATH) return FALSE;
    std::memcpy(pszOld, pszExt, nExt + 1);
    return TRUE;
}

void PathStripPathA(LPSTR pszPath) {
    if (!pszPath) return;
    char* pszName = PathFindFileNameA(pszPath);
    // Source and destination overlap in one buffer, hence memmove.
    if (pszName != pszPath) std::memmove(pszPath, pszName, std::strlen(pszName) + 1);
}

// The error code is the return value; this function does not set the last error itself.
int SHCreateDirectoryExA(HWND /*hwnd*/, LPCSTR pszPath, const SECURITY_ATTRIBUTES* /*psa*/) {
    if (!pszPath || !*pszPath) return ERROR_BAD_PATHNAME;
    plat::FileSystem& fs = plat::CurrentFileSystem();
    plat::FileStat st;
    if (fs.Stat(pszPath, &st) == ERROR_SUCCESS) return st.bDirectory ? ERROR_ALREADY_EXISTS : ERROR_FILE_EXISTS;
    // Each folder on the way, from the top down; one that exists is fine.
    // Each new one is made durable in its parent; a failed flush is told at
    // the end, with every folder made.
    std::string strPath = pszPath;
    DWORD dwSync = ERROR_SUCCESS;
    // Each i is the length of a prefix that ends just before a separator or at the end of the
    // path. Prefixes ending in a separator are skipped, which covers the root, doubled separators
    // and a trailing one: "/a//b/" makes "/a" and then "/a//b".
    for (std::size_t i = 1; i <= strPath.size(); ++i) {
        if (i < strPath.size() && !IsPathSep(strPath[i])) continue;
        if (IsPathSep(strPath[i - 1])) continue;
        std::string strStep = strPath.substr(0, i);
        DWORD dwErr = fs.MakeDir(strStep.c_str());
        if (dwErr == ERROR_ALREADY_EXISTS) {
            if (fs.Stat(strStep.c_str(), &st) == ERROR_SUCCESS && st.bDirectory) continue;
            // Something other than a folder holds this name, so nothing can be made below it.
            return ERROR_PATH_NOT_FOUND;
        }
        if (dwErr != ERROR_SUCCESS) return static_cast<int>(dwErr);
        const DWORD dwStep = plat::detail::SyncParent(fs, strStep);
        if (dwSync == ERROR_SUCCESS) dwSync = dwStep;
    }
    return static_cast<int>(dwSync);
}

// pszPath is emptied first and filled only at the very end, so each later failure leaves an empty
// string and the reason in the last error.
BOOL SHGetSpecialFolderPathA(HWND hwnd, LPSTR pszPath, int csidl, BOOL fCreate) {
    if (!pszPath) return FALSE;
    pszPath[0] = 0;
    if (csidl & CSIDL_FLAG_CREATE) fCreate = TRUE;
    plat::SpecialDir which;
    switch (csidl & ~CSIDL_FLAG_CREATE) {
    case CSIDL_PERSONAL: which = plat::SpecialDir::Documents; break;
    case CSIDL_APPDATA: which = plat::SpecialDir::AppData; break;
    case CSIDL_LOCAL_APPDATA: which = plat::SpecialDir::LocalAppData; break;
    case CSIDL_PROFILE:
    case CSIDL_DESKTOPDIRECTORY: which = plat::SpecialDir::Home; break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return FALSE;
    }
    std::string strDir;
    DWORD dwErr = plat::CurrentFileSystem().GetSpecialDir(which, &strDir);
    if (dwErr == ERROR_SUCCESS && strDir.size() >= MAX_PATH) dwErr = ERROR_FILENAME_EXCED_RANGE;
    if (dwErr != ERROR_SUCCESS) {
        SetLastError(dwErr);
        return FALSE;
    }
    bool bDirectory = false;
    if (!Exists(strDir.c_str(), &bDirectory)) {
        if (!fCreate) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return FALSE;
        }
        int nErr = SHCreateDirectoryExA(hwnd, strDir.c_str(), nullptr);
        // The folder may have appeared since the Exists check; ERROR_ALREADY_EXISTS is given only
        // for a folder, so it counts as success.
        if (nErr != ERROR_SUCCESS && nErr != ERROR_ALREADY_EXISTS) {
            SetLastError(static_cast<DWORD>(nErr));
            return FALSE;
        }
    } else if (!bDirectory) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    std::memcpy(pszPath, strDir.c_str(), strDir.size() + 1);
    return TRUE;
}
