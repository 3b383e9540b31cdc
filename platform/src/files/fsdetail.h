// Helpers shared by the sources of the file layer; not exported.
#pragma once

#include <string>

#include "platform/filesystem.h"

namespace plat::detail {

inline bool IsPathSep(char ch) { return ch == '/' || ch == '\\'; }

// The Win32 error for a POSIX errno. bWriting turns EIO into
// ERROR_WRITE_FAULT (else ERROR_READ_FAULT for I/O, ERROR_GEN_FAILURE).
DWORD ErrnoToWin32(int nErr, bool bWriting = false);
// Windows tells a missing file from a missing folder on the way to it:
// ERROR_PATH_NOT_FOUND when the parent of pszPath is not a folder,
// ERROR_FILE_NOT_FOUND otherwise.
DWORD MissingError(const char* pszPath);

// A name that no other caller of this process gets: "<pszTarget>.<8 hex
// digits>.tmp", beside the target.
std::string SiblingTempName(const std::string& strTarget);
// Creates (CREATE_NEW, write access, not shared) a temporary file beside
// strTarget through fs, retrying names that are taken.
DWORD CreateSiblingTemp(FileSystem& fs, const std::string& strTarget, std::string* pTemp, FileId* pId);

// A file name against a FindFirstFileA pattern, with Windows' rules.
bool MatchFileName(const std::string& strPattern, const std::string& strName);

// Nanoseconds since 1970 and FILETIME (100 ns units since 1601).
FILETIME UnixNsToFileTime(long long nNs);
long long FileTimeToUnixNs(const FILETIME& ft);

}  // namespace plat::detail
