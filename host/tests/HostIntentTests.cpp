// A command killed in the middle of a change of several files, then the
// next command on the store: the files are all old or all new, and the next
// command says in one line what it finished or undid.
#include <sys/wait.h>
#include <unistd.h>

#include "HostCsvFixture.h"
#include "platform/winfile.h"
#include "platform/faultyfs.h"

namespace kw53test {
namespace {

class HostIntent : public HostCsv {
protected:
    // Runs kw53 args in a child that dies at the n-th call of op (on a path
    // holding pszPart); the child's exit code: 86 when it died there, else
    // the command's own status.
    int RunCrashing(const std::vector<std::string>& args, plat::Op op, unsigned n, const char* pszPart = nullptr) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            plat::FaultyFileSystem faulty;
            faulty.CrashAtNth(op, n, plat::FaultyFileSystem::kCrashExitCode, pszPart);
            plat::ScopedFileSystem use(&faulty);
            _exit(Run(args));
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The next command on the store: one that takes its lock and changes
    // nothing in it.
    void RunNext() { ASSERT_EQ(Run({"crp", "save", m_out_dir.File("next.crp")}), 0) << Err(); }

    std::map<std::string, std::string> Files(const std::string& folder, const std::vector<std::string>& names) const {
        std::map<std::string, std::string> files;
        for (const std::string& name : names) files[name] = Read(folder + name);
        return files;
    }
    std::vector<std::string> Listing(const std::string& folder) const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    plat::test::TempDir m_out_dir;
};

const std::vector<std::string> kSettingsFiles = {"FILE003P.TXT", "FILE041P.TXT", "FILE042P.TXT"};
const std::vector<std::string> kSettingsSet = {"--yes",         "settings",  "set",         "key-sound=Off",
                                               "machine-no=77", "backlight=12", "reset-value=5"};

// Killed at each replace of a staged file, and before the record: the
// three files end all new (record whole) or all old, with one line.
TEST_F(HostIntent, AKilledSettingsUpdateIsFinishedOrUndoneByTheNextCommand) {
    const auto before = Files(Mainte(), kSettingsFiles);
    const std::vector<std::string> listing = Listing(Mainte());
    ASSERT_EQ(Run(kSettingsSet), 0) << Err();
    const auto after = Files(Mainte(), kSettingsFiles);
    ASSERT_NE(before, after);

    struct Crash {
        plat::Op op;
        unsigned n;
        const char* pszPart;
        bool bNew;
        const char* pszLine;
    };
    const Crash crashes[] = {
        {plat::Op::SyncDir, 1, "MAINTE", false, "removed what a change that stopped before it was recorded left"},
        {plat::Op::Write, 1, "KW53.INT", false, "removed what a change that stopped before it was recorded left"},
        {plat::Op::Rename, 1, ".stg", true, "finished an interrupted change of 3 files"},
        {plat::Op::Rename, 2, ".stg", true, "finished an interrupted change of 3 files"},
        {plat::Op::Rename, 3, ".stg", true, "finished an interrupted change of 3 files"},
    };
    for (const Crash& c : crashes) {
        SCOPED_TRACE(std::string(c.pszLine) + " at call " + std::to_string(c.n));
        for (const auto& [name, bytes] : before) Write(Mainte() + name, bytes);
        ASSERT_EQ(RunCrashing(kSettingsSet, c.op, c.n, c.pszPart), plat::FaultyFileSystem::kCrashExitCode);
        RunNext();
        EXPECT_EQ(Files(Mainte(), kSettingsFiles), c.bNew ? after : before);
        EXPECT_EQ(Listing(Mainte()), listing);
        EXPECT_TRUE(Has(Err(), c.pszLine)) << Err();
        RunNext();
        EXPECT_FALSE(Has(Err(), "change")) << Err();
    }
}

// A merge killed at each step after its backup guard: the next command puts
// the backup back, so the program file is as it was before the merge (or,
// killed after the guard ended, as the merge made it), no backup stays, and
// one line says what was undone.
TEST_F(HostIntent, AKilledMergeIsUndoneFromItsBackupByTheNextCommand) {
    AddStore3();
    const std::string saved = Read(Plu());
    const std::string changed = Replaced(saved, 9, "\"0000039D\"", "\"0000039E\"");
    Write(Mainte3() + "FILE004P.TXT", changed);
    const std::vector<std::string> listing = Listing(Mainte());
    int nUndone = 0;
    for (plat::Op op : {plat::Op::Rename, plat::Op::Remove, plat::Op::Write}) {
        for (unsigned n = 1;; ++n) {
            SCOPED_TRACE("crash at call " + std::to_string(n) + " of op " + std::to_string(static_cast<int>(op)));
            ASSERT_LT(n, 100u);
            Write(Plu(), saved);
            const int nCode = RunCrashing({"--yes", "merge", "4", "--from-store", "3"}, op, n);
            RunNext();
            const std::string now = Read(Plu());
            EXPECT_TRUE(now == saved || now == changed);
            EXPECT_EQ(Listing(Mainte()), listing) << Err();
            EXPECT_FALSE(fs::exists(Root() + "/ECRDATA/STORE0001/REG/KW53.INT"));
            if (Has(Err(), "was restored from its backup")) {
                EXPECT_EQ(now, saved);
                ++nUndone;
            }
            if (nCode != plat::FaultyFileSystem::kCrashExitCode) {
                EXPECT_EQ(nCode, 0);
                EXPECT_EQ(now, changed);
                break;
            }
        }
    }
    EXPECT_GT(nUndone, 0);
}

// A backup that no import uses stays (it may be the only copy of a file's
// older state) and is named; the atomic writer's temporary files of a dead
// process go.
TEST_F(HostIntent, TheNextCommandSaysWhichLeftoversItRemovedAndWhichItKept) {
    // The temporary files of a writer that has ended: a child that is gone.
    const pid_t dead = ::fork();
    if (dead == 0) _exit(0);
    ::waitpid(dead, nullptr, 0);
    const std::string tmp1 = Mainte() + "FILE004P.TXT." + std::to_string(dead) + "-0123abcd.tmp";
    const std::string tmp2 = Mainte() + "FILE004P.TXT.BAK." + std::to_string(dead) + "-89abcdef.tmp";
    Write(Mainte() + "FILE004P.TXT.BAK", "an older state\r\n");
    Write(tmp1, "half");
    Write(tmp2, "half");
    RunNext();
    EXPECT_TRUE(Has(Err(), "kept " + Mainte() + "FILE004P.TXT.BAK: a backup that no import is using")) << Err();
    EXPECT_TRUE(Has(Err(), "removed the temporary files of a write that a stopped process left: ")) << Err();
    EXPECT_TRUE(Has(Err(), tmp1) && Has(Err(), tmp2)) << Err();
    EXPECT_EQ(Read(Mainte() + "FILE004P.TXT.BAK"), "an older state\r\n");
    EXPECT_FALSE(fs::exists(tmp1));
    EXPECT_FALSE(fs::exists(tmp2));

    // An import into the file replaces the older backup, and says so.
    const std::string csv = Csv("plu.csv");
    ASSERT_EQ(Run({"csv", "export", "4", "--file", csv}), 0) << Err();
    ASSERT_EQ(Run({"--yes", "csv", "import", "4", "--file", csv}), 0) << Err();
    EXPECT_TRUE(Has(Err(), "replaced " + Mainte() + "FILE004P.TXT.BAK, a backup an earlier import left")) << Err();
    EXPECT_FALSE(fs::exists(Mainte() + "FILE004P.TXT.BAK"));
}

// The stamp of both sides killed at each replace and before its record:
// the next command on either side finishes or undoes the change of both
// sides' files 36 (recorded in the store's folder) at once.
TEST_F(HostIntent, AKilledStampOfBothSidesEndsWithBothOrNeither) {
    const std::string reg36 = Mainte("REG") + "FILE036P.TXT";
    const std::string oes36 = Mainte("OES") + "FILE036P.TXT";
    const std::string regBefore = Read(reg36);
    const std::string oesBefore = Read(oes36);
    struct Crash {
        plat::Op op;
        unsigned n;
        const char* pszPart;
        bool bNew;
    };
    const Crash crashes[] = {{plat::Op::SyncDir, 1, "MAINTE", false},
                             {plat::Op::Rename, 1, ".stg", true},
                             {plat::Op::Rename, 2, ".stg", true}};
    for (const Crash& c : crashes) {
        SCOPED_TRACE("crash at call " + std::to_string(c.n) + " of op " + std::to_string(static_cast<int>(c.op)));
        Write(reg36, regBefore);
        Write(oes36, oesBefore);
        ASSERT_EQ(RunCrashing({"stamp"}, c.op, c.n, c.pszPart), plat::FaultyFileSystem::kCrashExitCode);
        RunNext();
        EXPECT_EQ(Read(reg36) != regBefore, c.bNew);
        EXPECT_EQ(Read(oes36) != oesBefore, c.bNew);
        EXPECT_FALSE(fs::exists(Root() + "/ECRDATA/STORE0001/KW53.INT"));
        EXPECT_TRUE(Has(Err(), c.bNew ? "finished an interrupted change of 2 files" : "removed what a change"))
            << Err();
    }
}

// While another kw53 holds the other side's lock, a record of both sides
// waits (said in one line) and its staged files stay for the command that
// finishes it.
TEST_F(HostIntent, AChangeOfBothSidesWaitsWhileTheOtherSideIsHeld) {
    const std::string reg36 = Mainte("REG") + "FILE036P.TXT";
    const std::string regBefore = Read(reg36);
    ASSERT_EQ(RunCrashing({"stamp"}, plat::Op::Rename, 1, ".stg"), plat::FaultyFileSystem::kCrashExitCode);
    {
        // Another kw53's hold on the order-entry side's lock.
        HANDLE hOther = CreateFileA((Root() + "/ECRDATA/STORE0001/OES/KW53.LCK").c_str(), GENERIC_READ | GENERIC_WRITE,
                                    0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(hOther, INVALID_HANDLE_VALUE);
        RunNext();
        CloseHandle(hOther);
        EXPECT_TRUE(Has(Err(), "for a later command")) << Err();
        EXPECT_EQ(Read(reg36), regBefore);
        EXPECT_FALSE(Has(Err(), "removed what a change")) << "the waiting record's staged files stay: " << Err();
    }
    RunNext();
    EXPECT_TRUE(Has(Err(), "finished an interrupted change of 2 files")) << Err();
    EXPECT_NE(Read(reg36), regBefore);
}

// kw53 defaults all and logo-defaults all killed at each replace and
// before the record: the folder ends with every default or as it was.
TEST_F(HostIntent, AKilledCopyOfAllDefaultsEndsWithAllOrNone) {
    struct Command {
        std::vector<std::string> args;
        std::string folder;
    };
    const Command commands[] = {{{"defaults", "all", "--overwrite"}, Mainte()},
                                {{"logo-defaults", "all", "--overwrite"}, Logo()}};
    for (const Command& command : commands) {
        SCOPED_TRACE(command.args[0]);
        const std::vector<std::string> names = Listing(command.folder);
        std::map<std::string, std::string> mine;
        for (const std::string& name : names) mine[name] = "mine " + name;
        for (const auto& [name, bytes] : mine) Write(command.folder + name, bytes);
        ASSERT_EQ(Run(command.args), 0) << Err();
        const auto defaults = Files(command.folder, names);
        ASSERT_NE(defaults, mine);
        // Each default is copied into its staged name (a rename of the
        // copy's own temporary file), then the record is written, then each
        // staged file is renamed over its target: the renames on staged
        // names from N + 1 on come after the record.
        const unsigned nFiles = static_cast<unsigned>(names.size());
        struct Crash {
            plat::Op op;
            unsigned n;
            const char* pszPart;
            bool bNew;
        };
        const Crash crashes[] = {{plat::Op::Rename, nFiles, ".stg", false},
                                 {plat::Op::Write, 1, "KW53.INT", false},
                                 {plat::Op::Rename, nFiles + 1, ".stg", true},
                                 {plat::Op::Rename, 2 * nFiles, ".stg", true}};
        for (const Crash& c : crashes) {
            SCOPED_TRACE("crash at call " + std::to_string(c.n) + " of op " + std::to_string(static_cast<int>(c.op)));
            for (const auto& [name, bytes] : mine) Write(command.folder + name, bytes);
            ASSERT_EQ(RunCrashing(command.args, c.op, c.n, c.pszPart), plat::FaultyFileSystem::kCrashExitCode);
            RunNext();
            EXPECT_TRUE(Files(command.folder, names) == (c.bNew ? defaults : mine)) << "a mix of old and new files";
            EXPECT_EQ(Listing(command.folder), names);
            EXPECT_TRUE(Has(Err(), c.bNew ? "finished an interrupted change" : "removed what a change")) << Err();
        }
    }
}

// A CSV import killed at each step after its backup guard: the next
// command rolls it back from its backup, so the program file is as before
// the import or as the import made it, and no backup stays.
TEST_F(HostIntent, AKilledCsvImportIsAsIfNeverStarted) {
    const std::string saved = Read(Plu());
    const std::string expected = Replaced(saved, 4, "\"00000032\"", "\"00000035\"");
    const std::string csv = Csv("plu.csv");
    Write(csv, Replaced(Resaved(saved, "\r\n"), 4, ",00000032,", ",00000035,"));
    const std::vector<std::string> listing = Listing(Mainte());
    int nUndone = 0;
    for (plat::Op op : {plat::Op::Rename, plat::Op::Remove, plat::Op::Write}) {
        for (unsigned n = 1;; ++n) {
            SCOPED_TRACE("crash at call " + std::to_string(n) + " of op " + std::to_string(static_cast<int>(op)));
            ASSERT_LT(n, 100u);
            Write(Plu(), saved);
            const int nCode = RunCrashing({"--yes", "csv", "import", "4", "--file", csv}, op, n, "/MAINTE/");
            RunNext();
            const std::string now = Read(Plu());
            EXPECT_TRUE(now == saved || now == expected);
            EXPECT_EQ(Listing(Mainte()), listing) << Err();
            if (Has(Err(), "was restored from its backup")) {
                EXPECT_EQ(now, saved);
                ++nUndone;
            }
            if (nCode != plat::FaultyFileSystem::kCrashExitCode) {
                EXPECT_EQ(nCode, 0);
                EXPECT_EQ(now, expected);
                break;
            }
        }
    }
    EXPECT_GT(nUndone, 0);
}

}  // namespace
}  // namespace kw53test
