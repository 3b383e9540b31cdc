// Remembered CSV folders (per store and side, in the store's user data file)
// and the converter's working folder (in the definition file): any folder
// text comes back byte for byte and leaves every other line as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "KW53ini/CKW53iniDefinition.h"
#include "KW53ini/CKW53iniFILE_EXPORT.h"
#include "KW53ini/CKW53iniFILE_IMPORT.h"
#include "KW53ini/CKW53iniOesCF.h"
#include "KW53ini/CKW53iniOesFILE_EXPORT.h"
#include "KW53ini/CKW53iniOesFILE_IMPORT.h"
#include "KW53ini/CKW53iniPGMFILES.h"
#include "TinyModel.h"
#include "platform/faultyfs.h"

using namespace kw53ini_test;

namespace {

// The file of store 1 on the REG side, relative to the test's data root; objects made with "TINY",
// 1, 0 work on it.
constexpr const char kUserDataName[] = "ECRDATA/STORE0001/REG/USERDATA.INI";

// Settings of other parts of the system that must survive every write.
constexpr const char kUserData[] =
    "; settings of store 1\r\n"
    "[General]\r\n"
    "Name=Kim\r\n"
    "\r\n"
    "[CSV]\r\n"
    "ExportPath=/old/export\r\n"
    "Other = 1 ; kept\r\n"
    "\r\n"
    "[Last]\r\n"
    "X=2\r\n";

// The file without the lines of key: its own line and the indented lines
// that continue it.
std::string Without(const std::string& text, const std::string& key) {
    // Lets a test compare all the other lines byte for byte without knowing how a folder was
    // encoded or over how many lines it was spread.
    std::string out;
    bool bSkipping = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t nl = text.find('\n', pos);
        // The end lies past the LF, so line ends stay in the comparison; a last line without LF
        // runs to the end of the text.
        const std::size_t end = nl == std::string::npos ? text.size() : nl + 1;
        const std::string line = text.substr(pos, end - pos);
        pos = end;
        // The match is exact: the key must start the line with "=" right behind it. A line such as
        // "Other = 1" would not be found by the key Other.
        if (line.rfind(key + "=", 0) == 0) {
            bSkipping = true;
            continue;
        }
        // Two leading blanks mark a continuation only while a removed key is being skipped; the
        // first other line ends that, and indented lines elsewhere are kept.
        if (bSkipping && line.rfind("  ", 0) == 0) continue;
        bSkipping = false;
        out += line;
    }
    return out;
}

std::string ReadImport(const char* model, int store, int oes) {
    // The buffer holds 260 bytes and the closing zero. It starts as "stale" so that a getter which
    // leaves it untouched shows up as a wrong folder and not as an empty one.
    char folder[261] = "stale";
    CKW53iniFILE_IMPORT reader(model, store, oes);
    reader.GetImportPath(folder);
    return folder;
}

// One byte for the slash and two for each alef give 261 bytes after 130 letters, and substr cuts
// that to 260. The last letter is therefore split and only its first byte remains, while the
// 259-byte folder below ends on a whole letter. It must stay above kFolders, which is built from
// it: within a file such objects are initialized from top to bottom.
const std::string kLongArabic = [] {
    std::string s = "/";
    while (s.size() < 260) s += "\xD8\xA7";  // UTF-8 alef: a folder of 260 bytes
    return s.substr(0, 260);
}();

// Each text would suffer from some plain way of writing it. The CR LF one would turn into a
// section header and a second key, the outer blanks would be trimmed, and "100%25 %41%" would
// change if a reader decoded percent signs that the writer had not escaped. The Windows-1256 text
// is not valid UTF-8, so it shows whether bytes pass unconverted.
const std::vector<std::pair<const char*, std::string>> kFolders = {
    {"plain", "/home/kim/csv"},
    {"windows style", "C:\\Users\\kim\\My CSV"},
    {"CR LF", "first\r\n[CSV]\r\nImportPath=/evil"},
    {"LF", "new\nline"},
    {"quotes", "say \"cheese\""},
    {"equals", "a=b=c"},
    {"brackets", "[CSV]"},
    {"comment starters", ";semi #hash"},
    {"blanks around", "  lead and trail  "},
    {"tab", "\tindented"},
    {"percent", "100%25 %41%"},
    {"UTF-8", "/home/kim/\xD8\xA7\xD9\x84\xD8\xB3\xD8\xAC\xD9\x84\xD8\xA7\xD8\xAA"},
    {"Windows-1256", "C:\\\xC7\xE1\xD3\xCC\xE1\xC7\xCA"},
    {"259 bytes", kLongArabic.substr(0, 259)},
    {"260 bytes", kLongArabic},
};

class StoredFolderTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so each one starts with this text in a
    // data root object of its own.
    void SetUp() override { m_root.Dir().Write(kUserDataName, kUserData); }
    std::string UserData() const { return m_root.Dir().Read(kUserDataName); }

    TinyDataRoot m_root;
};

TEST_F(StoredFolderTest, ImportFolderComesBackAndTheRestStays) {
    // The file is not reset between folders. From the second pass on, the writer has to replace
    // what the previous folder left, continuation lines included.
    for (const auto& [name, folder] : kFolders) {
        CKW53iniFILE_IMPORT writer("TINY", 1, 0);
        ASSERT_EQ(writer.SetImportPath(folder.c_str()), 1) << name << ": " << writer.GetErrorText();
        // The folder is read through a new object, so a value that the writer merely remembered
        // would not do.
        EXPECT_EQ(ReadImport("TINY", 1, 0), folder) << name;
        // The starting text has no ImportPath line, so it needs no filtering itself.
        EXPECT_EQ(Without(UserData(), "ImportPath"), kUserData) << name;
    }
}

TEST_F(StoredFolderTest, ExportFolderReplacesItsLineInPlace) {
    for (const auto& [name, folder] : kFolders) {
        CKW53iniFILE_EXPORT writer("TINY", 1, 0);
        ASSERT_EQ(writer.SetExportPath(folder.c_str()), 1) << name << ": " << writer.GetErrorText();
        char back[261] = {};
        CKW53iniFILE_EXPORT("TINY", 1, 0).GetExportPath(back);
        EXPECT_EQ(std::string(back), folder) << name;
        // Here the starting text has the key already, so both sides are filtered.
        EXPECT_EQ(Without(UserData(), "ExportPath"), Without(kUserData, "ExportPath")) << name;
        // Filtering hides where the key stood, so its place ahead of the next setting is checked
        // apart. A missing key fails as well, since npos is the largest value.
        EXPECT_LT(UserData().find("ExportPath="), UserData().find("Other = 1")) << name;
    }
    // The last folder in the table is the longest. Writing the first value again must remove all
    // its lines and give back the starting file byte for byte.
    ASSERT_EQ(CKW53iniFILE_EXPORT("TINY", 1, 0).SetExportPath("/old/export"), 1);
    EXPECT_EQ(UserData(), kUserData);
}

// Where a new value goes, byte for byte, in files of every shape.
TEST_F(StoredFolderTest, WriterKeepsTheFileShape) {
    struct Case {
        const char* name;
        const char* before;  // null: no file
        const char* after;
    };
    // Three rules show in these results. New lines take the line end in use, so an LF file gets
    // LF. A new section goes to the end after a blank line, unless the file was empty. An existing
    // key keeps its spelling and blanks, so "importpath = /a" becomes "importpath = /x"; only the
    // key padded past the line limit is rewritten as "ImportPath=/x".
    const Case cases[] = {
        {"no file", nullptr, "[CSV]\r\nImportPath=/x\r\n"},
        {"empty file", "", "[CSV]\r\nImportPath=/x\r\n"},
        {"LF line ends", "[A]\nk=1\n", "[A]\nk=1\n\n[CSV]\nImportPath=/x\n"},
        {"no final line end", "[CSV]\r\nOther=1", "[CSV]\r\nOther=1\r\nImportPath=/x\r\n"},
        {"old continuation lines go, comments stay",
         "[CSV]\r\nImportPath=/a\r\n; note\r\n  /b\r\nX=1\r\n", "[CSV]\r\nImportPath=/x\r\n; note\r\nX=1\r\n"},
        {"same key in another section", "[Other]\r\nImportPath=/keep\r\n",
         "[Other]\r\nImportPath=/keep\r\n\r\n[CSV]\r\nImportPath=/x\r\n"},
        {"names in other case, blanks kept", "[csv]\r\nimportpath = /a\r\n", "[csv]\r\nimportpath = /x\r\n"},
        {"added before the blank lines of its section", "[CSV]\r\nA=1\r\n\r\n[B]\r\n",
         "[CSV]\r\nA=1\r\nImportPath=/x\r\n\r\n[B]\r\n"},
        // The reader takes both parts of a section given twice as one: the
        // key is replaced in the part that holds it, never given twice.
        {"key in the second part of its section", "[CSV]\r\nA=1\r\n[B]\r\n[CSV]\r\nImportPath=/a\r\n",
         "[CSV]\r\nA=1\r\n[B]\r\n[CSV]\r\nImportPath=/x\r\n"},
        {"missing key goes to the first part", "[CSV]\r\nA=1\r\n[B]\r\n[CSV]\r\nC=1\r\n",
         "[CSV]\r\nA=1\r\nImportPath=/x\r\n[B]\r\n[CSV]\r\nC=1\r\n"},
        // Lines are told apart as libinih tells them apart.
        {"blanks inside the brackets name another section", "[ CSV]\r\nA=1\r\n",
         "[ CSV]\r\nA=1\r\n\r\n[CSV]\r\nImportPath=/x\r\n"},
        {"byte order mark before the first section", "\xEF\xBB\xBF[CSV]\r\nImportPath=/a\r\n",
         "\xEF\xBB\xBF[CSV]\r\nImportPath=/x\r\n"},
        {"key after a vertical tab", "[CSV]\r\n\vImportPath=/a\r\n", "[CSV]\r\n\vImportPath=/x\r\n"},
        {"indented section line continues the value", "[CSV]\r\nImportPath=/a\r\n  [x]\r\nB=1\r\n",
         "[CSV]\r\nImportPath=/x\r\nB=1\r\n"},
        {"indented header after the section stays a header", "[CSV]\r\n\t[B]\r\nC=1\r\n",
         "[CSV]\r\n\t[B]\r\nC=1\r\n\r\n[CSV]\r\nImportPath=/x\r\n"},
        {"key padded past the line limit is written plainly",
         "[CSV]\r\nImportPath                                                                     "
         "                                                                            = /a\r\n",
         "[CSV]\r\nImportPath=/x\r\n"},
    };
    for (const Case& c : cases) {
        const std::string file = "ECRDATA/STORE0003/REG/USERDATA.INI";
        // A std::string must not be made from a null pointer, hence the empty text for the case
        // without a file.
        m_root.Dir().Write(file, c.before ? c.before : "");
        // The file just written is removed again, so the case holds whatever an earlier one left
        // behind.
        if (!c.before) std::remove(m_root.Dir().File(file).c_str());
        ASSERT_EQ(CKW53iniFILE_IMPORT("TINY", 3, 0).SetImportPath("/x"), 1) << c.name;
        EXPECT_EQ(m_root.Dir().Read(file), c.after) << c.name;
        // The bytes alone do not prove that the reader agrees, so the folder is read back from
        // each shape too.
        EXPECT_EQ(ReadImport("TINY", 3, 0), "/x") << c.name;
    }
}

// A file the reader refuses is repaired before the write: only the refused
// lines go, every setting the reader took stays, and the folder reads back.
TEST_F(StoredFolderTest, WriterRepairsAFileTheReaderRefuses) {
    struct Case {
        const char* name;
        // A std::string and not a const char*, because one case holds a zero byte, at which a C
        // string would end.
        std::string before;
        std::string after;
    };
    // With its key and CR LF this line is 5 + 300 + 2 = 307 bytes long.
    const std::string longLine = "Note=" + std::string(300, 'n') + "\r\n";
    // A refused line goes as a whole: "Name=K", the zero byte and "im" leave nothing of Name,
    // while City stays. A header without its bracket opens no section, so [CSV] is added anew at
    // the end. Where garbage stands inside the old value, the "  /b" after it still belongs to
    // that value and goes with it.
    const Case cases[] = {
        {"a line that is no setting", "[General]\r\nName=Kim\r\nnot a setting\r\n[CSV]\r\nExportPath=/e\r\n",
         "[General]\r\nName=Kim\r\n[CSV]\r\nExportPath=/e\r\nImportPath=/x\r\n"},
        {"a zero byte", std::string("[General]\r\nName=K") + '\0' + "im\r\nCity=Oslo\r\n",
         "[General]\r\nCity=Oslo\r\n\r\n[CSV]\r\nImportPath=/x\r\n"},
        {"a section header without its bracket", "[CSV\r\n[General]\r\nName=Kim\r\n",
         "[General]\r\nName=Kim\r\n\r\n[CSV]\r\nImportPath=/x\r\n"},
        {"a line longer than the reader takes", "[CSV]\r\n" + longLine + "A=1\r\n", "[CSV]\r\nA=1\r\nImportPath=/x\r\n"},
        {"a refused line inside the old value", "[CSV]\r\nImportPath=/a\r\ngarbage\r\n  /b\r\nB=1\r\n",
         "[CSV]\r\nImportPath=/x\r\nB=1\r\n"},
        {"a Ctrl-Z at the end", "[CSV]\r\nA=1\r\n\x1A", "[CSV]\r\nA=1\r\nImportPath=/x\r\n"},
        {"nothing but refused lines", "\x01\x02 garbage \xFF\r\n\x7F\r\n[", "[CSV]\r\nImportPath=/x\r\n"},
    };
    const std::string file = "ECRDATA/STORE0003/REG/USERDATA.INI";
    for (const Case& c : cases) {
        m_root.Dir().Write(file, c.before);
        CKW53iniFILE_IMPORT writer("TINY", 3, 0);
        ASSERT_EQ(writer.SetImportPath("/x"), 1) << c.name << ": " << writer.GetErrorText();
        EXPECT_EQ(m_root.Dir().Read(file), c.after) << c.name;
        EXPECT_EQ(ReadImport("TINY", 3, 0), "/x") << c.name;
    }
    // The export folder goes the same way.
    m_root.Dir().Write(file, "[CSV]\r\nImportPath=/i\r\nnot a setting\r\n");
    ASSERT_EQ(CKW53iniFILE_EXPORT("TINY", 3, 0).SetExportPath("/e"), 1);
    char back[261] = {};
    EXPECT_EQ(CKW53iniFILE_EXPORT("TINY", 3, 0).GetExportPath(back), 1);
    EXPECT_STREQ(back, "/e");
    // The repair for the export folder must not cost the import folder that stood in the same
    // section.
    EXPECT_EQ(ReadImport("TINY", 3, 0), "/i");
}

// Three folders are written before the first is read, so a file shared between stores or sides
// would show the wrong one.
TEST_F(StoredFolderTest, FoldersBelongToStoreAndSide) {
    ASSERT_EQ(CKW53iniFILE_IMPORT("TINY", 1, 0).SetImportPath("/s1/reg"), 1);
    ASSERT_EQ(CKW53iniOesFILE_IMPORT("TINY", 1, 1).SetImportPath("/s1/oes"), 1);
    ASSERT_EQ(CKW53iniFILE_IMPORT("TINY", 2, 0).SetImportPath("/s2/reg"), 1);
    EXPECT_EQ(ReadImport("TINY", 1, 0), "/s1/reg");
    EXPECT_EQ(ReadImport("TINY", 2, 0), "/s2/reg");
    char oes[261] = {};
    CKW53iniOesFILE_IMPORT("TINY", 1, 1).GetImportPath(oes);
    EXPECT_STREQ(oes, "/s1/oes");
    EXPECT_TRUE(m_root.Dir().Exists("ECRDATA/STORE0001/OES/USERDATA.INI"));
    char none[261] = "stale";
    // The OES file exists by now but holds just an import folder. A key that is not there gives 0
    // and an empty string, and the old buffer text must not remain.
    EXPECT_EQ(CKW53iniOesFILE_EXPORT("TINY", 1, 1).GetExportPath(none), 0);
    EXPECT_STREQ(none, "");
}

TEST_F(StoredFolderTest, RefusedWritesLoseNothing) {
    // A reader made on a file path has no store to remember for.
    CKW53iniOesFILE_IMPORT byPath(m_root.RegDefinitionPath().c_str(), 1);
    EXPECT_EQ(byPath.SetImportPath("/x"), 0);
    char folder[261] = "stale";
    EXPECT_EQ(byPath.GetImportPath(folder), 0);
    EXPECT_STREQ(folder, "");

    // One byte more than the 260 that the folder table proves to fit; it is refused whole, not cut
    // to length.
    EXPECT_EQ(CKW53iniFILE_IMPORT("TINY", 1, 0).SetImportPath(std::string(261, 'a').c_str()), 0);
    EXPECT_EQ(UserData(), kUserData);

    plat::FaultyFileSystem fs;
    // With every rename failing, the new text cannot take the place of the old file.
    fs.FailAll(plat::Op::Rename, ERROR_ACCESS_DENIED);
    {
        // The faulty file system is in use for this block only, so the checks after it read the
        // real files.
        plat::ScopedFileSystem use(&fs);
        CKW53iniFILE_IMPORT writer("TINY", 1, 0);
        EXPECT_EQ(writer.SetImportPath("/new"), 0);
        // The message has to name the file, so that the user can tell which one could not be
        // written.
        EXPECT_NE(std::string(writer.GetErrorText()).find("USERDATA.INI"), std::string::npos);
    }
    EXPECT_EQ(UserData(), kUserData);
    // The folder must list the one file alone: a failed write leaves no temporary file beside it.
    EXPECT_EQ(m_root.Dir().List("ECRDATA/STORE0001/REG"), std::vector<std::string>{"USERDATA.INI"});
}

// Reading is stricter than writing: SetImportPath repairs such a file, but a getter changes
// nothing and reports it.
TEST_F(StoredFolderTest, FaultyUserDataFileIsReportedNotGuessed) {
    m_root.Dir().Write(kUserDataName, "[CSV]\r\nImportPath=/a\r\nnot a setting\r\n");
    CKW53iniFILE_IMPORT reader("TINY", 1, 0);
    char folder[261] = "stale";
    EXPECT_EQ(reader.GetImportPath(folder), 0);
    EXPECT_STREQ(folder, "");
    // The 3 is the line number of "not a setting", counted from 1.
    EXPECT_NE(std::string(reader.GetErrorText()).find("USERDATA.INI:3:"), std::string::npos) << reader.GetErrorText();
}

TEST_F(StoredFolderTest, ConverterFolderIsReplacedAndPutBack) {
    const std::string original = kTinyDefinition;
    const std::string path = m_root.RegDefinitionPath();
    // Each pass ends with the original bytes in the file, so each folder starts from the same
    // definition and the result does not depend on the order of the table.
    for (const auto& [name, folder] : kFolders) {
        CKW53iniOesCF cf(path.c_str(), 1);
        char saved[261] = "stale";
        // The tiny model has the key with an empty value. That is a success with an empty string,
        // unlike the missing key of the user data file, which gives 0.
        ASSERT_EQ(cf.GetPath_FOLDER_AUTOPGM(saved), 1) << name;
        EXPECT_STREQ(saved, "") << name;
        // The limit is one byte lower than for the CSV folders: 259 bytes are written and read
        // back, 260 are refused with the definition untouched.
        if (folder.size() >= 260) {
            // The converter's folder buffers hold 260 bytes with the zero.
            EXPECT_EQ(cf.SetPath_FOLDER_AUTOPGM(folder.c_str()), 0) << name;
            EXPECT_EQ(m_root.Dir().Read(TinyDataRoot::RegDefinitionName()), original) << name;
            continue;
        }
        ASSERT_EQ(cf.SetPath_FOLDER_AUTOPGM(folder.c_str()), 1) << name << ": " << cf.GetErrorText();

        char back[261] = {};
        CKW53iniOesCF again(path.c_str(), 1);
        ASSERT_EQ(again.GetPath_FOLDER_AUTOPGM(back), 1) << name << ": " << again.GetErrorText();
        EXPECT_EQ(std::string(back), folder) << name;
        // The rest of the definition still reads the same.
        EXPECT_EQ(CKW53iniPGMFILES("TINY", 1, 0).GetValueCount(), 3) << name;

        // Putting back the empty value must also remove the continuation lines of a long folder,
        // or the byte comparison below fails.
        ASSERT_EQ(again.SetPath_FOLDER_AUTOPGM(saved), 1) << name;
        EXPECT_EQ(m_root.Dir().Read(TinyDataRoot::RegDefinitionName()), original) << name;
    }
}

}  // namespace

// The working folder is written only where the definition still loads after
// it: a key without a name continues no value, and a last line that a line
// end would make longer than the reader takes cannot be followed by a new
// section, so that write is refused and the file stays as it was.
TEST(ConverterFolderWrite, NeverLeavesADefinitionItsReaderRefuses) {
    struct Case {
        const char* name;
        std::string converter;  // replaces the [Converter] section of the tiny model
        bool bWritten;
    };
    const std::string tiny = kTinyDefinition;
    // This must match the section in kTinyDefinition byte for byte. If it does not, find gives
    // npos and replace throws std::out_of_range.
    const std::string section = "[Converter]\r\nFOLDER_AUTOPGM =\r\nSpeed = fast\r\n";
    const Case cases[] = {
        {"an indented key after a key without a name", "[Converter]\r\n=\r\n FOLDER_AUTOPGM=\r\n", true},
        {"a last line as long as the reader takes, no line end", "", false},
    };
    for (const Case& c : cases) {
        TinyDataRoot root;
        std::string before = tiny;
        // The empty text of the second case removes the whole section, so the writer would have to
        // add a new one after the last line.
        before.replace(before.find(section), section.size(), c.converter);
        // A comment of 198 bytes: with its CR LF it would pass 199.
        if (!c.bWritten) before += "; " + std::string(196, 'x');
        root.Dir().Write(TinyDataRoot::RegDefinitionName(), before);
        const std::string path = root.RegDefinitionPath();
        CKW53iniOesCF cf(path.c_str(), 1);
        EXPECT_EQ(cf.SetPath_FOLDER_AUTOPGM("/conv/work"), c.bWritten ? 1 : 0) << c.name;
        CKW53iniDefinition def;
        // The definition has to load in both cases, after the write as well as after the refusal.
        ASSERT_TRUE(def.Load(path.c_str())) << c.name << ": " << def.GetErrorText();
        if (c.bWritten) {
            // The value is read through the definition class and not through the object that wrote
            // it, so the two must agree on where the key stands.
            EXPECT_EQ(def.GetAutoPgmFolder(), "/conv/work") << c.name;
        } else {
            EXPECT_EQ(root.Dir().Read(TinyDataRoot::RegDefinitionName()), before) << c.name;
            // The message must also tell the user that the file was left as it was.
            EXPECT_NE(std::string(cf.GetErrorText()).find("it is unchanged"), std::string::npos) << cf.GetErrorText();
        }
    }
}
