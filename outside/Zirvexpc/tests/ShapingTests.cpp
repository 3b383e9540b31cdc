// Shaping into the register's presentation forms: the joining forms of a
// word, the lam-alef ligatures and their blank, and a format that is safe to
// apply to its own result.
#include <gtest/gtest.h>

#include <string>

#include "ZirvexTestText.h"

namespace {

struct FORMATTED {
    int nCode;
    std::string strText;
};

FORMATTED Format(const std::string& strIbm864, int nMode = ZIRVEX_FORMAT_REGISTER) {
    char szOut[ZIRVEX_OUT_SIZE];
    const int nCode = Zirvex_Format_Ibm864(strIbm864.c_str(), szOut, nMode);
    return {nCode, szOut};
}

struct SHAPED {
    const char* pszWhat;
    const char16_t* pszWord;
    const char* pszIbm864;
};

// The bytes are those of the published IBM 864 table for the form each
// letter takes; IBM 864 keeps one glyph for some pairs of forms (BEH final
// is shown with the isolated glyph 0xA9, LAM medial with the initial 0xE4).
const SHAPED kShaped[] = {
    {"initial, medial, medial, final", u"\u062D\u0644\u064A\u0628", "\xCD\xE4\xEA\xA9"},                  // milk
    {"AIN isolated", u"\u0639", "\xDF"},
    {"AIN initial", u"\u0639\u064A\u0646", "\xD9\xEA\xF2"},
    {"AIN medial", u"\u0633\u0639\u0631", "\xD3\xEC\xD1"},
    {"AIN final", u"\u0628\u064A\u0639", "\xC8\xEA\xC5"},
    {"GHAIN in its four forms", u"\u063A \u063A\u063A\u063A", "\xEE\x20\xDA\xF7\xED"},
    {"two words", u"\u062E\u0628\u0632 \u0623\u0628\u064A\u0636", "\xCE\xC8\xD2\x20\xC3\xC8\xEA\xEB"},  // white bread
    {"lam-alef final, freed blank at the end", u"\u0633\u0644\u0627\u0645", "\xD3\x9E\xEF\x20"},
    {"lam-alef isolated", u"\u0644\u0627", "\x9D\x20"},
    {"lam-alef with hamza", u"\u0627\u0644\u0623\u0645\u0644", "\xC7\x99\xE5\xFB\x20"},
    {"lam-alef with madda", u"\u0644\u0622", "\xF9\x20"},
    {"lam-alef from the sample data", u"\u0634\u0648\u0643\u0648\u0644\u0627\u062A\u0629", "\xD4\xE8\xE3\xE8\x9D\xCA\xC9\x20"},
    {"shadda between lam and alef: no ligature", u"\u062D\u0644\u0651\u0627\u0642", "\xCD\xE4\xF0\xA8\xF8"},
    {"shadda on a letter that joins", u"\u0645\u062D\u0645\u0651\u062F", "\xE5\xCD\xE5\xF0\xCF"},
    {"tatweel joins", u"\u0640\u0639\u0640", "\xE0\xEC\xE0"},
    {"Latin and digits untouched", u"PLU 12 \u062C\u0628\u0646", "PLU 12 \xCC\xC8\xF2"},
};

class ZirvexShaping : public ::testing::Test {
protected:
    void TearDown() override { Zirvex_Format_SetRevSpaceFlag(0); }
};

}  // namespace

TEST_F(ZirvexShaping, PackedWordsTakeTheirJoiningForms) {
    for (const SHAPED& shaped : kShaped) {
        SCOPED_TRACE(shaped.pszWhat);
        const ZIRVEX_RESULT packed = PackField(Win1256(shaped.pszWord));
        EXPECT_EQ(packed.nCode, ZIRVEX_OK);
        EXPECT_EQ(HexBytes(packed.strText), HexBytes(shaped.pszIbm864));
    }
}

TEST_F(ZirvexShaping, FormatOfItsOwnResultChangesNothing) {
    const char* const kRegisterTexts[] = {
        "\xC8\xC8\xC8",          // three initial BEH as a register may hold them
        "\xD3\x9E\xEF",          // a ligature without its blank
        "\x9D\x9D\x20",          // two ligatures, one blank
        "\x20\x9D\x20\xA8",      // blank on both sides
        "\xF0\xF1\xE0\xF0",      // shadda in both forms
        "\xB1\xB2 \xA9\xC8 ABC",  // Arabic-Indic digits, Latin
        "\x85\x86\xFE",          // box drawing and the block
        "",
    };
    for (int nFlag : {0, 1}) {
        Zirvex_Format_SetRevSpaceFlag(nFlag);
        for (const char* pszText : kRegisterTexts) {
            SCOPED_TRACE(HexBytes(pszText) + (nFlag ? " reverse space" : ""));
            const FORMATTED once = Format(pszText);
            ASSERT_EQ(once.nCode, ZIRVEX_OK);
            const FORMATTED twice = Format(once.strText);
            ASSERT_EQ(twice.nCode, ZIRVEX_OK);
            EXPECT_EQ(HexBytes(twice.strText), HexBytes(once.strText));
        }
    }
}

TEST_F(ZirvexShaping, FreedBlanksGoToTheEndOrWithTheReverseSpaceFlagToTheStart) {
    struct PLACED {
        const char16_t* pszWord;
        const char* pszAfter;
        const char* pszBefore;
    } const kPlaced[] = {
        {u"\u0633\u0644\u0627\u0645", "\xD3\x9E\xEF\x20", "\x20\xD3\x9E\xEF"},
        {u"\u0644\u0627\u0644\u0627", "\x9D\x9D\x20\x20", "\x20\x20\x9D\x9D"},
        {u"\u0644\u0627 x", "\x9D\x20x\x20", "\x20\x9D\x20x"},
        {u"  \u0644\u0627 x  ", "  \x9D\x20x\x20\x20\x20", "\x20\x20\x20\x9D\x20x\x20\x20"},
    };
    for (const PLACED& placed : kPlaced) {
        const std::string strWord = Win1256(placed.pszWord);
        SCOPED_TRACE(HexBytes(strWord));
        for (int nFlag : {0, 1}) {
            Zirvex_Format_SetRevSpaceFlag(nFlag);
            const ZIRVEX_RESULT packed = PackField(strWord);
            ASSERT_EQ(packed.nCode, ZIRVEX_OK);
            EXPECT_EQ(HexBytes(packed.strText), HexBytes(nFlag ? placed.pszBefore : placed.pszAfter));
            const ZIRVEX_RESULT unpacked = UnpackField(packed.strText);
            ASSERT_EQ(unpacked.nCode, ZIRVEX_OK);
            EXPECT_EQ(HexBytes(unpacked.strText), HexBytes(strWord));
        }
    }
}

// Texts as the register writes them: a ligature takes one cell and has no
// freed blank beside it, so a blank after it is a real one.
TEST_F(ZirvexShaping, RegisterBlankAfterALigatureIsKeptWhenTheFieldIsPadded) {
    struct REGISTER_TEXT {
        const char* pszWhat;
        std::string strIbm864;
        std::string strWin1256;
    } const kTexts[] = {
        {"padded field: the blank comes from the padding", "\x9D\x20\xD4\xEA\xC1\x20\x20",
         "\xE1\xC7\x20\xD4\xED\xC1\x20"},
        {"two ligatures, enough padding", "\x9D\x20\x9D\x20\x20", "\xE1\xC7\x20\xE1\xC7"},
        {"full field: only the blank after it is left", "\x9D\x20\xD4\xEA\xC1", "\xE1\xC7\xD4\xED\xC1"},
        {"no blank at all: one byte more", "\x9D\xD4\xEA\xC1", "\xE1\xC7\xD4\xED\xC1"},
    };
    for (const REGISTER_TEXT& text : kTexts) {
        SCOPED_TRACE(text.pszWhat);
        const ZIRVEX_RESULT unpacked = UnpackField(text.strIbm864);
        ASSERT_EQ(unpacked.nCode, ZIRVEX_OK);
        EXPECT_EQ(HexBytes(unpacked.strText), HexBytes(text.strWin1256));
    }
    // Packed again the words stay apart, the letters in this library's forms
    // (YEH before HAMZA is final, 0xF6, where the register wrote 0xEA).
    EXPECT_EQ(HexBytes(PackField("\xE1\xC7\x20\xD4\xED\xC1\x20").strText), HexBytes("\x9D\x20\xD4\xF6\xC1\x20\x20"));
}

TEST_F(ZirvexShaping, FormatFailuresHaveTheirOwnCodes) {
    char szOut[ZIRVEX_OUT_SIZE] = "x";
    EXPECT_EQ(Zirvex_Format_Ibm864(nullptr, szOut, ZIRVEX_FORMAT_REGISTER), ZIRVEX_E_NULLPOINTER);
    EXPECT_EQ(szOut[0], '\0');
    EXPECT_EQ(Zirvex_Format_Ibm864("A", nullptr, ZIRVEX_FORMAT_REGISTER), ZIRVEX_E_NULLPOINTER);
    for (int nMode : {0, 2, -1}) {
        SCOPED_TRACE(nMode);
        EXPECT_EQ(Format("\xC8", nMode).nCode, ZIRVEX_E_BADMODE);
    }
    EXPECT_EQ(Format("\xC8\xFF").nCode, ZIRVEX_E_UNDEFINED);
    EXPECT_EQ(Format(std::string(ZIRVEX_MAX_TEXT + 1, 'A')).nCode, ZIRVEX_E_TOOLONG);
    // The longest text with a ligature that has no blank would need one
    // byte more than the buffer holds.
    EXPECT_EQ(Format(std::string(ZIRVEX_MAX_TEXT - 1, 'A') + "\x9D").nCode, ZIRVEX_E_TOOLONG);
    EXPECT_EQ(Format(std::string(ZIRVEX_MAX_TEXT - 2, 'A') + "\x9D").strText,
              std::string(ZIRVEX_MAX_TEXT - 2, 'A') + "\x9D\x20");
}
