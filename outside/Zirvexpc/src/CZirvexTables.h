// CZirvexTables: the two code pages and the shaping as lookup tables, made
// once per process through ICU and then used without it.
//
// Every entry is what the ICU reference (ZirvexReference.h) gives a text of
// one character: each byte of either code page, and each letter in each of
// its joining forms, with the code it is refused with. The tables put a
// text together from these with the joining, ligature and blank rules of
// CZirvexShaper, so they give what the reference gives, byte for byte and
// code for code; the tests hold the two against each other on every byte
// and every letter in every joining position. A text with a byte that the
// tables could not model answers kUseReference, for the caller to take the
// reference path.
//
// Building checks, once, what the reference checks for every text: that a
// converted character reads back as itself, and that every form a letter
// is written in reads back as that letter. A text put together from
// entries that passed needs no reading back.
//
// The tables are read-only once made: any number of threads may use them.
#pragma once

#include <cstdint>
#include <vector>

class CZirvexCodePage;

class CZirvexTables {
public:
    static constexpr int kUseReference = -1;

    // The tables, made on first use; null when ICU could not make them.
    static const CZirvexTables* Get();

    CZirvexTables(const CZirvexTables&) = delete;
    CZirvexTables& operator=(const CZirvexTables&) = delete;

    // As the entry points of Zirvexpc.h (in, out and outLength not null),
    // or kUseReference with out untouched.
    int Win1256ToIbm864(const char* in, char* out, int* outLength, bool bBlankBefore) const;
    int Ibm864ToWin1256(const char* in, char* out, int* outLength, bool bBlankBefore) const;
    int FormatIbm864(const char* in, char* out, bool bBlankBefore) const;

private:
    // A Windows-1256 byte converted: its IBM 864 byte, or the code that
    // refuses it.
    struct TO_IBM864 {
        std::uint8_t byByte = 0;
        std::uint8_t nCode = 0;
        bool bModelled = false;
    };
    // An IBM 864 byte read: undefined, a blank, a lam-alef ligature (the
    // alef's kind), or the letter it stands for.
    struct IBM864_BYTE {
        std::uint8_t nCode = 0;
        bool bModelled = false;
        bool bBlank = false;
        std::int8_t nLigature = -1;
        std::uint16_t nLetter = 0;
    };
    // A letter (any character an IBM 864 byte reads as): how it joins, its
    // forms written in IBM 864 (isolated, final, initial, medial; a mark
    // has isolated and joined, kept as isolated and medial), and its
    // Windows-1256 byte. A code of 0 means the byte stands.
    struct LETTER {
        char16_t ch = 0;
        bool bJoinsBefore = false;  // joins the letter before it, when that one joins on
        bool bJoinsAfter = false;   // joins the letter after it, when that one joins back
        bool bTransparent = false;  // a mark: the letters either side join across it
        bool bTashkeel = false;     // may stand between lam and alef
        std::int8_t nAlef = -1;     // the alef kind, for an alef that joins lam
        bool bLam = false;
        std::uint8_t formByte[4] = {};
        std::uint8_t formCode[4] = {};
        std::uint8_t byWin1256 = 0;
        std::uint8_t nWin1256Code = 0;
        bool bModelled = false;  // all of the above was made
    };

    CZirvexTables() = default;
    // Fills every table through ICU; false when a code page cannot be
    // opened or the shaping does not behave as the tables model it.
    bool Build();
    std::uint16_t AddLetter(char16_t ch);
    bool DescribeLetter(LETTER& letter, CZirvexCodePage& ibm864, CZirvexCodePage& win1256);

    // The letters of an IBM 864 text, as the reference reads it (its
    // ligatures taking their blanks): ZIRVEX_OK, a code, or kUseReference.
    int ReadLetters(const unsigned char* pBytes, int nLength, bool bBlankBefore, std::uint16_t* pLetters,
                    int* pnLetters) const;

    TO_IBM864 m_toIbm864[256];
    IBM864_BYTE m_ibm864[256];
    std::vector<LETTER> m_letters;
    std::uint16_t m_nLam = 0;
    std::uint16_t m_alefLetter[4] = {};
    std::uint8_t m_ligatureByte[4][2] = {};
    std::uint8_t m_ligatureCode[4][2] = {};
    std::uint8_t m_byBlank = 0;
};
