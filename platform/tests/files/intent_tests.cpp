/*
 * Runs changes to several files at once against real files in a scratch folder, stops them at
 * chosen points, and checks that recovery ends with exactly the old set or exactly the new one. A
 * change stages its files, writes a record (KW53.INT) in the side folder, then renames and
 * removes; what recovery does depends on how far that order had come. Crashes happen in a forked
 * child under a faulty file system, while the parent keeps the fixture, recovers and compares. The
 * guard tests use the same record file for one target and its backup, so a guard and a change
 * exclude each other.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "files/tempdir.h"
#include "platform/atomicfile.h"
#include "platform/faultyfs.h"
#include "platform/intent.h"
#include "platform/scripted_driver.h"
#include "platform/winfile.h"

namespace {

using Files = std::map<std::string, std::string>;

// A side folder with MAINTE in it; the record lives in the side folder.
class IntentTest : public ::testing::Test {
public:
    // A fatal failure here keeps the test body from running, so no test works without its folder.
    void SetUp() override { ASSERT_EQ(::mkdir(dir.File("MAINTE").c_str(), 0755), 0); }

    std::string Mainte(const std::string& strName) const { return dir.File("MAINTE/" + strName); }
    // Writes over what is there but removes nothing: a file outside the given set stays. Tests
    // that start again from kOld must therefore unlink FILE099P.TXT themselves.
    void Put(const Files& files) const {
        for (const auto& [name, bytes] : files) dir.Write("MAINTE/" + name, bytes);
    }
    // Takes in every name in MAINTE, staged files too, so comparing the result with kOld or kNew
    // also fails on a stray leftover.
    Files Have() const {
        Files files;
        for (const std::string& name : dir.List("MAINTE")) files[name] = dir.Read("MAINTE/" + name);
        return files;
    }
    DWORD Recover() {
        return plat::RecoverIntent(dir.Path().c_str(), {dir.File("MAINTE")}, &lines);
    }

    // The order of these members matters: useUi holds the address of ui, so ui is built before it
    // and destroyed after it.
    plat::test::TempDir dir;
    plat::ScriptedDriver ui;
    plat::ScopedUiDriver useUi{&ui};
    std::vector<std::string> lines;
};

const Files kOld = {{"FILE003P.TXT", "three old\r\n"}, {"FILE041P.TXT", "forty-one old\r\n"},
                    {"FILE042P.TXT", "forty-two old\r\n"}};
// The empty FILE041P.TXT shows that a file of zero bytes is a replacement and not a removal.
// FILE042P.TXT is missing here because it is the one removed, which makes the change one of 4
// files.
const Files kNew = {{"FILE003P.TXT", "three NEW, longer\r\n"}, {"FILE041P.TXT", ""},
                    {"FILE099P.TXT", "a new file\r\n"}};

// Replaces 3 and 41, makes 99 and removes 42: old and new differ in every
// name and byte.
DWORD ChangeToNew(const plat::test::TempDir& dir) {
    // An early return below destroys the change without a commit, and that leaves the old files
    // and nothing staged.
    plat::IntentChange change(dir.Path().c_str());
    for (const char* pszName : {"FILE003P.TXT", "FILE041P.TXT", "FILE099P.TXT"}) {
        const std::string& bytes = kNew.at(pszName);
        const DWORD dw = change.Replace(dir.File(std::string("MAINTE/") + pszName).c_str(), bytes.data(), bytes.size());
        if (dw != ERROR_SUCCESS) return dw;
    }
    // The order of the calls is relied on: the tests that count renames expect FILE003P.TXT to be
    // replaced first and FILE041P.TXT second.
    if (const DWORD dw = change.Remove(dir.File("MAINTE/FILE042P.TXT").c_str()); dw != ERROR_SUCCESS) return dw;
    return change.Commit();
}

// Runs fn in a child whose n-th call of op ends it as a crash would; the
// child's exit code (0: fn finished before the n-th call came).
int RunCrashingAt(plat::Op op, unsigned n, const std::function<DWORD()>& fn) {
    // The child shares the files on disk but has its own copy of memory, so nothing it does to
    // lines or ui reaches the parent.
    const pid_t pid = ::fork();
    if (pid == 0) {
        plat::FaultyFileSystem fs;
        fs.CrashAtNth(op, n);
        plat::ScopedFileSystem use(&fs);
        // _exit skips the destructors and exit handlers; a normal exit from the child could run
        // clean-up that belongs to the parent's test run.
        _exit(fn() == ERROR_SUCCESS ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal gives -1, which the callers' checks tell apart from both a
    // finished run and a planned crash.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(IntentTest, ACommittedChangeReplacesAndRemovesEveryFileAndLeavesNothing) {
    Put(kOld);
    ASSERT_EQ(ChangeToNew(dir), DWORD{ERROR_SUCCESS});
    EXPECT_EQ(Have(), kNew);
    // Only MAINTE remains in the side folder, so the record is gone once the commit has returned.
    EXPECT_EQ(dir.List(), std::vector<std::string>{"MAINTE"});
    // Recovery with nothing to do succeeds and stays silent, both in lines and to the user.
    ASSERT_EQ(Recover(), DWORD{ERROR_SUCCESS});
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(ui.GetNotices().empty());
}

// A crash at every call of every kind a commit makes: the next recovery
// leaves all the old files or all the new ones, byte for byte, nothing
// beside them, and says in one line what it did when there was anything.
TEST_F(IntentTest, ACrashAtAnyStepEndsAllOldOrAllNewAfterRecovery) {
    const plat::Op ops[] = {plat::Op::Open,   plat::Op::Write,  plat::Op::Flush,  plat::Op::Close,
                            plat::Op::Rename, plat::Op::Remove, plat::Op::SyncDir};
    int nCrashes = 0;
    for (plat::Op op : ops) {
        // The number of calls a commit makes is not written down here: n grows until the child
        // finishes before its crash comes, and that round ends the loop for this op.
        for (unsigned n = 1;; ++n) {
            SCOPED_TRACE("crash at call " + std::to_string(n) + " of op " + std::to_string(static_cast<int>(op)));
            // FILE099P.TXT from an earlier round that went forward would survive Put and make the
            // starting set neither old nor new.
            for (const std::string& name : dir.List("MAINTE")) ::unlink(Mainte(name).c_str());
            Put(kOld);
            lines.clear();
            const int nCode = RunCrashingAt(op, n, [this] { return ChangeToNew(dir); });
            ASSERT_TRUE(nCode == 0 || nCode == plat::FaultyFileSystem::kCrashExitCode) << nCode;
            // Worked out before recovery, since recovery clears the evidence. A record in the side
            // folder, or a MAINTE that is neither set exactly, means there is something to tell; a
            // crash before the first file was made, or after the last step, leaves nothing to
            // tell.
            const bool bLeftovers = dir.List() != std::vector<std::string>{"MAINTE"} ||
                                    (Have() != kOld && Have() != kNew);
            // The driver keeps its notices over all rounds while lines is cleared, so only the
            // difference can be compared with lines.
            const std::size_t nNotices = ui.GetNotices().size();
            ASSERT_EQ(Recover(), DWORD{ERROR_SUCCESS});
            const Files have = Have();
            EXPECT_TRUE(have == kOld || have == kNew);
            EXPECT_EQ(dir.List(), std::vector<std::string>{"MAINTE"});
            EXPECT_EQ(lines.size(), bLeftovers ? 1u : 0u);
            EXPECT_EQ(ui.GetNotices().size() - nNotices, lines.size());
            // A child that finished has committed, so falling back to the old files would be wrong
            // here even though the check above accepts them.
            if (nCode == 0) {
                EXPECT_EQ(have, kNew);
                break;
            }
            ++nCrashes;
        }
    }
    // Each op leaves its loop at n = 1 if its crash never comes, so without this count the test
    // could pass having crashed nothing.
    EXPECT_GT(nCrashes, 20);
}

TEST_F(IntentTest, RecoveryTellsWhatItFinishedUndidAndDropped) {
    struct Case {
        const char* pszName;
        // Returns void because ASSERT_EQ returns from the function it stands in. A failed
        // assertion in here ends only the lambda, and the loop goes on to its own checks.
        std::function<void(IntentTest&)> make;  // what a crash left
        Files expected;
        const char* pszLine;
    };
    // The crash points follow from the commit's order. At rename 2 the record is in place and all
    // targets are still old; at rename 3 FILE003P.TXT has already been replaced, so only going
    // forward gives one whole set. At the first folder sync there are staged files but no record
    // yet.
    const std::vector<Case> cases = {
        {"record whole, staged files there: forward",
         [](IntentTest& t) { ASSERT_EQ(RunCrashingAt(plat::Op::Rename, 3, [&t] { return ChangeToNew(t.dir); }),
                                       plat::FaultyFileSystem::kCrashExitCode); },
         kNew, "finished an interrupted change of 4 files recorded in "},
        {"record whole, a staged file missing: back",
         [](IntentTest& t) {
             ASSERT_EQ(RunCrashingAt(plat::Op::Rename, 2, [&t] { return ChangeToNew(t.dir); }),
                       plat::FaultyFileSystem::kCrashExitCode);
             // Without its staged copy FILE099P.TXT can no longer be made, so the new set is out
             // of reach. The other staged files are left in place, and recovery has to remove them
             // as well.
             for (const std::string& name : t.dir.List("MAINTE")) {
                 if (plat::IsStagedFileName(name) && name.find("FILE099P") == 0) ::unlink(t.Mainte(name).c_str());
             }
         },
         kOld, "undid an interrupted change recorded in "},
        {"record cut short: dropped",
         [](IntentTest& t) {
             ASSERT_EQ(RunCrashingAt(plat::Op::Rename, 2, [&t] { return ChangeToNew(t.dir); }),
                       plat::FaultyFileSystem::kCrashExitCode);
             // Cutting 5 bytes off the end makes the record incomplete. No target had been
             // replaced at this point, so dropping the record and the staged files gives the old
             // set.
             std::string record = t.dir.Read("KW53.INT");
             t.dir.Write("KW53.INT", record.substr(0, record.size() - 5));
         },
         kOld, "dropped the intent record "},
        {"staged files, no record: removed",
         [](IntentTest& t) { ASSERT_EQ(RunCrashingAt(plat::Op::SyncDir, 1, [&t] { return ChangeToNew(t.dir); }),
                                       plat::FaultyFileSystem::kCrashExitCode); },
         kOld, "removed what a change that stopped before it was recorded left: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Clears MAINTE and the record so that a case which failed halfway cannot decide the
        // result of the next one.
        for (const std::string& name : dir.List("MAINTE")) ::unlink(Mainte(name).c_str());
        ::unlink(dir.File("KW53.INT").c_str());
        Put(kOld);
        lines.clear();
        c.make(*this);
        ASSERT_EQ(Recover(), DWORD{ERROR_SUCCESS});
        EXPECT_EQ(Have(), c.expected);
        EXPECT_EQ(dir.List(), std::vector<std::string>{"MAINTE"});
        // Must be fatal, because the checks below read lines[0].
        ASSERT_EQ(lines.size(), 1u);
        // rfind with position 0 can match only at the start, so this is a prefix test; the rest of
        // the line holds a path that differs from run to run.
        EXPECT_EQ(lines[0].rfind(c.pszLine, 0), 0u) << lines[0];
        EXPECT_EQ(std::string(ui.GetNotices().back().GetString()), lines[0]);
    }
}

TEST_F(IntentTest, AChangeIsRefusedBeforeAnythingIsTouched) {
    Put(kOld);
    {
        ::chmod(Mainte("FILE041P.TXT").c_str(), 0444);
        plat::IntentChange change(dir.Path().c_str());
        ASSERT_EQ(change.Replace(Mainte("FILE003P.TXT").c_str(), "x", 1), DWORD{ERROR_SUCCESS});
        // The refusal comes while staging, before a commit could have replaced FILE003P.TXT and
        // then stopped at this file.
        EXPECT_EQ(change.Replace(Mainte("FILE041P.TXT").c_str(), "x", 1), DWORD{ERROR_ACCESS_DENIED});
        EXPECT_EQ(change.GetFailedPath(), Mainte("FILE041P.TXT"));
        // One change takes a target only once; a second Replace of the same path is refused even
        // with other bytes.
        EXPECT_EQ(change.Replace(Mainte("FILE003P.TXT").c_str(), "y", 1), DWORD{ERROR_INVALID_PARAMETER});
        EXPECT_EQ(change.Replace(Mainte("FILE\t.TXT").c_str(), "y", 1), DWORD{ERROR_INVALID_NAME});
        ::chmod(Mainte("FILE041P.TXT").c_str(), 0644);
    }
    // The change went out of scope uncommitted, and Have would list the staged copy of
    // FILE003P.TXT if it had stayed.
    EXPECT_EQ(Have(), kOld);

    // The text is not a well-formed record, yet it blocks the commit: that a record exists is
    // enough.
    dir.Write("KW53.INT", "a record of a change not yet finished\n");
    {
        plat::IntentChange change(dir.Path().c_str());
        ASSERT_EQ(change.Replace(Mainte("FILE003P.TXT").c_str(), "x", 1), DWORD{ERROR_SUCCESS});
        // Staging does not look at the record; the clash shows only at Commit, which must neither
        // overwrite nor remove what it found.
        EXPECT_EQ(change.Commit(), DWORD{ERROR_ALREADY_EXISTS});
        EXPECT_FALSE(change.IsRecorded());
    }
    EXPECT_EQ(Have(), kOld);
    EXPECT_EQ(dir.Read("KW53.INT"), "a record of a change not yet finished\n");
}

TEST_F(IntentTest, AFailedCommitBeforeTheRecordLeavesTheOldFilesAfterItTheNextRecoveryFinishes) {
    Put(kOld);
    {
        plat::FaultyFileSystem fs;
        // The path narrows the count to calls on the record, so the staged files are written
        // without a fault and the disk is full just as the record is made.
        fs.FailNth(plat::Op::Write, 1, ERROR_DISK_FULL, "KW53.INT");
        plat::ScopedFileSystem use(&fs);
        EXPECT_EQ(ChangeToNew(dir), DWORD{ERROR_DISK_FULL});
    }
    EXPECT_EQ(Have(), kOld);
    EXPECT_EQ(dir.List(), std::vector<std::string>{"MAINTE"});
    {
        // A rename that fails once is tried once more at once.
        plat::FaultyFileSystem fs;
        // Counting only renames in MAINTE leaves out the record's own, so the second one is
        // FILE041P.TXT.
        fs.FailNth(plat::Op::Rename, 2, ERROR_ACCESS_DENIED, "MAINTE");
        plat::ScopedFileSystem use(&fs);
        EXPECT_EQ(ChangeToNew(dir), DWORD{ERROR_SUCCESS});
        // Shows that the fault did happen and the success above came from the second try.
        EXPECT_EQ(fs.Failures(plat::Op::Rename), 1u);
    }
    EXPECT_EQ(Have(), kNew);
    EXPECT_EQ(dir.List(), std::vector<std::string>{"MAINTE"});
    ::unlink(Mainte("FILE099P.TXT").c_str());
    Put(kOld);
    {
        plat::FaultyFileSystem fs;
        // From the second rename on all of them fail, so the immediate retry fails as well and the
        // commit stops with FILE003P.TXT new and the rest old.
        fs.FailFrom(plat::Op::Rename, 2, ERROR_ACCESS_DENIED, "MAINTE");
        plat::ScopedFileSystem use(&fs);
        // Spelled out instead of calling ChangeToNew, because the change must still exist after
        // Commit to be asked for its state and failed path.
        plat::IntentChange change(dir.Path().c_str());
        const std::string& bytes = kNew.at("FILE003P.TXT");
        ASSERT_EQ(change.Replace(Mainte("FILE003P.TXT").c_str(), bytes.data(), bytes.size()), DWORD{ERROR_SUCCESS});
        for (const char* pszName : {"FILE041P.TXT", "FILE099P.TXT"}) {
            const std::string& b = kNew.at(pszName);
            ASSERT_EQ(change.Replace(Mainte(pszName).c_str(), b.data(), b.size()), DWORD{ERROR_SUCCESS});
        }
        ASSERT_EQ(change.Remove(Mainte("FILE042P.TXT").c_str()), DWORD{ERROR_SUCCESS});
        EXPECT_EQ(change.Commit(), DWORD{ERROR_ACCESS_DENIED});
        // Once recorded, a failed change is not rolled back: the record and the staged files must
        // outlive the object, or the recovery below could not go forward.
        EXPECT_TRUE(change.IsRecorded());
        EXPECT_EQ(change.GetFailedPath(), Mainte("FILE041P.TXT"));
    }
    EXPECT_TRUE(dir.Exists("KW53.INT"));
    ASSERT_EQ(Recover(), DWORD{ERROR_SUCCESS});
    EXPECT_EQ(Have(), kNew);
    EXPECT_EQ(dir.List(), std::vector<std::string>{"MAINTE"});
}

TEST_F(IntentTest, ACopiedFileIsStagedWithItsBytes) {
    Put(kOld);
    // The source lies outside MAINTE, and the last check finds it still there: it is copied, not
    // moved.
    dir.Write("default.txt", "the default\r\n");
    {
        plat::IntentChange change(dir.Path().c_str());
        ASSERT_EQ(change.ReplaceFrom(Mainte("FILE003P.TXT").c_str(), dir.File("default.txt").c_str()),
                  DWORD{ERROR_SUCCESS});
        ASSERT_EQ(change.Commit(), DWORD{ERROR_SUCCESS});
    }
    EXPECT_EQ(dir.Read("MAINTE/FILE003P.TXT"), "the default\r\n");
    EXPECT_EQ(dir.List(), (std::vector<std::string>{"MAINTE", "default.txt"}));
}

// The import's order: guard, make the backup, write the target, remove
// the backup, end the guard. A crash anywhere leaves the target as it was
// before the import or as the import made it, and no backup.
TEST_F(IntentTest, AGuardedImportIsUndoneFromItsBackupAfterACrash) {
    const std::string strTarget = Mainte("FILE004P.TXT");
    const std::string strBackup = strTarget + ".BAK";
    // Each step runs only if the ones before it succeeded. The guard comes before the backup and
    // goes after it, so a crash never leaves a backup of this import without a record that
    // explains it.
    const auto import = [&]() -> DWORD {
        DWORD dw = plat::BeginGuard(dir.Path().c_str(), strTarget.c_str(), strBackup.c_str());
        // FALSE lets the copy replace a backup that is already there.
        if (dw == ERROR_SUCCESS && !CopyFileA(strTarget.c_str(), strBackup.c_str(), FALSE)) dw = GetLastError();
        if (dw == ERROR_SUCCESS) dw = plat::AtomicWriteFile(strTarget.c_str(), "merged\r\n", 8);
        if (dw == ERROR_SUCCESS && !DeleteFileA(strBackup.c_str())) dw = GetLastError();
        if (dw == ERROR_SUCCESS) dw = plat::EndGuard(dir.Path().c_str(), strTarget.c_str());
        return dw;
    };
    int nUndone = 0;
    for (plat::Op op : {plat::Op::Write, plat::Op::Rename, plat::Op::Remove, plat::Op::SyncDir}) {
        for (unsigned n = 1;; ++n) {
            SCOPED_TRACE("crash at call " + std::to_string(n) + " of op " + std::to_string(static_cast<int>(op)));
            // Puts the target back for each round, since the round before may have left it merged.
            dir.Write("MAINTE/FILE004P.TXT", "before\r\n");
            lines.clear();
            const int nCode = RunCrashingAt(op, n, import);
            ASSERT_EQ(Recover(), DWORD{ERROR_SUCCESS});
            const std::string strHave = dir.Read("MAINTE/FILE004P.TXT");
            EXPECT_TRUE(strHave == "before\r\n" || strHave == "merged\r\n") << strHave;
            EXPECT_FALSE(dir.Exists("MAINTE/FILE004P.TXT.BAK"));
            EXPECT_FALSE(dir.Exists("KW53.INT"));
            // The atomic writer's own temporary files are another sweep's.
            for (const std::string& name : dir.List("MAINTE")) {
                if (name != "FILE004P.TXT") ::unlink(Mainte(name).c_str());
            }
            // Adds one for each line that tells of a restore; a crash outside the time when the
            // backup is whole gives none.
            for (const std::string& line : lines) nUndone += line.find("was restored from its backup") != std::string::npos;
            if (nCode == 0) break;
        }
    }
    // At least one crash must fall between the backup and the end of the guard, or the undo was
    // never tried.
    EXPECT_GT(nUndone, 0);
}

TEST_F(IntentTest, ABackupThatIsNotTheTargetsOldContentIsKept) {
    dir.Write("MAINTE/FILE004P.TXT", "before\r\n");
    ASSERT_EQ(plat::BeginGuard(dir.Path().c_str(), Mainte("FILE004P.TXT").c_str(), Mainte("FILE004P.TXT.BAK").c_str()),
              DWORD{ERROR_SUCCESS});
    // A backup an earlier import left, which the crash came before replacing.
    dir.Write("MAINTE/FILE004P.TXT.BAK", "older\r\n");
    // The backup's bytes differ from the content the target had when the guard began, so restoring
    // it would put back older data. Recovery keeps both files and drops only the record.
    ASSERT_EQ(Recover(), DWORD{ERROR_SUCCESS});
    EXPECT_EQ(dir.Read("MAINTE/FILE004P.TXT"), "before\r\n");
    EXPECT_EQ(dir.Read("MAINTE/FILE004P.TXT.BAK"), "older\r\n");
    EXPECT_FALSE(dir.Exists("KW53.INT"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("kept " + Mainte("FILE004P.TXT.BAK"), 0), 0u) << lines[0];
}

// A guard begins only over no record, or over a guard whose backups are all
// gone (its removal failed after the backup went): that one guards nothing.
TEST_F(IntentTest, AGuardBeginsOverASpentGuardButNotOverAnotherChange) {
    dir.Write("MAINTE/FILE004P.TXT", "before\r\n");
    const std::string strTarget = Mainte("FILE004P.TXT");
    const std::string strBackup = strTarget + ".BAK";
    ASSERT_EQ(plat::BeginGuard(dir.Path().c_str(), strTarget.c_str(), strBackup.c_str()), DWORD{ERROR_SUCCESS});
    dir.Write("MAINTE/FILE004P.TXT.BAK", "before\r\n");
    // The old record stands as long as the backup exists, because that backup may still be needed
    // to undo the first import.
    EXPECT_EQ(plat::BeginGuard(dir.Path().c_str(), strTarget.c_str(), strBackup.c_str()), DWORD{ERROR_ALREADY_EXISTS})
        << "its backup is there: the guard still guards";
    ::unlink(strBackup.c_str());
    EXPECT_EQ(plat::BeginGuard(dir.Path().c_str(), strTarget.c_str(), strBackup.c_str()), DWORD{ERROR_SUCCESS});
    EXPECT_EQ(plat::EndGuard(dir.Path().c_str(), strTarget.c_str()), DWORD{ERROR_SUCCESS});
    EXPECT_FALSE(dir.Exists("KW53.INT"));

    dir.Write("KW53.INT", "KW53 intent 1\nforward\n");
    EXPECT_EQ(plat::BeginGuard(dir.Path().c_str(), strTarget.c_str(), strBackup.c_str()), DWORD{ERROR_ALREADY_EXISTS});
    // Ending a guard that is not there counts as success, so the result alone does not say that a
    // record was removed.
    EXPECT_EQ(plat::EndGuard(dir.Path().c_str(), strTarget.c_str()), DWORD{ERROR_SUCCESS});
    EXPECT_TRUE(dir.Exists("KW53.INT")) << "a record of another change is not the guard's to end";
}

TEST(IntentHash, IsFnv1a64) {
    // Empty input gives the starting value unchanged. The longer inputs would come out differently
    // if the multiply were done before the xor, as in plain FNV-1.
    EXPECT_EQ(plat::Fnv1a64("", 0), 0xcbf29ce484222325ULL);
    EXPECT_EQ(plat::Fnv1a64("a", 1), 0xaf63dc4c8601ec8cULL);
    EXPECT_EQ(plat::Fnv1a64("foobar", 6), 0x85944171f73967e8ULL);
}

}  // namespace
