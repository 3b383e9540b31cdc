/*
 * Tests how CLangTextTable loads language files, falls back to English and reports what went
 * wrong. Most tests write small XML files into LANG below a temporary root, load them by path with
 * LoadLanguage or by code with SetLanguage, and then compare the results of GetText and
 * GetErrorText. A failed load still leaves usable English texts, so many cases check the return
 * value, the message and the texts together. The last test reads the language file of the source
 * tree instead of the temporary root.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "KW53rdl/LangText.h"
#include "TempRoot.h"
#include "platform/filesystem.h"

namespace {

// Holds plain, escaped, CDATA and empty texts. ONLY_EN is left out of the French file written
// further down, which makes it the probe for falling back to this file.
const char kGood[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<texts language=\"en\">\n"
    "  <section name=\"CmnCls\">\n"
    "    <text key=\"CRDS_LABEL_OK\">OK</text>\n"
    "    <text key=\"ONLY_EN\">English only</text>\n"
    "  </section>\n"
    "  <section name=\"KW53txt\">\n"
    "    <text key=\"CRDS_TITLE_RANGE\">Read &amp; merge &lt;all&gt;</text>\n"
    "    <text key=\"CDATA\"><![CDATA[a < b]]></text>\n"
    "    <text key=\"EMPTY\"></text>\n"
    "  </section>\n"
    "</texts>\n";

class LangTextTest : public TempRootTest {
protected:
    // The English text of a key as a table gives it with no language file
    // at all: the built-in one.
    static std::string English(const char* pszSection, const char* pszKey) {
        // The tests call this before they write any LANG/en.xml, so that the built-in texts
        // answer.
        CLangTextTable table;
        // The result is ignored on purpose: without a file the call returns false, yet the English
        // texts are there.
        table.SetLanguage("en");
        // The return type makes a copy, which outlives the local table.
        return table.GetText(pszSection, pszKey).GetString();
    }
};

// Hands out at most a few bytes a read, as a pipe or a network file may.
class ShortReadFileSystem : public plat::FileSystemWrapper {
public:
    // Wraps the file system that is current at construction, so the object has to exist before a
    // ScopedFileSystem puts it in place.
    ShortReadFileSystem() : plat::FileSystemWrapper(&plat::CurrentFileSystem()) {}
    DWORD Read(plat::FileId id, void* pBuf, std::size_t nCount, std::size_t* pRead) override {
        // A request for 100 bytes becomes one for 7, and a request for 3 stays 3. A reader that
        // takes one short read for the end of the file would lose the rest.
        return plat::FileSystemWrapper::Read(id, pBuf, nCount < 7 ? nCount : 7, pRead);
    }
};

TEST_F(LangTextTest, GoodFileLoadsEveryText) {
    WriteFile("LANG/en.xml", kGood);
    CLangTextTable table;
    // A file that lacks many English texts still counts as loaded; the gaps only show in the error
    // text.
    ASSERT_TRUE(table.LoadLanguage(Path("LANG/en.xml").c_str())) << table.GetErrorText().GetString();
    EXPECT_STREQ(table.GetText("CmnCls", "CRDS_LABEL_OK"), "OK");
    // The escapes are XML's predefined entities, which need no document type and so pass the
    // parser's ban on one.
    EXPECT_STREQ(table.GetText("KW53txt", "CRDS_TITLE_RANGE"), "Read & merge <all>");
    EXPECT_STREQ(table.GetText("KW53txt", "CDATA"), "a < b");
    EXPECT_STREQ(table.GetText("KW53txt", "EMPTY"), "");
    // Missing section, missing key, key of another section: empty.
    EXPECT_STREQ(table.GetText("KW53txt", "ONLY_EN"), "");
    EXPECT_STREQ(table.GetText("Nowhere", "CRDS_LABEL_OK"), "");
    EXPECT_STREQ(table.GetText("CmnCls", "NO_SUCH_KEY"), "");
    // The small file lacks most English texts, which stay and are told.
    EXPECT_NE(std::string(table.GetErrorText()).find(Path("LANG/en.xml") + " lacks "), std::string::npos)
        << table.GetErrorText().GetString();
}

TEST_F(LangTextTest, ShortReadsStillGiveTheWholeFile) {
    WriteFile("LANG/en.xml", kGood);
    ShortReadFileSystem fs;
    plat::ScopedFileSystem use(&fs);
    CLangTextTable table;
    ASSERT_TRUE(table.LoadLanguage(Path("LANG/en.xml").c_str())) << table.GetErrorText().GetString();
    // This text stands well past the first 7 bytes, so it is found only if the reads were put
    // together.
    EXPECT_STREQ(table.GetText("KW53txt", "CRDS_TITLE_RANGE"), "Read & merge <all>");
}

TEST_F(LangTextTest, TextsComeInTheAnsiCodePage) {
    // The file is in UTF-8. Text B has three characters of two bytes each: code page 1252 lacks
    // them and gives one question mark apiece, while 1256 holds each as a single byte.
    WriteFile("LANG/en.xml",
              "<texts><section name=\"CmnCls\"><text key=\"A\">Caf\xc3\xa9 \xe2\x82\xac</text>"
              "<text key=\"B\">\xd8\xb3\xd9\x88\xd9\x82</text></section></texts>");
    const char* pszOld = std::getenv("KW53_ANSI_CODEPAGE");
    // Copied before the loop calls setenv, which may invalidate the pointer from getenv.
    const std::string strOld = pszOld ? pszOld : "";
    struct CodePageCase {
        const char* pszCodePage;
        const char* pszA;
        const char* pszB;
    } const cases[] = {
        {"1252", "Caf\xe9 \x80", "???"},
        {"1256", "Caf\xe9 \x80", "\xd3\xe6\xde"},
    };
    for (const CodePageCase& c : cases) {
        // Set before the table is made and loaded. Each row has a table of its own, so no text
        // converted for the previous code page can be seen again.
        setenv("KW53_ANSI_CODEPAGE", c.pszCodePage, 1);
        CLangTextTable table;
        ASSERT_TRUE(table.LoadLanguage(Path("LANG/en.xml").c_str())) << table.GetErrorText().GetString();
        EXPECT_STREQ(table.GetText("CmnCls", "A"), c.pszA) << c.pszCodePage;
        EXPECT_STREQ(table.GetText("CmnCls", "B"), c.pszB) << c.pszCodePage;
    }
    // The variable belongs to the whole process, so the value is put back for the tests that
    // follow, and an unset variable is unset again.
    if (pszOld) setenv("KW53_ANSI_CODEPAGE", strOld.c_str(), 1);
    else unsetenv("KW53_ANSI_CODEPAGE");
}

TEST_F(LangTextTest, BadFilesGiveTheEnglishTextsAndAReadableError) {
    struct BadCase {
        const char* pszName;
        const char* pszBytes;  // null: no file at all
        const char* pszErrorPart;
    } const cases[] = {
        {"missing", nullptr, "could not be opened"},
        {"empty", "", "not valid XML"},
        {"unclosed", "<texts><section name=\"CmnCls\"><text key=\"A\">x</section></texts>", "line 1"},
        {"garbage", "\x01\x02 not xml at all", "not valid XML"},
        {"wrong root", "<strings><section name=\"CmnCls\"/></strings>", "<texts>"},
        {"text without key", "<texts><section name=\"CmnCls\">\n<text>x</text></section></texts>", "line 2"},
        {"external entity",
         "<?xml version=\"1.0\"?><!DOCTYPE texts [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
         "<texts><section name=\"CmnCls\"><text key=\"A\">&x;</text></section></texts>",
         "document type"},
        {"entity expansion",
         "<?xml version=\"1.0\"?><!DOCTYPE texts [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;\">]>"
         "<texts><section name=\"CmnCls\"><text key=\"A\">&b;</text></section></texts>",
         "document type"},
    };
    // Taken before any case runs, as the measure for the English text that has to be there after
    // each failed load.
    const std::string strOk = English("CmnCls", "CRDS_LABEL_OK");
    // With an empty strOk the last check in the loop would pass for a table that holds no texts at
    // all.
    ASSERT_FALSE(strOk.empty());
    for (const BadCase& c : cases) {
        // Each case has a file name of its own, so what an earlier case wrote cannot stand in for
        // the missing file.
        const std::string strFile = std::string("LANG/") + c.pszName + ".xml";
        if (c.pszBytes) WriteFile(strFile, c.pszBytes);
        CLangTextTable table;
        // Puts in a text by hand to show that a failed load clears it: GetText gives "" for it
        // below, not "before".
        table.SetText("CmnCls", "A", "before");
        EXPECT_FALSE(table.LoadLanguage(Path(strFile).c_str())) << c.pszName;
        const std::string strError = table.GetErrorText().GetString();
        EXPECT_NE(strError.find(c.pszErrorPart), std::string::npos) << c.pszName << ": " << strError;
        // The message has to name the file as well as the fault.
        EXPECT_NE(strError.find(Path(strFile)), std::string::npos) << c.pszName << ": " << strError;
        EXPECT_STREQ(table.GetText("CmnCls", "A"), "") << c.pszName;
        EXPECT_EQ(table.GetText("CmnCls", "CRDS_LABEL_OK").GetString(), strOk) << c.pszName;
    }
}

TEST_F(LangTextTest, MissingTextsFallBackToEnglish) {
    WriteFile("LANG/en.xml", kGood);
    WriteFile("LANG/fr.xml",
              "<texts language=\"fr\"><section name=\"CmnCls\">"
              "<text key=\"CRDS_LABEL_OK\">Valider</text></section></texts>");
    // Breaks off inside a section, so it is not well-formed XML.
    WriteFile("LANG/xx.xml", "<texts><section name=\"CmnCls\">");

    CLangTextTable table;
    // The French file has a single text, and the load still succeeds.
    ASSERT_TRUE(table.SetLanguage("fr")) << table.GetErrorText().GetString();
    EXPECT_STREQ(table.GetText("CmnCls", "CRDS_LABEL_OK"), "Valider");
    // Comes from the English file in LANG, as the French one lacks the key.
    EXPECT_STREQ(table.GetText("CmnCls", "ONLY_EN"), "English only");

    struct FallbackCase {
        // "../LANG/fr" put between the folder and ".xml" would lead to the existing French file,
        // so the message shows that the form of the code is refused, not that a file was missing.
        const char* pszCode;
        const char* pszErrorPart;
    } const cases[] = {
        {"de", "could not be opened"},  // no such language file
        {"xx", "not valid XML"},        // a broken one
        {"../LANG/fr", "not a language code"},
        {"fr/../fr", "not a language code"},
    };
    // The table is shared by all rows and starts out French. After the failed "de" its "Valider"
    // must have given way to "OK", and later failures must keep it so.
    for (const FallbackCase& c : cases) {
        EXPECT_FALSE(table.SetLanguage(c.pszCode)) << c.pszCode;
        EXPECT_NE(std::string(table.GetErrorText()).find(c.pszErrorPart), std::string::npos)
            << c.pszCode << ": " << table.GetErrorText().GetString();
        EXPECT_STREQ(table.GetText("CmnCls", "CRDS_LABEL_OK"), "OK") << c.pszCode;
    }
    // Earlier failures do not stick: a good code loads again.
    EXPECT_TRUE(table.SetLanguage("en"));
    EXPECT_STREQ(table.GetText("CmnCls", "CRDS_LABEL_OK"), "OK");
}

TEST_F(LangTextTest, UntouchedTableLoadsEnglishOnFirstLookup) {
    WriteFile("LANG/en.xml", kGood);
    CLangTextTable table;
    // Nothing was loaded before this line, so the lookup itself has to bring in the English texts.
    EXPECT_STREQ(table.GetText("CmnCls", "CRDS_LABEL_OK"), "OK");

    CLangTextTable filled;
    // One SetText is enough to make the table count as filled, and a later lookup then loads
    // nothing.
    filled.SetText("CmnCls", "X", "y");
    EXPECT_STREQ(filled.GetText("CmnCls", "CRDS_LABEL_OK"), "");  // filled by hand: no file
}

// Without the data root's English file, or with a broken one, the English
// texts built into the library are there, and the load says what happened.
TEST_F(LangTextTest, EnglishTextsSurviveAMissingOrBrokenFile) {
    struct RootCase {
        const char* pszName;
        const char* pszEnglish;  // null: no LANG/en.xml
        const char* pszErrorPart;
    } const cases[] = {
        {"missing", nullptr, "could not be opened"},
        {"corrupt", "<texts><section name=\"CmnCls\">", "not valid XML"},
        {"empty", "", "not valid XML"},
    };
    for (const RootCase& c : cases) {
        // Clears away the file of the previous row. On the first turn there is none, and remove
        // then returns false without throwing.
        std::filesystem::remove(Path("LANG/en.xml"));
        // A null pointer leaves the file out, while "" writes one of zero bytes; the two give
        // different messages.
        if (c.pszEnglish) WriteFile("LANG/en.xml", c.pszEnglish);
        CLangTextTable table;
        // False reports the trouble with the file; the next two checks show that the texts are
        // there all the same.
        EXPECT_FALSE(table.SetLanguage("en")) << c.pszName;
        EXPECT_STREQ(table.GetText("CmnCls", "CRDS_LABEL_OK"), "OK") << c.pszName;
        EXPECT_STREQ(table.GetText("KW53csv", "CRDS_ERR_MEMORYNO"), "Record %d: ") << c.pszName;
        const std::string strError = table.GetErrorText().GetString();
        EXPECT_NE(strError.find(Path("LANG/en.xml")), std::string::npos) << c.pszName << ": " << strError;
        EXPECT_NE(strError.find(c.pszErrorPart), std::string::npos) << c.pszName << ": " << strError;

        // A table nobody loaded gets them on its first lookup, too.
        CLangTextTable untouched;
        // Here no load was asked for, so the fallback must also work from inside GetText.
        EXPECT_STREQ(untouched.GetText("CmnCls", "CRDS_LABEL_OK"), "OK") << c.pszName;
    }
}

TEST_F(LangTextTest, KeysMissingInTheLanguageShowTheirEnglishText) {
    // An empty text is taken for a missing one.
    WriteFile("LANG/fr.xml",
              "<texts language=\"fr\"><section name=\"CmnCls\">"
              "<text key=\"CRDS_LABEL_OK\">Valider</text><text key=\"CRDS_LABEL_CANCEL\"></text>"
              "</section></texts>");
    CLangTextTable table;
    // Gaps in a translation are no failure, so the result is true and the message alone tells of
    // them.
    EXPECT_TRUE(table.SetLanguage("fr"));
    EXPECT_STREQ(table.GetText("CmnCls", "CRDS_LABEL_OK"), "Valider");
    EXPECT_EQ(table.GetText("CmnCls", "CRDS_LABEL_CANCEL").GetString(), English("CmnCls", "CRDS_LABEL_CANCEL"));
    // The French file lacks this whole section, not just one key. No LANG/en.xml was written, so
    // the text comes from the library.
    EXPECT_EQ(table.GetText("KW53BS", "CRDS_GENERAL_TAB1").GetString(), English("KW53BS", "CRDS_GENERAL_TAB1"));
    // Told once, by the load; lookups leave the message as it is.
    const std::string strError = table.GetErrorText().GetString();
    EXPECT_NE(strError.find(Path("LANG/fr.xml") + " lacks "), std::string::npos) << strError;
    // The returned text does not matter here; the call is made to see whether a failed lookup
    // changes the message.
    table.GetText("CmnCls", "NO_SUCH_KEY");
    EXPECT_EQ(table.GetErrorText().GetString(), strError);
}

// A translated text whose conversions differ from the English text would
// make a caller that formats it read the wrong argument: English is shown.
TEST_F(LangTextTest, TranslatedPlaceholdersMustMatchTheEnglishOnes) {
    const std::string strEnglish = English("KW53csv", "CRDS_ERR_MEMORYNO");
    // The rows below are built around a single %d, so they mean nothing if the English text holds
    // anything else.
    ASSERT_EQ(strEnglish, "Record %d: ");
    struct FormatCase {
        const char* pszFrench;
        // Whether the French text is shown; if not, the English one is expected in its place.
        bool bTaken;
    } const cases[] = {
        {"Fiche %d : ", true},
        {"Fiche %-5d : ", true},     // flags and widths change no argument
        {"100%% fiche %d", true},    // a literal percent sign
        {"Fiche %s : ", false},      // a text where the caller passes a number
        {"Fiche %d %d", false},
        {"Fiche : ", false},
        {"Fiche %ld", false},
        {"Fiche %n", false},
        {"Fiche %1$d", false},
        {"Fiche %*d", false},
        {"Fiche %", false},
    };
    for (const FormatCase& c : cases) {
        // Writes the same file anew for each row, and the new table below reads it afresh.
        WriteFile("LANG/fr.xml", std::string("<texts><section name=\"KW53csv\"><text key=\"CRDS_ERR_MEMORYNO\">") +
                                     c.pszFrench + "</text></section></texts>");
        CLangTextTable table;
        // A refused text does not make the language fail; only that one text is replaced.
        EXPECT_TRUE(table.SetLanguage("fr")) << c.pszFrench;
        EXPECT_EQ(table.GetText("KW53csv", "CRDS_ERR_MEMORYNO").GetString(), c.bTaken ? c.pszFrench : strEnglish)
            << c.pszFrench;
        const std::string strError = table.GetErrorText().GetString();
        // Compares two truth values, so it checks both ways: a refused text must be named in the
        // message, and an accepted one must not be.
        EXPECT_EQ(strError.find("placeholders unlike English in 1 text (KW53csv/CRDS_ERR_MEMORYNO)") !=
                      std::string::npos,
                  !c.bTaken)
            << c.pszFrench << ": " << strError;
    }
    // The data root's own English file is held to the built-in one alike.
    WriteFile("LANG/en.xml",
              "<texts><section name=\"KW53csv\"><text key=\"CRDS_ERR_MEMORYNO\">Row %s</text></section></texts>");
    CLangTextTable table;
    table.SetLanguage("en");
    // "Row %s" asks for a text where English has a number, so the built-in wording is shown
    // instead of the file's.
    EXPECT_EQ(table.GetText("KW53csv", "CRDS_ERR_MEMORYNO").GetString(), strEnglish);
}

int CountOf(const std::string& str, const char* pszPart) {
    int n = 0;
    // The search goes on one character after each hit. In "Record %d: " the "%d" is found at 7,
    // the next search from 8 finds none, and the count is 1.
    for (std::size_t at = str.find(pszPart); at != std::string::npos; at = str.find(pszPart, at + 1)) ++n;
    return n;
}

// Texts used as formats hold exactly the placeholder their caller passes.
TEST(ShippedEnglish, FormatTextsHoldTheirCallersPlaceholder) {
    CLangTextTable table;
    // KW53_SOURCE_DIR has to be defined by the build as a string.
    const std::string strFile = std::string(KW53_SOURCE_DIR) + "/data/lang/en.xml";
    ASSERT_TRUE(table.LoadLanguage(strFile.c_str())) << table.GetErrorText().GetString();
    // An empty message means that no English text is lacking and no placeholder differs.
    EXPECT_STREQ(table.GetErrorText(), "") << "the built-in texts are the shipped file";
    struct FormatCase {
        const char* pszSection;
        const char* pszKey;
        const char* pszPlaceholder;
    } const formats[] = {
        {"KW53csv", "CRDS_ERR_MEMORYNO", "%d"},
        {"KW53crp", "CRDS_PROMPT_OVERWRITE", "%s"},
        {"KW53crp", "CRDS_WRN_NOTHERMALPOP", "%s"},
        {"KW53crp", "CRDS_MSG_C_DELETETHERMALPOP", "%s"},
    };
    for (const FormatCase& f : formats) {
        const std::string str = table.GetText(f.pszSection, f.pszKey).GetString();
        // Counting the bare percent sign as well rules out a second conversion of another kind:
        // "%d %s" has one "%d" but two signs. An escaped "%%" would fail here too.
        EXPECT_EQ(CountOf(str, "%"), 1) << f.pszKey << ": " << str;
        EXPECT_EQ(CountOf(str, f.pszPlaceholder), 1) << f.pszKey << ": " << str;
    }
}

}  // namespace
