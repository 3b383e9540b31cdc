// The CSV text reader and the row writer: RFC 4180 files as the import
// reads them, failures that are never the end of the data, the walk over
// column entries whose byte counts lie, and rows that reach their path
// only when committed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "CTextFileReader.h"
#include "CTextFileWriter.h"
#include "UiFormat.h"
#include "files/scopedenv.h"
#include "files/tempdir.h"
#include "frame/LibraryFrame.h"
#include "platform/faultyfs.h"
#include "platform/scripted_driver.h"
#include "platform/wholefile.h"

// Lets a test run SplitRecord on column entries of its own making, by filling the reader's record
// members without opening or parsing a file. It has to stay in step with those members and with
// what the parser leaves in them.
class CTextFileReaderTestAccess {
public:
    // Puts a hand-made record into the reader as if the parser had filled
    // it: exactly strBytes, in memory of exactly its size.
    static void SetRecord(CTextFileReader& reader, const std::string& strBytes, long nColumns, long nLine) {
        // Gives up the buffer the reader may already hold, because the assignment below overwrites
        // the pointer to it.
        Scsv_FreeBuffer(&reader.m_Buffer);
        // With no spare bytes behind the record, a walk that goes one byte too far leaves the
        // allocation, where a memory checker can report it.
        reader.m_Buffer.pMemory = static_cast<char*>(std::malloc(strBytes.size()));
        reader.m_Buffer.nSize = strBytes.size();
        std::memcpy(reader.m_Buffer.pMemory, strBytes.data(), strBytes.size());
        // This is the limit SplitRecord has to keep to; the byte counts inside the entries are
        // mere claims measured against it.
        reader.m_nLineSize = static_cast<long>(strBytes.size());
        reader.m_nColumns = nColumns;
        reader.m_nRecordLine = nLine;
    }
};

namespace {

namespace fs = std::filesystem;
using RECORD = std::vector<std::string>;

std::vector<std::string> Names(const std::string& strFolder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(strFolder)) names.push_back(entry.path().filename().string());
    // directory_iterator gives names in no fixed order, so they are sorted before a test compares
    // them with an expected list.
    std::sort(names.begin(), names.end());
    return names;
}

// Turns the fields into plain strings that EXPECT_EQ can compare and print. GetString gives
// zero-terminated text, so a field holding a zero byte would come out cut at that byte.
RECORD Fields(const CStringArray& fields) {
    RECORD record;
    for (INT_PTR i = 0; i < fields.GetSize(); ++i) record.push_back(fields[i].GetString());
    return record;
}

class CsvTextTest : public ::testing::Test {
protected:
    std::string Csv(const std::string& strBytes) {
        // The name is the same on each call, so a second call in one test replaces the first
        // input.
        m_dir.Write("in.csv", strBytes);
        return m_dir.File("in.csv");
    }
    // Every record up to the end; the last ReadRecord result in *pLast
    // (done at the end of the data).
    static std::vector<RECORD> ReadAll(CTextFileReader& reader, plat::Status* pLast,
                                       std::vector<long>* pLines = nullptr) {
        std::vector<RECORD> records;
        for (;;) {
            // These are start values a good read has to replace: a null pEntries or a count of -1
            // left standing fails the checks below.
            char* pEntries = nullptr;
            int nColumns = -1;
            bool bRecord = false;
            *pLast = reader.ReadRecord(&bRecord, &pEntries, &nColumns);
            // A failure and the end of the data both stop the loop, and *pLast tells them apart:
            // false for a failure, true for the end. Records read before a failure are still
            // returned.
            if (!*pLast || !bRecord) break;
            EXPECT_NE(pEntries, nullptr);
            CStringArray fields;
            const plat::Status split = reader.SplitRecord(fields);
            EXPECT_TRUE(split) << split.GetWhy();
            EXPECT_EQ(fields.GetSize(), nColumns);
            records.push_back(Fields(fields));
            // The line number belongs to the record just read, so it is fetched before the next
            // ReadRecord moves on.
            if (pLines) pLines->push_back(reader.GetRecordLine());
        }
        return records;
    }

    plat::test::TempDir m_dir;
    // Code page 1252 holds for these tests unless a test puts a ScopedEnv of its own over it, as
    // the Arabic one does.
    plat::test::ScopedEnv m_ansi{"KW53_ANSI_CODEPAGE", "1252"};
};

// The expected fields are bytes of code page 1252, whatever encoding strBytes is in. pszName
// becomes part of the test name, so googletest allows just letters, digits and underscores, and no
// name twice in a suite.
struct READ_CASE {
    const char* pszName;
    std::string strBytes;
    std::vector<RECORD> records;
};

class CsvReadTest : public CsvTextTest, public ::testing::WithParamInterface<READ_CASE> {};

TEST_P(CsvReadTest, GivesTheRecordsInTheAnsiCodePage) {
    CTextFileReader reader;
    const plat::Status opened = reader.Open(Csv(GetParam().strBytes).c_str());
    ASSERT_TRUE(opened) << opened.GetWhy();
    plat::Status last;
    EXPECT_EQ(ReadAll(reader, &last), GetParam().records);
    EXPECT_TRUE(last) << last.GetWhy();
    // Starts as true, so the check below passes only if the read at the end of the data really
    // writes false.
    bool bRecord = true;
    EXPECT_TRUE(reader.ReadRecord(&bRecord));
    EXPECT_FALSE(bRecord) << "the end stays the end";
}

// Blanks inside quotes stay, as in "ABC ". Four quotes in a row are one quote character: the outer
// two enclose, the inner two stand for one. Two commas alone make three empty fields, and a comma
// at the end of a line adds an empty last one. A final line break starts no further record, yet a
// last line without one, as the "e" of CrLfAndLfMixed, still counts. In Utf8Bom the bytes C3 A9
// become E9 and E2 82 AC become 80, the forms of code page 1252.
INSTANTIATE_TEST_SUITE_P(
    Rfc4180, CsvReadTest,
    ::testing::Values(
        READ_CASE{"ProgramFile",
                  "\"C\",\"n:P0004:\"\r\n000001,\"ABC \",\"\"\r\n",
                  {{"C", "n:P0004:"}, {"000001", "ABC ", ""}}},
        READ_CASE{"QuotedCommas", "1,\"a,b\",\"c,\"\r\n", {{"1", "a,b", "c,"}}},
        READ_CASE{"DoubledQuotes", "\"say \"\"hi\"\"\",\"\"\"\"\r\n", {{"say \"hi\"", "\""}}},
        READ_CASE{"LineBreaksInQuotes", "\"a\r\nb\",\"c\nd\"\r\ne\r\n", {{"a\r\nb", "c\nd"}, {"e"}}},
        READ_CASE{"EmptyFields", ",,\r\n\"\",x,\r\n", {{"", "", ""}, {"", "x", ""}}},
        READ_CASE{"CrLfAndLfMixed", "a,b\nc,d\r\ne", {{"a", "b"}, {"c", "d"}, {"e"}}},
        READ_CASE{"Utf8Bom", "\xEF\xBB\xBF" "caf\xC3\xA9,\xE2\x82\xAC\r\n", {{"caf\xE9", "\x80"}}},
        READ_CASE{"AnsiBytes", "caf\xE9,\x80\r\n", {{"caf\xE9", "\x80"}}},
        READ_CASE{"QuestionMarkIsText", "a?,?\r\n", {{"a?", "?"}}},
        READ_CASE{"Empty", "", {}}),
    [](const ::testing::TestParamInfo<READ_CASE>& info) { return std::string(info.param.pszName); });

TEST_F(CsvTextTest, ArabicTextsComeBackByteForByteInTheArabicCodePage) {
    plat::test::ScopedEnv arabic("KW53_ANSI_CODEPAGE", "1256");
    // C7 opens a two-byte UTF-8 sequence, but E1 cannot continue it, so the text is not valid
    // UTF-8 and has to be read in the ANSI code page.
    const std::string strArabic = "\xC7\xE1\xDA\xD1\xC8\xED\xC9";
    CTextFileReader reader;
    ASSERT_TRUE(reader.Open(Csv("0001,\"" + strArabic + "\"\r\n").c_str()));
    plat::Status last;
    EXPECT_EQ(ReadAll(reader, &last), (std::vector<RECORD>{{"0001", strArabic}}));
}

// The open quote swallows the rest of the file, so the failure is noticed at the end but reported
// where the quote stands. In the second line c is column 1, the comma column 2 and the quote
// column 3. The record before it is still delivered.
TEST_F(CsvTextTest, AQuoteThatNeverClosesIsAFailureWithLineAndColumn) {
    CTextFileReader reader;
    ASSERT_TRUE(reader.Open(Csv("a,b\r\nc,\"d\r\ne\r\n").c_str()));
    plat::Status last;
    EXPECT_EQ(ReadAll(reader, &last).size(), 1u);
    EXPECT_EQ(last.GetWhyText(), LoadUiText("CRDS_ERR_FORMAT") + " line 2, column 3: quote never closed");
    EXPECT_EQ(reader.GetRecordLine(), 2);
    bool bRecord = false;
    EXPECT_FALSE(reader.ReadRecord(&bRecord)) << "a broken file stays broken";
}

// Rows 1 to 299 are good. In row 300 the number takes columns 1 to 3, the comma 4, the quoted x 5
// to 7, and the stray y stands in column 8. Row 301 is well formed but must not be reached, and an
// import that took the failure for the end would silently lose rows.
TEST_F(CsvTextTest, AFailureAtRow300IsAFailureNotTheEnd) {
    std::string strBytes;
    for (int i = 1; i < 300; ++i) strBytes += std::to_string(i) + ",\"x\"\r\n";
    strBytes += "300,\"x\"y\r\n301,\"x\"\r\n";
    CTextFileReader reader;
    ASSERT_TRUE(reader.Open(Csv(strBytes).c_str()));
    plat::Status last;
    EXPECT_EQ(ReadAll(reader, &last).size(), 299u);
    EXPECT_FALSE(last);
    EXPECT_EQ(reader.GetRecordLine(), 300);
    EXPECT_NE(last.GetWhy().find("line 300, column 8: text after a closing quote"), std::string::npos)
        << last.GetWhy();
    CStringArray fields;
    EXPECT_FALSE(reader.SplitRecord(fields)) << "no record after a failed read";
}

TEST_F(CsvTextTest, RecordLinesCountTheLineBreaksInsideQuotes) {
    CTextFileReader reader;
    ASSERT_TRUE(reader.Open(Csv("0001,\"a\"\r\n0002,\"b\r\nc\r\nd\"\r\n0003,\"e\"\r\n").c_str()));
    plat::Status last;
    std::vector<long> lines;
    ReadAll(reader, &last, &lines);
    EXPECT_EQ(lines, (std::vector<long>{1, 2, 5}));
}

// The byte order mark makes the input UTF-8 beyond doubt. Reading the second record succeeds and
// SplitRecord fails, since the conversion to the code page shows up there. A caller therefore has
// to check both results.
TEST_F(CsvTextTest, ACharacterTheCodePageCannotHoldIsAFailureNamingTheField) {
    CTextFileReader reader;
    // U+03A9 has no windows-1252 form; it must not become a '?'.
    ASSERT_TRUE(reader.Open(Csv("\xEF\xBB\xBF" "0001,ok\r\n0002,ok,\xCE\xA9\r\n").c_str()));
    CStringArray fields;
    bool bRecord = false;
    ASSERT_TRUE(reader.ReadRecord(&bRecord) && bRecord);
    EXPECT_TRUE(reader.SplitRecord(fields));
    ASSERT_TRUE(reader.ReadRecord(&bRecord) && bRecord);
    const plat::Status split = reader.SplitRecord(fields);
    EXPECT_FALSE(split);
    // The array still held the two fields of the first record; a failed split must empty it, so
    // that old fields are not taken for the new record.
    EXPECT_EQ(fields.GetSize(), 0);
    EXPECT_NE(split.GetWhy().find("Line 2, field 3"), std::string::npos) << split.GetWhy();
    EXPECT_NE(split.GetWhy().find("(code page 1252)"), std::string::npos) << split.GetWhy();
}

// UTF-8 without a byte order mark (a spreadsheet's default on Linux) comes
// in as its characters, and the user is told which encoding was read.
TEST_F(CsvTextTest, OpenTellsTheEncodingRead) {
    struct Case {
        std::string strBytes;
        std::vector<RECORD> records;
        const char* pszEncoding;
    };
    // C3 89 is valid UTF-8 for one character, while C9 followed by a line break is not, so the
    // second text falls back to the ANSI code page. The length 4 is given because the UTF-16 text
    // has a zero byte inside. The literal after the UTF-8 mark is split because "\xBFa" would be
    // read as a single escape.
    for (const Case& c : std::vector<Case>{
             {"CAF\xC3\x89,\xE2\x82\xAC\r\n", {{"CAF\xC9", "\x80"}}, "UTF-8 (no byte order mark)"},
             {"CAF\xC9\r\n", {{"CAF\xC9"}}, "the ANSI code page 1252 (no byte order mark)"},
             {"\xEF\xBB\xBF" "a\r\n", {{"a"}}, "UTF-8 (by its byte order mark)"},
             {std::string("\xFE\xFF\0a", 4), {{"a"}}, "UTF-16 BE (by its byte order mark)"},
         }) {
        // Each case has a fresh driver, in place before Open, so the list of notices holds what
        // this one file caused and the comparison also catches a notice given twice.
        plat::ScriptedDriver ui;
        plat::ScopedUiDriver use(&ui);
        const std::string strPath = Csv(c.strBytes);
        CTextFileReader reader;
        ASSERT_TRUE(reader.Open(strPath.c_str())) << c.pszEncoding;
        plat::Status last;
        EXPECT_EQ(ReadAll(reader, &last), c.records) << c.pszEncoding;
        EXPECT_EQ(ui.GetNotices(), std::vector<CString>{CString((strPath + " was read as " + c.pszEncoding + ".").c_str())});
    }
}

// A missing file, a folder and an empty path are all refused, and the handle stays at -1. For the
// missing file the text starts with the general message and goes on with the path and the system's
// reason.
TEST_F(CsvTextTest, OpenRefusesWhatCannotBeReadAndSaysWhy) {
    CTextFileReader reader;
    const plat::Status missing = reader.Open(m_dir.File("missing.csv").c_str());
    EXPECT_EQ(missing.GetWhyText().Find(LoadUiText("CRDS_ERR_CANNOTOPEN")), 0);
    EXPECT_NE(missing.GetWhy().find("missing.csv: " + plat::DescribeError(ERROR_FILE_NOT_FOUND)), std::string::npos)
        << missing.GetWhy();
    EXPECT_FALSE(reader.Open(m_dir.Path().c_str()));
    EXPECT_FALSE(reader.Open(""));
    EXPECT_EQ(reader.GetHandle(), -1);
    bool bRecord = false;
    EXPECT_FALSE(reader.ReadRecord(&bRecord)) << "nothing open is no end of data";
    // A second Close and the destructor do nothing further.
    reader.Close();
    reader.Close();
}

// The input is rewritten under the same name while the reader still has it open. Getting the same
// handle number again shows that the first handle was released before the second was taken.
TEST_F(CsvTextTest, ReopeningClosesTheFirstFile) {
    CTextFileReader reader;
    ASSERT_TRUE(reader.Open(Csv("a\r\n").c_str()));
    const long nFirst = reader.GetHandle();
    ASSERT_GE(nFirst, 0);
    ASSERT_TRUE(reader.Open(Csv("b\r\n").c_str()));
    EXPECT_EQ(reader.GetHandle(), nFirst) << "the first handle was given back";
    plat::Status last;
    EXPECT_EQ(ReadAll(reader, &last), (std::vector<RECORD>{{"b"}}));
}

// A column entry: head words and data bytes.
std::string Entry(std::uint32_t nNotEmpty, std::uint32_t nBytes, std::uint32_t nKind, const std::string& strData) {
    // The head is three 32-bit words: not-empty mark at offset 0, byte count at 4, kind at 8. They
    // are copied in the machine's own byte order.
    std::string strEntry(12, '\0');
    std::memcpy(&strEntry[0], &nNotEmpty, 4);
    std::memcpy(&strEntry[4], &nBytes, 4);
    std::memcpy(&strEntry[8], &nKind, 4);
    // nBytes is not compared with the length of strData, which is what lets a case claim more or
    // fewer bytes than it has.
    return strEntry + strData;
}

// UTF-16 bytes of an ASCII text, with a zero and padding to nBytes.
std::string Wide(const std::string& strText, std::size_t nBytes) {
    std::string strData;
    // The braces matter: they make a string of two characters, the low byte and then zero. With
    // parentheses the call would mean ch copies of a zero byte.
    for (const char ch : strText) strData += std::string{ch, '\0'};
    // Also cuts: "ab" is four bytes, so a size of 3 leaves the whole a and half of the b, and
    // "abcd" at 8 has no closing zero.
    strData.resize(nBytes, '\0');
    return strData;
}

const std::string kEnd = Entry(0, 0, 0, "");

// nResult is 1 for a split that must succeed and 0 for one that must fail. A failing case expects
// no fields, even when entries before the bad one were sound.
struct WALK_CASE {
    const char* pszName;
    std::string strBuffer;
    long nColumns;
    int nResult;
    RECORD fields;
};

class EntryWalkTest : public CsvTextTest, public ::testing::WithParamInterface<WALK_CASE> {};

TEST_P(EntryWalkTest, StaysInsideTheLineSize) {
    const WALK_CASE& c = GetParam();
    CTextFileReader reader;
    // The 7 is an arbitrary line number that has to turn up again in the error text.
    CTextFileReaderTestAccess::SetRecord(reader, c.strBuffer, c.nColumns, 7);
    CStringArray fields;
    const plat::Status split = reader.SplitRecord(fields);
    EXPECT_EQ(split.IsOk(), c.nResult == 1) << split.GetWhy();
    EXPECT_EQ(Fields(fields), c.fields);
    if (c.nResult == 0) {
        EXPECT_EQ(split.GetWhyText().Find(LoadUiText("CRDS_ERR_FORMAT")), 0);
        EXPECT_NE(split.GetWhy().find("Line 7, field "), std::string::npos) << split.GetWhy();
    }
}

// A head takes 12 bytes. ByteCountThatEndsExactlyAtTheLineSize has 12 + 8 = 20 bytes, so the text
// fits but the second column's head would start at 20, where the record ends. HeadPastTheLineSize
// leaves 8 bytes where a head needs 12. In HugeByteCount a 32-bit sum of 12 and 0xFFFFFFFF would
// wrap round to 11 and look harmless. A walk stops at kind 0 or at the column count, whichever
// comes first; without either it has to fail at the end of the bytes.
INSTANTIATE_TEST_SUITE_P(
    Buffers, EntryWalkTest,
    ::testing::Values(
        WALK_CASE{"AsTheParserWritesThem", Entry(1, 8, 2, Wide("ab", 8)) + Entry(0, 4, 2, Wide("", 4)) + kEnd, 2, 1,
                  {"ab", ""}},
        WALK_CASE{"KindZeroEndsTheRecordBeforeTheColumnCount", Entry(1, 4, 2, Wide("a", 4)) + kEnd, 3, 1, {"a"}},
        WALK_CASE{"ZeroFirstWordIsEmptyAndOtherKindsAreEmpty",
                  Entry(0, 4, 2, Wide("x", 4)) + Entry(1, 4, 5, Wide("y", 4)) + Entry(1, 4, 3, Wide("z", 4)) + kEnd, 3,
                  1, {"", "", "z"}},
        WALK_CASE{"ColumnCountReachedBeforeTheEndEntry", Entry(1, 4, 2, Wide("a", 4)) + Entry(1, 4, 2, Wide("b", 4)),
                  1, 1, {"a"}},
        WALK_CASE{"TextWithoutItsZeroEndsAtItsByteCount", Entry(1, 4, 2, Wide("abcd", 8)), 1, 1, {"ab"}},
        WALK_CASE{"OddByteCountDropsTheHalfCharacter", Entry(1, 3, 2, Wide("ab", 3)) + kEnd, 1, 1, {"a"}},
        WALK_CASE{"ByteCountPastTheLineSize", Entry(1, 40, 2, Wide("abcd", 8)), 1, 0, {}},
        WALK_CASE{"HugeByteCount", Entry(1, 0xFFFFFFFFu, 2, Wide("ab", 8)) + kEnd, 1, 0, {}},
        WALK_CASE{"ByteCountThatEndsExactlyAtTheLineSize", Entry(1, 8, 2, Wide("abcd", 8)), 2, 0, {}},
        WALK_CASE{"HeadPastTheLineSize", Entry(1, 4, 2, Wide("a", 4)) + std::string(8, '\0'), 2, 0, {}},
        WALK_CASE{"SkippedKindsStillNeedTheirBytes", Entry(1, 100, 7, "") + kEnd, 1, 0, {}}),
    [](const ::testing::TestParamInfo<WALK_CASE>& info) { return std::string(info.param.pszName); });

struct ROW_CASE {
    const char* pszName;
    std::vector<const char*> fields;
    std::string strRow;
};

class RowFormTest : public CsvTextTest, public ::testing::WithParamInterface<ROW_CASE> {};

TEST_P(RowFormTest, WritesTheRowOfAProgramFile) {
    CStringArray fields;
    for (const char* psz : GetParam().fields) fields.Add(psz);
    CTextFileWriter writer;
    const plat::Status opened = writer.Open(m_dir.File("out.txt").c_str());
    ASSERT_TRUE(opened) << opened.GetWhy();
    EXPECT_TRUE(writer.WriteRecord(fields));
    const plat::Status committed = writer.Commit();
    EXPECT_TRUE(committed) << committed.GetWhy();
    // Read after Commit, since the path holds nothing of the new file before it.
    EXPECT_EQ(m_dir.Read("out.txt"), GetParam().strRow);
}

// The first field is written bare and later ones in quotes, empty ones too. NothingIsEscaped shows
// that the writer and reader are no exact pair: a quote inside a field goes out undoubled, and the
// reader refuses text after a closing quote.
INSTANTIATE_TEST_SUITE_P(
    Rows, RowFormTest,
    ::testing::Values(ROW_CASE{"ThreeFieldsWithAnEmptyOne", {"000001", "ABC", ""}, "000001,\"ABC\",\"\"\r\n"},
                      ROW_CASE{"TwoFields", {"000001", "X"}, "000001,\"X\"\r\n"},
                      ROW_CASE{"ThreeFields", {"A", "B", "C"}, "A,\"B\",\"C\"\r\n"},
                      ROW_CASE{"OneFieldIsBare", {"000123"}, "000123\r\n"},
                      ROW_CASE{"NoFieldsIsAnEmptyLine", {}, "\r\n"},
                      ROW_CASE{"EmptyFirstField", {"", "x"}, ",\"x\"\r\n"},
                      ROW_CASE{"NothingIsEscaped", {"0001", "a\"b,c", " pad "}, "0001,\"a\"b,c\",\" pad \"\r\n"}),
    [](const ::testing::TestParamInfo<ROW_CASE>& info) { return std::string(info.param.pszName); });

TEST_F(CsvTextTest, TheFileReachesItsPathOnlyOnCommit) {
    m_dir.Write("out.txt", "old\r\n");
    CStringArray fields;
    fields.Add("0001");
    fields.Add("A");
    {
        CTextFileWriter writer;
        ASSERT_TRUE(writer.Open(m_dir.File("out.txt").c_str()));
        // The literal is 16 bytes without its closing zero: 3 for "C", 1 for the comma, 10 for the
        // second text and 2 for the line break.
        EXPECT_TRUE(writer.WriteBytes("\"C\",\"n:P0004:\"\r\n", 16));
        // The length is passed because the zero in the middle would end a C string. The temporary
        // lives until the call returns.
        EXPECT_TRUE(writer.WriteBytes(std::string("z\0z", 3).data(), 3));
        EXPECT_TRUE(writer.WriteRecord(fields));
        EXPECT_EQ(m_dir.Read("out.txt"), "old\r\n");
        // Closed without Commit: abandoned, nothing left beside the file.
    }
    EXPECT_EQ(m_dir.Read("out.txt"), "old\r\n");
    // The block above has destroyed the writer, so a temporary file it had failed to remove would
    // be listed here.
    EXPECT_EQ(Names(m_dir.Path()), std::vector<std::string>{"out.txt"});

    CTextFileWriter writer;
    ASSERT_TRUE(writer.Open(m_dir.File("out.txt").c_str()));
    EXPECT_TRUE(writer.WriteBytes("\"C\",\"n:P0004:\"\r\n", 16));
    EXPECT_TRUE(writer.WriteBytes(std::string("z\0z", 3).data(), 3));
    EXPECT_TRUE(writer.WriteRecord(fields));
    EXPECT_TRUE(writer.Commit());
    // 16 header bytes, 3 raw bytes and a 10-byte row make 29. WriteBytes adds no line break, so
    // the row follows the last z directly.
    EXPECT_EQ(m_dir.Read("out.txt"), std::string("\"C\",\"n:P0004:\"\r\nz\0z0001,\"A\"\r\n", 29));
    // Commit ends the writer's work on this file: further rows and a second Commit fail, and
    // closing twice afterwards leaves the committed file in place.
    EXPECT_FALSE(writer.WriteRecord(fields)) << "a committed file takes no more";
    EXPECT_FALSE(writer.Commit());
    writer.Close();
    writer.Close();
    EXPECT_EQ(Names(m_dir.Path()), std::vector<std::string>{"out.txt"});
}

// Without an open file even an empty row is refused, and Commit gives a reason instead of a bare
// failure. Open does not create missing folders; its reason names the path and the system error.
TEST_F(CsvTextTest, WritingWithoutAFileFails) {
    CTextFileWriter writer;
    CStringArray fields;
    EXPECT_FALSE(writer.WriteRecord(fields));
    EXPECT_FALSE(writer.WriteBytes("x", 1));
    EXPECT_FALSE(writer.Commit().GetWhy().empty());
    const plat::Status opened = writer.Open(m_dir.File("no/such/folder/out.txt").c_str());
    EXPECT_FALSE(opened);
    EXPECT_EQ(opened.GetWhyText().Find(LoadUiText("CRDS_ERR_CANNOTOPEN")), 0);
    const std::string strWhy = "no/such/folder/out.txt: " + plat::DescribeError(ERROR_PATH_NOT_FOUND);
    EXPECT_NE(opened.GetWhy().find(strWhy), std::string::npos) << opened.GetWhy();
}

// Names the file system operation to break and the error it gives, whose description must appear
// in what the writer reports.
struct WRITE_FAULT {
    const char* pszName;
    plat::Op op;
    DWORD dwError;
};

class WriterFaultTest : public CsvTextTest, public ::testing::WithParamInterface<WRITE_FAULT> {};

TEST_P(WriterFaultTest, AFailedStepLeavesTheOldFileAndNoTemporaryOne) {
    const WRITE_FAULT& c = GetParam();
    m_dir.Write("out.txt", "old\r\n");
    // Enough rows that the writer writes blocks before the end.
    CStringArray fields;
    fields.Add("000001");
    fields.Add(std::string(1000, 'v'));
    plat::FaultyFileSystem faulty;
    // Set up after the old file is written and declared before the writer, so the writer is also
    // destroyed while the faulty file system is still in use.
    plat::ScopedFileSystem use(&faulty);
    // The first call of this operation fails and later ones would work. A writer that kept no
    // record of the failure could then go on and commit a file with a gap.
    faulty.FailNth(c.op, 1, c.dwError);
    CTextFileWriter writer;
    const plat::Status opened = writer.Open(m_dir.File("out.txt").c_str());
    // Starting from the result of Open carries an early failure through the loop and past Commit,
    // so one set of checks serves all the steps.
    plat::Status written = opened;
    // A row is 6 + 1 + 1002 + 2 = 1011 bytes, so 200 rows come to 202200 bytes. The loop ends at
    // the first failed row.
    for (int i = 0; i < 200 && written; ++i) written = writer.WriteRecord(fields);
    const plat::Status committed = written ? writer.Commit() : written;
    EXPECT_FALSE(committed);
    const std::string strError = committed.GetWhy();
    EXPECT_NE(strError.find(m_dir.File("out.txt")), std::string::npos) << strError;
    EXPECT_NE(strError.find(plat::DescribeError(c.dwError)), std::string::npos) << strError;
    if (opened) {
        EXPECT_EQ(writer.WriteRecord(fields).GetWhy(), strError) << "after a failure every write fails";
        EXPECT_EQ(writer.Commit().GetWhy(), strError) << "the first failure is what is told";
    }
    // Closed before the folder is listed, because the writer is still in scope and its clean-up
    // has to be finished by then.
    writer.Close();
    EXPECT_EQ(m_dir.Read("out.txt"), "old\r\n");
    EXPECT_EQ(Names(m_dir.Path()), std::vector<std::string>{"out.txt"});
}

// Rename fails when the new file's bytes are already written, so it is the latest point at which
// the old file could still be lost.
INSTANTIATE_TEST_SUITE_P(Steps, WriterFaultTest,
                         ::testing::Values(WRITE_FAULT{"Open", plat::Op::OpenForWrite, ERROR_ACCESS_DENIED},
                                           WRITE_FAULT{"Write", plat::Op::Write, ERROR_DISK_FULL},
                                           WRITE_FAULT{"Flush", plat::Op::Flush, ERROR_WRITE_FAULT},
                                           WRITE_FAULT{"Rename", plat::Op::Rename, ERROR_ACCESS_DENIED}),
                         [](const ::testing::TestParamInfo<WRITE_FAULT>& info) {
                             return std::string(info.param.pszName);
                         });

// A text is filled when its placeholders are plain integer ones and match the numbers given.
// Otherwise it stays as it is and the numbers are added behind it, so no number is lost and
// nothing unfit reaches printf.
TEST(FillNumbers, FillsOnlyPlainIntegerPlaceholders) {
    struct FILL_CASE {
        const char* pszText;
        std::vector<int> numbers;
        const char* pszFilled;
    };
    // Flags, small widths and precisions are accepted, so %05d with 7 gives 00007, but %100d is
    // not. An added number is set off by blanks: "one %d" with 1 and 2 becomes "one %d 1 2". A
    // text that ends in a blank, as "no number: ", gets no second one before the number but one
    // after it.
    const FILL_CASE cases[] = {
        {"Record %d: ", {12}, "Record 12: "},
        {"Line %d, field %i.", {3, 4}, "Line 3, field 4."},
        {"%05d|%-3d|%+d|% d|%.3d", {7, 8, 9, 1, 2}, "00007|8  |+9| 1|002"},
        {"100%% %d", {5}, "100% 5"},
        {"no number: ", {5}, "no number: 5 "},
        {"one %d", {1, 2}, "one %d 1 2"},
        {"two %d %d", {1}, "two %d %d 1"},
        {"text %s", {1}, "text %s 1"},
        {"count %n", {1}, "count %n 1"},
        {"long %ld", {1}, "long %ld 1"},
        {"star %*d", {1}, "star %*d 1"},
        {"wide %100d", {1}, "wide %100d 1"},
        {"place %1$d", {1}, "place %1$d 1"},
        {"bare %", {1}, "bare % 1"},
        {"", {1}, "1"},
    };
    for (const FILL_CASE& c : cases) {
        CString strFilled;
        // FillNumbers takes its numbers as a braced list, which has to be spelled out for each
        // length. Lengths 1, 2 and 5 are covered; a case with another length would leave strFilled
        // empty and needs a line here.
        if (c.numbers.size() == 1) strFilled = kw53csv::FillNumbers(c.pszText, {c.numbers[0]});
        if (c.numbers.size() == 2) strFilled = kw53csv::FillNumbers(c.pszText, {c.numbers[0], c.numbers[1]});
        if (c.numbers.size() == 5)
            strFilled = kw53csv::FillNumbers(c.pszText, {c.numbers[0], c.numbers[1], c.numbers[2], c.numbers[3],
                                                         c.numbers[4]});
        EXPECT_EQ(strFilled, c.pszFilled) << c.pszText;
    }
}

}  // namespace
