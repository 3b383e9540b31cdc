// The backup of the CSV import when it cannot be removed, after a merge
// and after a cancelled range dialog: the import does what the database
// import does, and no backup stays behind unsaid.
#include <gtest/gtest.h>

#include "CsvImportTestFixture.h"
#include "KW53csv/CKW53csvImport.h"
#include "KW53txt/KW53txtIds.h"
#include "platform/faultyfs.h"

namespace kw53test {
namespace {

constexpr int kRangeOk = IDC_RANGE_OK;
constexpr int kRangeAll = IDC_RANGE_READALL;
constexpr int kRangeCancel = IDC_RANGE_CANCEL;

class CsvImportBackupTest : public CsvImportFixture {
protected:
    struct Outcome {
        int nResult;
        std::vector<plat::ScriptedDriver::MessageBoxRecord> boxes;
    };
    // One import of file 6 from strCsv with the backup's removal failing
    // (every try), the range dialog answered by nButton.
    Outcome ImportWithBackupStuck(const std::string& strCsv, int nButton) {
        plat::ScriptedDriver ui;
        ui.AnswerOtherMessageBoxes(IDOK);
        plat::ScopedUiDriver use(&ui);
        ui.ExpectFileDialog(strCsv.c_str());
        if (nButton == kRangeOk) {
            ui.ExpectDialog(IDD_RANGE).Click(kRangeAll).Click(kRangeOk);
        } else {
            ui.ExpectDialog(IDD_RANGE).Click(nButton);
        }
        plat::FaultyFileSystem fs;
        fs.FailAll(plat::Op::Remove, ERROR_ACCESS_DENIED, ".BAK");
        plat::ScopedFileSystem useFs(&fs);
        CKW53csvImport import(6, 0);
        const int nResult = import.ImportExecute();
        return {nResult, ui.GetMessageBoxes()};
    }
};

TEST_F(CsvImportBackupTest, ABackupThatCannotBeRemovedUndoesTheMergeAndSaysSo) {
    const std::string before = Pgm(6);
    const std::string strCsv = WriteCsv("rates.csv", ChangeValue(before, 3, 1, "RATE CHANGED"));
    const Outcome outcome = ImportWithBackupStuck(strCsv, kRangeOk);
    EXPECT_EQ(outcome.nResult, 0);
    EXPECT_EQ(Pgm(6), before) << "the merge was undone";
    EXPECT_EQ(MainteLeftovers(), std::vector<std::string>{});
    ASSERT_FALSE(outcome.boxes.empty());
    const std::string text = outcome.boxes.back().request.strText.GetString();
    EXPECT_NE(text.find("Cannot remove the backup"), std::string::npos) << text;
    EXPECT_NE(text.find("the import was undone"), std::string::npos) << text;
}

TEST_F(CsvImportBackupTest, ACancelledRangeDialogLeavesNoBackupEvenWhenItsRemovalFails) {
    const std::string before = Pgm(6);
    const std::string strCsv = WriteCsv("rates.csv", ChangeValue(before, 3, 1, "RATE CHANGED"));
    const Outcome outcome = ImportWithBackupStuck(strCsv, kRangeCancel);
    EXPECT_EQ(outcome.nResult, 0);
    EXPECT_EQ(Pgm(6), before);
    // The backup went back over the file in one rename: nothing is left.
    EXPECT_EQ(MainteLeftovers(), std::vector<std::string>{});
    EXPECT_TRUE(outcome.boxes.empty()) << "a cancel shows nothing";
}

}  // namespace
}  // namespace kw53test
