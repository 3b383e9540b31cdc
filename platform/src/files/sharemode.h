// Windows share modes on POSIX; not exported.
//
// Windows checks, on every open, the access and share mode of the new handle
// against those of every handle already open on the file, and refuses the
// open with ERROR_SHARING_VIOLATION when one does not allow what the other
// wants. POSIX has no such check, so it is emulated in two parts:
//
// - In this process: a table of the open files (keyed by device and inode,
//   so two names of one file are one file) holds each handle's access and
//   share mode, and every open, delete and rename is checked against it
//   exactly as Windows checks. This is the whole rule, for our own handles.
//
// - Across processes: each handle also takes advisory open-file-description
//   locks (OFD locks, which belong to the open file and so also separate two
//   handles of one process) on marker bytes far past the end of any real
//   data: one byte per access it has (read, write, delete) and one per
//   sharing it refuses. A new open tests the bytes it conflicts with before
//   taking its own, under a short flock on the file so that two processes
//   cannot both pass the test (a flock that a foreign program keeps on the
//   file makes our opens fail after a bounded wait, never hang). Other processes of this system therefore see
//   each other's share modes. What is not emulated: a process that is not
//   ours takes no such locks and is never stopped (advisory locks bind only
//   those who ask); on file systems without OFD locks (some network and
//   FUSE file systems) only the in-process table applies; a handle that
//   could only be opened write-only (no read permission) takes no marker
//   locks, since a read lock needs a readable descriptor; deletes and
//   renames by other processes are checked but cannot be made atomic with
//   the check.
#pragma once

#include <sys/stat.h>

#include "platform/wintypes.h"

namespace plat::detail {

// Registers descriptor fd (open on the file st describes) with the handle's
// Windows access and share mode after checking them against every handle
// open on the file. ERROR_SUCCESS or ERROR_SHARING_VIOLATION; on failure
// nothing is registered and the caller closes fd. bCanLock: fd is readable,
// so it can take the cross-process marker locks.
DWORD AdmitShare(int fd, const struct stat& st, DWORD dwAccess, DWORD dwShare, bool bCanLock);
// Forgets fd; its locks go when the caller closes it.
void ReleaseShare(int fd);
// Checks whether the file at pszPath (described by st) may be deleted or
// renamed now: every open handle must allow FILE_SHARE_DELETE.
// ERROR_SUCCESS or ERROR_SHARING_VIOLATION.
DWORD CheckDeleteShare(const char* pszPath, const struct stat& st);

}  // namespace plat::detail
