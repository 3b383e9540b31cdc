// The private temporary folders on POSIX (tempfolder.h).
//
// The user's folder is checked with lstat, never stat: a link put in its
// place by another account must not lead our files into a folder of theirs.
// A process's lock is a flock on PROCESS.LCK, held on a descriptor kept
// open until the process ends; another process tells a live folder from an
// abandoned one by trying the same lock. Where the file system has no
// flock, the process number in the folder's name decides instead.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <map>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "fsdetail.h"
#include "platform/cstring.h"
#include "platform/filesystem.h"
#include "platform/tempfolder.h"
#include "platform/uidriver.h"
#include "platform/winfile.h"

namespace plat {
namespace {

constexpr const char* kLockName = "PROCESS.LCK";

struct ProcessDir {
    std::string strBase;  // the shared temporary folder it lives in
    std::string strPath;  // <base>/kw53-<uid>/p<pid>
    int fdLock = -1;
    pid_t nPid = 0;       // who made it: a forked child makes its own
};

std::mutex& DirsMutex() {
    static auto* s_pMutex = new std::mutex;  // outlives static destructors
    return *s_pMutex;
}
std::vector<ProcessDir>& Dirs() {
    static auto* s_pDirs = new std::vector<ProcessDir>;
    return *s_pDirs;
}

// A failure with the Win32 error that the Windows-named callers set as
// their last error.
Status Failure(DWORD* pdwErr, DWORD dwErr, const std::string& strWhy) {
    *pdwErr = dwErr;
    return Status::Failed(strWhy);
}

Status SystemFailure(DWORD* pdwErr, const std::string& strWhat, int nErr) {
    const DWORD dwErr = (nErr == ENOENT || nErr == ENOTDIR) ? ERROR_PATH_NOT_FOUND : detail::ErrnoToWin32(nErr, true);
    return Failure(pdwErr, dwErr, strWhat + ": " + std::strerror(nErr));
}

// A folder that only this account can enter, and really a folder: what is
// there was found with lstat, so a link counts as what it is.
Status CheckPrivate(const std::string& strPath, DWORD* pdwErr) {
    struct stat st;
    if (lstat(strPath.c_str(), &st) != 0) return SystemFailure(pdwErr, "cannot check " + strPath, errno);
    char szWhy[96] = "";
    if (S_ISLNK(st.st_mode)) {
        std::snprintf(szWhy, sizeof szWhy, "is a link, not a folder");
    } else if (!S_ISDIR(st.st_mode)) {
        std::snprintf(szWhy, sizeof szWhy, "is not a folder");
    } else if (st.st_uid != geteuid()) {
        std::snprintf(szWhy, sizeof szWhy, "belongs to another account (uid %ld)", static_cast<long>(st.st_uid));
    } else if ((st.st_mode & 077) != 0) {
        std::snprintf(szWhy, sizeof szWhy, "is open to other accounts (mode %04o)",
                      static_cast<unsigned>(st.st_mode & 07777));
    } else {
        return {};
    }
    return Failure(pdwErr, ERROR_ACCESS_DENIED,
                   "the temporary folder " + strPath + " " + szWhy + "; kw53 uses only a folder of this account's own");
}

Status MakePrivateDir(const std::string& strPath, DWORD* pdwErr) {
    if (mkdir(strPath.c_str(), 0700) == 0) {
        // A umask may have taken the owner's own rights away.
        (void)chmod(strPath.c_str(), 0700);
    } else if (errno != EEXIST) {
        return SystemFailure(pdwErr, "cannot make the temporary folder " + strPath, errno);
    }
    return CheckPrivate(strPath, pdwErr);
}

Status TempBase(std::string* pBase, DWORD* pdwErr) {
    const DWORD dwErr = CurrentFileSystem().GetSpecialDir(SpecialDir::Temp, pBase);
    if (dwErr != ERROR_SUCCESS) return Failure(pdwErr, dwErr, "the temporary folder cannot be told");
    if (pBase->empty()) *pBase = ".";
    if ((*pBase)[0] != '/') {
        // A relative $TMPDIR is taken from where the process stood when it
        // first used it: the converter's call moves the current folder, and
        // the temporary folder must not move with it.
        static auto* s_pMutex = new std::mutex;
        static auto* s_pResolved = new std::map<std::string, std::string>;
        std::lock_guard<std::mutex> lock(*s_pMutex);
        auto it = s_pResolved->find(*pBase);
        if (it == s_pResolved->end()) {
            std::vector<char> buf(PATH_MAX + 1);
            const DWORD n = GetFullPathNameA(pBase->c_str(), static_cast<DWORD>(buf.size()), buf.data(), nullptr);
            if (n == 0 || n >= buf.size()) {
                return Failure(pdwErr, ERROR_PATH_NOT_FOUND,
                               "the temporary folder " + *pBase + " cannot be found from the current folder");
            }
            it = s_pResolved->emplace(*pBase, std::string(buf.data(), n)).first;
        }
        *pBase = it->second;
    }
    while (pBase->size() > 1 && pBase->back() == '/') pBase->pop_back();
    return {};
}

std::string UserDirIn(const std::string& strBase) {
    return (strBase == "/" ? std::string() : strBase) + "/kw53-" + std::to_string(static_cast<long>(geteuid()));
}

// --- Ended processes' folders ------------------------------------------------

// "p<pid>" or "p<pid>-<n>": the process number, else 0.
long PidOfFolderName(const std::string& strName) {
    // The digit check keeps a minus sign from reading as part of the number.
    if (strName.size() < 2 || strName[0] != 'p' || strName[1] < '0' || strName[1] > '9') return 0;
    long nPid = 0;
    const char* const pEnd = strName.data() + strName.size();
    const auto [pStop, ec] = std::from_chars(strName.data() + 1, pEnd, nPid);
    if (ec != std::errc()) return 0;
    if (pStop != pEnd) {
        if (*pStop != '-' || pStop + 1 == pEnd) return 0;
        for (const char* p = pStop + 1; p != pEnd; ++p) {
            if (*p < '0' || *p > '9') return 0;
        }
    }
    return nPid;
}

// Whether the process that made the folder is gone. On true, *pFd (when
// not -1) holds the folder's lock, so no second sweeper takes it meanwhile.
bool OwnerGone(const std::string& strDir, long nPid, int* pFd) {
    *pFd = open((strDir + "/" + kLockName).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (*pFd >= 0) {
        if (flock(*pFd, LOCK_EX | LOCK_NB) == 0) return true;
        const int nErr = errno;
        close(*pFd);
        *pFd = -1;
        if (nErr == EWOULDBLOCK) return false;
        // No flock on this file system: the process number decides.
    }
    // No lock file yet: its process may be making the folder right now.
    return !detail::IsProcessAlive(nPid);
}

struct Removal {
    unsigned long long nFiles = 0;
    unsigned long long nBytes = 0;
    std::string strFailed;  // the first path that stays, and why
    unsigned long long nLeft = 0;
};

void NoteLeft(Removal* pRemoval, const std::string& strPath, int nErr) {
    if (pRemoval->strFailed.empty()) pRemoval->strFailed = strPath + ": " + std::strerror(nErr);
    ++pRemoval->nLeft;
}

// Removes strDir with all it holds, links as links; counts what went.
void RemoveTree(const std::string& strDir, Removal* pRemoval) {
    if (DIR* pDir = opendir(strDir.c_str())) {
        std::vector<std::string> names;
        while (struct dirent* pEnt = readdir(pDir)) {
            const std::string strName = pEnt->d_name;
            if (strName != "." && strName != "..") names.push_back(strName);
        }
        closedir(pDir);
        for (const std::string& strName : names) {
            const std::string strPath = strDir + "/" + strName;
            struct stat st;
            if (lstat(strPath.c_str(), &st) != 0) continue;  // gone meanwhile
            if (S_ISDIR(st.st_mode)) {
                RemoveTree(strPath, pRemoval);
            } else if (unlink(strPath.c_str()) == 0) {
                if (strName == kLockName) continue;  // ours, not a file the user made
                ++pRemoval->nFiles;
                pRemoval->nBytes += static_cast<unsigned long long>(st.st_size);
            } else if (errno != ENOENT) {  // gone meanwhile: another sweeper was quicker
                NoteLeft(pRemoval, strPath, errno);
            }
        }
    }
    // A folder that stays because a file in it stays is told by that file.
    if (rmdir(strDir.c_str()) != 0 && errno != ENOENT && pRemoval->nLeft == 0) NoteLeft(pRemoval, strDir, errno);
}

std::string SizeText(unsigned long long nBytes) {
    char sz[48];
    if (nBytes < 1024) {
        std::snprintf(sz, sizeof sz, "%llu bytes", nBytes);
    } else if (nBytes < 1024ull * 1024) {
        std::snprintf(sz, sizeof sz, "%llu KB", (nBytes + 512) / 1024);
    } else {
        std::snprintf(sz, sizeof sz, "%llu MB", (nBytes + 512 * 1024) / (1024 * 1024));
    }
    return sz;
}

std::string FilesText(unsigned long long nFiles) {
    return std::to_string(nFiles) + (nFiles == 1 ? " file" : " files");
}

std::string RemovalNotice(const std::string& strDir, const Removal& r) {
    if (r.nLeft == 0) {
        return "removed the temporary files of an ended kw53: " + FilesText(r.nFiles) + ", " + SizeText(r.nBytes) +
               " (" + strDir + ")";
    }
    return "kept temporary files of an ended kw53 that cannot be removed: " + r.strFailed + " (" +
           std::to_string(r.nLeft) + " left in " + strDir + "; removed " + FilesText(r.nFiles) + ", " +
           SizeText(r.nBytes) + ")";
}

// Removes the folders of ended processes in strUserDir; a line for each.
void SweepEnded(const std::string& strUserDir, std::vector<std::string>* pNotices) {
    DIR* pDir = opendir(strUserDir.c_str());
    if (!pDir) return;
    std::vector<std::string> names;
    while (struct dirent* pEnt = readdir(pDir)) names.push_back(pEnt->d_name);
    closedir(pDir);
    for (const std::string& strName : names) {
        const long nPid = PidOfFolderName(strName);
        // A folder of this process is passed over by its held lock; one of
        // an ended process that had our number is not.
        if (nPid == 0) continue;
        const std::string strDir = strUserDir + "/" + strName;
        struct stat st;
        if (lstat(strDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
        int fdLock = -1;
        if (!OwnerGone(strDir, nPid, &fdLock)) continue;
        Removal removal;
        RemoveTree(strDir, &removal);
        if (fdLock >= 0) close(fdLock);
        // An ended process that left nothing but its lock leaves nothing to tell.
        if (removal.nFiles == 0 && removal.nLeft == 0) continue;
        pNotices->push_back(RemovalNotice(strDir, removal));
    }
}

// --- The process's own folder ------------------------------------------------

void RemoveIfOnlyTheLock(const ProcessDir& dir) {
    DIR* pDir = opendir(dir.strPath.c_str());
    if (!pDir) return;
    bool bOthers = false;
    while (struct dirent* pEnt = readdir(pDir)) {
        const std::string strName = pEnt->d_name;
        if (strName != "." && strName != ".." && strName != kLockName) bOthers = true;
    }
    closedir(pDir);
    if (bOthers) return;  // kept with its files; the lock goes with the process
    // The lock file first, while still held: a sweeper that comes between
    // finds no lock and a live process number, and leaves the folder.
    (void)unlink((dir.strPath + "/" + kLockName).c_str());
    (void)rmdir(dir.strPath.c_str());
}

void RemoveEmptyFoldersAtExit() {
    std::lock_guard<std::mutex> lock(DirsMutex());
    for (const ProcessDir& dir : Dirs()) {
        if (dir.nPid == getpid()) RemoveIfOnlyTheLock(dir);
    }
}

// Makes p<pid> (or p<pid>-<n> when a folder of that name stays: one that
// could not be removed, or a process of the same number in another pid
// namespace) and takes its lock.
Status MakeOwnFolder(const std::string& strUserDir, ProcessDir* pDir, DWORD* pdwErr) {
    const std::string strStem = strUserDir + "/p" + std::to_string(static_cast<long>(getpid()));
    for (int nTry = 0; nTry < 10; ++nTry) {
        const std::string strPath = nTry == 0 ? strStem : strStem + "-" + std::to_string(nTry);
        if (mkdir(strPath.c_str(), 0700) != 0) {
            if (errno == EEXIST) continue;
            return SystemFailure(pdwErr, "cannot make the temporary folder " + strPath, errno);
        }
        (void)chmod(strPath.c_str(), 0700);
        const std::string strLock = strPath + "/" + kLockName;
        const int fd = open(strLock.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            const int nErr = errno;
            (void)rmdir(strPath.c_str());
            return SystemFailure(pdwErr, "cannot make the lock " + strLock, nErr);
        }
        // A file system without flock leaves the process number in the
        // name as the only sign of life, which the sweep then reads.
        (void)flock(fd, LOCK_EX | LOCK_NB);
        const std::string strPid = std::to_string(static_cast<long>(getpid())) + "\n";
        (void)!write(fd, strPid.data(), strPid.size());
        pDir->strPath = strPath;
        pDir->fdLock = fd;
        pDir->nPid = getpid();
        return {};
    }
    return Failure(pdwErr, ERROR_ALREADY_EXISTS, "cannot make a temporary folder of this process's own in " +
                                                     strUserDir + ": the names " + strStem + "... are taken");
}

bool StillThere(const ProcessDir& dir) {
    struct stat st;
    return lstat(dir.strPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Forgets folders that are gone (their base removed, say) and those a
// forked child inherited from its parent: closing the child's copy of the
// descriptor leaves the parent's lock in place.
void ForgetStale(std::vector<ProcessDir>* pDirs) {
    for (auto it = pDirs->begin(); it != pDirs->end();) {
        if (it->nPid != getpid() || !StillThere(*it)) {
            if (it->fdLock >= 0) close(it->fdLock);
            it = pDirs->erase(it);
        } else {
            ++it;
        }
    }
}

// A refusal is told once per process and reason, so that a user who sees
// only "access is denied" from an operation learns which folder and why.
void TellRefusalOnce(const std::string& strWhy, std::vector<std::string>* pNotices) {
    static auto* s_pTold = new std::set<std::string>;
    if (s_pTold->insert(strWhy).second) pNotices->push_back(strWhy);
}

void TellAll(const std::vector<std::string>& notices) {
    for (const std::string& str : notices) Notify(CString(str.c_str()));
}

std::string HashName(const char* pszKind, const std::string& strKey) {
    // FNV-1a, 64 bits: the same name for the same folder in every process
    // and every build.
    unsigned long long nHash = 1469598103934665603ull;
    for (unsigned char ch : strKey) {
        nHash ^= ch;
        nHash *= 1099511628211ull;
    }
    char sz[40];
    std::snprintf(sz, sizeof sz, "%s-%016llx", pszKind, nHash);
    return sz;
}

// The folder's path as the kernel resolves it, else (when it does not
// exist yet) its full path by name.
std::string CanonicalFolder(const char* pszFolder) {
    if (char* pszReal = realpath(pszFolder, nullptr)) {
        std::string str = pszReal;
        std::free(pszReal);
        return str;
    }
    std::vector<char> buf(PATH_MAX + 1);
    const DWORD n = GetFullPathNameA(pszFolder, static_cast<DWORD>(buf.size()), buf.data(), nullptr);
    std::string str = (n > 0 && n < buf.size()) ? std::string(buf.data(), n) : std::string(pszFolder);
    while (str.size() > 1 && str.back() == '/') str.pop_back();
    return str;
}

bool ValidKind(const char* pszKind) {
    if (!pszKind || !*pszKind || std::strlen(pszKind) > 16) return false;
    for (const char* p = pszKind; *p; ++p) {
        const char ch = *p;
        if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_')) {
            return false;
        }
    }
    return true;
}

}  // namespace

Status MakeUserTempDir(std::string* pPath, DWORD* pdwError) {
    DWORD dwIgnored = ERROR_SUCCESS;
    DWORD* const pdwErr = pdwError ? pdwError : &dwIgnored;
    *pdwErr = ERROR_SUCCESS;
    if (!pPath) return Failure(pdwErr, ERROR_INVALID_PARAMETER, "no place for the temporary folder's path");
    std::string strBase;
    if (Status s = TempBase(&strBase, pdwErr); !s) return s;
    const std::string strUser = UserDirIn(strBase);
    Status s = MakePrivateDir(strUser, pdwErr);
    if (s) *pPath = strUser;
    return s;
}

Status MakeProcessTempDir(std::string* pPath, DWORD* pdwError) {
    DWORD dwIgnored = ERROR_SUCCESS;
    DWORD* const pdwErr = pdwError ? pdwError : &dwIgnored;
    *pdwErr = ERROR_SUCCESS;
    if (!pPath) return Failure(pdwErr, ERROR_INVALID_PARAMETER, "no place for the temporary folder's path");
    std::string strBase;
    if (Status s = TempBase(&strBase, pdwErr); !s) return s;

    std::vector<std::string> notices;
    Status status;
    {
        std::lock_guard<std::mutex> lock(DirsMutex());
        std::vector<ProcessDir>& dirs = Dirs();
        for (const ProcessDir& dir : dirs) {
            if (dir.strBase == strBase && dir.nPid == getpid() && StillThere(dir)) {
                *pPath = dir.strPath;
                return {};
            }
        }
        ForgetStale(&dirs);

        const std::string strUser = UserDirIn(strBase);
        status = MakePrivateDir(strUser, pdwErr);
        ProcessDir made;
        if (status) {
            SweepEnded(strUser, &notices);
            status = MakeOwnFolder(strUser, &made, pdwErr);
        }
        if (status) {
            static const bool s_bAtExit = std::atexit(RemoveEmptyFoldersAtExit) == 0;
            (void)s_bAtExit;
            made.strBase = strBase;
            dirs.push_back(made);
            *pPath = made.strPath;
        } else if (*pdwErr == ERROR_ACCESS_DENIED) {
            TellRefusalOnce(status.GetWhy(), &notices);
        }
    }
    // Told outside the lock: a driver may well ask for a temporary file.
    TellAll(notices);
    return status;
}

Status MakeWorkTempDir(const char* pszKind, const char* pszFolder, std::string* pPath, DWORD* pdwError) {
    DWORD dwIgnored = ERROR_SUCCESS;
    DWORD* const pdwErr = pdwError ? pdwError : &dwIgnored;
    *pdwErr = ERROR_SUCCESS;
    if (!pPath || !pszFolder || !*pszFolder || !ValidKind(pszKind)) {
        return Failure(pdwErr, ERROR_INVALID_PARAMETER, "no folder to make a work folder for");
    }
    // The process's own folder first: whoever works in the user's folder
    // takes away what ended processes left there.
    std::string strProcess;
    if (Status s = MakeProcessTempDir(&strProcess, pdwErr); !s) return s;
    std::string strUser;
    if (Status s = MakeUserTempDir(&strUser, pdwErr); !s) return s;
    const std::string strWork = strUser + "/" + HashName(pszKind, CanonicalFolder(pszFolder));
    Status s = MakePrivateDir(strWork, pdwErr);
    if (s) *pPath = strWork;
    return s;
}

}  // namespace plat
