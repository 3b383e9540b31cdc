#include "RecordCheck.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace kw53txt {
namespace {

constexpr char kCtrlZ = 0x1A;

// Offset of the first CR LF in [nFrom, nEnd) of the buffer, or nEnd. The
// buffer may hold zero bytes, so no C string search.
std::uint32_t FindCrLf(const char* pBuffer, std::uint32_t nFrom, std::uint32_t nEnd) {
    std::uint32_t nAt = nFrom;
    while (nAt < nEnd) {
        const void* pLf = std::memchr(pBuffer + nAt, '\n', nEnd - nAt);
        if (!pLf) return nEnd;
        const auto nLf = static_cast<std::uint32_t>(static_cast<const char*>(pLf) - pBuffer);
        if (nLf > nFrom && pBuffer[nLf - 1] == '\r') return nLf - 1;
        nAt = nLf + 1;
    }
    return nEnd;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The record number at nAt as the file has it: the bytes before the first
// comma, at most a few more than the width, for the message.
CString NumberAt(const char* pBuffer, std::uint32_t nAt, std::uint32_t nEnd, int nWidth) {
    CString strNumber;
    for (std::uint32_t n = nAt; n < nEnd && n - nAt < static_cast<std::uint32_t>(nWidth) + 4; ++n) {
        const char c = pBuffer[n];
        if (c == ',' || c == '\r' || c == '\n') break;
        strNumber += (c >= 0x20 && c != 0x7F) ? c : '?';
    }
    return strNumber;
}

// The double quotation marks of a frame line: where the values of a record
// line begin and end. Values hold none, so these are all a record has.
class CFrame {
public:
    CFrame(const char* pFrame, std::uint32_t nBody) {
        for (std::uint32_t n = 0; n < nBody; ++n) {
            if (pFrame[n] == '"') m_quotes.push_back(n);
        }
    }
    // Has the record body its quotes there and nowhere else, each opening
    // one after a comma? The frame came from a line of the same length.
    bool Fits(const char* pLine, std::size_t nBody) const {
        for (std::size_t i = 0; i < m_quotes.size(); ++i) {
            const std::uint32_t n = m_quotes[i];
            if (pLine[n] != '"' || (i % 2 == 0 && (n == 0 || pLine[n - 1] != ','))) return false;
        }
        std::size_t nQuotes = 0;
        for (const char* p = pLine;; ++p, ++nQuotes) {
            p = static_cast<const char*>(std::memchr(p, '"', nBody - static_cast<std::size_t>(p - pLine)));
            if (!p) break;
        }
        return nQuotes == m_quotes.size();
    }
    // Why the record body does not fit; empty when it does.
    CString Describe(const char* pLine, std::uint32_t nBody) const {
        CString strWhy;
        std::size_t i = 0;
        for (std::uint32_t n = 0; n < nBody; ++n) {
            const bool bFrame = i < m_quotes.size() && m_quotes[i] == n;
            if (!bFrame && pLine[n] == '"') {
                strWhy.Format("a double quotation mark at column %u, inside a value of the record layout", n + 1);
                return strWhy;
            }
            if (!bFrame) continue;
            if (pLine[n] != '"') {
                strWhy.Format("no double quotation mark at column %u, where the record layout %s a value", n + 1,
                              i % 2 == 0 ? "begins" : "ends");
                return strWhy;
            }
            if (i % 2 == 0 && (n == 0 || pLine[n - 1] != ',')) {
                strWhy.Format("no comma at column %u, before the value of the record layout", n);
                return strWhy;
            }
            ++i;
        }
        return strWhy;
    }

private:
    std::vector<std::uint32_t> m_quotes;
};

// What is wrong with the line at nAt, expected to be record nNumber; empty
// when it is a sound record.
CString DescribeLine(const CKW53txtPgmFileRW& file, std::uint32_t nAt, std::uint32_t nLength, int nWidth,
                     std::uint32_t nNumber, const CFrame& frame) {
    const char* pBuffer = file.m_pBuffer;
    const std::uint32_t nEnd = file.m_nFileSize;
    CString strWhy;
    const std::uint32_t nCrLf = FindCrLf(pBuffer, nAt, nEnd);
    if (nCrLf == nEnd) {
        strWhy.Format("the record does not end in CR LF (%u bytes to the end of the file, expected %u)", nEnd - nAt,
                      nLength);
        return strWhy;
    }
    const std::uint32_t nLineLength = nCrLf - nAt + 2;
    if (nLineLength != nLength) {
        strWhy.Format("record length %u, expected %u", nLineLength, nLength);
        return strWhy;
    }
    char szExpected[16];
    const int nDigits = std::snprintf(szExpected, sizeof szExpected, "%0*u", nWidth, nNumber);
    if (nDigits > nWidth) {
        strWhy.Format("record number %u does not fit in %d digits", nNumber, nWidth);
        return strWhy;
    }
    if (nLength < static_cast<std::uint32_t>(nWidth) + 3 ||
        std::memcmp(pBuffer + nAt, szExpected, static_cast<std::size_t>(nWidth)) != 0 || pBuffer[nAt + nWidth] != ',') {
        strWhy.Format("record number \"%s\", expected \"%s\"", NumberAt(pBuffer, nAt, nEnd, nWidth).GetString(),
                      szExpected);
        return strWhy;
    }
    const char* pLine = pBuffer + nAt;
    for (std::uint32_t n = 0; n + 2 < nLength; ++n) {
        const char* pszWhat = pLine[n] == '\0'   ? "a zero byte"
                              : pLine[n] == kCtrlZ ? "a Ctrl-Z"
                              : pLine[n] == '\r'  ? "a carriage return"
                              : pLine[n] == '\n'  ? "a line feed"
                                                  : nullptr;
        if (pszWhat) {
            strWhy.Format("%s at column %u", pszWhat, n + 1);
            return strWhy;
        }
    }
    return frame.Describe(pLine, nLength - 2);
}

// Does the rest at nAt begin as a record line does: digits, then a comma?
bool LooksLikeRecord(const CKW53txtPgmFileRW& file, std::uint32_t nAt) {
    std::uint32_t n = nAt;
    while (n < file.m_nFileSize && IsDigit(file.m_pBuffer[n])) ++n;
    return n > nAt && n < file.m_nFileSize && file.m_pBuffer[n] == ',';
}

// The record number expected next, counted up in its decimal digits: a
// large file 4 is checked without printing a million numbers.
class CNumberCounter {
public:
    explicit CNumberCounter(int nWidth) : m_nWidth(nWidth) {
        std::memset(m_szDigits, '0', sizeof m_szDigits);
        if (nWidth < 1 || nWidth >= static_cast<int>(sizeof m_szDigits)) m_bOverflow = true;
        else m_szDigits[nWidth - 1] = '1';
    }
    // Past the largest number of the width no record is sound.
    void Next() {
        for (int n = m_nWidth - 1; n >= 0; --n) {
            if (m_szDigits[n] != '9') {
                ++m_szDigits[n];
                return;
            }
            m_szDigits[n] = '0';
        }
        m_bOverflow = true;
    }
    // The number and its comma at the start of the line.
    bool IsAt(const char* pLine) const {
        return !m_bOverflow && std::memcmp(pLine, m_szDigits, static_cast<std::size_t>(m_nWidth)) == 0 &&
               pLine[m_nWidth] == ',';
    }
    std::uint32_t Width() const { return static_cast<std::uint32_t>(m_nWidth); }

private:
    int m_nWidth;
    char m_szDigits[16];
    bool m_bOverflow = false;
};

// The quick test of the record line at nAt, which lies wholly inside the
// file; DescribeLine says what is wrong when it fails.
bool IsSoundRecord(const CKW53txtPgmFileRW& file, std::uint32_t nAt, std::uint32_t nLength,
                   const CNumberCounter& number, const CFrame& frame) {
    const char* pLine = file.m_pBuffer + nAt;
    const std::size_t nBody = nLength - 2;
    return nLength >= number.Width() + 3 && number.IsAt(pLine) &&
           FindCrLf(file.m_pBuffer, nAt, nAt + nLength) == nAt + nBody && std::memchr(pLine, '\0', nBody) == nullptr &&
           std::memchr(pLine, kCtrlZ, nBody) == nullptr && std::memchr(pLine, '\r', nBody) == nullptr &&
           std::memchr(pLine, '\n', nBody) == nullptr && frame.Fits(pLine, nBody);
}

plat::Status AtLine(std::uint64_t nLine, const CString& strWhy) {
    CString strText;
    strText.Format("line %llu: %s", static_cast<unsigned long long>(nLine), strWhy.GetString());
    return plat::Status::Failed(strText);
}

}  // namespace

std::uint64_t RecordLineLength(int nNumberWidth, std::uint64_t nSumOfWidths, std::uint64_t nFields) {
    return static_cast<std::uint64_t>(nNumberWidth) + nSumOfWidths + 3 * nFields + 2;
}

std::string MakeFrameLine(int nNumberWidth, const std::vector<std::int32_t>& widths) {
    std::string strLine(static_cast<std::size_t>(nNumberWidth > 0 ? nNumberWidth : 0), '0');
    for (const std::int32_t nWidth : widths) {
        strLine += ",\"";
        strLine.append(static_cast<std::size_t>(nWidth > 0 ? nWidth : 0), ' ');
        strLine += '"';
    }
    return strLine + "\r\n";
}

plat::Status CheckFrameRecord(const CKW53txtPgmFileRW& file) {
    const std::uint64_t nLine = static_cast<std::uint64_t>(file.m_nPreambleLines) + 1;
    const std::uint32_t nLength = file.m_nRecordLength;
    const auto nWidth = static_cast<std::uint32_t>(file.m_nNumberWidth);
    if (!file.m_pBuffer || nLength < nWidth + 2 || file.m_nDataOffset > file.m_nFileSize ||
        file.m_nFileSize - file.m_nDataOffset < nLength) {
        return AtLine(nLine, "no record");
    }
    const char* pLine = file.m_pBuffer + file.m_nDataOffset;
    const std::uint32_t nBody = nLength - 2;
    CString strWhy;
    for (std::uint32_t n = nWidth; n < nBody;) {
        if (pLine[n] != ',') {
            strWhy.Format("not a record line: no comma at column %u, after the number or a value", n + 1);
        } else if (n + 1 >= nBody || pLine[n + 1] != '"') {
            strWhy.Format("not a record line: the value at column %u does not begin with a double quotation mark",
                          n + 2);
        } else {
            const void* pClose = std::memchr(pLine + n + 2, '"', nBody - n - 2);
            if (pClose) {
                n = static_cast<std::uint32_t>(static_cast<const char*>(pClose) - pLine) + 1;
                continue;
            }
            strWhy.Format("not a record line: the value at column %u does not end with a double quotation mark",
                          n + 2);
        }
        return AtLine(nLine, strWhy);
    }
    return {};
}

plat::Status CheckRecords(const CKW53txtPgmFileRW& file, std::uint32_t nLength, int nNumberWidth, const char* pFrame) {
    const std::uint64_t nFirstLine = static_cast<std::uint64_t>(file.m_nPreambleLines) + 1;
    if (!file.m_pBuffer || nLength < 2) return AtLine(nFirstLine, "no record");
    const CFrame frame(pFrame, nLength - 2);
    // Records are found at multiples of the file's own record length: when
    // that is not the one expected, the first record already tells.
    if (file.m_nRecordLength != nLength) {
        CString strWhy = DescribeLine(file, file.m_nDataOffset, nLength, nNumberWidth, 1, frame);
        if (strWhy.IsEmpty()) strWhy.Format("record length %u, expected %u", file.m_nRecordLength, nLength);
        return AtLine(nFirstLine, strWhy);
    }
    CNumberCounter number(nNumberWidth);
    std::uint32_t nAt = file.m_nDataOffset;
    for (std::uint32_t i = 0; i < file.m_nRecordCount; ++i, nAt += nLength, number.Next()) {
        if (IsSoundRecord(file, nAt, nLength, number, frame)) continue;
        CString strWhy = DescribeLine(file, nAt, nLength, nNumberWidth, i + 1, frame);
        if (strWhy.IsEmpty()) strWhy = "not a record of this file";
        return AtLine(nFirstLine + i, strWhy);
    }
    if (nAt < file.m_nFileSize && LooksLikeRecord(file, nAt)) {
        CString strWhy = DescribeLine(file, nAt, nLength, nNumberWidth, file.m_nRecordCount + 1, frame);
        if (strWhy.IsEmpty()) strWhy = "a record after the last one";
        return AtLine(nFirstLine + file.m_nRecordCount, strWhy);
    }
    return {};
}

}  // namespace kw53txt
