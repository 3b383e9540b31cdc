// Writing a file so that readers see the old one or the new one, never a
// half-written one.
//
// The bytes go to a temporary file beside the target (same folder, so the
// final rename stays on one file system), which is flushed and then renamed
// over the target, and the target's folder is flushed so that the rename
// survives a power cut. Any failure before the rename removes the temporary
// file and leaves an existing target whole. A failure of the folder flush
// after the rename is reported, but the new target stands (IsCommitted()):
// the caller learns that the change may not survive a power cut, and must
// not take the old target for still being there. Every step goes through
// the current plat::FileSystem, so a test can fail any of them.
//
// The temporary file's name is "<target>.<pid>-<8 hex>.tmp": the writer's
// process number lets RemoveAbandonedTempFiles tell one whose writer is gone.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/export.h"
#include "platform/filesystem.h"

namespace plat {

// What a written file must survive. A kept file (the default: a result, a
// program file, an intent record) is flushed before its rename and its
// folder after it, so that it survives a power cut. A work file is one that
// its operation deletes again before it ends (a step of a conversion chain,
// a check copy): it is still written whole beside its name and renamed into
// place, so no reader ever meets half of it, but neither it nor its folder
// is flushed. A crash loses it together with the operation that needed it,
// and a flush would only wait for a disk write of bytes about to go.
// A staged file is one of a set written into one folder before the set is
// put in use: it is flushed before its rename like a kept file, but its
// folder is not; the writer of the set flushes the folder once, after the
// last of them (FileSystem::SyncDir), and before anything relies on them.
enum class Durability { kKept, kWorkFile, kStaged };

// Writes the whole of pData to pszPath atomically. ERROR_SUCCESS or the
// error of the step that failed; on failure no temporary file is left. A
// failed folder flush after the rename is reported with the new file in
// place (see above).
PLATFORM_API DWORD AtomicWriteFile(const char* pszPath, const void* pData, std::size_t nSize);
// The same for a work file (Durability::kWorkFile): whole or not at all,
// but not flushed.
PLATFORM_API DWORD WriteWorkFile(const char* pszPath, const void* pData, std::size_t nSize);

// The same in steps, for writers that produce their bytes piece by piece or
// write them with another API (a CStdioFile on GetTempPath()):
//
//   plat::AtomicFile file(strTarget);
//   if (file.Begin() != ERROR_SUCCESS) ...          // temp file made
//   file.Write(p, n); ...
//   if (file.Commit() != ERROR_SUCCESS) ...         // renamed over target
//
// or, for a writer that uses its own file object:
//
//   if (file.Begin(false) != ERROR_SUCCESS) ...     // temp made, left closed
//   CStdioFile out(file.GetTempPath().c_str(), CFile::modeCreate | CFile::modeWrite);
//   ... out.WriteString(...); out.Close();          // throws on a failed write
//   if (file.Commit() != ERROR_SUCCESS) ...
//
// Declare the writer's file object after the AtomicFile, so that when an
// exception leaves the scope the writer closes first and the temporary file
// can be removed (an open, unshared file cannot be deleted, as on Windows).
//
// An AtomicFile that is destroyed or Discard()ed before a successful Commit
// removes its temporary file. Made with Durability::kWorkFile, Commit
// renames without flushing the file or its folder; with kStaged it flushes
// the file but not its folder. Not copyable.
class PLATFORM_API AtomicFile {
public:
    explicit AtomicFile(const char* pszTarget, Durability durability = Durability::kKept);
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile();

    // Creates an empty temporary file beside the target. bKeepOpen: it stays
    // open (exclusively) for Write; else it is closed for the caller to
    // write with another API, closing that before Commit.
    DWORD Begin(bool bKeepOpen = true);
    // Appends to the temporary file. After a failed write, Commit fails with
    // the same error: a writer may check once at the end.
    DWORD Write(const void* pData, std::size_t nSize);
    // Flushes and closes the temporary file (reopening it to flush when the
    // caller wrote it), renames it over the target and flushes the target's
    // folder; a work file is only closed and renamed. On a failure before
    // the rename the temporary file is removed and the target is untouched;
    // when only the folder flush fails, the error is returned with the new
    // target in place and IsCommitted() true.
    DWORD Commit();
    // Whether the last Commit renamed the temporary file over the target
    // (also when the folder flush after it failed).
    bool IsCommitted() const { return m_bCommitted; }
    // Closes and removes the temporary file; the target is untouched.
    void Discard();

    // The temporary file's name (empty before Begin).
    const std::string& GetTempPath() const { return m_strTemp; }
    const std::string& GetTargetPath() const { return m_strTarget; }

private:
    std::string m_strTarget;
    std::string m_strTemp;
    Durability m_durability;
    FileId m_id = kNoFile;
    DWORD m_dwWriteError = ERROR_SUCCESS;
    bool m_bCommitted = false;
};

// A temporary file of an ended writer that could not be removed, and why.
struct TempFileLeft {
    std::string strPath;
    DWORD dwError = ERROR_SUCCESS;
};

// The temporary files that AtomicFile and FileSystem::Copy left in
// pszFolder (not below it) when their writing process ended before it
// committed or cleaned up: a crash or a kill. A file whose writer still
// runs is never touched, so this is safe while other processes write
// there; a process number that was given again to a process that is not
// ours keeps its file until that process is gone too. Files of other names
// are never touched. With bRemove each is deleted (a read-only one too):
// *pRemoved gets the paths that are gone, *pLeft those that stay with the
// error of the delete; without, every such file is listed in *pRemoved
// and nothing changes. Either list may be null. ERROR_SUCCESS, or the
// error of listing the folder (nothing changed then).
PLATFORM_API DWORD RemoveAbandonedTempFiles(const char* pszFolder, bool bRemove, std::vector<std::string>* pRemoved,
                                            std::vector<TempFileLeft>* pLeft);

}  // namespace plat
