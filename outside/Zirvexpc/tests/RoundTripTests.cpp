// What the archive relies on: a Windows-1256 field text packed for the
// register and unpacked again comes back byte for byte, or packing refuses
// it with a code and loses nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ZirvexTestText.h"

namespace {

// The tests compare sizes against strWin1256, so any padding has to be in it already.
struct ROUND_TRIP {
    const char* pszWhat;
    std::string strWin1256;
};

// Blanks fill the right side up to nWidth bytes; the same resize would cut a longer text. The
// mixed case has 19 characters, one byte each, so a width of 24 adds 5 blanks.
std::string Padded(std::u16string_view text, std::size_t nWidth) {
    std::string strText = Win1256(text);
    strText.resize(nWidth, ' ');
    return strText;
}

// Whole copies are appended until nWidth is reached, so the resize can only cut. The 11-byte
// greeting takes 47 copies (517 bytes) to pass 513, and the last 4 bytes go. An empty text would
// keep the loop running forever.
std::string Repeated(std::u16string_view text, std::size_t nWidth) {
    std::string strText;
    while (strText.size() < nWidth) strText += Win1256(text);
    strText.resize(nWidth, ' ');
    return strText;
}

// The lam-alef cases vary what surrounds the pair: shaping turns the two letters into one cell and
// adds a blank to keep the length, and unpacking has to take back that blank and not a real one. A
// shadda between the letters prevents the ligature, so no blank is added there.
std::vector<ROUND_TRIP> RoundTripCases() {
    return {
        {"Arabic field padded", Padded(u"\u062E\u0628\u0632 \u0623\u0628\u064A\u0636", 16)},
        {"lam-alef in a padded field", Padded(u"\u0634\u0648\u0643\u0648\u0644\u0627\u062A\u0629", 16)},
        {"lam-alef at the end of a full field", Win1256(u"\u0633\u0644\u0627")},
        {"lam-alef before a blank", Win1256(u"\u0644\u0627 \u0644\u0627")},
        {"lam-alef with hamza and madda", Win1256(u"\u0627\u0644\u0623\u0645\u0644 \u0644\u0622")},
        {"shadda between lam and alef", Win1256(u"\u062D\u0644\u0651\u0627\u0642")},
        {"shadda after lam-alef", Win1256(u"\u0644\u0627\u0651")},
        {"mixed Arabic, Latin and digits", Padded(u"\u062D\u0644\u064A\u0628 1L 2.5% PLU#12", 24)},
        {"Arabic punctuation", Win1256(u"\u0633\u0643\u0631\u060C \u0645\u0644\u062D\u061B \u0634\u0627\u064A\u061F")},
        {"signs both code pages hold", Win1256(u"\u00B0 \u00B1 \u00BD \u00BC \u00AB\u00BB \u00D7 \u00F7 \u00A2\u00A3\u00A4 \u00A6\u00AC\u00B7\u00A0\u00AD")},
        {"tatweel", Win1256(u"\u0640\u0639\u0640")},
        {"Latin", "VAT STANDARD"},
        {"ASCII punctuation", "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"},
        {"digits", "0123456789"},
        {"all blanks", std::string(16, ' ')},
        {"empty", ""},
        {"513 bytes", Repeated(u"\u0633\u0644\u0627\u0645 \u0639\u0644\u064A\u0643\u0645 ", 513)},
        {"the longest text", Repeated(u"\u0644\u0627\u0644\u0627 ab ", ZIRVEX_MAX_TEXT)},
    };
}

// Binary mode keeps the bytes as stored, with no newline translation. False means the file did not
// open, and strBytes is then unchanged; an empty file gives true.
bool ReadBytes(const std::string& strPath, std::string& strBytes) {
    std::ifstream in(strPath, std::ios::binary);
    if (!in) return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    strBytes = bytes.str();
    return true;
}

// The quoted values of a file's record lines (those that start with a
// record number), each at its field width.
std::vector<std::string> RecordFieldTexts(const std::string& strFile) {
    std::vector<std::string> texts;
    std::istringstream lines(strFile);
    std::string strLine;
    while (std::getline(lines, strLine)) {
        if (strLine.empty() || strLine[0] < '0' || strLine[0] > '9') continue;
        // Quotes are taken in pairs and blanks between them are kept: 7,"AB ","C" gives "AB " and
        // "C". An opening quote without a partner ends the line, keeping the values already found.
        for (std::size_t nOpen = strLine.find('"'); nOpen != std::string::npos;) {
            const std::size_t nClose = strLine.find('"', nOpen + 1);
            if (nClose == std::string::npos) break;
            texts.push_back(strLine.substr(nOpen + 1, nClose - nOpen - 1));
            nOpen = strLine.find('"', nClose + 1);
        }
    }
    return texts;
}

bool HasArabic(const std::string& strText) {
    for (const char ch : strText) {
        // In Windows-1256 the Arabic letters run from HAMZA at 0xC1, with some accented Latin ones
        // among them, so this is a hint, not a proof. Without the cast, a signed char would be
        // negative and never reach 0xC1.
        if (static_cast<unsigned char>(ch) >= 0xC1) return true;
    }
    return false;
}

}  // namespace

TEST(ZirvexRoundTrip, PackedThenUnpackedTextsComeBackByteForByte) {
    for (const ROUND_TRIP& roundTrip : RoundTripCases()) {
        SCOPED_TRACE(roundTrip.pszWhat);
        const ZIRVEX_RESULT packed = PackField(roundTrip.strWin1256);
        ASSERT_EQ(packed.nCode, ZIRVEX_OK);
        // Shaping may not change the field width: SEEN LAM ALEF is 3 bytes and packs to a letter,
        // a ligature and a blank, again 3.
        EXPECT_EQ(packed.strText.size(), roundTrip.strWin1256.size());
        const ZIRVEX_RESULT unpacked = UnpackField(packed.strText);
        ASSERT_EQ(unpacked.nCode, ZIRVEX_OK);
        EXPECT_EQ(HexBytes(unpacked.strText), HexBytes(roundTrip.strWin1256));
    }
}

TEST(ZirvexRoundTrip, EveryFieldOfTheArabicSampleModelComesBack) {
    const std::string strDefault = std::string(KW53_SAMPLE_MODELS) + "/REG/DEMO-REG-AR/DEFAULT/";
    bool bSawArabic = false;
    for (const char* pszFile : {"FILE003P.TXT", "FILE004P.TXT", "FILE006P.TXT", "FILE012P.TXT", "FILE036P.TXT",
                                "FILE041P.TXT", "FILE042P.TXT", "FILE050P.TXT"}) {
        SCOPED_TRACE(pszFile);
        std::string strFile;
        ASSERT_TRUE(ReadBytes(strDefault + pszFile, strFile));
        const std::vector<std::string> texts = RecordFieldTexts(strFile);
        // A file in which no field was recognised would otherwise pass with nothing checked.
        EXPECT_FALSE(texts.empty());
        for (const std::string& strText : texts) {
            SCOPED_TRACE(HexBytes(strText));
            bSawArabic = bSawArabic || HasArabic(strText);
            const ZIRVEX_RESULT packed = PackField(strText);
            ASSERT_EQ(packed.nCode, ZIRVEX_OK);
            ASSERT_EQ(packed.strText.size(), strText.size());
            const ZIRVEX_RESULT unpacked = UnpackField(packed.strText);
            ASSERT_EQ(unpacked.nCode, ZIRVEX_OK);
            EXPECT_EQ(unpacked.strText, strText);
        }
    }
    // ASCII fields come back without any shaping, so at least one text across the files must hold
    // Arabic.
    EXPECT_TRUE(bSawArabic);
}

TEST(ZirvexRoundTrip, TextsIbm864CannotHoldAreRefusedWhole) {
    const ROUND_TRIP kRefused[] = {
        {"Persian PEH", Win1256(u"\u067E\u0646\u064A\u0631")},
        {"ALEF WITH HAMZA BELOW", Win1256(u"\u0625\u0633\u0644\u0627\u0645")},
        {"FATHA", Win1256(u"\u0645\u064E")},
        {"EURO SIGN", Win1256(u"5\u20AC")},
        {"Latin with accent", Win1256(u"caf\u00E9")},
        {"RIGHT-TO-LEFT MARK", Win1256(u"\u200F\u0628")},
    };
    // Windows-1256 holds all of these characters (PEH is 0x81, the euro sign 0x80), so the refusal
    // comes from the IBM 864 side.
    for (const ROUND_TRIP& refused : kRefused) {
        SCOPED_TRACE(refused.pszWhat);
        EXPECT_EQ(PackField(refused.strWin1256).nCode, ZIRVEX_E_NOMAPPING);
    }
}

TEST(ZirvexRoundTrip, RegisterTextUnpackedAndPackedAgainIsTheRegisterText) {
    // Opening an archive and saving it again: what the register shaped
    // comes back to it, except its Arabic-Indic digits, which the PC holds
    // as ASCII digits.
    struct REGISTER_TEXT {
        const char* pszIbm864;
        // Three initial BEHs come back with the last as 0xA9, because packing chooses each form
        // again from the letter's neighbours.
        const char* pszRepacked;
    } const kRegisterTexts[] = {
        {"\xD3\x9E\x20\xEF    ", "\xD3\x9E\x20\xEF    "},
        {"\xCD\xE4\xEA\xA9 2L", "\xCD\xE4\xEA\xA9 2L"},
        {"\xC8\xC8\xC8", "\xC8\xC8\xA9"},
        {"\xB1\xB2 \xCC\xC8\xF2", "12 \xCC\xC8\xF2"},
    };
    for (const REGISTER_TEXT& text : kRegisterTexts) {
        SCOPED_TRACE(HexBytes(text.pszIbm864));
        const ZIRVEX_RESULT unpacked = UnpackField(text.pszIbm864);
        ASSERT_EQ(unpacked.nCode, ZIRVEX_OK);
        const ZIRVEX_RESULT repacked = PackField(unpacked.strText);
        ASSERT_EQ(repacked.nCode, ZIRVEX_OK);
        EXPECT_EQ(HexBytes(repacked.strText), HexBytes(text.pszRepacked));
    }
}
