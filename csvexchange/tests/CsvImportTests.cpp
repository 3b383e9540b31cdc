// The CSV import as a user meets it: files that come back, files that are
// refused, and what each leaves behind.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>

#include "CsvImportTestFixture.h"
#include "KW53csv/CErrDataInfo.h"
#include "KW53csv/CKW53csvArchiveBase.h"
#include "KW53csv/CKW53csvImport.h"
#include "KW53txt/PgmFileDigest.h"
#include "KW53csv/KW53csvIds.h"
#include "KW53txt/CKW53txtPgmFileRW.h"
#include "platform/faultyfs.h"
#include "platform/msgbox.h"
#include "platform/winfile.h"

namespace kw53test {
namespace {

namespace fs = std::filesystem;

// Gives an empty string when the file cannot be opened.
std::string ReadDisk(const std::string& strPath) {
    std::ifstream in(strPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// An archive whose binary check gives nResult; it notes what the program
// file held when it was asked and the binary file it was to write.
class CFakeArchive : public CKW53csvArchiveBase {
public:
    CFakeArchive(int nResult, std::string strWatched) : m_nResult(nResult), m_strWatched(std::move(strWatched)) {}
    // Takes its notes at the moment of the call, since the program file may be put back and the
    // binary file removed before the test can look. Nothing is written to binFile; the import
    // learns the outcome from m_nResult alone, 1 for success and 0 for a failed check.
    int PackBinFile(const char* binFile, const char* text, int fileNo) override {
        ++m_nCalls;
        m_strBinFile = binFile;
        m_strText = text;
        m_nFileNo = fileNo;
        m_strSeen = ReadDisk(m_strWatched);
        m_bBinFileExisted = fs::exists(binFile);
        return m_nResult;
    }
    int m_nResult;
    std::string m_strWatched;
    int m_nCalls = 0;
    std::string m_strBinFile;
    std::string m_strText;
    int m_nFileNo = 0;
    std::string m_strSeen;
    bool m_bBinFileExisted = false;
};

// Stands in for the archive's own account of its failure. BinaryCheckFails expects this text
// behind "the binary check of FILE004P.TXT failed: ".
CString FakeArchiveError(CKW53csvArchiveBase*) { return "FILE004P.TXT record 2 field 3: not a hexadecimal digit"; }

// The record lines of a program file (its preamble left out).
std::vector<std::string> Records(const std::string& pgm) {
    std::vector<std::string> records;
    for (const std::string& strLine : Lines(pgm)) {
        // A record is known by its leading digit, so an END line or a Ctrl-Z after the last record
        // is left out just as the preamble is.
        if (!strLine.empty() && strLine[0] >= '0' && strLine[0] <= '9') records.push_back(strLine);
    }
    return records;
}

// Stops at the first record, so lines after the records do not count as preamble even when they
// start with no digit.
std::string Preamble(const std::string& pgm) {
    std::string preamble;
    for (const std::string& strLine : Lines(pgm)) {
        if (!strLine.empty() && strLine[0] >= '0' && strLine[0] <= '9') break;
        preamble += strLine;
    }
    return preamble;
}

// Adds no separator, because the lines from Lines and RecordLine bring their own CR LF.
std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& s : lines) out += s;
    return out;
}

class CsvImportTest : public CsvImportFixture {
protected:
    // Every program file of store 1 (both sides) and store 2.
    std::map<std::string, std::string> AllProgramFiles() const {
        // The key is the full path and the value the content, so comparing two of these maps shows
        // a file that was added, removed or changed. The folders are taken whole, which puts a
        // backup lying in them into the map too.
        std::map<std::string, std::string> files;
        for (const std::string& strFolder : {Mainte(1, false), Mainte(1, true), Mainte(2, false)}) {
            for (const auto& entry : fs::directory_iterator(strFolder)) {
                files[entry.path().string()] = ReadFile(entry.path().string());
            }
        }
        return files;
    }

    // Looks at both sides of store 1 and at store 2 as well, so a file dropped into the folder of
    // another store or side is noticed.
    void ExpectNothingLeft() const {
        EXPECT_EQ(TempLeftovers(), std::vector<std::string>{});
        EXPECT_EQ(MainteLeftovers(1, false), std::vector<std::string>{});
        EXPECT_EQ(MainteLeftovers(1, true), std::vector<std::string>{});
        EXPECT_EQ(MainteLeftovers(2, false), std::vector<std::string>{});
    }
};

// ---------------------------------------------------------------------------
// Files that come back

struct SampleFile {
    // The store and the side choose the MAINTE folder, and the file number the program file in it.
    int nStoreNo;
    bool bOes;
    int nFileNo;
};
// The import lists of the three sample models.
const SampleFile kImportable[] = {{1, false, 4}, {1, false, 6}, {1, false, 12}, {1, false, 50}, {1, true, 4},
                                  {1, true, 12}, {2, false, 4}, {2, false, 6},  {2, false, 12}, {2, false, 50}};

TEST_F(CsvImportTest, ExportFormOfEveryImportableFileImportsBackByteForByte) {
    // Store 2's model holds its texts in Windows-1256, as on an Arabic system.
    plat::test::ScopedEnv codePage("KW53_ANSI_CODEPAGE", "1256");
    for (const SampleFile& f : kImportable) {
        SCOPED_TRACE("store " + std::to_string(f.nStoreNo) + (f.bOes ? " OES" : " REG") + " file " +
                     std::to_string(f.nFileNo));
        // Read anew in each round, as the expected content is built from the very file that this
        // round imports into.
        const std::string before = Pgm(f.nFileNo, f.nStoreNo, f.bOes);
        // The CSV file holds other data than the program file: its last
        // values (data fields) changed, and the texts as they are.
        std::string wanted = before;
        // Stays usable for both rounds below: ChangeValue keeps widths and the number of lines,
        // and the two rounds change different records unless the file has just one.
        const std::vector<std::string> records = Records(before);
        // The first and the last record are changed, so both ends of the file have to pass through
        // the import.
        for (int nRecord : {1, static_cast<int>(records.size())}) {
            const std::vector<std::string> values = Values(records[static_cast<std::size_t>(nRecord) - 1]);
            // Index 0 is the record number, so the last of six values is field 5, which is size()
            // - 1.
            wanted = ChangeValue(wanted, nRecord, static_cast<int>(values.size()) - 1, OtherValue(values.back()));
        }
        // Guards the test itself: with equal contents an import that did nothing would pass.
        ASSERT_NE(wanted, before);
        const std::string csv = WriteCsv("export.csv", wanted);
        ExpectOpen(csv);
        ExpectRange(true);
        // The two constructors are both exercised. Store 1 is the active store and needs no store
        // number; store 2 has to be named in the longer form, whose last argument chooses the
        // side.
        CKW53csvImport import = f.nStoreNo == 1 ? CKW53csvImport(f.nFileNo, f.bOes ? 1 : 0)
                                                : CKW53csvImport(f.nFileNo, f.nStoreNo, "", f.bOes ? 1 : 0);
        EXPECT_EQ(import.ImportExecute(), 1) << import.GetErrorText().GetString();
        EXPECT_EQ(import.GetErrorText(), "");
        EXPECT_EQ(Pgm(f.nFileNo, f.nStoreNo, f.bOes), wanted);
        EXPECT_EQ(ReadFile(csv), wanted) << "the user's CSV file changed";
        ExpectNothingLeft();
        // A successful import shows no message box; the list belongs to the fixture's driver and
        // so covers the earlier rounds too.
        EXPECT_TRUE(m_ui.GetMessageBoxes().empty());
    }
}

TEST_F(CsvImportTest, ArabicTextsOfTheArabicModelComeBackByteForByte) {
    // The code page has to be set before the import runs, since the conversion of the texts
    // depends on it.
    plat::test::ScopedEnv codePage("KW53_ANSI_CODEPAGE", "1256");
    // The department names of store 2, in Windows-1256, moved one record on:
    // every Arabic text passes the parser and the conversion back.
    const std::string before = Pgm(12, 2);
    const std::vector<std::string> records = Records(before);
    std::string wanted = before;
    // Record 1 takes the name of record 2, record 2 that of record 3, and so on; the last record
    // keeps its own. The names come from the unchanged records, so no name is carried on further
    // than one record.
    for (std::size_t i = 0; i + 1 < records.size(); ++i) {
        wanted = ChangeValue(wanted, static_cast<int>(i) + 1, 1, Values(records[i + 1])[1]);
    }
    // Makes sure the first record really holds some of these Arabic bytes; with plain ASCII names
    // the test would say nothing about the conversion.
    ASSERT_NE(Records(wanted)[0].find_first_of("\xC7\xC8\xE3\xE6"), std::string::npos);  // Arabic letters
    // The same data goes through once in the form of a program file and once as a spreadsheet
    // writes it, with quotes dropped where no value needs them.
    for (const std::string& strCsv : {wanted, SpreadsheetCsv(wanted, "\r\n")}) {
        ExpectOpen(WriteCsv("arabic.csv", strCsv));
        ExpectRange(true);
        CKW53csvImport import(12, 2, "", 0);
        EXPECT_EQ(import.ImportExecute(), 1) << import.GetErrorText().GetString();
        EXPECT_EQ(Pgm(12, 2), wanted);
        // Puts the old content back, so the second round has to change the file again instead of
        // finding it already right.
        WriteFile(PgmPath(12, 2), before);
    }
}

TEST_F(CsvImportTest, BaseRangeTakesOnlyTheBaseFields) {
    // File 4: fields 401 and 402 are base fields, 403 to 405 are not.
    const std::string before = Pgm(4);
    // Two files grow side by side: changed is what the user's CSV file holds, with five fields
    // altered, and wanted is what the base range may let through, with fields 1 and 2 altered.
    std::string changed = before;
    std::string wanted = before;
    const std::vector<std::string> records = Records(before);
    for (int nRecord = 1; nRecord <= 3; ++nRecord) {
        const std::vector<std::string> values = Values(records[static_cast<std::size_t>(nRecord) - 1]);
        // Field 1 here is field number 401 and field 5 is 405.
        for (int nField = 1; nField <= 5; ++nField) {
            const std::string strNew = OtherValue(values[static_cast<std::size_t>(nField)]);
            changed = ChangeValue(changed, nRecord, nField, strNew);
            if (nField <= 2) wanted = ChangeValue(wanted, nRecord, nField, strNew);
        }
    }
    // The whole records, and the record number with the base fields alone.
    std::string baseOnly = Preamble(changed);
    // Values 0 to 2 are the record number and fields 401 and 402, the shorter record form that the
    // base range accepts. The new values are kept, so both CSV files must lead to the same result.
    for (const std::string& strRecord : Records(changed)) {
        const std::vector<std::string> values = Values(strRecord);
        baseOnly += RecordLine({values[0], values[1], values[2]});
    }
    for (const std::string& strCsv : {changed, baseOnly}) {
        ExpectOpen(WriteCsv("base.csv", strCsv));
        ExpectRange(false);
        CKW53csvImport import(4, 0);
        EXPECT_EQ(import.ImportExecute(), 1) << import.GetErrorText().GetString();
        EXPECT_EQ(Pgm(4), wanted);
        ExpectNothingLeft();
        // Without the old content back in place the second CSV file would meet a program file that
        // already equals wanted.
        WriteFile(PgmPath(4), before);
    }
}

TEST_F(CsvImportTest, CsvSavedAgainBySpreadsheetImportsToTheSameFile) {
    const std::string before = Pgm(4);
    const std::string wanted = ChangeValue(before, 5, 2, "000004D2");  // a price
    const std::string resaved = SpreadsheetCsv(wanted, "\r\n");
    // The line starts with the bare record number and goes straight on with a comma, as a resaved
    // file should.
    ASSERT_NE(resaved.find("\r\n000005,"), std::string::npos);  // no quotes left around plain values
    ASSERT_EQ(resaved.find('"'), std::string::npos);
    // Three ways a spreadsheet may save the same rows: with CR LF, with LF alone, and with a UTF-8
    // byte order mark in front of the first line.
    for (const std::string& strCsv : {resaved, SpreadsheetCsv(wanted, "\n"), "\xEF\xBB\xBF" + resaved}) {
        ExpectOpen(WriteCsv("resaved.csv", strCsv));
        ExpectRange(true);
        CKW53csvImport import(4, 0);
        EXPECT_EQ(import.ImportExecute(), 1) << import.GetErrorText().GetString();
        EXPECT_EQ(Pgm(4), wanted);
        WriteFile(PgmPath(4), before);
    }
}

// The import keeps the digests of the program file as it read it and as it
// left it, so its caller tells the records that changed without reading the
// file again: after a 1 both; after a refused conversion or a cancelled
// range only what it read.
TEST_F(CsvImportTest, KeepsTheDigestsOfWhatItReadAndWroteOfTheProgramFile) {
    const std::string before = Pgm(4);
    const std::string wanted = ChangeValue(before, 5, 2, "000004D2");
    // Compares the digest the import kept with one computed from the expected bytes: the size, the
    // whole-file digest, and the digests and numbers of the records. bExists is asked for as well,
    // so a digest of a missing file does not pass.
    const auto same = [](const PGMFILE_DIGEST& digest, const std::string& strBytes) {
        const PGMFILE_DIGEST expected = CPgmFileDigester::Of(strBytes);
        return digest.bExists && digest.nSize == strBytes.size() && digest.nWhole == expected.nWhole &&
               digest.records == expected.records && digest.numbers == expected.numbers;
    };
    ExpectOpen(WriteCsv("new.csv", wanted));
    ExpectRange(true);
    CKW53csvImport import(4, 0);
    ASSERT_EQ(import.ImportExecute(), 1) << import.GetErrorText().GetString();
    // Taken after ImportExecute, when both halves are filled in. They are compared with strings
    // held by the test, so the first two checks do not depend on what is on disk by now.
    TARGET_DIGESTS digests = import.TakeTargetDigests();
    EXPECT_TRUE(digests.bRead && same(digests.before, before));
    EXPECT_TRUE(digests.bWritten && same(digests.after, wanted));
    EXPECT_EQ(Pgm(4), wanted);

    WriteFile(PgmPath(4), before);
    const std::string csv = WriteCsv("short.csv", Preamble(before) + "000001,\"x\"\r\n");
    ExpectOpen(csv);
    ExpectFailure(kTextLayout, csv + " line 4: the record has 2 fields");
    CKW53csvImport refused(4, 0);
    EXPECT_EQ(refused.ImportExecute(), 0);
    digests = refused.TakeTargetDigests();
    EXPECT_TRUE(digests.bRead && same(digests.before, before));
    // A refused conversion comes before the merge, so there is no digest of a written file, while
    // the one of the file as read is still there.
    EXPECT_FALSE(digests.bWritten);

    ExpectOpen(WriteCsv("new.csv", wanted));
    // The range dialog is the last question before the merge; cancelling it leaves bRead set and
    // bWritten clear.
    ExpectRangeCancel();
    CKW53csvImport cancelled(4, 0);
    EXPECT_EQ(cancelled.ImportExecute(), 0);
    digests = cancelled.TakeTargetDigests();
    EXPECT_TRUE(digests.bRead && same(digests.before, before));
    EXPECT_FALSE(digests.bWritten);
    EXPECT_EQ(Pgm(4), before);
}

TEST_F(CsvImportTest, PreambleLinesAreDroppedUpToThree) {
    const std::string before = Pgm(6);
    // Changes record 2, so the comparison fails if a record is taken for a preamble line or the
    // records shift by one.
    const std::string wanted = ChangeValue(before, 2, 2, "0123");
    const std::vector<std::string> lines = Lines(wanted);
    // Two preamble lines: exactly two dropped, the records in their order.
    ExpectOpen(WriteCsv("two.csv", Join({lines.begin() + 1, lines.end()})));
    ExpectRange(true);
    CKW53csvImport two(6, 0);
    EXPECT_EQ(two.ImportExecute(), 1) << two.GetErrorText().GetString();
    EXPECT_EQ(Pgm(6), wanted);

    // A fourth line like a preamble line is a record, and refused as one.
    WriteFile(PgmPath(6), before);
    const std::string csv = WriteCsv("four.csv", lines[0] + lines[1] + lines[2] + Join(lines));
    ExpectOpen(csv);
    ExpectFailure(kTextLayout, csv + ": 3 lines cannot be taken: 1 line: the record has another number of fields: "
                               "file 6 takes 4 (the record number and its 3 fields) or 3 (the record number and its "
                               "2 base fields); first at line 4");
    CKW53csvImport four(6, 0);
    EXPECT_EQ(four.ImportExecute(), 0);
    EXPECT_EQ(Pgm(6), before);
}

TEST_F(CsvImportTest, DataFileKeepsItsPreambleLinesAndTakesEveryRecord) {
    // The customer file is replaced whole: a CSV file without the preamble
    // lines, with a customer added, leaves the program file's own preamble
    // in front of the new records.
    const std::string before = Pgm(50);
    std::vector<std::string> records = Records(before);
    // The new customer starts as a copy of the last one, so its fields have the right number and
    // widths.
    std::vector<std::string> added = Values(records.back());
    char szNo[8];
    // The record number continues the sequence with four digits: after 20 records it would be
    // 0021. A gap or another width would be refused before the file is replaced.
    std::snprintf(szNo, sizeof szNo, "%04zu", records.size() + 1);
    added[0] = szNo;
    // Changes the first field so that the new record is not a mere repetition of the last
    // customer.
    added[1] = OtherValue(added[1]);
    records.push_back(RecordLine(added));
    // Starts directly with the first record, so the preamble expected below can come from nowhere
    // but the program file.
    ExpectOpen(WriteCsv("customers.csv", Join(records)));
    ExpectRange(true);
    CKW53csvImport import(50, 0);
    EXPECT_EQ(import.ImportExecute(), 1) << import.GetErrorText().GetString();
    EXPECT_EQ(Pgm(50), Preamble(before) + Join(records));
    // Reads the result back with the program file reader, which shows that it is a well-formed
    // file with its 3 preamble lines and the added record counted, and not just the expected
    // bytes.
    CKW53txtPgmFileRW reread(PgmPath(50).c_str());
    ASSERT_EQ(reread.ReadPgmFile(), 1);
    EXPECT_EQ(reread.m_nPreambleLines, 3);
    EXPECT_EQ(reread.m_nRecordCount, records.size());
    ExpectNothingLeft();
}

TEST_F(CsvImportTest, OrderEntrySideImportsIntoItsOwnFile) {
    // Kept to show that the other side's file with the same number is left alone.
    const std::string regBefore = Pgm(12, 1, false);
    const std::string wanted = ChangeValue(Pgm(12, 1, true), 3, 2, "07");
    ExpectOpen(WriteCsv("oes.csv", wanted));
    ExpectRange(true);
    // The second argument 1 chooses the order entry side; the tests of the register side pass 0.
    CKW53csvImport import(12, 1);
    EXPECT_EQ(import.ImportExecute(), 1) << import.GetErrorText().GetString();
    EXPECT_EQ(Pgm(12, 1, true), wanted);
    EXPECT_EQ(Pgm(12, 1, false), regBefore);
}

TEST_F(CsvImportTest, PickedFileNumberIsKeptForTheNextImport) {
    const std::string wanted = ChangeValue(Pgm(6), 1, 2, "0999");
    const std::string csv = WriteCsv("picked.csv", wanted);
    // The import list of DEMO-REG is 4, 6, 12, 50.
    m_ui.ExpectDialog(IDD_FILELIST).SelectItem(IDC_FILELIST_LIST, 1).Click(IDC_FILELIST_OK);
    // The selected index counts from 0, so index 1 in the list 4, 6, 12, 50 is file 6.
    ExpectOpen(csv);
    ExpectRange(true);
    // Made without a file number, which is why the import has to ask for one with the file list.
    CKW53csvImport import;
    EXPECT_EQ(import.ImportExecute(), 1) << import.GetErrorText().GetString();
    EXPECT_EQ(import.GetFileNo(), 6);
    EXPECT_EQ(Pgm(6), wanted);
    // The second call asks for the CSV file only.
    ExpectOpen(csv);
    // No file list is scripted for the second run, so the import has to manage with the number it
    // kept; a list dialog here would find no answer waiting.
    ExpectRange(true);
    EXPECT_EQ(import.ImportExecute(), 1) << import.GetErrorText().GetString();
}

TEST_F(CsvImportTest, OpenDialogStartsInTheRememberedFolderAndLeavesTheCurrentOne) {
    // Lies in a subfolder of its own, so the remembered folder can be told from the one that holds
    // the other CSV files.
    const std::string csv = WriteCsv("sub/prices.csv", Pgm(6));
    char szBefore[261] = {};
    // The function returns 0 when it fails, so a result above 0 means szBefore holds a folder
    // worth comparing.
    ASSERT_GT(GetCurrentDirectoryA(sizeof szBefore, szBefore), 0u);
    m_ui.ExpectFileDialog(csv.c_str())
        .Where(
            [](const plat::FileDialogRequest& r) {
                // Compares with the whole mask, so both bits have to be set; a test for non-zero
                // would pass with one of them.
                return r.bOpenFileDialog && (r.dwFlags & 0x1004) == 0x1004 && r.strDefExt == "CSV" &&
                       r.filters.size() == 1;
            },
            "an open dialog for CSV files");
    ExpectRange(true);
    // A temporary object runs this import and another one the next, so the folder has to be
    // remembered outside the import object.
    EXPECT_EQ(CKW53csvImport(6, 0).ImportExecute(), 1);
    // The dialog is expected to get the folder with a slash at its end, which parent_path() leaves
    // off.
    const std::string strFolder = fs::path(csv).parent_path().string() + "/";
    m_ui.ExpectFileDialogCancel().Where(
        [strFolder](const plat::FileDialogRequest& r) { return r.strInitialDir == strFolder.c_str(); },
        "the remembered folder");
    // Cancelling is enough here, because the Where condition has already looked at the starting
    // folder when the dialog came up.
    EXPECT_EQ(CKW53csvImport(6, 0).ImportExecute(), 0);
    char szAfter[261] = {};
    ASSERT_GT(GetCurrentDirectoryA(sizeof szAfter, szAfter), 0u);
    EXPECT_STREQ(szAfter, szBefore);
}

TEST_F(CsvImportTest, PathOfTheSecondConstructorNeverBecomesTheTarget) {
    // The blanks bring the text to 12 bytes, the width of the field; ChangeValue checks that the
    // widths agree.
    const std::string wanted = ChangeValue(Pgm(6), 4, 1, "ZERO RATE   ");
    // One path looks like a real program file in another folder, the other is 400 characters long.
    // Neither may steer the import away from store 1's file.
    for (const std::string& strPath : {m_dir.File("elsewhere/FILE006P.TXT"), std::string(400, 'p')}) {
        ExpectOpen(WriteCsv("six.csv", wanted));
        ExpectRange(true);
        CKW53csvImport import(6, 1, strPath.c_str(), 0);
        EXPECT_EQ(import.ImportExecute(), 1) << import.GetErrorText().GetString();
        EXPECT_EQ(Pgm(6), wanted);
    }
    // Not even the folder of the given path may be created.
    EXPECT_FALSE(fs::exists(m_dir.File("elsewhere")));
}

TEST_F(CsvImportTest, ArchiveChecksTheImportedFile) {
    const std::string wanted = ChangeValue(Pgm(4), 7, 2, "00000100");
    ExpectOpen(WriteCsv("checked.csv", wanted));
    ExpectRange(true);
    // Watches the program file itself, so m_strSeen shows whether the merge was finished when the
    // check ran.
    CFakeArchive archive(1, PgmPath(4));
    CKW53csvImport import(4, 0);
    import.SetArchiveBase(&archive);
    EXPECT_EQ(import.ImportExecute(), 1) << import.GetErrorText().GetString();
    EXPECT_EQ(archive.m_nCalls, 1);
    EXPECT_EQ(archive.m_nFileNo, 4);
    EXPECT_EQ(archive.m_strText, "");
    EXPECT_EQ(archive.m_strSeen, wanted) << "the check must see the imported file";
    // The binary file is given a name starting with SEB in the process's temporary folder, away
    // from the MAINTE folder. ExpectNothingLeft below shows that nothing of it remains there.
    EXPECT_NE(archive.m_strBinFile.find(Tmp() + "/SEB"), std::string::npos) << archive.m_strBinFile;
    EXPECT_EQ(Pgm(4), wanted);
    ExpectNothingLeft();
}

// ---------------------------------------------------------------------------
// Files that are refused: every row leaves every program file as it was,
// shows one message (or none for a cancel) and leaves no file behind.

class CsvImportFailureTest;

// One row of the table of refused imports. The test calls prepare first and then reason, since a
// reason may name paths and line numbers that exist only in the running fixture.
struct FailureCase {
    const char* pszName;
    // Goes to the constructor as it is; with -1 the import shows the file list, as the first row
    // expects.
    int nFileNo;
    // Sets up the files and what the user does; gives the archive to attach
    // (or null).
    std::function<CKW53csvArchiveBase*(CsvImportFailureTest&)> prepare;
    // Text of the message (its key's text) and a part of the reason; both
    // empty for a cancel, which shows nothing.
    const char* pszKeyText;
    // A null function stands for a row without a reason; the test asks before it calls it.
    std::function<std::string(CsvImportFailureTest&)> reason;
};

// Names the row in the test's output.
void PrintTo(const FailureCase& c, std::ostream* pOut) { *pOut << c.pszName; }

// The rows' lambdas are not members and cannot reach the fixture's protected functions. The using
// declarations and the short wrappers below make public what they need.
class CsvImportFailureTest : public CsvImportTest, public ::testing::WithParamInterface<FailureCase> {
public:
    using CsvImportFixture::Pgm;
    using CsvImportFixture::WriteFile;
    // Helpers for the cases.
    std::string Csv(const std::string& bytes) { return WriteCsv("user.csv", bytes); }
    // Gives the path without writing the file. It has to agree with the name used by Csv, since
    // the expected messages are built from it; CsvFileMissing uses it just because nothing was
    // written there.
    std::string CsvPath() const { return m_dir.File("csv/user.csv"); }
    std::string TmpFolder() const { return Tmp(); }
    // A CSV file that would import without fault, for the rows in which something else goes wrong.
    std::string GoodCsv() { return Csv(ChangeValue(Pgm(4), 2, 2, "00000222")); }
    void Open(const std::string& strPath) { ExpectOpen(strPath); }
    void Range(bool bAll) { ExpectRange(bAll); }
    void RangeCancel() { ExpectRangeCancel(); }
    plat::ScriptedDriver& Ui() { return m_ui; }
    std::string Path(int nFileNo) const { return PgmPath(nFileNo); }
    std::string Line(int nLine) const { return CsvPath() + " line " + std::to_string(nLine) + ": "; }
    // Fields are counted from 1 with the record number as the first, so field 2 is values[1],
    // which in file 4 is field number 401.
    std::string Place(int nLine, int nField) const {
        return CsvPath() + " line " + std::to_string(nLine) + " field " + std::to_string(nField) + ": ";
    }
    // File 4 (3 preamble lines, 200 records) with line nLine replaced.
    std::string File4WithLine(int nLine, const std::string& strLine) {
        std::vector<std::string> lines = Lines(Pgm(4));
        lines.at(static_cast<std::size_t>(nLine) - 1) = strLine;
        return Join(lines);
    }
    std::string File4Line(int nLine) { return Lines(Pgm(4)).at(static_cast<std::size_t>(nLine) - 1); }

    // These objects belong to the fixture because the import uses them after prepare has returned.
    // m_pUseFs is declared after m_pFs and is therefore destroyed first, so the faulty file system
    // outlives its use.
    std::unique_ptr<plat::FaultyFileSystem> m_pFs;
    std::unique_ptr<plat::ScopedFileSystem> m_pUseFs;
    std::unique_ptr<CFakeArchive> m_pArchive;
    std::unique_ptr<CKW53csvArchiveBase> m_pPlainBase;
    std::unique_ptr<plat::test::ScopedEnv> m_pEnv;

    // The rules are set before the file system is put to use. A row writes its own files before it
    // calls this, or its preparations would run into the faults as well.
    void InjectFaults(const std::function<void(plat::FaultyFileSystem&)>& rules) {
        m_pFs = std::make_unique<plat::FaultyFileSystem>();
        rules(*m_pFs);
        m_pUseFs = std::make_unique<plat::ScopedFileSystem>(m_pFs.get());
    }
};

// The definition file is read for the import list and for the remembered
// folder before the import asks whether the file is a data file.
constexpr unsigned kDefinitionReadsBeforeTheDataFileQuestion = 3;

// Rows without ranges stop before the range dialog. Where a row does script a range, the failure
// lies in the merge or behind it, and the backup has to bring the program file back.
const FailureCase kFailures[] = {
    {"FileListCancelled", -1,
     [](CsvImportFailureTest& f) -> CKW53csvArchiveBase* {
         f.Ui().ExpectDialog(IDD_FILELIST).Click(IDC_FILELIST_CANCEL);
         return nullptr;
     },
     "", nullptr},
    {"OpenDialogCancelled", 4,
     [](CsvImportFailureTest& f) -> CKW53csvArchiveBase* {
         f.Ui().ExpectFileDialogCancel();
         return nullptr;
     },
     "", nullptr},
    {"RangeCancelled", 4,
     [](CsvImportFailureTest& f) -> CKW53csvArchiveBase* {
         // By the time the range is asked for the backup has been made, so this row also shows
         // that a cancel takes it away again.
         f.Open(f.GoodCsv());
         f.RangeCancel();
         return nullptr;
     },
     "", nullptr},
    {"CsvFileMissing", 4,
     [](CsvImportFailureTest& f) -> CKW53csvArchiveBase* {
         // The dialog names a file that was never written.
         f.Open(f.CsvPath());
         return nullptr;
     },
     kTextCannotOpen, [](CsvImportFailureTest& f) { return f.CsvPath() + ": no such file"; }},
    {"QuoteNeverClosesAtLine150", 4,
     [](CsvImportFailureTest& f) -> CKW53csvArchiveBase* {
         f.Open(f.Csv(f.File4WithLine(150, "000147,\"BROKEN\r\n")));
         return nullptr;
     },
     kTextFormat, [](CsvImportFailureTest& f) { return f.CsvPath(); }},
    {"MoreFieldsThanTheRecordLayout", 4,
     [](CsvImportFailureTest& f) -> CKW53csvArchiveBase* {
         std::string strLine = f.File4Line(7);
         // Inserts in front of the closing CR LF, which takes up the last two characters; the
         // record grows from 6 values to 7.
         strLine.insert(strLine.size() - 2, ",\"X\"");
         f.Open(f.Csv(f.File4WithLine(7, strLine)));
         return nullptr;
     },
     kTextLayout,
     [](CsvImportFailureTest& f) {
         return f.Line(7) + "the record has 7 fields; file 4 takes 6 (the record number and its 5 fields)";
     }},
    {"FieldWiderThanItsColumn", 4,
     [](CsvImportFailureTest& f) -> CKW53csvArchiveBase* {
         std::vector<std::string> values = Values(f.File4Line(9));
         // One byte more than the 16 the field takes, the smallest excess there can be.
         values[1] += "X";
         f.Open(f.Csv(f.File4WithLine(9, RecordLine(values))));
         return nullptr;
     },
     kTextLayout,
     [](CsvImportFailureTest& f) { return f.Place(9, 2) + "the value has 17 bytes; field number 401 takes 16"; }},
    {"ValueWithADoubleQuotationMark", 4,
     [](CsvImportFailureTest& f) -> CKW53csvArchiveBase* {
         // Each doubled mark is read as one, so the value is BREAD "WHITE" with three blanks: 16
         // bytes, exactly the width of the field. The quotation marks are its one fault.
         f.Open(f.Csv(f.File4WithLine(5, "000002,\"BREAD \"\"WHITE\"\"   \",\"00000064\",\"00\",\"0000\",\"00\"\r\n")));
         return nullptr;
     },
     kTextLayout,
     [](CsvImportFailureTest& f) {
         return f.Place(5, 2) + "a program file cannot hold a double quotation mark in a value";
     }},
    {"RecordNumberOfAnotherWidth", 4,
     [](CsvImportFailureTest& f) -> CKW53csvArchiveBase* {
         // 000001 turns into 0000001. The number is still 1, so it is the width that gets the line
         // refused.
         f.Open(f.Csv(f.File4WithLine(4, "0" + f.File4Line(4))));
         return nullptr;
     },
     kTextLayout,
     [](CsvImportFailureTest& f) {
         return f.Place(4, 1) +
                "the record number \"0000001\" has 7 digits; FILE004P.TXT numbers its records with 6";
     }},
    {"RecordMissing", 4,
     [](CsvImportFailureTest& f) -> CKW53csvArchiveBase* {
         std::vector<std::string> lines = Lines(f.Pgm(4));
         lines.erase(lines.begin() + 7);  // record 5
         f.Open(f.Csv(Join(lines)));
         return nullptr;
     },
     kTextLayout,
     [](CsvImportFailureTest& f) { return f.Place(8, 1) + "record number 000006 where 000005 comes next"; }},
    {"OnlyPreambleLines", 4,
     [](CsvImportFailureTest& f) -> CKW53csvArchiveBase* {
         f.Open(f.Csv(Preamble(f.Pgm(4))));
         return nullptr;
     },
     kTextEmpty, [](CsvImportFailureTest& f) { return f.CsvPath() + " holds no record after its 3 preamble lines"; }},
    {"EmptyCsvFile", 4,
     [](CsvImportFailureTest& f) -> CKW53csvArchiveBase* {
         f.Open(f.Csv(""));
         return nullptr;
     },
     kTextEmpty, [](CsvImportFailureTest& f) { return f.CsvPath() + " holds no record"; }},
    {"FileNotInTheImportList", 3, [](CsvImportFailureTest&) -> CKW53csvArchiveBase* { return nullptr; },
     kTextNotImportable,
     [](CsvImportFailureTest&) { return std::string("file 3 is not in the import list of model DEMO-REG"); }},
    {"ProgramFileMissing", 6,
     [](CsvImportFailureTest& f) -> CKW53csvArchiveBase* {
         // The CSV file is made from the program file, so this has to come before the removal in
         // the next line.
         f.Open(f.Csv(f.Pgm(6)));
         // The test takes its snapshot after prepare, so the missing file is part of the state
         // that has to stay.
         fs::remove(f.Path(6));
         return nullptr;
     },
     kTextReadDataErr, [](CsvImportFailureTest& f) { return "the program file " + f.Path(6) + " does not exist"; }},
    {"TextNotInTheCodePage", 4,
     [](CsvImportFailureTest& f) -> CKW53csvArchiveBase* {
         std::vector<std::string> values = Values(f.File4Line(6));
         // Three UTF-8 bytes that make one character replace one letter, so the text keeps its 16
         // characters and its length is not the fault.
         values[1] = "\xE4\xB8\xAD" + values[1].substr(1);  // a CJK character, in UTF-8
         // The byte order mark marks the file as UTF-8, so the three bytes are read as one
         // character that then has no place in the code page.
         f.Open(f.Csv("\xEF\xBB\xBF" + f.File4WithLine(6, RecordLine(values))));
         return nullptr;
     },
     kTextReadDataErr, [](CsvImportFailureTest& f) { return f.CsvPath() + ": Line 6, field 2"; }},
    {"NoTemporaryFile", 4,
     [](CsvImportFailureTest& f) -> CKW53csvArchiveBase* {
         // Writes the CSV file before the faults are in place.
         f.Open(f.GoodCsv());
         f.InjectFaults(
             [](plat::FaultyFileSystem& fs) { fs.FailAll(plat::Op::OpenForWrite, ERROR_DISK_FULL, "/SEC"); });
         return nullptr;
     },
     kTextReadDataErr, [](CsvImportFailureTest&) { return std::string("no temporary file SEC... can be made"); }},
    {"ConvertedRecordsCannotBeWritten", 4,
     [](CsvImportFailureTest& f) -> CKW53csvArchiveBase* {
         f.Open(f.GoodCsv());
         // Copied into the rule by value. With the slash at its end it matches files inside the
         // temporary folder. Opening still works and the writes fail, which sets this row apart
         // from NoTemporaryFile.
         const std::string strTmp = f.TmpFolder() + "/";
         f.InjectFaults(
             [strTmp](plat::FaultyFileSystem& fs) { fs.FailAll(plat::Op::Write, ERROR_DISK_FULL, strTmp.c_str()); });
         return nullptr;
     },
     kTextReadDataErr,
     [](CsvImportFailureTest& f) { return "the converted records cannot be written to " + f.TmpFolder(); }},
    {"BackupCannotBeMadeOverAnOldOne", 4,
     [](CsvImportFailureTest& f) -> CKW53csvArchiveBase* {
         f.Open(f.GoodCsv());
         // An old backup with other data: it must not come back.
         f.WriteFile(f.Path(4) + ".BAK", ChangeValue(f.Pgm(4), 1, 1, "OLD BACKUP DATA "));
         // Blocks the copy onto the backup's name and also the opening of it for writing, so a
         // second way of making the backup does not succeed where the first failed.
         f.InjectFaults([](plat::FaultyFileSystem& fs) {
             fs.FailAll(plat::Op::Copy, ERROR_DISK_FULL, "FILE004P.TXT.BAK");
             fs.FailAll(plat::Op::OpenForWrite, ERROR_DISK_FULL, "FILE004P.TXT.BAK");
         });
         return nullptr;
     },
     kTextReadDataErr, [](CsvImportFailureTest&) { return std::string(); }},
    {"BaseFieldsOnlyForTheAllRange", 4,
     [](CsvImportFailureTest& f) -> CKW53csvArchiveBase* {
         // Leaves fields 403 to 405 out of every record. The form is a valid one, so the
         // conversion lets it through and the refusal comes after the range has been chosen.
         std::string csv = Preamble(f.Pgm(4));
         for (const std::string& strRecord : Records(f.Pgm(4))) {
             const std::vector<std::string> values = Values(strRecord);
             csv += RecordLine({values[0], values[1], values[2]});
         }
         f.Open(f.Csv(csv));
         f.Range(true);
         return nullptr;
     },
     kTextReadDataErr,
     [](CsvImportFailureTest& f) {
         return f.CsvPath() + " holds the record number and the base fields only: it can be read with the base range";
     }},
    {"BinaryCheckFails", 4,
     [](CsvImportFailureTest& f) -> CKW53csvArchiveBase* {
         f.Open(f.GoodCsv());
         f.Range(true);
         // The result 0 makes the check fail after the merge, so the program file already holds
         // the new data and has to be restored from the backup.
         f.m_pArchive = std::make_unique<CFakeArchive>(0, f.Path(4));
         return f.m_pArchive.get();
     },
     kTextReadDataErr,
     [](CsvImportFailureTest&) {
         return std::string(
             "the binary check of FILE004P.TXT failed: FILE004P.TXT record 2 field 3: not a "
             "hexadecimal digit");
     }},
    {"PlainArchiveBase", 4,
     [](CsvImportFailureTest& f) -> CKW53csvArchiveBase* {
         f.Open(f.GoodCsv());
         f.Range(true);
         // The base class itself, with no PackBinFile of its own kind. No error function goes with
         // it, so the reason has to come from what the base class reports.
         f.m_pPlainBase = std::make_unique<CKW53csvArchiveBase>();
         return f.m_pPlainBase.get();
     },
     kTextReadDataErr,
     [](CsvImportFailureTest&) {
         return std::string("the binary check of FILE004P.TXT cannot run: You must not use this function.");
     }},
    // Values the register cannot take are refused at their line and field,
    // before anything is merged.
    {"ValueWithAComma", 4,
     [](CsvImportFailureTest& f) -> CKW53csvArchiveBase* {
         // The comma is inside quotes, so the line still has six fields and the value has 16
         // bytes; the comma itself is what gets it refused.
         f.Open(f.Csv(f.File4WithLine(4, "000001,\"WHITE, BREAD    \",\"00000032\",\"01\",\"0001\",\"01\"\r\n")));
         return nullptr;
     },
     kTextLayout,
     [](CsvImportFailureTest& f) { return f.Place(4, 2) + "a program file cannot hold a comma in a value"; }},
    {"PriceOfLettersThatAreNoHexDigits", 4,
     [](CsvImportFailureTest& f) -> CKW53csvArchiveBase* {
         // Eight characters, as field number 402 takes, so the letters X, Y and Z are the fault.
         // Field 2 after the number is field 3 in the message.
         f.Open(f.Csv(ChangeValue(f.Pgm(4), 1, 2, "0000XYZ1")));
         return nullptr;
     },
     kTextLayout,
     [](CsvImportFailureTest& f) {
         return f.Place(4, 3) + "field number 402 holds upper-case hexadecimal digits (0-9, A-F) only (the value "
                                "\"0000XYZ1\")";
     }},
    {"NegativePrice", 4,
     [](CsvImportFailureTest& f) -> CKW53csvArchiveBase* {
         // The minus sign takes the place of one digit, which keeps the width at 8; it is refused
         // like a letter that is no hexadecimal digit.
         f.Open(f.Csv(ChangeValue(f.Pgm(4), 1, 2, "-0000001")));
         return nullptr;
     },
     kTextLayout,
     [](CsvImportFailureTest& f) {
         return f.Place(4, 3) + "field number 402 holds upper-case hexadecimal digits (0-9, A-F) only";
     }},
    {"ShortenedValueThatIsNotDigitsAlone", 4,
     [](CsvImportFailureTest& f) -> CKW53csvArchiveBase* {
         // E1 is hexadecimal, but short and not made of digits alone. A short value of digits is
         // filled up with zeros; one with a letter is refused.
         f.Open(f.Csv(f.File4WithLine(5, "000002,\"BROWN BREAD     \",\"E1\",\"01\",\"0001\",\"02\"\r\n")));
         return nullptr;
     },
     kTextLayout,
     [](CsvImportFailureTest& f) {
         return f.Place(5, 3) + "the value has 2 of the 8 hexadecimal digits of field number 402";
     }},
    {"RecordPastTheEnd", 4,
     [](CsvImportFailureTest& f) -> CKW53csvArchiveBase* {
         f.Open(f.Csv(f.Pgm(4) + "000201,\"EXTRA           \",\"00000001\",\"01\",\"0001\",\"01\"\r\n"));
         return nullptr;
     },
     kTextLayout,
     [](CsvImportFailureTest& f) { return f.Line(204) + "record 201 is past the 200 records of file 4"; }},
    {"PreambleOfAnotherModel", 12,
     [](CsvImportFailureTest& f) -> CKW53csvArchiveBase* {
         // Store 2's departments, without the C line that names the file.
         std::vector<std::string> lines = Lines(f.Pgm(12, 2));
         lines.erase(lines.begin());
         f.Open(f.Csv(Join(lines)));
         return nullptr;
     },
     kTextOtherFile,
     [](CsvImportFailureTest& f) {
         return f.Line(1) + "the CSV file is of model DEMO-REG-AR; FILE012P.TXT is of model DEMO-REG";
     }},
    {"PreambleOfAnotherFile", 4,
     [](CsvImportFailureTest& f) -> CKW53csvArchiveBase* {
         // This file differs in its model as well as in its number. The file number is reported,
         // since the line that carries it comes first in the preamble.
         f.Open(f.Csv(f.Pgm(12, 2)));
         return nullptr;
     },
     kTextOtherFile,
     [](CsvImportFailureTest& f) {
         return f.Line(1) + "the CSV file is of file 12 (\"n:P0012:\"); the target FILE004P.TXT is file 4";
     }},
    {"FileLineOfAnotherFile", 4,
     [](CsvImportFailureTest& f) -> CKW53csvArchiveBase* {
         f.Open(f.Csv(f.File4WithLine(3, "\"F\",\"FILE012\",\"Department\"\r\n")));
         return nullptr;
     },
     kTextOtherFile,
     [](CsvImportFailureTest& f) {
         return f.Line(3) + "the CSV file is of file 12 (\"FILE012\"); the target FILE004P.TXT is file 4 (FILE004)";
     }},
    {"FileDefinitionsUnreadableForTheDataFileQuestion", 50,
     [](CsvImportFailureTest& f) -> CKW53csvArchiveBase* {
         f.Open(f.Csv(f.Pgm(50)));
         // Fails one single opening of DEMO-REG.ini, the third. If the import comes to read the
         // definitions more or fewer times before that question, the constant has to be changed
         // with it, or another step fails.
         f.InjectFaults([](plat::FaultyFileSystem& fs) {
             fs.FailNth(plat::Op::Open, kDefinitionReadsBeforeTheDataFileQuestion, ERROR_ACCESS_DENIED,
                        "DEMO-REG.ini");
         });
         return nullptr;
     },
     kTextReadDataErr,
     [](CsvImportFailureTest&) { return std::string("the file definitions of model DEMO-REG cannot be read: "); }},
};

TEST_P(CsvImportFailureTest, LeavesEveryProgramFileAsItWasAndNothingBehind) {
    const FailureCase& c = GetParam();
    CKW53csvArchiveBase* pArchive = c.prepare(*this);
    // AllProgramFiles also takes in an old backup written by the row, so the comparison below
    // covers it.
    const auto prepared = AllProgramFiles();  // what the case itself changed (a removed file)
    // Called after prepare and before the import, because the expected message has to be scripted
    // before ImportExecute shows it.
    const std::string strReason = c.reason ? c.reason(*this) : std::string();
    if (*c.pszKeyText) ExpectFailure(c.pszKeyText, strReason);
    // An empty content stands for a row that made no old backup; the last check of the test
    // chooses between the two cases by it.
    const std::string strOldBackup = ReadFile(PgmPath(4) + ".BAK");

    CKW53csvImport import(c.nFileNo, 0);
    // The error function goes with the fake archive alone. PlainArchiveBase is attached with a
    // null function.
    if (pArchive) import.SetArchiveBase(pArchive, pArchive == m_pArchive.get() ? &FakeArchiveError : nullptr);
    EXPECT_EQ(import.ImportExecute(), 0);
    // Ends the injected faults, so the checks below look at the folders through the ordinary file
    // system. Rows without faults hold a null pointer, for which this does nothing.
    m_pUseFs.reset();

    EXPECT_EQ(AllProgramFiles(), prepared);
    EXPECT_NE(std::string(import.GetErrorText()).find(strReason), std::string::npos)
        << import.GetErrorText().GetString();
    // A cancel is not a failure: the import returns 0 as well, but keeps no error text and shows
    // no box.
    if (*c.pszKeyText == '\0') {
        EXPECT_EQ(import.GetErrorText(), "");
        EXPECT_TRUE(m_ui.GetMessageBoxes().empty());
    } else {
        // ASSERT stops the test here when there is no box, since the next line reads the first
        // one.
        ASSERT_EQ(m_ui.GetMessageBoxes().size(), 1u);
        const UINT nType = m_ui.GetMessageBoxes()[0].request.nType;
        // The undo message comes to the front; the conversion's is the
        // framework's box.
        EXPECT_TRUE(nType == 0x10030 || nType == 0x30) << nType;
    }
    EXPECT_EQ(TempLeftovers(), std::vector<std::string>{});
    if (strOldBackup.empty()) {
        EXPECT_EQ(MainteLeftovers(), std::vector<std::string>{});
    } else {
        EXPECT_EQ(ReadFile(PgmPath(4) + ".BAK"), strOldBackup) << "only the user's old backup stays, as it was";
    }
}

// The row's name becomes part of the test's name, so it must be unique in the table and consist of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, CsvImportFailureTest, ::testing::ValuesIn(kFailures),
                         [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.pszName; });

// ---------------------------------------------------------------------------

TEST_F(CsvImportTest, ErrorListGetsOneSummaryPerKindOfFault) {
    // Builds one file with three kinds of fault on five lines, plus a shortened value that is
    // allowed. Index i of lines is line i + 1 of the file.
    std::vector<std::string> lines = Lines(Pgm(12));
    lines[4] = lines[4].substr(0, lines[4].size() - 2) + ",\"X\"\r\n";  // line 5: a field too many
    for (std::size_t i : {7u, 8u, 9u}) {                                // lines 8 to 10: names too long
        std::vector<std::string> values = Values(lines[i]);
        // 15 bytes, where field number 1201 takes 12.
        values[1] = "TOO LONG A NAME";
        lines[i] = RecordLine(values);
    }
    std::vector<std::string> values = Values(lines[11]);
    values[2] = "1";  // line 12: digits alone are filled up, no fault
    lines[11] = RecordLine(values);
    values = Values(lines[13]);
    values[2] = "E";  // line 14: one hexadecimal digit of two is not
    lines[13] = RecordLine(values);
    const std::string csv = WriteCsv("errors.csv", Join(lines));
    ExpectOpen(csv);
    ExpectFailure(kTextLayout, csv + ": 5 lines cannot be taken: 1 line: the record has another number of fields");
    const std::string before = Pgm(12);
    CErrDataInfo errors;
    CKW53csvImport import(12, 0);
    import.SetErrDataInfo(&errors);
    EXPECT_EQ(import.ImportExecute(), 0);
    EXPECT_NE(std::string(import.GetErrorText()).find("first at line 5 (and 2 more kinds of fault, in the error list)"),
              std::string::npos)
        << import.GetErrorText().GetString();
    EXPECT_EQ(Pgm(12), before);
    std::vector<std::string> listed;
    // An empty text marks the end of the list.
    for (CString str = errors.GetNextErrMsg(); !str.IsEmpty(); str = errors.GetNextErrMsg())
        listed.push_back(str.GetString());
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_NE(listed[0].find("1 line: the record has another number of fields: file 12 takes 5"), std::string::npos)
        << listed[0];
    EXPECT_NE(listed[1].find("3 lines: the value is longer than the 12 bytes of field number 1201; first at line 8 "
                             "field 2 Data: TOO LONG A NAME"),
              std::string::npos)
        << listed[1];
    EXPECT_NE(listed[2].find("1 line: the value is shorter than the 2 hexadecimal digits of field number 1202 and "
                             "not digits alone; first at line 14 field 3"),
              std::string::npos)
        << listed[2];
    // Counts the summaries and not the five faulty lines.
    EXPECT_EQ(errors.GetErrCnt(), 3);
}

// A spreadsheet drops the leading zeros of numbers and the trailing blanks
// of texts, and leaves a row of commas at the end: what it shortened is
// filled up again, and the file imports to the program file it came from.
TEST_F(CsvImportTest, SpreadsheetsShortenedValuesAreFilledUp) {
    const std::string wanted = ChangeValue(Pgm(4), 2, 2, "00000123");
    std::string csv;
    for (const std::string& strLine : Lines(wanted)) {
        std::vector<std::string> values = Values(strLine);
        std::string row;
        for (std::string& strValue : values) {
            // The loop shortens values[0] in its first round, but a digit remains even of a number
            // made of zeros, so the test still holds for the later values of the record. Preamble
            // lines keep their values.
            if (std::isdigit(static_cast<unsigned char>(values[0][0]))) {
                const std::size_t nDigits = strValue.find_first_not_of('0');
                const bool bDigits = strValue.find_first_not_of("0123456789") == std::string::npos;
                // 00000123 becomes 123. A value of nothing but zeros has no first other digit and
                // becomes a single 0, as a spreadsheet shows it.
                if (bDigits) strValue = nDigits == std::string::npos ? "0" : strValue.substr(nDigits);
                // For a value of blanks find_last_not_of gives npos, and npos + 1 is 0, so the
                // whole value is erased.
                strValue.erase(strValue.find_last_not_of(' ') + 1);
            }
            row += (row.empty() ? "" : ",") + strValue;
        }
        csv += row + "\r\n";
    }
    // Five commas make six empty values, the number of fields in a record of file 4; such rows
    // must not count as records.
    csv += ",,,,,\r\n,,,,,\r\n";
    // Checks the shortened form of record 2, which was 000002, BROWN BREAD with five blanks,
    // 00000123, 01, 0001 and 02.
    ASSERT_NE(csv.find("\r\n2,BROWN BREAD,123,1,1,2\r\n"), std::string::npos) << csv.substr(0, 300);
    ExpectOpen(WriteCsv("sheet.csv", csv));
    ExpectRange(true);
    CKW53csvImport import(4, 0);
    EXPECT_EQ(import.ImportExecute(), 1) << import.GetErrorText().GetString();
    EXPECT_EQ(Pgm(4), wanted);
    ExpectNothingLeft();
}

// What a program file carries after its last record (an END line, the old
// Ctrl-Z end mark) comes back with it, as the text import carries it.
TEST_F(CsvImportTest, RestAfterTheLastRecordIsCarried) {
    // The END line ends with CR LF, while the Ctrl-Z is a last piece without a line end.
    // ChangeValue passes both on unchanged, so wanted ends with them too.
    const std::string before = Pgm(6) + "END\r\n\x1A";
    WriteFile(PgmPath(6), before);
    const std::string wanted = ChangeValue(before, 2, 2, "0123");
    ExpectOpen(WriteCsv("rest.csv", wanted));
    ExpectRange(true);
    CKW53csvImport import(6, 0);
    EXPECT_EQ(import.ImportExecute(), 1) << import.GetErrorText().GetString();
    EXPECT_EQ(Pgm(6), wanted);
    ExpectNothingLeft();
}

// A data file that holds only its preamble lines takes the records with
// the definition's layout, behind its own preamble.
TEST_F(CsvImportTest, DataFileWithoutRecordsIsFilled) {
    const std::string full = Pgm(50);
    const std::string preamble = Preamble(full);
    // Leaves the file with no record from which a layout could be read.
    WriteFile(PgmPath(50), preamble);
    // The CSV file brings the same preamble along. It has to be dropped, or the result would hold
    // those lines twice.
    ExpectOpen(WriteCsv("customers.csv", full));
    ExpectRange(true);
    CKW53csvImport import(50, 0);
    EXPECT_EQ(import.ImportExecute(), 1) << import.GetErrorText().GetString();
    EXPECT_EQ(Pgm(50), full);
    ExpectNothingLeft();
}

TEST_F(CsvImportTest, UsersCsvFileIsNeverWritten) {
    const std::string wanted = ChangeValue(Pgm(4), 3, 2, "00000333");
    const std::string csv = WriteCsv("mine.csv", wanted);
    ExpectOpen(csv);
    ExpectRange(true);
    plat::FaultyFileSystem fs;
    for (plat::Op op : {plat::Op::OpenForWrite, plat::Op::Rename, plat::Op::Remove, plat::Op::Truncate}) {
        // The rule matches the user's file alone, so the import can still write its backup, its
        // temporary files and the program file.
        fs.FailAll(op, ERROR_ACCESS_DENIED, "mine.csv");
    }
    plat::ScopedFileSystem use(&fs);
    EXPECT_EQ(CKW53csvImport(4, 0).ImportExecute(), 1);
    for (plat::Op op : {plat::Op::OpenForWrite, plat::Op::Rename, plat::Op::Remove, plat::Op::Truncate}) {
        // A result of 1 could hide an attempt that failed and was passed over; a count of 0 shows
        // that there was no attempt.
        EXPECT_EQ(fs.Failures(op), 0u);
    }
    EXPECT_EQ(Pgm(4), wanted);
}

TEST_F(CsvImportTest, BackupThatCannotBePutBackStaysAndTheMessageSaysWhere) {
    // The check fails after the merge, and the backup cannot be renamed
    // over the program file: the message must not claim it was left as it
    // was, and the backup must hold the old content.
    const std::string before = Pgm(4);
    const std::string wanted = ChangeValue(before, 2, 2, "00000222");
    // The range is scripted because the import gets as far as the merge before the check fails.
    ExpectOpen(WriteCsv("user.csv", wanted));
    ExpectRange(true);
    ExpectFailure(kTextRestore, "its previous content is in " + PgmPath(4) + ".BAK");
    CFakeArchive archive(0, PgmPath(4));
    CKW53csvImport import(4, 0);
    import.SetArchiveBase(&archive);
    {
        plat::FaultyFileSystem fs;
        // The first rename onto the backup makes it; every later one fails.
        fs.FailFrom(plat::Op::Rename, 2, ERROR_ACCESS_DENIED, "FILE004P.TXT.BAK");
        plat::ScopedFileSystem use(&fs);
        // The faults end with this block, so the checks below read the files undisturbed.
        EXPECT_EQ(import.ImportExecute(), 0);
    }
    EXPECT_EQ(archive.m_nCalls, 1) << "the merge must have run";
    // The restore failed, so the program file still holds the merged data.
    EXPECT_TRUE(Pgm(4) == wanted);
    EXPECT_TRUE(ReadFile(PgmPath(4) + ".BAK") == before);
    // The MAINTE folder is left out of this check, since the backup stays there on purpose.
    EXPECT_EQ(TempLeftovers(), std::vector<std::string>{});
}

TEST_F(CsvImportTest, UnchangedProgramFileNeedsNoRestoreWhenTheRenameFails) {
    // The merge refuses before it writes; that the backup cannot be renamed
    // back then changes nothing: the program file is as it was.
    const std::string before = Pgm(4);
    // The same short form as in BaseFieldsOnlyForTheAllRange: the merge refuses it for the range
    // that takes all fields.
    std::string baseOnly = Preamble(before);
    for (const std::string& strRecord : Records(before)) {
        const std::vector<std::string> values = Values(strRecord);
        baseOnly += RecordLine({values[0], values[1], values[2]});
    }
    ExpectOpen(WriteCsv("user.csv", baseOnly));
    ExpectRange(true);
    // The ordinary failure text is expected, which says that the file was left as it was; here
    // that is true in spite of the failed rename.
    ExpectFailure(kTextReadDataErr, "the base fields only");
    {
        plat::FaultyFileSystem fs;
        // The first rename onto the backup makes it; every later one fails.
        fs.FailFrom(plat::Op::Rename, 2, ERROR_ACCESS_DENIED, "FILE004P.TXT.BAK");
        plat::ScopedFileSystem use(&fs);
        EXPECT_EQ(CKW53csvImport(4, 0).ImportExecute(), 0);
        EXPECT_GE(fs.Failures(plat::Op::Rename), 1u) << "the restore must have been tried";
    }
    EXPECT_TRUE(Pgm(4) == before);
    // Also covers the backup: although it could not be renamed back, it must not stay behind.
    ExpectNothingLeft();
}

TEST_F(CsvImportTest, ProgramFileItselfIsRefusedAsTheCsvFile) {
    const std::string before = Pgm(6);
    ExpectOpen(PgmPath(6));
    // No range is scripted, so the import has to refuse before it asks for one. Reading its own
    // target as the CSV file would put the source at risk together with the result.
    ExpectFailure(kTextReadDataErr, "is the program file or its backup");
    EXPECT_EQ(CKW53csvImport(6, 0).ImportExecute(), 0);
    EXPECT_EQ(Pgm(6), before);
}

}  // namespace
}  // namespace kw53test
