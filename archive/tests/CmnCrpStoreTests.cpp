// One archive operation per store at a time (a second process, a second
// object), the repair of an interrupted swap, and one checked store for the
// whole of an operation.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "CmnCrpFixture.h"
#include "KW53crp/CKW53cmnCrp.h"
#include "KW53crp/CKW53cmnStoreLock.h"
#include "KW53crp/CKW53crpWorkLock.h"
#include "platform/winfile.h"

extern char** environ;

namespace kw53test {
namespace {

namespace fs = std::filesystem;

// A second kw53 holding a store's lock until Release or Kill.
class LockHolder {
public:
    // Holds the store of strSide and the work folder of strRoot.
    LockHolder(const std::string& strSide, const std::string& strRoot) {
        int aIn[2];
        int aOut[2];
        EXPECT_EQ(pipe(aIn), 0);
        EXPECT_EQ(pipe(aOut), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, aIn[0], 0);
        posix_spawn_file_actions_adddup2(&actions, aOut[1], 1);
        posix_spawn_file_actions_addclose(&actions, aIn[1]);
        posix_spawn_file_actions_addclose(&actions, aOut[0]);
        std::string strHelper = LOCK_HELPER_PATH;
        std::string strArg = strSide;
        std::string strRootArg = strRoot;
        char* argv[] = {strHelper.data(), strArg.data(), strRootArg.data(), nullptr};
        EXPECT_EQ(posix_spawn(&m_pid, strHelper.c_str(), &actions, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        close(aIn[0]);
        close(aOut[1]);
        m_fdIn = aIn[1];
        m_pOut = fdopen(aOut[0], "r");
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;
    ~LockHolder() { Release(); }

    // What the helper said of its lock ("locked" when it holds it).
    std::string Said() {
        char sz[512] = {};
        if (!m_pOut || !std::fgets(sz, sizeof sz, m_pOut)) return "";
        sz[std::strcspn(sz, "\n")] = '\0';
        return sz;
    }
    void Release() {
        if (m_fdIn >= 0) close(m_fdIn);
        m_fdIn = -1;
        Wait();
    }
    void Kill() {
        if (m_pid > 0) kill(m_pid, SIGKILL);
        Wait();
    }

private:
    void Wait() {
        if (m_pOut) std::fclose(m_pOut);
        m_pOut = nullptr;
        if (m_pid > 0) waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    pid_t m_pid = -1;
    int m_fdIn = -1;
    FILE* m_pOut = nullptr;
};

class CmnCrpStore : public CmnCrpFixture {
protected:
    void SetUp() override {
        CmnCrpFixture::SetUp();
        m_strCrp = PackStore(1, "defaults.crp");
        ChangeMainte(1);
    }
    // Every operation of store 1 is refused while someone else holds it.
    void ExpectEveryOperationRefused() {
        const Snapshot before = Take(Mainte(1));
        const std::vector<std::string> side = Names(Side(1));
        const struct {
            const char* pszName;
            std::function<int(CKW53cmnCrp&)> run;
        } operations[] = {
            {"save", [&](CKW53cmnCrp& c) { return c.SaveCrpFile(Out("saved.crp").c_str()); }},
            {"open", [&](CKW53cmnCrp& c) { return c.OpenCrpFile(m_strCrp.c_str(), nullptr); }},
            {"temporary open", [&](CKW53cmnCrp& c) { return c.OpenCrpFileFromVarnholm(m_strCrp.c_str()); }},
            {"close", [&](CKW53cmnCrp& c) { return c.CloseCrpFileFromVarnholm(); }},
        };
        for (const auto& op : operations) {
            SCOPED_TRACE(op.pszName);
            CKW53cmnCrp crp;
            EXPECT_EQ(op.run(crp), 0);
            EXPECT_NE(crp.GetErrorText().Find("store 1 is in use by another kw53"), -1)
                << crp.GetErrorText().GetString();
        }
        EXPECT_TRUE(Take(Mainte(1)) == before);
        EXPECT_EQ(Names(Side(1)), side);
        EXPECT_FALSE(fs::exists(Out("saved.crp")));
    }
    int Open() {
        CKW53cmnCrp crp;
        const int nResult = crp.OpenCrpFile(m_strCrp.c_str(), nullptr);
        EXPECT_EQ(crp.GetErrorText(), "");
        return nResult;
    }

    std::string m_strCrp;
};

TEST_F(CmnCrpStore, AStoreThatAnotherProcessWorksOnIsRefusedUntilItEnds) {
    LockHolder other(Side(1), Root());
    ASSERT_EQ(other.Said(), "locked");
    ExpectEveryOperationRefused();
    // Another store shares the temporary files of the archive.
    UseStore(2);
    CKW53cmnCrp store2;
    EXPECT_EQ(store2.SaveCrpFile(Out("store2.crp").c_str()), 0);
    EXPECT_NE(store2.GetErrorText().Find("another kw53 is packing or opening"), -1)
        << store2.GetErrorText().GetString();
    UseStore(1);
    other.Release();
    EXPECT_EQ(Open(), 1);
}

TEST_F(CmnCrpStore, TheLockOfAProcessThatDiesGoesWithIt) {
    LockHolder other(Side(1), Root());
    ASSERT_EQ(other.Said(), "locked");
    other.Kill();
    EXPECT_EQ(Open(), 1);
    // And a process that comes while we hold it is refused.
    LockHolder late(Side(1), Root());
    ASSERT_EQ(late.Said(), "locked");
    ExpectEveryOperationRefused();
}

// The archive's fixed-name files and their lock are the data root's own: a
// job on another data root holds nothing of this one, while a second job
// on this data root is still refused.
TEST_F(CmnCrpStore, AJobOnAnotherDataRootHoldsNothingOfThisOne) {
    const std::string strOtherRoot = m_dir.File("other root");
    fs::create_directories(strOtherRoot);
    LockHolder other(strOtherRoot + "/ECRDATA/STORE0001/REG", strOtherRoot);
    ASSERT_EQ(other.Said(), "locked");
    CKW53cmnCrp save;
    EXPECT_EQ(save.SaveCrpFile(Out("while.crp").c_str()), 1) << save.GetErrorText().GetString();
    EXPECT_EQ(Open(), 1);

    // Store 2 of this data root, held by another process.
    LockHolder same(Side(2), Root());
    ASSERT_EQ(same.Said(), "locked");
    CKW53cmnCrp refused;
    EXPECT_EQ(refused.SaveCrpFile(Out("refused.crp").c_str()), 0);
    EXPECT_NE(refused.GetErrorText().Find("another kw53 is packing or opening"), -1)
        << refused.GetErrorText().GetString();
    EXPECT_FALSE(fs::exists(Out("refused.crp")));
}

// Another account on the same machine and the same data root has its own
// temporary folder and its own work lock: the first account's never stops
// it, and it never meets the first account's files.
TEST_F(CmnCrpStore, ASecondAccountHasItsOwnWorkLock) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can run a check as a second account (nobody, 65534)";
    // The test's folder as the shared temporary folder and the data root
    // are to other accounts: the one open to all, the other to be found.
    fs::permissions(m_dir.Path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::permissions(TmpBase(), fs::perms::all | fs::perms::sticky_bit);
    CKW53crpWorkLock mine;
    ASSERT_EQ(mine.Take(), "");
    const pid_t pid = fork();
    if (pid == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(10);
        CKW53crpWorkLock theirs;
        const CString strWhy = theirs.Take();
        if (!strWhy.IsEmpty()) {
            std::fprintf(stderr, "%s\n", strWhy.GetString());
            _exit(11);
        }
        char szTemp[MAX_PATH + 1] = {};
        GetTempPathA(sizeof szTemp, szTemp);
        if (std::string(szTemp).rfind(TmpBase() + "/kw53-65534/p", 0) != 0) _exit(12);
        _exit(0);
    }
    int nStatus = 0;
    waitpid(pid, &nStatus, 0);
    EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0) << "status " << nStatus;
    // The first account's lock still holds for its own jobs.
    CKW53crpWorkLock second;
    EXPECT_NE(second.Take().Find("another kw53 is packing or opening"), -1);
}

TEST_F(CmnCrpStore, AnotherHolderInThisProcessIsRefusedToo) {
    HANDLE h = CreateFileA((Side(1) + "/KW53.LCK").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    ExpectEveryOperationRefused();
    CloseHandle(h);
    EXPECT_EQ(Open(), 1);

    // The work folder's lock held here, as by an operation on another store
    // of this data root.
    h = CreateFileA((Work() + "/KW53crp.LCK").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CKW53cmnCrp crp;
    EXPECT_EQ(crp.OpenCrpFile(m_strCrp.c_str(), nullptr), 0);
    EXPECT_NE(crp.GetErrorText().Find("another kw53 is packing or opening"), -1) << crp.GetErrorText().GetString();
    CloseHandle(h);
    EXPECT_EQ(Open(), 1);
}

TEST_F(CmnCrpStore, TheNextOperationFinishesAnInterruptedSwap) {
    const Snapshot own = Take(Mainte(1));
    const std::vector<std::string> side = Names(Side(1));
    // Died between the two renames: no MAINTE, the old one aside, a staging
    // folder half full.
    fs::rename(Mainte(1), Side(1) + "/MAINTE~O0000ABCD");
    WriteFile(Side(1) + "/MAINTE~S0000ABCD/FILE003P.TXT", "half");
    CKW53cmnCrp crp;
    ASSERT_EQ(crp.SaveCrpFile(Out("saved.crp").c_str()), 1) << crp.GetErrorText().GetString();
    EXPECT_TRUE(Take(Mainte(1)) == own);
    EXPECT_EQ(Names(Side(1)), side);

    // Died while removing the old folder after the swap: only that goes.
    WriteFile(Side(1) + "/MAINTE~O00001234/FILE004P.TXT", "old");
    ASSERT_EQ(crp.SaveCrpFile(Out("saved.crp").c_str()), 1) << crp.GetErrorText().GetString();
    EXPECT_TRUE(Take(Mainte(1)) == own);
    EXPECT_EQ(Names(Side(1)), side);

    // Folders of other names are the user's.
    WriteFile(Side(1) + "/MAINTE~OLD/FILE004P.TXT", "mine");
    ASSERT_EQ(crp.SaveCrpFile(Out("saved.crp").c_str()), 1) << crp.GetErrorText().GetString();
    EXPECT_EQ(ReadFile(Side(1) + "/MAINTE~OLD/FILE004P.TXT"), "mine");
}

TEST_F(CmnCrpStore, AnObjectUsedAgainNeverWorksOnWhatAnEarlierLookupFound) {
    const Snapshot store1 = Take(Mainte(1));
    const Snapshot store2 = Take(Mainte(2));
    CKW53cmnCrp crp;
    ASSERT_EQ(crp.SaveCrpFile(Out("store1.crp").c_str()), 1) << crp.GetErrorText().GetString();
    EXPECT_EQ(CKW53cmnCrpTestAccess::StoreNo(crp), 1);

    // Store 2 whose model has lost its definition file.
    UseStore(2);
    fs::rename(Def(2), Def(2) + ".away");
    EXPECT_EQ(crp.OpenCrpFile(Out("store1.crp").c_str(), nullptr), 0);
    EXPECT_NE(crp.GetErrorText().Find("DEMO-REG-AR.ini"), -1) << crp.GetErrorText().GetString();
    EXPECT_EQ(crp.SaveCrpFile(Out("store2.crp").c_str()), 0);
    EXPECT_EQ(crp.OpenCrpFileFromVarnholm(Out("store1.crp").c_str()), 0);

    // No store database at all: nothing of store 1 or 2 stands in.
    fs::rename(Root() + "/kw53.db", Root() + "/kw53.db.away");
    for (int nCall = 0; nCall < 4; ++nCall) {
        SCOPED_TRACE(nCall);
        const int nResult = nCall == 0   ? crp.OpenCrpFile(Out("store1.crp").c_str(), nullptr)
                            : nCall == 1 ? crp.SaveCrpFile(Out("again.crp").c_str())
                            : nCall == 2 ? crp.OpenCrpFileFromVarnholm(Out("store1.crp").c_str())
                                         : crp.CloseCrpFileFromVarnholm();
        EXPECT_EQ(nResult, 0);
        EXPECT_NE(crp.GetErrorText().Find("no store is active"), -1) << crp.GetErrorText().GetString();
        EXPECT_EQ(CKW53cmnCrpTestAccess::StoreNo(crp), 0);
        EXPECT_EQ(CKW53cmnCrpTestAccess::Store(crp).nRegModelNo, 0);
        EXPECT_STREQ(CKW53cmnCrpTestAccess::Model(crp).szModelName, "");
    }
    EXPECT_TRUE(Take(Mainte(1)) == store1);
    EXPECT_TRUE(Take(Mainte(2)) == store2);
    EXPECT_FALSE(fs::exists(Out("store2.crp")));
    EXPECT_FALSE(fs::exists(Out("again.crp")));
}

TEST_F(CmnCrpStore, ModelDataByRmCode) {
    CKW53cmnCrp crp;
    CRPMODELDATA data;
    std::memset(&data, 0x5A, sizeof data);
    ASSERT_EQ(crp.GetCrpModelDataFromRmCode("RM-R100A", &data), 1);
    EXPECT_EQ(data.modelNo, 102);
    EXPECT_STREQ(data.indentName, "KW-R100AR");
    EXPECT_STREQ(data.mcnCode, "R100A");
    EXPECT_EQ(data.mcnValue, 100);
    EXPECT_EQ(data.idCode, 66);

    CRPMODELDATA untouched;
    std::memset(&untouched, 0x5A, sizeof untouched);
    data = untouched;
    for (const char* pszCode : {"RM-O10", "NO-SUCH-CODE", ""}) {
        SCOPED_TRACE(pszCode);
        EXPECT_EQ(crp.GetCrpModelDataFromRmCode(pszCode, &data), 0) << "registers only";
        EXPECT_EQ(std::memcmp(&data, &untouched, sizeof data), 0);
        EXPECT_NE(crp.GetErrorText(), "");
    }
}

// The lock that merges, plain CSV imports and the settings update hold: the
// store's document operations are refused meanwhile, another store's and
// the archive's own temporary files are not held by it, and it finishes an
// interrupted swap as they do.
TEST_F(CmnCrpStore, TheStoreLockOfOtherWritersKeepsTheDocumentOperationsOut) {
    {
        CKW53cmnStoreLock lock;
        ASSERT_EQ(lock.Take(1, (Mainte(1) + "/").c_str()), "");
        ExpectEveryOperationRefused();
        CKW53cmnStoreLock second;
        EXPECT_NE(second.Take(1, Mainte(1).c_str()).Find("store 1 is in use by another kw53"), -1);
        UseStore(2);
        CKW53cmnCrp store2;
        EXPECT_EQ(store2.SaveCrpFile(Out("store2.crp").c_str()), 1) << store2.GetErrorText().GetString();
        UseStore(1);
    }
    EXPECT_EQ(Open(), 1);

    const Snapshot own = Take(Mainte(1));
    fs::rename(Mainte(1), Side(1) + "/MAINTE~O0000ABCD");
    CKW53cmnStoreLock lock;
    EXPECT_EQ(lock.Take(1, Mainte(1).c_str()), "");
    EXPECT_TRUE(Take(Mainte(1)) == own);
    EXPECT_EQ(CKW53cmnStoreLock().Take(1, ""), "the store's MAINTE folder cannot be named");
}

}  // namespace
}  // namespace kw53test
