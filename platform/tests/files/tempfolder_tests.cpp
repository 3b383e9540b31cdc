// The private temporary folders: the user's own (refused when not private),
// the process's own with its lock, the removal of ended processes' folders,
// the work folder of a folder, and a second account beside the first.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "files/scopedenv.h"
#include "files/tempdir.h"
#include "platform/scripted_driver.h"
#include "platform/tempfolder.h"
#include "platform/uidriver.h"
#include "platform/winfile.h"

namespace {

// The folder calls as their Win32 code, which the Windows-named callers set
// as the last error.
DWORD CodeOf(const plat::Status& s, DWORD dwErr, std::string* pWhy) {
    // The reason is passed on only for a failure; on success the caller's string keeps what it
    // held.
    if (!s && pWhy) *pWhy = s.GetWhy();
    return s ? static_cast<DWORD>(ERROR_SUCCESS) : dwErr;
}
DWORD GetUserTempDir(std::string* pPath) {
    DWORD dwErr = ERROR_SUCCESS;
    const plat::Status s = plat::MakeUserTempDir(pPath, &dwErr);
    return CodeOf(s, dwErr, nullptr);
}
DWORD GetProcessTempDir(std::string* pPath, std::string* pWhy) {
    DWORD dwErr = ERROR_SUCCESS;
    const plat::Status s = plat::MakeProcessTempDir(pPath, &dwErr);
    return CodeOf(s, dwErr, pWhy);
}
DWORD GetWorkTempDir(const char* pszKind, const char* pszFolder, std::string* pPath, std::string* pWhy = nullptr) {
    DWORD dwErr = ERROR_SUCCESS;
    const plat::Status s = plat::MakeWorkTempDir(pszKind, pszFolder, pPath, &dwErr);
    return CodeOf(s, dwErr, pWhy);
}

namespace fs = std::filesystem;
using plat::test::ScopedEnv;
using plat::test::TempDir;

// The number commonly given to the account nobody; the tests use it as an account other than the
// one running them.
constexpr uid_t kNobody = 65534;

// The effective user, since that is the account the system gives new files to.
std::string Uid() { return std::to_string(geteuid()); }

// lstat looks at a link itself and not at what it leads to. If the path is missing, st stays
// zeroed and the mode comes out as 0, which matches none of the expected modes.
unsigned ModeOf(const std::string& strPath) {
    struct stat st {};
    lstat(strPath.c_str(), &st);
    return st.st_mode & 07777;
}

std::string TempPath() {
    char sz[MAX_PATH + 1] = {};
    const DWORD n = GetTempPathA(sizeof sz, sz);
    // GetTempPathA gives 0 on failure and the size it needs when the buffer is too small, so both
    // cases become an empty string. A good result ends with a separator.
    return n > 0 && n < sizeof sz ? std::string(sz, n) : std::string();
}

// Copied into standard strings so that whole lists can be compared and printed when a check fails.
std::vector<std::string> Notices(const plat::ScriptedDriver& ui) {
    std::vector<std::string> notices;
    for (const CString& str : ui.GetNotices()) notices.push_back(str.GetString());
    return notices;
}

// A temporary base of its own ($TMPDIR) and a user who is told things.
class TempFolders : public ::testing::Test {
protected:
    // The path the tests expect, put together by hand: for user 1000 it is the base followed by
    // /kw53-1000.
    std::string User() const { return m_base.Path() + "/kw53-" + Uid(); }

    // The order matters: TMPDIR needs the path of m_base, and m_useUi needs m_ui. Going out in
    // reverse, the variable is restored before its folder is deleted.
    TempDir m_base;
    ScopedEnv m_env{"TMPDIR", m_base.Path().c_str()};
    plat::ScriptedDriver m_ui;
    plat::ScopedUiDriver m_useUi{&m_ui};
};

TEST_F(TempFolders, TheProcessHasAFolderOfItsOwnInsideTheUsersOwn) {
    const std::string strOwn = User() + "/p" + std::to_string(getpid());
    EXPECT_EQ(TempPath(), strOwn + "/");
    EXPECT_EQ(ModeOf(User()), 0700u);
    EXPECT_EQ(ModeOf(strOwn), 0700u);
    // Held for the life of the process: another open file cannot take it.
    const int fd = open((strOwn + "/PROCESS.LCK").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // flock belongs to the open file and not to the process, so a second open within the same
    // process is refused just as another process would be. For the same reason closing fd does not
    // give up the lock that is held.
    EXPECT_NE(flock(fd, LOCK_EX | LOCK_NB), 0);
    close(fd);
    EXPECT_EQ(m_base.List(), std::vector<std::string>{"kw53-" + Uid()}) << "nothing in the shared folder";
    EXPECT_EQ(Notices(m_ui), std::vector<std::string>{});

    // Removed under it: made again at the next call, with its lock.
    fs::remove_all(strOwn);
    // A path remembered from the first call is not enough; the folder must be seen to be missing
    // and made again.
    EXPECT_EQ(TempPath(), strOwn + "/");
    EXPECT_TRUE(fs::exists(strOwn + "/PROCESS.LCK"));

    // Another base gives another folder; the first one stays.
    TempDir other;
    {
        ScopedEnv env("TMPDIR", other.Path().c_str());
        EXPECT_EQ(TempPath(), other.Path() + "/kw53-" + Uid() + "/p" + std::to_string(getpid()) + "/");
    }
    // Back under the first base the answer is the first folder again, so a change of TMPDIR is
    // noticed in both directions.
    EXPECT_EQ(TempPath(), strOwn + "/");
}

TEST_F(TempFolders, ARelativeBaseIsTakenFromWhereTheProcessFirstUsedIt) {
    m_base.Write("rel/x", "");
    // The current folder belongs to the whole process, so it is saved here and put back at the end
    // for the tests that follow.
    char szCwd[4096] = {};
    ASSERT_NE(getcwd(szCwd, sizeof szCwd), nullptr);
    ASSERT_TRUE(SetCurrentDirectoryA(m_base.Path().c_str()));
    const std::string strExpected = m_base.Path() + "/rel/kw53-" + Uid() + "/p" + std::to_string(getpid()) + "/";
    {
        ScopedEnv env("TMPDIR", "rel");
        EXPECT_EQ(TempPath(), strExpected);
        // The converter's call moves the current folder; the folder stays.
        ASSERT_TRUE(SetCurrentDirectoryA(m_base.File("rel").c_str()));
        // From inside rel, a base worked out again would become rel/rel. The file has to land in
        // the folder that the first call settled on.
        std::ofstream(TempPath() + "SEC5.TMP") << "x";
        ASSERT_TRUE(SetCurrentDirectoryA(m_base.Path().c_str()));
        EXPECT_EQ(TempPath(), strExpected);
        EXPECT_TRUE(fs::exists(strExpected + "SEC5.TMP"));
    }
    ASSERT_TRUE(SetCurrentDirectoryA(szCwd));
}

// A folder made with a mode, or (a link) leading to one.
void MakeFolder(const std::string& strPath, mode_t nMode) {
    fs::create_directory(strPath);
    // The mode given when a folder is made is cut down by the umask (0777 becomes 0755 under 022),
    // so it is set in a step of its own.
    chmod(strPath.c_str(), nMode);
}

struct RefusedCase {
    const char* pszName;
    bool bNeedsRoot;
    // Gets the path where the user's folder would be and a second path outside it, which only the
    // link case uses.
    std::function<void(const std::string& strUser, const std::string& strElsewhere)> make;
    const char* pszWhy;
    unsigned nModeAfter;  // the mode the folder keeps (0: not a folder of ours)
};

TEST_F(TempFolders, AUserFolderThatIsNotPrivateIsRefusedAndLeftAlone) {
    using Path = const std::string&;
    const RefusedCase cases[] = {
        {"open to everyone", false, [](Path u, Path) { MakeFolder(u, 0777); }, "is open to other accounts (mode 0777)",
         0777},
        {"readable by the group", false, [](Path u, Path) { MakeFolder(u, 0750); },
         "is open to other accounts (mode 0750)", 0750},
        {"a link to a private folder", false,
         [](Path u, Path e) {
             // The folder behind the link is private and the user's own, so being a link is the
             // only reason left to refuse it.
             MakeFolder(e, 0700);
             fs::create_directory_symlink(e, u);
         },
         "is a link, not a folder", 0},
        {"a file", false, [](Path u, Path) { std::ofstream(u) << "x"; }, "is not a folder", 0},
        {"another account's", true,
         [](Path u, Path) {
             // Mode 0700 leaves the owner as the only thing wrong.
             MakeFolder(u, 0700);
             EXPECT_EQ(chown(u.c_str(), kNobody, kNobody), 0);
         },
         "belongs to another account (uid 65534)", 0700},
    };
    // Counts the cases that ran, as a skipped one adds no notice to the total checked at the end.
    unsigned nRun = 0;
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        if (c.bNeedsRoot && geteuid() != 0) {
            std::printf("[ SKIPPED  ] %s: only root can give a folder to another account\n", c.pszName);
            continue;
        }
        ++nRun;
        // A new base for each case, so that no folder or remembered refusal of an earlier case can
        // answer for this one.
        TempDir base;
        ScopedEnv env("TMPDIR", base.Path().c_str());
        const std::string strUser = base.Path() + "/kw53-" + Uid();
        c.make(strUser, base.File("elsewhere"));
        // Taken after the bad folder is made and before the first request, so any difference later
        // is the work of the calls under test.
        const std::vector<std::string> before = base.List();
        const std::vector<std::string> inside = TempDir::ListOf(base.File("elsewhere"));

        char sz[MAX_PATH + 1] = {};
        EXPECT_EQ(GetTempPathA(sizeof sz, sz), 0u);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
        std::string strPath;
        DWORD dwErr = ERROR_SUCCESS;
        // The same refusal, asked for directly: the Windows-named call can give only a code, while
        // this one also says why.
        const plat::Status status = plat::MakeProcessTempDir(&strPath, &dwErr);
        EXPECT_EQ(dwErr, static_cast<DWORD>(ERROR_ACCESS_DENIED));
        EXPECT_EQ(status.GetWhy(), "the temporary folder " + strUser + " " + c.pszWhy +
                                       "; kw53 uses only a folder of this account's own");
        std::string strWhy;
        // Work folders lie inside the user's folder, so they are refused on the same ground.
        EXPECT_EQ(GetWorkTempDir("root", base.Path().c_str(), &strPath, &strWhy),
                  static_cast<DWORD>(ERROR_ACCESS_DENIED));
        EXPECT_EQ(base.List(), before);
        EXPECT_EQ(TempDir::ListOf(base.File("elsewhere")), inside) << "nothing made where the link leads";
        if (c.nModeAfter != 0) {
            EXPECT_EQ(ModeOf(strUser), c.nModeAfter) << "the mode is not changed behind the user's back";
        }
    }
    // Each refusal is told once, however often it is met.
    const std::vector<std::string> notices = Notices(m_ui);
    // Each case asks three times but is told once: as root 5 cases make 15 requests and 5 notices,
    // otherwise 4 cases make 12 requests and 4 notices.
    EXPECT_EQ(notices.size(), nRun);
    for (const std::string& str : notices) {
        EXPECT_NE(str.find("; kw53 uses only a folder of this account's own"), std::string::npos) << str;
    }
}

// A second process that makes its temporary folder in base and keeps it
// until Release.
class LiveProcess {
public:
    // Returns only after the child has sent its path through the ready pipe, so its folder exists
    // by then. The hold pipe carries no data; the child lives until the parent closes its end.
    explicit LiveProcess(const std::string& strBase) {
        int aReady[2], aHold[2];
        EXPECT_EQ(pipe(aReady), 0);
        EXPECT_EQ(pipe(aHold), 0);
        m_pid = fork();
        if (m_pid == 0) {
            close(aReady[0]);
            // If the child kept its own copy of this write end, its read would never come to an
            // end and the destructor would wait for ever.
            close(aHold[1]);
            setenv("TMPDIR", strBase.c_str(), 1);
            const std::string strPath = TempPath();
            (void)!write(aReady[1], strPath.data(), strPath.size());
            close(aReady[1]);
            char ch;
            while (read(aHold[0], &ch, 1) > 0) {
            }
            // Without exit handlers the child does no clean-up, neither of its own folder nor of
            // what it inherited from the test.
            _exit(0);
        }
        // With this end closed in the parent, the read below returns 0 if the child dies before it
        // writes, and the folder name stays empty.
        close(aReady[1]);
        close(aHold[0]);
        m_fdHold = aHold[1];
        char sz[1024] = {};
        const ssize_t n = read(aReady[0], sz, sizeof sz - 1);
        close(aReady[0]);
        m_strFolder = std::string(sz, n > 0 ? static_cast<std::size_t>(n) : 0);
        if (!m_strFolder.empty()) m_strFolder.pop_back();  // the separator
    }
    // A copy would close the same descriptor and wait for the same child a second time.
    LiveProcess(const LiveProcess&) = delete;
    LiveProcess& operator=(const LiveProcess&) = delete;
    ~LiveProcess() {
        // Closing comes first because it is what ends the child; waiting before it would never
        // return.
        close(m_fdHold);
        waitpid(m_pid, nullptr, 0);
    }
    const std::string& Folder() const { return m_strFolder; }

private:
    pid_t m_pid = -1;
    int m_fdHold = -1;
    std::string m_strFolder;
};

// A process number that no process has now.
pid_t EndedPid() {
    const pid_t pid = fork();
    if (pid == 0) _exit(0);
    // Until it is waited for, an ended child stays in the process table and its number still
    // counts as taken.
    waitpid(pid, nullptr, 0);
    return pid;
}

TEST_F(TempFolders, FoldersOfEndedProcessesGoWithANoticeAndLiveOnesStay) {
    std::string strUser;
    // Makes only the user's folder. The process's own must not be asked for yet, because making it
    // is what starts the removal tested below.
    ASSERT_EQ(GetUserTempDir(&strUser), static_cast<DWORD>(ERROR_SUCCESS));
    ASSERT_EQ(strUser, User());
    LiveProcess live(m_base.Path());
    ASSERT_EQ(live.Folder().rfind(User() + "/p", 0), 0u) << live.Folder();
    std::ofstream(live.Folder() + "/SEC1.TMP") << "in use";

    // One that crashed with its files and its (free) lock; one that ended
    // before it made its lock; and a name of another kind.
    const std::string strCrashed = User() + "/p" + std::to_string(EndedPid());
    fs::create_directories(strCrashed + "/KW53BS-1");
    std::ofstream(strCrashed + "/PROCESS.LCK") << "1\n";
    std::ofstream(strCrashed + "/SEC2.TMP") << std::string(3000, 'x');
    // Together with the 3000 bytes above this makes 2,100,152 bytes, told as 2 MB. It lies in a
    // subfolder, so the removal has to go down into folders.
    std::ofstream(strCrashed + "/KW53BS-1/SETTINGS.INI") << std::string(2 * 1024 * 1024, 'y');
    const std::string strEarly = User() + "/p" + std::to_string(EndedPid()) + "-1";
    fs::create_directory(strEarly);
    // The name does not have the form of p and a process number, so the removal must pass it by.
    fs::create_directories(User() + "/root-0123456789abcdef");

    const std::string strOwn = TempPath();
    EXPECT_EQ(strOwn, User() + "/p" + std::to_string(getpid()) + "/");
    EXPECT_FALSE(fs::exists(strCrashed));
    EXPECT_FALSE(fs::exists(strEarly));
    EXPECT_TRUE(fs::exists(live.Folder() + "/SEC1.TMP")) << "a live process keeps its files";
    EXPECT_TRUE(fs::exists(User() + "/root-0123456789abcdef")) << "work folders stay";
    std::vector<std::string> notices = Notices(m_ui);
    // Sorted so that the comparison does not depend on the order in which the folders were
    // visited.
    std::sort(notices.begin(), notices.end());
    // The empty folder goes without a word: there was nothing to tell.
    const std::vector<std::string> expected = {
        "removed the temporary files of an ended kw53: 2 files, 2 MB (" + strCrashed + ")",
    };
    // Three files lay in the crashed folder but the notice counts 2: the lock file is left out.
    EXPECT_EQ(notices, expected);

    // Only when the folder is first made: later calls look at nothing else.
    const std::string strLater = User() + "/p" + std::to_string(EndedPid());
    // The process's folder has been made by now, so this leftover has to wait for the first call
    // of some later process.
    fs::create_directory(strLater);
    EXPECT_EQ(TempPath(), strOwn);
    EXPECT_TRUE(fs::exists(strLater));
    EXPECT_EQ(Notices(m_ui).size(), 1u);
}

TEST_F(TempFolders, ALeftoverThatCannotBeRemovedIsToldWithItsPathAndWhy) {
    if (geteuid() == 0) GTEST_SKIP() << "root removes a file from a folder without write permission too";
    std::string strUser;
    ASSERT_EQ(GetUserTempDir(&strUser), static_cast<DWORD>(ERROR_SUCCESS));
    const std::string strCrashed = User() + "/p" + std::to_string(EndedPid());
    fs::create_directories(strCrashed + "/stuck");
    std::ofstream(strCrashed + "/stuck/SEC3.TMP") << "x";
    // Without write permission on the folder its entries cannot be removed, though they can still
    // be listed.
    chmod((strCrashed + "/stuck").c_str(), 0500);
    // A leftover that cannot be removed must not keep this process from getting its own folder.
    EXPECT_FALSE(TempPath().empty());
    EXPECT_EQ(Notices(m_ui), std::vector<std::string>{"kept temporary files of an ended kw53 that cannot be removed: " +
                                                      strCrashed + "/stuck/SEC3.TMP: Permission denied (1 left in " +
                                                      strCrashed + "; removed 0 files, 0 bytes)"});
    // Gives the permission back so that the base can be deleted when the test ends.
    chmod((strCrashed + "/stuck").c_str(), 0700);
}

// Runs body in a child process; its exit status.
int InChild(const std::function<int()>& body) {
    const pid_t pid = fork();
    // _exit keeps the child from running the fixture's destructors on folders the parent still
    // uses.
    if (pid == 0) _exit(body());
    int nStatus = 0;
    waitpid(pid, &nStatus, 0);
    // 100 stands for a child ended by a signal; it lies apart from the codes 10 to 15 that the
    // body below returns.
    return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : 100;
}

TEST_F(TempFolders, AtANormalExitTheProcesssFolderGoesWhenNothingIsLeftInIt) {
    std::string strUser;
    // Only the user's folder is made here, so each child makes a process folder of its own instead
    // of inheriting one.
    ASSERT_EQ(GetUserTempDir(&strUser), static_cast<DWORD>(ERROR_SUCCESS));
    // exit, not _exit: as a process ends normally.
    const pid_t pidEmpty = fork();
    // The clean-up under test runs among the exit handlers, which std::exit calls and _exit does
    // not.
    if (pidEmpty == 0) std::exit(TempPath().empty() ? 1 : 0);
    int nStatus = 0;
    waitpid(pidEmpty, &nStatus, 0);
    EXPECT_EQ(nStatus, 0);
    EXPECT_FALSE(fs::exists(User() + "/p" + std::to_string(pidEmpty)));

    const pid_t pidFull = fork();
    if (pidFull == 0) {
        // The file is left behind on purpose: only an empty folder may go, since a file still in
        // it might be wanted or has to be told about.
        std::ofstream(TempPath() + "SEC4.TMP") << "x";
        std::exit(0);
    }
    waitpid(pidFull, &nStatus, 0);
    EXPECT_TRUE(fs::exists(User() + "/p" + std::to_string(pidFull) + "/SEC4.TMP")) << "kept for the next sweep";
}

TEST_F(TempFolders, AWorkFolderBelongsToOneFolderHoweverItIsSpelled) {
    m_base.Write("data/one/x", "");
    m_base.Write("data/two/x", "");
    fs::create_directory_symlink(m_base.File("data/one"), m_base.File("link"));
    std::string strOne, strWhy;
    ASSERT_EQ(GetWorkTempDir("root", m_base.File("data/one").c_str(), &strOne, &strWhy),
              static_cast<DWORD>(ERROR_SUCCESS))
        << strWhy;
    EXPECT_EQ(strOne.rfind(User() + "/root-", 0), 0u) << strOne;
    // 6 is the length of "/root-" and 16 that of the part that stands for the folder, so the name
    // stays the same length however long the path is.
    EXPECT_EQ(strOne.size(), User().size() + 6 + 16) << strOne;
    EXPECT_EQ(ModeOf(strOne), 0700u);
    // A trailing separator, a way round through another folder and a link: comparing the text of
    // the paths would take them for three different folders.
    const std::string spellings[] = {m_base.File("data/one/"), m_base.File("data/two/../one"), m_base.File("link")};
    for (const std::string& strSpelling : spellings) {
        std::string strSame;
        EXPECT_EQ(GetWorkTempDir("root", strSpelling.c_str(), &strSame), static_cast<DWORD>(ERROR_SUCCESS));
        EXPECT_EQ(strSame, strOne) << strSpelling;
    }
    std::string strTwo, strMissing, strOther;
    EXPECT_EQ(GetWorkTempDir("root", m_base.File("data/two").c_str(), &strTwo),
              static_cast<DWORD>(ERROR_SUCCESS));
    // The folder need not exist; a missing one still gets a work folder, different from the
    // others.
    EXPECT_EQ(GetWorkTempDir("root", m_base.File("data/none").c_str(), &strMissing),
              static_cast<DWORD>(ERROR_SUCCESS));
    // The kind is part of the name, so two kinds of work on one folder do not share files.
    EXPECT_EQ(GetWorkTempDir("other", m_base.File("data/one").c_str(), &strOther),
              static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_NE(strTwo, strOne);
    EXPECT_NE(strMissing, strOne);
    EXPECT_NE(strMissing, strTwo);
    EXPECT_EQ(strOther.rfind(User() + "/other-", 0), 0u) << strOther;
    // The kind goes into the path as it stands, so one that would climb out of the user's folder
    // is refused.
    EXPECT_EQ(GetWorkTempDir("../up", m_base.File("data/one").c_str(), &strOther),
              static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(TempFolders, ASecondAccountHasFoldersOfItsOwn) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can run a check as a second account (nobody, 65534)";
    // A shared folder as /tmp is: every account may make its own in it.
    ASSERT_EQ(chmod(m_base.Path().c_str(), 01777), 0);
    // Made before the fork, so the child starts with whatever this process remembers of its folder
    // and must still come to one of its own.
    const std::string strMine = TempPath();
    std::string strWork;
    ASSERT_EQ(GetWorkTempDir("root", "/data/root", &strWork), static_cast<DWORD>(ERROR_SUCCESS));
    const std::string strTheirs = m_base.Path() + "/kw53-65534";
    // Each failed step has its own exit code, because the child's checks cannot report to the test
    // in the parent.
    const int nResult = InChild([&] {
        // The group has to change first: once the user is no longer root, setgid would be refused.
        if (setgid(kNobody) != 0 || setuid(kNobody) != 0) return 10;
        std::string strPath, strWhy;
        if (GetProcessTempDir(&strPath, &strWhy) != ERROR_SUCCESS) {
            std::fprintf(stderr, "%s\n", strWhy.c_str());
            return 11;
        }
        if (strPath != strTheirs + "/p" + std::to_string(getpid())) return 12;
        std::string strTheirWork;
        // Both accounts ask for the same kind and folder, so only the user's part of the path
        // keeps their work apart.
        if (GetWorkTempDir("root", "/data/root", &strTheirWork, &strWhy) != ERROR_SUCCESS) return 13;
        if (strTheirWork.rfind(strTheirs + "/root-", 0) != 0) return 14;
        // The first account's folder is closed to this one.
        if (access((strMine + "x").c_str(), F_OK) == 0 || errno != EACCES) return 15;
        return 0;
    });
    EXPECT_EQ(nResult, 0);
    struct stat st {};
    // Looked at from the parent, which as root can read the folder's owner and mode whatever they
    // are.
    ASSERT_EQ(lstat(strTheirs.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kNobody);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
}

}  // namespace
