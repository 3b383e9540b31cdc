// plat::FileSystem: the one object through which the platform layer reaches
// the operating system's files.
//
// Every file call of the layer (CreateFileA, CopyFileA, CFile, the shell
// path functions, ...) goes through CurrentFileSystem(). A test replaces it,
// usually by wrapping the current one (FileSystemWrapper, FaultyFileSystem
// in faultyfs.h), to count calls or to make one of them fail and then checks
// that nothing was lost.
//
// The interface speaks Windows: access, share and creation values are the
// Win32 ones (filedefs.h) and every method returns a Win32 error code,
// ERROR_SUCCESS (0) on success. Methods never touch the thread's last error;
// the Win32 functions above them do. Out-parameters are written only on
// success unless a method says otherwise. Paths are passed through as they
// are: no separator is rewritten.
//
// Implementations must be safe to call from several threads at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/export.h"
#include "platform/filedefs.h"
#include "platform/winerror.h"
#include "platform/wintypes.h"

namespace plat {

// An open file of a FileSystem. Valid from a successful Open until Close, and
// only with the file system that opened it (or a wrapper around it).
typedef std::int64_t FileId;
constexpr FileId kNoFile = -1;

struct FileStat {
    bool bDirectory = false;
    // Neither a regular file nor a folder: a FIFO, device or socket. Open
    // refuses such a file with ERROR_BAD_FILE_TYPE.
    bool bOther = false;
    // The Windows read-only attribute; on POSIX: the owner may not write.
    bool bReadOnly = false;
    ULONGLONG nSize = 0;
    // Nanoseconds since 1970-01-01 UTC. POSIX has no creation time; the
    // status change time stands in for it.
    std::int64_t nMtimeNs = 0;
    std::int64_t nAtimeNs = 0;
    std::int64_t nCtimeNs = 0;
};

struct DirEntry {
    std::string strName;
    bool bDirectory = false;
};

enum class SpecialDir {
    Home,          // $HOME, else the user database entry
    Documents,     // $XDG_DOCUMENTS_DIR, else Home/Documents
    Temp,          // $TMPDIR, else /tmp: the shared base of tempfolder.h
    AppData,       // $XDG_CONFIG_HOME, else Home/.config
    LocalAppData,  // $XDG_DATA_HOME, else Home/.local/share
};

class PLATFORM_API FileSystem {
public:
    FileSystem() = default;
    FileSystem(const FileSystem&) = delete;
    FileSystem& operator=(const FileSystem&) = delete;
    virtual ~FileSystem();

    // --- Open files -------------------------------------------------------

    // Opens or creates pszPath with Windows rules: dwAccess is a mix of
    // GENERIC_READ / GENERIC_WRITE (0 opens for attribute queries only),
    // dwShare of FILE_SHARE_READ / WRITE / DELETE, dwDisposition one of
    // CREATE_NEW .. TRUNCATE_EXISTING. Fails with ERROR_SHARING_VIOLATION
    // when the access or share mode conflicts with a handle that is open on
    // the same file (checked before anything is truncated), ERROR_FILE_EXISTS
    // for CREATE_NEW on an existing file, ERROR_FILE_NOT_FOUND /
    // ERROR_PATH_NOT_FOUND for a missing file / folder, ERROR_ACCESS_DENIED
    // for a folder or for write access to a read-only file,
    // ERROR_BAD_FILE_TYPE for what is neither a file nor a folder (a FIFO, a
    // device, a socket: never opened, so nothing blocks). On success
    // *pbExisted (if given) tells whether the file was there before.
    virtual DWORD Open(const char* pszPath, DWORD dwAccess, DWORD dwShare, DWORD dwDisposition, FileId* pId,
                       bool* pbExisted) = 0;
    // Reads up to nCount bytes at the file position and advances it; *pRead
    // is 0 at end of file. ERROR_ACCESS_DENIED without read access.
    virtual DWORD Read(FileId id, void* pBuf, std::size_t nCount, std::size_t* pRead) = 0;
    // Writes all nCount bytes at the file position or fails (ERROR_DISK_FULL,
    // ERROR_WRITE_FAULT, ERROR_ACCESS_DENIED without write access). *pWritten
    // is always set: on failure, how many bytes reached the file.
    virtual DWORD Write(FileId id, const void* pBuf, std::size_t nCount, std::size_t* pWritten) = 0;
    // Moves the file position (dwOrigin FILE_BEGIN / FILE_CURRENT / FILE_END).
    // A position before the start fails with ERROR_NEGATIVE_SEEK and leaves
    // the position as it was.
    virtual DWORD Seek(FileId id, std::int64_t nOffset, DWORD dwOrigin, ULONGLONG* pNewPos) = 0;
    // Sets the file's size; the position is not moved.
    virtual DWORD Truncate(FileId id, ULONGLONG nSize) = 0;
    // Forces written data to stable storage.
    virtual DWORD Flush(FileId id) = 0;
    // Releases the file; the id is invalid afterwards, even on failure.
    virtual DWORD Close(FileId id) = 0;
    virtual DWORD StatFile(FileId id, FileStat* pStat) = 0;
    // Sets access and modification times; a negative value leaves one as is.
    virtual DWORD SetFileTimes(FileId id, std::int64_t nAtimeNs, std::int64_t nMtimeNs) = 0;

    // --- Names ------------------------------------------------------------

    // ERROR_FILE_NOT_FOUND when the name is missing, ERROR_PATH_NOT_FOUND
    // when a folder on the way is.
    virtual DWORD Stat(const char* pszPath, FileStat* pStat) = 0;
    virtual DWORD SetReadOnly(const char* pszPath, bool bReadOnly) = 0;
    // Copies a file so that the target is never seen half-written: the bytes
    // go to a temporary file beside the target, which is flushed and renamed
    // into place, and then the target's folder is flushed (SyncDir) so that
    // the rename survives a power cut. On any failure before the rename the
    // temporary file is removed and an old target stays whole. When only
    // the folder flush fails, its error is returned with the copy in place:
    // the caller learns that the copy may not survive a power cut. bFailIfExists: an existing target is left untouched
    // and the copy fails with ERROR_FILE_EXISTS. The read-only attribute and
    // the modification time travel with the copy, as on Windows.
    //
    // The default is built from this object's own Open/Read/Write/Flush/
    // Rename/SyncDir calls, so a wrapper that does not override it sees, and may
    // fail, each step.
    virtual DWORD Copy(const char* pszFrom, const char* pszTo, bool bFailIfExists);
    // The byte moving step of Copy: everything from idFrom's position to its
    // end is written to idTo. The default reads and writes through this
    // object's own Read and Write; a system that can copy inside the kernel
    // may do so (the bytes that land are the same, and a failure is a
    // failed Write).
    virtual DWORD CopyContents(FileId idFrom, FileId idTo);
    // Renames a file or folder. Without bReplace an existing target fails
    // with ERROR_ALREADY_EXISTS (atomically: nothing is replaced). With it, a
    // file target is replaced in one step; a read-only target gives
    // ERROR_ACCESS_DENIED. ERROR_NOT_SAME_DEVICE across file systems.
    // ERROR_SHARING_VIOLATION when a handle on the source or the target does
    // not allow FILE_SHARE_DELETE.
    virtual DWORD Rename(const char* pszFrom, const char* pszTo, bool bReplace) = 0;
    // Deletes a file. ERROR_ACCESS_DENIED for a folder or a read-only file,
    // ERROR_SHARING_VIOLATION while a handle that does not allow
    // FILE_SHARE_DELETE is open on it.
    virtual DWORD Remove(const char* pszPath) = 0;
    // ERROR_ALREADY_EXISTS when the name exists; the parent must exist.
    virtual DWORD MakeDir(const char* pszPath) = 0;
    // ERROR_DIR_NOT_EMPTY, ERROR_DIRECTORY for a file.
    virtual DWORD RemoveDir(const char* pszPath) = 0;
    // The names in a folder (without "." and ".."), sorted by byte value.
    virtual DWORD ListDir(const char* pszPath, std::vector<DirEntry>* pEntries) = 0;
    // Forces the folder's entries to stable storage, so that a rename, a
    // new file or a removal in it survives a power cut (a flushed file whose
    // rename was not synced may come back under its old name).
    // ERROR_PATH_NOT_FOUND for a missing folder, ERROR_DIRECTORY for a file.
    virtual DWORD SyncDir(const char* pszPath) = 0;

    // --- Places -------------------------------------------------------------

    // The folder, without a trailing separator. Does not create it.
    virtual DWORD GetSpecialDir(SpecialDir which, std::string* pPath) = 0;
    virtual DWORD GetCurrentDir(std::string* pPath) = 0;
    // Process-wide, as on Windows.
    virtual DWORD SetCurrentDir(const char* pszPath) = 0;
};

// Forwards every call to a target file system; derive from it to watch or
// change some calls. Copy and CopyContents are not forwarded: the inherited composites run
// through this wrapper, so the wrapper's rules apply to each of its steps.
class PLATFORM_API FileSystemWrapper : public FileSystem {
public:
    explicit FileSystemWrapper(FileSystem* pTarget) : m_pTarget(pTarget) {}
    FileSystem* GetTarget() const { return m_pTarget; }

    DWORD Open(const char* pszPath, DWORD dwAccess, DWORD dwShare, DWORD dwDisposition, FileId* pId,
               bool* pbExisted) override;
    DWORD Read(FileId id, void* pBuf, std::size_t nCount, std::size_t* pRead) override;
    DWORD Write(FileId id, const void* pBuf, std::size_t nCount, std::size_t* pWritten) override;
    DWORD Seek(FileId id, std::int64_t nOffset, DWORD dwOrigin, ULONGLONG* pNewPos) override;
    DWORD Truncate(FileId id, ULONGLONG nSize) override;
    DWORD Flush(FileId id) override;
    DWORD Close(FileId id) override;
    DWORD StatFile(FileId id, FileStat* pStat) override;
    DWORD SetFileTimes(FileId id, std::int64_t nAtimeNs, std::int64_t nMtimeNs) override;
    DWORD Stat(const char* pszPath, FileStat* pStat) override;
    DWORD SetReadOnly(const char* pszPath, bool bReadOnly) override;
    DWORD Rename(const char* pszFrom, const char* pszTo, bool bReplace) override;
    DWORD Remove(const char* pszPath) override;
    DWORD MakeDir(const char* pszPath) override;
    DWORD RemoveDir(const char* pszPath) override;
    DWORD ListDir(const char* pszPath, std::vector<DirEntry>* pEntries) override;
    DWORD SyncDir(const char* pszPath) override;
    DWORD GetSpecialDir(SpecialDir which, std::string* pPath) override;
    DWORD GetCurrentDir(std::string* pPath) override;
    DWORD SetCurrentDir(const char* pszPath) override;

private:
    FileSystem* m_pTarget;
};

// The POSIX file system; lives for the whole process.
PLATFORM_API FileSystem& DefaultFileSystem();
// The file system every file call of the layer uses now.
PLATFORM_API FileSystem& CurrentFileSystem();
// Makes pFs current (null: the default one) and returns the one that was.
// The caller keeps ownership. Swap only to a wrapper of the current one
// while files are open: an id belongs to the file system that opened it.
PLATFORM_API FileSystem* SetFileSystem(FileSystem* pFs);

// Makes a file system current for the length of a scope.
class PLATFORM_API ScopedFileSystem {
public:
    explicit ScopedFileSystem(FileSystem* pFs) : m_pPrevious(SetFileSystem(pFs)) {}
    ScopedFileSystem(const ScopedFileSystem&) = delete;
    ScopedFileSystem& operator=(const ScopedFileSystem&) = delete;
    ~ScopedFileSystem() { SetFileSystem(m_pPrevious); }

private:
    FileSystem* m_pPrevious;
};

}  // namespace plat
