#include "fsdetail.h"

#include "platform/systemcause.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <random>

namespace plat::detail {

DWORD ErrnoToWin32(int nErr, bool bWriting) {
    switch (nErr) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ELOOP: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_FILE_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return ERROR_DISK_FULL;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case EBADF: return ERROR_INVALID_HANDLE;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case ETXTBSY: return ERROR_SHARING_VIOLATION;
    case EBUSY: return ERROR_BUSY;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EIO: return bWriting ? ERROR_WRITE_FAULT : ERROR_READ_FAULT;
    // What the system said is kept wherever Windows has a code for it.
    case ESPIPE: return ERROR_SEEK;
    case EOVERFLOW: return ERROR_FILE_TOO_LARGE;
    case ENOSYS:
#if defined(ENOTSUP) && ENOTSUP != EOPNOTSUPP
    case ENOTSUP:
#endif
    case EOPNOTSUPP: return ERROR_NOT_SUPPORTED;
    case EDEADLK: return ERROR_LOCK_VIOLATION;
    default: return ERROR_GEN_FAILURE;
    }
}

DWORD SystemFailed(int nErr, const char* pszCall, const std::string& strPath, bool bWriting) {
    const DWORD dwError = ErrnoToWin32(nErr, bWriting);
    NoteSystemCause(dwError, nErr, pszCall, strPath);
    return dwError;
}

DWORD SystemFailedOnFd(int nErr, const char* pszCall, int fd, bool bWriting) {
    // The descriptor's path as the kernel has it; only looked up on a
    // failure, and a descriptor the kernel cannot name keeps its number.
    char szLink[40];
    std::snprintf(szLink, sizeof szLink, "/proc/self/fd/%d", fd);
    char szPath[PATH_MAX];
    const ssize_t n = readlink(szLink, szPath, sizeof szPath - 1);
    const std::string strPath = n > 0 ? std::string(szPath, static_cast<std::size_t>(n))
                                      : "descriptor " + std::to_string(fd);
    return SystemFailed(nErr, pszCall, strPath, bWriting);
}

// The inverse of ErrnoToWin32 for the errnos its words name: every other
// errno a code stands for keeps its own text beside the code's.
bool WordsSayErrno(DWORD dwError, int nErr) {
    switch (dwError) {
    case ERROR_FILE_NOT_FOUND: return nErr == ENOENT;
    case ERROR_PATH_NOT_FOUND: return nErr == ENOENT || nErr == ENOTDIR;
    case ERROR_ACCESS_DENIED: return nErr == EACCES || nErr == EPERM;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return nErr == EEXIST;
    case ERROR_DIR_NOT_EMPTY: return nErr == ENOTEMPTY || nErr == EEXIST;
    case ERROR_DISK_FULL: return nErr == ENOSPC;
    case ERROR_TOO_MANY_OPEN_FILES: return nErr == EMFILE || nErr == ENFILE;
    case ERROR_INVALID_HANDLE: return nErr == EBADF;
    case ERROR_INVALID_PARAMETER: return nErr == EINVAL;
    case ERROR_FILENAME_EXCED_RANGE: return nErr == ENAMETOOLONG;
    case ERROR_NOT_SAME_DEVICE: return nErr == EXDEV;
    case ERROR_SHARING_VIOLATION: return nErr == ETXTBSY;
    case ERROR_BUSY: return nErr == EBUSY;
    case ERROR_NOT_ENOUGH_MEMORY: return nErr == ENOMEM;
    case ERROR_SEEK: return nErr == ESPIPE;
    case ERROR_FILE_TOO_LARGE: return nErr == EOVERFLOW;
    case ERROR_NOT_SUPPORTED: return nErr == ENOSYS || nErr == EOPNOTSUPP || nErr == ENOTSUP;
    case ERROR_LOCK_VIOLATION: return nErr == EDEADLK;
    default: return false;  // the general failure, a read or write fault: the device's own words count
    }
}

std::string ErrnoText(int nErr) {
    char szText[256] = "";
    // GNU strerror_r may give its own static text instead of filling ours.
    const char* pszText = strerror_r(nErr, szText, sizeof szText);
    return pszText && *pszText ? pszText : "error " + std::to_string(nErr);
}

DWORD MissingError(const char* pszPath) {
    std::string strPath(pszPath ? pszPath : "");
    while (strPath.size() > 1 && strPath.back() == '/') strPath.pop_back();
    std::string::size_type nSep = strPath.rfind('/');
    if (nSep == std::string::npos) return ERROR_FILE_NOT_FOUND;  // the parent is the current folder
    // For "/x" the part before the slash is empty, so the root is named outright; "/data/x" gives
    // "/data".
    std::string strParent = nSep == 0 ? std::string("/") : strPath.substr(0, nSep);
    struct stat st;
    if (stat(strParent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return ERROR_PATH_NOT_FOUND;
    return ERROR_FILE_NOT_FOUND;
}

std::string SiblingTempName(const std::string& strTarget) {
    // Unique within the process by the counter, across processes by the
    // seed; CREATE_NEW catches what is left.
    static std::atomic<unsigned> s_nCounter{0};
    static const unsigned s_nSeed = std::random_device{}() ^ static_cast<unsigned>(getpid()) * 2654435761u;
    unsigned nValue = s_nSeed + 0x9E3779B9u * ++s_nCounter;
    char szSuffix[48];
    std::snprintf(szSuffix, sizeof szSuffix, ".%ld-%08x.tmp", static_cast<long>(getpid()), nValue);
    return strTarget + szSuffix;
}

bool ParseSiblingTempName(const std::string& strName, long* pPid) {
    // "<target>.<pid>-<8 hex>.tmp", read from the end: the target's own
    // name may hold dots and dashes.
    constexpr std::size_t kTail = 1 + 8 + 4;  // "-" 8 hex ".tmp"
    if (strName.size() < kTail + 3 || strName.compare(strName.size() - 4, 4, ".tmp") != 0) return false;
    const std::size_t nDash = strName.size() - kTail;
    if (strName[nDash] != '-') return false;
    for (std::size_t n = nDash + 1; n < nDash + 9; ++n) {
        const char ch = strName[n];
        if (!((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'))) return false;
    }
    const std::size_t nDot = strName.rfind('.', nDash);
    if (nDot == std::string::npos || nDot == 0 || nDot + 1 == nDash || nDash - nDot > 10) return false;
    long nPid = 0;
    const char* pEnd = strName.data() + nDash;
    const auto [pStop, ec] = std::from_chars(strName.data() + nDot + 1, pEnd, nPid);
    if (ec != std::errc() || pStop != pEnd || nPid <= 0) return false;
    *pPid = nPid;
    return true;
}

bool IsProcessAlive(long nPid) {
    if (nPid <= 0) return false;
    // EPERM: it runs, under another account.
    return kill(static_cast<pid_t>(nPid), 0) == 0 || errno == EPERM;
}

std::string ParentFolder(const std::string& strPath) {
    std::string str = strPath;
    while (str.size() > 1 && str.back() == '/') str.pop_back();
    const std::string::size_type nSep = str.rfind('/');
    if (nSep == std::string::npos) return ".";
    if (nSep == 0) return "/";
    return str.substr(0, nSep);
}

DWORD SyncParent(FileSystem& fs, const std::string& strPath) { return fs.SyncDir(ParentFolder(strPath).c_str()); }

DWORD CreateSiblingTemp(FileSystem& fs, const std::string& strTarget, std::string* pTemp, FileId* pId) {
    // Starts as "taken" so that the first round runs. Any other error ends the loop at once.
    // *pTemp is set only on success; the caller then has to close the file and rename or remove
    // it.
    DWORD dwErr = ERROR_FILE_EXISTS;
    for (int nTry = 0; nTry < 64 && dwErr == ERROR_FILE_EXISTS; ++nTry) {
        std::string strTemp = SiblingTempName(strTarget);
        dwErr = fs.Open(strTemp.c_str(), GENERIC_WRITE, 0, CREATE_NEW, pId, nullptr);
        if (dwErr == ERROR_SUCCESS) *pTemp = strTemp;
    }
    return dwErr;
}

namespace {
// 100 ns intervals between 1601-01-01 and 1970-01-01.
constexpr long long kEpochDelta = 116444736000000000LL;
}  // namespace

FILETIME UnixNsToFileTime(long long nNs) {
    // 0 ns gives 116444736000000000, stored as high 0x019DB1DE and low 0xD53E8000. What is below
    // 100 ns is dropped: 1234 ns makes 12 ticks.
    long long nTicks = nNs / 100 + kEpochDelta;
    if (nTicks < 0) nTicks = 0;
    auto nValue = static_cast<unsigned long long>(nTicks);
    return FILETIME{static_cast<DWORD>(nValue & 0xffffffffu), static_cast<DWORD>(nValue >> 32)};
}

long long FileTimeToUnixNs(const FILETIME& ft) {
    unsigned long long nValue = (static_cast<unsigned long long>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    // Nanoseconds in 64 bits end in 2262; later file times are clamped.
    constexpr long long kMaxTicks = 0x7fffffffffffffffLL / 100;
    // The upper bound is tested in ticks, since a later time multiplied by 100 would pass the
    // 64-bit range.
    long long nTicks = nValue > static_cast<unsigned long long>(kMaxTicks) + kEpochDelta
                           ? kMaxTicks
                           : static_cast<long long>(nValue) - kEpochDelta;
    return nTicks * 100;
}

}  // namespace plat::detail
