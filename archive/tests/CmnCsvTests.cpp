// The CSV import bridge: the import checked by the real archive of the
// store it writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "CsvImportTestFixture.h"
#include "KW53crp/CKW53cmnCsv.h"
#include "KW53csv/CErrDataInfo.h"
#include "KW53csv/KW53csvIds.h"
#include "KW53rdl/CEdbConnection.h"
#include "platform/faultyfs.h"
#include "platform/loadlib.h"
#include "platform/msgbox.h"
#include "platform/winfile.h"

namespace kw53test {
namespace {

class CmnCsvTest : public CsvImportFixture {
protected:
    void SetUp() override {
        CsvImportFixture::SetUp();
        // The locks every archive operation leaves, so that the folders hold
        // what they held before.
        WriteFile(Work() + "/KW53crp.LCK", "");
        for (const std::string& strMainte : {Mainte(1, false), Mainte(1, true), Mainte(2, false)}) {
            WriteFile(strMainte.substr(0, strMainte.size() - 7) + "/KW53.LCK", "");
        }
    }

    // The archive's intermediate files, the import's temporary files and
    // backups: what the bridge must not leave.
    std::vector<std::string> Leftovers(int nStoreNo = 1, bool bOes = false) const {
        std::vector<std::string> names = TempLeftovers();
        for (const std::string& strName : MainteLeftovers(nStoreNo, bOes)) names.push_back(strName);
        return names;
    }

    plat::ScopedLibraryRedirect m_zirvex{"Zirvexpc.dll", ZIRVEX_PATH};
};

TEST_F(CmnCsvTest, ImportPickedInTheListIsCheckedAndLeavesNothing) {
    const std::string wanted = ChangeValue(Pgm(4), 10, 2, "00000FA0");
    m_ui.ExpectDialog(IDD_FILELIST).SelectItem(IDC_FILELIST_LIST, 0).Click(IDC_FILELIST_OK);
    ExpectOpen(WriteCsv("prices.csv", SpreadsheetCsv(wanted, "\r\n")));
    ExpectRange(true);
    CKW53cmnCsv csv(-1, 0);
    EXPECT_EQ(csv.ImportExecute(), 1) << csv.GetErrorText().GetString();
    EXPECT_EQ(csv.GetFileNo(), 4);
    EXPECT_EQ(Pgm(4), wanted);
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

TEST_F(CmnCsvTest, FailedCheckPutsTheProgramFileBack) {
    // The CSV file itself is checked record by record before the merge; the
    // converter still refuses what a base range import leaves of the
    // program file's own values.
    const std::string good = Pgm(4);
    WriteFile(PgmPath(4), ChangeValue(good, 3, 3, "ZZ"));
    const std::string before = Pgm(4);
    ExpectOpen(WriteCsv("bad.csv", ChangeValue(good, 3, 1, "RENAMED         ")));
    ExpectRange(false);
    ExpectFailure(kTextReadDataErr, "the binary check of FILE004P.TXT failed: ");
    CKW53cmnCsv csv(4, 0);
    EXPECT_EQ(csv.ImportExecute(), 0);
    EXPECT_EQ(Pgm(4), before);
    // The reason goes on with the archive's own words.
    const std::string strWhy = csv.GetErrorText().GetString();
    const std::string strHead = "the binary check of FILE004P.TXT failed: ";
    EXPECT_EQ(strWhy.rfind(strHead, 0), 0u) << strWhy;
    EXPECT_NE(strWhy.find("record 3, field 403"), std::string::npos) << strWhy;
    // The converter's log of the failed run stays for the user: the reason
    // names it. Nothing else does.
    EXPECT_NE(strWhy.find(Tmp() + "/ECR.LOG"), std::string::npos) << strWhy;
    std::vector<std::string> left = Leftovers();
    left.erase(std::remove(left.begin(), left.end(), "ECR.LOG"), left.end());
    EXPECT_EQ(left, std::vector<std::string>{});
}

TEST_F(CmnCsvTest, WithoutAnActiveStoreNothingIsAsked) {
    CEdbConnection db;
    ASSERT_TRUE(db.Open(CEdbConnection::ReadWrite)) << db.GetErrorText().GetString();
    ASSERT_TRUE(db.Exec("DELETE FROM setting WHERE key = 'active_store_no'")) << db.GetErrorText().GetString();
    for (int nFileNo : {-1, 4}) {
        CKW53cmnCsv csv(nFileNo, 0);
        EXPECT_EQ(csv.ImportExecute(), 0);
        EXPECT_NE(std::string(csv.GetErrorText()).find("No store is active"), std::string::npos)
            << csv.GetErrorText().GetString();
    }
    EXPECT_TRUE(m_ui.GetMessageBoxes().empty());
    EXPECT_TRUE(m_ui.GetFileDialogs().empty());
    EXPECT_TRUE(m_ui.GetDialogs().empty());
}

TEST_F(CmnCsvTest, ImportIntoAnotherStoreIsCheckedInThatStore) {
    plat::test::ScopedEnv codePage("KW53_ANSI_CODEPAGE", "1256");
    // Store 1 (the active one) holds a file the converter refuses: a check
    // of the active store instead of the imported one would fail.
    WriteFile(PgmPath(12), ChangeValue(Pgm(12), 1, 4, "ZZZZZZZZ"));
    // Store 2's Arabic department names come back byte for byte, through
    // the archive's conversion to IBM 864.
    const std::string before = Pgm(12, 2);
    const std::string wanted = ChangeValue(before, 2, 3, "0102");
    ExpectOpen(WriteCsv("arabic.csv", wanted));
    ExpectRange(true);
    CKW53cmnCsv csv(12, 2, "", 0);
    EXPECT_EQ(csv.ImportExecute(), 1) << csv.GetErrorText().GetString();
    EXPECT_EQ(Pgm(12, 2), wanted);
    EXPECT_EQ(Leftovers(2), std::vector<std::string>{});

    // And a file that store 2's check refuses is put back there.
    WriteFile(PgmPath(12, 2), ChangeValue(before, 2, 4, "ZZZZZZZZ"));
    const std::string refused = Pgm(12, 2);
    ExpectOpen(WriteCsv("bad.csv", ChangeValue(before, 2, 2, "02")));
    ExpectRange(false);
    ExpectFailure(kTextReadDataErr, "the binary check of FILE012P.TXT failed");
    CKW53cmnCsv bad(12, 2, "", 0);
    EXPECT_EQ(bad.ImportExecute(), 0);
    EXPECT_EQ(Pgm(12, 2), refused);
}

TEST_F(CmnCsvTest, OrderEntrySideIsCheckedWithItsOwnModel) {
    const std::string wanted = ChangeValue(Pgm(12, 1, true), 4, 2, "05");
    ExpectOpen(WriteCsv("oes.csv", wanted));
    ExpectRange(true);
    CKW53cmnCsv csv(12, 1);
    EXPECT_EQ(csv.ImportExecute(), 1) << csv.GetErrorText().GetString();
    EXPECT_EQ(Pgm(12, 1, true), wanted);
    EXPECT_EQ(Leftovers(1, true), std::vector<std::string>{});
}

TEST_F(CmnCsvTest, NamedPathMustBeTheStoresProgramFile) {
    const std::string before = Pgm(6);
    struct Case {
        std::string strPath;
        int nFileNo;
        const char* pszWhy;
    };
    const Case refused[] = {
        {m_dir.File("elsewhere/FILE006P.TXT"), 6, "is not the program file of file 6 in store 1"},
        {PgmPath(12), 6, "is not the program file of file 6 in store 1"},
        {PgmPath(6, 2), 6, "is not the program file of file 6 in store 1"},
        {PgmPath(6), -1, "was named without a file number"},
        {std::string(300, 'p'), 6, "longer than 260 characters"},
    };
    for (const Case& c : refused) {
        CKW53cmnCsv csv(c.nFileNo, 1, c.strPath.c_str(), 0);
        EXPECT_EQ(csv.ImportExecute(), 0);
        EXPECT_NE(std::string(csv.GetErrorText()).find(c.pszWhy), std::string::npos) << csv.GetErrorText().GetString();
    }
    EXPECT_TRUE(m_ui.GetFileDialogs().empty());
    EXPECT_EQ(Pgm(6), before);

    const std::string wanted = ChangeValue(before, 1, 2, "0321");
    ExpectOpen(WriteCsv("six.csv", wanted));
    ExpectRange(true);
    CKW53cmnCsv named(6, 1, PgmPath(6).c_str(), 0);
    EXPECT_EQ(named.ImportExecute(), 1) << named.GetErrorText().GetString();
    EXPECT_EQ(Pgm(6), wanted);
}

TEST_F(CmnCsvTest, StoreInUseIsRefusedBeforeAnyDialog) {
    const std::string strLock = Mainte().substr(0, Mainte().size() - 7) + "/KW53.LCK";
    HANDLE hLock = CreateFileA(strLock.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(hLock, INVALID_HANDLE_VALUE);
    CKW53cmnCsv csv(4, 0);
    EXPECT_EQ(csv.ImportExecute(), 0);
    EXPECT_NE(std::string(csv.GetErrorText()).find("in use"), std::string::npos) << csv.GetErrorText().GetString();
    EXPECT_TRUE(m_ui.GetFileDialogs().empty());
    CloseHandle(hLock);
}

TEST_F(CmnCsvTest, RefusedRecordsGoToTheErrorList) {
    std::vector<std::string> lines = Lines(Pgm(6));
    lines[5] = lines[5].substr(0, lines[5].size() - 2) + ",\"X\"\r\n";
    ExpectOpen(WriteCsv("errors.csv", [&] {
        std::string s;
        for (const std::string& l : lines) s += l;
        return s;
    }()));
    ExpectFailure("", "line 6: the record has 5 fields");
    CErrDataInfo errors;
    CKW53cmnCsv csv(6, 0);
    csv.SetErrDataInfo(&errors);
    EXPECT_EQ(csv.ImportExecute(), 0);
    EXPECT_NE(std::string(errors.GetNextErrMsg()).find("line 6"), std::string::npos);
}

// Every write, copy, rename and delete of a checked import failing in turn.
TEST_F(CmnCsvTest, CheckedImportLosesNothingAtAnyFailurePoint) {
    const plat::Op ops[] = {plat::Op::Write, plat::Op::Copy, plat::Op::Rename, plat::Op::Remove};
    const std::string before = Pgm(6);
    const std::string wanted = ChangeValue(before, 2, 1, "HALF RATE   ");
    const std::string strCsv = WriteCsv("walk.csv", wanted);
    auto run = [&]() {
        plat::ScriptedDriver ui;
        ui.AnswerOtherMessageBoxes(IDOK);
        plat::ScopedUiDriver use(&ui);
        ui.ExpectFileDialog(strCsv.c_str());
        ui.ExpectDialog(IDD_RANGE).Click(IDC_RANGE_READALL).Click(IDC_RANGE_OK);
        CKW53cmnCsv csv(6, 0);
        return csv.ImportExecute();
    };
    ASSERT_EQ(run(), 1);  // remembers the folder: every later run does the same steps
    std::map<plat::Op, unsigned> counts;
    {
        WriteFile(PgmPath(6), before);
        plat::FaultyFileSystem fs;
        plat::ScopedFileSystem use(&fs);
        ASSERT_EQ(run(), 1);
        for (plat::Op op : ops) counts[op] = fs.Count(op);
    }
    // Backups in MAINTE and the import's own temporary files; the archive's
    // intermediate files have fixed names and are its own to remove.
    auto leftovers = [&] {
        std::vector<std::string> names = MainteLeftovers();
        for (const std::string& strName : TempLeftovers()) {
            if (strName.rfind("SEC", 0) == 0 || strName.rfind("SEB", 0) == 0) names.push_back(strName);
        }
        return names;
    };
    int nKept = 0;
    for (plat::Op op : ops) {
        for (unsigned n = 1; n <= counts[op]; ++n) {
            SCOPED_TRACE("call " + std::to_string(n) + " of op " + std::to_string(static_cast<int>(op)) + " fails");
            WriteFile(PgmPath(6), before);
            int nResult = 0;
            {
                plat::FaultyFileSystem fs;
                plat::ScopedFileSystem use(&fs);
                fs.FailNth(op, n, ERROR_DISK_FULL);
                nResult = run();
            }
            if (nResult == 1) {
                EXPECT_EQ(Pgm(6), wanted);
            } else {
                EXPECT_EQ(Pgm(6), before);
                ++nKept;
            }
            EXPECT_EQ(leftovers(), std::vector<std::string>{});
            EXPECT_EQ(ReadFile(strCsv), wanted);
        }
    }
    EXPECT_GT(nKept, 3);
}

}  // namespace
}  // namespace kw53test
