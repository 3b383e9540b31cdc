// Program items through CPgmHandle on a small model: locating, reading and
// writing each value kind, the update stamp, undefined items, and program
// files that do not match the definition.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "KW53CmnCls/CPgmHandle.h"
#include "files/tempdir.h"
#include "platform/faultyfs.h"

namespace {

// An [Items] line names file.item, then gives record, field, offset, length, kind and width, and
// may end in a list of values split by slashes. A data field holds two hex digits per byte, so the
// 4-byte field 302 takes 8 characters in the file, while a char field takes one per position. Item
// 3.2 is therefore bytes 2 and 3 of field 302 in record 2.
constexpr const char kDefinition[] =
    "[Model]\r\n"
    "Name = ITEMS\r\n"
    "[ProgramFiles]\r\n"
    "List = 3, 36\r\n"
    "[FILE003]\r\n"
    "Title = Settings\r\n"
    "Field1 = 301, 4, char\r\n"
    "Field2 = 302, 4, data\r\n"
    "Field3 = 303, 8, char\r\n"
    "Field4 = 304, 1, data\r\n"
    "[FILE036]\r\n"
    "Title = Menu\r\n"
    "Field1 = 3601, 6, data\r\n"
    "Field2 = 3602, 6, char\r\n"
    "[Items]\r\n"
    "3.1 = 1, 301, 0, 4, dec, 4\r\n"
    "3.2 = 2, 302, 2, 2, hex, 4\r\n"
    "3.3 = 1, 303, 2, 6, text, 6\r\n"
    "3.4 = 1, 304, 0, 1, hex, 2, 1/0/7\r\n"
    "3.5 = 2, 303, 0, 8, dec, 8\r\n"
    "3.6 = 1, 302, 0, 4, hex, 10\r\n"
    "36.1 = 1, 3601, 0, 6, bytes, 12\r\n";

// Three header lines come before the records, and CRLF ends each line. The tests compare whole
// files byte for byte, so these strings also state what a write must leave alone.
const std::string kPreamble3 = "\"C\",\"n:P0003:\"\r\n\"H\",\"ITEMS\",\"V1\"\r\n\"F\",\"FILE003\",\"Settings\"\r\n";
const std::string kRecord1 = "0001,\"0012\",\"DEADBEEF\",\"ABSHOP  \",\"01\"\r\n";
const std::string kRecord2 = "0002,\"  42\",\"0000002A\",\"   5    \",\"00\"\r\n";
const std::string kFile3 = kPreamble3 + kRecord1 + kRecord2;
// The values differ from those in kFile3, so a read from the wrong folder shows: item 3.2 is 0x63
// here and 42 there.
const std::string kDefault3 = kPreamble3 + "0001,\"0001\",\"00000000\",\"  DEF   \",\"00\"\r\n" +
                              "0002,\"0000\",\"00000063\",\"       9\",\"01\"\r\n";
const std::string kFile36 = "\"C\",\"n:P0036:\"\r\n\"H\",\"ITEMS\",\"V1\"\r\n\"F\",\"FILE036\",\"Menu\"\r\n"
                            "0001,\"000000010124\",\"MAIN  \"\r\n"
                            "0002,\"000000000000\",\"SUB   \"\r\n";

// Builds a fresh folder with a definition, two program files and a default for file 3 alone, and
// points one handle at them. The helpers turn numbers and texts into the raw buffers the handle
// takes.
class PgmHandleTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir.Write("ITEMS.ini", kDefinition);
        m_dir.Write("MAINTE/FILE003P.TXT", kFile3);
        m_dir.Write("MAINTE/FILE036P.TXT", kFile36);
        m_dir.Write("DEFAULT/FILE003P.TXT", kDefault3);
        ASSERT_NE(m_handle.SetIniFilePath(m_dir.File("ITEMS.ini").c_str()), 0) << m_handle.GetErrorText();
        m_handle.SetPgmFilePath(m_dir.File("MAINTE").c_str());
        m_handle.SetDefaultPgmFilePath(m_dir.File("DEFAULT").c_str());
    }

    // A result of 1 does not prove that the item exists: an undefined one also gives 1, with
    // nFound set to -1.
    tagPGMITEMFINDDATA Locate(int fileNo, int itemNo) {
        tagPGMITEMFINDDATA locator;
        EXPECT_EQ(m_handle.GetPGMItemFindData(locator, fileNo, itemNo, 1), 1) << fileNo << "." << itemNo;
        return locator;
    }

    // Reads from the default folder if bDefault is set. *pValue is overwritten even when the call
    // fails, so check the result before the value.
    int GetNumber(const tagPGMITEMFINDDATA& locator, std::int32_t* pValue, bool bDefault = false) {
        unsigned char buffer[4] = {};
        unsigned long size = sizeof buffer;
        const int result = bDefault ? m_handle.GetDefPGMItem(locator, locator.nItemArg, buffer, &size)
                                    : m_handle.GetPGMItem(locator, locator.nItemArg, buffer, &size);
        std::memcpy(pValue, buffer, sizeof buffer);
        return result;
    }

    // size lets a test pass a wrong byte count; it must not exceed the four bytes of the buffer.
    int SetNumber(const tagPGMITEMFINDDATA& locator, std::int32_t value, unsigned long size = 4) {
        unsigned char buffer[4];
        std::memcpy(buffer, &value, sizeof buffer);
        return m_handle.SetPGMItem(locator, locator.nItemArg, buffer, size);
    }

    int SetText(const tagPGMITEMFINDDATA& locator, const std::string& text) {
        std::vector<unsigned char> bytes(text.begin(), text.end());
        // The size written includes the terminating zero, whereas a read reports the length
        // without it.
        bytes.push_back(0);
        return m_handle.SetPGMItem(locator, locator.nItemArg, bytes.data(), static_cast<unsigned long>(bytes.size()));
    }

    // Declared before the handle, so the folder outlives it.
    plat::test::TempDir m_dir;
    CPgmHandle m_handle{nullptr};
};

TEST_F(PgmHandleTest, LocatorNamesTheItemAndItsArguments) {
    const tagPGMITEMFINDDATA locator = Locate(3, 2);
    EXPECT_EQ(locator.nFound, 3);
    EXPECT_EQ(locator.nItemArg, 2);
    EXPECT_EQ(locator.nSetItemArg, 2);
    EXPECT_EQ(locator.nValueKind, PGMITEM_HEX);
    EXPECT_EQ(locator.nWidth, 4);
    EXPECT_EQ(Locate(3, 1).nValueKind, PGMITEM_DEC);
    EXPECT_EQ(Locate(3, 3).nValueKind, PGMITEM_TEXT);
    EXPECT_EQ(Locate(36, 1).nValueKind, PGMITEM_BYTES);

    DWORD values[8] = {};
    // The list 1/0/7 has three values. A smaller array gets only what fits, and the result is the
    // number stored, not the number defined. Item 3.1 has no list and gives 0.
    EXPECT_EQ(m_handle.GetPGMItemValueList(3, 4, values, 8), 3);
    EXPECT_EQ(values[2], 7u);
    EXPECT_EQ(m_handle.GetPGMItemValueList(3, 4, values, 2), 2);
    EXPECT_EQ(m_handle.GetPGMItemValueList(3, 1, values, 8), 0);
}

// Each number kind: the value read, then one written, the record line it
// gives, and the value read back. Nothing else of the file changes.
TEST_F(PgmHandleTest, NumbersReadAndWriteInTheirFieldFormat) {
    struct Case {
        int item;
        std::int32_t read;
        std::int32_t write;
        std::string oldLine;
        std::string newLine;
    };
    // Item 3.2 reads the bytes 00 2A as 42, high byte first, and 0x1234 goes back behind the
    // untouched 0000. Item 3.5 reads 5 from a blank-padded field and then fills all eight places.
    // Item 3.6 uses all 32 bits, so DEADBEEF comes back as a negative int32.
    const Case cases[] = {
        {1, 12, 7, kRecord1, "0001,\"0007\",\"DEADBEEF\",\"ABSHOP  \",\"01\"\r\n"},
        {2, 42, 0x1234, kRecord2, "0002,\"  42\",\"00001234\",\"   5    \",\"00\"\r\n"},
        {4, 1, 0, kRecord1, "0001,\"0012\",\"DEADBEEF\",\"ABSHOP  \",\"00\"\r\n"},
        {5, 5, 12345678, kRecord2, "0002,\"  42\",\"0000002A\",\"12345678\",\"00\"\r\n"},
        {6, static_cast<std::int32_t>(0xDEADBEEF), 0x7FFFFFFF, kRecord1,
         "0001,\"0012\",\"7FFFFFFF\",\"ABSHOP  \",\"01\"\r\n"},
    };
    for (const Case& c : cases) {
        // The case before has written to the file, so it is put back first.
        m_dir.Write("MAINTE/FILE003P.TXT", kFile3);
        const tagPGMITEMFINDDATA locator = Locate(3, c.item);
        std::int32_t value = -1;
        ASSERT_NE(GetNumber(locator, &value), 0) << c.item << ": " << m_handle.GetErrorText();
        EXPECT_EQ(value, c.read) << c.item;
        ASSERT_NE(SetNumber(locator, c.write), 0) << c.item << ": " << m_handle.GetErrorText();
        std::string expected = kFile3;
        // Only the one record line is exchanged, so a change in the header or the other record
        // fails the comparison.
        expected.replace(expected.find(c.oldLine), c.oldLine.size(), c.newLine);
        EXPECT_EQ(m_dir.Read("MAINTE/FILE003P.TXT"), expected) << c.item;
        ASSERT_NE(GetNumber(locator, &value), 0) << c.item;
        EXPECT_EQ(value, c.write) << c.item;
    }
}

// Item 3.3 starts at offset 2 of its field, so the letters AB are not part of it: "ABSHOP  " reads
// as SHOP.
TEST_F(PgmHandleTest, TextIsTrimmedWhenReadAndPaddedWhenWritten) {
    const tagPGMITEMFINDDATA locator = Locate(3, 3);
    unsigned char text[16];
    unsigned long size = sizeof text;
    ASSERT_NE(m_handle.GetPGMItem(locator, locator.nItemArg, text, &size), 0);
    EXPECT_STREQ(reinterpret_cast<char*>(text), "SHOP");
    EXPECT_EQ(size, 4u);
    size = 4;  // no room for the terminator
    EXPECT_EQ(m_handle.GetPGMItem(locator, locator.nItemArg, text, &size), 0);

    ASSERT_NE(SetText(locator, "NEW"), 0) << m_handle.GetErrorText();
    std::string expected = kFile3;
    // NEW is padded with three blanks to the item's six characters, and the AB in front stays.
    expected.replace(expected.find("ABSHOP  "), 8, "ABNEW   ");
    EXPECT_EQ(m_dir.Read("MAINTE/FILE003P.TXT"), expected);

    size = sizeof text;
    ASSERT_NE(m_handle.GetDefPGMItem(locator, locator.nItemArg, text, &size), 0);
    EXPECT_STREQ(reinterpret_cast<char*>(text), "DEF");
}

// The same locator serves both folders; GetDefPGMItem reads the one given to
// SetDefaultPgmFilePath.
TEST_F(PgmHandleTest, DefaultValuesComeFromTheDefaultFolder) {
    std::int32_t value = 0;
    ASSERT_NE(GetNumber(Locate(3, 2), &value, true), 0);
    EXPECT_EQ(value, 0x63);
    ASSERT_NE(GetNumber(Locate(3, 5), &value, true), 0);
    EXPECT_EQ(value, 9);
    // File 36 has no default: reading it fails, nothing else does.
    unsigned char stamp[6];
    unsigned long size = sizeof stamp;
    const tagPGMITEMFINDDATA locator = Locate(36, 1);
    EXPECT_EQ(m_handle.GetDefPGMItem(locator, locator.nItemArg, stamp, &size), 0);
}

TEST_F(PgmHandleTest, StampIsWrittenAsTwelveHexDigitsIntoRecordOne) {
    const tagPGMITEMFINDDATA locator = Locate(36, 1);
    // The bytes keep their order in the file: 0x09 gives the first two digits and 0x16 the last
    // two.
    unsigned char stamp[6] = {0x09, 0x45, 0x13, 0x05, 0x07, 0x16};
    ASSERT_NE(m_handle.SetPGMItem(locator, locator.nSetItemArg, stamp, 6), 0) << m_handle.GetErrorText();
    std::string expected = kFile36;
    expected.replace(expected.find("000000010124"), 12, "094513050716");
    EXPECT_EQ(m_dir.Read("MAINTE/FILE036P.TXT"), expected);

    unsigned char back[6] = {};
    unsigned long size = sizeof back;
    ASSERT_NE(m_handle.GetPGMItem(locator, locator.nSetItemArg, back, &size), 0);
    EXPECT_EQ(std::memcmp(back, stamp, 6), 0);
    // A buffer shorter than the item's six bytes gives 0, not a shortened stamp.
    size = 5;
    EXPECT_EQ(m_handle.GetPGMItem(locator, locator.nSetItemArg, back, &size), 0);
}

// The settings pages pass the word at offset 8, the update stamp the word
// at offset 24: both name the located item, and each call writes that item
// alone. A locator whose two words disagree is refused whichever is passed.
TEST_F(PgmHandleTest, BothArgumentWordsNameTheLocatedItem) {
    const tagPGMITEMFINDDATA page = Locate(3, 1);
    const tagPGMITEMFINDDATA stamp = Locate(36, 1);
    EXPECT_EQ(page.nItemArg, page.nSetItemArg);
    EXPECT_EQ(stamp.nItemArg, stamp.nSetItemArg);

    // Numbers are passed as four bytes, low byte first, whatever length the item has in the file.
    unsigned char seven[4] = {7, 0, 0, 0};
    ASSERT_NE(m_handle.SetPGMItem(page, page.nItemArg, seven, 4), 0) << m_handle.GetErrorText();
    std::string file3 = kFile3;
    file3.replace(file3.find("\"0012\""), 6, "\"0007\"");
    EXPECT_EQ(m_dir.Read("MAINTE/FILE003P.TXT"), file3);
    EXPECT_EQ(m_dir.Read("MAINTE/FILE036P.TXT"), kFile36);

    unsigned char bytes[6] = {1, 2, 3, 4, 5, 6};
    ASSERT_NE(m_handle.SetPGMItem(stamp, stamp.nSetItemArg, bytes, 6), 0) << m_handle.GetErrorText();
    std::string file36 = kFile36;
    file36.replace(file36.find("000000010124"), 12, "010203040506");
    EXPECT_EQ(m_dir.Read("MAINTE/FILE036P.TXT"), file36);
    EXPECT_EQ(m_dir.Read("MAINTE/FILE003P.TXT"), file3);

    // Item 4 is defined in file 3 too, so the refusal comes from the mismatch with item 2, not
    // from an unknown number.
    for (int word : {8, 24}) {
        tagPGMITEMFINDDATA odd = Locate(3, 2);
        (word == 8 ? odd.nItemArg : odd.nSetItemArg) = 4;
        unsigned char one[4] = {1, 0, 0, 0};
        EXPECT_EQ(m_handle.SetPGMItem(odd, odd.nItemArg, one, 4), 0) << "word " << word;
        EXPECT_EQ(m_handle.SetPGMItem(odd, odd.nSetItemArg, one, 4), 0) << "word " << word;
        unsigned long size = 4;
        EXPECT_EQ(m_handle.GetPGMItem(odd, odd.nItemArg, one, &size), 0) << "word " << word;
    }
    EXPECT_EQ(m_dir.Read("MAINTE/FILE003P.TXT"), file3);
}

// A hex item of n bytes holds up to 256^n - 1 and a decimal item of n digits up to 10^n - 1, both
// capped at 2147483647, the largest signed 32-bit number. The digits are those of that limit in
// decimal: two bytes give 65535 and so 5. Texts, bytes and length 0 give 0 for both.
TEST(PgmItemRange, LargestNumberIsWhatTheItemHoldsWithin32Bits) {
    struct Case {
        int nKind, nLength;
        unsigned long nLargest;
        int nDigits;
    };
    for (const Case& c : {Case{PGMITEM_HEX, 1, 255, 3}, {PGMITEM_HEX, 2, 65535, 5}, {PGMITEM_HEX, 3, 16777215, 8},
                          {PGMITEM_HEX, 4, 2147483647, 10}, {PGMITEM_DEC, 1, 9, 1}, {PGMITEM_DEC, 4, 9999, 4},
                          {PGMITEM_DEC, 10, 2147483647, 10}, {PGMITEM_TEXT, 8, 0, 0}, {PGMITEM_BYTES, 6, 0, 0},
                          {PGMITEM_HEX, 0, 0, 0}}) {
        tagPGMITEMFINDDATA locator;
        locator.nValueKind = c.nKind;
        locator.nLength = c.nLength;
        EXPECT_EQ(PgmItemLargestNumber(locator), c.nLargest) << c.nKind << "/" << c.nLength;
        EXPECT_EQ(PgmItemLargestDigits(locator), c.nDigits) << c.nKind << "/" << c.nLength;
    }
}

// An undefined item is a normal answer: the lookup gives 1 and nFound is -1, whether the item
// (3.9) or the whole file (41) is unknown. A result of 0 means that the lookup could not run, for
// want of a definition or because the file number is 0.
TEST_F(PgmHandleTest, UndefinedItemIsMarkedAndTouchesNothing) {
    tagPGMITEMFINDDATA locator;
    ASSERT_EQ(m_handle.GetPGMItemFindData(locator, 3, 9, 1), 1);
    EXPECT_EQ(locator.nFound, -1);
    ASSERT_EQ(m_handle.GetPGMItemFindData(locator, 41, 1, 1), 1);
    EXPECT_EQ(locator.nFound, -1);
    std::int32_t value = 0;
    EXPECT_EQ(GetNumber(locator, &value), 0);
    EXPECT_EQ(SetNumber(locator, 1), 0);
    EXPECT_EQ(m_dir.Read("MAINTE/FILE003P.TXT"), kFile3);

    CPgmHandle empty(nullptr);
    EXPECT_EQ(empty.GetPGMItemFindData(locator, 3, 1, 1), 0);
    // A failed load leaves this handle without a definition, and its error text names the file.
    EXPECT_EQ(empty.SetIniFilePath(m_dir.File("NONE.ini").c_str()), 0);
    EXPECT_NE(std::string(empty.GetErrorText()).find("NONE.ini"), std::string::npos);
    EXPECT_EQ(empty.GetPGMItemFindData(locator, 3, 1, 1), 0);
    EXPECT_EQ(m_handle.GetPGMItemFindData(locator, 0, 1, 1), 0);
}

TEST_F(PgmHandleTest, ValuesTheItemCannotHoldAreRefused) {
    struct Case {
        const char* name;
        int item;
        std::int32_t number;  // for numbers
        const char* text;     // for texts (null: a number)
        unsigned long size;
    };
    // One hex byte ends at 255 and four decimal digits at 9999. A number has to come as four bytes
    // even for a shorter item. TOOLONG has seven characters for six places. A quote, comma or line
    // break would break up the quoted, comma-separated record. Text cases leave size at 0, as
    // SetText works it out.
    const Case cases[] = {
        {"256 in one byte", 4, 256, nullptr, 4},
        {"negative in one byte", 4, -1, nullptr, 4},
        {"five digits in four", 1, 10000, nullptr, 4},
        {"negative decimal", 1, -5, nullptr, 4},
        {"number of two bytes", 1, 7, nullptr, 2},
        {"text too long", 3, 0, "TOOLONG", 0},
        {"double quote", 3, 0, "A\"B", 0},
        {"comma", 3, 0, "A,B", 0},
        {"line break", 3, 0, "A\r\nB", 0},
    };
    for (const Case& c : cases) {
        const tagPGMITEMFINDDATA locator = Locate(3, c.item);
        const int result = c.text ? SetText(locator, c.text) : SetNumber(locator, c.number, c.size);
        EXPECT_EQ(result, 0) << c.name;
        EXPECT_EQ(m_dir.Read("MAINTE/FILE003P.TXT"), kFile3) << c.name;
    }
    const tagPGMITEMFINDDATA stamp = Locate(36, 1);
    unsigned char five[5] = {};
    EXPECT_EQ(m_handle.SetPGMItem(stamp, stamp.nSetItemArg, five, 5), 0);
    const tagPGMITEMFINDDATA locator = Locate(3, 1);
    unsigned char value[4] = {1, 0, 0, 0};
    // Argument 2 names an existing item, but this locator was made for item 1.
    EXPECT_EQ(m_handle.SetPGMItem(locator, locator.nItemArg + 1, value, 4), 0);  // another item's argument
    EXPECT_EQ(m_dir.Read("MAINTE/FILE036P.TXT"), kFile36);
    EXPECT_EQ(m_dir.Read("MAINTE/FILE003P.TXT"), kFile3);
}

// Item 3.5 lives in record 2. Files that do not match the definition give 0
// for reading and writing and stay as they were.
TEST_F(PgmHandleTest, ProgramFileThatDoesNotMatchGivesZero) {
    // Removes the opening quote of the last field, so the line is one byte short while item 3.5's
    // own field is intact.
    std::string shortLine = kRecord2;
    shortLine.erase(shortLine.find("\"00\""), 1);
    std::string unquoted = kRecord2;
    // Blanks replace both quotes, so the line keeps its length and only the missing quotes give it
    // away.
    unquoted.replace(unquoted.find("\"   5    \""), 10, "    5     ");
    struct Case {
        const char* name;
        std::string bytes;
        bool bWritten;  // false: no file at all
    };
    // Some cases damage a part outside item 3.5, such as record 1 being a byte too long, and the
    // item is still refused.
    const Case cases[] = {
        {"record missing", kPreamble3 + kRecord1, true},
        {"last line one byte short", kPreamble3 + kRecord1 + shortLine, true},
        {"lines longer than defined", kPreamble3 + "0001,\"0012\",\"DEADBEEF\",\"ABSHOP  \",\"010\"\r\n" + kRecord2, true},
        {"LF line ends", kPreamble3 + "0001,\"0012\",\"DEADBEEF\",\"ABSHOP  \",\"01\"\n0002,\"  42\",\"0000002A\",\"   5    \",\"00\"\n", true},
        {"field not quoted at its column", kPreamble3 + kRecord1 + unquoted, true},
        {"record numbered wrongly", kPreamble3 + kRecord1 + "0003" + kRecord2.substr(4), true},
        {"empty file", "", true},
        {"missing file", "", false},
    };
    // Located once: the locator comes from the definition and stays usable while the program
    // folder changes.
    const tagPGMITEMFINDDATA locator = Locate(3, 5);
    for (const Case& c : cases) {
        plat::test::TempDir dir;
        if (c.bWritten) dir.Write("FILE003P.TXT", c.bytes);
        m_handle.SetPgmFilePath(dir.Path().c_str());
        std::int32_t value = 0;
        EXPECT_EQ(GetNumber(locator, &value), 0) << c.name;
        EXPECT_EQ(SetNumber(locator, 3), 0) << c.name;
        EXPECT_EQ(dir.Read("FILE003P.TXT"), c.bytes) << c.name;
        // Read is expected to give an empty text for the missing file as well, so this check tells
        // the two apart and shows that the write created nothing.
        EXPECT_EQ(dir.Exists("FILE003P.TXT"), c.bWritten) << c.name;
        EXPECT_STRNE(m_handle.GetErrorText(), "") << c.name;
    }
}

// A copied and an assigned handle work on the same folder, and a write through one is seen by the
// others on their next read.
TEST_F(PgmHandleTest, CopiesShareTheFilesAndAFailedWriteLosesNothing) {
    const tagPGMITEMFINDDATA locator = Locate(3, 1);
    CPgmHandle copy(m_handle);
    CPgmHandle assigned(nullptr);
    assigned = m_handle;
    unsigned char nine[4] = {9, 0, 0, 0};
    ASSERT_NE(copy.SetPGMItem(locator, locator.nItemArg, nine, 4), 0);
    std::int32_t value = 0;
    ASSERT_NE(GetNumber(locator, &value), 0);
    EXPECT_EQ(value, 9);
    unsigned char buffer[4] = {};
    unsigned long size = sizeof buffer;
    ASSERT_NE(assigned.GetPGMItem(locator, locator.nItemArg, buffer, &size), 0);
    EXPECT_EQ(buffer[0], 9);

    const std::string before = m_dir.Read("MAINTE/FILE003P.TXT");
    plat::FaultyFileSystem fs;
    // Writing depends on a rename. When that is denied, SetPGMItem gives 0 and the old file keeps
    // its bytes.
    fs.FailAll(plat::Op::Rename, ERROR_ACCESS_DENIED);
    {
        plat::ScopedFileSystem use(&fs);
        EXPECT_EQ(SetNumber(locator, 5), 0);
    }
    EXPECT_EQ(m_dir.Read("MAINTE/FILE003P.TXT"), before);
    // Just the two program files remain, so the failed write left no temporary file behind.
    EXPECT_EQ(m_dir.List("MAINTE"), (std::vector<std::string>{"FILE003P.TXT", "FILE036P.TXT"}));
}

}  // namespace
