// The conversions against the published Windows-1256 and IBM 864 tables:
// known bytes, the characters one side cannot hold, and the failures.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ZirvexTestText.h"

namespace {

struct CONVERTED {
    int nCode;
    std::string strText;
    int nLength;
};

// The length starts at -1, which no call should leave behind, so an unwritten outLength shows up.
// The buffer is not cleared first: building the string from it relies on the call ending its
// output with a zero, on failure too.
CONVERTED Convert(ZIRVEX_PFN_CONVERT pfnConvert, const std::string& strIn) {
    char szOut[ZIRVEX_OUT_SIZE];
    int nLength = -1;
    const int nCode = pfnConvert(strIn.c_str(), szOut, &nLength);
    return {nCode, szOut, nLength};
}

// A row has to hold in both directions, so pszIbm864 must be the very byte that the conversion
// writes. Another form of the same letter would pass on the way back only.
struct KNOWN_BYTES {
    const char* pszWhat;
    const char16_t* pszUnicode;
    const char* pszWin1256;
    const char* pszIbm864;  // unformatted: each letter in the one form the table maps it to
};

// The same value can mean different things on the two sides: 0xD7 is the multiplication sign in
// Windows-1256 but TAH in IBM 864. In the last row three controls change places in a ring: 0x1A
// becomes 0x7F, 0x1C becomes 0x1A and 0x7F becomes 0x1C.
const KNOWN_BYTES kKnownBytes[] = {
    {"ALEF U+0627", u"\u0627", "\xC7", "\xC7"},
    {"ALEF WITH MADDA U+0622", u"\u0622", "\xC2", "\xC2"},
    {"ALEF WITH HAMZA ABOVE U+0623", u"\u0623", "\xC3", "\xC3"},
    {"HAMZA U+0621", u"\u0621", "\xC1", "\xC1"},
    {"BEH U+0628", u"\u0628", "\xC8", "\xC8"},
    {"TEH MARBUTA U+0629", u"\u0629", "\xC9", "\xC9"},
    {"TAH U+0637", u"\u0637", "\xD8", "\xD7"},
    {"AIN U+0639", u"\u0639", "\xDA", "\xD9"},
    {"FEH U+0641", u"\u0641", "\xDD", "\xE1"},
    {"LAM U+0644", u"\u0644", "\xE1", "\xE4"},
    {"MEEM U+0645", u"\u0645", "\xE3", "\xE5"},
    {"ALEF MAKSURA U+0649", u"\u0649", "\xEC", "\xE9"},
    {"YEH U+064A", u"\u064A", "\xED", "\xFD"},
    {"SHADDA U+0651", u"\u0651", "\xF8", "\xF1"},
    {"TATWEEL U+0640", u"\u0640", "\xDC", "\xE0"},
    {"ARABIC COMMA U+060C", u"\u060C", "\xA1", "\xAC"},
    {"ARABIC SEMICOLON U+061B", u"\u061B", "\xBA", "\xBB"},
    {"ARABIC QUESTION MARK U+061F", u"\u061F", "\xBF", "\xBF"},
    {"MULTIPLICATION SIGN", u"\u00D7", "\xD7", "\xDE"},
    {"DIVISION SIGN", u"\u00F7", "\xF7", "\xDD"},
    {"DEGREE SIGN", u"\u00B0", "\xB0", "\x80"},
    {"ONE HALF", u"\u00BD", "\xBD", "\x94"},
    {"NO-BREAK SPACE", u"\u00A0", "\xA0", "\xA0"},
    {"PERCENT SIGN stays ASCII", u"%", "%", "%"},
    {"ASCII letters, digits and signs", u"PLU 01 (1.5L) #7 +/-", "PLU 01 (1.5L) #7 +/-", "PLU 01 (1.5L) #7 +/-"},
    {"controls swapped as the tables say", u"\x1A\x1C\x7F", "\x1A\x1C\x7F", "\x7F\x1A\x1C"},
};

}  // namespace

TEST(ZirvexCodePage, KnownBytesMapBothWays) {
    for (const KNOWN_BYTES& known : kKnownBytes) {
        SCOPED_TRACE(known.pszWhat);
        // Holds the test's own Win1256 helper against the row, so a slip in either the Unicode or
        // the Windows column shows apart from a conversion error.
        EXPECT_EQ(HexBytes(Win1256(known.pszUnicode)), HexBytes(known.pszWin1256));
        const CONVERTED to864 = Convert(&Zirvex_Win1256_to_Ibm864, known.pszWin1256);
        EXPECT_EQ(to864.nCode, ZIRVEX_OK);
        EXPECT_EQ(HexBytes(to864.strText), HexBytes(known.pszIbm864));
        EXPECT_EQ(to864.nLength, static_cast<int>(to864.strText.size()));
        // Starts from the row's bytes and not from the result above, so a failure one way does not
        // spoil the check of the other.
        const CONVERTED to1256 = Convert(&Zirvex_Ibm864_to_Win1256, known.pszIbm864);
        EXPECT_EQ(to1256.nCode, ZIRVEX_OK);
        EXPECT_EQ(HexBytes(to1256.strText), HexBytes(known.pszWin1256));
    }
}

// These go one way only, since a conversion from the PC writes a single form for each letter. In
// the row 0x9D 0x20 the ligature opens into lam and alef and uses up the blank after it, so two
// bytes stay two: 0xE1 0xC7.
TEST(ZirvexCodePage, EveryPresentationFormOfALetterReadsBackAsTheLetter) {
    // BEH: isolated 0xA9, initial 0xC8; AIN: isolated, final, initial,
    // medial; the lam-alef ligatures (isolated and final) with their blank.
    struct FORMS {
        const char* pszIbm864;
        const char* pszWin1256;
    } const kForms[] = {
        {"\xA9", "\xC8"},         {"\xC8", "\xC8"},         {"\xDF", "\xDA"},         {"\xC5", "\xDA"},
        {"\xD9", "\xDA"},         {"\xEC", "\xDA"},         {"\x9D\x20", "\xE1\xC7"}, {"\x9E\x20", "\xE1\xC7"},
        {"\x99\x20", "\xE1\xC3"}, {"\xF9\x20", "\xE1\xC2"}, {"\xF0", "\xF8"},         {"\xA8", "\xC7"},
    };
    for (const FORMS& form : kForms) {
        SCOPED_TRACE(HexBytes(form.pszIbm864));
        const CONVERTED to1256 = Convert(&Zirvex_Ibm864_to_Win1256, form.pszIbm864);
        EXPECT_EQ(to1256.nCode, ZIRVEX_OK);
        EXPECT_EQ(HexBytes(to1256.strText), HexBytes(form.pszWin1256));
    }
}

TEST(ZirvexCodePage, Win1256CharactersIbm864CannotHoldAreRefused) {
    // What IBM 864 has no place for, or holds only as another character:
    // the Persian and Urdu letters, the Latin letters with accents, the
    // tashkeel but shadda, ALEF WITH HAMZA BELOW (IBM 864 would make it a
    // plain alef), typographic signs, and the direction marks.
    std::set<int> expected;
    // These 32 bytes and the 40 listed below make 72, which leaves 183 of the 255 to make the
    // round trip. The sets are compared whole at the end, so a byte newly accepted fails the test
    // just as one newly refused does.
    for (int b = 0x80; b <= 0x9F; ++b) expected.insert(b);
    for (int b : {0xA5, 0xA7, 0xA8, 0xA9, 0xAA, 0xAE, 0xAF, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB8, 0xB9, 0xBE, 0xC0,
                  0xC5, 0xE0, 0xE2, 0xE7, 0xE8, 0xE9, 0xEA, 0xEB, 0xEE, 0xEF, 0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5,
                  0xF6, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF})
        expected.insert(b);

    std::set<int> refused;
    for (int b = 0x01; b <= 0xFF; ++b) {
        // Between two letters, so that every byte is also shaped in a word.
        const std::string strText = std::string("\xC8") + static_cast<char>(b) + "\xC8";
        const ZIRVEX_RESULT packed = PackField(strText);
        if (packed.nCode == ZIRVEX_E_NOMAPPING) {
            refused.insert(b);
            EXPECT_EQ(packed.strText, "") << "a refused text leaves no output";
            continue;
        }
        SCOPED_TRACE(HexBytes(strText));
        // Any code but ZIRVEX_E_NOMAPPING ends the test here, before the sets are compared, so a
        // different failure cannot pass as a refusal.
        ASSERT_EQ(packed.nCode, ZIRVEX_OK);
        const ZIRVEX_RESULT unpacked = UnpackField(packed.strText);
        ASSERT_EQ(unpacked.nCode, ZIRVEX_OK);
        // The neighbours are BEH, so no lam-alef pair can arise whatever the byte is; ligatures
        // need tests of their own.
        EXPECT_EQ(HexBytes(unpacked.strText), HexBytes(strText));
    }
    EXPECT_EQ(refused, expected);
}

TEST(ZirvexCodePage, Ibm864BytesWithoutAPlaceOnThePcFail) {
    // Two sets, because the failures come from different sides: undefined means the IBM 864 byte
    // has no character, nomapping that it has one which Windows-1256 cannot hold.
    std::set<int> undefined, nomapping;
    for (int b = 0x01; b <= 0xFF; ++b) {
        // The loop starts at 0x01 since a zero would end the text and leave it empty.
        const CONVERTED to1256 = Convert(&Zirvex_Ibm864_to_Win1256, std::string(1, static_cast<char>(b)));
        if (to1256.nCode == ZIRVEX_E_UNDEFINED) undefined.insert(b);
        if (to1256.nCode == ZIRVEX_E_NOMAPPING) nomapping.insert(b);
        if (to1256.nCode != ZIRVEX_OK) {
            EXPECT_EQ(to1256.strText, "");
            // Convert began with -1, so a 0 here proves that the failing call wrote the length
            // itself.
            EXPECT_EQ(to1256.nLength, 0);
        }
    }
    // Not in IBM 864 at all.
    EXPECT_EQ(undefined, (std::set<int>{0x9B, 0x9C, 0xA6, 0xA7, 0xFF}));
    // Signs and box drawing that Windows-1256 lacks.
    std::set<int> expected{0x96, 0x9F, 0xFE};
    // Adds 17 bytes to the three above, 20 in all.
    for (int b = 0x82; b <= 0x92; ++b) expected.insert(b);
    EXPECT_EQ(nomapping, expected);
}

// Digits do not make a round trip: 0xB3 becomes ASCII 3, and an ASCII 3 from the PC stays ASCII in
// IBM 864, as the row with PLU 01 shows.
TEST(ZirvexCodePage, ArabicIndicDigitsFromTheRegisterBecomeAsciiDigits) {
    const CONVERTED to1256 = Convert(&Zirvex_Ibm864_to_Win1256, "\xB0\xB1\xB2\xB3\xB4\xB5\xB6\xB7\xB8\xB9");
    EXPECT_EQ(to1256.nCode, ZIRVEX_OK);
    EXPECT_EQ(to1256.strText, "0123456789");
}

TEST(ZirvexCodePage, FailuresHaveTheirOwnCodes) {
    char szOut[ZIRVEX_OUT_SIZE];
    int nLength = 7;
    // The letter A is one byte on both sides, so the result is as long as the input and the two
    // texts sit exactly on either side of the limit.
    const std::string strLongest(ZIRVEX_MAX_TEXT, 'A');
    const std::string strTooLong(ZIRVEX_MAX_TEXT + 1, 'A');
    for (ZIRVEX_PFN_CONVERT pfnConvert : {&Zirvex_Win1256_to_Ibm864, &Zirvex_Ibm864_to_Win1256}) {
        // The outputs that were given must be emptied even though there was no input to read.
        EXPECT_EQ(pfnConvert(nullptr, szOut, &nLength), ZIRVEX_E_NULLPOINTER);
        EXPECT_EQ(szOut[0], '\0');
        EXPECT_EQ(nLength, 0);
        EXPECT_EQ(pfnConvert("A", nullptr, &nLength), ZIRVEX_E_NULLPOINTER);
        EXPECT_EQ(pfnConvert("A", szOut, nullptr), ZIRVEX_E_NULLPOINTER);
        EXPECT_EQ(Convert(pfnConvert, strLongest).nCode, ZIRVEX_OK);
        const CONVERTED tooLong = Convert(pfnConvert, strTooLong);
        EXPECT_EQ(tooLong.nCode, ZIRVEX_E_TOOLONG);
        EXPECT_EQ(tooLong.nLength, 0);
    }
    EXPECT_EQ(Convert(&Zirvex_Win1256_to_Ibm864, Win1256(u"\u067E")).nCode, ZIRVEX_E_NOMAPPING);
    // One bad byte refuses the whole text, including the good letter before it.
    EXPECT_EQ(Convert(&Zirvex_Ibm864_to_Win1256, "A\xFF").nCode, ZIRVEX_E_UNDEFINED);
}

TEST(ZirvexCodePage, LigatureWithoutItsBlankGrowsByOneOnThePc) {
    // A register text that was not shaped here may hold a ligature with no
    // blank beside it; lam and alef then take one byte more, and a text that
    // is already the longest fails.
    EXPECT_EQ(Convert(&Zirvex_Ibm864_to_Win1256, "\xD3\x9E\xEF").strText, "\xD3\xE1\xC7\xE3");
    // The input is exactly ZIRVEX_MAX_TEXT bytes and passes the first length check; the ligature
    // then opens into two letters, and the result is one byte over.
    const std::string strFull = std::string(ZIRVEX_MAX_TEXT - 1, 'A') + "\x9D";
    EXPECT_EQ(Convert(&Zirvex_Ibm864_to_Win1256, strFull).nCode, ZIRVEX_E_TOOLONG);
}

TEST(ZirvexRefusedChar, NamesTheCharacterThatStopsAConversion) {
    const ZIRVEX_PFN_FINDREFUSEDCHAR pfnFind = LoadedZirvex().pfnFindRefusedChar;
    // Stops the test at once, as the calls below go through this pointer.
    ASSERT_NE(pfnFind, nullptr);
    // Offsets count bytes from 0, and direction 0 is from the PC to the register. The first text
    // is written as two literals because c is a hex digit and would otherwise be read as part of
    // the escape before it.
    const struct {
        const char* pszWhat;
        const char* pszIn;
        int nDirection;
        int nCode;
        int nOffset;
        int nCodePoint;
        const char* pszName;
    } kCases[] = {
        {"alef with hamza below", "ab\xC5" "c", 0, ZIRVEX_E_NOMAPPING, 2, 0x0625, "ARABIC LETTER ALEF WITH HAMZA BELOW"},
        {"fatha", "\xE3\xF3", 0, ZIRVEX_E_NOMAPPING, 1, 0x064E, "ARABIC FATHA"},
        {"euro sign", "5\x80", 0, ZIRVEX_E_NOMAPPING, 1, 0x20AC, "EURO SIGN"},
        {"a byte IBM 864 does not define", "A\x9B", 1, ZIRVEX_E_UNDEFINED, 1, -1, ""},
        {"almost equal to", "\x96", 1, ZIRVEX_E_NOMAPPING, 0, 0x2248, "ALMOST EQUAL TO"},
        {"nothing refused", "abc \xC7", 0, ZIRVEX_OK, -1, -1, ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszWhat);
        // The starting values match no expected result, so an output that the call forgets to
        // write fails, also in the row where nothing is refused and -1, -1 and an empty name are
        // due.
        int nOffset = 7, nCodePoint = 7;
        char szName[64] = "x";
        EXPECT_EQ(pfnFind(c.pszIn, c.nDirection, &nOffset, &nCodePoint, szName, sizeof szName), c.nCode);
        EXPECT_EQ(nOffset, c.nOffset);
        EXPECT_EQ(nCodePoint, c.nCodePoint);
        EXPECT_STREQ(szName, c.pszName);
    }
    // A name that does not fit is left out, never cut.
    char szShort[8] = "x";
    int nCodePoint = 0;
    // The full name has 35 characters and the buffer 8. The code point must still arrive, and a
    // null offset pointer must be accepted.
    EXPECT_EQ(pfnFind("\xC5", 0, nullptr, &nCodePoint, szShort, sizeof szShort), ZIRVEX_E_NOMAPPING);
    EXPECT_EQ(nCodePoint, 0x0625);
    EXPECT_STREQ(szShort, "");
    EXPECT_EQ(pfnFind(nullptr, 0, nullptr, nullptr, nullptr, 0), ZIRVEX_E_NULLPOINTER);
}
