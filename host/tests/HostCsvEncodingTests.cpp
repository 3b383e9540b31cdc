// Real spreadsheet files: UTF-8 without a byte order mark, lone CR line
// ends, and the store's code page taken from its model, with the encoding
// read named on standard error.
#include "HostCsvFixture.h"
#include "platform/codepage.h"

namespace kw53test {
namespace {

// The variable is the user's override; these tests say what it is.
class HostCsvEncoding : public HostCsv {
protected:
    plat::test::ScopedEnv m_codePageEnv{"KW53_ANSI_CODEPAGE", nullptr};

    std::string Mainte2() const { return Root() + "/ECRDATA/STORE0002/REG/MAINTE/"; }

    static std::string Utf8Of(UINT nCodePage, const std::string& bytes) {
        return plat::FromUtf16(CP_UTF8, plat::ToUtf16(nCodePage, bytes));
    }
};

const char kPluLine[] = "000001,WHITE BREAD     ,";

// A spreadsheet on Linux saves UTF-8 without a mark: CAFÉ comes in as CAFÉ
// in the store's code page, not as the four characters of its UTF-8 bytes,
// and the line the import says tells which encoding was read.
TEST_F(HostCsvEncoding, Utf8WithoutAByteOrderMarkImportsAsUtf8) {
    const std::string saved = Read(Plu());
    const std::string csv = Csv("plu.csv");
    Write(csv, Replaced(Resaved(saved, "\r\n"), 4, kPluLine, "000001,CAF\xC3\x89            ,"));
    ASSERT_EQ(Run({"csv", "import", "4", "--file", csv, "--check"}), 0) << Err();
    EXPECT_TRUE(Has(Out(), "1 of 200 records changed (record 1)")) << Out();
    EXPECT_EQ(Read(Plu()), Replaced(saved, 4, "\"WHITE BREAD     \"", "\"CAF\xC9            \""));
    EXPECT_TRUE(Has(Err(), csv + " was read as UTF-8 (no byte order mark).\n")) << Err();
    ExpectNothingLeftBehind("UTF-8 without a mark");
}

TEST_F(HostCsvEncoding, TheImportNamesTheEncodingItRead) {
    const std::string saved = Read(Plu());
    const std::string csv = Csv("plu.csv");
    struct Case {
        std::string bytes;
        const char* encoding;
    };
    for (const Case& c : std::vector<Case>{
             {saved, "the ANSI code page 1252 (no byte order mark)"},
             {"\xEF\xBB\xBF" + saved, "UTF-8 (by its byte order mark)"},
         }) {
        Write(csv, c.bytes);
        ASSERT_EQ(Run({"csv", "import", "4", "--file", csv}), 0) << Err();
        EXPECT_TRUE(Has(Err(), csv + " was read as " + c.encoding + ".\n")) << Err();
        EXPECT_EQ(Read(Plu()), saved);
    }
}

// A character the store's code page cannot hold is refused with its line
// and field, and the code page it did not fit.
TEST_F(HostCsvEncoding, ACharacterTheStoresCodePageCannotHoldIsRefusedWithLineAndField) {
    const std::string saved = Read(Plu());
    const std::string csv = Csv("plu.csv");
    Write(csv, Replaced(Resaved(saved, "\r\n"), 6, ",00000", ",\xD8\xA8\xD8\xA8\xD8\xA8\xD8\xA8\xD8\xA8"));
    EXPECT_EQ(Run({"csv", "import", "4", "--file", csv}), 1);
    EXPECT_TRUE(Has(Err(), "Line 6, field 3 holds a character that the system's code page cannot show. (code page 1252)"))
        << Err();
    EXPECT_EQ(Read(Plu()), saved);
    ExpectNothingLeftBehind("refused character");
}

// Excel for Mac's "CSV (Macintosh)": every line ends with a CR alone.
TEST_F(HostCsvEncoding, ACsvFileWithCrLineEndsImports) {
    const std::string saved = Read(Plu());
    const std::string csv = Csv("plu.csv");
    Write(csv, Resaved(Replaced(saved, 4, "\"00000032\"", "\"00000035\""), "\r"));
    ASSERT_EQ(Run({"csv", "import", "4", "--file", csv, "--check"}), 0) << Err();
    EXPECT_TRUE(Has(Out(), "1 of 200 records changed (record 1)")) << Out();
    EXPECT_EQ(Read(Plu()), Replaced(saved, 4, "\"00000032\"", "\"00000035\""));
    // A refused record is named by its line, counted over CR line ends.
    Write(csv, Resaved(Replaced(saved, 9, ",\"00000", ",\"000000"), "\r"));
    EXPECT_EQ(Run({"csv", "import", "4", "--file", csv}), 1);
    EXPECT_TRUE(Has(Err(), csv + " line 9 field 3: ")) << Err();
}

// Store 2's model names code page 1256: with no variable set, its Arabic
// texts come in from UTF-8 and its own export dumps as Arabic.
TEST_F(HostCsvEncoding, TheActiveStoresModelGivesTheCodePage) {
    ASSERT_EQ(Run({"store", "use", "2"}), 0) << Err();
    const std::string program = Mainte2() + "FILE012P.TXT";
    const std::string saved = Read(program);
    const std::string csv = Csv("dept.csv");
    ASSERT_EQ(Run({"csv", "export", "12", "--file", csv}), 0) << Err();
    EXPECT_EQ(Err().find("warning"), std::string::npos) << Err();

    ASSERT_EQ(Run({"csv", "dump", csv}), 0) << Err();
    const std::string arabicName = Utf8Of(1256, saved.substr(saved.find("0001,\"") + 6, 12));
    EXPECT_TRUE(Has(Out(), "[\"0001\",\"" + arabicName + "\",\"01\",")) << Out().substr(0, 300);
    EXPECT_EQ(Err(), csv + " was read as the ANSI code page 1256 (no byte order mark).\n");

    Write(csv, Utf8Of(1256, saved));
    ASSERT_EQ(Run({"csv", "import", "12", "--file", csv, "--check"}), 0) << Err();
    EXPECT_TRUE(Has(Out(), "no record changed")) << Out();
    EXPECT_TRUE(Has(Err(), csv + " was read as UTF-8 (no byte order mark).\n")) << Err();
    EXPECT_EQ(Read(program), saved);
    ExpectNothingLeftBehind("Arabic from UTF-8");

    // Store 1's model names 1252 again.
    ASSERT_EQ(Run({"store", "use", "1"}), 0) << Err();
    ASSERT_EQ(Run({"csv", "dump", csv}), 0) << Err();
    EXPECT_EQ(Err(), csv + " was read as UTF-8 (no byte order mark).\n");
    Write(csv, saved);
    ASSERT_EQ(Run({"csv", "dump", csv}), 0) << Err();
    EXPECT_EQ(Err(), csv + " was read as the ANSI code page 1252 (no byte order mark).\n");
}

// An Arabic installation without the variable: the language's texts are
// taken into store 2's code page and printed right on a UTF-8 terminal.
TEST_F(HostCsvEncoding, TheStoresCodePageHoldsTheLanguagesTexts) {
    const std::string arabicFile = "\xD8\xA7\xD9\x84\xD9\x85\xD9\x84\xD9\x81";  // "the file"
    Write(Root() + "/LANG/ar.xml",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<texts language=\"ar\"><section name=\"KW53csv\">"
          "<text key=\"CRDS_MSG_CSVENCODING\">" + arabicFile + " %s: %s</text></section></texts>\n");
    plat::test::ScopedEnv locale("LC_ALL", "C.UTF-8");
    ASSERT_EQ(Run({"store", "use", "2"}), 0) << Err();
    const std::string program = Mainte2() + "FILE012P.TXT";
    const std::string csv = Csv("dept.csv");
    Write(csv, Read(program));
    ASSERT_EQ(Run({"--lang", "ar", "csv", "import", "12", "--file", csv}), 0) << Err();
    EXPECT_TRUE(Has(Err(), arabicFile + " " + csv + ": the ANSI code page 1256 (no byte order mark)\n")) << Err();
}

// The variable overrides the model; a value that names no code page kw53
// can convert is said in a warning and the model's code page is used.
TEST_F(HostCsvEncoding, TheVariableOverridesTheModelAndABadValueIsAWarning) {
    ASSERT_EQ(Run({"store", "use", "2"}), 0) << Err();
    const std::string csv = Csv("dept.csv");
    Write(csv, "\xC7\r\n");
    struct Case {
        const char* value;
        const char* record;
        const char* codePage;
        const char* warning;
    };
    for (const Case& c : std::vector<Case>{
             {"1252", "[\"\xC3\x87\"]\n", "1252", nullptr},
             {"1256", "[\"\xD8\xA7\"]\n", "1256", nullptr},
             {"abc", "[\"\xD8\xA7\"]\n", "1256",
              "kw53: warning: KW53_ANSI_CODEPAGE=abc is not a code page kw53 can convert (a number such as 1252 or "
              "1256); code page 1256 of the active store's model is used\n"},
             {"99999", "[\"\xD8\xA7\"]\n", "1256",
              "kw53: warning: KW53_ANSI_CODEPAGE=99999 is not a code page kw53 can convert"},
         }) {
        plat::test::ScopedEnv env("KW53_ANSI_CODEPAGE", c.value);
        ASSERT_EQ(Run({"csv", "dump", csv}), 0) << c.value << ": " << Err();
        EXPECT_EQ(Out(), c.record) << c.value;
        EXPECT_TRUE(Has(Err(), csv + " was read as the ANSI code page " + c.codePage + " ")) << c.value << ": " << Err();
        if (c.warning) EXPECT_TRUE(Has(Err(), c.warning)) << c.value << ": " << Err();
        else EXPECT_EQ(Err().find("warning"), std::string::npos) << c.value << ": " << Err();
    }
}

// A model that names a code page kw53 cannot convert: a warning, and 1252.
TEST_F(HostCsvEncoding, AModelsCodePageThatCannotBeUsedIsAWarning) {
    const std::string ini = Root() + "/MODELS/REG/DEMO-REG-AR/DEMO-REG-AR.ini";
    Write(ini, Replaced(Read(ini), 1, "CodePage = 1256", "CodePage = 12345"));
    ASSERT_EQ(Run({"store", "use", "2"}), 0) << Err();
    const std::string csv = Csv("x.csv");
    Write(csv, "\xC7\r\n");
    ASSERT_EQ(Run({"csv", "dump", csv}), 0) << Err();
    EXPECT_EQ(Out(), "[\"\xC3\x87\"]\n");
    EXPECT_TRUE(Has(Err(), "kw53: warning: model DEMO-REG-AR names code page 12345 (" + ini +
                               "), which kw53 cannot convert; code page 1252 is used\n"))
        << Err();
    EXPECT_TRUE(Has(Err(), "read as the ANSI code page 1252 ")) << Err();
    // The variable, when it can be used, decides alone.
    plat::test::ScopedEnv arabic("KW53_ANSI_CODEPAGE", "1256");
    ASSERT_EQ(Run({"csv", "dump", csv}), 0) << Err();
    EXPECT_EQ(Out(), "[\"\xD8\xA7\"]\n");
    EXPECT_EQ(Err(), csv + " was read as the ANSI code page 1256 (no byte order mark).\n");
}

}  // namespace
}  // namespace kw53test
