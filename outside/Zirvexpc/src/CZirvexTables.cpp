#include "CZirvexTables.h"

#include <cstring>
#include <string>

#include "CZirvexCodePage.h"
#include "CZirvexShaper.h"
#include "ZirvexReference.h"
#include "Zirvexpc/Zirvexpc.h"

namespace {

constexpr char16_t kBeh = 0x0628;  // joins on both sides: the neighbour every letter is tried beside
constexpr char16_t kLam = 0x0644;
constexpr char16_t kBlank = 0x0020;
// The forms, in the order of the presentation forms block.
enum { kIsolated = 0, kFinal = 1, kInitial = 2, kMedial = 3 };
// A text's letters: every ligature may take one cell more.
constexpr int kMaxLetters = 2 * ZIRVEX_MAX_TEXT + 2;

}  // namespace

const CZirvexTables* CZirvexTables::Get() {
    // Objects of the library: they go when it is unloaded.
    static CZirvexTables s_tables;
    static const bool s_bBuilt = s_tables.Build();
    return s_bBuilt ? &s_tables : nullptr;
}

std::uint16_t CZirvexTables::AddLetter(char16_t ch) {
    for (std::size_t i = 0; i < m_letters.size(); ++i) {
        if (m_letters[i].ch == ch) return static_cast<std::uint16_t>(i);
    }
    LETTER letter;
    letter.ch = ch;
    m_letters.push_back(letter);
    return static_cast<std::uint16_t>(m_letters.size() - 1);
}

bool CZirvexTables::Build() {
    CZirvexCodePage win1256(CZirvexCodePage::kWin1256);
    CZirvexCodePage ibm864(CZirvexCodePage::kIbm864);
    if (!win1256.IsOpen() || !ibm864.IsOpen()) return false;
    const CZirvexShaper shaper(false);

    // Every IBM 864 byte as the reference reads it: its character, and the
    // letter that character stands for.
    for (int b = 1; b < 256; ++b) {
        IBM864_BYTE& entry = m_ibm864[b];
        const char ch = static_cast<char>(b);
        std::u16string form;
        const int nCode = ibm864.ToUnicode(&ch, 1, form);
        if (nCode == ZIRVEX_E_UNDEFINED) {
            entry.nCode = ZIRVEX_E_UNDEFINED;
            entry.bModelled = true;
            continue;
        }
        if (nCode != ZIRVEX_OK || form.size() != 1) continue;
        entry.bBlank = form[0] == kBlank;
        entry.nLigature = static_cast<std::int8_t>(CZirvexShaper::LigatureKind(form[0]));
        if (entry.nLigature >= 0) {
            entry.bModelled = true;
            continue;
        }
        std::u16string letters;
        if (shaper.Unshape(form, letters) != ZIRVEX_OK || letters.size() != 1) continue;
        entry.nLetter = AddLetter(letters[0]);
        entry.bModelled = true;
    }
    m_nLam = AddLetter(kLam);
    for (int k = 0; k < CZirvexShaper::kAlefKinds; ++k) m_alefLetter[k] = AddLetter(CZirvexShaper::AlefOf(k));
    for (LETTER& letter : m_letters) {
        if (!DescribeLetter(letter, ibm864, win1256)) letter.bModelled = false;
    }
    m_letters[m_nLam].bLam = true;
    if (!m_letters[m_nLam].bModelled || !m_letters[m_nLam].bJoinsAfter) return false;

    // Every Windows-1256 byte converted alone: no output byte may be a
    // ligature, which would take a blank from its neighbours.
    for (int x = 1; x < 256; ++x) {
        TO_IBM864& entry = m_toIbm864[x];
        const char in[2] = {static_cast<char>(x), '\0'};
        char out[ZIRVEX_OUT_SIZE];
        int nLength = 0;
        const int nCode = zirvex::ReferenceWin1256ToIbm864(in, out, &nLength, false);
        if (nCode == ZIRVEX_OK && nLength == 1) {
            const IBM864_BYTE& back = m_ibm864[static_cast<unsigned char>(out[0])];
            if (!back.bModelled || back.nCode != ZIRVEX_OK || back.nLigature >= 0) continue;
            entry.byByte = static_cast<std::uint8_t>(out[0]);
            entry.bModelled = true;
        } else if (nCode == ZIRVEX_E_NOMAPPING || nCode == ZIRVEX_E_UNDEFINED) {
            entry.nCode = static_cast<std::uint8_t>(nCode);
            entry.bModelled = true;
        }
    }

    // The ligatures written, and read back as the same ligature.
    for (int k = 0; k < CZirvexShaper::kAlefKinds; ++k) {
        for (int f = 0; f < 2; ++f) {
            std::string bytes;
            const int nCode = ibm864.FromUnicode(std::u16string(1, CZirvexShaper::LigatureOf(k, f != 0)), bytes);
            if (nCode == ZIRVEX_E_NOMAPPING) {
                m_ligatureCode[k][f] = ZIRVEX_E_NOMAPPING;
                continue;
            }
            if (nCode != ZIRVEX_OK || bytes.size() != 1) return false;
            m_ligatureByte[k][f] = static_cast<std::uint8_t>(bytes[0]);
            const IBM864_BYTE& back = m_ibm864[m_ligatureByte[k][f]];
            if (!back.bModelled || back.nLigature != k) m_ligatureCode[k][f] = ZIRVEX_E_INTERNAL;
        }
    }

    std::string blank;
    if (ibm864.FromUnicode(std::u16string(1, kBlank), blank) != ZIRVEX_OK || blank.size() != 1 ||
        !m_ibm864[static_cast<unsigned char>(blank[0])].bBlank) {
        return false;
    }
    m_byBlank = static_cast<std::uint8_t>(blank[0]);
    return true;
}

// How the reference shapes the letter: beside BEH on either side, which
// shows both how the letter joins (whether BEH takes a joining form) and the
// form the letter itself takes in each position.
bool CZirvexTables::DescribeLetter(LETTER& letter, CZirvexCodePage& ibm864, CZirvexCodePage& win1256) {
    const CZirvexShaper shaper(false);
    const auto shape = [&](std::u16string letters, std::u16string& forms) {
        return shaper.Shape(letters, forms) == ZIRVEX_OK && forms.size() == letters.size();
    };
    const char16_t l = letter.ch;
    std::u16string beh, behBeh, alone, after, before, between;
    if (!shape({kBeh}, beh) || !shape({kBeh, kBeh}, behBeh) || !shape({l}, alone) || !shape({kBeh, l}, after) ||
        !shape({l, kBeh}, before) || !shape({kBeh, l, kBeh}, between)) {
        return false;
    }
    letter.bJoinsBefore = after[0] != beh[0];
    letter.bJoinsAfter = before[1] != beh[0];
    letter.bTransparent = !letter.bJoinsBefore && !letter.bJoinsAfter && between[0] == behBeh[0] &&
                          between[2] == behBeh[1];
    letter.bTashkeel = CZirvexShaper::IsTashkeel(l);
    letter.nAlef = static_cast<std::int8_t>(CZirvexShaper::AlefKind(l));
    const char16_t forms[4] = {alone[0], after[1], before[0], between[1]};

    const std::uint16_t nSelf = static_cast<std::uint16_t>(&letter - m_letters.data());
    for (int f = 0; f < 4; ++f) {
        std::string bytes;
        const int nCode = ibm864.FromUnicode(std::u16string(1, forms[f]), bytes);
        if (nCode == ZIRVEX_E_NOMAPPING) {
            letter.formCode[f] = ZIRVEX_E_NOMAPPING;
            continue;
        }
        if (nCode != ZIRVEX_OK || bytes.size() != 1) return false;
        letter.formByte[f] = static_cast<std::uint8_t>(bytes[0]);
        // Written so, the letter must read back as itself.
        const IBM864_BYTE& back = m_ibm864[letter.formByte[f]];
        if (!back.bModelled || back.nCode != ZIRVEX_OK || back.nLigature >= 0 || back.nLetter != nSelf) {
            letter.formCode[f] = ZIRVEX_E_INTERNAL;
        }
    }
    std::string bytes;
    const int nCode = win1256.FromUnicode(std::u16string(1, l), bytes);
    if (nCode == ZIRVEX_E_NOMAPPING) {
        letter.nWin1256Code = ZIRVEX_E_NOMAPPING;
    } else if (nCode == ZIRVEX_OK && bytes.size() == 1) {
        letter.byWin1256 = static_cast<std::uint8_t>(bytes[0]);
    } else {
        return false;
    }
    letter.bModelled = true;
    return true;
}

int CZirvexTables::Win1256ToIbm864(const char* in, char* out, int* outLength, bool /*bBlankBefore*/) const {
    const int nLength = zirvex::TextLength(in);
    if (nLength < 0) return zirvex::Fail(out, outLength, ZIRVEX_E_TOOLONG);
    const auto* p = reinterpret_cast<const unsigned char*>(in);
    bool bUndefined = false;
    bool bNoMapping = false;
    for (int i = 0; i < nLength; ++i) {
        const TO_IBM864& entry = m_toIbm864[p[i]];
        if (!entry.bModelled) return kUseReference;
        bUndefined = bUndefined || entry.nCode == ZIRVEX_E_UNDEFINED;
        bNoMapping = bNoMapping || entry.nCode == ZIRVEX_E_NOMAPPING;
    }
    // The reference reads the whole text before it writes any of it.
    if (bUndefined) return zirvex::Fail(out, outLength, ZIRVEX_E_UNDEFINED);
    if (bNoMapping) return zirvex::Fail(out, outLength, ZIRVEX_E_NOMAPPING);
    for (int i = 0; i < nLength; ++i) out[i] = static_cast<char>(m_toIbm864[p[i]].byByte);
    out[nLength] = '\0';
    *outLength = nLength;
    return ZIRVEX_OK;
}

// CZirvexShaper::Unshape on the bytes: a ligature takes a blank for its
// second letter from the padding (the blanks at the end, at the start with
// the flag) while there is one, else the blank right beside it, else the
// text grows.
int CZirvexTables::ReadLetters(const unsigned char* pBytes, int nLength, bool bBlankBefore, std::uint16_t* pLetters,
                               int* pnLetters) const {
    bool bUndefined = false;
    int nLigatures = 0;
    for (int i = 0; i < nLength; ++i) {
        const IBM864_BYTE& entry = m_ibm864[pBytes[i]];
        if (!entry.bModelled) return kUseReference;
        if (entry.nCode != ZIRVEX_OK) {
            bUndefined = true;
        } else if (entry.nLigature >= 0) {
            if (!m_letters[m_nLam].bModelled || !m_letters[m_alefLetter[entry.nLigature]].bModelled) return kUseReference;
            ++nLigatures;
        } else if (!m_letters[entry.nLetter].bModelled) {
            return kUseReference;
        }
        pLetters[i] = entry.nLetter;
    }
    if (bUndefined) return ZIRVEX_E_UNDEFINED;
    // Most texts have no ligature: a letter for every byte.
    if (nLigatures == 0) {
        *pnLetters = nLength;
        return ZIRVEX_OK;
    }

    int nPadding = 0;
    if (bBlankBefore) {
        while (nPadding < nLength && m_ibm864[pBytes[nPadding]].bBlank) ++nPadding;
    } else {
        while (nPadding < nLength && m_ibm864[pBytes[nLength - 1 - nPadding]].bBlank) ++nPadding;
    }
    const int nPadFirst = bBlankBefore ? 0 : nLength - nPadding;
    const int nPadLast = bBlankBefore ? nPadding : nLength;
    bool taken[ZIRVEX_OUT_SIZE];
    std::memset(taken, 0, static_cast<std::size_t>(nLength));
    int nFromPadding = 0;
    for (int k = 0; k < nLength; ++k) {
        const int i = bBlankBefore ? nLength - 1 - k : k;
        if (m_ibm864[pBytes[i]].nLigature < 0) continue;
        if (nFromPadding < nPadding) {
            ++nFromPadding;
            continue;
        }
        const int j = bBlankBefore ? i - 1 : i + 1;
        if (j >= 0 && j < nLength && (j < nPadFirst || j >= nPadLast) && m_ibm864[pBytes[j]].bBlank) taken[j] = true;
    }
    const int nBegin = bBlankBefore ? nFromPadding : 0;
    const int nEnd = bBlankBefore ? nLength : nLength - nFromPadding;
    int n = 0;
    for (int i = nBegin; i < nEnd; ++i) {
        if (taken[i]) continue;
        const IBM864_BYTE& entry = m_ibm864[pBytes[i]];
        if (entry.nLigature >= 0) {
            pLetters[n++] = m_nLam;
            pLetters[n++] = m_alefLetter[entry.nLigature];
        } else {
            pLetters[n++] = entry.nLetter;
        }
    }
    *pnLetters = n;
    return ZIRVEX_OK;
}

int CZirvexTables::Ibm864ToWin1256(const char* in, char* out, int* outLength, bool bBlankBefore) const {
    const int nLength = zirvex::TextLength(in);
    if (nLength < 0) return zirvex::Fail(out, outLength, ZIRVEX_E_TOOLONG);
    std::uint16_t letters[kMaxLetters];
    int nLetters = 0;
    const int nRead =
        ReadLetters(reinterpret_cast<const unsigned char*>(in), nLength, bBlankBefore, letters, &nLetters);
    if (nRead == kUseReference) return kUseReference;
    if (nRead != ZIRVEX_OK) return zirvex::Fail(out, outLength, nRead);
    for (int i = 0; i < nLetters; ++i) {
        if (m_letters[letters[i]].nWin1256Code != ZIRVEX_OK) return zirvex::Fail(out, outLength, ZIRVEX_E_NOMAPPING);
    }
    if (nLetters > ZIRVEX_MAX_TEXT) return zirvex::Fail(out, outLength, ZIRVEX_E_TOOLONG);
    for (int i = 0; i < nLetters; ++i) out[i] = static_cast<char>(m_letters[letters[i]].byWin1256);
    out[nLetters] = '\0';
    *outLength = nLetters;
    return ZIRVEX_OK;
}

// CZirvexShaper::Shape on the letters, with the joining ICU gives them: a
// letter joins the one before it when it joins back and that one joins on,
// marks between letters left out of it; a mark takes its joined form
// between two letters that join across it. Lam directly before an alef
// becomes their ligature (its freed cell a blank of the padding); an alef
// after a lam and marks keeps its own form.
int CZirvexTables::FormatIbm864(const char* in, char* out, bool bBlankBefore) const {
    const int nLength = zirvex::TextLength(in);
    if (nLength < 0) return zirvex::Fail(out, nullptr, ZIRVEX_E_TOOLONG);
    std::uint16_t letters[kMaxLetters];
    int nLetters = 0;
    const int nRead =
        ReadLetters(reinterpret_cast<const unsigned char*>(in), nLength, bBlankBefore, letters, &nLetters);
    if (nRead == kUseReference) return kUseReference;
    if (nRead != ZIRVEX_OK) return zirvex::Fail(out, nullptr, nRead);

    // The form of every letter from its neighbours, marks skipped.
    std::uint8_t form[kMaxLetters];
    bool bPrevJoinsAfter = false;
    for (int i = 0; i < nLetters; ++i) {
        const LETTER& letter = m_letters[letters[i]];
        if (letter.bTransparent) {
            form[i] = bPrevJoinsAfter ? 1 : 0;  // completed below
        } else {
            form[i] = letter.bJoinsBefore && bPrevJoinsAfter ? kFinal : kIsolated;
            bPrevJoinsAfter = letter.bJoinsAfter;
        }
    }
    bool bNextJoinsBefore = false;
    for (int i = nLetters - 1; i >= 0; --i) {
        const LETTER& letter = m_letters[letters[i]];
        if (letter.bTransparent) {
            form[i] = form[i] && bNextJoinsBefore ? kMedial : kIsolated;
        } else {
            if (letter.bJoinsAfter && bNextJoinsBefore) form[i] = form[i] == kFinal ? kMedial : kInitial;
            bNextJoinsBefore = letter.bJoinsBefore;
        }
    }

    // The forms written; a lam directly before an alef makes the ligature,
    // and the alef's cell is freed. The whole text is written before any of
    // it is judged, as the reference writes it before it reads it back.
    std::uint8_t body[kMaxLetters];
    int nBody = 0;
    bool bNoMapping = false;
    bool bInternal = false;
    for (int i = 0; i < nLetters; ++i) {
        const LETTER& letter = m_letters[letters[i]];
        std::uint8_t byByte = letter.formByte[form[i]];
        std::uint8_t nCode = letter.formCode[form[i]];
        if (letters[i] == m_nLam && form[i] >= kInitial && i + 1 < nLetters) {
            const int nAlef = m_letters[letters[i + 1]].nAlef;
            if (nAlef >= 0) {
                const int f = form[i] == kMedial ? 1 : 0;
                byByte = m_ligatureByte[nAlef][f];
                nCode = m_ligatureCode[nAlef][f];
                ++i;
            }
        }
        body[nBody++] = byByte;
        bNoMapping = bNoMapping || nCode == ZIRVEX_E_NOMAPPING;
        bInternal = bInternal || nCode == ZIRVEX_E_INTERNAL;
    }
    if (bNoMapping) return zirvex::Fail(out, nullptr, ZIRVEX_E_NOMAPPING);
    if (bInternal) return zirvex::Fail(out, nullptr, ZIRVEX_E_INTERNAL);
    if (nLetters > ZIRVEX_MAX_TEXT) return zirvex::Fail(out, nullptr, ZIRVEX_E_TOOLONG);

    const int nFreed = nLetters - nBody;
    int n = 0;
    if (bBlankBefore) {
        std::memset(out, m_byBlank, static_cast<std::size_t>(nFreed));
        n = nFreed;
    }
    std::memcpy(out + n, body, static_cast<std::size_t>(nBody));
    n += nBody;
    if (!bBlankBefore) {
        std::memset(out + n, m_byBlank, static_cast<std::size_t>(nFreed));
        n += nFreed;
    }
    out[n] = '\0';
    return ZIRVEX_OK;
}
