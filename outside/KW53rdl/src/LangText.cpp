#include "KW53rdl/LangText.h"

#include <cstring>

#include "KW53rdl/CBasePath.h"
#include "KW53rdl/PeltPath.h"

CLangTextTable& CLangTextTable::Current() {
    static CLangTextTable table;
    return table;
}

void CLangTextTable::SetText(const char* pszSection, const char* pszKey, const char* pszText) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bTouched = true;
    m_texts[{pszSection ? pszSection : "", pszKey ? pszKey : ""}] = pszText ? pszText : "";
}

CString CLangTextTable::GetText(const char* pszSection, const char* pszKey) const {
    LoadDefaultOnce();
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_texts.find({pszSection ? pszSection : "", pszKey ? pszKey : ""});
    return it == m_texts.end() ? CString() : CString(it->second);
}

void CLangTextTable::Clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bTouched = true;
    m_texts.clear();
}

CString CLangTextTable::GetLastError() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_strError;
}

bool CLangTextTable::LoadLanguage(const char* pszXmlPath) {
    TextMap texts;
    CString strError;
    const bool bOk = ReadLanguageFile(pszXmlPath, &texts, &strError);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bTouched = true;
    m_texts = bOk ? std::move(texts) : TextMap();
    m_strError = strError;
    return bOk;
}

bool CLangTextTable::SetLanguage(const char* pszCode) {
    const char* pszLang = (pszCode && *pszCode) ? pszCode : "en";
    const std::size_t nLength = std::strlen(pszLang);
    bool bCodeOk = nLength <= 16;
    for (const char* p = pszLang; bCodeOk && *p; ++p) {
        const char ch = *p;
        bCodeOk = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-' ||
                  ch == '_';
    }

    char szFolder[KW53_PATH_BUFFER];
    char szEnglish[KW53_PATH_BUFFER];
    CString strError;
    TextMap texts;
    if (CBasePath::GetLangPath(szFolder) != 1) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bTouched = true;
        m_texts.clear();
        m_strError = "The data root is too long for the language folder.";
        return false;
    }
    std::strcpy(szEnglish, szFolder);
    bool bOk = PeltAddPath(szEnglish, "en.xml") == 1 && ReadLanguageFile(szEnglish, &texts, &strError);
    if (std::strcmp(pszLang, "en") != 0) {
        TextMap own;
        CString strOwnError;
        char szOwn[KW53_PATH_BUFFER];
        std::strcpy(szOwn, szFolder);
        const std::string strFile = std::string(pszLang) + ".xml";
        if (!bCodeOk) {
            strOwnError.Format("\"%s\" is not a language code.", pszLang);
            bOk = false;
        } else if (PeltAddPath(szOwn, strFile.c_str()) != 1) {
            strOwnError = "The language file path is too long.";
            bOk = false;
        } else {
            bOk = ReadLanguageFile(szOwn, &own, &strOwnError);
        }
        if (bOk) {
            // The language's own texts win over the English ones.
            for (auto& entry : own) texts[entry.first] = std::move(entry.second);
        } else {
            strError = strOwnError;
        }
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bTouched = true;
    m_texts = std::move(texts);
    m_strError = bOk ? CString() : strError;
    return bOk;
}

void CLangTextTable::LoadDefaultOnce() const {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_bTouched) return;
        m_bTouched = true;
    }
    // Loading changes only the cache of texts, not what the table means.
    const_cast<CLangTextTable*>(this)->SetLanguage("en");
}

CString LoadXmlResString(CString section, CString key) {
    return CLangTextTable::Current().GetText(section, key);
}
