// The operations of kw53 driven without the command line: a request in, the
// result as data out, nothing printed and no question asked.
#include <sys/stat.h>

#include <filesystem>
#include <cctype>
#include <functional>

#include "ArchiveSupport.h"
#include "HostCodePage.h"
#include "HostFixture.h"
#include "HostLibraries.h"
#include "ops/CheckOps.h"
#include "ops/CrpOps.h"
#include "ops/CsvLookOps.h"
#include "ops/CsvOps.h"
#include "ops/DefaultOps.h"
#include "ops/EditOps.h"
#include "ops/LocationOps.h"
#include "ops/LogoOps.h"
#include "ops/MergeOps.h"
#include "ops/SettingsOps.h"
#include "ops/StampOps.h"
#include "ops/StoreOps.h"
#include "platform/scripted_driver.h"

namespace kw53test {
namespace {

using namespace kw53host;

// A data root made by kw53 init --sample, with the libraries pointed at it
// as a front end points them before it calls an operation. A user that is
// told nothing is expected: an operation that asks would fail the test.
class HostOperations : public HostFixture {
protected:
    // The base class goes first, since the context is filled from the root it provides; the
    // libraries are prepared last, when the context has its root and its streams.
    void SetUp() override {
        HostFixture::SetUp();
        m_ctx.m_strDataRoot = Root();
        // Both streams end in one buffer that TearDown expects to be empty, so a warning from
        // PrepareLibraries fails the test too.
        m_ctx.m_pOut = &m_printed;
        m_ctx.m_pErr = &m_printed;
        PrepareLibraries(m_ctx, true);
        // What the scripted driver finds wrong, such as a question without an answer in the
        // script, becomes a failure of the running test. ADD_FAILURE does not stop the test, so
        // its later checks still run.
        m_ui.SetFailureSink([](const CString& failure) { ADD_FAILURE() << failure.GetString(); });
    }
    void TearDown() override {
        EXPECT_EQ(m_printed.str(), "") << "the setup printed";
        // A scripted answer left over means that the dialog or question it was meant for did not
        // come up.
        EXPECT_TRUE(m_ui.VerifyAllUsed()) << "an answer the test gave was not asked for";
        // Tests that expect a message box set m_bAsks first; without it a question fails the test
        // even if it was answered.
        if (!m_bAsks) {
            EXPECT_TRUE(m_ui.GetMessageBoxes().empty()) << "an operation asked a question";
        }
    }

    // Only the session part reaches the operations.
    const ops::OpSession& Session() const { return m_ctx; }

    HostContext m_ctx;
    std::ostringstream m_printed;
    plat::ScriptedDriver m_ui;
    // Declared after m_ui, whose address it takes: members are destroyed in reverse order, so the
    // driver is uninstalled while it still exists.
    plat::ScopedUiDriver m_useUi{&m_ui};
    bool m_bAsks = false;  // the test expects a question
};

// Each line gets its own line end, so no failures give an empty string and one failure gives its
// text plus "\n"; the expected values in the tests are written that way.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

TEST_F(HostOperations, StoreListGivesEachStoreWithItsModelsAndTheActiveOne) {
    const ops::StoreListResult result = ops::ListStores(Session());
    ASSERT_TRUE(result.Ok()) << Joined(result.m_failures);
    ASSERT_EQ(result.stores.size(), 2u);
    const ops::StoreEntry& first = result.stores[0];
    EXPECT_EQ(first.nStoreNo, 1);
    EXPECT_EQ(first.strName, "Demo store");
    EXPECT_EQ(first.strRegModel, "DEMO-REG");
    EXPECT_EQ(first.strOesModel, "DEMO-OES");
    EXPECT_TRUE(first.bActive);
    EXPECT_EQ(result.stores[1].strRegModel, "DEMO-REG-AR");
    // A side that a store lacks is told by an empty model name, not by a failure.
    EXPECT_EQ(result.stores[1].strOesModel, "") << "store 2 has no order-entry side";
    EXPECT_FALSE(result.stores[1].bActive);
}

// The list is flattened into one string so that a single comparison covers the numbers, the names,
// the order and the absence of further models.
TEST_F(HostOperations, ModelListGivesEveryInstalledModel) {
    const ops::ModelListResult result = ops::ListModels(Session());
    ASSERT_TRUE(result.Ok()) << Joined(result.m_failures);
    std::string models;
    for (const ops::ModelEntry& m : result.models) {
        models += (m.bRegister ? "reg " : "oes ") + std::to_string(m.nModelNo) + " " + m.strName + "\n";
    }
    EXPECT_EQ(models, "reg 101 DEMO-REG\nreg 102 DEMO-REG-AR\noes 201 DEMO-OES\n");
}

// The cases depend on their order: the first adds store 3, and the second is refused because it is
// there. The last one shows that a register model is not accepted by name for the order-entry
// side.
TEST_F(HostOperations, AddStoreAddsOnceAndRefusesWhatItCannotAdd) {
    struct Case {
        ops::StoreAddRequest request;
        const char* why;  // empty: added
    };
    for (const Case& c : std::vector<Case>{
             {{3, "Third", "DEMO-REG", "DEMO-OES"}, ""},
             {{3, "Again", "DEMO-REG", ""}, "store 3 exists: nothing changed"},
             {{4, "Fourth", "NO-SUCH", ""}, "no register model named NO-SUCH (kw53 model list shows them)"},
             {{4, "Fourth", "DEMO-REG", "DEMO-REG"},
              "no order-entry model named DEMO-REG (kw53 model list shows them)"},
         }) {
        const ops::OpResult result = ops::AddStore(Session(), c.request);
        // An empty reason means that no failure is expected, so the joined text must be empty;
        // otherwise it must be exactly the one reason.
        EXPECT_EQ(Joined(result.m_failures), *c.why ? std::string(c.why) + "\n" : "") << c.request.strName;
    }
    const ops::StoreListResult list = ops::ListStores(Session());
    // Two stores of the sample and the one added: the three refused requests have left no entry.
    ASSERT_EQ(list.stores.size(), 3u);
    EXPECT_EQ(list.stores[2].strName, "Third");
    EXPECT_EQ(list.stores[2].strOesModel, "DEMO-OES");
}

TEST_F(HostOperations, UseStoreMakesItTheActiveStore) {
    ASSERT_TRUE(ops::UseStore(Session(), 2).Ok());
    const ops::StoreListResult list = ops::ListStores(Session());
    ASSERT_EQ(list.stores.size(), 2u);
    EXPECT_FALSE(list.stores[0].bActive);
    EXPECT_TRUE(list.stores[1].bActive);
    // A path of the active store is now one of store 2.
    const ops::PathResult path = ops::SidePath(Session(), {0, false, ops::SidePlace::Mainte});
    // The request gave store number 0, which stands for the active store, so the path follows the
    // switch to store 2.
    EXPECT_EQ(path.strPath, Root() + "/ECRDATA/STORE0002/REG/MAINTE");
}

// Covers places under the store's own folder as well as the two default places, which lie under
// the model's folder and carry the model's name instead of a store number.
TEST_F(HostOperations, SidePathGivesEachPlaceAndCreatesNothing) {
    const auto before = Snapshot();
    struct Case {
        bool bOes;
        ops::SidePlace place;
        std::string path;
    };
    for (const Case& c : std::vector<Case>{
             {false, ops::SidePlace::Mainte, "/ECRDATA/STORE0001/REG/MAINTE"},
             {false, ops::SidePlace::Logo, "/ECRDATA/STORE0001/REG/LOGO"},
             {false, ops::SidePlace::Xz, "/ECRDATA/STORE0001/REG/XZ"},
             {false, ops::SidePlace::UserData, "/ECRDATA/STORE0001/REG/USERDATA.INI"},
             {false, ops::SidePlace::Default, "/MODELS/REG/DEMO-REG/DEFAULT"},
             {false, ops::SidePlace::DefaultLogo, "/MODELS/REG/DEMO-REG/LOGO"},
             {true, ops::SidePlace::Mainte, "/ECRDATA/STORE0001/OES/MAINTE"},
         }) {
        const ops::PathResult result = ops::SidePath(Session(), {1, c.bOes, c.place});
        EXPECT_TRUE(result.Ok()) << Joined(result.m_failures);
        EXPECT_EQ(result.strPath, Root() + c.path);
    }
    // Asking for a path must not make the folder or file it names.
    EXPECT_EQ(ChangesSince(before), "");
}

// Three operations are asked for the same missing side and must give the same words, with their
// result fields left empty so that a caller cannot take a half-filled result for an answer.
TEST_F(HostOperations, ASideThatDoesNotExistIsAFailureWithItsReason) {
    struct Case {
        int nStoreNo;
        bool bOes;
        const char* why;
    };
    for (const Case& c : std::vector<Case>{
             {9, false, "store 9 does not exist (kw53 store list shows them)\n"},
             {2, true, "store 2 has no order-entry side\n"},
         }) {
        const ops::PathResult path = ops::SidePath(Session(), {c.nStoreNo, c.bOes, ops::SidePlace::Xz});
        EXPECT_EQ(Joined(path.m_failures), c.why);
        EXPECT_EQ(path.strPath, "");
        const ops::DefaultCopyResult copy =
            ops::CopyDefaults(Session(), {ops::DefaultKind::PgmFiles, c.nStoreNo, c.bOes, ops::kAllFiles, true});
        EXPECT_EQ(Joined(copy.m_failures), c.why);
        EXPECT_TRUE(copy.files.empty());
        // The two flags select the sides, register first and then order entry; here exactly one is
        // set, so that the missing side is asked for by itself.
        const ops::StampResult stamp = ops::Stamp(Session(), {c.nStoreNo, !c.bOes, c.bOes});
        EXPECT_EQ(Joined(stamp.m_failures), c.why);
        EXPECT_TRUE(stamp.sides.empty());
    }
}

// The number goes into the name with leading zeros: program file 36 gives 036, logo 3 gives 0003
// and again 003. The logo's name is asked for a store, so an unknown store is a failure here.
TEST_F(HostOperations, FileAndLogoNames) {
    EXPECT_EQ(ops::PgmFileName(Session(), 36).strPath, "FILE036P.TXT");
    EXPECT_EQ(ops::LogoFileName(Session(), 0, 3).strPath, "FILE0003.003");
    EXPECT_EQ(Joined(ops::LogoFileName(Session(), 7, 3).m_failures),
              "store 7 does not exist (kw53 store list shows them)\n");
}

// Keeps the order of the result, which the tests compare along with the states.
std::string States(const ops::DefaultCopyResult& result) {
    std::string states;
    for (const ops::CopiedFile& f : result.files) {
        // The last branch takes whatever is not one of the three states named before it.
        const char* state = f.state == ops::CopyState::Copied ? "copied"
                            : f.state == ops::CopyState::Kept ? "kept"
                            : f.state == ops::CopyState::NoDefault ? "no default"
                                                                 : "failed";
        states += std::to_string(f.nNo) + " " + f.strName + " " + state + "\n";
    }
    return states;
}

TEST_F(HostOperations, CopyDefaultsGivesEachFileItsState) {
    // With this file gone and the last field of the request false, file 4 is the one file to be
    // copied and the seven others are kept.
    std::filesystem::remove(Mainte() + "FILE004P.TXT");
    const ops::DefaultCopyResult result =
        ops::CopyDefaults(Session(), {ops::DefaultKind::PgmFiles, 0, false, ops::kAllFiles, false});
    // Keeping a file that is already there is not a failure: the result is Ok although seven of
    // the eight files were not copied.
    EXPECT_TRUE(result.Ok()) << Joined(result.m_failures);
    EXPECT_EQ(result.strSide, "store 1 register");
    EXPECT_EQ(result.strFolder, Root() + "/ECRDATA/STORE0001/REG/MAINTE");
    // The files left as they are are known before the copy, the copied ones
    // once it is read back.
    EXPECT_EQ(States(result),
              "3 FILE003P.TXT kept\n6 FILE006P.TXT kept\n12 FILE012P.TXT kept\n36 FILE036P.TXT kept\n"
              "41 FILE041P.TXT kept\n42 FILE042P.TXT kept\n50 FILE050P.TXT kept\n4 FILE004P.TXT copied\n");
    EXPECT_EQ(result.Count(ops::CopyState::Kept), 7);
    // The copy must have the text of the model's default, not merely exist.
    EXPECT_EQ(Read(Mainte() + "FILE004P.TXT"), Read(Default() + "FILE004P.TXT"));
}

TEST_F(HostOperations, ACopyThatFailsNamesTheFileAndWhy) {
    // The request below has its last field true, so the existing file is to be replaced. With
    // false it would be kept, as in the test above, and the read-only file would not matter.
    MakeReadOnly(Mainte() + "FILE004P.TXT");
    const ops::DefaultCopyResult result =
        ops::CopyDefaults(Session(), {ops::DefaultKind::PgmFiles, 1, false, 4, true});
    EXPECT_EQ(States(result), "4 FILE004P.TXT failed\n");
    EXPECT_EQ(Joined(result.m_failures),
              "store 1 register: FILE004P.TXT: not copied: permission denied (read-only file)\n");
}

TEST_F(HostOperations, ANumberTheModelDoesNotListCopiesNothing) {
    const auto before = Snapshot();
    const ops::DefaultCopyResult logos = ops::CopyDefaults(Session(), {ops::DefaultKind::Logos, 1, false, 4, true});
    EXPECT_EQ(Joined(logos.m_failures), "store 1 register: no default of that number: model DEMO-REG has no logo 4\n");
    // The number is refused before a file is tried, so neither a folder nor a file entry is in the
    // result.
    EXPECT_EQ(logos.strFolder, "") << "no file was tried";
    EXPECT_TRUE(logos.files.empty());
    // The store's lock file is the one thing the operation leaves.
    EXPECT_EQ(ChangesSince(before), "new " + Root() + "/ECRDATA/STORE0001/REG/KW53.LCK\n");
}

TEST_F(HostOperations, StampGivesEverySideWithTheTimeItHolds) {
    // An empty request means the active store and both of its sides.
    const ops::StampResult result = ops::Stamp(Session(), {});
    ASSERT_TRUE(result.Ok()) << Joined(result.m_failures);
    ASSERT_EQ(result.sides.size(), 2u);
    EXPECT_EQ(result.sides[0].strSide, "store 1 order entry") << "the order the library writes them";
    EXPECT_EQ(result.sides[1].strSide, "store 1 register");
    for (const ops::StampedSide& s : result.sides) {
        EXPECT_TRUE(s.bStamped) << s.strSide;
        EXPECT_EQ(s.strFile, "FILE036P.TXT");
        // The time itself changes from run to run, so the check is for its length: 19 characters,
        // as in the sample text.
        EXPECT_EQ(s.strTime.size(), std::string("2027-01-03 01:21:14").size()) << s.strTime;
    }
}

// Every side is checked before anything is written: a side that cannot be
// stamped leaves the other one as it was, and no side is reported.
TEST_F(HostOperations, StampOfASideThatCannotBeWrittenWritesNoSide) {
    const std::string oes = Mainte("OES") + "FILE036P.TXT";
    const std::string oesBefore = Read(oes);
    // The register side is the one blocked because the library writes order entry first, as the
    // test above shows. A stamp that checked each side just before writing it would have changed
    // the order-entry file by the time it met this one.
    MakeReadOnly(Mainte() + "FILE036P.TXT");
    // With both flags false no side is singled out, so both are stamped.
    const ops::StampResult result = ops::Stamp(Session(), {1, false, false});
    EXPECT_EQ(Joined(result.m_failures),
              "store 1 register: FILE036P.TXT: permission denied (read-only file); nothing stamped\n");
    EXPECT_TRUE(result.sides.empty());
    EXPECT_EQ(Read(oes), oesBefore);
}

// The command line adds nothing to an operation's reasons but its prefix.
TEST_F(HostOperations, TheCommandLinePrintsTheOperationsReasonsAsTheyAre) {
    // Pairs a command line with the request it should turn into; the two must fail with the same
    // words.
    struct Case {
        std::vector<std::string> args;
        std::function<ops::OpResult()> fnOperation;
    };
    const std::vector<Case> cases{
        {{"stamp", "--store", "2", "--oes"}, [&] { return ops::Stamp(Session(), {2, false, true}); }},
        {{"path", "xz", "--store", "9"}, [&] { return ops::SidePath(Session(), {9, false, ops::SidePlace::Xz}); }},
        {{"logo-defaults", "4"},
         [&] { return ops::CopyDefaults(Session(), {ops::DefaultKind::Logos, 0, false, 4, false}); }},
        {{"store", "add", "5", "--name", "x", "--model", "NONE"},
         [&] { return ops::AddStore(Session(), {5, "x", "NONE", ""}); }},
    };
    for (const Case& c : cases) {
        // The operation and then the command run on the same root. This works because each request
        // is refused, so the first run leaves nothing that would change the second one's reason.
        const ops::OpResult result = c.fnOperation();
        // The command's output is compared with m_failures[0] alone, so there must be exactly one
        // reason.
        ASSERT_EQ(result.m_failures.size(), 1u) << c.args[0];
        EXPECT_EQ(Run(c.args), 1);
        // The prefix names the command without its operands: "path xz" is told as "path", but
        // "store add" is a command of two words.
        const std::string command = c.args[0] == "store" ? "store add" : c.args[0];
        EXPECT_EQ(Err(), "kw53: " + command + ": " + result.m_failures[0] + "\n");
    }
}

// The user of another front end: it hands the file dialog answers to the
// scripted driver, as a browser would show them, and notes what the
// operation asked of it.
class RecordingUser : public ops::OpUser {
public:
    // Keeps a reference to the driver, which must outlive this object.
    explicit RecordingUser(plat::ScriptedDriver& ui) : m_ui(ui) {}
    void AnswerNextFileDialog(const std::string& strPath) override {
        m_answers.push_back(strPath);
        // The answer is queued in the driver at once, so it is waiting when the operation opens
        // its file dialog.
        m_ui.ExpectFileDialog(strPath.c_str());
    }
    // These dialogs are left to the person at the screen: the test's script.
    void AnswerFileDialogAs(const std::string& strGiven, const std::string&,
                            std::shared_ptr<DialogNote> pNote) override {
        // Unlike the method above, this queues nothing in the driver: the test must call
        // ExpectFileDialog itself before the operation. The note is filled in right away, as if
        // the dialog had been shown and had taken the path given.
        m_answers.push_back(strGiven);
        pNote->bShown = true;
        pNote->strPath = strGiven;
    }
    // The steps are dropped and the template number is logged, so the test has to script the
    // clicks on the dialog.
    void AnswerDialog(unsigned nTemplateID, plat::AnsweringDriver::DialogAnswer) override {
        m_log += "dialog " + std::to_string(nTemplateID) + ";";
    }
    // Begin and End write an opening and a closing brace, so the log shows how the calls nest:
    // "progress{destroying{}}" is one stretch of destroying questions inside one progress.
    void BeginDestroyingQuestions() override { m_log += "destroying{"; }
    void EndDestroyingQuestions() override { m_log += "}"; }
    // Tells the operation how the question was answered; it does not answer the message box, which
    // takes its answer from the scripted driver. A test that plays a No must set both.
    Answer DestroyingAnswer() const override { return m_destroyingAnswer; }
    void BeginProgress() override { m_log += "progress{"; }
    void EndProgress() override { m_log += "}"; }

    plat::ScriptedDriver& m_ui;
    std::vector<std::string> m_answers;
    std::string m_log;
    Answer m_destroyingAnswer = Answer::None;
};

class HostArchiveOperations : public HostOperations {
protected:
    void SetUp() override {
        HostOperations::SetUp();
        // The operations reach the user through the session, so this must be set before a test
        // passes Session() on.
        m_ctx.m_pUser = &m_user;
    }
    std::string Work(const char* name) const { return m_work.Path() + "/" + name; }

    // Binding to m_ui here is in order because the members of the base class are constructed
    // before those of this one.
    RecordingUser m_user{m_ui};
    plat::test::TempDir m_work;
};

std::string Saved(const ops::CrpSaveResult& result) {
    std::string files;
    for (const ops::SavedFile& f : result.files) {
        // nAllRecords is negative when there is no total to tell, and " of N" is then left out:
        // "200 records" for a whole file, "5 records (5 to 9) of 200" for a part.
        files += f.strName + " " + DescribeRecords(f.count) +
                 (f.nAllRecords >= 0 ? " of " + std::to_string(f.nAllRecords) : std::string()) + "\n";
    }
    return files;
}

TEST_F(HostArchiveOperations, ASaveGivesTheFileAndTheRecordsOfEachProgramFile) {
    const ops::CrpSaveResult crp = ops::SaveCrp(Session(), {0, Work("a.crp"), false, ""});
    ASSERT_TRUE(crp.Ok()) << Joined(crp.m_failures);
    EXPECT_EQ(crp.strSide, "store 1 register");
    EXPECT_EQ(crp.nBytes, static_cast<long long>(Read(Work("a.crp")).size()));
    EXPECT_TRUE(Has(Saved(crp), "FILE004P.TXT 200 records\n")) << Saved(crp);
    // Checked before the second save, which would add to the same log.
    EXPECT_EQ(m_user.m_log, "progress{destroying{}}");

    // The range includes both ends: records 5 to 9 are five records.
    const ops::CrpSaveResult crz = ops::SaveCrz(Session(), {0, Work("z.crz"), 5, 9});
    ASSERT_TRUE(crz.Ok()) << Joined(crz.m_failures);
    EXPECT_TRUE(Has(Saved(crz), "FILE004P.TXT 5 records (5 to 9) of 200\n")) << Saved(crz);
}

TEST_F(HostArchiveOperations, TheSaveDialogGetsTheAnswerThroughTheUser) {
    // The dialog is answered with the path without its extension, while the request names the file
    // as it should end up, with .crp.
    const ops::CrpSaveResult result = ops::SaveCrp(Session(), {0, Work("b.crp"), true, Work("b")});
    ASSERT_TRUE(result.Ok()) << Joined(result.m_failures);
    // The user is given the answer as typed; the extension is added later, by the dialog.
    EXPECT_EQ(m_user.m_answers, std::vector<std::string>{Work("b")});
    ASSERT_EQ(m_ui.GetFileDialogs().size(), 1u);
    EXPECT_TRUE(m_ui.GetFileDialogs()[0].bOK);
    EXPECT_GT(FileSize(Work("b.crp")), 0) << "the dialog adds .crp";
}

// Store 2 exists, so this is not the refusal of an unknown store. The request itself is wrong,
// which m_bBadRequest tells apart from work that failed.
TEST_F(HostArchiveOperations, AnotherStoreThanTheActiveOneIsABadRequest) {
    const std::string why =
        "the archive commands work on the active store (store 1); make store 2 active first: kw53 store use 2\n";
    const ops::CrpSaveResult save = ops::SaveCrp(Session(), {2, Work("a.crp"), false, ""});
    EXPECT_TRUE(save.m_bBadRequest);
    EXPECT_EQ(Joined(save.m_failures), why);
    const ops::EditResult edit = ops::CloseEdit(Session(), 2);
    EXPECT_TRUE(edit.m_bBadRequest);
    EXPECT_EQ(Joined(edit.m_failures), why);
    // FileSize gives -1 for a file that is not there: the refused save made none.
    EXPECT_EQ(FileSize(Work("a.crp")), -1);
}

std::string Opened(const ops::CrpOpenResult& result) {
    // Indexed by the number of the state, so the order of the words must follow the order of the
    // enum; a state added in the middle would shift the words after it.
    static const char* const kStates[] = {"added", "unchanged", "replaced", "records lost", "gone", "not carried"};
    std::string files;
    for (const ops::OpenedFile& f : result.files) {
        files += f.strName + " " + kStates[static_cast<int>(f.state)] + "\n";
    }
    return files;
}

TEST_F(HostArchiveOperations, ADryRunHoldsTheFileAgainstMainteAndWritesNothing) {
    // Records 1 to 3 go into the archive, while file 4 has 200 in MAINTE: opening it would lose
    // records.
    ASSERT_TRUE(ops::SaveCrz(Session(), {0, Work("z.crz"), 1, 3}).Ok());
    // Both changes come after the save. The archive therefore still carries file 50, which now
    // counts as added, and knows nothing of file 99, which counts as not carried.
    std::filesystem::remove(Mainte() + "FILE050P.TXT");
    Write(Mainte() + "FILE099P.TXT", Read(Mainte() + "FILE003P.TXT"));
    const auto before = Snapshot();
    const ops::CrpOpenResult result = ops::OpenCrp(Session(), {0, Work("z.crz"), true});
    ASSERT_TRUE(result.Ok()) << Joined(result.m_failures);
    // A dry run that got through also reports bOpened; that nothing was written is shown by the
    // snapshot below.
    EXPECT_TRUE(result.bOpened);
    EXPECT_TRUE(Has(Opened(result), "FILE004P.TXT records lost\n")) << Opened(result);
    EXPECT_TRUE(Has(Opened(result), "FILE050P.TXT added\n")) << Opened(result);
    EXPECT_TRUE(Has(Opened(result), "FILE099P.TXT not carried\n")) << Opened(result);
    EXPECT_EQ(ChangesSince(before), "");

    const ops::CrpInfoResult info = ops::CrpInfo(Session(), Work("z.crz"));
    ASSERT_TRUE(info.Ok()) << Joined(info.m_failures);
    EXPECT_STREQ(info.contents.model.szModelName, "DEMO-REG");
    EXPECT_EQ(info.nFileSize, FileSize(Work("z.crz")));
}

// The open that would lose records asks; the answer No opens nothing.
TEST_F(HostArchiveOperations, AnOpenThatWouldLoseRecordsOpensNothingAfterNo) {
    // Without this TearDown would take the message box for an unwanted question.
    m_bAsks = true;
    ASSERT_TRUE(ops::SaveCrz(Session(), {0, Work("z.crz"), 1, 3}).Ok());
    // Taken after the save, so that what the save itself wrote is not counted as a change made by
    // the open.
    const auto before = Snapshot();
    // The answer must be in the script before the open runs, since the question comes up in the
    // middle of the operation.
    m_ui.ExpectMessageBox(IDNO);
    const ops::CrpOpenResult result = ops::OpenCrp(Session(), {0, Work("z.crz"), false});
    ASSERT_EQ(result.m_failures.size(), 1u);
    EXPECT_TRUE(Has(result.m_failures[0], "the answer to the question was No")) << result.m_failures[0];
    EXPECT_TRUE(Has(result.m_failures[0], "MAINTE is as it was")) << result.m_failures[0];
    EXPECT_FALSE(result.bOpened);
    EXPECT_EQ(ChangesSince(before), "");
}

TEST_F(HostArchiveOperations, EditOpenAndCloseGiveTheFoldersAndFiles) {
    ASSERT_TRUE(ops::SaveCrp(Session(), {0, Work("a.crp"), false, ""}).Ok());
    const ops::EditResult opened = ops::OpenForEdit(Session(), 0, Work("a.crp"));
    ASSERT_TRUE(opened.Ok()) << Joined(opened.m_failures);
    EXPECT_EQ(opened.strBackup, Root() + "/ECRDATA/STORE0001/REG/VHTEMP");
    EXPECT_EQ(opened.files.size(), 8u);
    // The first open is still in force. The refused second one must not disturb it, which the
    // close below proves by still giving its eight files.
    const ops::EditResult again = ops::OpenForEdit(Session(), 0, Work("a.crp"));
    ASSERT_EQ(again.m_failures.size(), 1u) << "a second open is refused";
    const ops::EditResult closed = ops::CloseEdit(Session(), 0);
    ASSERT_TRUE(closed.Ok()) << Joined(closed.m_failures);
    EXPECT_EQ(closed.files.size(), 8u);
    // The backup folder lasts from the open to the close and is gone afterwards.
    EXPECT_FALSE(std::filesystem::exists(closed.strBackup));
}

// The save leaving out the thermal POP logo asks whether the folder's
// copy may go; the user's answer No keeps it, and the result says why.
TEST_F(HostArchiveOperations, ALogoSaveTellsWhatBecameOfTheThermalPopLogo) {
    m_bAsks = true;
    const std::string folder = m_work.Path();
    // The first save leaves nothing out and so puts the thermal POP logo into the folder; without
    // that copy the second save would have nothing to ask about.
    ASSERT_TRUE(ops::CopyLogoSet(Session(), {true, 0, folder, false}).Ok());
    m_ui.ExpectMessageBox(IDNO);
    // The No is given twice: the driver answers the message box with it, and the user reports it
    // to the operation, which can then tell KeptByAnswer as the reason.
    m_user.m_destroyingAnswer = ops::OpUser::Answer::No;
    const ops::LogoCopyResult result = ops::CopyLogoSet(Session(), {true, 0, folder, true});
    ASSERT_TRUE(result.Ok()) << Joined(result.m_failures);
    ASSERT_EQ(result.logos.size(), 3u);
    EXPECT_EQ(result.logos[0].state, ops::LogoState::Copied);
    EXPECT_EQ(result.logos[2].state, ops::LogoState::LeftOut);
    EXPECT_EQ(result.logos[2].leftOut, ops::LeftOutPop::KeptByAnswer);
    // This is the copy from the first save, which the second neither replaced nor removed.
    EXPECT_TRUE(std::filesystem::exists(folder + "/" + result.logos[2].strName));
    // One pair of braces for each of the two saves: the first opens the stretch for questions too,
    // although it asks none.
    EXPECT_EQ(m_user.m_log, "destroying{}destroying{}");
}

// The CSV dialogs' answers go to the user: the file dialog's path, the
// range dialog's steps; the result has the file, its records and the
// records an import changed.
TEST_F(HostArchiveOperations, ACsvExportAndImportGiveTheFileAndTheRecordsChanged) {
    ops::CsvExportRequest exportRequest;
    exportRequest.target.nFileNo = 6;
    exportRequest.strFile = Work("e6.csv");
    // RecordingUser leaves this dialog to the script, so the path is queued here as well as given
    // in the request.
    m_ui.ExpectFileDialog(Work("e6.csv").c_str());
    const ops::CsvExportResult exported = ops::ExportCsv(Session(), exportRequest);
    ASSERT_TRUE(exported.Ok()) << Joined(exported.m_failures);
    EXPECT_EQ(exported.strName, "FILE006P.TXT");
    EXPECT_EQ(exported.strCsv, Work("e6.csv"));
    EXPECT_EQ(exported.records.nRecords, 4);
    EXPECT_EQ(exported.nBytes, static_cast<long long>(Read(Work("e6.csv")).size()));

    // Read before the import, to show afterwards that the file did change.
    const std::string before = Read(Mainte() + "FILE006P.TXT");
    std::string csv = Read(Work("e6.csv"));
    // Finds the row of record 2 by the line end before it. The search for its end starts two
    // characters on, past that CR LF, or it would find the same line end again.
    const std::size_t second = csv.find("\r\n0002,");
    ASSERT_NE(second, std::string::npos) << csv;
    const std::size_t end = csv.find("\r\n", second + 2);
    // The edit below relies on the row ending in a quoted field whose last character is a digit;
    // these two checks stop the test if the sample no longer has that shape.
    ASSERT_EQ(csv[end - 1], '"');
    ASSERT_TRUE(std::isdigit(static_cast<unsigned char>(csv[end - 2]))) << csv.substr(second, end - second);
    // Gives a different digit in either case (9 becomes 8, any other becomes 9), so the record
    // differs while the field keeps its width and stays a number.
    csv[end - 2] = csv[end - 2] == '9' ? '8' : '9';
    Write(Work("e6.csv"), csv);

    ops::CsvImportRequest importRequest;
    importRequest.target.nFileNo = 6;
    importRequest.strFile = Work("e6.csv");
    m_ui.ExpectFileDialog(Work("e6.csv").c_str());
    constexpr int kRangeOk = 5000;
    m_ui.ExpectDialog(kRangeDialog).Click(kRangeOk);  // the whole records, as the dialog offers
    const ops::CsvImportResult imported = ops::ImportCsv(Session(), importRequest);
    ASSERT_TRUE(imported.Ok()) << Joined(imported.m_failures);
    EXPECT_EQ(imported.strName, "FILE006P.TXT");
    // Just the edited record is listed, under the number its row carries.
    EXPECT_EQ(imported.changes.changed, std::vector<long long>{2});
    EXPECT_EQ(imported.errors.nLines, 0);
    EXPECT_NE(Read(Mainte() + "FILE006P.TXT"), before);
    // The same path twice: once for the export, once for the import.
    EXPECT_EQ(m_user.m_answers, (std::vector<std::string>{Work("e6.csv"), Work("e6.csv")}));
    // The import offered its steps for the range dialog to the user too, although here the
    // scripted click closes it.
    EXPECT_TRUE(Has(m_user.m_log, "dialog 102;")) << m_user.m_log;
}

// The refusal is the one the command line gives, here with the side and the file in front.
TEST_F(HostArchiveOperations, AMergeFromAStoreOfAnotherModelMergesNothing) {
    const std::string file = Mainte() + "FILE004P.TXT";
    const std::string before = Read(file);
    const ops::MergeResult result = ops::Merge(Session(), {4, 2, ImportRange::All, false});
    EXPECT_EQ(Joined(result.m_failures),
              "store 1 register: FILE004P.TXT: not merged from store 2: store 2 register has model DEMO-REG-AR, "
              "not DEMO-REG: the store selection offers only stores of the same model\n");
    EXPECT_EQ(Read(file), before);
    // The models are compared before the user is given anything for a dialog; an answer prepared
    // too early would be left over.
    EXPECT_EQ(m_user.m_log, "") << "no dialog is answered for a merge that cannot be";
}

TEST_F(HostArchiveOperations, TheReadOverCheckAndTheLayoutOfAProgramFile) {
    const std::string store = Mainte() + "FILE004P.TXT";
    // The store's file is held against the model's default for the same file number, and their
    // headers must agree.
    const ops::ReadOverResult same = ops::CheckReadOver(Session(), {0, false, 4, store, Default() + "FILE004P.TXT"});
    EXPECT_TRUE(same.Ok()) << Joined(same.m_failures);
    EXPECT_FALSE(same.bHeadersDiffer);
    Write(Work("lf.txt"), "a\nb\n");
    // Both files are bad in different ways, and the check must go on after the first: two
    // failures, in the order in which the files were given.
    const ops::ReadOverResult bad = ops::CheckReadOver(Session(), {0, false, 4, Work("none"), Work("lf.txt")});
    EXPECT_EQ(Joined(bad.m_failures), Work("none") + ": no such file\n" + Work("lf.txt") +
                                          ": not a program file: lines end in LF only, not CR LF\n")
        << "both files are judged";

    // The size is compared with the file as read, the record count with the 200 records of the
    // sample.
    const ops::PgmFileLayout layout = ops::PgmFileInfo(Session(), store);
    ASSERT_TRUE(layout.Ok()) << Joined(layout.m_failures);
    EXPECT_EQ(layout.nFileSize, static_cast<long long>(Read(store).size()));
    EXPECT_EQ(layout.nRecordCount, 200);
}

// The records of a dump reach the sink as they are read, up to the one the
// parser cannot read.
TEST_F(HostArchiveOperations, ACsvDumpHandsEachRecordToTheSink) {
    // Gathers what the operation hands over into one string, so that the order of the encoding and
    // the records is checked as well.
    struct Collected : ops::CsvRecordSink {
        void OnEncoding(const std::string& strEncoding) override { strSeen += "encoding " + strEncoding + "\n"; }
        void OnRecord(const std::string& strJson) override { strSeen += strJson + "\n"; }
        std::string strSeen;
    } sink;
    Write(Work("q.csv"), "a,\"b\r\nc\"\r\n\"x");
    const ops::OpResult result = ops::DumpCsv(Session(), Work("q.csv"), sink);
    // The record before the bad one has been delivered, with its inner line end escaped as JSON
    // wants it; the broken one is not handed over at all.
    EXPECT_EQ(sink.strSeen,
              "encoding the ANSI code page 1252 (no byte order mark)\n[\"a\",\"b\\r\\nc\"]\n");
    EXPECT_EQ(Joined(result.m_failures), Work("q.csv") + ": line 3, column 1: quote never closed\n");

    const ops::CsvFilesResult files = ops::OfferedCsvFiles(Session(), false, true);
    ASSERT_TRUE(files.Ok()) << Joined(files.m_failures);
    ASSERT_EQ(files.nCount, 3);
    EXPECT_EQ(files.files[2].nFileNo, 92);
    EXPECT_EQ(files.files[2].strTitle, "Data integration format");
}

// A user that plays the steps an operation gives for a dialog, as the
// command line's answering driver does, answering every question Yes.
class AnsweringUser : public ops::OpUser {
public:
    AnsweringUser() {
        m_driver.SetAnswer(plat::AnsweringDriver::Answer::Yes);
        // The callback holds the address of this object, so the object must stay where it is while
        // the driver can still call it.
        m_driver.SetOutput([this](const CString& line) { m_lines.push_back(line.GetString()); });
    }
    void AnswerNextFileDialog(const std::string&) override {}
    void AnswerFileDialogAs(const std::string&, const std::string&, std::shared_ptr<DialogNote>) override {}
    // Here the steps are passed on to the driver, which plays them when the dialog with this
    // template opens; RecordingUser drops them instead.
    void AnswerDialog(unsigned nTemplateID, plat::AnsweringDriver::DialogAnswer fnAnswer) override {
        m_driver.SetDialogAnswer(nTemplateID, std::move(fnAnswer));
    }
    void BeginDestroyingQuestions() override {}
    void EndDestroyingQuestions() override {}
    Answer DestroyingAnswer() const override { return Answer::None; }
    void BeginProgress() override {}
    void EndProgress() override {}

    plat::AnsweringDriver m_driver;
    std::vector<std::string> m_lines;  // the message boxes, as the driver tells them
};

TEST_F(HostOperations, TheSettingsWindowShowsAndUpdates) {
    AnsweringUser user;
    // Takes the place of the fixture's scripted driver until the end of this test. It is declared
    // after user, so it is gone before the driver it points to.
    plat::ScopedUiDriver useDriver(&user.m_driver);
    m_ctx.m_pUser = &user;
    const ops::SettingsWindow shown = ops::ShowSettings(Session());
    ASSERT_TRUE(shown.Ok()) << Joined(shown.m_failures);
    EXPECT_TRUE(shown.bViewed);
    // The result is an index that serves both for the views shown and for the setting in a
    // request; a negative one would mean that the name is unknown.
    const int machineNo = ops::FindSetting("machine-no");
    ASSERT_GE(machineNo, 0);
    EXPECT_STREQ(shown.views[static_cast<std::size_t>(machineNo)].szValue, "0001");

    ops::SettingsSetRequest request;
    request.values.push_back(ops::SettingValue{machineNo, "12"});
    // The dry run still goes through the window and its question, but leaves the file alone.
    request.bDryRun = true;
    const std::string before = Read(Mainte() + "FILE003P.TXT");
    const ops::SettingsSetResult result = ops::SetSettings(Session(), request);
    ASSERT_TRUE(result.Ok()) << Joined(result.m_failures);
    EXPECT_EQ(result.notUpdated, ops::NotUpdated::None);
    ASSERT_EQ(result.changes.size(), 1u);
    EXPECT_STREQ(result.changes[0].setting.pszName, "machine-no");
    // The change holds the value as a number, 12, while the window shows this setting padded to
    // four digits, as in "0001" above.
    EXPECT_EQ(result.changes[0].change.nNew, 12);
    EXPECT_EQ(Read(Mainte() + "FILE003P.TXT"), before) << "a dry run writes nothing";
    // One line in total: showing the window asked nothing, and the dry run asked once.
    ASSERT_EQ(user.m_lines.size(), 1u) << "the window asks before it saves";
    EXPECT_TRUE(Has(user.m_lines[0], "-> OK")) << user.m_lines[0];

    request.values[0].strValue = "123456";
    // No longer a dry run, so it is the refusal of the value, six digits against a limit of 9999,
    // that keeps the file as it was.
    request.bDryRun = false;
    const ops::SettingsSetResult refused = ops::SetSettings(Session(), request);
    EXPECT_EQ(refused.notUpdated, ops::NotUpdated::Refused);
    EXPECT_EQ(refused.strRefusal, "machine-no: 123456 is not a number from 0 to 9999");
    EXPECT_EQ(Read(Mainte() + "FILE003P.TXT"), before);
    // The user is a local of this test while m_ctx lives on into TearDown, so the pointer is
    // cleared before the user goes away.
    m_ctx.m_pUser = nullptr;
}

}  // namespace
}  // namespace kw53test
