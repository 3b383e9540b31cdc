/*
 * Drives CTextPgmConv against small program files built in a temporary folder and compares the
 * bytes that come out, the error texts and which files are left. A converter goes through
 * EnterConvProc with flags and a direction, StartConvProc with the two paths, ConvCommFile with a
 * record definition, and ExitConvProc. In the fixture tests the name Zirvexpc.dll is redirected to
 * a fake library whose mode decides how it answers and which records the texts it was given. The
 * remaining tests use the real library, an incomplete or missing one, or only the path and file
 * helpers.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "KW53crp/CTextPgmConv.h"
#include "KW53ini/Record_Information.h"
#include "files/tempdir.h"
#include "platform/loadlib.h"

namespace {

// Two character fields of width 10 around a data field of 4 bytes.
Record_Information Definition() {
    Record_Information def;
    // Kind 1 is a character field, as wide in the file as its width. Kind 2 is data written as
    // hexadecimal digits, two for each byte, so width 4 takes 8 characters in a record line.
    for (auto [width, kind] : {std::pair{10, 1}, std::pair{4, 2}, std::pair{10, 1}}) {
        Field_Information f;
        f.width = width;
        f.kind = kind;
        def.fields.Add(f);
    }
    return def;
}

// Builds one record line of 43 bytes for Definition(): number 4, comma and quote, text 10,
// quote-comma-quote, data 8, quote-comma-quote, text 10, quote, CR LF. The padding is only a
// minimum: a text over 10 characters, data that is not 8 digits or a number above 9999 would shift
// the offsets that the tests count on.
std::string Record(int no, const char* first, const char* data, const char* second) {
    char line[128];
    std::snprintf(line, sizeof line, "%04d,\"%-10s\",\"%s\",\"%-10s\"\r\n", no, first, data, second);
    return line;
}

// Three lines that must reach the output unchanged and not be taken for records, though digits
// occur inside two of them. Unlike a record line, each opens with a quote and not with a number.
const std::string kPreamble = "\"C\",\"n:P0004:\"\r\n\"h\",\"x\"\r\n\"f\",\"FILE004\"\r\n";

// Fixture that runs the converter on the fake library and keeps its own handle on that library to
// set the mode and read back what it received.
class TextPgmConv : public ::testing::Test {
protected:
    void SetUp() override {
        // This handle keeps the fake loaded after the converter has let go of it in ExitConvProc.
        // The tests read the counts and texts after that point, so without it they could be lost
        // with the library.
        m_hFake = LoadLibraryA(FAKE_ZIRVEX_PATH);
        ASSERT_NE(m_hFake, nullptr);
        m_setMode = plat::GetProc<void (*)(int)>(m_hFake, "FakeZirvex_SetMode");
        m_inputCount = plat::GetProc<int (*)()>(m_hFake, "FakeZirvex_InputCount");
        m_input = plat::GetProc<const char* (*)(int)>(m_hFake, "FakeZirvex_Input");
        m_formatCalls = plat::GetProc<int (*)()>(m_hFake, "FakeZirvex_FormatCalls");
        m_setMode(0);
    }
    void TearDown() override { FreeLibrary(m_hFake); }

    // Converts src into dst with the fake library; the converter's result.
    int Convert(const std::string& src, int direction, int mode, Record_Information& def) {
        // The mode has to be set before ConvCommFile, since it decides what the fake returns: 0
        // gives the text back unchanged, 1 appends "!!", 2 serves the case of a shorter result,
        // and 3 makes the call fail.
        m_dir.Write("src.txt", src);
        m_setMode(mode);
        CTextPgmConv conv;
        conv.EnterConvProc(1, direction);
        // The destination goes in with quotes around it and the source without, so each conversion
        // also depends on StartConvProc removing them.
        conv.StartConvProc(m_dir.File("src.txt").c_str(), ("\"" + m_dir.File("dst.txt") + "\"").c_str());
        const int result = conv.ConvCommFile(&def);
        conv.ExitConvProc();
        // After ExitConvProc the switch bit must be off and the library handle gone. These are
        // EXPECT checks because the ASSERT macros need a function returning void.
        EXPECT_EQ(conv.m_dwConvFlags & 1, 0u);
        EXPECT_EQ(conv.m_hConvLib, nullptr);
        return result;
    }

    plat::test::TempDir m_dir;
    // As a member it is in place before SetUp runs and lasts until after TearDown, so it covers
    // each converter a test creates.
    plat::ScopedLibraryRedirect m_redirect{"Zirvexpc.dll", FAKE_ZIRVEX_PATH};
    HMODULE m_hFake = nullptr;
    void (*m_setMode)(int) = nullptr;
    int (*m_inputCount)() = nullptr;
    const char* (*m_input)(int) = nullptr;
    int (*m_formatCalls)() = nullptr;
};

TEST_F(TextPgmConv, FindsRecordsAndFieldsAfterThePreamble) {
    CTextPgmConv conv;
    Record_Information def = Definition();
    std::string image = kPreamble + Record(1, "AB", "00000001", "CD") + Record(2, "EF", "00000002", "GH");
    // The layout is measured from the record lines and written into the definition that holds the
    // field widths and kinds.
    ASSERT_EQ(conv.GetConvFldInfo(&def, image.data(), static_cast<int>(image.size())), 1);
    EXPECT_EQ(def.dataOffset, static_cast<int>(kPreamble.size()));
    EXPECT_EQ(def.recordLength, 43);
    EXPECT_EQ(def.recordNoWidth, 4);
    EXPECT_EQ(def.recordCount, 2);
    // Offsets count from the start of the record line: 4 digits, a comma and a quote put the first
    // text at 6. It ends at 16, and three characters of quote, comma, quote lead to 19; 8
    // hexadecimal digits and three more lead to 30.
    EXPECT_EQ(def.fields[0].offset, 6);
    EXPECT_EQ(def.fields[0].byteWidth, 10);
    EXPECT_EQ(def.fields[1].offset, 19);
    EXPECT_EQ(def.fields[1].byteWidth, 8);
    EXPECT_EQ(def.fields[2].offset, 30);

    // The same definition is used again, so the old layout must be replaced: a fifth digit in the
    // number moves the first field from 6 to 7.
    std::string five = "00001,\"ABCDEFGHIJ\",\"00000001\",\"KLMNOPQRST\"\r\n";
    ASSERT_EQ(conv.GetConvFldInfo(&def, five.data(), static_cast<int>(five.size())), 1);
    EXPECT_EQ(def.recordNoWidth, 5);
    EXPECT_EQ(def.fields[0].offset, 7);

    // No record line: the definition keeps what it had.
    std::string none = "\"C\",\"n:P0004:\"\r\nno records\rhere\r\n";
    // Finding no record still counts as success, so a caller can't tell from the result alone that
    // the layout is an old one.
    ASSERT_EQ(conv.GetConvFldInfo(&def, none.data(), static_cast<int>(none.size())), 1);
    EXPECT_EQ(def.recordNoWidth, 5);
}

TEST_F(TextPgmConv, OnlyCharacterFieldsOfRecordsGoToTheLibrary) {
    Record_Information def = Definition();
    // The four texts differ on purpose: a repeated one would not go to the library again and the
    // count of 4, two records with two character fields, would not hold.
    const std::string src = kPreamble + Record(1, "AB", "0A0B0C0D", "CD") + Record(2, "EF", "01020304", "GH");
    ASSERT_EQ(Convert(src, 0, 0, def), 1);
    EXPECT_EQ(m_dir.Read("dst.txt"), src);
    ASSERT_EQ(m_inputCount(), 4);
    // A data field sent by mistake would show here as 8 characters instead of 10.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(std::string(m_input(i)).size(), 10u) << "character fields only";
    EXPECT_EQ(m_formatCalls(), 4);
}

// One character field of the given width.
Record_Information OneField(int width) {
    Record_Information def;
    Field_Information f;
    f.width = width;
    f.kind = 1;
    def.fields.Add(f);
    return def;
}

// Puts the value in as it is, without padding: the caller must supply exactly the field's width.
std::string OneFieldRecord(int no, const std::string& value) {
    char number[16];
    std::snprintf(number, sizeof number, "%04d", no);
    return std::string(number) + ",\"" + value + "\"\r\n";
}

// A text met before in the file is converted as it was then, without the
// library: only the texts it has not seen go to it.
TEST_F(TextPgmConv, ARepeatedTextGoesToTheLibraryOnceAndGivesTheSameBytes) {
    Record_Information def = OneField(10);
    std::string src = kPreamble;
    std::string expected = kPreamble;
    for (int no = 1; no <= 6; ++no) {
        // Mode 1 turns the 10 characters into 12 by adding "!!", and the converter drops the two
        // leading blanks to get back to 10. Six records hold only two different texts, hence two
        // inputs below.
        src += OneFieldRecord(no, no % 2 ? "  AB      " : "  CD      ");
        expected += OneFieldRecord(no, no % 2 ? "AB      !!" : "CD      !!");
    }
    ASSERT_EQ(Convert(src, 0, 1, def), 1);
    EXPECT_EQ(m_dir.Read("dst.txt"), expected);
    EXPECT_EQ(m_inputCount(), 2);
}

struct FitCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    int mode;
    const char* field;     // the field's 10 characters before
    const char* expected;  // and after; null: the file is refused
};

class TextPgmConvFit : public TextPgmConv, public ::testing::WithParamInterface<FitCase> {};

TEST_P(TextPgmConvFit, FitsTheResultIntoTheFieldOrRefusesIt) {
    Record_Information def = OneField(10);
    const FitCase& c = GetParam();
    // Pads to the 10 characters OneFieldRecord needs; the expected text is padded the same way
    // further down.
    char field[16];
    std::snprintf(field, sizeof field, "%-10s", c.field);
    const std::string src = kPreamble + OneFieldRecord(1, field);
    const int result = Convert(src, 0, c.mode, def);
    if (c.expected == nullptr) {
        EXPECT_EQ(result, 0) << c.name;
        EXPECT_FALSE(m_dir.Exists("dst.txt")) << c.name;
        return;
    }
    ASSERT_EQ(result, 1) << c.name;
    std::snprintf(field, sizeof field, "%-10s", c.expected);
    EXPECT_EQ(m_dir.Read("dst.txt"), kPreamble + OneFieldRecord(1, field)) << c.name;
}

// Only blanks can make room. "   ABCDEFG" grows to 12 and gives up two of its three leading
// blanks; " ABCDEFGHI" also grows to 12 but has one to give, which leaves 11, so the file is
// refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextPgmConvFit,
    ::testing::Values(FitCase{"TwoLongerThreeSpaces", 1, "   ABCDEFG", " ABCDEFG!!"},
                      FitCase{"ShorterIsPadded", 2, "ABC", "ABC"},
                      // Mode 1 makes "X" and nine blanks "X         !!": its
                      // last letters would be cut.
                      FitCase{"LongerWithTooFewLeadingBlanksIsRefused", 1, " ABCDEFGHI", nullptr},
                      FitCase{"LongerWithoutLeadingBlanksIsRefused", 1, "X", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// The register's lam-alef ligature (IBM 864 0x9E) is two letters on the PC
// (0xE1 0xC7): it takes the field's blank, leading or trailing; in a field
// with none the alef would be cut, so the file is refused and says where.
TEST(TextPgmConvArabic, ALigatureWithNoBlankToSpareIsRefused) {
    plat::test::TempDir dir;
    // Uses the real library, since the growth of the ligature comes from its conversion.
    plat::ScopedLibraryRedirect redirect("Zirvexpc.dll", ZIRVEX_PATH);
    struct Case {
        const char* name;
        std::string field;     // from the register, IBM 864
        std::string expected;  // on the PC, Windows-1256; empty: refused
    };
    const Case cases[] = {
        {"full field", "\xC8\x9E", ""},
        {"a blank after it", "\xC8\x9E ", "\xC8\xE1\xC7"},
        {"a blank before it", " \xC8\x9E", "\xC8\xE1\xC7"},
    };
    for (const Case& c : cases) {
        // The width follows the case's bytes: 2 for the full field, where the 3 converted bytes
        // can't fit, and 3 for the others, where 4 bytes lose one blank.
        Record_Information def = OneField(static_cast<int>(c.field.size()));
        // A first record that converts unchanged makes the failing one number 2, so the message
        // must point at the right record and not just the first. The refusal must also hold back
        // the record already converted.
        const std::string first = OneFieldRecord(1, std::string(c.field.size(), 'A'));
        dir.Write("src.txt", kPreamble + first + OneFieldRecord(2, c.field));
        // Removes the output of the case before, so that the checks below see only what this one
        // wrote.
        std::filesystem::remove(dir.File("PLU.TXT"));
        CTextPgmConv conv;
        conv.EnterConvProc(1, 1);
        conv.StartConvProc(dir.File("src.txt").c_str(), dir.File("PLU.TXT").c_str());
        const int result = conv.ConvCommFile(&def);
        const CString strError = conv.GetErrorText();
        conv.ExitConvProc();
        if (c.expected.empty()) {
            EXPECT_EQ(result, 0) << c.name;
            EXPECT_FALSE(dir.Exists("PLU.TXT")) << c.name;
            EXPECT_STREQ(strError.GetString(),
                         "PLU.TXT record 2 field 1: its text takes 3 bytes once converted and the field holds 2");
        } else {
            ASSERT_EQ(result, 1) << c.name << ": " << strError.GetString();
            EXPECT_EQ(dir.Read("PLU.TXT"), kPreamble + first + OneFieldRecord(2, c.expected))
                << c.name;
        }
    }
}

TEST_F(TextPgmConv, TheWidestFieldKeepsEveryByteAndWiderOnesAreRefused) {
    // 513 is the widest field the converter takes and 514 the first it refuses, in both
    // directions.
    for (int width : {513, 514}) {
        Record_Information def;
        Field_Information f;
        f.width = width;
        f.kind = 1;
        def.fields.Add(f);
        std::string value;
        // The running alphabet makes a lost or shifted byte visible, which one repeated letter
        // would not.
        for (int i = 0; i < width; ++i) value += static_cast<char>('A' + i % 26);
        const std::string src = kPreamble + "0001,\"" + value + "\"\r\n";
        for (int direction : {0, 1}) {
            std::filesystem::remove(m_dir.File("dst.txt"));
            const int result = Convert(src, direction, 0, def);
            EXPECT_EQ(result, width == 513 ? 1 : 0) << width;
            if (result) {
                EXPECT_EQ(m_dir.Read("dst.txt"), src) << "direction " << direction;
            }
        }
    }
}

TEST_F(TextPgmConv, LibraryFailureWritesNothing) {
    Record_Information def = Definition();
    // Mode 3 makes the library fail, which must give result 0 and no destination file.
    EXPECT_EQ(Convert(kPreamble + Record(1, "AB", "00000000", "CD"), 1, 3, def), 0);
    EXPECT_FALSE(m_dir.Exists("dst.txt"));
}

TEST_F(TextPgmConv, ZeroByteFailsTheFileAndSaysWhere) {
    Record_Information def = Definition();
    for (int direction : {0, 1}) {
        std::string src = kPreamble + Record(1, "AB", "00000000", "CD") + Record(2, "EF", "00000000", "GH");
        // 43 skips record 1, and 8 is the field's offset 6 plus 2. The first record is good, so
        // this also shows that nothing is written for a file that fails later on.
        src[kPreamble.size() + 43 + 8] = '\0';  // record 2, its first field's third byte
        EXPECT_EQ(Convert(src, direction, 0, def), 0) << direction;
        EXPECT_FALSE(m_dir.Exists("dst.txt"));
    }
    m_dir.Write("src.txt", std::string("\"C\"\r\nA\0B\r\n", 10));
    CTextPgmConv conv;
    conv.EnterConvProc(1, 0);
    conv.StartConvProc(m_dir.File("src.txt").c_str(), m_dir.File("dst.txt").c_str());
    EXPECT_EQ(conv.ConvCommFile(&def), 0);
    EXPECT_STREQ(conv.GetErrorText().GetString(), "src.txt line 2: a zero byte in column 2");
    // The only record carries number 7, so the message takes the number written in the line, not
    // its position. Offset 8 is column 9.
    std::string src = kPreamble + Record(7, "AB", "00000000", "CD");
    src[kPreamble.size() + 8] = '\0';
    m_dir.Write("src.txt", src);
    // The same converter runs again after a failure without a new StartConvProc; the file is read
    // afresh and the error text replaced.
    EXPECT_EQ(conv.ConvCommFile(&def), 0);
    EXPECT_STREQ(conv.GetErrorText().GetString(), "src.txt record 7: a zero byte in column 9");
    conv.ExitConvProc();
}

// Direction 0 keeps the source and deletes the destination; direction 1 deletes the source and
// keeps the destination.
TEST_F(TextPgmConv, DirectionChoosesWhatEndConvProcDeletes) {
    for (int direction : {0, 1}) {
        m_dir.Write("a.txt", "a");
        m_dir.Write("b.txt", "b");
        CTextPgmConv conv;
        conv.EnterConvProc(1, direction);
        conv.StartConvProc(m_dir.File("a.txt").c_str(), m_dir.File("b.txt").c_str());
        conv.EndConvProc();
        EXPECT_EQ(m_dir.Exists("a.txt"), direction == 0);
        EXPECT_EQ(m_dir.Exists("b.txt"), direction == 1);
        conv.ExitConvProc();
    }
}

TEST(TextPgmConvPaths, QuotesAreRemovedOnlyWhenTheyOpenThePath) {
    struct Case {
        const char* in;
        const char* out;
    };
    // An opening quote is removed even without a closing one, a closing quote alone stays part of
    // the path, and a single quote gives an empty path.
    for (const Case& c : {Case{"\"/a/b.txt\"", "/a/b.txt"}, Case{"\"/a/b.txt", "/a/b.txt"}, Case{"/a/b.txt\"", "/a/b.txt\""},
                          Case{"/a/b.txt", "/a/b.txt"}, Case{"\"", ""}}) {
        CTextPgmConv conv;
        conv.StartConvProc(c.in, c.in);
        EXPECT_EQ(conv.m_strSrcPath, CString(c.out)) << c.in;
        EXPECT_EQ(conv.m_strDstPath, CString(c.out)) << c.in;
    }
}

TEST(TextPgmConvSwitch, ConversionOffOrLibraryIncompleteTouchesNoFile) {
    plat::test::TempDir dir;
    dir.Write("src.txt", kPreamble + Record(1, "AB", "00000000", "CD"));
    Record_Information def = Definition();
    struct Case {
        const char* name;
        unsigned long flags;
        const char* library;  // what "Zirvexpc.dll" loads; null: missing
    };
    // In the last two cases the caller asks for conversion with bit 0, and EnterConvProc must
    // clear it because the library or one of its entries can't be found.
    for (const Case& c : {Case{"bit 0 clear", 2, FAKE_ZIRVEX_PATH}, Case{"library missing", 1, nullptr},
                          Case{"format entry missing", 1, FAKE_ZIRVEX_NOFORMAT_PATH}}) {
        // Must come before EnterConvProc, which looks for the library and settles the flag.
        plat::ScopedLibraryRedirect redirect("Zirvexpc.dll", c.library);
        CTextPgmConv conv;
        conv.EnterConvProc(c.flags, 0);
        EXPECT_EQ(conv.m_dwConvFlags & 1, 0u) << c.name;
        conv.StartConvProc(dir.File("src.txt").c_str(), dir.File("dst.txt").c_str());
        EXPECT_EQ(conv.ConvCommFile(&def), 0) << c.name;
        EXPECT_FALSE(dir.Exists("dst.txt")) << c.name;
        conv.ExitConvProc();
    }
}

TEST(TextPgmConvFiles, ReadAndWriteWholeFiles) {
    plat::test::TempDir dir;
    dir.Write("f.txt", "abc");
    CTextPgmConv conv;
    char* data = nullptr;
    int size = 0;
    ASSERT_EQ(conv.GetTxtPgmFileData(dir.File("f.txt").c_str(), &data, &size), 1);
    // The size leaves out the two zero bytes that follow the content in the buffer, so writing
    // back with it gives "abc" again.
    EXPECT_EQ(size, 3);
    EXPECT_EQ(data[3], '\0');
    EXPECT_EQ(data[4], '\0');
    EXPECT_EQ(conv.SetTxtPgmFileData(dir.File("g.txt").c_str(), data, size), 1);
    EXPECT_EQ(dir.Read("g.txt"), "abc");
    // The buffer belongs to the caller, who frees it with delete[].
    delete[] data;
    EXPECT_EQ(conv.GetTxtPgmFileData(dir.File("none.txt").c_str(), &data, &size), 0);
}

}  // namespace
