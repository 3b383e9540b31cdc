/*
 * Runs the program file import on files under a test root and checks its result, detail, error
 * text and the bytes left in the destination. A typical test writes source and destination, queues
 * the answers for the range dialog, runs ImportExecute and compares the destination with text
 * built from tagged records. The answers must be queued before the import runs, and unused ones
 * fail the test at its end. File system faults are put in for a scope to check failed writes and
 * renames. Backup and RangeDialog build on TextImport for the backup calls and for the dialog's
 * looks and keys.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ImportFixture.h"
#include "KW53CmnCls/CColorBtn.h"
#include "KW53rdl/LangText.h"
#include "KW53txt/CKW53txtImport.h"
#include "KW53txt/CKW53txtPgmFileRW.h"
#include "KW53txt/KW53txtIds.h"
#include "KW53txt/PgmFileDigest.h"
#include "platform/dialog.h"
#include "platform/faultyfs.h"
#include "platform/paintlog.h"
#include "platform/wholefile.h"
#include "platform/winfile.h"
#include "platform/winicon.h"
#include "platform/winmsg.h"

namespace {

using kw53test::ImportFixture;

constexpr UINT kRangeDlg = IDD_RANGE;
constexpr int kOk = IDC_RANGE_OK;
constexpr int kCancel = IDC_RANGE_CANCEL;
constexpr int kAll = IDC_RANGE_READALL;
constexpr int kBase = IDC_RANGE_READBASE;

// Takes the lines from index from up to but not including to, so Join(dst, 8) begins with record
// 9. A start past the last line gives an empty string, which lets a test append the rest of a
// destination that has no rest.
std::string Join(const std::vector<std::string>& lines, std::size_t from = 0, std::size_t to = std::string::npos) {
    std::string text;
    for (std::size_t i = from; i < lines.size() && i < to; ++i) text += lines[i];
    return text;
}

// Keeps the last import after it has run, so that a test can still ask for its detail result and
// error text. Tests that need more than Import offers, such as a handed-on read or a fault, make
// an import of their own.
class TextImport : public ImportFixture {
protected:
    void SetUp() override {
        ImportFixture::SetUp();
        m_src = m_root.File("source.txt");
        m_dst = Mainte(1, 4);
    }
    // Writes source and destination of file 4 and imports with the range
    // the dialog is answered with (kAll, kBase or kCancel).
    int Import(const std::string& strSource, const std::string& strTarget, int nAnswer, int nFileNo = 4,
               int bCopyWhole = 0) {
        WriteFile(m_src, strSource);
        WriteFile(m_dst, strTarget);
        // The script must be queued before ImportExecute opens the dialog. A cancel is one click;
        // a range is chosen first and then confirmed with OK.
        if (nAnswer == kCancel) m_ui.ExpectDialog(kRangeDlg).Click(kCancel);
        else m_ui.ExpectDialog(kRangeDlg).Click(nAnswer).Click(kOk);
        m_pImport = std::make_unique<CKW53txtImport>(nFileNo, bCopyWhole, 1, "TINY-REG", m_src.c_str(),
                                                     m_dst.c_str(), 0);
        return m_pImport->ImportExecute();
    }
    // Usable only once Import has run: until then m_pImport is null.
    std::string Error() const { return m_pImport->GetErrorText().GetString(); }

    std::string m_src;
    std::string m_dst;
    std::unique_ptr<CKW53txtImport> m_pImport;
};

// The destination keeps its preamble, size and record count; records up to
// the smaller count come from the source.
TEST_F(TextImport, AllRangeTakesWholeRecordsUpToTheSmallerCount) {
    struct Case {
        int nSource;
        int nTarget;
    };
    // Equal counts, a longer source and a longer destination: 10 over 10 and 10 over 8 replace
    // every record, 8 over 10 leaves records 9 and 10 as they were.
    for (const Case c : {Case{10, 10}, Case{10, 8}, Case{8, 10}}) {
        SCOPED_TRACE(std::to_string(c.nSource) + " over " + std::to_string(c.nTarget));
        const auto src = Lines4("SRC", c.nSource, "1111", "SSS");
        const auto dst = Lines4("DST", c.nTarget, "2222", "DDD");
        std::string strTarget = Program(4, dst);
        strTarget.replace(strTarget.find("TINY"), 4, "MINE");  // a preamble of its own
        ASSERT_EQ(Import(Program(4, src), strTarget, kAll), 1) << Error();
        EXPECT_EQ(m_pImport->GetDetailResult(), 0);
        EXPECT_EQ(m_pImport->GetErrorText(), "");
        const std::size_t n = std::min(c.nSource, c.nTarget);
        // The preamble is what is left of the destination text once its records are cut off the
        // end. After it come n source records and the destination's records past n: for 8 over 10,
        // SRC01 to SRC08, then DST09 and DST10.
        EXPECT_EQ(ReadFile(m_dst), strTarget.substr(0, strTarget.size() - Join(dst).size()) + Join(src, 0, n) +
                                       Join(dst, n));
    }
}

// A caller that has just read the destination hands its read on: the merge
// works on it, not on a second read; a read of another file is not taken.
TEST_F(TextImport, MergeTakesTheDestinationAsTheCallerReadIt) {
    const auto src = Lines4("SRC", 3, "1111", "SSS");
    const std::string strRead = Program(4, Lines4("DST", 5, "2222", "DDD"));
    const std::string strOnDisk = Program(4, Lines4("NOW", 5, "3333", "NNN"));
    for (const bool bOwnPath : {true, false}) {
        SCOPED_TRACE(bOwnPath ? "the destination's read" : "another file's read");
        const std::string strOther = m_root.File("other.txt");
        WriteFile(bOwnPath ? m_dst : strOther, strRead);
        auto pRead = std::make_shared<CKW53txtPgmFileRW>((bOwnPath ? m_dst : strOther).c_str());
        ASSERT_EQ(pRead->ReadPgmFile(), 1);
        WriteFile(m_src, Program(4, src));
        // Written after pRead was taken, so the file on disk and the read in memory now differ.
        // The two records past the source's three show which one the merge started from: DST04 and
        // DST05, or NOW04 and NOW05.
        WriteFile(m_dst, strOnDisk);
        m_ui.ExpectDialog(kRangeDlg).Click(kAll).Click(kOk);
        CKW53txtImport import(4, 0, 1, "TINY-REG", m_src.c_str(), m_dst.c_str(), 0);
        import.UseDestinationRead(pRead);
        ASSERT_EQ(import.ImportExecute(), 1) << import.GetErrorText().GetString();
        const std::string strBase = bOwnPath ? strRead : strOnDisk;
        // DST and NOW records have the same length, 5 times 28 = 140 bytes, so this cuts either
        // text down to its preamble.
        const std::size_t nRecords = Join(Lines4("DST", 5, "2222", "DDD")).size();
        const auto rest = Lines4(bOwnPath ? "DST" : "NOW", 5, bOwnPath ? "2222" : "3333", bOwnPath ? "DDD" : "NNN");
        EXPECT_EQ(ReadFile(m_dst), strBase.substr(0, strBase.size() - nRecords) + Join(src) + Join(rest, 3));
    }
}

// Two digests of the same bytes: the caller tells the records changed from them.
void ExpectDigestOf(const PGMFILE_DIGEST& digest, const std::string& strBytes, const char* pszWhat) {
    const PGMFILE_DIGEST expected = CPgmFileDigester::Of(strBytes);
    EXPECT_TRUE(digest.bExists) << pszWhat;
    EXPECT_EQ(digest.nSize, strBytes.size()) << pszWhat;
    EXPECT_EQ(digest.nWhole, expected.nWhole) << pszWhat;
    EXPECT_EQ(digest.records, expected.records) << pszWhat;
    EXPECT_EQ(digest.numbers, expected.numbers) << pszWhat;
}

// The import keeps what it read of the destination and what it wrote there,
// so that its caller need not read the file before and after: after a merge
// of either range and a data file copied whole, and after a refusal or a
// failed write only what it read.
TEST_F(TextImport, KeepsTheDigestsOfWhatItReadAndWroteOfTheDestination) {
    struct Case {
        const char* pszName;
        int nAnswer;
        int nFileNo;
        bool bWriteFails;
        bool bShortSource;  // another record length: refused
    };
    for (const Case c : {Case{"all range", kAll, 4, false, false}, Case{"base range", kBase, 4, false, false},
                         Case{"data file", kAll, 50, false, false}, Case{"refused", kAll, 4, false, true},
                         Case{"write fails", kAll, 4, true, false}}) {
        SCOPED_TRACE(c.pszName);
        const bool bData = c.nFileNo == 50;
        m_dst = Mainte(1, c.nFileNo);
        const std::string strTarget =
            bData ? Program(50, {"0001,\"DST1\"\r\n"}) : Program(4, Lines4("DST", 4, "2222", "DDD"));
        std::string strSource = bData ? Program(50, {"0001,\"SRC1\"\r\n", "0002,\"SRC2\"\r\n"})
                                      : Program(4, Lines4("SRC", 3, "1111", "SSS"));
        if (c.bShortSource) strSource = Program(4, {"0001,\"S\"\r\n"});
        plat::FaultyFileSystem faulty;
        // Declared after faulty, so it is destroyed first and does not outlive the file system it
        // was given.
        plat::ScopedFileSystem use(&faulty);
        WriteFile(m_src, strSource);
        WriteFile(m_dst, strTarget);
        // Set only after both files are in place, so that the fault meets the import's writes and
        // not the test's own.
        if (c.bWriteFails) faulty.FailAll(plat::Op::Write, ERROR_DISK_FULL);
        m_ui.ExpectDialog(kRangeDlg).Click(c.nAnswer).Click(kOk);
        CKW53txtImport import(c.nFileNo, bData ? 1 : 0, 1, "TINY-REG", m_src.c_str(), m_dst.c_str(), 0);
        const int nResult = import.ImportExecute();
        EXPECT_EQ(nResult, c.bWriteFails || c.bShortSource ? 0 : 1) << import.GetErrorText().GetString();
        faulty.ClearFaults();
        const TARGET_DIGESTS digests = import.TakeTargetDigests();
        ASSERT_TRUE(digests.bRead);
        ExpectDigestOf(digests.before, strTarget, "before");
        // The digest before is expected in each of the five cases, the one after only where the
        // import returned 1: a refused or failed import has read the destination but not replaced
        // it.
        EXPECT_EQ(digests.bWritten, nResult == 1);
        if (nResult == 1) ExpectDigestOf(digests.after, ReadFile(m_dst), "after");
    }
}

// A caller that digested the destination as it read it hands the digest on:
// it is the import's before, not a digest of its own.
TEST_F(TextImport, TakesTheCallersDigestOfTheDestination) {
    // The OLD records are never on disk, where the file holds DST. A before digest that matches
    // them must be the one handed over, while the one after has to match the bytes the import
    // wrote.
    const std::string strRead = Program(4, Lines4("OLD", 4, "2222", "DDD"));
    m_ui.ExpectDialog(kRangeDlg).Click(kAll).Click(kOk);
    WriteFile(m_src, Program(4, Lines4("SRC", 4, "1111", "SSS")));
    WriteFile(m_dst, Program(4, Lines4("DST", 4, "2222", "DDD")));
    CKW53txtImport import(4, 0, 1, "TINY-REG", m_src.c_str(), m_dst.c_str(), 0);
    import.UseDestinationDigest(CPgmFileDigester::Of(strRead));
    ASSERT_EQ(import.ImportExecute(), 1) << import.GetErrorText().GetString();
    const TARGET_DIGESTS digests = import.TakeTargetDigests();
    ExpectDigestOf(digests.before, strRead, "before");
    ExpectDigestOf(digests.after, ReadFile(m_dst), "after");
}

// A cancel returns 0 like a failure, and the detail result tells the two apart. The error text
// stays empty, so a caller has nothing to report.
TEST_F(TextImport, CancelChangesNothing) {
    const std::string strTarget = Program(4, Lines4("DST", 3, "2222", "DDD"));
    EXPECT_EQ(Import(Program(4, Lines4("SRC", 3, "1111", "SSS")), strTarget, kCancel), 0);
    EXPECT_EQ(m_pImport->GetDetailResult(), CKW53txtImport::IMPORT_CANCELLED);
    EXPECT_EQ(Error(), "");
    EXPECT_EQ(ReadFile(m_dst), strTarget);
}

// Another layout is refused before anything is written: another field count,
// another record length with the same field count (all and base range), a
// base-only source whose lines are not as long as the base fields make them.
TEST_F(TextImport, AnotherLayoutIsRefusedWithDetail2) {
    std::vector<std::string> wider;
    // Two characters put in behind the opening quote make the name 8 wide and the record 30 bytes
    // instead of 28, with the number of values unchanged.
    for (int n = 1; n <= 4; ++n) wider.push_back(Line4(n, "WIDE", "1111", "SSS").insert(6, "XX"));
    std::vector<std::string> shortPacked;
    // SS is padded to three characters and the erase at 17 takes that blank out again, so a packed
    // line has 20 bytes instead of 21.
    for (int n = 1; n <= 4; ++n) shortPacked.push_back(Packed4(n, "SRC", "SS").erase(17, 1));
    struct Case {
        const char* pszName;
        std::vector<std::string> source;
        int nRange;
        const char* pszWhy;
    };
    const Case cases[] = {
        {"fewer values", PackedLines4("SRC", 4, "SSS"), kAll, "3 values per record, expected 4"},
        {"wider, all range", wider, kAll, "record length 30, expected 28"},
        {"wider, base range", wider, kBase, "record length 30, expected 28"},
        {"short packed lines", shortPacked, kBase, "line 4: record length 20, expected 21"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        const std::string strTarget = Program(4, Lines4("DST", 4, "2222", "DDD"));
        EXPECT_EQ(Import(Program(4, c.source), strTarget, c.nRange), 0);
        EXPECT_EQ(m_pImport->GetDetailResult(), CKW53txtImport::IMPORT_LAYOUT);
        EXPECT_NE(Error().find(c.pszWhy), std::string::npos) << Error();
        EXPECT_NE(Error().find(m_src), std::string::npos) << "names the file: " << Error();
        EXPECT_EQ(ReadFile(m_dst), strTarget);
    }
}

// Every source record must be whole and in its place, not only the first:
// a shifted, cut, reordered or missing record would be copied by position.
TEST_F(TextImport, EveryRecordIsCheckedBeforeAnythingIsWritten) {
    // Changes the ten source lines in place. Without its CR LF, row 5 runs into row 6 and is
    // reported for its length; the last row has nothing behind it to run into and is reported for
    // its missing end.
    struct Mutation {
        const char* pszName;
        void (*fn)(std::vector<std::string>&);
        const char* pszWhy;  // the source has 3 preamble lines: record 5 is line 8
    };
    // String index i is column i + 1. The edits inside a line touch the name, the comma behind it
    // or the end of the line, which full and packed records have in common, so one table serves
    // both forms.
    const Mutation mutations[] = {
        {"value of row 5 shortened by 4", [](std::vector<std::string>& l) { l[4].erase(7, 4); },
         "line 8: record length"},
        {"CR LF of the last row missing", [](std::vector<std::string>& l) { l[9].resize(l[9].size() - 2); },
         "line 13: the record does not end in CR LF"},
        {"CR LF of row 5 missing", [](std::vector<std::string>& l) { l[4].resize(l[4].size() - 2); },
         "line 8: record length"},
        {"rows 5 and 6 swapped", [](std::vector<std::string>& l) { std::swap(l[4], l[5]); },
         "line 8: record number \"0006\", expected \"0005\""},
        {"row 5 deleted", [](std::vector<std::string>& l) { l.erase(l.begin() + 4); },
         "line 8: record number \"0006\", expected \"0005\""},
        {"last row cut short", [](std::vector<std::string>& l) { l[9].erase(7, 4); }, "line 13: record length"},
        {"zero byte in row 3", [](std::vector<std::string>& l) { l[2][7] = '\0'; }, "line 6: a zero byte at column 8"},
        {"Ctrl-Z in row 2", [](std::vector<std::string>& l) { l[1][8] = '\x1A'; }, "line 5: a Ctrl-Z at column 9"},
        {"carriage return in a value of row 3", [](std::vector<std::string>& l) { l[2][8] = '\r'; },
         "line 6: a carriage return at column 9"},
        {"line feed in a value of row 8", [](std::vector<std::string>& l) { l[7][9] = '\n'; },
         "line 11: a line feed at column 10"},
        // Lines of the right length whose values lie elsewhere.
        {"double quote in a value of row 4", [](std::vector<std::string>& l) { l[3][7] = '"'; },
         "line 7: a double quotation mark at column 8, inside a value"},
        {"first value of row 6 narrower, the last wider",
         [](std::vector<std::string>& l) {
             // The name loses its last character and the code gains one, so the length stays the
             // same and a check of the length alone would let the line pass. The closing quote of
             // the name moves from column 13 to 12, where the name's value belongs.
             l[5].erase(11, 1);
             l[5].insert(l[5].size() - 3, "X");
         },
         "line 9: a double quotation mark at column 12, inside a value"},
        {"comma before the second value of row 7 replaced", [](std::vector<std::string>& l) { l[6][13] = ';'; },
         "line 10: no comma at column 14"},
    };
    struct Form {
        const char* pszName;
        bool bPacked;
        int nRange;
    };
    // A packed source is tried with the base range only: with the all range it is refused for its
    // value count before any of these edits could matter.
    const Form forms[] = {{"all range", false, kAll}, {"base range", false, kBase}, {"packed", true, kBase}};
    for (const Form& f : forms) {
        for (const Mutation& m : mutations) {
            SCOPED_TRACE(std::string(f.pszName) + ": " + m.pszName);
            auto src = f.bPacked ? PackedLines4("SRC", 10, "SSS") : Lines4("SRC", 10, "1111", "SSS");
            m.fn(src);
            const std::string strTarget = Program(4, Lines4("DST", 10, "2222", "DDD"));
            EXPECT_EQ(Import(Program(4, src), strTarget, f.nRange), 0);
            EXPECT_EQ(m_pImport->GetDetailResult(), CKW53txtImport::IMPORT_LAYOUT);
            EXPECT_NE(Error().find(m.pszWhy), std::string::npos) << Error();
            EXPECT_EQ(ReadFile(m_dst), strTarget);
        }
    }
}

// The destination's first record is the frame the source is held to: one
// that is no record line refuses the merge in either range.
TEST_F(TextImport, DestinationWithoutRecordLineIsRefused) {
    auto dst = Lines4("DST", 4, "2222", "DDD");
    // Blanks take the place of the quotes around the data value, so the line still has 28 bytes
    // and only its form is wrong. The opening quote belongs in column 15, behind 4 digits, a
    // comma, the quoted name of 8 and another comma.
    dst[0] = "0001,\"DST01 \", 2222 ,\"DDD\"\r\n";
    const std::string strTarget = Program(4, dst);
    for (const int nRange : {kAll, kBase}) {
        SCOPED_TRACE(nRange == kAll ? "all range" : "base range");
        EXPECT_EQ(Import(Program(4, Lines4("SRC", 4, "1111", "SSS")), strTarget, nRange), 0);
        EXPECT_EQ(m_pImport->GetDetailResult(), CKW53txtImport::IMPORT_LAYOUT);
        EXPECT_EQ(Error(), m_dst + ": line 4: not a record line: the value at column 15 does not begin with a double "
                                   "quotation mark.");
        EXPECT_EQ(ReadFile(m_dst), strTarget);
    }
}

TEST_F(TextImport, ShortenedValueIsNamedWithItsLengths) {
    auto src = Lines4("SRC", 10, "1111", "SSS");
    src[4].erase(7, 4);
    EXPECT_EQ(Import(Program(4, src), Program(4, Lines4("DST", 10, "2222", "DDD")), kAll), 0);
    EXPECT_EQ(Error(), m_src + ": line 8: record length 24, expected 28.");
}

// Base range takes fields 401 and 403 and leaves 402, from a source of the
// destination's layout or from one that holds the base fields alone.
TEST_F(TextImport, BaseRangeTakesOnlyTheBaseColumns) {
    for (bool bPacked : {false, true}) {
        SCOPED_TRACE(bPacked ? "packed source" : "source of the same layout");
        const auto src = bPacked ? PackedLines4("SRC", 5, "SSS") : Lines4("SRC", 5, "1111", "SSS");
        const auto dst = Lines4("DST", 6, "2222", "DDD");
        ASSERT_EQ(Import(Program(4, src), Program(4, dst), kBase), 1) << Error();
        // Name and code come from the source, the data value 2222 from the destination; a 1111
        // from the full source must not come through. The sixth destination record has no
        // counterpart and stays whole.
        std::vector<std::string> expected = Lines4("SRC", 5, "2222", "SSS");
        expected.push_back(dst[5]);
        EXPECT_EQ(ReadFile(m_dst), Program(4, expected));
    }
}

// A destination of the record length its definition gives but other field
// widths (name 5 and code 4 where the definition says 6 and 3): the base
// columns would fall on its quotes, so the merge is refused.
TEST_F(TextImport, BaseRangeRefusesADestinationWhoseValuesAreElsewhere) {
    std::vector<std::string> dst;
    for (int n = 1; n <= 3; ++n) {
        char line[64];
        // Name and code take 5 + 4 characters instead of 6 + 3, so the record still has 28 bytes
        // and its length gives no reason to refuse it. The closing quote of the name now lies in
        // column 12, inside field 401, which takes columns 7 to 12.
        std::snprintf(line, sizeof line, "%04d,\"DST%02d\",\"2222\",\"DDDD\"\r\n", n, n);
        dst.push_back(line);
    }
    ASSERT_EQ(dst[0].size(), Line4(1, "X", "2222", "DDD").size());
    const std::string strTarget = Program(4, dst);
    for (bool bPacked : {false, true}) {
        SCOPED_TRACE(bPacked ? "packed source" : "source of the definition's layout");
        const auto src = bPacked ? PackedLines4("SRC", 3, "SSS") : Lines4("SRC", 3, "1111", "SSS");
        EXPECT_EQ(Import(Program(4, src), strTarget, kBase), 0);
        // A source of the definition's layout already differs from the
        // destination's quotes; a packed one is caught at the base columns.
        if (bPacked) {
            EXPECT_EQ(Error(), "Base field 401 (column 7, width 6) is not where the record lines of " + m_dst +
                                   " hold a value.");
        }
        EXPECT_EQ(ReadFile(m_dst), strTarget);
    }
}

TEST_F(TextImport, BaseRangeWithoutBaseFieldsIsOfferedAndFails) {
    const std::string strTarget = Program(6, {"0001,\"DST1\"\r\n"});
    m_dst = Mainte(1, 6);
    // The register side offers the base range even for a file without base fields and refuses it
    // only when the import runs. The detail is IMPORT_FAILED and not IMPORT_LAYOUT, since the two
    // files do match each other. The Run step looks at the open dialog, so the script is written
    // out here.
    m_ui.ExpectDialog(kRangeDlg)
        .Run([](CDialog& d) { EXPECT_TRUE(d.GetDlgItem(kBase)->IsWindowEnabled()); }, "base range offered")
        .Click(kBase)
        .Click(kOk);
    WriteFile(m_src, Program(6, {"0001,\"SRC1\"\r\n"}));
    WriteFile(m_dst, strTarget);
    CKW53txtImport import(6, 0, 1, "TINY-REG", m_src.c_str(), m_dst.c_str(), 0);
    EXPECT_EQ(import.ImportExecute(), 0);
    EXPECT_EQ(import.GetDetailResult(), CKW53txtImport::IMPORT_FAILED);
    EXPECT_EQ(import.GetErrorText(), "File 6 of model TINY-REG has no base field, so only all fields can be read.");
    EXPECT_EQ(ReadFile(m_dst), strTarget);
}

// A definition that does not match the files: field 403 lies past the end
// of lines that hold two fields only.
TEST_F(TextImport, BaseFieldOutsideTheRecordLineIsNamed) {
    // Number, name and data with CR LF make 22 bytes, so column 23, where field 403 begins, is the
    // first one past the line. Source and destination agree with each other; it is the definition
    // that does not fit them.
    const std::string strTarget = Program(4, {"0001,\"DST01 \",\"2222\"\r\n"});
    EXPECT_EQ(Import(Program(4, {"0001,\"SRC01 \",\"1111\"\r\n"}), strTarget, kBase), 0);
    EXPECT_EQ(m_pImport->GetDetailResult(), CKW53txtImport::IMPORT_LAYOUT);
    EXPECT_NE(Error().find("Base field 403 (column 23, width 3)"), std::string::npos) << Error();
    EXPECT_EQ(ReadFile(m_dst), strTarget);
}

// A data file is replaced whole after OK, whatever the range; a cancel
// still changes nothing.
TEST_F(TextImport, DataFileIsCopiedWhole) {
    m_dst = Mainte(1, 50);
    // The last piece is no record and has no CR LF, yet it must arrive with the rest, since the
    // file is copied byte for byte.
    const std::string strSource = Program(50, {"0001,\"SRC1\"\r\n", "0002,\"SRC2\"\r\n", "tail"});
    const std::string strTarget = Program(50, {"0001,\"DST1\"\r\n"});
    EXPECT_EQ(Import(strSource, strTarget, kCancel, 50, 1), 0);
    EXPECT_EQ(ReadFile(m_dst), strTarget);
    const std::string strShifted = Program(50, {"0001,\"SRC1\"\r\n", "0002,\"SR\"\r\n", "0003,\"SRC3\"\r\n"});
    EXPECT_EQ(Import(strShifted, strTarget, kAll, 50, 1), 0) << "whole, but only sound";
    EXPECT_EQ(Error(), m_src + ": line 5: record length 11, expected 13.");
    EXPECT_EQ(ReadFile(m_dst), strTarget);
    // Still 13 bytes, so the length gives nothing away; the quote replaces the second character of
    // the value, at column 8.
    const std::string strQuoted = Program(50, {"0001,\"SRC1\"\r\n", "0002,\"S\"C2\"\r\n"});
    EXPECT_EQ(Import(strQuoted, strTarget, kAll, 50, 1), 0) << "a value of its own layout, but holding a quote";
    EXPECT_EQ(Error(), m_src + ": line 5: a double quotation mark at column 8, inside a value of the record layout.");
    EXPECT_EQ(ReadFile(m_dst), strTarget);
    // The base range is chosen, yet the destination must become the source to the last byte,
    // growing from one record to two and the tail.
    EXPECT_EQ(Import(strSource, strTarget, kBase, 50, 1), 1) << Error();
    EXPECT_EQ(ReadFile(m_dst), strSource);
}

TEST_F(TextImport, FailedWriteLeavesTheDestinationAndSaysWhy) {
    const std::string strTarget = Program(4, Lines4("DST", 3, "2222", "DDD"));
    WriteFile(m_src, Program(4, Lines4("SRC", 3, "1111", "SSS")));
    WriteFile(m_dst, strTarget);
    // Once for the merge and once for the whole copy. OK alone takes the all range, which the
    // dialog starts with.
    for (bool bCopyWhole : {false, true}) {
        plat::FaultyFileSystem faulty;
        plat::ScopedFileSystem use(&faulty);
        faulty.FailAll(plat::Op::Write, ERROR_DISK_FULL);
        m_ui.ExpectDialog(kRangeDlg).Click(kOk);
        CKW53txtImport import(4, bCopyWhole, 1, "TINY-REG", m_src.c_str(), m_dst.c_str(), 0);
        EXPECT_EQ(import.ImportExecute(), 0);
        EXPECT_EQ(import.GetDetailResult(), CKW53txtImport::IMPORT_FAILED);
        const std::string strWhy = import.GetErrorText().GetString();
        // The message must name the destination and hold the system's reason; the words around
        // them are left open here.
        EXPECT_NE(strWhy.find(m_dst), std::string::npos) << strWhy;
        EXPECT_NE(strWhy.find(plat::DescribeError(ERROR_DISK_FULL)), std::string::npos) << strWhy;
        EXPECT_EQ(ReadFile(m_dst), strTarget);
    }
}

// A source that cannot be read as a program file is named with the reason;
// none of them passes.
TEST_F(TextImport, UnreadableSourceIsNamed) {
    const std::string strTarget = Program(4, Lines4("DST", 3, "2222", "DDD"));
    WriteFile(m_dst, strTarget);
    const std::string strFolder = m_root.File("folder");
    const std::string strFifo = m_root.File("fifo");
    const std::string strEmpty = m_root.File("empty.txt");
    const std::string strText = m_root.File("text.txt");
    std::filesystem::create_directory(strFolder);
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here: an
    // import that opened it like a plain file would hang the test.
    ASSERT_EQ(mkfifo(strFifo.c_str(), 0600), 0);
    WriteFile(strEmpty, "");
    WriteFile(strText, "\"C\",\"n:P0004:\"\r\nno records\r\n");
    struct Case {
        std::string strPath;
        std::string strWhy;
    };
    const Case cases[] = {
        {m_root.File("none.txt"), "no such file"},
        {strFolder, "it is a folder"},
        {strFifo, plat::DescribeError(ERROR_BAD_FILE_TYPE)},
        {strEmpty, "it holds no program records (no line begins with record number 1)"},
        {strText, "it holds no program records (no line begins with record number 1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strPath);
        for (int bCopyWhole : {0, 1}) {
            SCOPED_TRACE(bCopyWhole ? "data file" : "records");
            // Queued anew for each run, since each import uses up one expected dialog. It comes up
            // even for a source that is not there: the refusal follows the OK.
            m_ui.ExpectDialog(kRangeDlg).Click(kOk);
            CKW53txtImport import(4, bCopyWhole, 1, "TINY-REG", c.strPath.c_str(), m_dst.c_str(), 0);
            EXPECT_EQ(import.ImportExecute(), 0);
            EXPECT_EQ(import.GetDetailResult(), CKW53txtImport::IMPORT_FAILED);
            EXPECT_EQ(import.GetErrorText(), CString("Cannot read ") + c.strPath.c_str() + ": " + c.strWhy.c_str() + ".");
            EXPECT_EQ(ReadFile(m_dst), strTarget);
        }
    }
}

// A path that does not fit is refused before the dialog, never cut.
TEST_F(TextImport, PathsThatDoNotFitAreRefused) {
    // Root, slash and filling make 301 characters whatever the length of the root, well over the
    // limit of 260.
    const std::string strLong = m_root.Path() + "/" + std::string(300 - m_root.Path().size(), 'a');
    CKW53txtImport import(4, 0, 1, "TINY-REG", m_src.c_str(), strLong.c_str(), 0);
    EXPECT_EQ(import.ImportExecute(), 0);
    EXPECT_EQ(import.GetDetailResult(), CKW53txtImport::IMPORT_FAILED);
    EXPECT_NE(import.GetErrorText().Find("longer than 260 characters"), -1);
    EXPECT_EQ(import.ImportCreateBkup(), 0);
    EXPECT_TRUE(m_ui.GetDialogs().empty());
}

// --- The backup ---

class Backup : public TextImport {
protected:
    std::string Bak() const { return m_dst + ".BAK"; }
    // The tests of this class write no source file, so the backup calls have to do without one.
    CKW53txtImport Make() const { return CKW53txtImport(4, 0, 1, "TINY-REG", m_src.c_str(), m_dst.c_str(), 0); }
};

TEST_F(Backup, CreateThenRecoverGivesTheDestinationBackByteForByte) {
    const std::string strOld = Program(4, Lines4("OLD", 3, "2222", "DDD"));
    WriteFile(m_dst, strOld);
    WriteFile(Bak(), "an older backup");
    CKW53txtImport import = Make();
    ASSERT_EQ(import.ImportCreateBkup(), 1) << import.GetErrorText().GetString();
    EXPECT_EQ(ReadFile(Bak()), strOld) << "an older backup is replaced";
    WriteFile(m_dst, "half written");
    ASSERT_EQ(import.ImportRecoverBkup(), 1) << import.GetErrorText().GetString();
    EXPECT_EQ(ReadFile(m_dst), strOld);
    // A restore uses the backup up, so the second round below has to create a new one before it
    // can delete it.
    EXPECT_FALSE(Exists(Bak()));

    ASSERT_EQ(import.ImportCreateBkup(), 1);
    EXPECT_EQ(import.ImportDeleteBkup(), 1);
    EXPECT_FALSE(Exists(Bak()));
    EXPECT_EQ(import.ImportDeleteBkup(), 0) << "nothing to delete";
    EXPECT_EQ(ReadFile(m_dst), strOld);
}

// The restore is one rename that replaces: when it fails, the destination
// and the backup are both still there; without a backup the destination is
// kept.
TEST_F(Backup, FailedRestoreLeavesBothFilesWhole) {
    const std::string strOld = Program(4, Lines4("OLD", 3, "2222", "DDD"));
    const std::string strNew = Program(4, Lines4("NEW", 3, "2222", "DDD"));
    WriteFile(m_dst, strOld);
    CKW53txtImport import = Make();
    ASSERT_EQ(import.ImportCreateBkup(), 1);
    WriteFile(m_dst, strNew);
    {
        // The fault lasts for this block only; the delete and the second restore below meet the
        // normal file system.
        plat::FaultyFileSystem faulty;
        plat::ScopedFileSystem use(&faulty);
        faulty.FailNth(plat::Op::Rename, 1, ERROR_ACCESS_DENIED);
        EXPECT_EQ(import.ImportRecoverBkup(), 0);
    }
    EXPECT_EQ(import.GetErrorText(), CString("Cannot restore ") + m_dst.c_str() + " from " + Bak().c_str() +
                                         ": permission denied; both files were left as they were.");
    EXPECT_EQ(ReadFile(m_dst), strNew);
    EXPECT_EQ(ReadFile(Bak()), strOld);

    // The backup that survived the failed restore can still be deleted. The next restore then has
    // nothing to work from and must leave the NEW records in place.
    ASSERT_EQ(import.ImportDeleteBkup(), 1);
    EXPECT_EQ(import.ImportRecoverBkup(), 0) << "no backup";
    EXPECT_EQ(ReadFile(m_dst), strNew);
}

// No backup of a destination that is not there, none whose name would not
// fit, none half made.
TEST_F(Backup, CreateRefusesWhatItCannotBackUp) {
    // A neighbour in the destination's folder: the listing further down must show it and the
    // destination, and nothing else.
    WriteFile(Mainte(1, 6), "another file");
    CKW53txtImport missing = Make();
    EXPECT_EQ(missing.ImportCreateBkup(), 0);
    EXPECT_EQ(missing.GetErrorText(), CString("Cannot back up ") + m_dst.c_str() + ": no such file.");
    EXPECT_FALSE(Exists(Bak()));

    WriteFile(m_dst, "data");
    // The read-only mark is set for one attempt and then taken off; left on, it would refuse the
    // next attempt before the write fault is met.
    ASSERT_EQ(SetFileAttributesA(m_dst.c_str(), FILE_ATTRIBUTE_READONLY), TRUE);
    EXPECT_EQ(missing.ImportCreateBkup(), 0);
    EXPECT_EQ(missing.GetErrorText(), CString("Cannot import into ") + m_dst.c_str() + ": it is read-only.");
    EXPECT_FALSE(Exists(Bak()));
    ASSERT_EQ(SetFileAttributesA(m_dst.c_str(), FILE_ATTRIBUTE_NORMAL), TRUE);
    {
        plat::FaultyFileSystem faulty;
        plat::ScopedFileSystem use(&faulty);
        // The first write fails, so the copy breaks off before it is complete. The listing below
        // has to show neither a .BAK nor a part of one.
        faulty.FailNth(plat::Op::Write, 1, ERROR_DISK_FULL);
        EXPECT_EQ(missing.ImportCreateBkup(), 0);
    }
    EXPECT_NE(missing.GetErrorText().Find(plat::DescribeError(ERROR_DISK_FULL).c_str()), -1)
        << missing.GetErrorText().GetString();
    EXPECT_EQ(std::vector<std::string>(m_root.List(SideDir(1, false).substr(m_root.Path().size() + 1) + "/MAINTE")),
              (std::vector<std::string>{"FILE004P.TXT", "FILE006P.TXT"}));

    // 256 characters take ".BAK"; 257 do not.
    for (std::size_t nLength : {256u, 257u}) {
        const std::string strName = "/FILE004P.TXT";
        std::size_t nNeeded = nLength - m_root.Path().size() - strName.size();
        std::string strDir = m_root.Path();
        while (nNeeded > 0) {
            // Each turn adds a slash and k letters, at most 100, since a single folder name has a
            // limit of its own. A remainder of 1 would leave room for a slash without a name, so k
            // is cut by one: 102 is split into 100 and 2, not 101 and 1.
            std::size_t k = std::min<std::size_t>(nNeeded - 1, 100);
            if (nNeeded - (k + 1) == 1) --k;
            strDir += "/" + std::string(k, 'd');
            nNeeded -= k + 1;
        }
        const std::string strPath = strDir + strName;
        ASSERT_EQ(strPath.size(), nLength);
        std::filesystem::create_directories(strDir);
        WriteFile(strPath, "data");
        CKW53txtImport deep(4, 0, 1, "TINY-REG", m_src.c_str(), strPath.c_str(), 0);
        EXPECT_EQ(deep.ImportCreateBkup(), nLength == 256 ? 1 : 0) << nLength;
        if (nLength == 257) {
            EXPECT_NE(deep.GetErrorText().Find("longer than 260 characters"), -1);
        }
        // The folder holds the destination and, where the name fits, its backup.
        const auto entries = std::distance(std::filesystem::directory_iterator(strDir), {});
        EXPECT_EQ(entries, nLength == 256 ? 2 : 1) << "no backup under a cut name";
        // The search starts past the slash behind the root, so it finds the end of the first
        // folder below it and the whole tree goes before the next length is built.
        std::filesystem::remove_all(strDir.substr(0, strDir.find('/', m_root.Path().size() + 1)));
    }
}

// A reason keeps what the system said where the code alone loses it: a
// destination that is a loop of links, a device that failed under the copy.
TEST_F(Backup, ARefusedBackupSaysWhatTheSystemSaid) {
    WriteFile(m_dst, Program(4, Lines4("OLD", 3, "2222", "DDD")));
    const std::string strLoop = m_dst + ".loop";
    // Two links that point at each other, so following either ends in ELOOP. The error code reads
    // only as a missing folder; the message has to add the failed call and the system's own text
    // in brackets.
    ASSERT_EQ(symlink((strLoop + "2").c_str(), strLoop.c_str()), 0);
    ASSERT_EQ(symlink(strLoop.c_str(), (strLoop + "2").c_str()), 0);
    CKW53txtImport looped(4, 0, 1, "TINY-REG", m_src.c_str(), strLoop.c_str(), 0);
    EXPECT_EQ(looped.ImportCreateBkup(), 0);
    EXPECT_EQ(looped.GetErrorText(), CString("Cannot back up ") + strLoop.c_str() + ": no such folder (stat " +
                                         strLoop.c_str() + ": " + std::strerror(ELOOP) + ").");

    CKW53txtImport import = Make();
    {
        plat::FaultyFileSystem faulty;
        plat::ScopedFileSystem use(&faulty);
        // The fault carries two codes: ERROR_GEN_FAILURE gives the general words of the message,
        // EIO the system's text at its end.
        faulty.FailNth(plat::Op::Write, 1, ERROR_GEN_FAILURE, ".BAK.", EIO);
        EXPECT_EQ(import.ImportCreateBkup(), 0);
    }
    // The copy writes beside the backup: the note names that file.
    const CString strWhy = import.GetErrorText();
    // Behind the backup's name and a dot, the name of the written file goes on with a part the
    // test does not fix, so the message is compared by its head and its tail.
    const CString strHead = CString("Cannot back up ") + m_dst.c_str() + " to " + Bak().c_str() +
                            ": the device or file system failed (write " + Bak().c_str() + ".";
    EXPECT_EQ(strWhy.Left(strHead.GetLength()), strHead) << strWhy.GetString();
    // The 4 counts the colon and blank before the system's text and the bracket and full stop
    // behind it.
    EXPECT_EQ(strWhy.Right(static_cast<int>(std::strlen(std::strerror(EIO))) + 4),
              CString(": ") + std::strerror(EIO) + ").")
        << strWhy.GetString();
    EXPECT_FALSE(Exists(Bak()));
}

// --- The range dialog ---

class RangeDialog : public TextImport {};

TEST_F(RangeDialog, ShowsItsTextsButtonsAndTheAllRangeChecked) {
    // The texts are made up for this test, so a control that shows one must have taken it from the
    // table under that key.
    CLangTextTable& texts = CLangTextTable::Current();
    texts.SetText("KW53txt", "CRDS_TITLE_RANGE", "Range title");
    texts.SetText("KW53txt", "CRDS_SUREMSG_READ", "Sure to read?");
    texts.SetText("KW53txt", "CRDC_KW53TXT_RADIO_READALL", "Everything");
    texts.SetText("CmnCls", "CRDS_LABEL_OK", "Go");
    texts.SetText("CmnCls", "CRDS_LABEL_CANCEL", "Stop");
    m_ui.ExpectDialog(kRangeDlg)
        .Run(
            [](CDialog& d) {
                CString s;
                d.GetWindowText(s);
                EXPECT_EQ(s, "Range title");
                auto text = [&d](int nID) {
                    CString t;
                    d.GetDlgItemText(nID, t);
                    return t;
                };
                EXPECT_EQ(text(5002), "Sure to read?");
                EXPECT_EQ(text(kAll), "Everything");
                EXPECT_EQ(text(kOk), "Go");
                EXPECT_EQ(text(kCancel), "Stop");
                EXPECT_EQ(d.GetCheckedRadioButton(kAll, kBase), kAll);
                EXPECT_TRUE(d.GetDlgItem(kBase)->IsWindowEnabled());
                plat::IconInfo icon;
                ASSERT_TRUE(plat::DescribeIcon(d.GetIcon(TRUE), &icon));
                EXPECT_EQ(icon.strModule, "KW53txt");
                EXPECT_EQ(icon.nResourceID, 128u);
                auto* pOk = dynamic_cast<CColorBtn*>(d.GetDlgItem(kOk));
                auto* pCancel = dynamic_cast<CColorBtn*>(d.GetDlgItem(kCancel));
                ASSERT_TRUE(pOk && pCancel);
                // COLORREF holds blue, green and red from the high byte down, so OK has a light
                // blue face (red BF, green C9, blue FF) and Cancel a light red one.
                EXPECT_EQ(pOk->m_clrFace, COLORREF{0xFFC9BF});
                EXPECT_EQ(pCancel->m_clrFace, COLORREF{0xBFBFFF});
                CRect rcWindow, rcClient, rcOk, rcCancel;
                d.GetWindowRect(&rcWindow);
                d.GetClientRect(&rcClient);
                pOk->GetWindowRect(&rcOk);
                pCancel->GetWindowRect(&rcCancel);
                d.ScreenToClient(&rcOk);
                d.ScreenToClient(&rcCancel);
                // The buttons end 16 pixels and one border above the bottom of the client area,
                // the border being half of what the window is wider than its client. With a client
                // of 400 by 300 in a window 406 wide, nTop is 300 - 3 - 16 - 32 = 249; OK runs
                // from 72 to 184 and Cancel from 216 to 328.
                const int nTop = rcClient.Height() - (rcWindow.Width() - rcClient.Width()) / 2 - 16 - 32;
                EXPECT_EQ(rcOk, CRect(rcClient.Width() / 2 - 128, nTop, rcClient.Width() / 2 - 16, nTop + 32));
                EXPECT_EQ(rcCancel, CRect(rcClient.Width() / 2 + 16, nTop, rcClient.Width() / 2 + 128, nTop + 32));
            },
            "look")
        .Click(kCancel);
    // There is no source here: the cancel must end the import as cancelled, not as a source that
    // cannot be read.
    WriteFile(m_dst, Program(4, Lines4("DST", 1, "2222", "DDD")));
    CKW53txtImport import(4, 0, 1, "TINY-REG", m_src.c_str(), m_dst.c_str(), 0);
    EXPECT_EQ(import.ImportExecute(), 0);
    EXPECT_EQ(import.GetDetailResult(), CKW53txtImport::IMPORT_CANCELLED);
}

// Return clicks only the button that has the focus; on a radio button it
// neither closes the dialog nor changes the choice. F1 opens the manual.
TEST_F(RangeDialog, ReturnActsOnlyOnTheButtonsAndF1OpensTheManual) {
    WriteFile(m_root.Path() + "/MANUAL/index.html", "<html></html>");
    const auto src = Lines4("SRC", 2, "1111", "SSS");
    const auto dst = Lines4("DST", 2, "2222", "DDD");
    WriteFile(m_src, Program(4, src));
    WriteFile(m_dst, Program(4, dst));
    // Return on the radio button must leave the dialog open, or the steps behind it could not run.
    // The second Return, on OK, closes it. Both destination records then equal the source with
    // their data values, which shows that the all range still held.
    m_ui.ExpectDialog(kRangeDlg)
        .Focus(kAll)
        .PressKey(VK_RETURN)
        .Run([](CDialog& d) { EXPECT_EQ(d.GetCheckedRadioButton(kAll, kBase), kAll); }, "still all range")
        .PressKey(VK_F1)
        .Focus(kOk)
        .PressKey(VK_RETURN);
    CKW53txtImport import(4, 0, 1, "TINY-REG", m_src.c_str(), m_dst.c_str(), 0);
    EXPECT_EQ(import.ImportExecute(), 1) << import.GetErrorText().GetString();
    EXPECT_EQ(ReadFile(m_dst), Program(4, src));
    // The manual first; then F1 goes on to the framework, as every key does.
    ASSERT_FALSE(m_ui.GetHelpRequests().empty());
    EXPECT_EQ(m_ui.GetHelpRequests()[0].strHelpFile, CString((m_root.Path() + "/MANUAL/index.html").c_str()));

    // With the focus on Cancel, Return must cancel and not fall back to OK.
    m_ui.ExpectDialog(kRangeDlg).Focus(kCancel).PressKey(VK_RETURN);
    CKW53txtImport cancelled(4, 0, 1, "TINY-REG", m_src.c_str(), m_dst.c_str(), 0);
    EXPECT_EQ(cancelled.ImportExecute(), 0);
    EXPECT_EQ(cancelled.GetDetailResult(), CKW53txtImport::IMPORT_CANCELLED);
}

// Minimised, the dialog paints the library's icon in the middle.
TEST_F(RangeDialog, MinimisedShowsTheIcon) {
    // The minimise is posted, not sent, so it is carried out only after this step has returned;
    // the icon is therefore looked at in a step of its own.
    m_ui.ExpectDialog(kRangeDlg)
        .Run([](CDialog& d) { d.PostMessage(WM_SYSCOMMAND, SC_MINIMIZE); }, "minimise")
        .Run(
            [](CDialog& d) {
                ASSERT_TRUE(d.IsIconic());
                const std::vector<plat::PaintOp> log = plat::GetPaintLog(d);
                ASSERT_FALSE(log.empty());
                EXPECT_EQ(log.back().kind, plat::PaintKind::Icon);
                EXPECT_EQ(log.back().hIcon, d.GetIcon(TRUE));
                CRect rc;
                d.GetClientRect(&rc);
                // Centres a 32 pixel icon and rounds an odd rest up: a width of 37 gives (37 - 32
                // + 1) / 2 = 3.
                EXPECT_EQ(log.back().rc.TopLeft(), CPoint((rc.Width() - 32 + 1) / 2, (rc.Height() - 32 + 1) / 2));
                // A minimised window is asked for its drag icon with this message; the answer is a
                // plain number and has to be cast back to a handle.
                EXPECT_EQ(reinterpret_cast<HICON>(d.SendMessage(WM_QUERYDRAGICON)), d.GetIcon(TRUE));
            },
            "icon painted")
        .Click(kCancel);
    CKW53txtImport import(4, 0, 1, "TINY-REG", m_src.c_str(), m_dst.c_str(), 0);
    EXPECT_EQ(import.ImportExecute(), 0);
}

// On the order-entry side the base range is offered only for a file with a
// base field.
TEST_F(RangeDialog, OrderEntryFileWithoutBaseFieldsOffersAllRangeOnly) {
    struct Case {
        int nFileNo;
        bool bBaseOffered;
    };
    // In the order-entry model neither field of file 4 is a base field, while field 1201 of file
    // 12 is. The register side differs: there the button stays enabled without base fields and the
    // import refuses afterwards.
    for (const Case c : {Case{4, false}, Case{12, true}}) {
        SCOPED_TRACE(c.nFileNo);
        m_ui.ExpectDialog(kRangeDlg)
            .Run([c](CDialog& d) { EXPECT_EQ(d.GetDlgItem(kBase)->IsWindowEnabled() != FALSE, c.bBaseOffered); },
                 "base range offered?")
            .Click(kCancel);
        // The last argument and the path from Mainte must both say order entry. No file is
        // written, since each pass ends in a cancel.
        CKW53txtImport import(c.nFileNo, 0, 1, "TINY-OES", m_src.c_str(), Mainte(1, c.nFileNo, true).c_str(), 1);
        EXPECT_EQ(import.ImportExecute(), 0);
    }
}

}  // namespace
