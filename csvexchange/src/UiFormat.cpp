#include "UiFormat.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace kw53csv {

namespace {

// The conversion that starts at psz[i] ('%'), without '%': its flags,
// width, precision and letter; empty when it is no plain integer one.
std::string IntegerConversion(const char* psz, std::size_t& i) {
    const std::size_t nStart = i + 1;
    std::size_t n = nStart;
    while (psz[n] != '\0' && std::strchr("-+ 0", psz[n]) != nullptr) ++n;
    // Widths and precisions of up to two digits: one number then always
    // fits a small buffer.
    const auto skipDigits = [&] {
        std::size_t nDigits = 0;
        while (psz[n] >= '0' && psz[n] <= '9') ++n, ++nDigits;
        return nDigits <= 2;
    };
    if (!skipDigits()) return std::string();
    if (psz[n] == '.') {
        ++n;
        if (!skipDigits()) return std::string();
    }
    if (psz[n] != 'd' && psz[n] != 'i') return std::string();
    i = n;
    return std::string(psz + nStart, n - nStart + 1);
}

}  // namespace

CString FillNumbers(const CString& strText, std::initializer_list<int> numbers) {
    const std::vector<int> values(numbers);
    const char* psz = strText.GetString();
    std::string strOut;
    std::size_t nUsed = 0;
    bool bFormat = true;
    for (std::size_t i = 0; psz[i] != '\0' && bFormat; ++i) {
        if (psz[i] != '%') {
            strOut += psz[i];
        } else if (psz[i + 1] == '%') {
            strOut += '%';
            ++i;
        } else {
            const std::string strConversion = IntegerConversion(psz, i);
            if (strConversion.empty() || nUsed == values.size()) {
                bFormat = false;
                break;
            }
            char szNumber[128];
            const std::string strSpec = "%" + strConversion;
            std::snprintf(szNumber, sizeof szNumber, strSpec.c_str(), values[nUsed++]);
            strOut += szNumber;
        }
    }
    if (bFormat && nUsed == values.size()) return CString(strOut);
    // The text as it stands, the numbers after it, and the blank the text
    // ended with, so that what follows stays apart.
    CString strPlain = strText;
    strPlain.TrimRight(' ');
    for (const int n : values) {
        char szNumber[16];
        std::snprintf(szNumber, sizeof szNumber, "%d", n);
        if (!strPlain.IsEmpty()) strPlain += ' ';
        strPlain += szNumber;
    }
    if (!strText.IsEmpty() && strText[strText.GetLength() - 1] == ' ') strPlain += ' ';
    return strPlain;
}

}  // namespace kw53csv
