/*
 * Converts a whole text between Windows-1256 and IBM 864, or shapes an IBM 864 text anew, going
 * through UTF-16 letters in logical order. A call measures the text first, then runs steps that go
 * ahead only while the result is still ZIRVEX_OK, and ends in either Fail or Deliver, so out stays
 * untouched until the outcome is known. The way to IBM 864 and the formatting also read their own
 * bytes back and compare letters before they deliver. FindRefusedChar repeats the conversions on
 * one character at a time to locate the one that is refused.
 */
#include "ZirvexReference.h"

#include <unicode/uchar.h>

#include <cstring>
#include <string>

#include "CZirvexCodePage.h"
#include "CZirvexShaper.h"
#include "Zirvexpc/Zirvexpc.h"

namespace zirvex {

int TextLength(const char* in) {
    // The bound has to be larger than ZIRVEX_MAX_TEXT: a smaller one would cut a text that is too
    // long down to a length that passes.
    const std::size_t nLength = strnlen(in, ZIRVEX_OUT_SIZE);
    return nLength > ZIRVEX_MAX_TEXT ? -1 : static_cast<int>(nLength);
}

// Either pointer may be null, so the entry points can use this to report a null argument and still
// empty the other output.
int Fail(char* out, int* outLength, int nCode) {
    if (out != nullptr) out[0] = '\0';
    if (outLength != nullptr) *outLength = 0;
    return nCode;
}

namespace {

int Deliver(const std::string& strResult, char* out, int* outLength) {
    // The result is measured as well as the input, because reading can lengthen a text: a lam-alef
    // ligature with no blank beside it is one byte in and two letters out.
    if (strResult.size() > ZIRVEX_MAX_TEXT) return Fail(out, outLength, ZIRVEX_E_TOOLONG);
    std::memcpy(out, strResult.data(), strResult.size());
    out[strResult.size()] = '\0';
    if (outLength != nullptr) *outLength = static_cast<int>(strResult.size());
    return ZIRVEX_OK;
}

// IBM 864 bytes to the letters they stand for, in logical order.
int ReadIbm864(CZirvexCodePage& ibm864, const CZirvexShaper& shaper, const char* pBytes, int nLength,
               std::u16string& strLetters) {
    // The code page gives the forms as the bytes hold them; Unshape then turns these into plain
    // letters and opens ligatures, with the blank on the side the shaper was made for.
    std::u16string strForms;
    const int nResult = ibm864.ToUnicode(pBytes, nLength, strForms);
    if (nResult != ZIRVEX_OK) return nResult;
    return shaper.Unshape(strForms, strLetters);
}

}  // namespace

int ReferenceWin1256ToIbm864(const char* in, char* out, int* outLength, bool bBlankBefore) {
    const int nLength = TextLength(in);
    if (nLength < 0) return Fail(out, outLength, ZIRVEX_E_TOOLONG);
    CZirvexCodePage win1256(CZirvexCodePage::kWin1256);
    CZirvexCodePage ibm864(CZirvexCodePage::kIbm864);
    std::u16string strText;
    int nResult = win1256.ToUnicode(in, nLength, strText);
    std::string strBytes;
    if (nResult == ZIRVEX_OK) nResult = ibm864.FromUnicode(strText, strBytes);
    // A fallback that lands on another letter or sign (U+0625 ALEF WITH
    // HAMZA BELOW on plain ALEF) would come back changed: refuse it.
    std::u16string strBack;
    if (nResult == ZIRVEX_OK) {
        nResult = ReadIbm864(ibm864, CZirvexShaper(bBlankBefore), strBytes.data(), static_cast<int>(strBytes.size()),
                             strBack);
    }
    // For 0xC5 (U+0625) the bytes read back as U+0627, the texts differ, and the whole text is
    // refused.
    if (nResult == ZIRVEX_OK && strBack != strText) nResult = ZIRVEX_E_NOMAPPING;
    if (nResult != ZIRVEX_OK) return Fail(out, outLength, nResult);
    return Deliver(strBytes, out, outLength);
}

// The bytes are not compared with the input afterwards: several forms read as one letter, so 0xA9
// and 0xC8 both end as 0xC8.
int ReferenceIbm864ToWin1256(const char* in, char* out, int* outLength, bool bBlankBefore) {
    const int nLength = TextLength(in);
    if (nLength < 0) return Fail(out, outLength, ZIRVEX_E_TOOLONG);
    CZirvexCodePage win1256(CZirvexCodePage::kWin1256);
    CZirvexCodePage ibm864(CZirvexCodePage::kIbm864);
    std::u16string strLetters;
    int nResult = ReadIbm864(ibm864, CZirvexShaper(bBlankBefore), in, nLength, strLetters);
    std::string strBytes;
    if (nResult == ZIRVEX_OK) nResult = win1256.FromUnicode(strLetters, strBytes);
    if (nResult != ZIRVEX_OK) return Fail(out, outLength, nResult);
    return Deliver(strBytes, out, outLength);
}

int ReferenceFormatIbm864(const char* in, char* out, bool bBlankBefore) {
    const int nLength = TextLength(in);
    if (nLength < 0) return Fail(out, nullptr, ZIRVEX_E_TOOLONG);
    CZirvexCodePage ibm864(CZirvexCodePage::kIbm864);
    // One shaper serves the reading, the shaping and the check, so all three agree on the blank's
    // side.
    const CZirvexShaper shaper(bBlankBefore);
    // Shaping starts from the letters, not from the forms the text has, so
    // a text that is already formatted comes out as it went in.
    std::u16string strLetters;
    int nResult = ReadIbm864(ibm864, shaper, in, nLength, strLetters);
    std::u16string strForms;
    if (nResult == ZIRVEX_OK) nResult = shaper.Shape(strLetters, strForms);
    std::string strBytes;
    if (nResult == ZIRVEX_OK) nResult = ibm864.FromUnicode(strForms, strBytes);
    // The register's text must read back as the same letters; a form that
    // IBM 864 could only hold as another letter would break that.
    std::u16string strBack;
    if (nResult == ZIRVEX_OK)
        nResult = ReadIbm864(ibm864, shaper, strBytes.data(), static_cast<int>(strBytes.size()), strBack);
    if (nResult == ZIRVEX_OK && strBack != strLetters) nResult = ZIRVEX_E_INTERNAL;
    if (nResult != ZIRVEX_OK) return Fail(out, nullptr, nResult);
    return Deliver(strBytes, out, nullptr);
}

// Each character of in converted alone, until one is refused.
int FindRefusedChar(const char* in, int nDirection, int* pnOffset, int* pnCodePoint, char* pszName, int nNameSize,
                    bool bBlankBefore) {
    const int nLength = TextLength(in);
    if (nLength < 0) return ZIRVEX_E_TOOLONG;
    CZirvexCodePage source(nDirection == 0 ? CZirvexCodePage::kWin1256 : CZirvexCodePage::kIbm864);
    for (int i = 0; i < nLength; ++i) {
        const char szOne[2] = {in[i], '\0'};
        char szOut[ZIRVEX_OUT_SIZE];
        int nOut = 0;
        const int nCode = nDirection == 0 ? ReferenceWin1256ToIbm864(szOne, szOut, &nOut, bBlankBefore)
                                          : ReferenceIbm864ToWin1256(szOne, szOut, &nOut, bBlankBefore);
        if (nCode == ZIRVEX_OK) continue;
        if (pnOffset != nullptr) *pnOffset = i;
        std::u16string strChar;
        // A byte the source page does not define has no character to report, so the code point
        // becomes -1 and the name stays as the caller cleared it.
        const bool bDefined = source.ToUnicode(szOne, 1, strChar) == ZIRVEX_OK && strChar.size() == 1;
        if (pnCodePoint != nullptr) *pnCodePoint = bDefined ? static_cast<int>(strChar[0]) : -1;
        if (pszName != nullptr && nNameSize > 0 && bDefined) {
            UErrorCode err = U_ZERO_ERROR;
            u_charName(strChar[0], U_UNICODE_CHAR_NAME, pszName, nNameSize, &err);
            // A name that exactly fills the buffer has no closing zero, and ICU reports that as a
            // warning, which U_FAILURE lets through; hence the second test.
            if (U_FAILURE(err) || err == U_STRING_NOT_TERMINATED_WARNING) pszName[0] = '\0';
        }
        return nCode;
    }
    // This says that no character is refused alone. A text that fails only as a whole, by growing
    // too long, also ends here.
    return ZIRVEX_OK;
}

}  // namespace zirvex
