// Helpers shared by the sources of the file layer; not exported.
#pragma once

#include <string>

#include "platform/filesystem.h"

namespace plat::detail {

inline bool IsPathSep(char ch) { return ch == '/' || ch == '\\'; }

// The Win32 error for a POSIX errno. bWriting turns EIO into
// ERROR_WRITE_FAULT (else ERROR_READ_FAULT for I/O, ERROR_GEN_FAILURE).
DWORD ErrnoToWin32(int nErr, bool bWriting = false);
// ErrnoToWin32 for a failed system call, with the call noted as the cause
// of this thread's failure (systemcause.h): pszCall is the system call,
// strPath the file. OnFd names the file by its descriptor's path.
DWORD SystemFailed(int nErr, const char* pszCall, const std::string& strPath, bool bWriting = false);
DWORD SystemFailedOnFd(int nErr, const char* pszCall, int fd, bool bWriting = false);
// Whether the words of dwError already say what nErr says ("permission
// denied" says EACCES, not EROFS); false for every errno of the general
// failure and of a device's read or write fault.
bool WordsSayErrno(DWORD dwError, int nErr);
// The system's text for nErr ("Input/output error").
std::string ErrnoText(int nErr);

// Windows tells a missing file from a missing folder on the way to it:
// ERROR_PATH_NOT_FOUND when the parent of pszPath is not a folder,
// ERROR_FILE_NOT_FOUND otherwise.
DWORD MissingError(const char* pszPath);

// A name that no other caller of this process gets: "<pszTarget>.<pid>-<8
// hex digits>.tmp", beside the target. The writer's process number in the
// name lets a later process tell a file whose writer is gone.
std::string SiblingTempName(const std::string& strTarget);
// The writer's process number of a name SiblingTempName made (the name
// alone, without its folder); false for any other name.
bool ParseSiblingTempName(const std::string& strName, long* pPid);
// Whether a process of that number runs now (of any account).
bool IsProcessAlive(long nPid);

// The folder that holds pszPath's last component: "." for a bare name, "/"
// for a name in the root. Only '/' separates here: the kernel reads a '\\'
// as part of a name, and this is the folder it would sync.
std::string ParentFolder(const std::string& strPath);
// Forces the folder of pszPath to stable storage after a rename or a new
// name in it (FileSystem::SyncDir).
DWORD SyncParent(FileSystem& fs, const std::string& strPath);
// Creates (CREATE_NEW, write access, not shared) a temporary file beside
// strTarget through fs, retrying names that are taken.
DWORD CreateSiblingTemp(FileSystem& fs, const std::string& strTarget, std::string* pTemp, FileId* pId);

// A file name against a FindFirstFileA pattern, with Windows' rules.
bool MatchFileName(const std::string& strPattern, const std::string& strName);

// Nanoseconds since 1970 and FILETIME (100 ns units since 1601).
FILETIME UnixNsToFileTime(long long nNs);
long long FileTimeToUnixNs(const FILETIME& ft);

}  // namespace plat::detail
