// The temporary folders of this system: the user's own, one of each process
// inside it, and work folders that belong to a folder (a data root).
//
// The shared temporary folder (SpecialDir::Temp: $TMPDIR, else /tmp) is
// never written directly: another account could hold a name there first,
// and two unrelated jobs of one user would meet on fixed names. Instead:
//
//   <temp>/kw53-<uid>/              the user's own (mode 0700, checked)
//   <temp>/kw53-<uid>/p<pid>/       the process's own: GetTempPathA
//   <temp>/kw53-<uid>/<kind>-<hex>/ a work folder of one folder's own
//
// The process holds a lock on PROCESS.LCK in its folder for its whole life;
// the operating system drops it when the process ends in any way. When a
// process makes its folder, the folders of ended processes (their lock is
// free) are removed, and each removal, or each that failed, is told in one
// line through plat::Notify. At a normal exit the process's folder goes when
// nothing but its lock is left in it. A forked child gets a folder of its
// own at its first call. A relative $TMPDIR is taken from the current folder
// at its first use and stays there.
//
// These reach the disk with the system's own calls, not through the
// replaceable plat::FileSystem (they check owners and modes, which that
// interface does not speak, and a test's fault rules for the files of an
// operation should not also hit the folder they live in); only the base,
// SpecialDir::Temp, is asked of the current file system.
//
// Every function returns done or why not in words, with the path; the Win32
// error (when *pdwError is given) is ERROR_SUCCESS or what the Windows-named
// callers set as their last error. A folder that is a link, not a
// folder, owned by another account or open to other accounts is refused
// with ERROR_ACCESS_DENIED, never used or changed. Safe from several
// threads.
#pragma once

#include <string>

#include "platform/export.h"
#include "platform/status.h"
#include "platform/winerror.h"
#include "platform/wintypes.h"

namespace plat {

// <temp>/kw53-<uid>, made (mode 0700) when missing, checked when there.
PLATFORM_API Status MakeUserTempDir(std::string* pPath, DWORD* pdwError = nullptr);

// The process's own folder, without a trailing separator; made with its
// lock at the first call (per base: a change of $TMPDIR gives a folder in
// the new base), made again if it was removed meanwhile.
PLATFORM_API Status MakeProcessTempDir(std::string* pPath, DWORD* pdwError = nullptr);

// A folder of pszFolder's own in the user's temporary folder:
// "<kind>-<16 hex digits>", the digits a hash of pszFolder's canonical path
// (links resolved, when it exists), so every spelling of one folder gives
// the same work folder and two folders never share one. Made (mode 0700)
// when missing; it stays. The process's own folder is made first, as by
// MakeProcessTempDir, so that what ended processes left goes. pszKind names
// what the folder is for (letters, digits, '_'; at most 16 characters).
PLATFORM_API Status MakeWorkTempDir(const char* pszKind, const char* pszFolder, std::string* pPath,
                                    DWORD* pdwError = nullptr);

}  // namespace plat
