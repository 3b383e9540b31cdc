// The CSV import with every write, copy, rename and delete failing in turn:
// afterwards the program file holds its old bytes or the imported ones,
// never a mix, and no backup or temporary file is left.
#include <gtest/gtest.h>

#include <map>

#include "CsvImportTestFixture.h"
#include "KW53csv/CKW53csvArchiveBase.h"
#include "KW53csv/CKW53csvImport.h"
#include "KW53txt/KW53txtIds.h"
#include "kw53test/OpName.h"
#include "platform/atomicfile.h"
#include "platform/faultyfs.h"

namespace kw53test {
namespace {

const plat::Op kOps[] = {plat::Op::Write, plat::Op::Copy, plat::Op::Rename, plat::Op::Remove};

// An archive whose check writes the binary file through the platform, as
// the real one does, and succeeds when that write does.
class CWritingArchive : public CKW53csvArchiveBase {
public:
    int PackBinFile(const char* binFile, const char* /*text*/, int /*fileNo*/) override {
        return plat::AtomicWriteFile(binFile, "BINARY", 6) == ERROR_SUCCESS ? 1 : 0;
    }
};

class CsvImportFaultTest : public CsvImportFixture {
protected:
    struct Outcome {
        int nResult;
        std::size_t nMessages;
    };

    // One import of file nFileNo from csv with the all range, answered by a
    // user of its own (a failure may show its message where the range
    // dialog was expected).
    Outcome Run(int nFileNo, const std::string& strCsv, CKW53csvArchiveBase* pArchive) {
        plat::ScriptedDriver ui;
        ui.AnswerOtherMessageBoxes(IDOK);
        plat::ScopedUiDriver use(&ui);
        ui.ExpectFileDialog(strCsv.c_str());
        ui.ExpectDialog(IDD_RANGE).Click(IDC_RANGE_READALL).Click(IDC_RANGE_OK);
        CKW53csvImport import(nFileNo, 0);
        if (pArchive) import.SetArchiveBase(pArchive);
        const int nResult = import.ImportExecute();
        return {nResult, ui.GetMessageBoxes().size()};
    }

    // Walks every failure point of a good import of wanted into file nFileNo.
    void WalkFailurePoints(int nFileNo, const std::string& wanted, CKW53csvArchiveBase* pArchive) {
        const std::string before = Pgm(nFileNo);
        const std::string strCsv = WriteCsv("walk.csv", wanted);
        // A first import remembers the folder, so every run after it does the
        // same steps.
        ASSERT_EQ(Run(nFileNo, strCsv, pArchive).nResult, 1);
        std::map<plat::Op, unsigned> counts;
        {
            WriteFile(PgmPath(nFileNo), before);
            plat::FaultyFileSystem fs;
            plat::ScopedFileSystem use(&fs);
            ASSERT_EQ(Run(nFileNo, strCsv, pArchive).nResult, 1);
            for (plat::Op op : kOps) counts[op] = fs.Count(op);
        }
        int nImported = 0;
        int nKept = 0;
        for (plat::Op op : kOps) {
            for (unsigned n = 1; n <= counts[op]; ++n) {
                SCOPED_TRACE(std::string(OpName(op)) + " " + std::to_string(n) + " fails");
                WriteFile(PgmPath(nFileNo), before);
                Outcome outcome{};
                {
                    plat::FaultyFileSystem fs;
                    plat::ScopedFileSystem use(&fs);
                    fs.FailNth(op, n, ERROR_DISK_FULL);
                    outcome = Run(nFileNo, strCsv, pArchive);
                    EXPECT_EQ(fs.Failures(op), 1u);
                }
                if (outcome.nResult == 1) {
                    EXPECT_EQ(Pgm(nFileNo), wanted);
                    ++nImported;
                } else {
                    EXPECT_EQ(Pgm(nFileNo), before);
                    EXPECT_GE(outcome.nMessages, 1u) << "a failure is shown";
                    ++nKept;
                }
                EXPECT_EQ(TempLeftovers(), std::vector<std::string>{});
                EXPECT_EQ(MainteLeftovers(), std::vector<std::string>{});
                EXPECT_EQ(ReadFile(strCsv), wanted);
            }
        }
        // The walk reached the merge's own steps, where a failure must undo.
        EXPECT_GT(nKept, 3);
        // A delete that fails once is tried again; the folder is remembered or not.
        EXPECT_GT(nImported, 0);
    }
};

TEST_F(CsvImportFaultTest, MergedFileLosesNothingAtAnyFailurePoint) {
    WalkFailurePoints(6, ChangeValue(Pgm(6), 3, 1, "RATE CHANGED"), nullptr);
}

TEST_F(CsvImportFaultTest, DataFileLosesNothingAtAnyFailurePoint) {
    WalkFailurePoints(50, ChangeValue(Pgm(50), 2, 1, OtherValue(Values(Lines(Pgm(50))[4])[1])), nullptr);
}

TEST_F(CsvImportFaultTest, CheckedImportLosesNothingAtAnyFailurePoint) {
    CWritingArchive archive;
    WalkFailurePoints(12, ChangeValue(Pgm(12), 2, 2, "09"), &archive);
}

}  // namespace
}  // namespace kw53test
