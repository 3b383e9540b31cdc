// Temporary names, the current folder and full path names.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fsdetail.h"
#include "platform/filesystem.h"
#include "platform/tempfolder.h"
#include "platform/winfile.h"

namespace {

// The buffer contract of GetTempPathA and its kin: the length without the
// zero when it fits, else the size needed with the zero and nothing written.
DWORD CopyOut(const std::string& str, DWORD nBufferLength, LPSTR lpBuffer) {
    // Equal length is too small because the zero needs a place: five characters in a buffer of 5
    // return 6, and in a buffer of 6 return 5. A result larger than the buffer tells the caller to
    // try again with that size.
    if (!lpBuffer || nBufferLength <= str.size()) return static_cast<DWORD>(str.size() + 1);
    std::memcpy(lpBuffer, str.c_str(), str.size() + 1);
    return static_cast<DWORD>(str.size());
}

}  // namespace

// The process's own folder in the user's own (tempfolder.h), never the
// shared one: no other account and no other process of ours meets its
// files there.
DWORD GetTempPathA(DWORD nBufferLength, LPSTR lpBuffer) {
    std::string strTemp;
    DWORD dwErr = ERROR_SUCCESS;
    if (!plat::MakeProcessTempDir(&strTemp, &dwErr)) {
        SetLastError(dwErr);
        return 0;
    }
    if (strTemp.empty() || strTemp.back() != '/') strTemp += '/';
    return CopyOut(strTemp, nBufferLength, lpBuffer);
}

UINT GetTempFileNameA(LPCSTR lpPathName, LPCSTR lpPrefixString, UINT uUnique, LPSTR lpTempFileName) {
    if (!lpPathName || !lpTempFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string strBase = lpPathName;
    // An empty path stays empty, which makes the name relative to the current folder; adding '/'
    // would move it to the root.
    if (!strBase.empty() && !plat::detail::IsPathSep(strBase.back())) strBase += '/';
    // Windows reserves 14 characters for prefix, number, ".TMP" and zero.
    if (strBase.size() > MAX_PATH - 14) {
        SetLastError(ERROR_BUFFER_OVERFLOW);
        return 0;
    }
    // At most three characters of the prefix count, and strnlen reads no further than that. With
    // four hex digits, ".TMP" and the zero this makes 12, inside the 14 reserved above.
    std::size_t nPrefix = lpPrefixString ? strnlen(lpPrefixString, 3) : 0;
    strBase.append(lpPrefixString ? lpPrefixString : "", nPrefix);
    auto MakeName = [&](UINT n) {
        char szTail[16];
        // The low 16 bits are printed without leading zeros: 0x1A2B3 gives "A2B3.TMP" and 7 gives
        // "7.TMP".
        std::snprintf(szTail, sizeof szTail, "%X.TMP", n & 0xFFFFu);
        return strBase + szTail;
    };
    if (uUnique != 0) {
        // With a number from the caller the name is just composed: no file is created and none is
        // looked for.
        std::string strName = MakeName(uUnique);
        std::memcpy(lpTempFileName, strName.c_str(), strName.size() + 1);
        return uUnique;
    }
    // Numbers run on from a start that differs between processes, so that
    // successive calls rarely meet a taken name.
    static std::atomic<unsigned> s_nNext{static_cast<unsigned>(
        std::chrono::steady_clock::now().time_since_epoch().count() ^ (static_cast<unsigned>(getpid()) << 7))};
    plat::FileSystem& fs = plat::CurrentFileSystem();
    for (unsigned nTry = 0; nTry < 0xFFFFu; ++nTry) {
        // The atomic step hands a different count to each concurrent caller, and the mask lets it
        // run round. Zero is skipped because returning it would mean failure.
        UINT n = s_nNext.fetch_add(1) & 0xFFFFu;
        if (n == 0) continue;
        std::string strName = MakeName(n);
        plat::FileId id = plat::kNoFile;
        // CREATE_NEW fails on an existing file, so a successful open both tests the name and
        // claims it. The empty file stays behind after the close to keep the name taken.
        DWORD dwErr = fs.Open(strName.c_str(), GENERIC_WRITE, 0, CREATE_NEW, &id, nullptr);
        if (dwErr == ERROR_SUCCESS) {
            fs.Close(id);
            std::memcpy(lpTempFileName, strName.c_str(), strName.size() + 1);
            return n;
        }
        // These two codes concern this one name, so the next number is tried. Others, such as a
        // missing folder, would come back for each number and end the search.
        if (dwErr != ERROR_FILE_EXISTS && dwErr != ERROR_ACCESS_DENIED) {
            SetLastError(dwErr);
            return 0;
        }
    }
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}

DWORD GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer) {
    std::string strDir;
    DWORD dwErr = plat::CurrentFileSystem().GetCurrentDir(&strDir);
    if (dwErr != ERROR_SUCCESS) {
        SetLastError(dwErr);
        return 0;
    }
    return CopyOut(strDir, nBufferLength, lpBuffer);
}

BOOL SetCurrentDirectoryA(LPCSTR lpPathName) {
    if (!lpPathName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DWORD dwErr = plat::CurrentFileSystem().SetCurrentDir(lpPathName);
    if (dwErr != ERROR_SUCCESS) {
        SetLastError(dwErr);
        return FALSE;
    }
    return TRUE;
}

DWORD GetFullPathNameA(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer, LPSTR* lpFilePart) {
    // Cleared first, so it stays null on failure, with a small buffer, and for a result that ends
    // in '/'.
    if (lpFilePart) *lpFilePart = nullptr;
    if (!lpFileName || !*lpFileName) {
        SetLastError(ERROR_INVALID_NAME);
        return 0;
    }
    std::string strPath = lpFileName;
    if (strPath[0] != '/') {
        std::string strCwd;
        DWORD dwErr = plat::CurrentFileSystem().GetCurrentDir(&strCwd);
        if (dwErr != ERROR_SUCCESS) {
            SetLastError(dwErr);
            return 0;
        }
        // A current folder of "/" gives "//name" here, which does no harm because empty parts are
        // skipped below.
        strPath = strCwd + "/" + strPath;
    }
    // "." and ".." go by name, on '/' alone: a backslash is part of a name
    // on this platform, as the file calls open it.
    const bool bTrailing = strPath.back() == '/';
    std::vector<std::string> parts;
    std::size_t nStart = 0;
    // Builds the path by name, without asking whether anything exists: "/a/./b/../c" leaves the
    // parts "a" and "c", hence "/a/c". After the last part nStart becomes size + 1, which ends the
    // loop.
    while (nStart <= strPath.size()) {
        std::size_t nEnd = strPath.find('/', nStart);
        if (nEnd == std::string::npos) nEnd = strPath.size();
        std::string strPart = strPath.substr(nStart, nEnd - nStart);
        if (strPart == "..") {
            // At the root ".." has nothing to remove and stays there, so "/../a" becomes "/a".
            if (!parts.empty()) parts.pop_back();
        } else if (!strPart.empty() && strPart != ".") {
            parts.push_back(strPart);
        }
        nStart = nEnd + 1;
    }
    std::string strFull;
    for (const std::string& strPart : parts) strFull += "/" + strPart;
    // With no parts left the result is the root itself; otherwise the slash the caller ended with
    // is put back.
    if (strFull.empty() || bTrailing) strFull += '/';
    DWORD nResult = CopyOut(strFull, nBufferLength, lpBuffer);
    // CopyOut returns exactly the length only when it has written the buffer, so the pointer is
    // not set into a null or unfilled one.
    if (nResult == strFull.size() && lpFilePart && strFull.back() != '/') {
        std::size_t nLast = strFull.find_last_of("/\\");
        *lpFilePart = lpBuffer + nLast + 1;
    }
    return nResult;
}
