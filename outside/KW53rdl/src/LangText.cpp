#include "KW53rdl/LangText.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "KW53rdl/CBasePath.h"
#include "KW53rdl/PeltPath.h"
#include "LangFormat.h"
#include "LangXmlFile.h"
#include "platform/codepage.h"

namespace {

using kw53rdl::LangTextMap;

// Keys named in a warning; the rest are counted.
constexpr std::size_t kNamedKeys = 3;

std::string KeyList(const std::vector<std::string>& keys) {
    std::string str;
    for (std::size_t i = 0; i < keys.size() && i < kNamedKeys; ++i) str += (i ? ", " : "") + keys[i];
    if (keys.size() > kNamedKeys) str += ", ...";
    return str;
}

std::string Sentence(const char* pszFile, const char* pszWhat, const std::vector<std::string>& keys) {
    CString str;
    str.Format("The language file %s %s %d text%s (%s); the English text%s shown.", pszFile, pszWhat,
               static_cast<int>(keys.size()), keys.size() == 1 ? "" : "s", KeyList(keys).c_str(),
               keys.size() == 1 ? " is" : "s are");
    return str.GetString();
}

// Puts the texts of one file over *pTexts, except a text whose placeholders
// differ from the text it would replace: that one stays, so the arguments a
// caller passes always fit. Keys the file lacks or leaves empty keep their
// text too. Both are noted in *pWarnings.
void Overlay(const LangTextMap& own, const char* pszFile, LangTextMap* pTexts, std::vector<std::string>* pWarnings) {
    std::vector<std::string> differ;
    std::vector<std::string> missing;
    for (const auto& [key, text] : *pTexts) {
        auto it = own.find(key);
        // An empty text is no translation: it would show nothing at all.
        if (it == own.end() || (it->second.empty() && !text.empty())) missing.push_back(key.first + "/" + key.second);
    }
    for (const auto& [key, text] : own) {
        auto it = pTexts->find(key);
        if (text.empty() && it != pTexts->end() && !it->second.empty()) continue;
        const std::string_view english = it == pTexts->end() ? std::string_view() : std::string_view(it->second);
        if (!kw53rdl::SameFormatArguments(english, text)) {
            differ.push_back(key.first + "/" + key.second);
            continue;
        }
        (*pTexts)[key] = text;
    }
    if (!differ.empty()) pWarnings->push_back(Sentence(pszFile, "has placeholders unlike English in", differ));
    if (!missing.empty()) pWarnings->push_back(Sentence(pszFile, "lacks", missing));
}

// Reads one file and puts it over *pTexts. False, with the reason noted,
// when the file cannot be used; *pTexts is then unchanged.
bool LoadOver(const char* pszPath, LangTextMap* pTexts, std::vector<std::string>* pWarnings) {
    LangTextMap own;
    if (plat::Status s = kw53rdl::ReadLanguageFile(pszPath, &own); !s) {
        pWarnings->push_back(s.GetWhy() + " The English texts are shown.");
        return false;
    }
    Overlay(own, pszPath, pTexts, pWarnings);
    return true;
}

bool IsLanguageCode(const std::string& strCode) {
    if (strCode.empty() || strCode.size() > 16) return false;
    for (const char ch : strCode) {
        const bool bOk = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                         ch == '-' || ch == '_';
        if (!bOk) return false;
    }
    return true;
}

// The libraries speak the ANSI code page; the files are UTF-8.
std::map<std::pair<std::string, std::string>, std::string> ToAnsi(const LangTextMap& texts) {
    std::map<std::pair<std::string, std::string>, std::string> ansi;
    for (const auto& [key, text] : texts) ansi[key] = plat::Utf16ToAnsi(plat::ToUtf16(CP_UTF8, text));
    return ansi;
}

CString Joined(const std::vector<std::string>& warnings) {
    std::string str;
    for (const std::string& warning : warnings) str += (str.empty() ? "" : " ") + warning;
    return CString(str.c_str());
}

// The path of <folder>/<name>; false when it does not fit a path buffer.
bool LangFilePath(const char* pszFolder, const std::string& strName, char* pszPath) {
    std::strcpy(pszPath, pszFolder);
    return PeltAddPath(pszPath, strName.c_str()) == 1;
}

}  // namespace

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
    m_strError.Empty();
}

CString CLangTextTable::GetErrorText() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_strError;
}

void CLangTextTable::Replace(TextMap texts, const CString& strWarning) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bTouched = true;
    m_texts = std::move(texts);
    m_strError = strWarning;
}

bool CLangTextTable::LoadLanguage(const char* pszXmlPath) {
    LangTextMap texts = kw53rdl::BuiltInEnglish();
    std::vector<std::string> warnings;
    const bool bOk = LoadOver(pszXmlPath ? pszXmlPath : "", &texts, &warnings);
    Replace(ToAnsi(texts), Joined(warnings));
    return bOk;
}

bool CLangTextTable::SetLanguage(const char* pszCode) {
    const std::string strCode = (pszCode && *pszCode) ? pszCode : "en";
    LangTextMap texts = kw53rdl::BuiltInEnglish();
    std::vector<std::string> warnings;

    char szFolder[KW53_PATH_BUFFER];
    char szFile[KW53_PATH_BUFFER];
    if (CBasePath::GetLangPath(szFolder) != 1) {
        Replace(ToAnsi(texts), "The data root is too long for the language folder; the English texts are shown.");
        return false;
    }
    bool bOk = false;
    if (!LangFilePath(szFolder, "en.xml", szFile)) {
        warnings.push_back("The language file path is too long; the English texts are shown.");
    } else {
        bOk = LoadOver(szFile, &texts, &warnings);
    }
    if (strCode != "en") {
        CString strError;
        if (!IsLanguageCode(strCode)) {
            strError.Format("\"%s\" is not a language code; the English texts are shown.", strCode.c_str());
            warnings.push_back(strError.GetString());
            bOk = false;
        } else if (!LangFilePath(szFolder, strCode + ".xml", szFile)) {
            warnings.push_back("The language file path is too long; the English texts are shown.");
            bOk = false;
        } else {
            bOk = LoadOver(szFile, &texts, &warnings);
        }
    }
    Replace(ToAnsi(texts), Joined(warnings));
    return bOk;
}

void CLangTextTable::LoadDefaultOnce() const {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_bTouched) return;
    }
    std::lock_guard<std::mutex> load(m_loadMutex);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_bTouched) return;  // another first lookup loaded meanwhile
    }
    // Loading changes only the cache of texts, not what the table means.
    const_cast<CLangTextTable*>(this)->SetLanguage("en");
}

CString LoadXmlResString(CString section, CString key) {
    return CLangTextTable::Current().GetText(section, key);
}
