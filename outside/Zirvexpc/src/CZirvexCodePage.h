// CZirvexCodePage: one single-byte code page through ICU's converter.
//
// Opened with ICU's published fallbacks switched on, so that a letter
// reaches the one IBM 864 form its table has for it (U+0628 BEH to 0xC8).
// Whether a fallback keeps the text is for the caller to judge.
// Not copyable; one object serves one thread.
#pragma once

#include <string>

struct UConverter;

class CZirvexCodePage {
public:
    // ICU's names: "windows-1256" and "ibm-864".
    static constexpr const char* kWin1256 = "windows-1256";
    static constexpr const char* kIbm864 = "ibm-864";

    explicit CZirvexCodePage(const char* pszName);
    CZirvexCodePage(const CZirvexCodePage&) = delete;
    CZirvexCodePage& operator=(const CZirvexCodePage&) = delete;
    ~CZirvexCodePage();

    bool IsOpen() const { return m_pConverter != nullptr; }

    // nLength bytes to UTF-16, one unit per byte. ZIRVEX_E_UNDEFINED when a
    // byte is not defined in the code page.
    int ToUnicode(const char* pBytes, int nLength, std::u16string& strText);
    // UTF-16 to bytes, one per unit. ZIRVEX_E_NOMAPPING when a character has
    // neither a mapping nor a published fallback (ICU would drop it, or stop).
    int FromUnicode(const std::u16string& strText, std::string& strBytes);

private:
    UConverter* m_pConverter;
};
