// Reading a whole file into memory, and telling a user what a file error
// means.
//
// Every reader of a whole file (definition files, language texts, program
// items, the converter's inputs, ...) goes through ReadWholeFile, so that
// short reads, files that are no regular files and files too large to hold
// are handled one way everywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/export.h"
#include "platform/filedefs.h"
#include "platform/winerror.h"
#include "platform/wintypes.h"

namespace plat {

// No limit on the size of a file ReadWholeFile takes.
constexpr std::size_t kNoSizeLimit = SIZE_MAX;

// Reads every byte of the regular file pszPath into *pText, through the
// current plat::FileSystem (so a test can fail the open or any read), with
// the file opened for reading and dwShare as its share mode. Reads go on
// until the file ends, so a short read is never taken for the end.
// ERROR_SUCCESS with the bytes; otherwise *pText is empty and the result is
// the error of the step that failed:
//   ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND  the file or a folder is missing
//   ERROR_ACCESS_DENIED                          a folder, or no permission
//   ERROR_BAD_FILE_TYPE                          a FIFO, device or socket (never opened)
//   ERROR_SHARING_VIOLATION                      another handle denies reading
//   ERROR_FILE_TOO_LARGE                         more than nMaxSize bytes
//   ERROR_NOT_ENOUGH_MEMORY                      the bytes cannot be held
//   ERROR_READ_FAULT, ...                        a read failed
// No exception leaves it.
PLATFORM_API DWORD ReadWholeFile(const char* pszPath, std::string* pText, std::size_t nMaxSize = kNoSizeLimit,
                                 DWORD dwShare = FILE_SHARE_READ);

// A short lower-case English phrase for a Win32 error of the file layer, for
// messages such as "kw53: FILE036P.TXT: permission denied": "file not
// found", "permission denied", "not a regular file", ... An unknown code
// gives "error N" with its number. Where the code is the one of this
// thread's last failing call and its words do not say what the system said
// (the general failure, a device's read or write fault, a read-only file
// system taken as "permission denied"), the call, its file and the system's
// text follow: "the device or file system failed (open /x/y: No such device
// or address)" (systemcause.h). The text is a copy.
PLATFORM_API std::string DescribeError(DWORD dwErr);

}  // namespace plat
