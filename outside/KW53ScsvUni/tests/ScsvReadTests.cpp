// The CSV parser through its exported calls: records as the reader sees
// them, the column-entry layout, encodings, malformed files and the limits.
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "KW53ScsvUni/KW53ScsvUni.h"
#include "files/scopedenv.h"
#include "files/tempdir.h"
#include "platform/codepage.h"
#include "platform/faultyfs.h"
#include "platform/wholefile.h"

namespace {

using RECORD = std::vector<std::string>;

// One open file; the field texts come back as UTF-8 for readable checks.
class CsvFile {
public:
    // Writes the bytes to in.csv and opens it. A refused open leaves m_nHandle negative, which the
    // tests check through Handle() before they read. The open reads the whole file into memory, so
    // later calls on the handle don't go back to the disk.
    CsvFile(const plat::test::TempDir& dir, const std::string& strBytes) {
        dir.Write("in.csv", strBytes);
        m_nHandle = OpenPath(dir.File("in.csv"));
    }
    // The table of open files belongs to the process and has SCSV_MAX_OPEN slots, so a handle left
    // open would take a slot from the tests that run later. The buffer is freed even when the open
    // failed, as its pointer is then still null.
    ~CsvFile() {
        if (m_nHandle >= 0) Scsv_Close(m_nHandle);
        Scsv_FreeBuffer(&m_buffer);
    }

    // Static, so that tests which expect a refusal can look at the returned handle without an
    // object. The settings hold only a pointer to strWide, which therefore has to live until
    // Scsv_Open returns.
    static long OpenPath(const std::string& strPath) {
        const std::u16string strWide = plat::AnsiToUtf16(strPath);
        // Of these values Scsv_Open checks the path, the comma, the double quote and the CR LF,
        // and it refuses any other separator, quote or line end.
        Scsv_DefsTag defs{strWide.c_str(), 4, 3, 1, 0x00010001, 0x002C, 0x0022, 0x0D0A, 0};
        return Scsv_Open(&defs, 0);
    }

    long Handle() const { return m_nHandle; }

    // The reader's steps: count, size, buffer, read. Checks that the entries
    // agree with the count and fill exactly the size announced.
    int Next(RECORD* pRecord) {
        // Cleared first, so that after a failure or at the end the caller doesn't see the fields
        // of the record before.
        pRecord->clear();
        // The count and the size both come from the same waiting record: the first call parses it,
        // and it stays until Scsv_Read hands it out. That is why the two can be compared with what
        // the read delivers.
        const long nColumns = Scsv_GetColumnCnt(m_nHandle);
        const long nSize = Scsv_GetLineSize(m_nHandle);
        if (nColumns < 0 || nSize < 0) return -1;
        // One buffer serves every record: it is kept when it is large enough and grown when it is
        // not.
        EXPECT_EQ(nAllocBuffer(nullptr, &m_buffer, static_cast<unsigned long>(nSize)), 0);
        // Filled with a non-zero pattern, so that a terminating zero the read failed to write
        // shows up as a text that runs on, instead of being hidden by memory that happened to be
        // zero.
        std::memset(m_buffer.pMemory, 0x5A, static_cast<std::size_t>(nSize));
        long nFilled = -1;
        const int nResult = Scsv_Read(m_nHandle, m_buffer.pMemory, nSize, &nFilled);
        if (nResult < 0) return nResult;
        EXPECT_EQ(nFilled, nSize);
        std::size_t nOffset = 0;
        for (;;) {
            Scsv_EntryHead head;
            // The checks in this method are EXPECT and not ASSERT, because googletest's ASSERT
            // macros return without a value and so need a void function.
            EXPECT_LE(nOffset + sizeof head, static_cast<std::size_t>(nSize));
            std::memcpy(&head, m_buffer.pMemory + nOffset, sizeof head);
            EXPECT_EQ(nOffset % 4, 0u);
            if (head.nKind == SCSV_KIND_END) break;
            EXPECT_EQ(head.nKind, static_cast<std::uint32_t>(SCSV_KIND_TEXT));
            // The text is taken up to its first zero, so this also checks the terminator. No field
            // text can be cut short by it, as a zero character in the file makes the record
            // malformed.
            std::u16string strText(reinterpret_cast<const char16_t*>(m_buffer.pMemory + nOffset + 12));
            // The data of an entry has to hold the text and its zero at two bytes a unit; what is
            // left over is padding.
            EXPECT_LE((strText.size() + 1) * 2, head.nBytes);
            EXPECT_EQ(head.nNotEmpty != 0, !strText.empty());
            pRecord->push_back(plat::FromUtf16(CP_UTF8, strText));
            // The head is three 32-bit words, 12 bytes. A field "ab" has 8 bytes of data, so the
            // entry after it begins 20 bytes further on.
            nOffset += 12 + head.nBytes;
        }
        // The loop stops at the head of the end entry, so its 12 bytes must close the announced
        // size exactly.
        EXPECT_EQ(nOffset + 12, static_cast<std::size_t>(nSize));
        EXPECT_EQ(static_cast<long>(pRecord->size()), nColumns);
        return nResult;
    }

    // Every record up to the end; false when a read failed.
    bool ReadAll(std::vector<RECORD>* pRecords) {
        // Next gives 1 for a record, 0 at the end and a negative number on failure. The records
        // read before a failure stay in pRecords, which lets a test count them.
        RECORD record;
        int nResult;
        while ((nResult = Next(&record)) == 1) pRecords->push_back(record);
        return nResult == 0;
    }

    // For a file that did not open the handle is -1, which asks for the text of the last failed
    // open. A text too long for the buffer is cut.
    std::string Error() const {
        char szError[200];
        Scsv_GetLastError(m_nHandle, szError, sizeof szError);
        return szError;
    }

private:
    long m_nHandle = -1;
    Scsv_Buffer_tag m_buffer{};
};

// One file and what it should read as. The expected fields are in UTF-8, whatever encoding
// strBytes is in.
struct READ_CASE {
    const char* pszName;
    std::string strBytes;
    std::vector<RECORD> records;
};

class ScsvRead : public ::testing::TestWithParam<READ_CASE> {};

// The code page is set before the file is opened, because the encoding is decided during the open.
// The file is declared after the directory and so is closed before the directory goes.
TEST_P(ScsvRead, GivesTheRecords) {
    plat::test::ScopedEnv ansi("KW53_ANSI_CODEPAGE", "1252");
    plat::test::TempDir dir;
    CsvFile file(dir, GetParam().strBytes);
    ASSERT_GE(file.Handle(), 0);
    std::vector<RECORD> records;
    ASSERT_TRUE(file.ReadAll(&records)) << file.Error();
    EXPECT_EQ(records, GetParam().records);
    // The end stays the end.
    RECORD record;
    EXPECT_EQ(file.Next(&record), 0);
}

// A literal is split after a byte order mark where the next letter would otherwise be read as part
// of the hex escape, as the c of "caf" would. The UTF-16 cases give their length, 2 bytes of mark
// and 10 of text, because a zero byte would end a plain literal. In Utf8WithoutBomThenAnAnsiByte
// the single E9 makes the whole file ANSI, so the C3 89 before it reads as two characters. The
// names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScsvRead,
    ::testing::Values(
        READ_CASE{"ProgramFileLine", "000001,\"ABC\",\"\"\r\n", {{"000001", "ABC", ""}}},
        READ_CASE{"NoFinalLineEnd", "a,b\r\nc,d", {{"a", "b"}, {"c", "d"}}},
        READ_CASE{"BareLf", "a,b\nc\n", {{"a", "b"}, {"c"}}},
        READ_CASE{"DoubledQuotes", "\"say \"\"hi\"\"\",x\r\n", {{"say \"hi\"", "x"}}},
        READ_CASE{"CommaAndLineBreakInQuotes", "\"a,b\r\nc\",d\r\ne\r\n", {{"a,b\r\nc", "d"}, {"e"}}},
        READ_CASE{"EmptyFields", ",,\r\n\"\",\r\n", {{"", "", ""}, {"", ""}}},
        READ_CASE{"EmptyLineIsOneEmptyField", "a\r\n\r\nb\r\n", {{"a"}, {""}, {"b"}}},
        READ_CASE{"EmptyFile", "", {}},
        READ_CASE{"QuoteInsideUnquotedFieldIsText", "ab\"c,d\r\n", {{"ab\"c", "d"}}},
        // A CR alone ends a line (the Mac's "CSV (Macintosh)" files), as it
        // does for Python's csv module; inside quotes it is data.
        READ_CASE{"LoneCrEndsTheLine", "a\rb,c\r\n", {{"a"}, {"b", "c"}}},
        READ_CASE{"CrLineEnds", "a,b\rc,d\r", {{"a", "b"}, {"c", "d"}}},
        READ_CASE{"CrAfterAClosingQuote", "\"a\"\r\"b\",c", {{"a"}, {"b", "c"}}},
        READ_CASE{"CrCrLfIsALineAndAnEmptyLine", "a\r\r\nb", {{"a"}, {""}, {"b"}}},
        READ_CASE{"LoneCrInQuotesIsData", "\"a\rb\",c\rd", {{"a\rb", "c"}, {"d"}}},
        READ_CASE{"MixedLineEnds", "a\nb\r\nc\rd", {{"a"}, {"b"}, {"c"}, {"d"}}},
        READ_CASE{"AnsiWithoutBom", "caf\xE9,\x80\r\n", {{"caf\xC3\xA9", "\xE2\x82\xAC"}}},
        READ_CASE{"Utf8Bom", "\xEF\xBB\xBF" "caf\xC3\xA9,\xF0\x9F\x98\x80\r\n", {{"caf\xC3\xA9", "\xF0\x9F\x98\x80"}}},
        READ_CASE{"Utf16LeBom", std::string("\xFF\xFE" "a\0,\0\xE9\0\r\0\n\0", 12), {{"a", "\xC3\xA9"}}},
        READ_CASE{"Utf16BeBom", std::string("\xFE\xFF\0a\0,\0\"\0b\0\"", 12), {{"a", "b"}}},
        READ_CASE{"BomOnly", "\xEF\xBB\xBF", {}},
        // Without a mark: UTF-8 when it is UTF-8 with a multi-byte sequence
        // (a spreadsheet's default on Linux), else the ANSI code page.
        READ_CASE{"Utf8WithoutBom", "CAF\xC3\x89,\xF0\x9F\x98\x80\r\n", {{"CAF\xC3\x89", "\xF0\x9F\x98\x80"}}},
        READ_CASE{"Utf8WithoutBomThenAnAnsiByte", "CAF\xC3\x89,\xE9\r\n", {{"CAF\xC3\x83\xE2\x80\xB0", "\xC3\xA9"}}},
        READ_CASE{"OverlongUtf8IsAnsi", "\xC0\xAF\r\n", {{"\xC3\x80\xC2\xAF"}}},
        READ_CASE{"EncodedSurrogateIsAnsi", "\xED\xA0\x80\r\n", {{"\xC3\xAD\xC2\xA0\xE2\x82\xAC"}}},
        READ_CASE{"CutUtf8SequenceIsAnsi", "ab\xC3", {{"ab\xC3\x83"}}}),
    [](const ::testing::TestParamInfo<READ_CASE>& info) { return std::string(info.param.pszName); });

// Uses code page 1256, so that the number reported can be told from the 1252 of the other tests.
TEST(ScsvEncoding, SaysWhichEncodingTheFileWasReadIn) {
    plat::test::ScopedEnv ansi("KW53_ANSI_CODEPAGE", "1256");
    struct Case {
        std::string strBytes;
        long nEncoding;
        unsigned int nCodePage;
        const char* pszName;
    };
    // D8 A8 is a well-formed two-byte sequence, so that file counts as UTF-8. C8 followed by a
    // comma is not, so that one falls to the ANSI code page, as do pure ASCII and the empty file,
    // which hold no multi-byte sequence at all.
    for (const Case& c : std::vector<Case>{
             {"\xEF\xBB\xBF" "a\r\n", SCSV_ENC_UTF8_BOM, 0, "UTF-8 (by its byte order mark)"},
             {std::string("\xFF\xFE" "a\0", 4), SCSV_ENC_UTF16LE, 0, "UTF-16 LE (by its byte order mark)"},
             {std::string("\xFE\xFF\0a", 4), SCSV_ENC_UTF16BE, 0, "UTF-16 BE (by its byte order mark)"},
             {"\xD8\xA8,x\r\n", SCSV_ENC_UTF8, 0, "UTF-8 (no byte order mark)"},
             {"\xC8,x\r\n", SCSV_ENC_ANSI, 1256, "the ANSI code page 1256 (no byte order mark)"},
             {"plain ASCII\r\n", SCSV_ENC_ANSI, 1256, "the ANSI code page 1256 (no byte order mark)"},
             {"", SCSV_ENC_ANSI, 1256, "the ANSI code page 1256 (no byte order mark)"},
         }) {
        plat::test::TempDir dir;
        CsvFile file(dir, c.strBytes);
        ASSERT_GE(file.Handle(), 0) << c.pszName;
        // Starts at a value no case expects, so that an expected 0 must really have been written.
        unsigned int nCodePage = 99;
        EXPECT_EQ(Scsv_GetEncoding(file.Handle(), &nCodePage), c.nEncoding) << c.pszName;
        EXPECT_EQ(nCodePage, c.nCodePage) << c.pszName;
        char szName[80];
        // The return value is the length of the whole name without its zero, however much of it
        // fitted.
        EXPECT_EQ(Scsv_GetEncodingName(file.Handle(), szName, sizeof szName), static_cast<int>(std::strlen(c.pszName)));
        EXPECT_STREQ(szName, c.pszName);
    }
    // A null code page pointer is accepted, and an unknown handle gives -1.
    EXPECT_EQ(Scsv_GetEncoding(-1, nullptr), -1);
    char szName[8] = "x";
    // SCSV_MAX_OPEN is one past the last valid handle. The name is then empty with length 0, and
    // the "x" put in beforehand shows that the buffer is still written.
    EXPECT_EQ(Scsv_GetEncodingName(SCSV_MAX_OPEN, szName, sizeof szName), 0);
    EXPECT_STREQ(szName, "");
}

struct BAD_CASE {
    const char* pszName;
    std::string strBytes;
    // Records that must read well before the faulty one is met.
    int nGoodRecords;
    const char* pszError;
};

class ScsvMalformed : public ::testing::TestWithParam<BAD_CASE> {};

TEST_P(ScsvMalformed, FailsWithLineAndColumn) {
    plat::test::TempDir dir;
    CsvFile file(dir, GetParam().strBytes);
    ASSERT_GE(file.Handle(), 0);
    RECORD record;
    for (int i = 0; i < GetParam().nGoodRecords; ++i) ASSERT_EQ(file.Next(&record), 1);
    // The three calls meet the same fault one after the other: a malformed record is not skipped,
    // so each of them fails again with the same text.
    EXPECT_EQ(Scsv_GetColumnCnt(file.Handle()), -1);
    EXPECT_EQ(Scsv_GetLineSize(file.Handle()), -1);
    char szBuffer[64];
    long nSize = 0;
    EXPECT_EQ(Scsv_Read(file.Handle(), szBuffer, sizeof szBuffer, &nSize), -1);
    EXPECT_EQ(file.Error(), GetParam().pszError);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScsvMalformed,
    ::testing::Values(
        BAD_CASE{"QuoteNeverClosed", "a,b\r\nc,\"d\r\ne\r\n", 1, "line 2, column 3: quote never closed"},
        BAD_CASE{"TextAfterClosingQuote", "\"x\r\ny\"z,w\r\n", 0, "line 2, column 3: text after a closing quote"},
        BAD_CASE{"ZeroByte", std::string("a,b\0c\r\n", 7), 0, "line 1, column 4: zero character in the text"},
        BAD_CASE{"CtrlZ", "a\r\nb\x1A", 1, "line 2, column 2: Ctrl-Z character in the text"}),
    [](const ::testing::TestParamInfo<BAD_CASE>& info) { return std::string(info.param.pszName); });

TEST(ScsvLayout, EntriesAreHeadThenPaddedText) {
    plat::test::TempDir dir;
    CsvFile file(dir, "ab,,c\r\n");
    // Asking again does not move on.
    ASSERT_EQ(Scsv_GetColumnCnt(file.Handle()), 3);
    ASSERT_EQ(Scsv_GetColumnCnt(file.Handle()), 3);
    // "ab": 12 + 6 -> 8 bytes of data; "": 12 + 4; "c": 12 + 4; end: 12.
    ASSERT_EQ(Scsv_GetLineSize(file.Handle()), 20 + 16 + 16 + 12);
    // Sixteen words are the 64 bytes of the record. The first field takes words 0 to 4, the empty
    // one 5 to 8, "c" takes 9 to 12 and the end entry 13 to 15.
    std::uint32_t words[16];
    long nFilled = 0;
    ASSERT_EQ(Scsv_Read(file.Handle(), reinterpret_cast<char*>(words), sizeof words, &nFilled), 1);
    EXPECT_EQ(nFilled, 64);
    EXPECT_EQ(words[0], 1u);
    EXPECT_EQ(words[1], 8u);
    // The kinds are compared as bare numbers, 2 for text and 0 for the end, so a change to the
    // constants fails here.
    EXPECT_EQ(words[2], 2u);
    // The third unit is the terminator and the fourth is padding: three units are 6 bytes, rounded
    // up to 8.
    const char16_t szAb[4] = {u'a', u'b', 0, 0};
    EXPECT_EQ(std::memcmp(&words[3], szAb, 8), 0);
    EXPECT_EQ(words[5], 0u);  // the empty field
    EXPECT_EQ(words[6], 4u);
    EXPECT_EQ(words[7], 2u);
    EXPECT_EQ(words[8], 0u);
    EXPECT_EQ(words[13], 0u);  // the end entry
    EXPECT_EQ(words[14], 0u);
    EXPECT_EQ(words[15], 0u);
}

TEST(ScsvLayout, AtTheEndOneEndEntryAndZero) {
    plat::test::TempDir dir;
    CsvFile file(dir, "a\r\n");
    char szBuffer[64];
    // The pointer for the filled size may be null.
    ASSERT_EQ(Scsv_Read(file.Handle(), szBuffer, sizeof szBuffer, nullptr), 1);
    EXPECT_EQ(Scsv_GetColumnCnt(file.Handle()), 0);
    // At the end there is still one entry to hand out, the 12 bytes of the end entry, so a reader
    // needs a buffer there too.
    EXPECT_EQ(Scsv_GetLineSize(file.Handle()), 12);
    long nFilled = 0;
    EXPECT_EQ(Scsv_Read(file.Handle(), szBuffer, sizeof szBuffer, &nFilled), 0);
    EXPECT_EQ(nFilled, 12);
}

TEST(ScsvLayout, BufferSmallerThanTheRecordIsRefusedAndTheRecordKept) {
    plat::test::TempDir dir;
    CsvFile file(dir, "abcdef\r\n");
    // For "abcdef" this is 40 bytes: 12 of head, 7 units or 14 bytes rounded up to 16, and 12 for
    // the end entry.
    const long nSize = Scsv_GetLineSize(file.Handle());
    std::vector<char> buffer(static_cast<std::size_t>(nSize));
    // The size is checked before anything is written and before the record is consumed, so the
    // same record can be read again with a larger buffer, as the lines below do.
    EXPECT_EQ(Scsv_Read(file.Handle(), buffer.data(), nSize - 1, nullptr), -1);
    EXPECT_EQ(file.Error(), "record buffer smaller than the record");
    RECORD record;
    EXPECT_EQ(file.Next(&record), 1);
    EXPECT_EQ(record, RECORD{"abcdef"});
}

TEST(ScsvLimits, TooManyColumnsIsRefused) {
    plat::test::TempDir dir;
    // As many commas as the limit make one field more than the limit: 16384 commas separate 16385
    // fields.
    CsvFile file(dir, std::string(SCSV_MAX_COLUMNS, ',') + "\r\n");
    EXPECT_EQ(Scsv_GetColumnCnt(file.Handle()), -1);
    EXPECT_NE(file.Error().find("more than 16384 columns"), std::string::npos);
}

TEST(ScsvLimits, MostColumnsAreRead) {
    plat::test::TempDir dir;
    // One comma fewer gives exactly the limit, which is still accepted.
    CsvFile file(dir, std::string(SCSV_MAX_COLUMNS - 1, ',') + "\r\n");
    EXPECT_EQ(Scsv_GetColumnCnt(file.Handle()), SCSV_MAX_COLUMNS);
}

TEST(ScsvLimits, HugeFieldIsRefused) {
    plat::test::TempDir dir;
    // Each character becomes a two-byte unit, so the text alone fills the limit and leaves no room
    // for the heads.
    CsvFile file(dir, "\"" + std::string(SCSV_MAX_RECORD_BYTES / 2, 'x') + "\"\r\n");
    EXPECT_EQ(Scsv_GetLineSize(file.Handle()), -1);
    EXPECT_NE(file.Error().find("record larger than"), std::string::npos);
}

TEST(ScsvLimits, AFieldPastTheLimitIsRefusedAtTheFirstUnitThatDoesNotFit) {
    // 12 bytes of head for the field and 12 for the end entry, then the
    // text with its zero, 4-byte aligned: 8 388 595 units fit.
    plat::test::TempDir dir;
    CsvFile file(dir, "\"" + std::string(SCSV_MAX_RECORD_BYTES / 2, 'x') + "\"\r\n");
    EXPECT_EQ(Scsv_GetLineSize(file.Handle()), -1);
    // 8388595 units and their zero are 16777192 bytes, and with the two heads exactly 16 MiB. The
    // next unit is number 8388596, and the opening quote moves it to column 8388597.
    EXPECT_EQ(file.Error(), "line 1, column 8388597: record larger than the 16 MiB limit");
}

TEST(ScsvRecordLine, NamesTheLineEachRecordBeginsOn) {
    plat::test::TempDir dir;
    // Records on lines 1, 2 (its quoted field runs on to line 4), 5, 6 (an
    // empty line), 7 (a bare LF) and 8 (no final line end).
    CsvFile file(dir, "a\r\n\"b\r\nc\nd\",e\r\nf\r\n\r\ng\n\"h\"");
    std::vector<long> lines;
    RECORD record;
    for (;;) {
        // Asked before the read, while the record is still waiting. The last pass asks at the end,
        // so the list is one longer than the number of records.
        lines.push_back(Scsv_GetRecordLine(file.Handle()));
        // Asking does not move on.
        EXPECT_EQ(Scsv_GetRecordLine(file.Handle()), lines.back());
        if (file.Next(&record) != 1) break;
    }
    // The last 8 is the end of the text: without a final line end it ends on the line of the last
    // record.
    EXPECT_EQ(lines, (std::vector<long>{1, 2, 5, 6, 7, 8, 8}));
    EXPECT_EQ(Scsv_GetRecordLine(-1), -1);
    EXPECT_EQ(Scsv_GetRecordLine(SCSV_MAX_OPEN), -1);
}

TEST(ScsvRecordLine, ACrAloneIsALineEndInsideQuotesToo) {
    plat::test::TempDir dir;
    // Records on lines 1, 2 (its quoted field runs on to line 4 with a lone
    // CR and a CR LF), 5, 6 (an empty line after CR CR LF) and 7.
    CsvFile file(dir, "a\r\"b\rc\r\nd\",e\rf\r\r\ng\r");
    std::vector<long> lines;
    RECORD record;
    for (;;) {
        lines.push_back(Scsv_GetRecordLine(file.Handle()));
        if (file.Next(&record) != 1) break;
    }
    EXPECT_EQ(lines, (std::vector<long>{1, 2, 5, 6, 7, 8}));
}

TEST(ScsvRecordLine, AFaultAfterCrLineEndsNamesItsLine) {
    plat::test::TempDir dir;
    CsvFile file(dir, "a\rb\r\"c\"x\r");
    RECORD record;
    ASSERT_EQ(file.Next(&record), 1);
    ASSERT_EQ(file.Next(&record), 1);
    EXPECT_EQ(file.Next(&record), -1);
    // In "c"x the quotes are columns 1 and 3, so the x is column 4.
    EXPECT_EQ(file.Error(), "line 3, column 4: text after a closing quote");
}

TEST(ScsvRecordLine, AMalformedRecordIsNamedByItsFirstLine) {
    plat::test::TempDir dir;
    CsvFile file(dir, "a\r\n\"b\r\nc\"x\r\n");
    RECORD record;
    ASSERT_EQ(file.Next(&record), 1);
    EXPECT_EQ(Scsv_GetRecordLine(file.Handle()), 2);
    EXPECT_EQ(file.Error(), "line 3, column 3: text after a closing quote");
}

// A file of many blocks of text: records cut by a block's end (quoted line
// breaks, CR LF, a CR alone) read as in a small file, in every encoding.
std::string LargeText(int nUnits, std::vector<RECORD>* pRecords) {
    std::string strText;
    for (int i = 0; i < nUnits; ++i) {
        // The number grows from one digit to several, so the units differ in length and block ends
        // don't keep falling at the same place in a unit.
        const std::string n = std::to_string(i * 37);
        // Four records on six lines, with CR LF, a CR alone and a LF alone as line ends, and both
        // a CR LF and a CR inside quotes. The line numbers expected by the tests below rest on the
        // six.
        strText += n + ",\"caf\xC3\xA9\r\nline\",\"say \"\"x\"\"\"\r\n" + n + ",b\rc\n\"q\rr\",\xC3\xA9\r\n";
        pRecords->push_back({n, "caf\xC3\xA9\r\nline", "say \"x\""});
        pRecords->push_back({n, "b"});
        pRecords->push_back({"c"});
        pRecords->push_back({"q\rr", "\xC3\xA9"});
    }
    return strText;
}

// Puts the mark in front and writes each unit low byte first or high byte first: U+00E9 becomes E9
// 00 in little endian and 00 E9 in big endian.
std::string Utf16Bytes(const std::string& strUtf8, bool bBigEndian) {
    std::string strBytes = bBigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t ch : plat::ToUtf16(CP_UTF8, strUtf8)) {
        const char chLow = static_cast<char>(ch & 0xFF), chHigh = static_cast<char>(ch >> 8);
        strBytes += bBigEndian ? std::string{chHigh, chLow} : std::string{chLow, chHigh};
    }
    return strBytes;
}

TEST(ScsvLargeFile, RecordsAcrossBlocksReadAsInASmallFile) {
    plat::test::ScopedEnv ansi("KW53_ANSI_CODEPAGE", "1252");
    std::vector<RECORD> expected;
    const std::string strText = LargeText(6000, &expected);
    // Makes sure the text spans more than four blocks of 64 KiB; a shorter one could pass without
    // testing the joins.
    ASSERT_GT(strText.size(), 4u * 64 * 1024);
    // The same text in code page 1252, UTF-8 without and with a mark, and UTF-16 in both byte
    // orders. The first needs the code page set above: its single E9 bytes are not valid UTF-8, so
    // it is read as ANSI.
    for (const std::string& strBytes : {plat::FromUtf16(1252, plat::ToUtf16(CP_UTF8, strText)), strText,
                                        "\xEF\xBB\xBF" + strText, Utf16Bytes(strText, false), Utf16Bytes(strText, true)}) {
        plat::test::TempDir dir;
        CsvFile file(dir, strBytes);
        ASSERT_GE(file.Handle(), 0);
        std::vector<RECORD> records;
        ASSERT_TRUE(file.ReadAll(&records)) << file.Error();
        // The encoding is printed to tell which of the five files differed.
        EXPECT_EQ(records, expected) << Scsv_GetEncoding(file.Handle(), nullptr);
    }
}

TEST(ScsvLargeFile, AFaultFarIntoTheFileIsNamedByItsLineAndColumn) {
    std::vector<RECORD> records;
    // Six lines a unit (a CR alone in quotes begins one); the fault is on
    // the first line after them.
    const std::string strText = LargeText(5000, &records) + "ab,\"c\"d\r\n";
    plat::test::TempDir dir;
    CsvFile file(dir, strText);
    ASSERT_GE(file.Handle(), 0);
    std::vector<RECORD> read;
    EXPECT_FALSE(file.ReadAll(&read));
    EXPECT_EQ(read.size(), records.size());
    EXPECT_EQ(file.Error(), "line 30001, column 7: text after a closing quote");
    // UTF-8 that breaks far from the start is refused when it is opened.
    plat::test::TempDir dir2;
    // C3 opens a two-byte sequence and the bracket cannot continue it. Every block is decoded once
    // during the open, so the file is refused before any of its good records is handed out.
    CsvFile bad(dir2, "\xEF\xBB\xBF" + LargeText(5000, &records) + "\xC3(\r\n");
    EXPECT_LT(bad.Handle(), 0);
    char szError[200];
    Scsv_GetLastError(-1, szError, sizeof szError);
    EXPECT_NE(std::string(szError).find("not valid UTF-8 after its byte order mark"), std::string::npos) << szError;
}

TEST(ScsvOpen, RefusesWhatCannotBeRead) {
    plat::test::TempDir dir;
    EXPECT_EQ(CsvFile::OpenPath(dir.File("missing.csv")), -1);
    char szError[200];
    Scsv_GetLastError(-1, szError, sizeof szError);
    EXPECT_NE(std::string(szError).find("missing.csv"), std::string::npos);
    EXPECT_EQ(CsvFile::OpenPath(dir.Path()), -1);
    // Opening a FIFO to read normally waits for a writer, and there is none here, so an open that
    // did not refuse it could hang the test.
    ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
    EXPECT_EQ(CsvFile::OpenPath(dir.File("fifo")), -1);
    // Three bytes: the mark and half a unit.
    dir.Write("odd.csv", std::string("\xFF\xFE" "a", 3));
    EXPECT_EQ(CsvFile::OpenPath(dir.File("odd.csv")), -1);
    // The last byte opens a two-byte sequence that the file ends in. The mark settles that the
    // file is UTF-8, so it is refused and not read as ANSI, as the same ending is without a mark.
    dir.Write("bad8.csv", "\xEF\xBB\xBF" "a\xC3");
    EXPECT_EQ(CsvFile::OpenPath(dir.File("bad8.csv")), -1);
    Scsv_GetLastError(-1, szError, sizeof szError);
    EXPECT_NE(std::string(szError).find("UTF-8"), std::string::npos);
}

TEST(ScsvOpen, FailedReadIsRefusedWithWhatTheSystemSaid) {
    plat::test::TempDir dir;
    // Written before the faulty file system is put in place, so that only the open meets the
    // failure.
    dir.Write("a.csv", "a,b\r\n");
    plat::FaultyFileSystem fs;
    plat::ScopedFileSystem use(&fs);
    fs.FailNth(plat::Op::Read, 1, ERROR_READ_FAULT);
    EXPECT_EQ(CsvFile::OpenPath(dir.File("a.csv")), -1);
    char szError[200];
    Scsv_GetLastError(-1, szError, sizeof szError);
    // The whole text is compared: the path, a colon and the system's description of the error.
    EXPECT_EQ(std::string(szError), dir.File("a.csv") + ": " + plat::DescribeError(ERROR_READ_FAULT));
}

TEST(ScsvOpen, RefusesOtherSettings) {
    plat::test::TempDir dir;
    dir.Write("a.csv", "a\r\n");
    const std::u16string strWide = plat::AnsiToUtf16(dir.File("a.csv"));
    // The same settings as in OpenPath but with a semicolon as separator. The file exists and is
    // readable, so the separator is what the refusal is for.
    Scsv_DefsTag defs{strWide.c_str(), 4, 3, 1, 0x00010001, 0x003B, 0x0022, 0x0D0A, 0};
    EXPECT_EQ(Scsv_Open(&defs, 0), -1);
    EXPECT_EQ(Scsv_Open(nullptr, 0), -1);
}

TEST(ScsvHandles, TableIsBoundedAndCloseFreesASlot) {
    plat::test::TempDir dir;
    dir.Write("a.csv", "a\r\n");
    std::vector<long> handles;
    long nHandle;
    // The bound on the size ends the loop even if the table never filled up.
    while ((nHandle = CsvFile::OpenPath(dir.File("a.csv"))) >= 0 && handles.size() <= SCSV_MAX_OPEN)
        handles.push_back(nHandle);
    EXPECT_EQ(handles.size(), static_cast<std::size_t>(SCSV_MAX_OPEN));
    EXPECT_EQ(Scsv_Close(handles[3]), 0);
    EXPECT_EQ(Scsv_Close(handles[3]), -1);
    EXPECT_EQ(Scsv_GetColumnCnt(handles[3]), -1);
    // An open takes the lowest free slot, and the one just closed is the only one free, so its
    // number comes back. A handle kept after its close can therefore come to mean another file.
    EXPECT_EQ(CsvFile::OpenPath(dir.File("a.csv")), handles[3]);
    // Empties the table again for the tests that follow in the same process.
    for (long n : handles) Scsv_Close(n);
    EXPECT_EQ(Scsv_GetColumnCnt(SCSV_MAX_OPEN), -1);
}

TEST(ScsvBuffer, GrowsAndKeepsItsMemoryWhenLargeEnough) {
    Scsv_Buffer_tag buffer{};
    // A size of 0 is taken as 1, so that success always comes with a usable pointer.
    ASSERT_EQ(nAllocBuffer(nullptr, &buffer, 0), 0);
    EXPECT_NE(buffer.pMemory, nullptr);
    ASSERT_EQ(nAllocBuffer(nullptr, &buffer, 100), 0);
    char* pMemory = buffer.pMemory;
    // A smaller request leaves both the memory and its recorded size alone, so nSize stays at 100.
    ASSERT_EQ(nAllocBuffer(nullptr, &buffer, 50), 0);
    EXPECT_EQ(buffer.pMemory, pMemory);
    EXPECT_GE(buffer.nSize, 100u);
    Scsv_FreeBuffer(&buffer);
    EXPECT_EQ(buffer.pMemory, nullptr);
}

}  // namespace
