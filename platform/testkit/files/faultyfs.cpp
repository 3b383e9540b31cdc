/*
 * Stands in front of another file system and decides, call by call, whether to forward a call or
 * return a chosen error in its place. The overrides hand their operation and path to Check, which
 * counts the call, runs it past the rules and returns ERROR_SUCCESS or the error to inject; apart
 * from Close, an injected error ends the call there. Calls that carry just a FileId get their path
 * from a map that Open fills and Close empties. One mutex guards rules, counts and map, and it is
 * released before the forwarded call starts.
 */
#include "platform/faultyfs.h"

#include <unistd.h>

#include "platform/systemcause.h"

namespace plat {

namespace {

// The system call an operation stands for, in the note of a fault.
const char* CallOf(Op op) {
    switch (op) {
    // Shares its name with Open, as Flush does with SyncDir, so the note of a fault does not tell
    // the two operations of such a pair apart.
    case Op::Open:
    case Op::OpenForWrite: return "open";
    case Op::Read: return "read";
    case Op::Write: return "write";
    case Op::Flush: return "fsync";
    case Op::Truncate: return "ftruncate";
    case Op::Close: return "close";
    case Op::Copy: return "copy";
    case Op::Rename: return "rename";
    case Op::Remove: return "unlink";
    case Op::MakeDir: return "mkdir";
    case Op::RemoveDir: return "rmdir";
    case Op::ListDir: return "opendir";
    case Op::Stat: return "stat";
    case Op::SetReadOnly: return "chmod";
    case Op::SyncDir: return "fsync";
    }
    return "";
}

}  // namespace

// Null is resolved once, here. A lookup at each call would find this object itself after it was
// installed as the current file system, and it would forward to itself.
FaultyFileSystem::FaultyFileSystem(FileSystem* pTarget)
    : FileSystemWrapper(pTarget ? pTarget : &CurrentFileSystem()) {}

FaultyFileSystem& FaultyFileSystem::FailNth(Op op, unsigned n, DWORD dwError, const char* pszPathPart, int nErrno) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The last 0 is nSeen: a rule starts its own count and ignores m_counts. After five writes,
    // FailNth(Op::Write, 3, ...) fails the eighth.
    m_rules.push_back(Rule{op, n, false, dwError, pszPathPart ? pszPathPart : "", 0});
    m_rules.back().nErrno = nErrno;
    return *this;
}

FaultyFileSystem& FaultyFileSystem::FailFrom(Op op, unsigned n, DWORD dwError, const char* pszPathPart, int nErrno) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // With bEvery set, Check compares with >= and not ==, so the rule stays due until ClearFaults
    // drops it.
    m_rules.push_back(Rule{op, n, true, dwError, pszPathPart ? pszPathPart : "", 0});
    m_rules.back().nErrno = nErrno;
    return *this;
}

FaultyFileSystem& FaultyFileSystem::CrashAtNth(Op op, unsigned n, int nCode, const char* pszPathPart) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The error stays ERROR_SUCCESS because Check leaves the process on bCrash before it looks at
    // dwError.
    Rule rule{op, n, false, ERROR_SUCCESS, pszPathPart ? pszPathPart : "", 0};
    rule.bCrash = true;
    rule.nExitCode = nCode;
    m_rules.push_back(rule);
    return *this;
}

void FaultyFileSystem::ClearFaults() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Counts and the paths of open files stay, so a rule added later can still match a file opened
    // before.
    m_rules.clear();
}

unsigned FaultyFileSystem::Count(Op op) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_counts.find(op);
    return it == m_counts.end() ? 0 : it->second;
}

unsigned FaultyFileSystem::Failures(Op op) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_failures.find(op);
    return it == m_failures.end() ? 0 : it->second;
}

void FaultyFileSystem::ResetCounts() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The nSeen of each rule is left alone: a rule waiting for the third write still fires at the
    // same write after a reset.
    m_counts.clear();
    m_failures.clear();
}

DWORD FaultyFileSystem::Check(Op op, const std::string& strPath, const std::string& strPath2) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Counted before any rule is looked at, so failed calls and calls that no rule matches are
    // included.
    ++m_counts[op];
    DWORD dwInjected = ERROR_SUCCESS;
    int nErrno = 0;
    // Every matching rule sees the call, so two rules on one operation count
    // independently of each other; the first one due decides the error.
    for (Rule& rule : m_rules) {
        if (rule.op != op) continue;
        // Either path may contain the text, so a rule on a target name also catches a Copy or
        // Rename. An empty strPathPart matches every call, while a non-empty one cannot match a
        // call whose paths are both empty.
        if (!rule.strPathPart.empty() && strPath.find(rule.strPathPart) == std::string::npos &&
            strPath2.find(rule.strPathPart) == std::string::npos) {
            continue;
        }
        ++rule.nSeen;
        // With nFirst 3, a FailNth rule is due when nSeen is 3 and no longer at 4; a FailFrom rule
        // is due at 3, 4, 5 and so on.
        bool bDue = rule.bEvery ? rule.nSeen >= rule.nFirst : rule.nSeen == rule.nFirst;
        // _exit runs no destructors or atexit handlers and flushes no stdio buffers. A crash rule
        // fires even when an earlier rule in the list has already chosen an error for this call.
        if (bDue && rule.bCrash) _exit(rule.nExitCode);
        if (bDue && dwInjected == ERROR_SUCCESS) {
            dwInjected = rule.dwError;
            nErrno = rule.nErrno;
        }
    }
    if (dwInjected != ERROR_SUCCESS) {
        ++m_failures[op];
        // The fault is the thread's last failing call, as a real one would be.
        NoteSystemCause(dwInjected, nErrno, CallOf(op), strPath);
    }
    return dwInjected;
}

std::string FaultyFileSystem::PathOf(FileId id) const {
    // Takes the mutex itself and returns a copy, so callers must not hold the lock: std::mutex is
    // not recursive. The lock is free again before Check takes it. An unknown id gives an empty
    // path.
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_paths.find(id);
    return it == m_paths.end() ? std::string() : it->second;
}

DWORD FaultyFileSystem::Open(const char* pszPath, DWORD dwAccess, DWORD dwShare, DWORD dwDisposition, FileId* pId,
                             bool* pbExisted) {
    std::string strPath = pszPath ? pszPath : "";
    DWORD dwErr = Check(Op::Open, strPath);
    if (dwAccess & (GENERIC_WRITE | GENERIC_ALL)) {
        // A writing open goes through Check twice. The second check runs even if the first one
        // failed, so the counts and rules of OpenForWrite see the call too; the error of Open wins
        // when both are due.
        DWORD dwWriteErr = Check(Op::OpenForWrite, strPath);
        if (dwErr == ERROR_SUCCESS) dwErr = dwWriteErr;
    }
    if (dwErr != ERROR_SUCCESS) return dwErr;
    dwErr = FileSystemWrapper::Open(pszPath, dwAccess, dwShare, dwDisposition, pId, pbExisted);
    if (dwErr == ERROR_SUCCESS) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Stored only after success, when *pId holds the id of the new file. Assignment replaces
        // an older path if an id comes round again.
        m_paths[*pId] = strPath;
    }
    return dwErr;
}

DWORD FaultyFileSystem::Read(FileId id, void* pBuf, std::size_t nCount, std::size_t* pRead) {
    if (DWORD dwErr = Check(Op::Read, PathOf(id))) {
        // The forwarded call that would set the count is not made, so it is set to zero here.
        if (pRead) *pRead = 0;
        return dwErr;
    }
    return FileSystemWrapper::Read(id, pBuf, nCount, pRead);
}

DWORD FaultyFileSystem::Write(FileId id, const void* pBuf, std::size_t nCount, std::size_t* pWritten) {
    if (DWORD dwErr = Check(Op::Write, PathOf(id))) {
        if (pWritten) *pWritten = 0;
        return dwErr;
    }
    return FileSystemWrapper::Write(id, pBuf, nCount, pWritten);
}

DWORD FaultyFileSystem::Truncate(FileId id, ULONGLONG nSize) {
    if (DWORD dwErr = Check(Op::Truncate, PathOf(id))) return dwErr;
    return FileSystemWrapper::Truncate(id, nSize);
}

DWORD FaultyFileSystem::Flush(FileId id) {
    if (DWORD dwErr = Check(Op::Flush, PathOf(id))) return dwErr;
    return FileSystemWrapper::Flush(id);
}

DWORD FaultyFileSystem::Close(FileId id) {
    DWORD dwInjected = Check(Op::Close, PathOf(id));
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The path goes before the file is released. Once released, the id could be given to an
        // Open on another thread, and a later erase would drop that file's path.
        m_paths.erase(id);
    }
    // The file is released either way, as the contract of Close says.
    DWORD dwErr = FileSystemWrapper::Close(id);
    // An injected error hides the one the real close returned.
    return dwInjected != ERROR_SUCCESS ? dwInjected : dwErr;
}

DWORD FaultyFileSystem::Copy(const char* pszFrom, const char* pszTo, bool bFailIfExists) {
    if (DWORD dwErr = Check(Op::Copy, pszFrom ? pszFrom : "", pszTo ? pszTo : "")) return dwErr;
    // Goes to FileSystem::Copy, not to the FileSystemWrapper version as the other overrides do.
    return FileSystem::Copy(pszFrom, pszTo, bFailIfExists);
}

DWORD FaultyFileSystem::Rename(const char* pszFrom, const char* pszTo, bool bReplace) {
    // Both names are searched by the rules, but the note of a fault carries only pszFrom.
    if (DWORD dwErr = Check(Op::Rename, pszFrom ? pszFrom : "", pszTo ? pszTo : "")) return dwErr;
    return FileSystemWrapper::Rename(pszFrom, pszTo, bReplace);
}

DWORD FaultyFileSystem::Remove(const char* pszPath) {
    // Null turns into empty text just for matching and noting; the pointer is forwarded as it
    // came.
    if (DWORD dwErr = Check(Op::Remove, pszPath ? pszPath : "")) return dwErr;
    return FileSystemWrapper::Remove(pszPath);
}

DWORD FaultyFileSystem::MakeDir(const char* pszPath) {
    if (DWORD dwErr = Check(Op::MakeDir, pszPath ? pszPath : "")) return dwErr;
    return FileSystemWrapper::MakeDir(pszPath);
}

DWORD FaultyFileSystem::RemoveDir(const char* pszPath) {
    if (DWORD dwErr = Check(Op::RemoveDir, pszPath ? pszPath : "")) return dwErr;
    return FileSystemWrapper::RemoveDir(pszPath);
}

DWORD FaultyFileSystem::ListDir(const char* pszPath, std::vector<DirEntry>* pEntries) {
    if (DWORD dwErr = Check(Op::ListDir, pszPath ? pszPath : "")) return dwErr;
    return FileSystemWrapper::ListDir(pszPath, pEntries);
}

DWORD FaultyFileSystem::Stat(const char* pszPath, FileStat* pStat) {
    if (DWORD dwErr = Check(Op::Stat, pszPath ? pszPath : "")) return dwErr;
    return FileSystemWrapper::Stat(pszPath, pStat);
}

DWORD FaultyFileSystem::SyncDir(const char* pszPath) {
    if (DWORD dwErr = Check(Op::SyncDir, pszPath ? pszPath : "")) return dwErr;
    return FileSystemWrapper::SyncDir(pszPath);
}

DWORD FaultyFileSystem::SetReadOnly(const char* pszPath, bool bReadOnly) {
    if (DWORD dwErr = Check(Op::SetReadOnly, pszPath ? pszPath : "")) return dwErr;
    return FileSystemWrapper::SetReadOnly(pszPath, bReadOnly);
}

}  // namespace plat
