// The store's logo set read from and saved to a folder: the thermal POP
// rules, the questions and warnings, and that a set is replaced whole.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "ActiveStoreFixture.h"
#include "KW53crp/CKW53cmnCrp.h"
#include "KW53crp/CKW53cmnCrz.h"
#include "KW53crp/CKW53cmnStoreLock.h"
#include "KW53rdl/LangText.h"
#include "kw53test/OpName.h"
#include "kw53test/SampleModels.h"
#include "platform/faultyfs.h"
#include "platform/scripted_driver.h"
#include "platform/winerror.h"
#include "platform/winfile.h"
#include "platform/winmsg.h"

namespace kw53test {
namespace {

namespace fs = std::filesystem;

// Runs the logo read (given folder to the store's LOGO folder) and the logo save (the other way)
// on small tagged files and compares whole folders as maps of name to bytes. The tag in each file
// tells which side it came from, so a half-replaced set shows at once. Message boxes go to a
// scripted driver that holds the expected questions and answers, and file errors or a sudden end
// of the process come from a faulty file system put in place around the call. Further tests hold
// the store's lock or take it after a killed read to check the recovery.
typedef std::map<std::string, std::string> FileSet;  // name -> bytes

std::string LogoName(int logoNo) {
    char name[32];
    // The number appears twice, padded to four and to three digits: 7 gives "FILE0007.007".
    std::snprintf(name, sizeof name, "FILE%04d.%03d", logoNo, logoNo);
    return name;
}

// The logos given, each holding "<tag> <number>".
FileSet Logos(const char* pszTag, std::initializer_list<int> logoNos) {
    FileSet set;
    // Logos("store", {1, 7}) gives FILE0001.001 with "store 1" and FILE0007.007 with "store 7".
    for (int n : logoNos) set[LogoName(n)] = std::string(pszTag) + " " + std::to_string(n);
    return set;
}

// The model's logo set is 1, 2 and 7; 7 is the thermal POP logo.
class LogoFiles : public ActiveStoreFixture {
protected:
    void SetUp() override {
        // The base class must run first, since the definition file edited below has to be there.
        ActiveStoreFixture::SetUp();
        const std::string def = DefinitionFile(kDemoReg);
        std::string text = ReadDiskFile(def);
        const std::size_t at = text.find("List = 1, 2, 3");
        ASSERT_NE(at, std::string::npos);
        // 14 is the length of the text searched for. The new text is just as long, so only the
        // last logo number changes, from 3 to 7.
        text.replace(at, 14, "List = 1, 2, 7");
        WriteDiskFile(def, text);
        fs::create_directories(Folder());

        CLangTextTable& texts = CLangTextTable::Current();
        // The table is reached through Current() and outlives the test, so it is emptied here and
        // again in TearDown; otherwise texts would pass from one test to the next.
        texts.Clear();
        texts.SetText("KW53crp", "CRDS_TOOL_TITLE", "Logo Files");
        texts.SetText("KW53crp", "CRDS_WRN_NOTHERMALPOP", "No thermal POP logo: %s");
        texts.SetText("KW53crp", "CRDS_MSG_C_DELETETHERMALPOP", "Delete %s?");
        // Makes whatever the driver reports as a failure a failure of the running test.
        m_ui.SetFailureSink([](const CString& failure) { ADD_FAILURE() << failure.GetString(); });
    }
    void TearDown() override {
        m_ui.VerifyAllUsed();
        CLangTextTable::Current().Clear();
        ActiveStoreFixture::TearDown();
    }

    std::string Folder() const { return m_root.File("logos"); }

    // Makes folder hold exactly the files of set.
    static void Put(const std::string& folder, const FileSet& set) {
        fs::create_directories(folder);
        for (const auto& e : fs::directory_iterator(folder)) {
            fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add);
            fs::remove_all(e.path());
        }
        for (const auto& [name, bytes] : set) WriteDiskFile(folder + "/" + name, bytes);
    }
    // Every file of folder, strays included.
    static FileSet Held(const std::string& folder) {
        FileSet set;
        for (const auto& e : fs::directory_iterator(folder)) {
            // An entry that is not a regular file still shows up in a comparison but is not
            // opened; opening a FIFO to read would wait for a writer.
            set[e.path().filename().string()] = e.is_regular_file() ? ReadDiskFile(e.path().string()) : "<not a file>";
        }
        return set;
    }
    static void MakeReadOnly(const std::string& path) { chmod(path.c_str(), 0444); }

    int Read(CKW53cmnCrp& doc) { return doc.ReadLogoFile(Folder().c_str()); }
    int Save(CKW53cmnCrp& doc, int withThermalPop) { return doc.SaveLogoFile(Folder().c_str(), withThermalPop); }

    plat::ScriptedDriver m_ui;
    // Must stay below m_ui: members are destroyed in reverse order, so the scope that points to
    // the driver ends before the driver does.
    plat::ScopedUiDriver m_useUi{&m_ui};
};

TEST_F(LogoFiles, SaveWritesTheWholeSetOverOlderFiles) {
    Put(LogoDir(), Logos("store", {1, 2, 7}));
    // The folder lacks logo 2, so one save has to add a file as well as replace two.
    Put(Folder(), Logos("older", {1, 7}));
    CKW53cmnCrp doc;
    ASSERT_EQ(Save(doc, 1), 1) << doc.GetErrorText().GetString();
    EXPECT_EQ(Held(Folder()), Logos("store", {1, 2, 7}));
    EXPECT_TRUE(m_ui.GetMessageBoxes().empty());
}

TEST_F(LogoFiles, SaveWithoutThermalPopAsksBeforeDeletingAnOlderOne) {
    struct Case {
        const char* pszName;
        bool bOlderPop;
        // Not used when bOlderPop is false, since no message box is expected then.
        int nAnswer;
        FileSet after;
    };
    const Case cases[] = {
        {"no older thermal POP logo: no question", false, 0, Logos("store", {1, 2})},
        {"Yes deletes it", true, IDYES, Logos("store", {1, 2})},
        {"No keeps it", true, IDNO, [] {
             FileSet s = Logos("store", {1, 2});
             s[LogoName(7)] = "older 7";
             return s;
         }()},
    };
    Put(LogoDir(), Logos("store", {1, 2, 7}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Without an older thermal POP logo the folder also lacks logo 2, so the save adds that
        // one and still asks nothing.
        Put(Folder(), c.bOlderPop ? Logos("older", {1, 2, 7}) : Logos("older", {1}));
        if (c.bOlderPop) {
            m_ui.ExpectMessageBox(c.nAnswer)
                .WithType(0x24)
                .WithCaption("Logo Files")
                .WithText(("Delete " + Folder() + "/" + LogoName(7) + "?").c_str());
        }
        CKW53cmnCrp doc;
        EXPECT_EQ(Save(doc, 0), 1) << doc.GetErrorText().GetString();
        EXPECT_EQ(Held(Folder()), c.after);
        // Checked in each round, so a question that was not asked is reported under its own case
        // and not only in TearDown.
        EXPECT_TRUE(m_ui.VerifyAllUsed());
    }
}

TEST_F(LogoFiles, ReadReplacesTheStoresSet) {
    Put(LogoDir(), Logos("store", {1, 2, 7}));
    Put(Folder(), Logos("new", {1, 2, 7}));
    CKW53cmnCrp doc;
    ASSERT_EQ(Read(doc), 1) << doc.GetErrorText().GetString();
    EXPECT_EQ(Held(LogoDir()), Logos("new", {1, 2, 7}));
    EXPECT_EQ(Held(Folder()), Logos("new", {1, 2, 7})) << "the source folder is only read";
    EXPECT_TRUE(m_ui.GetMessageBoxes().empty());
}

TEST_F(LogoFiles, ReadWithoutThermalPopCopiesTheOthersAndWarns) {
    Put(LogoDir(), Logos("store", {1, 2, 7}));
    Put(Folder(), Logos("new", {1, 2}));
    // The warning names the store's copy, the one that stays in use, and not the path in the
    // source folder where the logo is missing.
    m_ui.ExpectMessageBox(IDOK)
        .WithType(0x30)
        .WithCaption("Logo Files")
        .WithText(("No thermal POP logo: " + LogoDir() + "/" + LogoName(7)).c_str());
    CKW53cmnCrp doc;
    EXPECT_EQ(Read(doc), 1) << doc.GetErrorText().GetString();
    FileSet expected = Logos("new", {1, 2});
    // The old thermal POP logo stays beside the new logos 1 and 2, and the read still gives 1.
    expected[LogoName(7)] = "store 7";
    EXPECT_EQ(Held(LogoDir()), expected);
}

TEST_F(LogoFiles, ReadWithAnyOtherLogoMissingCopiesNothing) {
    // Logo 2 is the telling case: a read that copied file by file would have replaced logo 1
    // before it found that 2 is missing.
    for (int missing : {1, 2}) {
        SCOPED_TRACE(missing);
        Put(LogoDir(), Logos("store", {1, 2, 7}));
        Put(Folder(), missing == 1 ? Logos("new", {2, 7}) : Logos("new", {1, 7}));
        CKW53cmnCrp doc;
        EXPECT_EQ(Read(doc), 0);
        EXPECT_NE(doc.GetErrorText().Find(LogoName(missing).c_str()), -1) << doc.GetErrorText().GetString();
        EXPECT_EQ(Held(LogoDir()), Logos("store", {1, 2, 7}));
    }
    EXPECT_TRUE(m_ui.GetMessageBoxes().empty());
}

// Only a thermal POP logo that is missing may be left out; one that is
// there and cannot be copied fails the set, which stays as it was.
TEST_F(LogoFiles, ThermalPopThatCannotBeCopiedFailsTheWholeSet) {
    struct Case {
        const char* pszName;
        bool bRead;
        std::function<void()> fnBreak;
        bool bDiskFull;
    };
    const Case cases[] = {
        {"read: the store's copy is read-only", true,
         [this] { MakeReadOnly(LogoDir() + "/" + LogoName(7)); }, false},
        {"read: the source is a FIFO", true,
         [this] {
             fs::remove(Folder() + "/" + LogoName(7));
             mkfifo((Folder() + "/" + LogoName(7)).c_str(), 0644);
         },
         false},
        {"read: the disk is full", true, [] {}, true},
        {"save: the folder's copy is read-only", false,
         [this] { MakeReadOnly(Folder() + "/" + LogoName(7)); }, false},
        {"save: the disk is full", false, [] {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The set that gets replaced is the store's for a read and the folder's for a save; the
        // source is tagged "new" in both directions.
        const FileSet storeSet = c.bRead ? Logos("store", {1, 2, 7}) : Logos("new", {1, 2, 7});
        const FileSet folderSet = c.bRead ? Logos("new", {1, 2, 7}) : Logos("older", {1, 2, 7});
        Put(LogoDir(), storeSet);
        Put(Folder(), folderSet);
        c.fnBreak();
        // Taken after fnBreak, so the comparison at the end starts from the state the call really
        // met.
        const FileSet before = c.bRead ? Held(LogoDir()) : Held(Folder());
        CKW53cmnCrp doc;
        int nResult = -1;
        {
            // The faults last only for this block; the checks after it work on the undisturbed
            // file system.
            plat::FaultyFileSystem faulty;
            plat::ScopedFileSystem use(&faulty);
            // Limited to the name of logo 7, so the copies of 1 and 2 can succeed; the check of
            // the target shows that they do not stay there.
            if (c.bDiskFull) faulty.FailAll(plat::Op::Copy, ERROR_DISK_FULL, LogoName(7).c_str());
            nResult = c.bRead ? Read(doc) : Save(doc, 1);
        }
        EXPECT_EQ(nResult, 0);
        EXPECT_NE(doc.GetErrorText().Find(LogoName(7).c_str()), -1) << doc.GetErrorText().GetString();
        EXPECT_EQ(c.bRead ? Held(LogoDir()) : Held(Folder()), before);
    }
    EXPECT_TRUE(m_ui.GetMessageBoxes().empty());
}

// Whichever file step fails, the target folder holds the old set or the
// whole new one, byte for byte, and none of the files made on the way.
TEST_F(LogoFiles, AFailureAtAnyFileStepLeavesTheOldSetOrTheNewOne) {
    FileSet oldSet = Logos("old", {1, 7});  // 2 is new: a failure must take it away again
    for (bool bRead : {true, false}) {
        const std::string target = bRead ? LogoDir() : Folder();
        const std::string source = bRead ? Folder() : LogoDir();
        int nFailures = 0;
        for (plat::Op op : {plat::Op::Stat, plat::Op::Open, plat::Op::Read, plat::Op::Write, plat::Op::Flush,
                            plat::Op::Close, plat::Op::Copy, plat::Op::Rename, plat::Op::Remove}) {
            // Fails the first call of op, then the second, and so on, with fresh folders each
            // time. If an operation makes three renames, n = 1 to 3 each hit one; n = 4 hits none,
            // so that run must succeed and ends the walk for this op.
            for (unsigned n = 1;; ++n) {
                // Both folders are filled before the faulty file system is in use, so these steps
                // do not count towards n.
                Put(target, oldSet);
                Put(source, Logos("new", {1, 2, 7}));
                plat::FaultyFileSystem faulty;
                CKW53cmnCrp doc;
                int nResult = -1;
                {
                    plat::ScopedFileSystem use(&faulty);
                    faulty.FailNth(op, n, ERROR_DISK_FULL);
                    nResult = bRead ? Read(doc) : Save(doc, 1);
                }
                // No call was made to fail, so n is past the last call of this kind.
                if (faulty.Failures(op) == 0) {
                    EXPECT_EQ(nResult, 1) << doc.GetErrorText().GetString();
                    break;
                }
                ++nFailures;
                SCOPED_TRACE(std::string(bRead ? "read, " : "save, ") + OpName(op) + " call " + std::to_string(n) +
                             " fails");
                FileSet held = Held(target);
                // Only the removal of a spare copy after the set is in place
                // may leave that copy behind.
                if (op == plat::Op::Remove && nResult == 1) {
                    // Spare copies have names that begin with "LGO". They are forgiven only when a
                    // removal failed and the call still gave 1; in the other cases a leftover
                    // makes the comparison below fail.
                    std::erase_if(held, [](const auto& e) { return e.first.rfind("LGO", 0) == 0; });
                }
                // The result has to match the disk: 1 means the new set, 0 the old one, in which
                // logo 2 must be absent again.
                EXPECT_EQ(held, nResult == 1 ? Logos("new", {1, 2, 7}) : oldSet);
                if (nResult == 0) {
                    EXPECT_FALSE(doc.GetErrorText().IsEmpty());
                }
                EXPECT_EQ(Held(source), Logos("new", {1, 2, 7}));
            }
        }
        // Guards against a walk that ends early: if the calls did not pass through the faulty file
        // system, each op would stop at n = 1 and the test would prove nothing.
        EXPECT_GT(nFailures, 20) << "the walk reached the copies and renames";
    }
}

TEST_F(LogoFiles, TextsWithOtherPlaceholdersAreShownWithThePathBelow) {
    const std::string pop = LogoDir() + "/" + LogoName(7);
    struct Case {
        const char* pszText;
        std::string shown;
    };
    // A text is filled in only when its sole placeholder is one plain %s; %% beside it becomes a
    // single percent sign. With none, two, or another kind such as %d or %-5s, the text is shown
    // as it stands and the path follows on a new line.
    const Case cases[] = {
        {"Missing: %s", "Missing: " + pop},
        {"100%% missing: %s", "100% missing: " + pop},
        {"Missing: %d", "Missing: %d\n" + pop},
        {"%s is not %s", "%s is not %s\n" + pop},
        {"Missing%n: %s", "Missing%n: %s\n" + pop},
        {"Missing: %-5s", "Missing: %-5s\n" + pop},
        {"Missing", "Missing\n" + pop},
    };
    // Logo 7 is missing from the source, so each read below gives the warning. Reading leaves the
    // folder unchanged, so one filling serves all cases.
    Put(Folder(), Logos("new", {1, 2}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszText);
        CLangTextTable::Current().SetText("KW53crp", "CRDS_WRN_NOTHERMALPOP", c.pszText);
        m_ui.ExpectMessageBox(IDOK).WithType(0x30);
        CKW53cmnCrp doc;
        EXPECT_EQ(Read(doc), 1);
        ASSERT_FALSE(m_ui.GetMessageBoxes().empty());
        // The driver keeps the boxes of earlier cases too, so the newest is the last.
        EXPECT_EQ(std::string(m_ui.GetMessageBoxes().back().request.strText.GetString()), c.shown);
    }

    CLangTextTable::Current().SetText("KW53crp", "CRDS_MSG_C_DELETETHERMALPOP", "Delete %d?");
    // The reads above left logos 1 and 2 in the LOGO folder, and this save needs them. The older
    // logo 7 brings up the question, whose path is the one in the target folder.
    Put(Folder(), Logos("older", {7}));
    m_ui.ExpectMessageBox(IDNO).WithType(0x24);
    CKW53cmnCrp doc;
    EXPECT_EQ(Save(doc, 0), 1);
    EXPECT_EQ(std::string(m_ui.GetMessageBoxes().back().request.strText.GetString()),
              "Delete %d?\n" + Folder() + "/" + LogoName(7));
}

TEST_F(LogoFiles, WithoutAUsableStoreOrFolderNothingIsCopied) {
    struct Case {
        const char* pszName;
        std::function<void()> fnBreak;
        // Null and "" differ: null takes the test's folder, while "" is handed to the calls as it
        // is.
        const char* pszFolder;  // the folder argument; null: the test's folder
    };
    const Case cases[] = {
        {"no active store", [this] { RunSql("DELETE FROM setting WHERE key = 'active_store_no'"); },
         nullptr},
        {"the LOGO folder cannot be made", [this] {
             fs::remove_all(LogoDir());
             WriteDiskFile(LogoDir(), "a file in the way");
         },
         nullptr},
        {"the definition cannot be read", [this] { WriteDiskFile(DefinitionFile(kDemoReg), "[Nonsense]\n"); },
         nullptr},
        {"no folder given", [] {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        Put(Folder(), Logos("new", {1, 2, 7}));
        // An earlier case may have put a file where this folder belongs, and Put could not make
        // the folder over it.
        fs::remove_all(LogoDir());
        Put(LogoDir(), Logos("store", {1, 2, 7}));
        c.fnBreak();
        // After the second case LogoDir() is a file and cannot be listed; the comparison at the
        // end is skipped for the same reason.
        const FileSet storeBefore = fs::is_directory(LogoDir()) ? Held(LogoDir()) : FileSet{};
        const std::string folder = c.pszFolder ? c.pszFolder : Folder();
        CKW53cmnCrp doc;
        EXPECT_EQ(doc.ReadLogoFile(folder.c_str()), 0);
        EXPECT_FALSE(doc.GetErrorText().IsEmpty());
        EXPECT_EQ(doc.SaveLogoFile(folder.c_str(), 1), 0);
        EXPECT_FALSE(doc.GetErrorText().IsEmpty());
        EXPECT_EQ(Held(Folder()), Logos("new", {1, 2, 7}));
        if (fs::is_directory(LogoDir())) {
            EXPECT_EQ(Held(LogoDir()), storeBefore);
        }
        // Gives the next case a store without this one's damage.
        Restart();
    }
    EXPECT_TRUE(m_ui.GetMessageBoxes().empty());
}

}  // namespace
}  // namespace kw53test

namespace kw53test {
namespace {

// While another holder has the store's lock, neither the logo operations
// nor the CRZ save touch anything.
TEST_F(LogoFiles, AStoreInUseIsLeftAlone) {
    Put(LogoDir(), Logos("store", {1, 2, 7}));
    Put(Folder(), Logos("new", {1, 2, 7}));
    const std::string crz = m_root.File("out/held.crz");
    // Share mode 0 refuses every other open of the lock file until this handle is closed, so the
    // test plays the other holder within its own process. OPEN_ALWAYS makes the file if it is not
    // there yet.
    HANDLE hHeld = CreateFileA((SideDir(1, false) + "/KW53.LCK").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                               OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(hHeld, INVALID_HANDLE_VALUE);
    CKW53cmnCrp doc;
    EXPECT_EQ(Read(doc), 0);
    EXPECT_NE(doc.GetErrorText().Find("in use"), -1) << doc.GetErrorText().GetString();
    EXPECT_EQ(Save(doc, 1), 0);
    EXPECT_NE(doc.GetErrorText().Find("in use"), -1) << doc.GetErrorText().GetString();
    CKW53cmnCrz crzDoc;
    EXPECT_EQ(crzDoc.SaveCrzFile(crz.c_str(), 1, 10), 0);
    EXPECT_NE(crzDoc.GetErrorText().Find("in use"), -1) << crzDoc.GetErrorText().GetString();
    CloseHandle(hHeld);

    EXPECT_EQ(Held(LogoDir()), Logos("store", {1, 2, 7}));
    EXPECT_EQ(Held(Folder()), Logos("new", {1, 2, 7}));
    EXPECT_FALSE(fs::exists(crz));
    // The lock file itself was not deleted, so it is the open handle that holds the store and not
    // the presence of the file.
    EXPECT_EQ(Read(doc), 1) << "the lock goes with its holder";
}

// A read killed at every rename, removal and sync, then the next operation
// on the store: the LOGO folder holds the old set or the new one, nothing
// beside it, and one line says what was finished or undone.
TEST_F(LogoFiles, AKilledReadIsFinishedOrUndoneByTheNextOperation) {
    const FileSet oldSet = Logos("old", {1, 7});
    const FileSet newSet = Logos("new", {1, 2, 7});
    int nCrashes = 0;
    for (plat::Op op : {plat::Op::Rename, plat::Op::Remove, plat::Op::SyncDir, plat::Op::Write}) {
        for (unsigned n = 1;; ++n) {
            SCOPED_TRACE(std::string(OpName(op)) + " call " + std::to_string(n) + " ends the process");
            // Ends the test if the read never gets through without a crash; otherwise the loop
            // would have no bound.
            ASSERT_LT(n, 100u);
            Put(LogoDir(), oldSet);
            Put(Folder(), newSet);
            // The child works on the same disk but has its own memory, so its end leaves the files
            // as a killed program would, while the parent lives on to check them.
            const pid_t pid = ::fork();
            if (pid == 0) {
                plat::FaultyFileSystem faulty;
                faulty.CrashAtNth(op, n);
                plat::ScopedFileSystem use(&faulty);
                CKW53cmnCrp doc;
                // _exit skips destructors and the test framework's own ending in the child. The
                // code tells the parent what happened: 0 for a read that succeeded, 1 for one that
                // failed, kCrashExitCode for the planned end.
                _exit(Read(doc) == 1 ? 0 : 1);
            }
            int status = 0;
            ::waitpid(pid, &status, 0);
            ASSERT_TRUE(WIFEXITED(status));
            // Notices given in the child are lost with it, so the difference taken below counts
            // only those of the recovery.
            const std::size_t nNotices = m_ui.GetNotices().size();
            {
                CKW53cmnStoreLock next;
                // Taking the lock is the "next operation": an empty text means it was taken, and
                // the unfinished read must be settled by then. The block ends before the checks,
                // so the lock object is gone when the next round starts its own read.
                ASSERT_TRUE(next.Take(1, MainteDir().c_str()).IsEmpty());
            }
            const FileSet held = Held(LogoDir());
            EXPECT_TRUE(held == oldSet || held == newSet);
            EXPECT_FALSE(fs::exists(SideDir(1, false) + "/KW53.INT"));
            // The child got through without reaching call n, so the set must be the new one and
            // the walk for this op is over.
            if (WEXITSTATUS(status) == 0) {
                EXPECT_EQ(held, newSet);
                break;
            }
            // A read that gave up with 0 instead of being cut off would show here as exit code 1.
            EXPECT_EQ(WEXITSTATUS(status), plat::FaultyFileSystem::kCrashExitCode);
            ++nCrashes;
            // None is allowed as well, since a crash may come at a point where nothing has to be
            // finished or undone.
            EXPECT_LE(m_ui.GetNotices().size() - nNotices, 1u);
        }
    }
    EXPECT_GT(nCrashes, 5);
}

// Saving without the thermal POP logo needs no folder when nothing is left
// to copy, and a stale thermal POP logo that cannot be deleted does not
// fail a set that was written: the leftover is told in one line.
TEST_F(LogoFiles, SaveGivesOneForAnEmptySetAndForAStalePopLogoThatStays) {
    Put(LogoDir(), Logos("store", {1, 2, 7}));
    {
        const std::string def = DefinitionFile(kDemoReg);
        std::string text = ReadDiskFile(def);
        const std::size_t at = text.find("List = 1, 2, 7");
        ASSERT_NE(at, std::string::npos);
        // Leaves the thermal POP logo as the only one in the list, so a save without it has
        // nothing to copy. The variable text keeps the full list, which is written back at the end
        // of the block.
        WriteDiskFile(def, text.substr(0, at) + "List = 7" + text.substr(at + 14));
        CKW53cmnCrp doc;
        EXPECT_EQ(doc.SaveLogoFile(m_root.File("missing").c_str(), 0), 1) << doc.GetErrorText().GetString();
        EXPECT_FALSE(fs::exists(m_root.File("missing")));
        EXPECT_EQ(doc.SaveLogoFile(m_root.File("missing").c_str(), 1), 0) << "a logo to copy needs the folder";
        WriteDiskFile(def, text);
    }
    Put(Folder(), Logos("older", {1, 2, 7}));
    m_ui.ExpectMessageBox(IDYES).WithType(0x24);
    plat::FaultyFileSystem faulty;
    // Only the removal of logo 7 is refused. The user has said yes, so the older file stays
    // against the answer and the save must still give 1.
    faulty.FailAll(plat::Op::Remove, ERROR_ACCESS_DENIED, LogoName(7).c_str());
    CKW53cmnCrp doc;
    {
        plat::ScopedFileSystem use(&faulty);
        EXPECT_EQ(Save(doc, 0), 1) << doc.GetErrorText().GetString();
    }
    FileSet expected = Logos("store", {1, 2});
    expected[LogoName(7)] = "older 7";
    EXPECT_EQ(Held(Folder()), expected);
    // The count covers the whole test, so the saves to the missing folder must not have given a
    // notice either.
    ASSERT_EQ(m_ui.GetNotices().size(), 1u);
    // rfind with position 0 gives 0 only if the notice begins with this text; what follows the
    // path is left open.
    EXPECT_EQ(std::string(m_ui.GetNotices()[0].GetString()).rfind("kept " + Folder() + "/" + LogoName(7), 0), 0u)
        << m_ui.GetNotices()[0].GetString();
}

}  // namespace
}  // namespace kw53test
