// The CSV export through the scripted user: the copy, the remembered
// folder, cancels and failures, and the file list dialog it opens when no
// file was named.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "CsvStoreFixture.h"
#include "KW53csv/CKW53csvExport.h"
#include "KW53csv/KW53csvIds.h"
#include "KW53ini/CKW53iniFILE_EXPORT.h"
#include "KW53rdl/CBasePath.h"
#include "KW53rdl/LangText.h"
#include "platform/faultyfs.h"
#include "platform/filedialog.h"
#include "platform/listctrl.h"
#include "platform/wholefile.h"
#include "platform/winfile.h"
#include "platform/winmsg.h"

namespace {

namespace fs = std::filesystem;
using kw53test::CsvStoreFixture;

constexpr UINT kFileList = IDD_FILELIST;
constexpr int kList = IDC_FILELIST_LIST;
constexpr int kOk = IDC_FILELIST_OK;
constexpr int kCancel = IDC_FILELIST_CANCEL;

// Asks the settings anew on each call, so a test sees what the export stored and not a value kept
// by the exporter. The zeroed buffer gives an empty text when nothing is filled in.
std::string RememberedFolder() {
    char szFolder[261] = {};
    CKW53iniFILE_EXPORT("DEMO-REG", 1, 0).GetExportPath(szFolder);
    return szFolder;
}

// The current directory belongs to the whole process, so tests that change it save it with this
// and set it back at their end.
std::string CurrentDir() {
    char szDir[4096] = {};
    GetCurrentDirectoryA(sizeof szDir, szDir);
    return szDir;
}

class ExportTest : public CsvStoreFixture {
protected:
    // Exports file nFileNo of the register side to strTarget and checks it
    // succeeded; remembers strTarget's folder.
    void ExportTo(int nFileNo, const std::string& strTarget) {
        // The answer is queued before the export runs, because the dialog is opened and answered
        // inside ExportExecute.
        Ui().ExpectFileDialog(strTarget.c_str());
        CKW53csvExport exporter(nFileNo, 0);
        // An ASSERT in a helper leaves the helper alone; the calling test goes on to its own
        // checks.
        ASSERT_EQ(exporter.ExportExecute(), 1) << exporter.GetErrorText().GetString();
    }
    // Needs at least one file dialog to have been shown, as back() on an empty list is undefined.
    const plat::FileDialogRequest& LastFileDialog() { return Ui().GetFileDialogs().back().request; }
};

struct COPY_CASE {
    int nFileNo;
    bool bOes;
};

class ExportCopyTest : public ExportTest, public ::testing::WithParamInterface<COPY_CASE> {};

// The fixed "FILE0" fits file numbers of two digits: 36 gives FILE036P. A case with one or three
// digits would need another way to build the name.
TEST_P(ExportCopyTest, SavesTheProgramFileByteForByteUnderTheNameProposed) {
    const COPY_CASE& c = GetParam();
    const std::string strFolder = Folder("out");
    // The user keeps the name offered; the default extension is added.
    Ui().ExpectFileDialog((strFolder + "/FILE0" + std::to_string(c.nFileNo) + "P").c_str());
    CKW53csvExport exporter(c.nFileNo, c.bOes ? 1 : 0);
    ASSERT_EQ(exporter.ExportExecute(), 1) << exporter.GetErrorText().GetString();
    EXPECT_TRUE(exporter.GetErrorText().IsEmpty());

    const plat::FileDialogRequest& request = LastFileDialog();
    EXPECT_FALSE(request.bOpenFileDialog);
    EXPECT_EQ(request.strFileName, ("FILE0" + std::to_string(c.nFileNo) + "P").c_str());
    EXPECT_EQ(request.strDefExt, "CSV");
    // The mask asks for these bits and leaves open whether others are set too.
    EXPECT_EQ(request.dwFlags & 0x806u, 0x806u);
    EXPECT_TRUE(request.bVistaStyle);
    ASSERT_EQ(request.filters.size(), 1u);
    EXPECT_EQ(request.filters[0].strDescription, "CSV File (*.CSV)");
    EXPECT_EQ(request.filters[0].strPattern, "*.CSV");

    const std::string strSaved = ReadFile(strFolder + "/FILE0" + std::to_string(c.nFileNo) + "P.CSV");
    // Without this, two empty strings would count as an equal copy in the next check.
    EXPECT_FALSE(strSaved.empty());
    EXPECT_EQ(strSaved, ReadFile(MainteFile(c.nFileNo, c.bOes)));
}

INSTANTIATE_TEST_SUITE_P(Sides, ExportCopyTest, ::testing::Values(COPY_CASE{36, false}, COPY_CASE{12, true}));

TEST_F(ExportTest, ReplacesAnExistingTarget) {
    const std::string strTarget = Folder("out") + "/old.csv";
    // A target that was overwritten in place and not shortened would keep a tail of this text and
    // differ from the source.
    WriteFile(strTarget, "old contents that are longer than nothing\r\n");
    ExportTo(4, strTarget);
    EXPECT_EQ(ReadFile(strTarget), ReadFile(MainteFile(4)));
}

TEST_F(ExportTest, RemembersTheFolderAndFallsBackToDocumentsWhenItIsGone) {
    // Nothing remembered yet: the dialog opens in Documents.
    ExportTo(4, Folder("first") + "/a.csv");
    EXPECT_EQ(LastFileDialog().strInitialDir, Documents().c_str());
    // Stored without the file name and without a trailing separator.
    EXPECT_EQ(RememberedFolder(), m_dir.File("first"));

    // The stored folder has no separator at its end, yet the dialog is handed one with a separator
    // added, hence the two forms here.
    ExportTo(6, Folder("second") + "/b.csv");
    EXPECT_EQ(LastFileDialog().strInitialDir, (m_dir.File("first") + "/").c_str());
    EXPECT_EQ(RememberedFolder(), m_dir.File("second"));

    // The folder is still remembered but no longer exists, so the dialog has to start in Documents
    // again.
    fs::remove_all(m_dir.File("second"));
    Ui().ExpectFileDialogCancel();
    EXPECT_EQ(CKW53csvExport(4, 0).ExportExecute(), 0);
    EXPECT_EQ(LastFileDialog().strInitialDir, Documents().c_str());
}

TEST_F(ExportTest, ARelativeTargetIsRememberedAsAnAbsoluteFolder) {
    Folder("rel/sub");
    const std::string strBefore = CurrentDir();
    // The target "sub/x.csv" means a place below this directory, so the change must come before
    // the export. Had "sub" been stored as typed, it would point elsewhere as soon as the current
    // directory changed.
    ASSERT_TRUE(SetCurrentDirectoryA(m_dir.File("rel").c_str()));
    ExportTo(4, "sub/x.csv");
    SetCurrentDirectoryA(strBefore.c_str());
    EXPECT_EQ(ReadFile(m_dir.File("rel/sub/x.csv")), ReadFile(MainteFile(4)));
    EXPECT_EQ(RememberedFolder(), m_dir.File("rel/sub"));
}

TEST_F(ExportTest, CancelCopiesNothingAndKeepsTheFolder) {
    ExportTo(4, Folder("kept") + "/a.csv");
    Ui().ExpectFileDialogCancel();
    CKW53csvExport exporter(6, 0);
    // A cancel gives 0 just as a failure does; the empty error text is what tells the two apart.
    EXPECT_EQ(exporter.ExportExecute(), 0);
    EXPECT_TRUE(exporter.GetErrorText().IsEmpty());
    EXPECT_EQ(RememberedFolder(), m_dir.File("kept"));
    EXPECT_FALSE(fs::exists(m_dir.File("kept/FILE006P.CSV")));
}

TEST_F(ExportTest, TheCurrentDirectoryIsTheSameAfterwardsAlsoWhenTheUserBrowsed) {
    const std::string strStart = Folder("start");
    const std::string strBefore = CurrentDir();
    ASSERT_TRUE(SetCurrentDirectoryA(strStart.c_str()));
    const std::string strElsewhere = Folder("elsewhere");
    for (const bool bConfirm : {true, false}) {
        // Where takes a condition on the request, used here for its side effect: it moves the
        // current directory while the dialog is being answered, as browsing can. It returns true
        // when the move worked, so the scripted answer still matches.
        auto browse = [strElsewhere](const plat::FileDialogRequest&) {
            return SetCurrentDirectoryA(strElsewhere.c_str()) != FALSE;
        };
        if (bConfirm) {
            Ui().ExpectFileDialog((strElsewhere + "/a.csv").c_str()).Where(browse, "browses elsewhere");
        } else {
            Ui().ExpectFileDialogCancel().Where(browse, "browses elsewhere");
        }
        // The result is not checked because the two rounds differ, 1 for the save and 0 for the
        // cancel; what counts is the directory afterwards.
        CKW53csvExport(4, 0).ExportExecute();
        EXPECT_EQ(CurrentDir(), strStart) << (bConfirm ? "after a save" : "after a cancel");
    }
    SetCurrentDirectoryA(strBefore.c_str());
}

// bDialogShown is false when the export fails before it asks for a target; the path fnBreak
// returns is then not used.
struct FAILED_COPY {
    const char* pszName;
    // Breaks the copy; returns the target to choose.
    std::function<std::string(const std::string& strDir, plat::FaultyFileSystem&)> fnBreak;
    bool bDialogShown;
    const char* pszNamed;  // a part of the error text: the file it names
    DWORD dwError;         // what the system said
};

class ExportFailureTest : public ExportTest, public ::testing::WithParamInterface<FAILED_COPY> {};

TEST_P(ExportFailureTest, GivesZeroWithTheReasonAndKeepsTheFolderAndTheTarget) {
    const FAILED_COPY& c = GetParam();
    // A good export comes first, so there is a remembered folder and a finished copy that the
    // failing export could damage.
    ExportTo(4, Folder("kept") + "/FILE004P.CSV");
    const std::string strKeptCopy = ReadFile(m_dir.File("kept/FILE004P.CSV"));

    plat::FaultyFileSystem faulty;
    plat::ScopedFileSystem use(&faulty);
    // Runs after the good export, so the broken file system or missing source hits the second one
    // alone.
    const std::string strTarget = c.fnBreak(m_dir.Path(), faulty);
    // Scripted for the cases that reach the dialog; an answer that nobody asks for would be left
    // over in the script.
    if (c.bDialogShown) Ui().ExpectFileDialog(strTarget.c_str());
    CKW53csvExport exporter(4, 0);
    EXPECT_EQ(exporter.ExportExecute(), 0);
    const std::string strError = exporter.GetErrorText().GetString();
    EXPECT_NE(strError.find(c.pszNamed), std::string::npos) << strError;
    EXPECT_NE(strError.find(plat::DescribeError(c.dwError)), std::string::npos) << strError;

    // The new folder may be stored only after the copy has succeeded, otherwise the next export
    // would start where the last one failed.
    EXPECT_EQ(RememberedFolder(), m_dir.File("kept"));
    EXPECT_EQ(ReadFile(m_dir.File("kept/FILE004P.CSV")), strKeptCopy);
    // Two of the cases write into this folder, so a temporary file left by a failed write or
    // rename would be listed here.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_dir.File("kept")))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"FILE004P.CSV"}) << "nothing half-written is left";
}

// The cases follow the order of the work: reading the source, reaching the target folder, writing
// the bytes, moving the finished file into place. The first one stops before a dialog appears, and
// its error names the source; the others name the chosen target.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExportFailureTest,
    ::testing::Values(
        FAILED_COPY{"MainteFileMissing",
                    [](const std::string& strDir, plat::FaultyFileSystem&) {
                        fs::remove(strDir + "/data/ECRDATA/STORE0001/REG/MAINTE/FILE004P.TXT");
                        return std::string();
                    },
                    false, "FILE004P.TXT", ERROR_FILE_NOT_FOUND},
        FAILED_COPY{"TargetFolderMissing",
                    [](const std::string& strDir, plat::FaultyFileSystem&) { return strDir + "/gone/x.csv"; }, true,
                    "gone/x.csv", ERROR_PATH_NOT_FOUND},
        FAILED_COPY{"WriteFails",
                    [](const std::string& strDir, plat::FaultyFileSystem& faulty) {
                        faulty.FailAll(plat::Op::Write, ERROR_DISK_FULL);
                        return strDir + "/kept/FILE004P.CSV";
                    },
                    true, "kept/FILE004P.CSV", ERROR_DISK_FULL},
        FAILED_COPY{"RenameIntoPlaceFails",
                    [](const std::string& strDir, plat::FaultyFileSystem& faulty) {
                        faulty.FailAll(plat::Op::Rename, ERROR_ACCESS_DENIED);
                        return strDir + "/kept/FILE004P.CSV";
                    },
                    true, "kept/FILE004P.CSV", ERROR_ACCESS_DENIED}),
    [](const ::testing::TestParamInfo<FAILED_COPY>& info) { return std::string(info.param.pszName); });

// A caller that checks the copy sees every byte once, in order, as it is
// written; a copy that fails reports no bytes and leaves nothing behind.
TEST_F(ExportTest, AWatchedCopyShowsEachByteOnItsWayAndCountsThem) {
    std::string strBig;
    // Stops at the first row that brings the text to 716800 bytes or more, enough for the copy to
    // take several pieces. The running row numbers make a lost, repeated or swapped piece visible.
    for (int i = 1; strBig.size() < 700 * 1024; ++i) strBig += std::to_string(i) + ",\"a value\"\r\n";
    WriteFile(MainteFile(4), strBig);
    // The good copy runs first; the failing one then writes to a folder of its own, so an empty
    // folder proves that nothing was left.
    for (const bool bWriteFails : {false, true}) {
        const std::string strTarget = Folder(bWriteFails ? "failed" : "seen") + "/x.csv";
        plat::FaultyFileSystem faulty;
        plat::ScopedFileSystem use(&faulty);
        if (bWriteFails) faulty.FailAll(plat::Op::Write, ERROR_DISK_FULL);
        Ui().ExpectFileDialog(strTarget.c_str());
        CKW53csvExport exporter(4, 0);
        std::string strSeen;
        int nPieces = 0;
        exporter.SetCopyWatcher([&](std::string_view piece) {
            // The piece is a view that owns no bytes, so its contents are appended at once.
            strSeen.append(piece);
            ++nPieces;
        });
        if (bWriteFails) {
            EXPECT_EQ(exporter.ExportExecute(), 0);
            // A failed copy reports -1 and not the number of bytes that passed the watcher before
            // the failure.
            EXPECT_EQ(exporter.GetCopiedBytes(), -1);
            EXPECT_TRUE(fs::is_empty(m_dir.File("failed"))) << "nothing half-written is left";
            continue;
        }
        ASSERT_EQ(exporter.ExportExecute(), 1) << exporter.GetErrorText().GetString();
        // Makes sure the watcher was called more than once, as a copy in one piece would not test
        // the order.
        EXPECT_GT(nPieces, 1);
        EXPECT_EQ(strSeen, strBig);
        EXPECT_EQ(ReadFile(strTarget), strBig);
        EXPECT_EQ(exporter.GetCopiedBytes(), static_cast<long long>(strBig.size()));
    }
}

TEST_F(ExportTest, WithoutAStoreOnlyANamedSourceIsExported) {
    const std::string strSource = m_dir.File("source.txt");
    WriteFile(strSource, "0001,\"ABCD\"\r\n");
    UseEmptyRoot();

    // Without a path the source depends on the active store, so the export fails before it opens a
    // dialog.
    CKW53csvExport none(4, 0);
    EXPECT_EQ(none.ExportExecute(), 0);
    EXPECT_NE(std::string(none.GetErrorText().GetString()).find("no store is active"), std::string::npos);
    EXPECT_TRUE(Ui().GetFileDialogs().empty());

    const std::string strTarget = Folder("out") + "/copy.csv";
    Ui().ExpectFileDialog(strTarget.c_str());
    // The path given here replaces the store's file, which is why this export works without a
    // store.
    CKW53csvExport named(4, strSource.c_str(), 0);
    EXPECT_EQ(named.ExportExecute(), 1) << named.GetErrorText().GetString();
    EXPECT_EQ(ReadFile(strTarget), ReadFile(strSource));

    // A source path that would not fit is kept empty, never cut to another.
    CKW53csvExport tooLong(4, (strSource + std::string(300, 'x')).c_str(), 0);
    EXPECT_EQ(tooLong.ExportExecute(), 0);
}

// The file list dialog, as the export opens it when no file was named.
class FileListTest : public ExportTest {
protected:
    // The cast is not checked at run time, so kList has to be the id of a list control in the
    // dialog.
    static CListCtrl& List(CDialog& dlg) { return *static_cast<CListCtrl*>(dlg.GetDlgItem(kList)); }
    static std::vector<std::string> Rows(CDialog& dlg) {
        std::vector<std::string> rows;
        CListCtrl& list = List(dlg);
        for (int i = 0; i < list.GetItemCount(); ++i)
            rows.push_back(std::string(list.GetItemText(i, 0).GetString()) + " " + list.GetItemText(i, 1).GetString());
        return rows;
    }
};

TEST_F(FileListTest, ListsTheExportFilesWithTitlesAndReturnsThePick) {
    AddRegFile(5, "Departments", false, "0001,\"DEPT\"\r\n");
    std::vector<std::string> rows;
    // The steps run in order while the export waits inside the dialog. The rows are read into a
    // local of the test, because the dialog is gone once the export returns.
    Ui().ExpectDialog(kFileList)
        .Run([&](CDialog& dlg) { rows = Rows(dlg); }, "read the list")
        .Run(
            [](CDialog& dlg) {
                CString strCaption;
                dlg.GetWindowText(strCaption);
                EXPECT_EQ(strCaption, "Program Files");
                CString strText;
                dlg.GetDlgItemText(16004, strText);
                EXPECT_EQ(strText, "Choose a program file from the list.");
                dlg.GetDlgItemText(kOk, strText);
                EXPECT_EQ(strText, "OK");
                dlg.GetDlgItemText(kCancel, strText);
                EXPECT_EQ(strText, "Cancel");
                EXPECT_EQ(List(dlg).GetColumnWidth(0), 0) << "the number column is hidden";
                EXPECT_TRUE(List(dlg).GetStyle() & LVS_SINGLESEL);
                EXPECT_TRUE(List(dlg).GetExtendedStyle() & LVS_EX_FULLROWSELECT);
            },
            "check the texts")
        .SelectItem(kList, 5)
        .Click(kOk);
    Ui().ExpectFileDialogCancel();
    // A file number of -1 means that none was named and makes the export open the list; the pick
    // then replaces it.
    CKW53csvExport exporter(-1, 0);
    EXPECT_EQ(exporter.ExportExecute(), 0);
    EXPECT_EQ(rows, (std::vector<std::string>{"004 PLU", "006 Tax rates", "012 Department", "050 Customer file",
                                              "092 Data integration format", "005 Departments"}))
        << ::testing::PrintToString(rows);
    EXPECT_EQ(exporter.GetFileNo(), 5);
    ASSERT_EQ(Ui().GetFileDialogs().size(), 1u);
    // The target name follows the file picked and not the -1 the export was started with.
    EXPECT_EQ(LastFileDialog().strFileName, "FILE005P");
}

TEST_F(FileListTest, OkWithNothingSelectedWarnsAndStaysOpen) {
    // The first click on OK and the double click on row -1, which is no row, each bring the
    // warning. After row 3 is selected, a double click on it picks file 50 without OK.
    Ui().ExpectDialog(kFileList).Click(kOk).DoubleClickItem(kList, -1).SelectItem(kList, 3).DoubleClickItem(kList, 3);
    for (int i = 0; i < 2; ++i) {
        Ui().ExpectMessageBox(IDOK)
            .WithText("No program file is selected.")
            .WithCaption("CSV operation")
            .WithType(0x10030);
    }
    Ui().ExpectFileDialogCancel();
    CKW53csvExport exporter(-1, 0);
    EXPECT_EQ(exporter.ExportExecute(), 0);
    EXPECT_EQ(exporter.GetFileNo(), 50);
    EXPECT_EQ(Ui().GetMessageBoxes().size(), 2u);
}

TEST_F(FileListTest, EnterOnCancelCancelsAndEnterElsewhereIsOk) {
    // A row is selected, yet Enter with the focus on Cancel must cancel. The number stays -1 and
    // no target is asked for.
    Ui().ExpectDialog(kFileList).SelectItem(kList, 1).Focus(kCancel).PressKey(VK_RETURN);
    CKW53csvExport cancelled(-1, 0);
    EXPECT_EQ(cancelled.ExportExecute(), 0);
    EXPECT_TRUE(Ui().GetFileDialogs().empty()) << "a cancelled list asks for no target";
    EXPECT_EQ(cancelled.GetFileNo(), -1);

    // The focus is not moved here, so Enter acts as OK and takes row 1, which is file 6.
    Ui().ExpectDialog(kFileList).SelectItem(kList, 1).PressKey(VK_RETURN);
    Ui().ExpectFileDialogCancel();
    CKW53csvExport picked(-1, 0);
    EXPECT_EQ(picked.ExportExecute(), 0);
    EXPECT_EQ(picked.GetFileNo(), 6);

    // With the focus on OK itself, Enter picks row 0, file 4.
    Ui().ExpectDialog(kFileList).SelectItem(kList, 0).Focus(kOk).PressKey(VK_RETURN);
    Ui().ExpectFileDialogCancel();
    CKW53csvExport onOk(-1, 0);
    EXPECT_EQ(onOk.ExportExecute(), 0);
    EXPECT_EQ(onOk.GetFileNo(), 4);
}

TEST_F(FileListTest, F1OpensTheManual) {
    // The page is put where the dialog looks for the manual, below the data root.
    WriteFile(m_dir.File("data/MANUAL/index.html"), "<html></html>");
    // F1 leaves the list open, so the script still has to close it with Cancel.
    Ui().ExpectDialog(kFileList).PressKey(VK_F1).Click(kCancel);
    EXPECT_EQ(CKW53csvExport(-1, 0).ExportExecute(), 0);
    // The key then goes on as usual, to the application's own help.
    ASSERT_FALSE(Ui().GetHelpRequests().empty());
    // Checks the first request alone, because the application's own help may add another after it.
    EXPECT_EQ(Ui().GetHelpRequests()[0].strHelpFile, m_dir.File("data/MANUAL/index.html").c_str());
}

TEST_F(FileListTest, AFileNumberOfFourDigitsIsListedWholeAndReturnedAsItIs) {
    // Numbers below 100 are padded to three digits in the list, so one with four digits shows
    // whether the text is cut or read back short, as 100 instead of 1000.
    AddRegFile(1000, "Large", false, "0001,\"BIG \"\r\n");
    std::vector<std::string> rows;
    Ui().ExpectDialog(kFileList)
        .Run([&](CDialog& dlg) { rows = Rows(dlg); }, "read the list")
        .SelectItem(kList, 5)
        .Click(kOk);
    const std::string strTarget = Folder("out") + "/big.csv";
    Ui().ExpectFileDialog(strTarget.c_str());
    CKW53csvExport exporter(-1, 0);
    EXPECT_EQ(exporter.ExportExecute(), 1) << exporter.GetErrorText().GetString();
    // Stops the test before rows[5] is read from a list that turned out shorter.
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[5], "1000 Large");
    EXPECT_EQ(exporter.GetFileNo(), 1000);
    EXPECT_EQ(ReadFile(strTarget), "0001,\"BIG \"\r\n");
}

// The second argument 1 chooses the order entry side, whose model offers three files here, against
// the five that the register side lists before a test adds one.
TEST_F(FileListTest, TheOrderEntrySideListsItsOwnModel) {
    std::vector<std::string> rows;
    Ui().ExpectDialog(kFileList).Run([&](CDialog& dlg) { rows = Rows(dlg); }, "read the list").Click(kCancel);
    EXPECT_EQ(CKW53csvExport(-1, 1).ExportExecute(), 0);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2], "092 Data integration format");
}

}  // namespace
