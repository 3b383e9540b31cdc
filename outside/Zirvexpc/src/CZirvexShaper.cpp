#include "CZirvexShaper.h"

#include <unicode/ushape.h>

#include <vector>

#include "Zirvexpc/Zirvexpc.h"

namespace {

constexpr char16_t kBlank = 0x0020;
constexpr char16_t kLam = 0x0644;
constexpr char16_t kLamInitial = 0xFEDF;
constexpr char16_t kLamMedial = 0xFEE0;
// DAL joins exactly as ALEF does (to the letter before it only), so it can
// stand in for an alef that must get its form without being joined to lam.
constexpr char16_t kDal = 0x062F;
constexpr char16_t kDalIsolated = 0xFEA9;
constexpr char16_t kDalFinal = 0xFEAA;

// The alefs that join lam into a ligature. Final forms follow the isolated
// ones directly, for the alef as for the ligature.
struct ALEF_LIGATURE {
    char16_t chAlef;
    char16_t chAlefIsolated;
    char16_t chLigatureIsolated;
};
constexpr ALEF_LIGATURE kAlefs[] = {
    {0x0622, 0xFE81, 0xFEF5},  // with madda above
    {0x0623, 0xFE83, 0xFEF7},  // with hamza above
    {0x0625, 0xFE87, 0xFEF9},  // with hamza below
    {0x0627, 0xFE8D, 0xFEFB},
};

static_assert(sizeof kAlefs / sizeof kAlefs[0] == CZirvexShaper::kAlefKinds);

const ALEF_LIGATURE* FindAlef(char16_t ch) {
    for (const ALEF_LIGATURE& alef : kAlefs) {
        if (alef.chAlef == ch) return &alef;
    }
    return nullptr;
}

const ALEF_LIGATURE* FindLigature(char16_t ch) {
    for (const ALEF_LIGATURE& alef : kAlefs) {
        if (ch == alef.chLigatureIsolated || ch == alef.chLigatureIsolated + 1) return &alef;
    }
    return nullptr;
}


int ShapeWithIcu(const std::u16string& strSource, uint32_t nOptions, std::u16string& strResult) {
    strResult.clear();
    if (strSource.empty()) return ZIRVEX_OK;
    const int32_t nSource = static_cast<int32_t>(strSource.size());
    strResult.resize(strSource.size() * 2);
    UErrorCode err = U_ZERO_ERROR;
    const int32_t nResult = u_shapeArabic(strSource.data(), nSource, strResult.data(),
                                          static_cast<int32_t>(strResult.size()), nOptions, &err);
    // No lam-alef pair reaches ICU, so nothing may change the length.
    if (U_FAILURE(err) || nResult != nSource) {
        strResult.clear();
        return ZIRVEX_E_INTERNAL;
    }
    strResult.resize(static_cast<std::size_t>(nResult));
    return ZIRVEX_OK;
}

// An alef that Shape gives its own form: where it is, which alef, and
// whether the lam stands right before it (then they become a ligature).
struct ALEF_AFTER_LAM {
    std::size_t nIndex;
    const ALEF_LIGATURE* pAlef;
    bool bJoinsLam;
};

}  // namespace

char16_t CZirvexShaper::AlefOf(int nKind) { return kAlefs[nKind].chAlef; }

int CZirvexShaper::AlefKind(char16_t ch) {
    const ALEF_LIGATURE* pAlef = FindAlef(ch);
    return pAlef ? static_cast<int>(pAlef - kAlefs) : -1;
}

char16_t CZirvexShaper::LigatureOf(int nKind, bool bFinal) {
    return static_cast<char16_t>(kAlefs[nKind].chLigatureIsolated + (bFinal ? 1 : 0));
}

int CZirvexShaper::LigatureKind(char16_t ch) {
    const ALEF_LIGATURE* pAlef = FindLigature(ch);
    return pAlef ? static_cast<int>(pAlef - kAlefs) : -1;
}

int CZirvexShaper::Shape(const std::u16string& strLetters, std::u16string& strForms) const {
    // Every alef after a lam goes to ICU as a dal, so that ICU chooses the
    // forms of lam and alef but makes no ligature of its own: the ligatures
    // and their blanks are placed here, where their position is known.
    std::u16string strWork = strLetters;
    std::vector<ALEF_AFTER_LAM> alefs;
    for (std::size_t i = 0; i < strLetters.size(); ++i) {
        const ALEF_LIGATURE* pAlef = FindAlef(strLetters[i]);
        if (pAlef == nullptr) continue;
        std::size_t j = i;
        while (j > 0 && IsTashkeel(strLetters[j - 1])) --j;
        if (j == 0 || strLetters[j - 1] != kLam) continue;
        strWork[i] = kDal;
        alefs.push_back({i, pAlef, j == i});
    }

    const int nResult =
        ShapeWithIcu(strWork, U_SHAPE_LETTERS_SHAPE | U_SHAPE_LENGTH_GROW_SHRINK | U_SHAPE_TEXT_DIRECTION_LOGICAL,
                     strForms);
    if (nResult != ZIRVEX_OK) return nResult;

    std::vector<bool> freed(strForms.size(), false);
    std::size_t nFreed = 0;
    for (const ALEF_AFTER_LAM& alef : alefs) {
        const char16_t chDal = strForms[alef.nIndex];
        if (chDal != kDalIsolated && chDal != kDalFinal) {
            strForms.clear();
            return ZIRVEX_E_INTERNAL;
        }
        const char16_t chLam = alef.bJoinsLam ? strForms[alef.nIndex - 1] : 0;
        if (chLam != kLamInitial && chLam != kLamMedial) {
            strForms[alef.nIndex] = static_cast<char16_t>(alef.pAlef->chAlefIsolated + (chDal == kDalFinal ? 1 : 0));
            continue;
        }
        // A lam that joins the letter before it makes the final ligature.
        strForms[alef.nIndex - 1] =
            static_cast<char16_t>(alef.pAlef->chLigatureIsolated + (chLam == kLamMedial ? 1 : 0));
        freed[alef.nIndex] = true;
        ++nFreed;
    }
    if (nFreed == 0) return ZIRVEX_OK;
    // The freed cells join the field's padding, at its end (or its start
    // with the reverse-space flag), where Unshape takes them back first. A
    // blank beside a ligature is then always a real one.
    std::u16string strPlaced(m_bBlankBefore ? nFreed : 0, kBlank);
    for (std::size_t i = 0; i < strForms.size(); ++i) {
        if (!freed[i]) strPlaced.push_back(strForms[i]);
    }
    if (!m_bBlankBefore) strPlaced.append(nFreed, kBlank);
    strForms = std::move(strPlaced);
    return ZIRVEX_OK;
}

int CZirvexShaper::Unshape(const std::u16string& strForms, std::u16string& strLetters) const {
    // A ligature gives two letters for one cell and takes a blank for it:
    // from the padding (the blanks at the end, or at the start with the
    // reverse-space flag) while there is some, else the blank right beside
    // it (after it, or before it with the flag), else the text grows by one.
    // So a real blank after a ligature survives whenever the field is padded.
    const std::size_t n = strForms.size();
    std::size_t nPadding = 0;
    if (m_bBlankBefore) {
        while (nPadding < n && strForms[nPadding] == kBlank) ++nPadding;
    } else {
        while (nPadding < n && strForms[n - 1 - nPadding] == kBlank) ++nPadding;
    }
    const std::size_t nPadFirst = m_bBlankBefore ? 0 : n - nPadding;  // the padding is [nPadFirst, nPadLast)
    const std::size_t nPadLast = m_bBlankBefore ? nPadding : n;
    std::vector<bool> taken(n, false);
    std::size_t nFromPadding = 0;
    for (std::size_t k = 0; k < n; ++k) {
        // With the flag the ligatures are served from the end, as the
        // padding lies at the start: the mirror of the ordinary case.
        const std::size_t i = m_bBlankBefore ? n - 1 - k : k;
        if (FindLigature(strForms[i]) == nullptr) continue;
        if (nFromPadding < nPadding) {
            ++nFromPadding;
            continue;
        }
        const std::size_t j = m_bBlankBefore ? i - 1 : i + 1;
        if ((m_bBlankBefore ? i > 0 : i + 1 < n) && (j < nPadFirst || j >= nPadLast) && strForms[j] == kBlank) {
            taken[j] = true;
        }
    }
    // The padding blanks taken are those next to the text's edge.
    const std::size_t nBegin = m_bBlankBefore ? nFromPadding : 0;
    const std::size_t nEnd = m_bBlankBefore ? n : n - nFromPadding;
    std::u16string strWork;
    strWork.reserve(n + 1);
    for (std::size_t i = nBegin; i < nEnd; ++i) {
        if (taken[i]) continue;
        const ALEF_LIGATURE* pAlef = FindLigature(strForms[i]);
        if (pAlef == nullptr) {
            strWork.push_back(strForms[i]);
            continue;
        }
        strWork.push_back(kLam);
        strWork.push_back(pAlef->chAlef);
    }
    return ShapeWithIcu(strWork, U_SHAPE_LETTERS_UNSHAPE | U_SHAPE_LENGTH_GROW_SHRINK | U_SHAPE_TEXT_DIRECTION_LOGICAL,
                        strLetters);
}
