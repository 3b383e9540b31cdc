/*
 * Runs the merge of one store's program file into another's from start to finish, on real files
 * and with scripted dialogs. The fixture writes different contents for file 4 into stores 1 and 3
 * and makes store 1 active. A test first queues the answers to the store and range dialogs, then
 * calls ImportExecute, which uses them up in that order. After that it compares the result, the
 * error text and the bytes on disk. The last test repeats the merge with a file system that fails
 * at one chosen call, to show that the file ends up either old or fully merged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ImportFixture.h"
#include "KW53rdl/CUserNo.h"
#include "KW53txt/CKW53txtDbImport.h"
#include "KW53txt/KW53txtIds.h"
#include "platform/dialog.h"
#include "platform/faultyfs.h"
#include "platform/listctrl.h"

namespace {

using kw53test::ImportFixture;

constexpr UINT kSelectStore = 7100;
constexpr int kStoreList = 7102;
constexpr UINT kRangeDlg = IDD_RANGE;
constexpr int kOk = IDC_RANGE_OK;
constexpr int kCancel = IDC_RANGE_CANCEL;
constexpr int kAll = IDC_RANGE_READALL;
constexpr int kBase = IDC_RANGE_READBASE;
// Stores of model TINY-REG in the selection: store 1, then store 3.
constexpr int kItemStore1 = 0;
// A row of the list, not a store number: store 3 is the second row, hence 1.
constexpr int kItemStore3 = 1;

// Holds the contents of both files as strings, so that a test can tell after a merge whether the
// file is still the target, has become the source or is a mix of the two.
class DbImport : public ImportFixture {
protected:
    // The base SetUp has to come first, as the active store and the paths used here rest on what
    // it prepares. Store 1 must be active because merges built without a path write into the
    // active store's file.
    void SetUp() override {
        ImportFixture::SetUp();
        ASSERT_EQ(CUserNo().SetActiveStoreNo(1), 1);
        // Target and source differ in all three texts given to Lines4, so each part of a merged
        // line shows which file it came from.
        m_strTarget = Program(4, Lines4("DST", 6, "2222", "DDD"));
        m_strSource = Program(4, Lines4("SRC", 6, "1111", "SSS"));
        WriteFile(Mainte(1, 4), m_strTarget);
        WriteFile(Mainte(3, 4), m_strSource);
    }
    // The user picks store item nItem, then answers the range dialog.
    void ExpectMerge(plat::ScriptedDriver& ui, int nItem, int nRange) {
        // Steps are queued before ImportExecute runs and are answered in the order queued, so the
        // store dialog has to be scripted ahead of the range dialog.
        ui.ExpectDialog(kSelectStore).SelectItem(kStoreList, nItem).Click(IDOK);
        plat::DialogSteps& range = ui.ExpectDialog(kRangeDlg);
        // kCancel is a button and not a range, so it is clicked alone. The other values are radio
        // buttons and need OK after them.
        if (nRange == kCancel) range.Click(kCancel);
        else range.Click(nRange).Click(kOk);
    }
    // While the user answers the range dialog, the backup holds what the
    // program file held before.
    void ExpectBackupDuringMerge(plat::ScriptedDriver& ui, int nItem, int nRange, const std::string& strBefore) {
        ui.ExpectDialog(kSelectStore).SelectItem(kStoreList, nItem).Click(IDOK);
        const std::string strBackup = Mainte(1, 4) + ".BAK";
        // The lambda runs later, inside ImportExecute, when this function has returned. It
        // therefore captures both strings by value; references to them would dangle.
        ui.ExpectDialog(kRangeDlg)
            .Run([this, strBackup, strBefore](CDialog&) { EXPECT_EQ(ReadFile(strBackup), strBefore); }, "backup")
            .Click(nRange)
            .Click(kOk);
    }
    // The MAINTE folder of store 1 holds exactly the program files written,
    // no backup, no temporary file.
    std::vector<std::string> MainteFiles() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(SideDir(1, false) + "/MAINTE")) {
            names.push_back(e.path().filename().string());
        }
        // A directory iterator gives names in no fixed order, so they are sorted before they are
        // compared with a list.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string m_strTarget;
    std::string m_strSource;
};

// With the full range the target becomes the source byte for byte. With the base range \"2222\"
// stays from the target, while \"SRC\" and \"SSS\" come from the source.
TEST_F(DbImport, MergesAllOrBaseFieldsFromTheStoreChosen) {
    struct Case {
        int nRange;
        std::string strExpected;
    };
    const Case cases[] = {{kAll, m_strSource}, {kBase, Program(4, Lines4("SRC", 6, "2222", "SSS"))}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nRange);
        // The case before has already changed the file, so each one starts by writing the target
        // again.
        WriteFile(Mainte(1, 4), m_strTarget);
        ExpectBackupDuringMerge(m_ui, kItemStore3, c.nRange, m_strTarget);
        CKW53txtDbImport merge(4, 0);
        EXPECT_EQ(merge.ImportExecute(), 1) << merge.GetErrorText().GetString();
        EXPECT_EQ(merge.GetErrorText(), "");
        EXPECT_EQ(ReadFile(Mainte(1, 4)), c.strExpected);
        // The source store's file is only read; a merge that wrote to the wrong side would show
        // here.
        EXPECT_EQ(ReadFile(Mainte(3, 4)), m_strSource);
        EXPECT_EQ(MainteFiles(), std::vector<std::string>{"FILE004P.TXT"});
    }
}

// Cancel in either dialog: 0, no reason, nothing changed, no backup.
TEST_F(DbImport, CancelChangesNothing) {
    // The same merge object is run twice, cancelled first in the store dialog and then in the
    // range dialog, so a cancelled run must leave it usable.
    m_ui.ExpectDialog(kSelectStore).Click(IDCANCEL);
    CKW53txtDbImport merge(4, 0);
    EXPECT_EQ(merge.ImportExecute(), 0);
    EXPECT_EQ(merge.GetErrorText(), "");
    ExpectMerge(m_ui, kItemStore3, kCancel);
    EXPECT_EQ(merge.ImportExecute(), 0);
    EXPECT_EQ(merge.GetErrorText(), "");
    EXPECT_EQ(ReadFile(Mainte(1, 4)), m_strTarget);
    EXPECT_EQ(MainteFiles(), std::vector<std::string>{"FILE004P.TXT"});
}

TEST_F(DbImport, StoreWithoutTheFileIsRefusedBeforeTheRangeDialog) {
    std::filesystem::remove(Mainte(3, 4));
    // No answer is queued for the range dialog: the refusal has to come straight after the store
    // is picked.
    m_ui.ExpectDialog(kSelectStore).SelectItem(kStoreList, kItemStore3).Click(IDOK);
    CKW53txtDbImport merge(4, 0);
    EXPECT_EQ(merge.ImportExecute(), 0);
    EXPECT_EQ(merge.GetErrorText(), CString("Store 3 has no program file 4 (") + Mainte(3, 4).c_str() + ").");
    EXPECT_EQ(ReadFile(Mainte(1, 4)), m_strTarget);
}

// Source and destination are the same path here, so a merge that emptied or replaced the
// destination before it had read the source would lose the data.
TEST_F(DbImport, MergeWithItselfLeavesTheFile) {
    ExpectMerge(m_ui, kItemStore1, kAll);
    CKW53txtDbImport merge(4, 0);
    EXPECT_EQ(merge.ImportExecute(), 1) << merge.GetErrorText().GetString();
    EXPECT_EQ(ReadFile(Mainte(1, 4)), m_strTarget);
    EXPECT_EQ(MainteFiles(), std::vector<std::string>{"FILE004P.TXT"});
}

// The order-entry side lists the stores of its model (store 1 alone) and
// reads its definitions: file 12 has a base field.
TEST_F(DbImport, OrderEntrySideWorksOnItsOwnFiles) {
    const std::string strFile = Program(12, {"0001,\"AB  \"\r\n", "0002,\"CD  \"\r\n"});
    WriteFile(Mainte(1, 12, true), strFile);
    // The count is checked while the dialog is open, because the list control exists only that
    // long.
    m_ui.ExpectDialog(kSelectStore)
        .Run([](CDialog& d) { EXPECT_EQ(d.GetDlgItem(kStoreList)->SendMessage(LVM_GETITEMCOUNT), 1); }, "stores")
        .SelectItem(kStoreList, 0)
        .Click(IDOK);
    m_ui.ExpectDialog(kRangeDlg)
        .Run([](CDialog& d) { EXPECT_TRUE(d.GetDlgItem(kBase)->IsWindowEnabled()); }, "base range offered")
        .Click(kBase)
        .Click(kOk);
    // The second argument picks the side: 1 is order entry, where the other tests pass 0. Store 1
    // is the single choice, so it merges with itself and the file must come out unchanged.
    CKW53txtDbImport merge(12, 1);
    EXPECT_EQ(merge.ImportExecute(), 1) << merge.GetErrorText().GetString();
    EXPECT_EQ(ReadFile(Mainte(1, 12, true)), strFile);
    EXPECT_FALSE(Exists(Mainte(1, 12, true) + ".BAK"));
}

// The base range is chosen on purpose: for file 50 it makes no difference, and the one record of
// the target gives way to both records of the source.
TEST_F(DbImport, DataFileIsReplacedWhole) {
    const std::string strSource = Program(50, {"0001,\"SRC1\"\r\n", "0002,\"SRC2\"\r\n"});
    WriteFile(Mainte(1, 50), Program(50, {"0001,\"DST1\"\r\n"}));
    WriteFile(Mainte(3, 50), strSource);
    ExpectMerge(m_ui, kItemStore3, kBase);
    CKW53txtDbImport merge(50, 0);
    EXPECT_EQ(merge.ImportExecute(), 1) << merge.GetErrorText().GetString();
    EXPECT_EQ(ReadFile(Mainte(1, 50)), strSource);
}

// This constructor takes the file number, the store, the destination path and the side. The path
// decides what is written: store 1 is named too, yet its own file 4 must stay as it was.
TEST_F(DbImport, NamedPathOutsideAnyMainteFolderIsImportedInto) {
    const std::string strPath = m_root.File("elsewhere.txt");
    WriteFile(strPath, m_strTarget);
    ExpectMerge(m_ui, kItemStore3, kAll);
    CKW53txtDbImport merge(4, 1, strPath.c_str(), 0);
    EXPECT_EQ(merge.ImportExecute(), 1) << merge.GetErrorText().GetString();
    EXPECT_EQ(ReadFile(strPath), m_strSource);
    EXPECT_EQ(ReadFile(Mainte(1, 4)), m_strTarget);
    EXPECT_FALSE(Exists(strPath + ".BAK"));
}

// What the merge cannot start with is refused with its reason before any
// dialog: no active store, a side without a model, a path that does not
// fit.
TEST_F(DbImport, RefusesWhatItCannotStartWith) {
    // 300 characters in the name alone already exceed the limit of 260, wherever the test root
    // lies.
    const std::string strLong = m_root.Path() + "/" + std::string(300, 'x');
    CKW53txtDbImport noModel(4, 3, Mainte(3, 4, true).c_str(), 1);
    EXPECT_EQ(noModel.ImportExecute(), 0);
    EXPECT_EQ(noModel.GetErrorText(), "Store 3 has no order-entry model.");
    CKW53txtDbImport tooLong(4, 1, strLong.c_str(), 0);
    EXPECT_EQ(tooLong.ImportExecute(), 0);
    EXPECT_NE(tooLong.GetErrorText().Find("longer than 260 characters"), -1);
    CKW53txtDbImport noPath(4, 1, nullptr, 0);
    EXPECT_EQ(noPath.ImportExecute(), 0);
    EXPECT_EQ(noPath.GetErrorText(), "No destination program file is given.");
    CKW53txtDbImport noStore(4, 9, Mainte(9, 4).c_str(), 0);
    EXPECT_EQ(noStore.ImportExecute(), 0);
    EXPECT_EQ(noStore.GetErrorText(), "Store 9 does not exist.");
    // Checked once after all four refusals, so a dialog opened by any of them would show.
    EXPECT_TRUE(m_ui.GetDialogs().empty());
}

TEST_F(DbImport, WithoutActiveStoreNothingIsShown) {
    // Deleting the database also drops the active store set in SetUp; CreateStores builds a new
    // one without that choice.
    ASSERT_TRUE(std::filesystem::remove(m_root.File("kw53.db")));
    ASSERT_EQ(CreateStores(), "") << "a new database: no store chosen yet";
    CKW53txtDbImport merge(4, 0);
    EXPECT_EQ(merge.ImportExecute(), 0);
    EXPECT_FALSE(merge.GetErrorText().IsEmpty());
    EXPECT_TRUE(m_ui.GetDialogs().empty());
}

// A merge the text import refuses is undone: the reason is the import's,
// the file is as it was, no backup is left.
TEST_F(DbImport, RefusedMergeLeavesTheFileAndNoBackup) {
    auto lines = Lines4("SRC", 6, "1111", "SSS");
    lines[3].erase(7, 4);
    WriteFile(Mainte(3, 4), Program(4, lines));
    ExpectMerge(m_ui, kItemStore3, kAll);
    CKW53txtDbImport merge(4, 0);
    EXPECT_EQ(merge.ImportExecute(), 0);
    EXPECT_EQ(merge.GetErrorText(), CString(Mainte(3, 4).c_str()) + ": line 7: record length 24, expected 28.");
    EXPECT_EQ(ReadFile(Mainte(1, 4)), m_strTarget);
    EXPECT_EQ(MainteFiles(), std::vector<std::string>{"FILE004P.TXT"});
}

// Each write, copy, rename and delete of the merge fails in turn, until the
// merge runs through: after every run the program file is as it was or
// fully merged (and the result says which), and nothing is left beside it.
TEST_F(DbImport, EveryInjectionPointLeavesTheFileWholeAndNoBackup) {
    const std::string strSource50 = Program(50, {"0001,\"SRC1\"\r\n", "0002,\"SRC2\"\r\n"});
    const std::string strTarget50 = Program(50, {"0001,\"DST1\"\r\n"});
    WriteFile(Mainte(3, 50), strSource50);
    struct Case {
        const char* pszName;
        int nFileNo;
        int nRange;
        std::string strBefore;
        std::string strAfter;
    };
    const Case cases[] = {
        {"all range", 4, kAll, m_strTarget, m_strSource},
        {"base range", 4, kBase, m_strTarget, Program(4, Lines4("SRC", 6, "2222", "SSS"))},
        {"data file", 50, kAll, strTarget50, strSource50},
    };
    const plat::Op ops[] = {plat::Op::Write, plat::Op::Copy, plat::Op::Rename, plat::Op::Remove};
    // Three cases with four operations give twelve series, each with its own count of faults.
    for (const Case& c : cases) {
        for (plat::Op op : ops) {
            unsigned nInjected = 0;
            // Pass n lets n - 1 calls of the operation through and fails the next. The series ends
            // once n is greater than the number of calls the merge makes, so a new call in the
            // merge is covered without a change here.
            for (unsigned n = 1;; ++n) {
                SCOPED_TRACE(std::string(c.pszName) + ", fault at call " + std::to_string(n) + " of op " +
                             std::to_string(static_cast<int>(op)));
                // Stops the series if a fault is still hit at call 50, as the loop has no other
                // bound.
                ASSERT_LT(n, 50u) << "the merge never ran through";
                // Both files go, since SetUp or an earlier case may have left the other one and
                // the folder is expected to hold exactly one file.
                std::filesystem::remove(Mainte(1, 4));
                std::filesystem::remove(Mainte(1, 50));
                WriteFile(Mainte(1, c.nFileNo), c.strBefore);
                // Each pass gets its own driver in place of the fixture's, so steps a failed merge
                // did not use cannot answer the dialogs of the next pass.
                plat::ScriptedDriver ui;
                ui.SetFailureSink([](const CString& failure) { ADD_FAILURE() << failure.GetString(); });
                plat::ScopedUiDriver useUi(&ui);
                ExpectMerge(ui, kItemStore3, c.nRange);

                CKW53txtDbImport merge(c.nFileNo, 0);
                plat::FaultyFileSystem faulty;
                int nResult = 0;
                {
                    // The faulty file system is in force for the merge alone; the checks after
                    // this block must not meet the fault themselves.
                    plat::ScopedFileSystem use(&faulty);
                    faulty.FailNth(op, n, ERROR_DISK_FULL);
                    nResult = merge.ImportExecute();
                }
                const std::string strNow = ReadFile(Mainte(1, c.nFileNo));
                // Ties the result to the contents: 1 demands the merged file and anything else the
                // old one, so a half-written file fails either way.
                EXPECT_EQ(strNow, nResult == 1 ? c.strAfter : c.strBefore) << merge.GetErrorText().GetString();
                EXPECT_EQ(MainteFiles().size(), 1u) << "a backup or temporary file is left";
                EXPECT_FALSE(Exists(Mainte(1, c.nFileNo) + ".BAK"));
                // No failure counted means the merge ended before its nth call of this operation.
                // That run had no fault and must succeed.
                if (faulty.Failures(op) == 0) {
                    EXPECT_EQ(nResult, 1) << merge.GetErrorText().GetString();
                    break;
                }
                ++nInjected;
                // Two levels up from the program file: out of MAINTE into the folder of the
                // store's side.
                const std::filesystem::path record =
                    std::filesystem::path(Mainte(1, c.nFileNo)).parent_path().parent_path() / "KW53.INT";
                EXPECT_FALSE(std::filesystem::exists(record)) << "the import's intent record is left";
                // The removal of the import's intent record is tried once
                // more at once: a fault there alone does not fail the merge.
                if (nResult == 1 && op == plat::Op::Remove) continue;
                EXPECT_EQ(nResult, 0) << "a fault was injected";
                EXPECT_FALSE(merge.GetErrorText().IsEmpty());
            }
            // Without this, an operation the merge does not use would end its series at the first
            // pass and count as tested.
            EXPECT_GT(nInjected, 0u) << c.pszName;
        }
    }
}

}  // namespace
