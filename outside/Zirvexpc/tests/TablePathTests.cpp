// The lookup tables against the ICU reference they are made from: every
// byte and every pair of bytes, every letter in every joining position, the
// lam-alef ligatures with their blanks, and random texts, through all three
// conversions with both settings of the reverse-space flag. Same code, same
// bytes, same length, or the tables are wrong.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "CZirvexTables.h"
#include "ZirvexReference.h"
#include "Zirvexpc/Zirvexpc.h"

namespace {

enum class Way { kToIbm864, kToWin1256, kFormat };

struct RESULT {
    int nCode;
    std::string strOut;
    int nLength;

    bool operator==(const RESULT& other) const {
        return nCode == other.nCode && strOut == other.strOut && nLength == other.nLength;
    }
};

std::string Hex(const std::string& bytes) {
    std::string hex;
    char sz[4];
    for (const char ch : bytes) {
        std::snprintf(sz, sizeof sz, "%02X ", static_cast<unsigned char>(ch));
        hex += sz;
    }
    return hex;
}

RESULT Run(Way way, const std::string& text, bool bBlankBefore, bool bTables) {
    const CZirvexTables* pTables = CZirvexTables::Get();
    char out[ZIRVEX_OUT_SIZE];
    std::memset(out, 0x55, sizeof out);
    int nLength = -7;
    int nCode = 0;
    const char* in = text.c_str();
    switch (way) {
    case Way::kToIbm864:
        nCode = bTables ? pTables->Win1256ToIbm864(in, out, &nLength, bBlankBefore)
                        : zirvex::ReferenceWin1256ToIbm864(in, out, &nLength, bBlankBefore);
        break;
    case Way::kToWin1256:
        nCode = bTables ? pTables->Ibm864ToWin1256(in, out, &nLength, bBlankBefore)
                        : zirvex::ReferenceIbm864ToWin1256(in, out, &nLength, bBlankBefore);
        break;
    case Way::kFormat:
        nCode = bTables ? pTables->FormatIbm864(in, out, bBlankBefore) : zirvex::ReferenceFormatIbm864(in, out, bBlankBefore);
        nLength = 0;
        break;
    }
    return {nCode, strnlen(out, sizeof out) < sizeof out ? std::string(out) : std::string("<unterminated>"), nLength};
}

const char* Name(Way way) {
    return way == Way::kToIbm864 ? "Win1256_to_Ibm864" : way == Way::kToWin1256 ? "Ibm864_to_Win1256" : "Format";
}

// Counts the texts where the tables and the reference differ (reporting the
// first few), and the ones the tables handed back to the reference.
class Comparison {
public:
    void Check(Way way, const std::string& text) {
        for (const bool bBlankBefore : {false, true}) {
            const RESULT tables = Run(way, text, bBlankBefore, true);
            ++m_nTexts;
            if (tables.nCode == CZirvexTables::kUseReference) {
                ++m_nHandedBack;
                continue;
            }
            const RESULT reference = Run(way, text, bBlankBefore, false);
            if (tables == reference) continue;
            if (++m_nDiffering <= 10) {
                ADD_FAILURE() << Name(way) << (bBlankBefore ? " (blank before)" : "") << " of " << Hex(text)
                              << ": tables " << tables.nCode << " [" << Hex(tables.strOut) << "] " << tables.nLength
                              << ", reference " << reference.nCode << " [" << Hex(reference.strOut) << "] "
                              << reference.nLength;
            }
        }
    }
    void CheckAllWays(const std::string& text) {
        for (const Way way : {Way::kToIbm864, Way::kToWin1256, Way::kFormat}) Check(way, text);
    }
    int Differing() const { return m_nDiffering; }
    int HandedBack() const { return m_nHandedBack; }
    int Texts() const { return m_nTexts; }

private:
    int m_nTexts = 0;
    int m_nDiffering = 0;
    int m_nHandedBack = 0;
};

std::string Bytes(std::initializer_list<int> bytes) {
    std::string text;
    for (const int b : bytes) text += static_cast<char>(b);
    return text;
}

// IBM 864 bytes of the letters that matter for joining.
constexpr int kBehInitial = 0xC8;  // BEH, joins both ways
constexpr int kAlef = 0xC7;        // joins the letter before only
constexpr int kAlefMadda = 0xC2;
constexpr int kAlefHamza = 0xC3;
constexpr int kLam = 0xE4;         // lam, initial form
constexpr int kTatweel = 0xE0;     // joins both ways, has no forms
constexpr int kShadda = 0xF1;      // a mark: letters join across it
constexpr int kShaddaJoined = 0xF0;
constexpr int kLamAlef = 0x9D;     // the lam-alef ligature, isolated
constexpr int kLamAlefFinal = 0x9E;
constexpr int kBlank = 0x20;
constexpr int kLatin = 'a';
constexpr int kDigit = 0xB1;       // an Arabic-Indic digit

TEST(ZirvexTables, AreMadeAndTakeEveryByteOfBothCodePages) {
    ASSERT_NE(CZirvexTables::Get(), nullptr);
    Comparison comparison;
    for (int b = 1; b < 256; ++b) comparison.CheckAllWays(std::string(1, static_cast<char>(b)));
    EXPECT_EQ(comparison.HandedBack(), 0) << "bytes the tables leave to ICU";
    EXPECT_EQ(comparison.Differing(), 0);
}

TEST(ZirvexTables, EveryPairOfBytesGivesWhatTheReferenceGives) {
    ASSERT_NE(CZirvexTables::Get(), nullptr);
    Comparison comparison;
    for (int a = 1; a < 256; ++a) {
        for (int b = 1; b < 256; ++b) comparison.CheckAllWays(Bytes({a, b}));
    }
    EXPECT_EQ(comparison.HandedBack(), 0);
    EXPECT_EQ(comparison.Differing(), 0) << "of " << comparison.Texts();
}

TEST(ZirvexTables, EveryLetterInEveryJoiningPositionIsShapedAsTheReferenceShapesIt) {
    ASSERT_NE(CZirvexTables::Get(), nullptr);
    // Neighbours that join both ways, one way, not at all, without forms,
    // and marks between.
    const int neighbours[] = {kBehInitial, kAlef, kLam, kTatweel, kShadda, kShaddaJoined, kLamAlef, kBlank, kLatin, kDigit};
    Comparison comparison;
    for (int l = 1; l < 256; ++l) {
        for (const int a : neighbours) {
            comparison.Check(Way::kFormat, Bytes({a, l}));
            comparison.Check(Way::kFormat, Bytes({l, a}));
            for (const int b : neighbours) {
                comparison.Check(Way::kFormat, Bytes({a, l, b}));
                comparison.Check(Way::kFormat, Bytes({a, kShadda, l, kShadda, b}));
                comparison.Check(Way::kFormat, Bytes({kBehInitial, a, l, b, kBehInitial}));
            }
        }
    }
    EXPECT_EQ(comparison.HandedBack(), 0);
    EXPECT_EQ(comparison.Differing(), 0) << "of " << comparison.Texts();
}

TEST(ZirvexTables, LamAlefLigaturesAndTheirBlanksAsTheReference) {
    ASSERT_NE(CZirvexTables::Get(), nullptr);
    const std::vector<std::string> texts = {
        Bytes({kLam, kAlef}),
        Bytes({kBehInitial, kLam, kAlef}),
        Bytes({kLam, kAlef, kBehInitial}),
        Bytes({kLam, kShadda, kAlef}),
        Bytes({kLam, kShaddaJoined, kAlefHamza, kBlank}),
        Bytes({kLam, kAlefMadda, kLam, kAlef, kLam, kLam, kAlef}),
        Bytes({kLamAlef, kBlank, kBehInitial, kBlank, kBlank}),
        Bytes({kBlank, kBlank, kLamAlefFinal, kBlank, kLamAlef}),
        Bytes({kLamAlef, kLamAlef, kLamAlefFinal}),
        Bytes({kLamAlef, kBlank, kLamAlef, kBlank}),
        Bytes({kBlank, kLamAlef, kBlank, kLamAlef}),
        std::string(ZIRVEX_MAX_TEXT, static_cast<char>(kLamAlef)),
        std::string(ZIRVEX_MAX_TEXT - 1, static_cast<char>(kLamAlef)) + " ",
        std::string(ZIRVEX_MAX_TEXT, ' '),
        std::string(ZIRVEX_MAX_TEXT + 1, 'a'),
        std::string(),
    };
    Comparison comparison;
    for (const std::string& text : texts) comparison.CheckAllWays(text);
    EXPECT_EQ(comparison.HandedBack(), 0);
    EXPECT_EQ(comparison.Differing(), 0);
}

TEST(ZirvexTables, RandomTextsGiveWhatTheReferenceGives) {
    ASSERT_NE(CZirvexTables::Get(), nullptr);
    // Mostly Arabic letters, lams, alefs, ligatures, marks and blanks, with
    // any other byte among them; a fixed seed, so a failure comes back.
    std::mt19937 random(864);
    const int weighted[] = {kLam, kLam, kAlef, kAlefMadda, kAlefHamza, kLamAlef, kLamAlefFinal, kShadda,
                            kShaddaJoined, kBlank, kBlank, kBlank, kTatweel, kBehInitial};
    Comparison comparison;
    for (int n = 0; n < 20000; ++n) {
        const int nLength = n % 100 == 0 ? 500 + static_cast<int>(random() % 16) : static_cast<int>(random() % 24);
        std::string text;
        for (int i = 0; i < nLength; ++i) {
            const unsigned pick = random() % 3;
            const int b = pick == 0 ? weighted[random() % (sizeof weighted / sizeof weighted[0])]
                                    : pick == 1 ? 0xC1 + static_cast<int>(random() % 0x3E)
                                                : 1 + static_cast<int>(random() % 255);
            text += static_cast<char>(b);
        }
        comparison.CheckAllWays(text);
    }
    EXPECT_EQ(comparison.HandedBack(), 0);
    EXPECT_EQ(comparison.Differing(), 0) << "of " << comparison.Texts();
}

}  // namespace
