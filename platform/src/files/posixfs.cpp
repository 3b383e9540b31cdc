// The default file system: POSIX calls with Windows rules on top.
//
// Windows behaviour that POSIX lacks and that callers rely on is emulated
// here, beside the call it changes:
// - share modes (sharemode.h);
// - the read-only attribute is the owner's write permission, and it is
//   enforced by this layer, not only by the kernel, so that a process
//   running as root is refused a write open, a delete or a replace of a
//   read-only file just as a Windows user is;
// - opening a folder as a file fails with ERROR_ACCESS_DENIED;
// - only regular files open: a FIFO, device or socket fails at once with
//   ERROR_BAD_FILE_TYPE (opening a FIFO would block until a writer comes,
//   and reading a device never ends), so no reader of a user-named file can
//   hang on one;
// - a rename without replace never replaces (renameat2 RENAME_NOREPLACE,
//   else link + unlink, which is just as atomic for files).
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "fsdetail.h"
#include "platform/filesystem.h"
#include "platform/systemcause.h"
#include "sharemode.h"

namespace plat {
namespace {

// A FileId carries the descriptor in its low 32 bits and the handle's
// access above them, so reads and writes need no table lookup.
constexpr FileId kCanRead = FileId{1} << 32;
constexpr FileId kCanWrite = FileId{1} << 33;

int FdOf(FileId id) { return static_cast<int>(id & 0xffffffff); }

std::int64_t ToNs(const struct timespec& ts) {
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

void FillStat(const struct stat& st, FileStat* pStat) {
    pStat->bDirectory = S_ISDIR(st.st_mode);
    pStat->bOther = !pStat->bDirectory && !S_ISREG(st.st_mode);
    // Folders carry no read-only attribute that stops anything on Windows.
    pStat->bReadOnly = !pStat->bDirectory && (st.st_mode & S_IWUSR) == 0;
    pStat->nSize = pStat->bDirectory ? 0 : static_cast<ULONGLONG>(st.st_size);
    pStat->nMtimeNs = ToNs(st.st_mtim);
    pStat->nAtimeNs = ToNs(st.st_atim);
    pStat->nCtimeNs = ToNs(st.st_ctim);
}

bool IsReadOnly(const struct stat& st) { return !S_ISDIR(st.st_mode) && (st.st_mode & S_IWUSR) == 0; }

DWORD StatError(const char* pszCall, const char* pszPath) {
    int nErr = errno;
    if (nErr == ENOENT) return detail::MissingError(pszPath);
    return detail::SystemFailed(nErr, pszCall, pszPath);
}

std::string EnvOr(const char* pszName, const std::string& strFallback) {
    const char* psz = std::getenv(pszName);
    return (psz && *psz) ? std::string(psz) : strFallback;
}

std::string HomeDir() {
    const char* psz = std::getenv("HOME");
    if (psz && *psz) return psz;
    struct passwd pw;
    struct passwd* pResult = nullptr;
    char szBuf[4096];
    if (getpwuid_r(getuid(), &pw, szBuf, sizeof szBuf, &pResult) == 0 && pResult && pResult->pw_dir) {
        return pResult->pw_dir;
    }
    return "/";
}

std::string WithoutTrailingSep(std::string str) {
    while (str.size() > 1 && str.back() == '/') str.pop_back();
    return str;
}

class PosixFileSystem final : public FileSystem {
public:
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
    DWORD CopyContents(FileId idFrom, FileId idTo) override;
    DWORD Remove(const char* pszPath) override;
    DWORD MakeDir(const char* pszPath) override;
    DWORD RemoveDir(const char* pszPath) override;
    DWORD ListDir(const char* pszPath, std::vector<DirEntry>* pEntries) override;
    DWORD SyncDir(const char* pszPath) override;
    DWORD GetSpecialDir(SpecialDir which, std::string* pPath) override;
    DWORD GetCurrentDir(std::string* pPath) override;
    DWORD SetCurrentDir(const char* pszPath) override;
};

DWORD PosixFileSystem::Open(const char* pszPath, DWORD dwAccess, DWORD dwShare, DWORD dwDisposition, FileId* pId,
                            bool* pbExisted) {
    if (!pszPath || !pId) return ERROR_INVALID_PARAMETER;
    if (!*pszPath) return ERROR_PATH_NOT_FOUND;
    if (dwDisposition < CREATE_NEW || dwDisposition > TRUNCATE_EXISTING) return ERROR_INVALID_PARAMETER;
    const bool bRead = (dwAccess & (GENERIC_READ | GENERIC_ALL)) != 0;
    const bool bWrite = (dwAccess & (GENERIC_WRITE | GENERIC_ALL)) != 0;
    const bool bTruncate = dwDisposition == CREATE_ALWAYS || dwDisposition == TRUNCATE_EXISTING;
    if (dwDisposition == TRUNCATE_EXISTING && !bWrite) return ERROR_INVALID_PARAMETER;

    // The descriptor is opened for reading whenever it can be, even for a
    // write-only handle: the share markers need a readable descriptor. What
    // the handle may do is kept in its FileId.
    int nMode = bWrite ? O_RDWR : O_RDONLY;
    int fd = -1;
    bool bExisted = true;
    for (int nTry = 0; nTry < 8 && fd < 0; ++nTry) {
        struct stat st;
        if (stat(pszPath, &st) == 0) {
            bExisted = true;
            if (S_ISDIR(st.st_mode)) return ERROR_ACCESS_DENIED;
            if (!S_ISREG(st.st_mode)) return ERROR_BAD_FILE_TYPE;
            if (dwDisposition == CREATE_NEW) return ERROR_FILE_EXISTS;
            if ((bWrite || bTruncate) && IsReadOnly(st)) return ERROR_ACCESS_DENIED;
            // O_NONBLOCK: a FIFO put in place since the stat must not block
            // the open; fstat below refuses it.
            fd = open(pszPath, nMode | O_CLOEXEC | O_NONBLOCK);
            if (fd < 0 && errno == EACCES && bWrite && !bRead) fd = open(pszPath, O_WRONLY | O_CLOEXEC | O_NONBLOCK);
            if (fd < 0 && errno != ENOENT) return detail::SystemFailed(errno, "open", pszPath);
        } else {
            if (errno != ENOENT) return StatError("stat", pszPath);
            bExisted = false;
            if (dwDisposition == OPEN_EXISTING || dwDisposition == TRUNCATE_EXISTING) {
                return detail::MissingError(pszPath);
            }
            // O_EXCL: a file that appears meanwhile is opened as existing on
            // the next round, so *pbExisted stays true to what happened.
            fd = open(pszPath, nMode | O_CREAT | O_EXCL | O_CLOEXEC | O_NONBLOCK, 0666);
            if (fd < 0 && errno == EEXIST && dwDisposition == CREATE_NEW) return ERROR_FILE_EXISTS;
            if (fd < 0 && errno == ENOENT) return detail::MissingError(pszPath);
            if (fd < 0 && errno != EEXIST) return detail::SystemFailed(errno, "open", pszPath);
        }
    }
    if (fd < 0) return ERROR_SHARING_VIOLATION;  // the name kept changing under us

    struct stat st;
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        close(fd);
        return ERROR_ACCESS_DENIED;
    }
    if (!S_ISREG(st.st_mode)) {
        close(fd);
        return ERROR_BAD_FILE_TYPE;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const bool bReadable = (fcntl(fd, F_GETFL) & O_ACCMODE) != O_WRONLY;
    DWORD dwErr = detail::AdmitShare(fd, st, dwAccess, dwShare, bReadable);
    if (dwErr == ERROR_SUCCESS && bTruncate && bExisted && st.st_size != 0 && ftruncate(fd, 0) != 0) {
        dwErr = detail::SystemFailed(errno, "ftruncate", pszPath, true);
        detail::ReleaseShare(fd);
    }
    if (dwErr != ERROR_SUCCESS) {
        close(fd);
        return dwErr;
    }
    *pId = FileId{fd} | (bRead ? kCanRead : 0) | (bWrite ? kCanWrite : 0);
    if (pbExisted) *pbExisted = bExisted;
    return ERROR_SUCCESS;
}

DWORD PosixFileSystem::Read(FileId id, void* pBuf, std::size_t nCount, std::size_t* pRead) {
    if (!pRead || (nCount && !pBuf)) return ERROR_INVALID_PARAMETER;
    *pRead = 0;
    if (id < 0) return ERROR_INVALID_HANDLE;
    if ((id & kCanRead) == 0) return ERROR_ACCESS_DENIED;
    auto* pch = static_cast<char*>(pBuf);
    while (*pRead < nCount) {
        ssize_t n = read(FdOf(id), pch + *pRead, nCount - *pRead);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return detail::SystemFailedOnFd(errno, "read", FdOf(id));
        if (n == 0) break;
        *pRead += static_cast<std::size_t>(n);
    }
    return ERROR_SUCCESS;
}

// The kernel copies between the two files (no trip of every byte through
// our memory, a clone where the file system can share blocks); where it
// cannot copy these two at all, the read and write loop does.
DWORD PosixFileSystem::CopyContents(FileId idFrom, FileId idTo) {
    if (idFrom < 0 || idTo < 0) return ERROR_INVALID_HANDLE;
    if ((idFrom & kCanRead) == 0 || (idTo & kCanWrite) == 0) return ERROR_ACCESS_DENIED;
    bool bMoved = false;
    for (;;) {
        const ssize_t n = copy_file_range(FdOf(idFrom), nullptr, FdOf(idTo), nullptr, 1 << 30, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && !bMoved && (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL)) {
            return FileSystem::CopyContents(idFrom, idTo);
        }
        if (n < 0) return detail::SystemFailedOnFd(errno, "copy_file_range", FdOf(idTo), true);
        if (n == 0) return ERROR_SUCCESS;
        bMoved = true;
    }
}

DWORD PosixFileSystem::Write(FileId id, const void* pBuf, std::size_t nCount, std::size_t* pWritten) {
    if (!pWritten || (nCount && !pBuf)) return ERROR_INVALID_PARAMETER;
    *pWritten = 0;
    if (id < 0) return ERROR_INVALID_HANDLE;
    if ((id & kCanWrite) == 0) return ERROR_ACCESS_DENIED;
    const auto* pch = static_cast<const char*>(pBuf);
    while (*pWritten < nCount) {
        ssize_t n = write(FdOf(id), pch + *pWritten, nCount - *pWritten);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return detail::SystemFailedOnFd(errno, "write", FdOf(id), true);
        // A write that moves nothing without an error is a full device.
        if (n == 0) return ERROR_DISK_FULL;
        *pWritten += static_cast<std::size_t>(n);
    }
    return ERROR_SUCCESS;
}

DWORD PosixFileSystem::Seek(FileId id, std::int64_t nOffset, DWORD dwOrigin, ULONGLONG* pNewPos) {
    if (id < 0) return ERROR_INVALID_HANDLE;
    int fd = FdOf(id);
    std::int64_t nBase = 0;
    if (dwOrigin == FILE_CURRENT) {
        off_t nPos = lseek(fd, 0, SEEK_CUR);
        if (nPos < 0) return detail::SystemFailedOnFd(errno, "lseek", fd);
        nBase = nPos;
    } else if (dwOrigin == FILE_END) {
        struct stat st;
        if (fstat(fd, &st) != 0) return detail::SystemFailedOnFd(errno, "fstat", fd);
        nBase = st.st_size;
    } else if (dwOrigin != FILE_BEGIN) {
        return ERROR_INVALID_PARAMETER;
    }
    if ((nOffset < 0 && nBase + nOffset < 0) || (nOffset > 0 && nBase > INT64_MAX - nOffset)) {
        return ERROR_NEGATIVE_SEEK;
    }
    off_t nPos = lseek(fd, static_cast<off_t>(nBase + nOffset), SEEK_SET);
    if (nPos < 0) return detail::SystemFailedOnFd(errno, "lseek", fd);
    if (pNewPos) *pNewPos = static_cast<ULONGLONG>(nPos);
    return ERROR_SUCCESS;
}

DWORD PosixFileSystem::Truncate(FileId id, ULONGLONG nSize) {
    if (id < 0) return ERROR_INVALID_HANDLE;
    if ((id & kCanWrite) == 0) return ERROR_ACCESS_DENIED;
    if (nSize > static_cast<ULONGLONG>(INT64_MAX)) return ERROR_INVALID_PARAMETER;
    if (ftruncate(FdOf(id), static_cast<off_t>(nSize)) != 0) {
        return detail::SystemFailedOnFd(errno, "ftruncate", FdOf(id), true);
    }
    return ERROR_SUCCESS;
}

DWORD PosixFileSystem::Flush(FileId id) {
    if (id < 0) return ERROR_INVALID_HANDLE;
    // Flushing a handle without write access is refused, as on Windows.
    if ((id & kCanWrite) == 0) return ERROR_ACCESS_DENIED;
    if (fsync(FdOf(id)) != 0 && errno != EINVAL && errno != EROFS) {
        return detail::SystemFailedOnFd(errno, "fsync", FdOf(id), true);
    }
    return ERROR_SUCCESS;
}

DWORD PosixFileSystem::Close(FileId id) {
    if (id < 0) return ERROR_INVALID_HANDLE;
    int fd = FdOf(id);
    detail::ReleaseShare(fd);
    // Linux releases the descriptor even when close reports an error, so
    // retrying on EINTR could close somebody else's file. Its path is gone
    // with it: the note names the descriptor.
    if (close(fd) != 0 && errno != EINTR) {
        return detail::SystemFailed(errno, "close", "descriptor " + std::to_string(fd), true);
    }
    return ERROR_SUCCESS;
}

DWORD PosixFileSystem::StatFile(FileId id, FileStat* pStat) {
    if (id < 0) return ERROR_INVALID_HANDLE;
    if (!pStat) return ERROR_INVALID_PARAMETER;
    struct stat st;
    if (fstat(FdOf(id), &st) != 0) return detail::SystemFailedOnFd(errno, "fstat", FdOf(id));
    FillStat(st, pStat);
    return ERROR_SUCCESS;
}

DWORD PosixFileSystem::SetFileTimes(FileId id, std::int64_t nAtimeNs, std::int64_t nMtimeNs) {
    if (id < 0) return ERROR_INVALID_HANDLE;
    struct timespec ts[2];
    const std::int64_t aNs[2] = {nAtimeNs, nMtimeNs};
    for (int i = 0; i < 2; ++i) {
        if (aNs[i] < 0) {
            ts[i].tv_sec = 0;
            ts[i].tv_nsec = UTIME_OMIT;
        } else {
            ts[i].tv_sec = static_cast<time_t>(aNs[i] / 1000000000LL);
            ts[i].tv_nsec = static_cast<long>(aNs[i] % 1000000000LL);
        }
    }
    if (futimens(FdOf(id), ts) != 0) return detail::SystemFailedOnFd(errno, "futimens", FdOf(id), true);
    return ERROR_SUCCESS;
}

DWORD PosixFileSystem::Stat(const char* pszPath, FileStat* pStat) {
    if (!pszPath || !pStat) return ERROR_INVALID_PARAMETER;
    if (!*pszPath) return ERROR_PATH_NOT_FOUND;
    struct stat st;
    if (stat(pszPath, &st) != 0) return StatError("stat", pszPath);
    FillStat(st, pStat);
    return ERROR_SUCCESS;
}

DWORD PosixFileSystem::SetReadOnly(const char* pszPath, bool bReadOnly) {
    if (!pszPath) return ERROR_INVALID_PARAMETER;
    struct stat st;
    if (stat(pszPath, &st) != 0) return StatError("stat", pszPath);
    if (S_ISDIR(st.st_mode)) return ERROR_SUCCESS;  // stops nothing on Windows either
    mode_t nMode = st.st_mode & 07777;
    nMode = bReadOnly ? (nMode & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH)) : (nMode | S_IWUSR);
    if (chmod(pszPath, nMode) != 0) return detail::SystemFailed(errno, "chmod", pszPath);
    return ERROR_SUCCESS;
}

DWORD PosixFileSystem::Rename(const char* pszFrom, const char* pszTo, bool bReplace) {
    if (!pszFrom || !pszTo) return ERROR_INVALID_PARAMETER;
    struct stat stFrom;
    if (lstat(pszFrom, &stFrom) != 0) return StatError("lstat", pszFrom);
    if (detail::CheckDeleteShare(pszFrom, stFrom) != ERROR_SUCCESS) return ERROR_SHARING_VIOLATION;
    struct stat stTo;
    if (lstat(pszTo, &stTo) == 0) {
        if (!bReplace) return ERROR_ALREADY_EXISTS;
        // Windows replaces files only, never a folder, never a read-only
        // file and never one that is open without delete sharing.
        if (S_ISDIR(stTo.st_mode) || S_ISDIR(stFrom.st_mode) || IsReadOnly(stTo)) return ERROR_ACCESS_DENIED;
        if (detail::CheckDeleteShare(pszTo, stTo) != ERROR_SUCCESS) return ERROR_ACCESS_DENIED;
    } else if (errno != ENOENT) {
        return StatError("lstat", pszTo);
    }
    if (bReplace) {
        if (rename(pszFrom, pszTo) != 0) {
            return errno == ENOENT ? detail::MissingError(pszTo) : detail::SystemFailed(errno, "rename", pszFrom);
        }
        return ERROR_SUCCESS;
    }
    if (renameat2(AT_FDCWD, pszFrom, AT_FDCWD, pszTo, RENAME_NOREPLACE) == 0) return ERROR_SUCCESS;
    int nErr = errno;
    if (nErr == EINVAL || nErr == ENOSYS || nErr == EOPNOTSUPP) {
        // No RENAME_NOREPLACE on this file system. A new link fails on an
        // existing name, so link + unlink keeps the no-replace promise for
        // files; a folder falls back to a test-then-rename.
        if (!S_ISDIR(stFrom.st_mode)) {
            if (link(pszFrom, pszTo) == 0) {
                (void)unlink(pszFrom);
                return ERROR_SUCCESS;
            }
            nErr = errno;
        } else {
            struct stat st;
            if (lstat(pszTo, &st) == 0) return ERROR_ALREADY_EXISTS;
            if (rename(pszFrom, pszTo) == 0) return ERROR_SUCCESS;
            nErr = errno;
        }
    }
    if (nErr == EEXIST || nErr == ENOTEMPTY) return ERROR_ALREADY_EXISTS;
    if (nErr == ENOENT) return detail::MissingError(pszTo);
    return detail::SystemFailed(nErr, "rename", pszFrom);
}

DWORD PosixFileSystem::Remove(const char* pszPath) {
    if (!pszPath) return ERROR_INVALID_PARAMETER;
    struct stat st;
    if (lstat(pszPath, &st) != 0) return StatError("lstat", pszPath);
    if (S_ISDIR(st.st_mode) || IsReadOnly(st)) return ERROR_ACCESS_DENIED;
    if (detail::CheckDeleteShare(pszPath, st) != ERROR_SUCCESS) return ERROR_SHARING_VIOLATION;
    if (unlink(pszPath) != 0) {
        return errno == ENOENT ? detail::MissingError(pszPath) : detail::SystemFailed(errno, "unlink", pszPath);
    }
    return ERROR_SUCCESS;
}

DWORD PosixFileSystem::MakeDir(const char* pszPath) {
    if (!pszPath) return ERROR_INVALID_PARAMETER;
    if (!*pszPath) return ERROR_PATH_NOT_FOUND;
    if (mkdir(pszPath, 0777) == 0) return ERROR_SUCCESS;
    if (errno == EEXIST) return ERROR_ALREADY_EXISTS;
    if (errno == ENOENT || errno == ENOTDIR) return ERROR_PATH_NOT_FOUND;
    return detail::SystemFailed(errno, "mkdir", pszPath);
}

DWORD PosixFileSystem::RemoveDir(const char* pszPath) {
    if (!pszPath) return ERROR_INVALID_PARAMETER;
    struct stat st;
    if (lstat(pszPath, &st) != 0) return StatError("lstat", pszPath);
    if (!S_ISDIR(st.st_mode)) return ERROR_DIRECTORY;
    if (rmdir(pszPath) == 0) return ERROR_SUCCESS;
    if (errno == ENOTEMPTY || errno == EEXIST) return ERROR_DIR_NOT_EMPTY;
    return detail::SystemFailed(errno, "rmdir", pszPath);
}

DWORD PosixFileSystem::ListDir(const char* pszPath, std::vector<DirEntry>* pEntries) {
    if (!pszPath || !pEntries) return ERROR_INVALID_PARAMETER;
    DIR* pDir = opendir(*pszPath ? pszPath : ".");
    if (!pDir) {
        if (errno == ENOENT || errno == ENOTDIR) return ERROR_PATH_NOT_FOUND;
        return detail::SystemFailed(errno, "opendir", pszPath);
    }
    std::vector<DirEntry> entries;
    const int nDirFd = dirfd(pDir);
    while (struct dirent* pEnt = readdir(pDir)) {
        std::string strName = pEnt->d_name;
        if (strName == "." || strName == "..") continue;
        bool bDir = pEnt->d_type == DT_DIR;
        if (pEnt->d_type == DT_UNKNOWN || pEnt->d_type == DT_LNK) {
            struct stat st;
            bDir = fstatat(nDirFd, pEnt->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
        }
        entries.push_back(DirEntry{std::move(strName), bDir});
    }
    closedir(pDir);
    std::sort(entries.begin(), entries.end(),
              [](const DirEntry& a, const DirEntry& b) { return a.strName < b.strName; });
    *pEntries = std::move(entries);
    return ERROR_SUCCESS;
}

DWORD PosixFileSystem::SyncDir(const char* pszPath) {
    if (!pszPath) return ERROR_INVALID_PARAMETER;
    const int fd = open(*pszPath ? pszPath : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ERROR_PATH_NOT_FOUND;
        if (errno == ENOTDIR) return ERROR_DIRECTORY;
        return detail::SystemFailed(errno, "open", pszPath);
    }
    DWORD dwErr = ERROR_SUCCESS;
    // Some file systems cannot sync a folder (EINVAL); their entries are as
    // durable as they get, which is no failure of ours.
    if (fsync(fd) != 0 && errno != EINVAL) dwErr = detail::SystemFailed(errno, "fsync", pszPath);
    close(fd);
    return dwErr;
}

DWORD PosixFileSystem::GetSpecialDir(SpecialDir which, std::string* pPath) {
    if (!pPath) return ERROR_INVALID_PARAMETER;
    const std::string strHome = HomeDir();
    std::string strPath;
    switch (which) {
    case SpecialDir::Home: strPath = strHome; break;
    case SpecialDir::Documents: {
        // user-dirs files write it as "$HOME/Documents"; expand that form.
        strPath = EnvOr("XDG_DOCUMENTS_DIR", strHome + "/Documents");
        if (strPath.starts_with("$HOME")) strPath = strHome + strPath.substr(5);
        break;
    }
    case SpecialDir::Temp: strPath = EnvOr("TMPDIR", "/tmp"); break;
    case SpecialDir::AppData: strPath = EnvOr("XDG_CONFIG_HOME", strHome + "/.config"); break;
    case SpecialDir::LocalAppData: strPath = EnvOr("XDG_DATA_HOME", strHome + "/.local/share"); break;
    default: return ERROR_INVALID_PARAMETER;
    }
    *pPath = WithoutTrailingSep(strPath);
    return ERROR_SUCCESS;
}

DWORD PosixFileSystem::GetCurrentDir(std::string* pPath) {
    if (!pPath) return ERROR_INVALID_PARAMETER;
    std::vector<char> buf(PATH_MAX + 1);
    while (!getcwd(buf.data(), buf.size())) {
        if (errno != ERANGE) return detail::SystemFailed(errno, "getcwd", "");
        buf.resize(buf.size() * 2);
    }
    *pPath = buf.data();
    return ERROR_SUCCESS;
}

DWORD PosixFileSystem::SetCurrentDir(const char* pszPath) {
    if (!pszPath) return ERROR_INVALID_PARAMETER;
    if (chdir(pszPath) == 0) return ERROR_SUCCESS;
    if (errno == ENOENT) return detail::MissingError(pszPath);
    if (errno == ENOTDIR) return ERROR_DIRECTORY;
    return detail::SystemFailed(errno, "chdir", pszPath);
}

// A failure of the layer's own (a share mode, a read-only file, a folder
// opened as a file) has no system call behind it. It still is the thread's
// last failing call: its note, without an errno, takes the place of an
// older call's, which is not its cause.
class CCallNote {
public:
    CCallNote() : m_nSerial(SystemCauseSerial()) {}
    DWORD Done(DWORD dwErr) const {
        if (dwErr != ERROR_SUCCESS && SystemCauseSerial() == m_nSerial) NoteSystemCause(dwErr, 0, nullptr, {});
        return dwErr;
    }

private:
    unsigned m_nSerial;
};

// The POSIX file system as the layer's callers see it: every failing call
// leaves its note, from the system or from the layer.
class NotingFileSystem final : public FileSystem {
public:
    DWORD Open(const char* pszPath, DWORD dwAccess, DWORD dwShare, DWORD dwDisposition, FileId* pId,
               bool* pbExisted) override {
        return CCallNote().Done(m_fs.Open(pszPath, dwAccess, dwShare, dwDisposition, pId, pbExisted));
    }
    DWORD Read(FileId id, void* pBuf, std::size_t nCount, std::size_t* pRead) override {
        return CCallNote().Done(m_fs.Read(id, pBuf, nCount, pRead));
    }
    DWORD Write(FileId id, const void* pBuf, std::size_t nCount, std::size_t* pWritten) override {
        return CCallNote().Done(m_fs.Write(id, pBuf, nCount, pWritten));
    }
    DWORD Seek(FileId id, std::int64_t nOffset, DWORD dwOrigin, ULONGLONG* pNewPos) override {
        return CCallNote().Done(m_fs.Seek(id, nOffset, dwOrigin, pNewPos));
    }
    DWORD Truncate(FileId id, ULONGLONG nSize) override { return CCallNote().Done(m_fs.Truncate(id, nSize)); }
    DWORD Flush(FileId id) override { return CCallNote().Done(m_fs.Flush(id)); }
    DWORD Close(FileId id) override { return CCallNote().Done(m_fs.Close(id)); }
    DWORD StatFile(FileId id, FileStat* pStat) override { return CCallNote().Done(m_fs.StatFile(id, pStat)); }
    DWORD SetFileTimes(FileId id, std::int64_t nAtimeNs, std::int64_t nMtimeNs) override {
        return CCallNote().Done(m_fs.SetFileTimes(id, nAtimeNs, nMtimeNs));
    }
    DWORD Stat(const char* pszPath, FileStat* pStat) override { return CCallNote().Done(m_fs.Stat(pszPath, pStat)); }
    DWORD SetReadOnly(const char* pszPath, bool bReadOnly) override {
        return CCallNote().Done(m_fs.SetReadOnly(pszPath, bReadOnly));
    }
    // The copy runs its steps through this object, so each step is noted.
    DWORD CopyContents(FileId idFrom, FileId idTo) override {
        return CCallNote().Done(m_fs.CopyContents(idFrom, idTo));
    }
    DWORD Rename(const char* pszFrom, const char* pszTo, bool bReplace) override {
        return CCallNote().Done(m_fs.Rename(pszFrom, pszTo, bReplace));
    }
    DWORD Remove(const char* pszPath) override { return CCallNote().Done(m_fs.Remove(pszPath)); }
    DWORD MakeDir(const char* pszPath) override { return CCallNote().Done(m_fs.MakeDir(pszPath)); }
    DWORD RemoveDir(const char* pszPath) override { return CCallNote().Done(m_fs.RemoveDir(pszPath)); }
    DWORD ListDir(const char* pszPath, std::vector<DirEntry>* pEntries) override {
        return CCallNote().Done(m_fs.ListDir(pszPath, pEntries));
    }
    DWORD SyncDir(const char* pszPath) override { return CCallNote().Done(m_fs.SyncDir(pszPath)); }
    DWORD GetSpecialDir(SpecialDir which, std::string* pPath) override {
        return CCallNote().Done(m_fs.GetSpecialDir(which, pPath));
    }
    DWORD GetCurrentDir(std::string* pPath) override { return CCallNote().Done(m_fs.GetCurrentDir(pPath)); }
    DWORD SetCurrentDir(const char* pszPath) override { return CCallNote().Done(m_fs.SetCurrentDir(pszPath)); }

private:
    PosixFileSystem m_fs;
};

}  // namespace

FileSystem& DefaultFileSystem() {
    // Never destroyed: files may still be closed by static destructors.
    static auto* s_pFs = new NotingFileSystem;
    return *s_pFs;
}

}  // namespace plat
