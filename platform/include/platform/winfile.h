// The Win32 file API on the platform file system.
//
// Each function behaves as its Windows namesake for the cases the system
// uses: on failure it returns FALSE / INVALID_HANDLE_VALUE /
// INVALID_FILE_ATTRIBUTES (as Windows does for that function) and sets the
// thread's last error (winerror.h); on success the last error is left alone
// unless Windows sets it (CreateFileA: ERROR_ALREADY_EXISTS when
// CREATE_ALWAYS / OPEN_ALWAYS found the file). All calls go through
// plat::CurrentFileSystem().
//
// Paths are used as they are given; the separator is '/'. Functions that
// split off the last path component (FindFirstFileA) accept '\\' too. Every
// copy into a caller's buffer is bounded by the size the caller gave.
#pragma once

#include "platform/export.h"
#include "platform/filedefs.h"
#include "platform/winerror.h"
#include "platform/wintypes.h"

// Files are synchronous: lpOverlapped must be null. The security attributes
// and the template file are ignored; of dwFlagsAndAttributes only
// FILE_ATTRIBUTE_READONLY on a created file has an effect.
PLATFORM_API HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                                LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                                DWORD dwFlagsAndAttributes, HANDLE hTemplateFile);
// TRUE with *lpNumberOfBytesRead == 0 at end of file.
PLATFORM_API BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
                           LPOVERLAPPED lpOverlapped);
// FALSE (ERROR_DISK_FULL, ERROR_WRITE_FAULT, ...) unless every byte was
// written; *lpNumberOfBytesWritten says how many reached the file.
PLATFORM_API BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
                            LPDWORD lpNumberOfBytesWritten, LPOVERLAPPED lpOverlapped);
// The low 32 bits of the new position; *lpDistanceToMoveHigh (if given)
// carries the high part in and out. INVALID_SET_FILE_POINTER on failure
// (ERROR_NEGATIVE_SEEK before the start).
PLATFORM_API DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh,
                                  DWORD dwMoveMethod);
PLATFORM_API DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh);
// Cuts or extends the file at its current position.
PLATFORM_API BOOL SetEndOfFile(HANDLE hFile);
PLATFORM_API BOOL FlushFileBuffers(HANDLE hFile);
// Closes a file handle. Search handles are closed with FindClose.
PLATFORM_API BOOL CloseHandle(HANDLE hObject);
// POSIX has no creation time: lpCreationTime gets the status change time.
PLATFORM_API BOOL GetFileTime(HANDLE hFile, FILETIME* lpCreationTime, FILETIME* lpLastAccessTime,
                              FILETIME* lpLastWriteTime);
PLATFORM_API BOOL SetFileTime(HANDLE hFile, const FILETIME* lpCreationTime, const FILETIME* lpLastAccessTime,
                              const FILETIME* lpLastWriteTime);

// Durability: CopyFileA, MoveFileA, MoveFileExA and CreateDirectoryA flush
// the folders whose entries they changed (the target's, and the source's
// after a move out of another folder), as MOVEFILE_WRITE_THROUGH does on
// Windows, so that what they report done survives a power cut. When only
// that flush fails, the call returns FALSE with its error but the change
// stands: the file is copied or moved, the folder made; the caller knows it
// may not be durable. (Across file systems a move is a copy and a delete; a
// failed flush of the copy's folder fails the move before the delete, so
// both names are there then.)
//
// Replaces an existing target atomically (plat::FileSystem::Copy); with
// bFailIfExists an existing target is left untouched: ERROR_FILE_EXISTS.
PLATFORM_API BOOL CopyFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists);
// Fails onto an existing target with ERROR_ALREADY_EXISTS. A file moves to
// another file system by copy and delete, as on Windows.
PLATFORM_API BOOL MoveFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName);
// MOVEFILE_REPLACE_EXISTING replaces a file target; MOVEFILE_COPY_ALLOWED
// permits a move to another file system.
PLATFORM_API BOOL MoveFileExA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags);
PLATFORM_API BOOL DeleteFileA(LPCSTR lpFileName);
// FILE_ATTRIBUTE_DIRECTORY for a folder; for a file FILE_ATTRIBUTE_ARCHIVE,
// with FILE_ATTRIBUTE_READONLY when it is read-only.
PLATFORM_API DWORD GetFileAttributesA(LPCSTR lpFileName);
// Only FILE_ATTRIBUTE_READONLY has an effect; other bits are accepted.
PLATFORM_API BOOL SetFileAttributesA(LPCSTR lpFileName, DWORD dwFileAttributes);
PLATFORM_API BOOL CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes);
PLATFORM_API BOOL RemoveDirectoryA(LPCSTR lpPathName);

// The buffer functions return the length written without the terminating
// zero; when the buffer is too small they write nothing and return the size
// needed including the zero.
//
// The temporary folder with a trailing '/': the process's own folder in the
// user's private one (plat::MakeProcessTempDir, tempfolder.h), made at the
// first call. 0 and the last error when it cannot be made or the user's
// folder is not private (ERROR_ACCESS_DENIED).
PLATFORM_API DWORD GetTempPathA(DWORD nBufferLength, LPSTR lpBuffer);
// Makes "<lpPathName>/<up to 3 chars of prefix><hex>.TMP" in lpTempFileName
// (MAX_PATH bytes). With uUnique 0 a free number is chosen, the file is
// created empty and the number is returned; otherwise the name is only
// formed. 0 on failure.
PLATFORM_API UINT GetTempFileNameA(LPCSTR lpPathName, LPCSTR lpPrefixString, UINT uUnique, LPSTR lpTempFileName);
PLATFORM_API DWORD GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer);
PLATFORM_API BOOL SetCurrentDirectoryA(LPCSTR lpPathName);
// The absolute form of a path ("." and ".." resolved by name, the file
// system is not asked); *lpFilePart (if given) points at its last component.
PLATFORM_API DWORD GetFullPathNameA(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer, LPSTR* lpFilePart);

// A search over one folder: "dir/*.csv". '*' and '?' match as on Windows,
// without regard to ASCII case; "*.*" matches every name, and "name.*"
// also matches "name". Results come in the order of a Windows NTFS folder
// (by name, ignoring case), "." and ".." first as Windows reports them for a
// pattern that matches them. Missing folder: ERROR_PATH_NOT_FOUND; no match:
// ERROR_FILE_NOT_FOUND; FindNextFileA after the last: ERROR_NO_MORE_FILES.
// Names longer than MAX_PATH - 1 are skipped.
PLATFORM_API HANDLE FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData);
PLATFORM_API BOOL FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData);
PLATFORM_API BOOL FindClose(HANDLE hFindFile);

// The names without the A, as an ANSI build of the system calls them.
inline HANDLE CreateFile(LPCSTR a, DWORD b, DWORD c, LPSECURITY_ATTRIBUTES d, DWORD e, DWORD f, HANDLE g) {
    return CreateFileA(a, b, c, d, e, f, g);
}
inline BOOL CopyFile(LPCSTR a, LPCSTR b, BOOL c) { return CopyFileA(a, b, c); }
inline BOOL MoveFile(LPCSTR a, LPCSTR b) { return MoveFileA(a, b); }
inline BOOL MoveFileEx(LPCSTR a, LPCSTR b, DWORD c) { return MoveFileExA(a, b, c); }
inline BOOL DeleteFile(LPCSTR a) { return DeleteFileA(a); }
inline DWORD GetFileAttributes(LPCSTR a) { return GetFileAttributesA(a); }
inline BOOL SetFileAttributes(LPCSTR a, DWORD b) { return SetFileAttributesA(a, b); }
inline BOOL CreateDirectory(LPCSTR a, LPSECURITY_ATTRIBUTES b) { return CreateDirectoryA(a, b); }
inline BOOL RemoveDirectory(LPCSTR a) { return RemoveDirectoryA(a); }
inline DWORD GetTempPath(DWORD a, LPSTR b) { return GetTempPathA(a, b); }
inline UINT GetTempFileName(LPCSTR a, LPCSTR b, UINT c, LPSTR d) { return GetTempFileNameA(a, b, c, d); }
inline DWORD GetCurrentDirectory(DWORD a, LPSTR b) { return GetCurrentDirectoryA(a, b); }
inline BOOL SetCurrentDirectory(LPCSTR a) { return SetCurrentDirectoryA(a); }
inline DWORD GetFullPathName(LPCSTR a, DWORD b, LPSTR c, LPSTR* d) { return GetFullPathNameA(a, b, c, d); }
inline HANDLE FindFirstFile(LPCSTR a, LPWIN32_FIND_DATAA b) { return FindFirstFileA(a, b); }
inline BOOL FindNextFile(HANDLE a, LPWIN32_FIND_DATAA b) { return FindNextFileA(a, b); }
