// What the system said when a file call failed, kept beside the Win32 last
// error of the calling thread.
//
// A Win32 code is coarse: an unmapped errno becomes ERROR_GEN_FAILURE, and
// EROFS, EISDIR and EACCES all become ERROR_ACCESS_DENIED. So the file layer
// notes, per thread, the errno, the system call and the path of the last
// failing call with the code it gave; DescribeError (wholefile.h) puts the
// system's own words beside the code's where the code alone loses them.
//
// The note is the last failing call's: a call that succeeds leaves it, a
// call that fails for a reason of the layer's own (a share mode, a
// read-only file) replaces it by one without an errno, and a last error set
// to another code than the noted one drops it.
#pragma once

#include <string>

#include "platform/export.h"
#include "platform/wintypes.h"

namespace plat {

struct SystemCause {
    DWORD dwError = 0;      // the Win32 code the failure gave; 0 when nothing is noted
    int nErrno = 0;         // what the system said; 0 for a failure of the layer's own
    std::string strCall;    // the system call: "open", "write", "rename", ...
    std::string strPath;    // the file it was called on, when one is known
};

// Notes the last failing call of this thread. Never throws: a note that
// cannot be kept leaves none.
PLATFORM_API void NoteSystemCause(DWORD dwError, int nErrno, const char* pszCall, const std::string& strPath) noexcept;
// The note of this thread's last failing call (a copy).
PLATFORM_API SystemCause LastSystemCause();
// A number that changes with every note of this thread, so a caller can tell
// whether a call it made noted anything.
PLATFORM_API unsigned SystemCauseSerial() noexcept;

}  // namespace plat
