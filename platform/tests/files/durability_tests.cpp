// Durability: every rename, copy and new folder of the layer is followed by a
// flush of the folders it changed; a failed flush is reported while the
// change stands. And the atomic writer's temporary files of ended writers.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <ostream>
#include <mutex>
#include <string>
#include <vector>

#include "files/tempdir.h"
#include "platform/atomicfile.h"
#include "platform/faultyfs.h"
#include "platform/filesystem.h"
#include "platform/shellpath.h"
#include "platform/winfile.h"

namespace {

using plat::test::TempDir;

// Logs the renames, new folders and folder flushes that reach it, in order;
// a flush of a folder can be made to fail.
class SyncLog : public plat::FileSystemWrapper {
public:
    // Wraps the file system that is current at this moment and passes the calls on to it. A log
    // must therefore be built before ScopedFileSystem puts it in use, or it would wrap whatever
    // was made current in between.
    SyncLog() : FileSystemWrapper(&plat::CurrentFileSystem()) {}
    // Logged after the call and just on success, so a refused rename leaves no line.
    DWORD Rename(const char* pszFrom, const char* pszTo, bool bReplace) override {
        const DWORD dwErr = FileSystemWrapper::Rename(pszFrom, pszTo, bReplace);
        if (dwErr == ERROR_SUCCESS) Add("rename to " + std::string(pszTo));
        return dwErr;
    }
    DWORD MakeDir(const char* pszPath) override {
        const DWORD dwErr = FileSystemWrapper::MakeDir(pszPath);
        if (dwErr == ERROR_SUCCESS) Add("mkdir " + std::string(pszPath));
        return dwErr;
    }
    // Logged before the outcome is known, so a flush that fails is in the log too. That lets the
    // failing and the succeeding test expect the same lines. With an error set, the wrapped file
    // system is not asked at all.
    DWORD SyncDir(const char* pszPath) override {
        Add("sync " + std::string(pszPath));
        if (m_dwSyncError != ERROR_SUCCESS) return m_dwSyncError;
        return FileSystemWrapper::SyncDir(pszPath);
    }
    // Hands out a copy made under the lock, so the caller can compare it without holding the
    // mutex.
    std::vector<std::string> Log() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_log;
    }
    // What each SyncDir returns unless it is ERROR_SUCCESS. It is read without the mutex, so set
    // it before the log is put in use.
    DWORD m_dwSyncError = ERROR_SUCCESS;

private:
    void Add(const std::string& str) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_log.push_back(str);
    }
    std::mutex m_mutex;
    std::vector<std::string> m_log;
};

// One way of changing a folder. Two tests run each row, one with working and one with failing
// flushes, so run must pass the flush error on and done must hold in both.
struct ChangeCase {
    const char* pszName;
    // Makes the change in dir; TRUE/ERROR_SUCCESS as the call reports it.
    std::function<DWORD(const TempDir&)> run;
    // What reaches the file system, with "D" for dir's path.
    std::vector<std::string> log;
    // The change is there (also when the flush failed).
    std::function<bool(const TempDir&)> done;
};

// Wrap the API call itself in this: the last error is then read before another call can overwrite
// it.
DWORD Win32(BOOL b) { return b ? ERROR_SUCCESS : GetLastError(); }

// The log line with its leading "D" made the folder's path.
std::string Replace(std::string str, const std::string& strDir) {
    // The blank before the D keeps the match to the placeholder after the verb: with the folder
    // /tmp/q, "sync D/a" becomes "sync /tmp/q/a". Just the first one is replaced, and n + 1 steps
    // over the blank.
    const std::size_t n = str.find(" D");
    if (n != std::string::npos) str.replace(n + 1, 1, strDir);
    return str;
}

void PrintTo(const ChangeCase& c, std::ostream* pOut) { *pOut << c.pszName; }

// The expected logs state the rule: a rename or new folder is followed by a flush of its parent,
// and a move between folders also flushes the one it left, target first. Nested new folders go
// level by level, each parent flushed before the next folder is made.
const ChangeCase kChanges[] = {
    {"atomic write",
     [](const TempDir& d) {
         const std::string strTarget = d.File("a/t.txt");
         return plat::AtomicWriteFile(strTarget.c_str(), "new", 3);
     },
     {"rename to D/a/t.txt", "sync D/a"},
     [](const TempDir& d) { return d.Read("a/t.txt") == "new" && d.List("a") == std::vector<std::string>{"t.txt"}; }},
    {"atomic file written by the caller",
     [](const TempDir& d) {
         plat::AtomicFile file(d.File("a/t.txt").c_str());
         DWORD dwErr = file.Begin(false);
         if (dwErr != ERROR_SUCCESS) return dwErr;
         FILE* pOut = std::fopen(file.GetTempPath().c_str(), "wb");
         std::fputs("new", pOut);
         // The caller must close its stream before Commit, or bytes still buffered by stdio would
         // not be in the file when it is flushed and renamed.
         std::fclose(pOut);
         dwErr = file.Commit();
         EXPECT_TRUE(file.IsCommitted()) << "renamed, also when the flush failed";
         return dwErr;
     },
     {"rename to D/a/t.txt", "sync D/a"},
     [](const TempDir& d) { return d.Read("a/t.txt") == "new" && d.List("a") == std::vector<std::string>{"t.txt"}; }},
    {"copy",
     [](const TempDir& d) { return Win32(CopyFileA(d.File("b/s.txt").c_str(), d.File("a/t.txt").c_str(), FALSE)); },
     {"rename to D/a/t.txt", "sync D/a"},
     [](const TempDir& d) {
         // The log shows a rename, so a copy too is written under another name first; listing the
         // folder proves that nothing of it is left.
         return d.Read("a/t.txt") == "source" && d.List("a") == std::vector<std::string>{"t.txt"};
     }},
    {"move into another folder",
     [](const TempDir& d) { return Win32(MoveFileA(d.File("b/s.txt").c_str(), d.File("a/s.txt").c_str())); },
     {"rename to D/a/s.txt", "sync D/a", "sync D/b"},
     [](const TempDir& d) { return d.Read("a/s.txt") == "source" && !d.Exists("b/s.txt"); }},
    {"move over a file of the same folder",
     [](const TempDir& d) {
         // Source and target share a folder, so one flush covers the name that goes and the one
         // that is replaced.
         return Win32(MoveFileExA(d.File("a/s2.txt").c_str(), d.File("a/t.txt").c_str(), MOVEFILE_REPLACE_EXISTING));
     },
     {"rename to D/a/t.txt", "sync D/a"},
     [](const TempDir& d) { return d.Read("a/t.txt") == "second" && !d.Exists("a/s2.txt"); }},
    {"new folder",
     [](const TempDir& d) { return Win32(CreateDirectoryA(d.File("a/new").c_str(), nullptr)); },
     {"mkdir D/a/new", "sync D/a"},
     [](const TempDir& d) { return d.Exists("a/new"); }},
    {"new folders on the way",
     [](const TempDir& d) {
         // This call returns the error code itself, so Win32() is not needed.
         return static_cast<DWORD>(SHCreateDirectoryExA(nullptr, d.File("a/n1/n2").c_str(), nullptr));
     },
     {"mkdir D/a/n1", "sync D/a", "mkdir D/a/n1/n2", "sync D/a/n1"},
     [](const TempDir& d) { return d.Exists("a/n1/n2"); }},
};

class FolderFlush : public ::testing::TestWithParam<ChangeCase> {
protected:
    // Runs before a test puts its SyncLog in use, so these preparations are not in the log.
    void SetUp() override {
        m_dir.Write("a/t.txt", "old");
        m_dir.Write("a/s2.txt", "second");
        m_dir.Write("b/s.txt", "source");
        // The rows that write or copy to a/t.txt expect it to be alone in the folder, so the extra
        // file goes. The text must equal the row's pszName, or the move would lose its source.
        if (std::string(GetParam().pszName) != "move over a file of the same folder") {
            ASSERT_EQ(unlink(m_dir.File("a/s2.txt").c_str()), 0);
        }
    }
    // The folder's path is known only once m_dir exists, so the placeholders are filled in here
    // and not in the table.
    std::vector<std::string> Expected() const {
        std::vector<std::string> log;
        for (const std::string& str : GetParam().log) log.push_back(Replace(str, m_dir.Path()));
        return log;
    }
    TempDir m_dir;
};

TEST_P(FolderFlush, FollowsTheChange) {
    // Declared before the scope that points to it, so it is destroyed after that scope ends.
    SyncLog fs;
    plat::ScopedFileSystem use(&fs);
    EXPECT_EQ(GetParam().run(m_dir), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(fs.Log(), Expected());
    EXPECT_TRUE(GetParam().done(m_dir));
}

TEST_P(FolderFlush, AFailedFlushIsReportedAndTheChangeStands) {
    SyncLog fs;
    fs.m_dwSyncError = ERROR_WRITE_FAULT;
    plat::ScopedFileSystem use(&fs);
    // An error here does not mean that nothing happened: the flush comes after the change, which
    // is not undone.
    EXPECT_EQ(GetParam().run(m_dir), static_cast<DWORD>(ERROR_WRITE_FAULT));
    // Both folders are still tried after a move: each flush that can be
    // made makes its part durable.
    EXPECT_EQ(fs.Log(), Expected());
    EXPECT_TRUE(GetParam().done(m_dir)) << "no temporary file left, the new name in place";
}

INSTANTIATE_TEST_SUITE_P(Changes, FolderFlush, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<ChangeCase>& info) {
                             std::string str = info.param.pszName;
                             // GoogleTest allows just letters, digits and underscores in the name
                             // of a parameterized test.
                             for (char& ch : str) {
                                 if (ch == ' ') ch = '_';
                             }
                             return str;
                         });

TEST(FolderFlushFaults, TheFaultyFileSystemSeesEveryFlush) {
    TempDir dir;
    plat::FaultyFileSystem fs;
    plat::ScopedFileSystem use(&fs);
    ASSERT_EQ(plat::AtomicWriteFile(dir.File("t.txt").c_str(), "x", 1), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(fs.Count(plat::Op::SyncDir), 1u);
    // The number counts from this call: one flush has already been made, and 1 means the next.
    fs.FailNth(plat::Op::SyncDir, 1, ERROR_DISK_FULL, dir.Path().c_str());
    EXPECT_EQ(plat::AtomicWriteFile(dir.File("t.txt").c_str(), "y", 1), static_cast<DWORD>(ERROR_DISK_FULL));
    EXPECT_EQ(dir.Read("t.txt"), "y");
    EXPECT_EQ(dir.List(), std::vector<std::string>{"t.txt"});
}

// A work file is written whole under its name but neither it nor its
// folder is flushed; a failed write still leaves nothing behind.
TEST(WorkFiles, AreRenamedIntoPlaceWithoutAFlush) {
    TempDir dir;
    plat::FaultyFileSystem fs;
    plat::ScopedFileSystem use(&fs);
    ASSERT_EQ(plat::WriteWorkFile(dir.File("w.txt").c_str(), "abc", 3), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(dir.Read("w.txt"), "abc");
    // The rename shows that the text was first written under another name, so a reader does not
    // meet half a file.
    EXPECT_EQ(fs.Count(plat::Op::Rename), 1u);
    EXPECT_EQ(fs.Count(plat::Op::Flush), 0u);
    EXPECT_EQ(fs.Count(plat::Op::SyncDir), 0u);
    {
        plat::AtomicFile file(dir.File("w.txt").c_str(), plat::Durability::kWorkFile);
        ASSERT_EQ(file.Begin(false), static_cast<DWORD>(ERROR_SUCCESS));
        ASSERT_EQ(plat::AtomicWriteFile(file.GetTempPath().c_str(), "defg", 4), static_cast<DWORD>(ERROR_SUCCESS));
        // The temporary file was itself filled by an atomic write, which makes flushes of its own.
        // Clearing the counts leaves just those of Commit to be measured.
        fs.ResetCounts();
        ASSERT_EQ(file.Commit(), static_cast<DWORD>(ERROR_SUCCESS));
        EXPECT_TRUE(file.IsCommitted());
    }
    EXPECT_EQ(dir.Read("w.txt"), "defg");
    EXPECT_EQ(fs.Count(plat::Op::Flush) + fs.Count(plat::Op::SyncDir), 0u);
    // The write fails before the rename, so the old "defg" stays under the name.
    fs.FailNth(plat::Op::Write, 1, ERROR_DISK_FULL);
    EXPECT_EQ(plat::WriteWorkFile(dir.File("w.txt").c_str(), "xyz", 3), static_cast<DWORD>(ERROR_DISK_FULL));
    EXPECT_EQ(dir.Read("w.txt"), "defg");
    EXPECT_EQ(dir.List(), std::vector<std::string>{"w.txt"});
}

// A staged file is flushed before its rename, but its folder is left for
// the writer of the set to flush once.
TEST(StagedFiles, AreFlushedButNotTheirFolder) {
    TempDir dir;
    plat::FaultyFileSystem fs;
    plat::ScopedFileSystem use(&fs);
    for (const char* pszName : {"a.txt", "b.txt"}) {
        plat::AtomicFile file(dir.File(pszName).c_str(), plat::Durability::kStaged);
        ASSERT_EQ(file.Begin(), static_cast<DWORD>(ERROR_SUCCESS));
        ASSERT_EQ(file.Write("abc", 3), static_cast<DWORD>(ERROR_SUCCESS));
        ASSERT_EQ(file.Commit(), static_cast<DWORD>(ERROR_SUCCESS));
    }
    EXPECT_EQ(dir.Read("a.txt"), "abc");
    EXPECT_EQ(dir.Read("b.txt"), "abc");
    // One flush for each of the two files, made on the file and not on the folder they share.
    EXPECT_EQ(fs.Count(plat::Op::Flush), 2u);
    EXPECT_EQ(fs.Count(plat::Op::SyncDir), 0u);
    // A staged file is flushed before its rename, so this failure stops the commit and a.txt keeps
    // "abc". A failed folder flush comes after the rename and leaves the new text.
    fs.FailNth(plat::Op::Flush, 1, ERROR_DISK_FULL);
    plat::AtomicFile file(dir.File("a.txt").c_str(), plat::Durability::kStaged);
    ASSERT_EQ(file.Begin(), static_cast<DWORD>(ERROR_SUCCESS));
    ASSERT_EQ(file.Write("xyz", 3), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(file.Commit(), static_cast<DWORD>(ERROR_DISK_FULL));
    EXPECT_EQ(dir.Read("a.txt"), "abc");
    // The second file object is still alive here, so it was the failed Commit that removed the
    // temporary file, not the destructor.
    EXPECT_EQ(dir.List(), (std::vector<std::string>{"a.txt", "b.txt"}));
}

// --- Temporary files of ended writers -----------------------------------------

// A process that has ended (and been reaped): its number is free.
pid_t EndedPid() {
    const pid_t pid = fork();
    // _exit runs no exit handlers and does not write out stdio buffers copied from the parent.
    if (pid == 0) _exit(0);
    // Until it is waited for, an ended child stays a zombie and its number still counts as a
    // process.
    waitpid(pid, nullptr, 0);
    return pid;
}

// Builds a name of the atomic writer's form: the target, the writer's process number, eight hex
// digits and .tmp. For "held.txt" and 4711 it gives "held.txt.4711-0123abcd.tmp".
std::string TempName(const std::string& strTarget, long nPid) {
    return strTarget + "." + std::to_string(nPid) + "-0123abcd.tmp";
}

TEST(AbandonedTempFiles, TheWritersProcessIsInTheName) {
    TempDir dir;
    plat::AtomicFile file(dir.File("t.txt").c_str());
    ASSERT_EQ(file.Begin(), static_cast<DWORD>(ERROR_SUCCESS));
    const std::string strStem = dir.File("t.txt.") + std::to_string(getpid()) + "-";
    // Searching backwards from position 0 can match only at the start, so this is a test for a
    // prefix.
    EXPECT_EQ(file.GetTempPath().rfind(strStem, 0), 0u) << file.GetTempPath();
    // Eight characters follow the dash, then the four of ".tmp".
    EXPECT_EQ(file.GetTempPath().size(), strStem.size() + 8 + 4) << file.GetTempPath();
}

TEST(AbandonedTempFiles, OnlyThoseOfEndedWritersGoAndEachIsTold) {
    TempDir dir;
    const pid_t nEnded = EndedPid();
    // A writer that crashed half-way, as a power cut or a kill leaves it.
    const pid_t nCrashed = fork();
    if (nCrashed == 0) {
        plat::AtomicFile file(dir.File("crashed.txt").c_str());
        if (file.Begin() != ERROR_SUCCESS || file.Write("half", 4) != ERROR_SUCCESS) _exit(1);
        // _exit runs no destructors, so the AtomicFile gets no chance to clean up and its
        // half-written file stays.
        _exit(0);
    }
    int nStatus = 0;
    waitpid(nCrashed, &nStatus, 0);
    // A status of 0 means the child ended normally with code 0, so both Begin and Write worked and
    // there is a file to find.
    ASSERT_EQ(nStatus, 0);
    dir.Write(TempName("ended.txt", nEnded), "x");
    dir.Write(TempName("readonly.txt", nEnded), "x");
    // Being read-only must not save a file: this one is expected among the removed.
    ASSERT_EQ(chmod(dir.File(TempName("readonly.txt", nEnded)).c_str(), 0444), 0);
    dir.Write(TempName("held.txt", nEnded), "x");
    dir.Write(TempName("mine.txt", getpid()), "x");  // a writer that still runs
    dir.Write("ended.txt.0123abcd.tmp", "x");         // no writer in the name
    dir.Write("user.tmp", "x");
    // Holds the whole pattern but ends in .txt, so the match must reach to the end of the name.
    dir.Write(TempName("user", nEnded) + ".txt", "x");
    dir.Write("ended.txt", "target");
    // The name fits, but it is a folder and has to stay.
    ASSERT_EQ(mkdir(dir.File(TempName("folder", nEnded)).c_str(), 0700), 0);
    std::vector<std::string> crashed;
    // The last part of the crashed writer's name is not known beforehand, so the file is found by
    // its start.
    for (const std::string& name : dir.List()) {
        if (name.rfind("crashed.txt.", 0) == 0) crashed.push_back(name);
    }
    ASSERT_EQ(crashed.size(), 1u);
    const std::vector<std::string> before = dir.List();

    // Listed only: nothing changes.
    std::vector<std::string> found;
    ASSERT_EQ(plat::RemoveAbandonedTempFiles(dir.Path().c_str(), false, &found, nullptr),
              static_cast<DWORD>(ERROR_SUCCESS));
    // The four are the crashed, ended, readonly and held files.
    EXPECT_EQ(found.size(), 4u);
    EXPECT_EQ(dir.List(), before);

    plat::FaultyFileSystem fs;
    plat::ScopedFileSystem use(&fs);
    // The failure is meant for the held file alone; the others must still go.
    fs.FailAll(plat::Op::Remove, ERROR_SHARING_VIOLATION, "held.txt");
    std::vector<std::string> removed;
    std::vector<plat::TempFileLeft> left;
    // A file that cannot be removed neither stops the run nor fails the call; it is told in left
    // with its own error.
    ASSERT_EQ(plat::RemoveAbandonedTempFiles(dir.Path().c_str(), true, &removed, &left),
              static_cast<DWORD>(ERROR_SUCCESS));
    // The comparison includes the order, so the paths must come sorted by name.
    EXPECT_EQ(removed, (std::vector<std::string>{dir.File(crashed[0]), dir.File(TempName("ended.txt", nEnded)),
                                                 dir.File(TempName("readonly.txt", nEnded))}));
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].strPath, dir.File(TempName("held.txt", nEnded)));
    EXPECT_EQ(left[0].dwError, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(dir.List(), (std::vector<std::string>{"ended.txt", "ended.txt.0123abcd.tmp", TempName("folder", nEnded),
                                                    TempName("held.txt", nEnded), TempName("mine.txt", getpid()),
                                                    TempName("user", nEnded) + ".txt", "user.tmp"}));
    EXPECT_EQ(dir.Read("ended.txt"), "target");

    // A folder that does not exist is reported by the return value instead.
    EXPECT_EQ(plat::RemoveAbandonedTempFiles(dir.File("none").c_str(), true, &removed, &left),
              static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

}  // namespace
