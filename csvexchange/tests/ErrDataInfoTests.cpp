// The import error list: numbered lines in the order added, totals that
// count the lines fetched, and a memory-number text that is never trusted
// as a printf format.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KW53csv/CErrDataInfo.h"
#include "KW53rdl/LangText.h"
#include "files/tempdir.h"

namespace {

using TYPE = CErrDataInfo::DataErrTypetag;

// nType is a plain int so that a case can pass a kind the list does not know, such as 9. An
// nMemoryNo of 0 leaves the record text out of the line.
struct ENTRY {
    int nType;
    int nMemoryNo;
    const char* pszText1;
    const char* pszText2;
    const char* pszData;
};

// lines holds one expected line for each entry, an empty one included; the two totals are those
// after the last line has been fetched.
struct LIST_CASE {
    const char* pszName;
    std::vector<ENTRY> entries;
    std::vector<std::string> lines;
    int nErrors;
    int nWarnings;
};

class ErrListTest : public ::testing::TestWithParam<LIST_CASE> {};

TEST_P(ErrListTest, GivesTheLinesThenEmptyForEver) {
    const LIST_CASE& c = GetParam();
    CErrDataInfo list;
    for (const ENTRY& e : c.entries)
        list.AddErrData(static_cast<TYPE>(e.nType), e.nMemoryNo, e.pszText1, e.pszText2, e.pszData);
    EXPECT_EQ(list.GetErrCnt(), 0) << "nothing fetched yet";
    EXPECT_EQ(list.GetWarningCnt(), 0);
    std::vector<std::string> lines;
    // Fetches by the number of entries and not up to the first empty line, because an entry can
    // itself give an empty line, as the last one of EmptyTextsAddNothing does.
    for (std::size_t i = 0; i < c.entries.size(); ++i) lines.push_back(list.GetNextErrMsg().GetString());
    EXPECT_EQ(lines, c.lines);
    // Asks twice past the end: the list must neither start again nor count anything further.
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(list.GetNextErrMsg().IsEmpty());
        EXPECT_EQ(list.GetErrCnt(), c.nErrors);
        EXPECT_EQ(list.GetWarningCnt(), c.nWarnings);
    }
}

// Kinds 0 and 2 are errors, 1 is a warning, and 3 is plain text without prefix, number or count.
// Errors and warnings share one numbering, so a warning after error 001 is 002. Each non-empty
// text is followed by a blank, the data is not. Kind 9 uses up a number but enters neither total.
INSTANTIATE_TEST_SUITE_P(
    Cases, ErrListTest,
    ::testing::Values(
        LIST_CASE{"Empty", {}, {}, 0, 0},
        LIST_CASE{"TextLinesAreNotNumbered",
                  {{0, 0, "a", "", ""}, {3, 0, "note", "", ""}, {1, 0, "b", "", ""}},
                  {"Error: 001 a ", "note ", "Warning: 002 b "},
                  1,
                  1},
        LIST_CASE{"EveryPart",
                  {{2, 12, "first", "second", "0012,\"X\""}},
                  {"Error: 001 Record 12: first second Data: 0012,\"X\""},
                  1,
                  0},
        LIST_CASE{"EmptyTextsAddNothing",
                  {{0, 0, "", "", ""}, {1, 7, "", "", "d"}, {3, 0, "", "", ""}},
                  {"Error: 001 ", "Warning: 002 Record 7: Data: d", ""},
                  1,
                  1},
        LIST_CASE{"UnknownKindIsNumberedWithoutPrefixAndNotCounted",
                  {{9, 0, "x", "", ""}, {0, 0, "y", "", ""}},
                  {"001 x ", "Error: 002 y "},
                  1,
                  0},
        LIST_CASE{"NumbersGrowPastThreeDigits",
                  std::vector<ENTRY>(1000, ENTRY{1, 0, "w", "", ""}),
                  [] {
                      std::vector<std::string> lines;
                      for (int i = 1; i <= 1000; ++i) {
                          char szLine[32];
                          // The width of 3 is a minimum: 7 gives 007, and 1000 keeps its four
                          // digits. The longest line has 16 characters and fits the buffer.
                          std::snprintf(szLine, sizeof szLine, "Warning: %03d w ", i);
                          lines.push_back(szLine);
                      }
                      return lines;
                  }(),
                  0,
                  1000}),
    [](const ::testing::TestParamInfo<LIST_CASE>& info) { return std::string(info.param.pszName); });

// Two errors are in the list, but after one fetch the total is 1. The warning added between
// fetches still queues behind the second error and gets number 003, so adding and fetching may be
// mixed.
TEST(ErrList, TotalsCountOnlyTheLinesFetched) {
    CErrDataInfo list;
    list.AddErrData(CErrDataInfo::DATAERR_ERROR, 0, "a", "", "");
    list.AddErrData(CErrDataInfo::DATAERR_ERROR2, 0, "b", "", "");
    list.GetNextErrMsg();
    EXPECT_EQ(list.GetErrCnt(), 1);
    list.AddErrData(CErrDataInfo::DATAERR_WARNING, 0, "c", "", "");
    EXPECT_EQ(list.GetNextErrMsg(), "Error: 002 b ");
    EXPECT_EQ(list.GetNextErrMsg(), "Warning: 003 c ");
    EXPECT_EQ(list.GetErrCnt(), 2);
    EXPECT_EQ(list.GetWarningCnt(), 1);
}

// The memory-number text as the language table holds it for the length of
// a test; the English texts come back afterwards.
class MemoryNoText {
public:
    explicit MemoryNoText(const char* pszText) {
        CLangTextTable::Current().GetText("KW53csv", "CRDS_ERR_MEMORYNO");
        CLangTextTable::Current().SetText("KW53csv", "CRDS_ERR_MEMORYNO", pszText);
    }
    // Puts back a fixed text and not the one found before, so it has to match the English text for
    // this key, which other tests here expect as "Record 7: ".
    ~MemoryNoText() { CLangTextTable::Current().SetText("KW53csv", "CRDS_ERR_MEMORYNO", "Record %d: "); }
};

// SetText puts the text straight into the table, so the list itself has to cope with placeholders
// that do not fit its single number.
TEST(ErrList, AMemoryNumberTextWithOtherPlaceholdersIsNeverAFormat) {
    struct TEXT_CASE {
        const char* pszText;
        const char* pszLine;
    };
    // A text with a foreign or second placeholder is shown as it stands, with the number and a
    // blank added: "Rec %s: " with 12 gives "Rec %s: 12 ". With %05d the number is filled in as
    // 00012 and the doubled percent sign becomes one.
    const TEXT_CASE cases[] = {
        {"Rec %s: ", "Error: 001 Rec %s: 12 x "},
        {"Rec %d of %d: ", "Error: 001 Rec %d of %d: 12 x "},
        {"Rec %n: ", "Error: 001 Rec %n: 12 x "},
        {"Rec %ld: ", "Error: 001 Rec %ld: 12 x "},
        {"Rec %*d: ", "Error: 001 Rec %*d: 12 x "},
        {"Rec %999d: ", "Error: 001 Rec %999d: 12 x "},
        {"Rec: ", "Error: 001 Rec: 12 x "},
        {"Rec %05d (100%%): ", "Error: 001 Rec 00012 (100%): x "},
        {"Nr. %i: ", "Error: 001 Nr. 12: x "},
    };
    for (const TEXT_CASE& c : cases) {
        // Ends with each pass of the loop, so the normal text is back before the next case sets
        // its own.
        MemoryNoText text(c.pszText);
        CErrDataInfo list;
        list.AddErrData(CErrDataInfo::DATAERR_ERROR, 12, "x", "", "");
        EXPECT_EQ(list.GetNextErrMsg(), c.pszLine) << c.pszText;
    }
}

TEST(ErrList, ATranslationWithOtherPlaceholdersIsReplacedByEnglishAtLoad) {
    plat::test::TempDir dir;
    // The first translation has %s where the English text has %d and must be turned down; the
    // second has no placeholder and must be taken.
    dir.Write("xx.xml",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<texts language=\"xx\"><section name=\"KW53csv\">"
              "<text key=\"CRDS_ERR_MEMORYNO\">Satz %s: </text>"
              "<text key=\"CRDS_ERR_IMPERROR\">Fehler: </text>"
              "</section></texts>\n");
    // The language table is shared by the tests of this program, so English is loaded again by a
    // destructor, which also runs if an exception ends the test. It is declared before the other
    // language is loaded.
    struct ENGLISH_AGAIN {
        ~ENGLISH_AGAIN() { CLangTextTable::Current().LoadLanguage(KW53_SOURCE_DIR "/data/lang/en.xml"); }
    } englishAgain;
    CLangTextTable::Current().LoadLanguage(dir.File("xx.xml").c_str());
    // The rejected key has to be named in the error text, so that a translator can find it.
    EXPECT_NE(CLangTextTable::Current().GetErrorText().Find("CRDS_ERR_MEMORYNO"), -1)
        << CLangTextTable::Current().GetErrorText().GetString();
    CErrDataInfo list;
    list.AddErrData(CErrDataInfo::DATAERR_ERROR, 3, "", "", "");
    // The German prefix next to the English record text shows that the one bad text was replaced
    // and the rest of the translation kept.
    EXPECT_EQ(list.GetNextErrMsg(), "Fehler: 001 Record 3: ");
}

}  // namespace
