// The definition readers on a small model: what each kind answers, through
// both constructor forms, and what a faulty definition file gives.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "KW53ini/CKW53iniFILEINF.h"
#include "KW53ini/CKW53iniFILE_EXPORT.h"
#include "KW53ini/CKW53iniFILE_IMPORT.h"
#include "KW53ini/CKW53iniFILExxxx.h"
#include "KW53ini/CKW53iniOesCF.h"
#include "KW53ini/CKW53iniOesCRPFILES.h"
#include "KW53ini/CKW53iniOesFILEINF.h"
#include "KW53ini/CKW53iniOesFILE_EXPORT.h"
#include "KW53ini/CKW53iniOesFILE_IMPORT.h"
#include "KW53ini/CKW53iniOesFILExxxx.h"
#include "KW53ini/CKW53iniOesPGMFILES.h"
#include "KW53ini/CKW53iniPGMFILES.h"
#include "TinyModel.h"

using namespace kw53ini_test;

namespace {

// Reads a whole list through its index getter. The one-element results {-99} and {-98} mark a
// failed read inside the range and a wrong answer outside it, so either one shows up as a mismatch
// with the expected list.
std::vector<int> Collect(int count, const std::function<int(int, int*)>& get) {
    std::vector<int> values;
    for (int i = 0; i < count; ++i) {
        int n = -1;
        if (get(i, &n) != 1) return {-99};
        values.push_back(n);
    }
    int n = -1;
    // One past the end and -1 must both answer 0, and n must still hold -1 after the two calls,
    // which proves that a refused index writes nothing.
    if (get(count, &n) != 0 || get(-1, &n) != 0 || n != -1) return {-98};  // past the end changes nothing
    return values;
}

// GoogleTest builds a new fixture object for each test, so m_root is made anew and a file one test
// writes into it is not carried to the next.
class ReaderTest : public ::testing::Test {
protected:
    TinyDataRoot m_root;
};

// The register classes made from the model name, the order-entry classes
// made from the file path (as the archive does, also for register data)
// answer alike.
TEST_F(ReaderTest, ListsComeInDefinitionOrderThroughBothForms) {
    const std::string path = m_root.RegDefinitionPath();
    // The two functions build their reader only when called, so construction happens in the loop
    // below, under the name of its case.
    struct Case {
        const char* name;
        std::function<std::vector<int>()> byModel;
        std::function<std::vector<int>()> byPath;
        std::vector<int> expected;
    };
    // Takes the shared base class, so one lambda serves the register and the order-entry reader.
    // The null title also checks that a caller may ask for the number alone.
    const auto pgm = [](const CKW53iniRegOesPGMFILES& r) {
        return Collect(r.GetValueCount(), [&](int i, int* n) { return r.GetValueFromIndex(i, n, nullptr); });
    };
    const auto imp = [](const CKW53iniRegOesFILE_IMPORT& r) {
        return Collect(r.GetFileValueCount(), [&](int i, int* n) { return r.GetFileValueFromIndex(i, n); });
    };
    const auto exp = [](const CKW53iniRegOesFILE_EXPORT& r) {
        return Collect(r.GetValueCount(), [&](int i, int* n) { return r.GetValueFromIndex(i, n); });
    };
    const auto logos = [](const CKW53iniRegOesFILEINF& r) {
        return Collect(r.GetLogoFilesValueCount(), [&](int i, int* n) { return r.GetLogoFilesValueFromIndex(i, n); });
    };
    const auto crp = [](const CKW53iniRegOesCRPFILES& r) {
        return Collect(r.GetValueCount(), [&](int i, int* n) { return r.GetValueFromIndex(i, n); });
    };
    // The expected numbers are not sorted: {4, 3, 7} must come back in just that order, so a
    // reader that sorted its list would fail. The archive case uses the same class in both forms
    // and differs only in the constructor.
    const Case cases[] = {
        {"program files", [&] { return pgm(CKW53iniPGMFILES("TINY", 1, 0)); },
         [&] { return pgm(CKW53iniOesPGMFILES(path.c_str(), 1)); }, {4, 3, 7}},
        {"import list", [&] { return imp(CKW53iniFILE_IMPORT("TINY", 1, 0)); },
         [&] { return imp(CKW53iniOesFILE_IMPORT(path.c_str(), 1)); }, {4, 7}},
        {"export list with 92", [&] { return exp(CKW53iniFILE_EXPORT("TINY", 1, 0)); },
         [&] { return exp(CKW53iniOesFILE_EXPORT(path.c_str(), 1)); }, {7, 92, 4}},
        {"logo set", [&] { return logos(CKW53iniFILEINF("TINY", 1, 0)); },
         [&] { return logos(CKW53iniOesFILEINF(path.c_str(), 1)); }, {1, 2, 7}},
        {"archive list", [&] { return crp(CKW53iniOesCRPFILES("TINY", 1, 1)); },
         [&] { return crp(CKW53iniOesCRPFILES(path.c_str(), 1)); }, {3, 4}},
    };
    // Collect returns its numbers by value, so nothing refers to the temporary reader once the
    // call is over.
    for (const Case& c : cases) {
        EXPECT_EQ(c.byModel(), c.expected) << c.name;
        EXPECT_EQ(c.byPath(), c.expected) << c.name;
    }
}

TEST_F(ReaderTest, TitlesAreBoundedAndDecoded) {
    CKW53iniPGMFILES files("TINY", 1, 0);
    // The size the title functions assume; a smaller array would break their contract.
    char title[257];
    int fileNo = 0;
    // Indexes start at 0, so index 1 of the list 4, 3, 7 is file 3.
    ASSERT_EQ(files.GetValueFromIndex(1, &fileNo, title), 1);
    EXPECT_EQ(fileNo, 3);
    EXPECT_STREQ(title, "Settings");
    ASSERT_EQ(files.GetValueFromFileNo(7, title), 1);
    EXPECT_STREQ(title, "Customers % points");
    // The old text shows that a failed lookup by number empties the buffer. File 92 stands in the
    // export list but is not found as a program file.
    std::strcpy(title, "stale");
    EXPECT_EQ(files.GetValueFromFileNo(92, title), 0);
    EXPECT_STREQ(title, "");
}

// [Model] CodePage names the code page of the model's texts; without it the
// definition says none (0), and any number from 1 to 65535 is taken (what
// the system can convert is checked where it is used).
TEST(DefinitionCodePageTest, TheModelSaysItsCodePage) {
    const std::string good = kTinyDefinition;
    struct Case {
        const char* line;
        int nCodePage;
    };
    // The second and third lines differ in case and in the blanks around '=', and both must be
    // read. The empty line leaves the definition unchanged and gives the default 0.
    for (const Case& c : std::vector<Case>{{"", 0}, {"CodePage = 1256\r\n", 1256}, {"codepage=1252\r\n", 1252},
                                           {"CodePage = 12345\r\n", 12345}}) {
        // Made inside the loop, so each case loads only the definition it has written.
        plat::test::TempDir dir;
        // The extra line goes right behind Side, which keeps it inside [Model].
        dir.Write("TINY.ini", Replaced(good, "Side = REG\r\n", std::string("Side = REG\r\n") + c.line));
        CKW53iniDefinition def;
        ASSERT_TRUE(def.Load(dir.File("TINY.ini").c_str())) << c.line << ": " << def.GetErrorText();
        EXPECT_EQ(def.GetCodePage(), c.nCodePage) << c.line;
    }
}

TEST_F(ReaderTest, FileDefinitionFillsFieldsAndLeavesTheCountersAlone) {
    CKW53iniFILEINF inf("TINY", 1, 0);
    Record_Information record;
    // Four different values, so that a counter that is cleared, overwritten or swapped with
    // another by GetFileDef is noticed.
    record.dataOffset = 11;
    record.recordLength = 12;
    record.recordNoWidth = 13;
    record.recordCount = 14;
    record.fields.Add(Field_Information{});  // refilled, not appended to
    ASSERT_NE(inf.GetFileDef(4, &record), 0);
    EXPECT_EQ(record.dataOffset, 11);
    EXPECT_EQ(record.recordLength, 12);
    EXPECT_EQ(record.recordNoWidth, 13);
    EXPECT_EQ(record.recordCount, 14);
    // The record held one field before the call, so appending would give 4 here instead of 3.
    ASSERT_EQ(record.fields.GetSize(), 3);
    const int widths[] = {10, 4, 1};
    const int kinds[] = {1, 2, 2};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(record.fields[i].width, widths[i]) << i;
        EXPECT_EQ(record.fields[i].kind, kinds[i]) << i;
    }
    EXPECT_NE(inf.CkFileCommConv(&record), 0);
    // The same record is filled again, so the answer of CkFileCommConv has to follow the new
    // fields and not those left from file 4.
    ASSERT_NE(inf.GetFileDef(3, &record), 0);
    EXPECT_EQ(inf.CkFileCommConv(&record), 0);
    // A record that was never filled must answer 0 as well.
    Record_Information unfilled;
    EXPECT_EQ(inf.CkFileCommConv(&unfilled), 0);
    EXPECT_EQ(inf.GetFileDef(5, &record), 0);

    // A number that is no program file, such as 92, answers 0 just like a program file without the
    // flag.
    const struct {
        int fileNo;
        int dataFile;
    } dataFiles[] = {{7, 1}, {4, 0}, {92, 0}};
    for (const auto& c : dataFiles) EXPECT_EQ(inf.IsDataFile(c.fileNo), c.dataFile) << c.fileNo;
}

TEST_F(ReaderTest, FieldRecordsGiveLineWidthsAndStayWithinTheCallersArray) {
    CKW53iniOesFILExxxx fields(m_root.RegDefinitionPath().c_str(), 1);
    EXPECT_EQ(fields.GetPGMFieldCnt(4), 3);
    EXPECT_EQ(fields.GetPGMFieldCnt(5), 0);

    // One element more than the limit passed below; the last one carries a marker that a write
    // past the limit would destroy.
    FIELD_INFO all[5];
    all[4].fieldNo = 77;
    EXPECT_EQ(fields.GetPGMFileField(4, all, 4, 0), 3);
    const int numbers[] = {401, 402, 403, 0};
    // The stored widths of file 4 are 10, 4 and 1. The first field is text and keeps 10; the other
    // two are data fields and give 4 * 2 = 8 and 1 * 2 = 2. The unused fourth entry must read 0.
    const int widths[] = {10, 8, 2, 0};  // a data field takes two digits per byte
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(all[i].fieldNo, numbers[i]) << i;
        EXPECT_EQ(all[i].width, widths[i]) << i;
    }
    EXPECT_EQ(all[4].fieldNo, 77);

    FIELD_INFO two[3];
    two[2].fieldNo = 55;
    // File 4 has three fields, but the result is the number written, 2, and not the number
    // available. The marker behind them stays 55.
    EXPECT_EQ(fields.GetPGMFileField(4, two, 2, 0), 2);
    EXPECT_EQ(two[1].fieldNo, 402);
    EXPECT_EQ(two[2].fieldNo, 55);

    CKW53iniOesFILE_IMPORT import(m_root.RegDefinitionPath().c_str(), 1);
    // Field 403 shows that belonging to an imported file is not enough to be a base field. Field
    // 301 belongs to file 3, which the import list 4, 7 leaves out.
    const struct {
        int fieldNo;
        int base;
    } bases[] = {{401, 1}, {402, 1}, {403, 0}, {701, 1}, {301, 0}, {999, 0}};
    for (const auto& c : bases) EXPECT_EQ(import.IsBaseField(c.fieldNo), c.base) << c.fieldNo;
}

TEST_F(ReaderTest, ModelNameMustMatchTheDefinition) {
    // A valid definition under the wrong name: the file is found by the path for OTHER but says
    // TINY inside. The mismatch must fail the whole load, so the count is 0 although the lists in
    // the text are good.
    m_root.Dir().Write("MODELS/REG/OTHER/OTHER.ini", kTinyDefinition);
    CKW53iniPGMFILES files("OTHER", 1, 0);
    EXPECT_EQ(files.IsLoaded(), 0);
    EXPECT_EQ(files.GetValueCount(), 0);
    EXPECT_NE(std::string(files.GetErrorText()).find("defines model 'TINY', not 'OTHER'"), std::string::npos)
        << files.GetErrorText();
}

// text is a std::string because one case holds a zero byte. needle is looked up in text to work
// out the expected line number, so it has to match the faulty line first.
struct BadCase {
    const char* name;
    std::string text;  // empty: no file at all
    const char* needle;  // the line the fault is on; null: none
    const char* message;
};

TEST(MalformedDefinitionTest, RefusedWholeWithFileAndLine) {
    const std::string good = kTinyDefinition;
    // 8 + 300 = 308 bytes before the line end, more than the reader takes in one line.
    const std::string longTitle = "Title = " + std::string(300, 'x');
    // Each case with a text changes the good definition in one place, so its message can come only
    // from that change. Some faults need sums: an item at offset 2 with length 4 ends at 6, past
    // the 4 of field 301; and a text field of 513 with a data field of 256 bytes, two digits each,
    // makes 513 + 512 = 1025, above 1023. The zero byte case passes the length 17, since the
    // literal would otherwise end at the zero.
    const BadCase cases[] = {
        {"missing file", "", nullptr, "no such file"},
        {"missing [Model]",
         Replaced(good, "[Model]\r\nName = TINY\r\nSide = REG\r\nTitle = Tiny test model\r\n", ""), nullptr,
         "[Model] Name is missing"},
        {"bad number", Replaced(good, "List = 4, 3, 7", "List = 4, x3, 7"), "List = 4, x3", "list entry 'x3'"},
        {"unknown field kind", Replaced(good, "403, 1, data", "403, 1, blob"), "Field3 = 403", "unknown field kind 'blob'"},
        {"unknown value kind", Replaced(good, "1, hex, 1, 1/0", "1, float, 1, 1/0"), "3.2 =", "unknown value kind 'float'"},
        {"short item", Replaced(good, "3.2 = 1, 302, 1, 1, hex, 1, 1/0", "3.2 = 1, 302"), "3.2 =", "must read"},
        {"item field of another file", Replaced(good, "3.2 = 1, 302,", "3.2 = 1, 401,"), "3.2 =",
         "is not a field of file 3"},
        {"item kind against field kind", Replaced(good, "3.1 = 1, 301, 0, 4, dec", "3.1 = 1, 301, 0, 4, hex"), "3.1 =",
         "needs a data field"},
        {"item past its field", Replaced(good, "3.1 = 1, 301, 0, 4", "3.1 = 1, 301, 2, 4"), "3.1 =", "reach past"},
        {"listed file without section", Replaced(good, "List = 4, 3, 7", "List = 4, 3, 7, 8"), "List = 4, 3, 7, 8",
         "has no [FILE8] section"},
        {"key twice", Replaced(good, "Title = Settings\r\n", "Title = Settings\r\nTitle = Again\r\n"), "Title = Again",
         "given twice"},
        {"item twice under two spellings",
         Replaced(good, "3.1 = 1, 301, 0, 4, dec, 4\r\n",
                  "3.1 = 1, 301, 0, 4, dec, 4\r\n03.1 = 1, 301, 0, 4, dec, 4\r\n"),
         "03.1 =", "item 3.1 is given twice"},
        {"line longer than libinih takes", Replaced(good, "Title = Settings", longTitle), "Title = xxx", "longer than"},
        {"not a key line", Replaced(good, "[Archive]\r\n", "[Archive]\r\nthis is no setting\r\n"), "this is no",
         "neither a section header"},
        {"gap in the fields", Replaced(good, "Field2 = 402", "Field5 = 402"), "Field3 = 403", "follows no Field2"},
        {"field number twice", Replaced(good, "Field1 = 701", "Field1 = 401"), "Field1 = 401, 8", "used twice"},
        {"record too long", Replaced(good, "Field1 = 301, 4, char\r\nField2 = 302, 2, data",
                                     "Field1 = 301, 513, char\r\nField2 = 302, 256, data"),
         "Title = Settings", "longer than 1023"},
        {"import list names no program file", Replaced(good, "List = 4, 7", "List = 4, 5"), "List = 4, 5", "lists file 5"},
        {"unknown section", good + "[Extra]\r\nA = 1\r\n", "A = 1", "unknown section [Extra]"},
        {"unknown key", Replaced(good, "Title = Settings\r\n", "Title = Settings\r\nColour = red\r\n"), "Colour",
         "unknown key 'Colour'"},
        {"flag out of range", Replaced(good, "DataFile = 1", "DataFile = 2"), "DataFile = 2", "from 0 to 1"},
        {"number on a continuation line", Replaced(good, "DataFile = 1\r\n", "DataFile = 1\r\n  1\r\n"),
         "DataFile = 1", "continues on an indented line"},
        {"code page not a number", Replaced(good, "Side = REG\r\n", "Side = REG\r\nCodePage = abc\r\n"),
         "CodePage = abc", "CodePage 'abc' is not a number from 1 to 65535"},
        {"code page out of range", Replaced(good, "Side = REG\r\n", "Side = REG\r\nCodePage = 99999\r\n"),
         "CodePage = 99999", "CodePage '99999' is not a number from 1 to 65535"},
        {"zero byte", Replaced(good, "Title = Settings", std::string("Title = Set\0tings", 17)), "Title = Set",
         "holds a zero byte"},
    };
    for (const BadCase& c : cases) {
        plat::test::TempDir dir;
        const std::string path = dir.File("BAD.ini");
        // An empty text writes no file, which is how the missing file case comes about.
        if (!c.text.empty()) dir.Write("BAD.ini", c.text);
        // Two kinds of reader load the same file, since a fault in one section must also empty the
        // lists that other sections define.
        CKW53iniOesPGMFILES files(path.c_str(), 1);
        CKW53iniOesFILEINF inf(path.c_str(), 1);
        Record_Information record;
        EXPECT_EQ(files.IsLoaded(), 0) << c.name;
        EXPECT_EQ(files.GetValueCount(), 0) << c.name;
        EXPECT_EQ(inf.GetLogoFilesValueCount(), 0) << c.name;
        EXPECT_EQ(inf.GetFileDef(4, &record), 0) << c.name;
        const std::string error = files.GetErrorText();
        // With a needle the error must begin with path, line and colon; without one the fault
        // belongs to no line and only the path is expected.
        const std::string where = c.needle ? path + ":" + std::to_string(LineOf(c.text, c.needle)) + ": " : path + ": ";
        // rfind with position 0 can match only at the start, so this tests the prefix and not just
        // that the path occurs somewhere.
        EXPECT_EQ(error.rfind(where, 0), 0u) << c.name << ": " << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
    }
}

}  // namespace
