// Share modes: within the process (the handle table) and across processes
// (advisory locks), deletes and renames of open files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "files/tempdir.h"
#include "platform/loadlib.h"
#include "platform/winfile.h"

// Opens one file several times with different access and share modes and checks which opens,
// deletes and renames are refused with ERROR_SHARING_VIOLATION. The first tests stay within this
// process. The later ones mostly start platform_files_openhelper as a second process and read its
// result from a pipe, and they skip themselves where the file system lacks the locks they need. A
// handle left open would change the outcome of the next open, so each test has its own folder and
// closes a holder before it expects an open to succeed again.
extern char** environ;

namespace {

constexpr DWORD R = GENERIC_READ;
constexpr DWORD W = GENERIC_WRITE;
constexpr DWORD SR = FILE_SHARE_READ;
constexpr DWORD SW = FILE_SHARE_WRITE;
constexpr DWORD SD = FILE_SHARE_DELETE;

// OPEN_EXISTING neither creates nor truncates, so a refusal comes from the modes and the contents
// stay as they were.
HANDLE Open(const std::string& strPath, DWORD dwAccess, DWORD dwShare) {
    return CreateFileA(strPath.c_str(), dwAccess, dwShare, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

struct ShareCase {
    // The first pair belongs to the handle that is already open, the second to the newcomer. {R,
    // SR, W, SR | SW, false} reads: the holder reads and shares reading only, the newcomer wants
    // to write, and is refused.
    DWORD dwAccess1, dwShare1, dwAccess2, dwShare2;
    bool bSecondOpens;
};

void PrintTo(const ShareCase& c, std::ostream* os) {
    *os << std::hex << c.dwAccess1 << "/" << c.dwShare1 << " then " << c.dwAccess2 << "/" << c.dwShare2;
}

class ShareModes : public ::testing::TestWithParam<ShareCase> {};

// The check goes both ways: each handle's access must be covered by what the other one shares.
TEST_P(ShareModes, SecondOpenFollowsWindowsRules) {
    const ShareCase& c = GetParam();
    plat::test::TempDir dir;
    dir.Write("f", "x");
    HANDLE h1 = Open(dir.File("f"), c.dwAccess1, c.dwShare1);
    ASSERT_NE(h1, INVALID_HANDLE_VALUE);
    HANDLE h2 = Open(dir.File("f"), c.dwAccess2, c.dwShare2);
    EXPECT_EQ(h2 != INVALID_HANDLE_VALUE, c.bSecondOpens);
    if (h2 == INVALID_HANDLE_VALUE) {
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    } else {
        CloseHandle(h2);
    }
    CloseHandle(h1);
    // Once the first handle is gone the second open always works.
    h2 = Open(dir.File("f"), c.dwAccess2, c.dwShare2);
    EXPECT_NE(h2, INVALID_HANDLE_VALUE);
    CloseHandle(h2);
}

// The same newcomer mode, SR, can pass or fail depending on the holder: it is refused beside a
// holder that writes and accepted beside one that only reads. The last row has a holder with no
// access at all, whose share mode of 0 then blocks nobody.
INSTANTIATE_TEST_SUITE_P(
    Table, ShareModes,
    ::testing::Values(ShareCase{R, 0, R, SR | SW, false},          // exclusive holder
                      ShareCase{R, SR, R, 0, false},               // exclusive newcomer
                      ShareCase{R, SR, R, SR, true},               // readers together
                      ShareCase{R, SR, W, SR | SW, false},         // holder denies writing
                      ShareCase{R, SR | SW, W, SR | SW, true},     // holder allows writing
                      ShareCase{W, SR | SW, R, SR, false},         // newcomer denies the holder's writing
                      ShareCase{R, SR | SW, R | W, SR, true},      // deny-write with no writer around
                      ShareCase{R | W, SR | SW, R | W, SR | SW, true},
                      ShareCase{0, 0, R | W, 0, true}),            // attribute-only handles take no part
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(Share, ExclusiveHoldCoversEveryNameOfTheFile) {
    plat::test::TempDir dir;
    dir.Write("f", "x");
    // A hard link gives the file a second name, so a table keyed by path would miss the conflict;
    // the sharing state must follow the file itself.
    ASSERT_EQ(link(dir.File("f").c_str(), dir.File("g").c_str()), 0);
    HANDLE h = Open(dir.File("f"), R | W, 0);
    EXPECT_EQ(Open(dir.File("g"), R, SR | SW), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    // A refused CREATE_ALWAYS must not have truncated the held file.
    EXPECT_EQ(CreateFileA(dir.File("g").c_str(), W, SR | SW, nullptr, CREATE_ALWAYS, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(dir.Read("f"), "x");
    CloseHandle(h);
}

TEST(Share, DeleteRenameAndReplaceNeedDeleteSharing) {
    plat::test::TempDir dir;
    dir.Write("f", "held");
    dir.Write("src", "new");
    // Shares reading and writing but not deletion, which is what the three calls below need.
    HANDLE h = Open(dir.File("f"), R, SR | SW);
    EXPECT_FALSE(DeleteFileA(dir.File("f").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_FALSE(MoveFileA(dir.File("f").c_str(), dir.File("g").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_FALSE(CopyFileA(dir.File("src").c_str(), dir.File("f").c_str(), FALSE));
    EXPECT_EQ(dir.Read("f"), "held");
    // The refused copy must not leave a temporary file behind either.
    EXPECT_EQ(dir.List(), (std::vector<std::string>{"f", "src"}));
    CloseHandle(h);

    // With delete sharing added, rename and delete go through while h is still open, and the
    // delete works under the new name.
    h = Open(dir.File("f"), R, SR | SW | SD);
    EXPECT_TRUE(MoveFileA(dir.File("f").c_str(), dir.File("g").c_str()));
    EXPECT_TRUE(DeleteFileA(dir.File("g").c_str()));
    CloseHandle(h);
}

// --- Across processes ----------------------------------------------------------

std::string HelperPath() {
    char szSelf[MAX_PATH];
    EXPECT_GT(GetModuleFileNameA(nullptr, szSelf, sizeof szSelf), 0u);
    std::string strSelf = szSelf;
    // The helper program has to be built into the same folder as the tests.
    return strSelf.substr(0, strSelf.rfind('/')) + "/platform_files_openhelper";
}

// Runs the helper; with bHold it keeps the file open until Release().
class Helper {
public:
    Helper(const std::string& strPath, const char* pszAccess, const char* pszShare, bool bHold) {
        // aIn carries the helper's standard input and aOut its standard output; index 0 is the
        // reading end of each.
        int aIn[2];
        int aOut[2];
        EXPECT_EQ(pipe(aIn), 0);
        EXPECT_EQ(pipe(aOut), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, aIn[0], 0);
        posix_spawn_file_actions_adddup2(&actions, aOut[1], 1);
        // The helper must not keep our writing end. If it did, its standard input would never end,
        // a holding helper would never exit, and Release would wait forever.
        posix_spawn_file_actions_addclose(&actions, aIn[1]);
        posix_spawn_file_actions_addclose(&actions, aOut[0]);
        std::string strHelper = HelperPath();
        std::string strAccess = pszAccess;
        std::string strShare = pszShare;
        std::string strHold = bHold ? "hold" : "";
        // Without holding, the null in fifth place ends the list early and the helper sees no
        // fourth argument. The strings are local copies because argv wants writable char pointers.
        char* argv[] = {strHelper.data(), const_cast<char*>(strPath.c_str()), strAccess.data(), strShare.data(),
                        bHold ? strHold.data() : nullptr, nullptr};
        EXPECT_EQ(posix_spawn(&m_pid, strHelper.c_str(), &actions, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        // Our copies of the helper's ends go too, so that reading its output ends if it exits
        // without printing.
        close(aIn[0]);
        close(aOut[1]);
        m_fdIn = aIn[1];
        m_pOut = fdopen(aOut[0], "r");
    }
    // A copy would close the same descriptor and stream a second time.
    Helper(const Helper&) = delete;
    Helper& operator=(const Helper&) = delete;
    ~Helper() { Release(); }

    // The Win32 error of the helper's open.
    long Result() {
        // -1 means that no number could be read, which keeps a failed start apart from 0, a
        // successful open. The read blocks until the helper has printed, so on return its open is
        // decided.
        long n = -1;
        if (m_pOut && std::fscanf(m_pOut, "%ld", &n) != 1) n = -1;
        return n;
    }
    // The order matters: closing the input lets a holding helper finish, and only then can waitpid
    // return. Afterwards the helper's handles and locks are gone. The members are reset so that
    // the destructor can call this again after an explicit Release.
    void Release() {
        if (m_fdIn >= 0) close(m_fdIn);
        m_fdIn = -1;
        if (m_pOut) std::fclose(m_pOut);
        m_pOut = nullptr;
        if (m_pid > 0) waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    int m_fdIn = -1;
    FILE* m_pOut = nullptr;
};

// Whether the temporary folder's file system has open-file-description
// locks; without them only the in-process rules apply, by design.
bool HasOfdLocks(const std::string& strPath) {
    int fd = open(strPath.c_str(), O_RDONLY);
    // Zeroed because the open-file-description commands require l_pid to be 0.
    struct flock fl = {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_len = 1;
    // F_OFD_GETLK only asks whether the lock could be placed and takes none, so a read-only
    // descriptor will do. A system without these locks answers with an error.
    bool bOk = fd >= 0 && fcntl(fd, F_OFD_GETLK, &fl) == 0;
    if (fd >= 0) close(fd);
    return bOk;
}

TEST(ShareAcrossProcesses, AnotherProcessSeesOurExclusiveHold) {
    plat::test::TempDir dir;
    dir.Write("f", "x");
    if (!HasOfdLocks(dir.File("f"))) GTEST_SKIP() << "no OFD locks on " << dir.Path();
    HANDLE h = Open(dir.File("f"), R | W, 0);
    // The helper shares both reading and writing, so the refusal comes from our share mode of 0.
    // The temporary object ends with the statement, and its helper with it.
    EXPECT_EQ(Helper(dir.File("f"), "r", "rw", false).Result(), ERROR_SHARING_VIOLATION);
    CloseHandle(h);
    EXPECT_EQ(Helper(dir.File("f"), "r", "rw", false).Result(), 0);
}

TEST(ShareAcrossProcesses, AForeignFlockRefusesOpensInsteadOfHanging) {
    plat::test::TempDir dir;
    dir.Write("f", "x");
    if (!HasOfdLocks(dir.File("f"))) GTEST_SKIP() << "no OFD locks on " << dir.Path();
    int fd = open(dir.File("f").c_str(), O_RDONLY);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);  // as a program that is not ours might
    EXPECT_EQ(Open(dir.File("f"), R, SR | SW), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    // Closing the only descriptor of that open also drops its flock.
    close(fd);
    HANDLE h = Open(dir.File("f"), R, SR | SW);
    EXPECT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
}

TEST(ShareAcrossProcesses, ShareModesAreCheckedBothWays) {
    plat::test::TempDir dir;
    dir.Write("f", "x");
    if (!HasOfdLocks(dir.File("f"))) GTEST_SKIP() << "no OFD locks on " << dir.Path();
    HANDLE h = Open(dir.File("f"), R, SR);
    EXPECT_EQ(Helper(dir.File("f"), "r", "r", false).Result(), 0);
    // Our handle shares reading only, so a writer is refused although it shares everything we use.
    EXPECT_EQ(Helper(dir.File("f"), "w", "rw", false).Result(), ERROR_SHARING_VIOLATION);
    CloseHandle(h);

    Helper holder(dir.File("f"), "rw", "-", true);
    // Waits until the helper has the file open; without this the opens below could run before it
    // and succeed.
    ASSERT_EQ(holder.Result(), 0);
    EXPECT_EQ(Open(dir.File("f"), R, SR | SW), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_FALSE(DeleteFileA(dir.File("f").c_str()));
    // Returns only after the helper has exited, so the open that follows can't race with its
    // locks.
    holder.Release();
    h = Open(dir.File("f"), R, SR | SW);
    EXPECT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
}

}  // namespace
