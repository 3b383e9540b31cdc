// plat::FaultyFileSystem: a wrapper that counts file calls and makes chosen
// ones fail, for the tests of every library.
//
//   plat::FaultyFileSystem fs;                       // wraps the current one
//   plat::ScopedFileSystem use(&fs);
//   fs.FailNth(plat::Op::Write, 3, ERROR_DISK_FULL);  // the 3rd write fails
//   ... run the operation, check it reported failure and lost nothing ...
//   EXPECT_EQ(fs.Count(plat::Op::Write), 3u);
//
// A rule counts the calls of its operation made after the rule was set
// (optionally only those on a path containing a given text) and fails the
// n-th one (FailNth) or the n-th and every later one (FailFrom). A failed
// call changes nothing: an open creates no file, a write writes no byte, a
// copy or rename leaves both names as they were. Counts include failed calls.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/export.h"
#include "platform/filesystem.h"

namespace plat {

enum class Op {
    Open,          // every Open
    OpenForWrite,  // an Open with GENERIC_WRITE (counted as Open too)
    Read,
    Write,
    Flush,
    Truncate,
    Close,         // an injected close failure still releases the file
    Copy,          // the whole Copy, before any of its steps
    Rename,
    Remove,
    MakeDir,
    RemoveDir,
    ListDir,
    Stat,
    SetReadOnly,
    SyncDir,
};

class FaultyFileSystem : public FileSystemWrapper {
public:
    // Wraps pTarget; null wraps the file system that is current now.
    explicit FaultyFileSystem(FileSystem* pTarget = nullptr);

    // The n-th call (1 = the next) of op fails with dwError. With
    // pszPathPart, only calls on a path containing it count and fail. A
    // failure is noted as the thread's last failing call (systemcause.h),
    // with nErrno as what the system said (0: nothing).
    FaultyFileSystem& FailNth(Op op, unsigned n, DWORD dwError, const char* pszPathPart = nullptr, int nErrno = 0);
    // The n-th call and every later one fail.
    FaultyFileSystem& FailFrom(Op op, unsigned n, DWORD dwError, const char* pszPathPart = nullptr, int nErrno = 0);
    FaultyFileSystem& FailAll(Op op, DWORD dwError, const char* pszPathPart = nullptr) {
        return FailFrom(op, 1, dwError, pszPathPart);
    }
    // The n-th call of op (1 = the next) ends the process with _exit(nCode)
    // before it is made, as a power cut or a kill -9 would: nothing of the
    // call happens and nothing is cleaned up. For crash tests run in a child
    // process.
    FaultyFileSystem& CrashAtNth(Op op, unsigned n, int nCode = kCrashExitCode, const char* pszPathPart = nullptr);
    static constexpr int kCrashExitCode = 86;
    void ClearFaults();

    // Calls of op made through this object since it was made or reset.
    unsigned Count(Op op) const;
    // Calls of op that this object made fail.
    unsigned Failures(Op op) const;
    void ResetCounts();

    DWORD Open(const char* pszPath, DWORD dwAccess, DWORD dwShare, DWORD dwDisposition, FileId* pId,
               bool* pbExisted) override;
    DWORD Read(FileId id, void* pBuf, std::size_t nCount, std::size_t* pRead) override;
    DWORD Write(FileId id, const void* pBuf, std::size_t nCount, std::size_t* pWritten) override;
    DWORD Truncate(FileId id, ULONGLONG nSize) override;
    DWORD Flush(FileId id) override;
    DWORD Close(FileId id) override;
    DWORD Copy(const char* pszFrom, const char* pszTo, bool bFailIfExists) override;
    DWORD Rename(const char* pszFrom, const char* pszTo, bool bReplace) override;
    DWORD Remove(const char* pszPath) override;
    DWORD MakeDir(const char* pszPath) override;
    DWORD RemoveDir(const char* pszPath) override;
    DWORD ListDir(const char* pszPath, std::vector<DirEntry>* pEntries) override;
    DWORD Stat(const char* pszPath, FileStat* pStat) override;
    DWORD SetReadOnly(const char* pszPath, bool bReadOnly) override;
    DWORD SyncDir(const char* pszPath) override;

private:
    struct Rule {
        Op op;
        unsigned nFirst;
        bool bEvery;
        DWORD dwError;
        std::string strPathPart;
        unsigned nSeen;
        bool bCrash = false;
        int nExitCode = 0;
        int nErrno = 0;
    };
    // Counts a call of op on the given paths and returns the error to
    // inject, or ERROR_SUCCESS to let it through.
    DWORD Check(Op op, const std::string& strPath, const std::string& strPath2 = std::string());
    std::string PathOf(FileId id) const;

    mutable std::mutex m_mutex;
    std::vector<Rule> m_rules;
    std::map<Op, unsigned> m_counts;
    std::map<Op, unsigned> m_failures;
    std::map<FileId, std::string> m_paths;
};

}  // namespace plat
