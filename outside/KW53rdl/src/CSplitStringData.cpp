/*
 * Splits a text at every occurrence of the whole separator and hands the pieces out by index from
 * 0. Empty pieces are kept: "a,,b" at "," gives "a", "" and "b". Null or empty text gives none.
 */
#include "KW53rdl/CSplitStringData.h"

#include <string_view>

CSplitStringData::CSplitStringData(const char* pszText, const char* pszSeparator) {
    if (pszText == nullptr || *pszText == '\0') return;
    const std::string_view svText(pszText);
    const std::string_view svSep(pszSeparator ? pszSeparator : "");
    // An empty separator would match without moving nStart on, and the loop would never end.
    if (svSep.empty()) {
        m_values.emplace_back(svText);
        return;
    }
    std::size_t nStart = 0;
    for (;;) {
        const std::size_t nAt = svText.find(svSep, nStart);
        if (nAt == std::string_view::npos) {
            // Text that ends in a separator adds an empty last value.
            m_values.emplace_back(svText.substr(nStart));
            return;
        }
        m_values.emplace_back(svText.substr(nStart, nAt - nStart));
        nStart = nAt + svSep.size();
    }
}

int CSplitStringData::GetValueCount() const { return static_cast<int>(m_values.size()); }

CString CSplitStringData::GetValue(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetValueCount()) return CString();
    return CString(m_values[static_cast<std::size_t>(nIndex)]);
}
