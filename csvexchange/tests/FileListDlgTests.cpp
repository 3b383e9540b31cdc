// The file list dialog on its own: the import list, the texts and colours
// it shows, and the number it returns.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CFileListDlg.h"
#include "CsvStoreFixture.h"
#include "KW53csv/KW53csvIds.h"
#include "frame/LibraryFrame.h"
#include "kw53test/SampleModels.h"

namespace {

using kw53test::CsvStoreFixture;

// Tests run the file list dialog through Show, which scripts the user's steps, opens the dialog
// modally and hands back the listed rows, the DoModal result and the selected file number. Tests
// change the fixture's store first, because the rows are read while the dialog is open. The
// caption and button colours are checked on every Show call, whatever the test is about.
class FileListDlgTest : public CsvStoreFixture {
protected:
    // The rows the dialog lists for mode and side, then the pick of item
    // nPick (-1: cancel).
    std::vector<std::string> Show(int nMode, int bOes, int nPick, INT_PTR* pnResult, int* pnFileNo) {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        std::vector<std::string> rows;
        // The steps are queued before DoModal, which returns only once the dialog closes. The
        // lambda fills rows by reference during that call, joining the two columns with a space:
        // "004" and "PLU" give "004 PLU".
        plat::DialogSteps& steps = Ui().ExpectDialog(IDD_FILELIST).Run(
            [&](CDialog& dlg) {
                auto& list = *static_cast<CListCtrl*>(dlg.GetDlgItem(IDC_FILELIST_LIST));
                for (int i = 0; i < list.GetItemCount(); ++i)
                    rows.push_back(std::string(list.GetItemText(i, 0).GetString()) + " " +
                                   list.GetItemText(i, 1).GetString());
            },
            "read the list");
        if (nPick >= 0) {
            steps.SelectItem(IDC_FILELIST_LIST, nPick).Click(IDC_FILELIST_OK);
        } else {
            steps.Click(IDC_FILELIST_CANCEL);
        }
        CFileListDlg dlg;
        dlg.m_nMode = nMode;
        dlg.m_nStoreNo = 1;
        dlg.m_bOes = bOes;
        *pnResult = dlg.DoModal();
        *pnFileNo = dlg.m_nSelectFileNo;
        EXPECT_EQ(dlg.m_BtnOk.m_clrFace, RGB(191, 201, 255));
        EXPECT_EQ(dlg.m_BtnCancel.m_clrFace, RGB(255, 191, 191));
        EXPECT_EQ(dlg.m_strCaption, "CSV operation");
        return rows;
    }
};

TEST_F(FileListDlgTest, ImportModeListsTheImportFilesWithTheirProgramFileTitles) {
    AddRegFile(92, "Integration data", true, "0001,\"DATA\"\r\n");
    INT_PTR nResult = 0;
    int nFileNo = 0;
    // Items count from 0, so pick 4 is the fifth row, "092 Integration data", and the file number
    // becomes 92.
    EXPECT_EQ(Show(0, 0, 4, &nResult, &nFileNo),
              (std::vector<std::string>{"004 PLU", "006 Tax rates", "012 Department", "050 Customer file",
                                        "092 Integration data"}));
    EXPECT_EQ(nResult, IDOK);
    EXPECT_EQ(nFileNo, 92);

    // The same number in the export list is the data integration format.
    const std::vector<std::string> rows = Show(1, 0, 1, &nResult, &nFileNo);
    // ASSERT ends the test here on a shorter list, so rows[4] below never reads past the end.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[4], "092 Data integration format");
    EXPECT_EQ(nFileNo, 6);
}

TEST_F(FileListDlgTest, TheOrderEntrySideListsItsImportFiles) {
    INT_PTR nResult = 0;
    int nFileNo = 0;
    EXPECT_EQ(Show(0, 1, -1, &nResult, &nFileNo), (std::vector<std::string>{"004 PLU", "012 Department"}));
    EXPECT_EQ(nResult, IDCANCEL);
    // nFileNo started at 0, so -1 shows that Show copied the dialog's value after the cancel.
    EXPECT_EQ(nFileNo, -1);
}

TEST_F(FileListDlgTest, AStoreWithoutADefinitionListsNothing) {
    std::remove(kw53test::DefinitionFile(kw53test::kDemoReg).c_str());
    INT_PTR nResult = 0;
    int nFileNo = 0;
    // An empty list has no item to select, hence the cancel pick of -1.
    EXPECT_TRUE(Show(1, 0, -1, &nResult, &nFileNo).empty());
    EXPECT_EQ(nResult, IDCANCEL);
}

}  // namespace
