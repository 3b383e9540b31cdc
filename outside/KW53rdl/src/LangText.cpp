#include "KW53rdl/LangText.h"

CLangTextTable& CLangTextTable::Current() {
    static CLangTextTable table;
    return table;
}

void CLangTextTable::SetText(const char* pszSection, const char* pszKey, const char* pszText) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_texts[{pszSection ? pszSection : "", pszKey ? pszKey : ""}] = pszText ? pszText : "";
}

CString CLangTextTable::GetText(const char* pszSection, const char* pszKey) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_texts.find({pszSection ? pszSection : "", pszKey ? pszKey : ""});
    return it == m_texts.end() ? CString() : CString(it->second);
}

void CLangTextTable::Clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_texts.clear();
}

CString LoadXmlResString(CString section, CString key) {
    return CLangTextTable::Current().GetText(section, key);
}
