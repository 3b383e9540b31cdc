#include "CZirvexCodePage.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include "Zirvexpc/Zirvexpc.h"

CZirvexCodePage::CZirvexCodePage(const char* pszName) : m_pConverter(nullptr) {
    UErrorCode err = U_ZERO_ERROR;
    UConverter* pConverter = ucnv_open(pszName, &err);
    if (U_FAILURE(err)) return;
    // Stop at the first byte or character without a place: a substitute
    // character would pass for text the register or the PC really has.
    ucnv_setToUCallBack(pConverter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
    ucnv_setFromUCallBack(pConverter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
    ucnv_setFallback(pConverter, true);
    if (U_FAILURE(err)) {
        ucnv_close(pConverter);
        return;
    }
    m_pConverter = pConverter;
}

CZirvexCodePage::~CZirvexCodePage() {
    if (m_pConverter != nullptr) ucnv_close(m_pConverter);
}

int CZirvexCodePage::ToUnicode(const char* pBytes, int nLength, std::u16string& strText) {
    strText.clear();
    if (m_pConverter == nullptr) return ZIRVEX_E_INTERNAL;
    if (nLength == 0) return ZIRVEX_OK;
    // Both code pages are single-byte with every byte in the BMP, so the
    // text needs no more units than bytes; one spare unit shows a surprise.
    strText.resize(static_cast<std::size_t>(nLength) + 1);
    UErrorCode err = U_ZERO_ERROR;
    ucnv_reset(m_pConverter);
    const int32_t nUnits = ucnv_toUChars(m_pConverter, strText.data(), nLength + 1, pBytes, nLength, &err);
    if (err == U_INVALID_CHAR_FOUND || err == U_ILLEGAL_CHAR_FOUND) {
        strText.clear();
        return ZIRVEX_E_UNDEFINED;
    }
    if (U_FAILURE(err) || nUnits != nLength) {
        strText.clear();
        return ZIRVEX_E_INTERNAL;
    }
    strText.resize(static_cast<std::size_t>(nUnits));
    return ZIRVEX_OK;
}

int CZirvexCodePage::FromUnicode(const std::u16string& strText, std::string& strBytes) {
    strBytes.clear();
    if (m_pConverter == nullptr) return ZIRVEX_E_INTERNAL;
    if (strText.empty()) return ZIRVEX_OK;
    const int32_t nUnits = static_cast<int32_t>(strText.size());
    strBytes.resize(strText.size() + 1);
    UErrorCode err = U_ZERO_ERROR;
    ucnv_reset(m_pConverter);
    const int32_t nBytes =
        ucnv_fromUChars(m_pConverter, strBytes.data(), nUnits + 1, strText.data(), nUnits, &err);
    if (err == U_INVALID_CHAR_FOUND || err == U_ILLEGAL_CHAR_FOUND) {
        strBytes.clear();
        return ZIRVEX_E_NOMAPPING;
    }
    if (U_FAILURE(err)) {
        strBytes.clear();
        return ZIRVEX_E_INTERNAL;
    }
    // ICU leaves out a default-ignorable character (a zero-width space, a
    // direction mark) that the code page lacks, without an error; that too
    // is a character without a place.
    if (nBytes != nUnits) {
        strBytes.clear();
        return ZIRVEX_E_NOMAPPING;
    }
    strBytes.resize(static_cast<std::size_t>(nBytes));
    return ZIRVEX_OK;
}
