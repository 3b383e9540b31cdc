// FindFirstFileA and its kin: Windows name matching over a folder listing.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>

#include "fsdetail.h"
#include "handles.h"
#include "platform/boundedcopy.h"
#include "platform/filesystem.h"
#include "platform/winfile.h"

namespace plat::detail {
namespace {

// '*' any run of characters, '?' exactly one, letters without regard to
// ASCII case (NTFS folders compare names that way).
bool MatchGlob(const char* pszPattern, const char* pszName) {
    // One pass with a single way back: pStar keeps the last '*' and pResume the place in the name
    // from which matching behind it was last tried. On a mismatch that '*' swallows one more
    // character and matching restarts behind it. With "a*bc" and "abbc" the first "b" fits, "c"
    // then fails, pResume moves on by one and "bc" matches. An earlier '*' needs no second try,
    // since the later one can swallow whatever is left over.
    const char* pStar = nullptr;
    const char* pResume = nullptr;
    while (*pszName) {
        if (*pszPattern == '*') {
            pStar = pszPattern++;
            pResume = pszName;
        } else if (*pszPattern == '?' ||
                   (*pszPattern && std::toupper(static_cast<unsigned char>(*pszPattern)) ==
                                       std::toupper(static_cast<unsigned char>(*pszName)))) {
            ++pszPattern;
            ++pszName;
        } else if (pStar) {
            pszPattern = pStar + 1;
            pszName = ++pResume;
        } else {
            return false;
        }
    }
    while (*pszPattern == '*') ++pszPattern;
    // The name is used up here, so a pattern has matched if nothing but stars was left of it.
    return *pszPattern == 0;
}

}  // namespace

// The DOS rules that Windows keeps on top: "*.*" is every name, "name.*"
// also finds "name" without an extension, "name." finds only "name".
bool MatchFileName(const std::string& strPattern, const std::string& strName) {
    if (strPattern == "*" || strPattern == "*.*") return true;
    // The plain match goes first; the two rules below only add names to what it finds.
    if (MatchGlob(strPattern.c_str(), strName.c_str())) return true;
    const std::size_t n = strPattern.size();
    if (n >= 2 && strPattern.compare(n - 2, 2, ".*") == 0) {
        // "report.*" fails above on "report" for want of a dot and is tried here as "report".
        return MatchGlob(strPattern.substr(0, n - 2).c_str(), strName.c_str());
    }
    // The name must be free of dots: without that test "*." would be cut to "*" and find "a.txt"
    // as well.
    if (n >= 1 && strPattern[n - 1] == '.' && strName.find('.') == std::string::npos) {
        return MatchGlob(strPattern.substr(0, n - 1).c_str(), strName.c_str());
    }
    return false;
}

}  // namespace plat::detail

namespace {

// Orders without regard to case and breaks ties by byte value, so "README" comes before "readme"
// and the order of a listing is fixed. Both directions are compared because a false bLess alone
// does not tell equal from greater.
bool LessNoCase(const std::string& a, const std::string& b) {
    auto Upper = [](unsigned char c) { return std::toupper(c); };
    bool bLess = std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                              [&](char x, char y) { return Upper(x) < Upper(y); });
    bool bGreater = std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(),
                                                 [&](char x, char y) { return Upper(x) < Upper(y); });
    return bLess || (!bGreater && a < b);
}

void FillFindData(const std::string& strName, const plat::FileStat& st, WIN32_FIND_DATAA* pData) {
    std::memset(pData, 0, sizeof *pData);
    pData->dwFileAttributes = st.bDirectory ? FILE_ATTRIBUTE_DIRECTORY
                                            : FILE_ATTRIBUTE_ARCHIVE | (st.bReadOnly ? FILE_ATTRIBUTE_READONLY : 0u);
    pData->ftCreationTime = plat::detail::UnixNsToFileTime(st.nCtimeNs);
    pData->ftLastAccessTime = plat::detail::UnixNsToFileTime(st.nAtimeNs);
    pData->ftLastWriteTime = plat::detail::UnixNsToFileTime(st.nMtimeNs);
    // A size of 4294967297 bytes is split into high 1 and low 1.
    pData->nFileSizeHigh = static_cast<DWORD>(st.nSize >> 32);
    pData->nFileSizeLow = static_cast<DWORD>(st.nSize & 0xffffffffu);
    (void)plat::CopyRefusing(pData->cFileName, strName);
}

}  // namespace

// Takes the whole listing at once: the matching names are sorted, one record is filled for each,
// and the records go to a handle that FindNextFileA walks. Later changes to the folder therefore
// do not show in a running search.
HANDLE FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData) {
    if (!lpFileName || !lpFindFileData) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::string strSpec = lpFileName;
    std::size_t nSep = strSpec.find_last_of("/\\");
    std::string strDir = nSep == std::string::npos ? std::string() : strSpec.substr(0, nSep == 0 ? 1 : nSep);
    std::string strPattern = nSep == std::string::npos ? strSpec : strSpec.substr(nSep + 1);
    if (strPattern.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }

    plat::FileSystem& fs = plat::CurrentFileSystem();
    std::vector<plat::DirEntry> entries;
    DWORD dwErr = fs.ListDir(strDir.c_str(), &entries);
    if (dwErr != ERROR_SUCCESS) {
        // A missing folder is told apart from a folder in which nothing matched, which gives
        // ERROR_FILE_NOT_FOUND further down.
        SetLastError(dwErr == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : dwErr);
        return INVALID_HANDLE_VALUE;
    }
    std::vector<std::string> names;
    for (const plat::DirEntry& e : entries) {
        // Longer names are left out here because FillFindData ignores the result of its copy into
        // cFileName.
        if (e.strName.size() < MAX_PATH && plat::detail::MatchFileName(strPattern, e.strName)) names.push_back(e.strName);
    }
    std::sort(names.begin(), names.end(), LessNoCase);
    // Windows lists "." and ".." in every folder but a root.
    if (strDir != "/") {
        // Each hit goes to the front, so ".." is put in before "." for "." to end up first, both
        // ahead of the sorted names.
        for (const char* pszDot : {"..", "."}) {
            if (plat::detail::MatchFileName(strPattern, pszDot)) names.insert(names.begin(), pszDot);
        }
    }

    auto pState = std::make_unique<plat::detail::FindState>();
    const std::string strPrefix = strDir.empty() ? std::string() : (strDir == "/" ? strDir : strDir + "/");
    for (const std::string& strName : names) {
        plat::FileStat st;
        // A name that vanished or dangles since the listing is not reported.
        if (fs.Stat((strPrefix + strName).c_str(), &st) != ERROR_SUCCESS) continue;
        WIN32_FIND_DATAA data;
        FillFindData(strName, st, &data);
        pState->results.push_back(data);
    }
    // Also reached when names matched but Stat failed on all of them.
    if (pState->results.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    *lpFindFileData = pState->results[0];
    pState->nNext = 1;
    return plat::detail::NewFindHandle(std::move(pState));
}

BOOL FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData) {
    plat::detail::FindState* pState = plat::detail::LookupFind(hFindFile);
    if (!pState || !lpFindFileData) {
        SetLastError(pState ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Reaching the end does not close the handle: further calls give the same error until
    // FindClose.
    if (pState->nNext >= pState->results.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    *lpFindFileData = pState->results[pState->nNext++];
    return TRUE;
}

BOOL FindClose(HANDLE hFindFile) {
    if (!plat::detail::CloseFind(hFindFile)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
