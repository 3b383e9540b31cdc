// The shell's path functions on fixed MAX_PATH buffers.
//
// They work on texts, not on the file system (except PathFileExistsA,
// PathIsDirectoryA and SHGetSpecialFolderPathA). '/' and '\\' both count as
// separators wherever they look for one; what they add is the platform
// separator '/'. Buffers that they change in place must hold MAX_PATH
// bytes; a result that would not fit leaves the failure value and, where
// Windows does so, an empty or unchanged buffer, never an overrun.
#pragma once

#include "platform/export.h"
#include "platform/winerror.h"
#include "platform/wintypes.h"

// TRUE when a file or folder of that name exists.
PLATFORM_API BOOL PathFileExistsA(LPCSTR pszPath);
// FILE_ATTRIBUTE_DIRECTORY (non-zero) for an existing folder, else FALSE.
PLATFORM_API BOOL PathIsDirectoryA(LPCSTR pszPath);
// The last component: after the last separator that is followed by a name
// ("a/b/" gives "b/"); the whole text when it has no separator.
PLATFORM_API LPSTR PathFindFileNameA(LPCSTR pszPath);
// The '.' that starts the extension of the last component, or the end of
// the text when it has none (a space after the dot ends it, as on Windows).
PLATFORM_API LPSTR PathFindExtensionA(LPCSTR pszPath);
// Cuts off the last component and its separator ("a/b.txt" -> "a",
// "/b" -> "/", "b" -> ""). TRUE when something was removed.
PLATFORM_API BOOL PathRemoveFileSpecA(LPSTR pszPath);
// Adds '/' unless the text already ends in a separator or is empty.
// Returns a pointer to the terminating zero, null when there is no room.
PLATFORM_API LPSTR PathAddBackslashA(LPSTR pszPath);
// Removes one trailing separator unless it is the root. Returns a pointer
// to the end of the text.
PLATFORM_API LPSTR PathRemoveBackslashA(LPSTR pszPath);
// Appends pszMore (its leading separators dropped) with one separator
// between, then resolves "." and ".." components. FALSE and the path
// unchanged when the result would not fit in MAX_PATH.
PLATFORM_API BOOL PathAppendA(LPSTR pszPath, LPCSTR pszMore);
// pszDir joined with pszFile into pszDest (MAX_PATH bytes, may be one of
// the inputs). An absolute pszFile stands alone. "." and ".." are resolved.
// Null and pszDest empty when the result would not fit or both are null.
PLATFORM_API LPSTR PathCombineA(LPSTR pszDest, LPCSTR pszDir, LPCSTR pszFile);
// Replaces the extension (or adds one) by pszExt, which starts with '.'.
// FALSE and the path unchanged when the result would not fit.
PLATFORM_API BOOL PathRenameExtensionA(LPSTR pszPath, LPCSTR pszExt);
// Leaves only the last component (PathFindFileNameA) in pszPath.
PLATFORM_API void PathStripPathA(LPSTR pszPath);

// Makes a folder and every missing folder above it. ERROR_SUCCESS,
// ERROR_ALREADY_EXISTS when it was there already, or the error of the step
// that failed (ERROR_PATH_NOT_FOUND when a file stands in the way). Each
// new folder is flushed in its parent (FileSystem::SyncDir); when only such
// a flush fails, its error is returned with every folder made.
struct SECURITY_ATTRIBUTES;
PLATFORM_API int SHCreateDirectoryExA(HWND hwnd, LPCSTR pszPath, const SECURITY_ATTRIBUTES* psa);

#define CSIDL_DESKTOPDIRECTORY 0x0010
#define CSIDL_PERSONAL 0x0005
#define CSIDL_MYDOCUMENTS CSIDL_PERSONAL
#define CSIDL_APPDATA 0x001a
#define CSIDL_LOCAL_APPDATA 0x001c
#define CSIDL_PROFILE 0x0028
#define CSIDL_FLAG_CREATE 0x8000

// The folder for csidl in pszPath (MAX_PATH bytes), without a trailing
// separator: CSIDL_PERSONAL the Documents folder ($XDG_DOCUMENTS_DIR, else
// $HOME/Documents), CSIDL_APPDATA $XDG_CONFIG_HOME (else $HOME/.config),
// CSIDL_LOCAL_APPDATA $XDG_DATA_HOME (else $HOME/.local/share),
// CSIDL_PROFILE and CSIDL_DESKTOPDIRECTORY the home folder. With fCreate
// (or CSIDL_FLAG_CREATE) a missing folder is made, with its parents;
// without, a missing folder gives FALSE, as on Windows.
PLATFORM_API BOOL SHGetSpecialFolderPathA(HWND hwnd, LPSTR pszPath, int csidl, BOOL fCreate);

inline BOOL PathFileExists(LPCSTR a) { return PathFileExistsA(a); }
inline BOOL PathIsDirectory(LPCSTR a) { return PathIsDirectoryA(a); }
inline LPSTR PathFindFileName(LPCSTR a) { return PathFindFileNameA(a); }
inline LPSTR PathFindExtension(LPCSTR a) { return PathFindExtensionA(a); }
inline BOOL PathRemoveFileSpec(LPSTR a) { return PathRemoveFileSpecA(a); }
inline LPSTR PathAddBackslash(LPSTR a) { return PathAddBackslashA(a); }
inline LPSTR PathRemoveBackslash(LPSTR a) { return PathRemoveBackslashA(a); }
inline BOOL PathAppend(LPSTR a, LPCSTR b) { return PathAppendA(a, b); }
inline LPSTR PathCombine(LPSTR a, LPCSTR b, LPCSTR c) { return PathCombineA(a, b, c); }
inline BOOL PathRenameExtension(LPSTR a, LPCSTR b) { return PathRenameExtensionA(a, b); }
inline void PathStripPath(LPSTR a) { PathStripPathA(a); }
inline int SHCreateDirectoryEx(HWND a, LPCSTR b, const SECURITY_ATTRIBUTES* c) { return SHCreateDirectoryExA(a, b, c); }
inline BOOL SHGetSpecialFolderPath(HWND a, LPSTR b, int c, BOOL d) { return SHGetSpecialFolderPathA(a, b, c, d); }
