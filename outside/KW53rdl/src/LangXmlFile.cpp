// Reading one language file with libxml2.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstring>
#include <string>
#include <vector>

#include "KW53rdl/LangText.h"
#include "platform/codepage.h"
#include "platform/winfile.h"

namespace {

// Language files are small; anything bigger is not one.
constexpr DWORD kMaxFileSize = 8u * 1024u * 1024u;

bool ReadWholeFile(const char* pszPath, std::vector<char>* pBytes, CString* pstrError) {
    HANDLE hFile = CreateFileA(pszPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                               nullptr);
    if (hFile == INVALID_HANDLE_VALUE) {
        pstrError->Format("The language file %s could not be opened.", pszPath);
        return false;
    }
    DWORD dwHigh = 0;
    const DWORD dwSize = GetFileSize(hFile, &dwHigh);
    bool bOk = dwHigh == 0 && dwSize != INVALID_FILE_SIZE && dwSize <= kMaxFileSize;
    if (!bOk) pstrError->Format("The language file %s is too large.", pszPath);
    if (bOk) {
        pBytes->resize(dwSize);
        DWORD dwRead = 0;
        bOk = dwSize == 0 || (ReadFile(hFile, pBytes->data(), dwSize, &dwRead, nullptr) && dwRead == dwSize);
        if (!bOk) pstrError->Format("The language file %s could not be read.", pszPath);
    }
    CloseHandle(hFile);
    return bOk;
}

bool IsElement(const xmlNode* pNode, const char* pszName) {
    return pNode->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(pNode->name), pszName) == 0;
}

std::string Attribute(const xmlNode* pNode, const char* pszName) {
    xmlChar* psz = xmlGetNoNsProp(pNode, reinterpret_cast<const xmlChar*>(pszName));
    std::string str = psz ? reinterpret_cast<const char*>(psz) : "";
    xmlFree(psz);
    return str;
}

// The text of an element: its text and CDATA children only.
std::string TextOf(const xmlNode* pNode) {
    std::string str;
    for (const xmlNode* p = pNode->children; p; p = p->next) {
        if ((p->type == XML_TEXT_NODE || p->type == XML_CDATA_SECTION_NODE) && p->content) {
            str += reinterpret_cast<const char*>(p->content);
        }
    }
    return str;
}

}  // namespace

bool CLangTextTable::ReadLanguageFile(const char* pszXmlPath, TextMap* pTexts, CString* pstrError) {
    std::vector<char> bytes;
    if (!ReadWholeFile(pszXmlPath, &bytes, pstrError)) return false;

    xmlParserCtxtPtr pCtxt = xmlNewParserCtxt();
    if (pCtxt == nullptr) {
        *pstrError = "Out of memory reading the language file.";
        return false;
    }
    // No network, no DTD loading, no entity substitution; errors are ours
    // to report, not libxml2's to print.
    const int nOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    xmlDocPtr pDoc = xmlCtxtReadMemory(pCtxt, bytes.data(), static_cast<int>(bytes.size()), pszXmlPath, "UTF-8",
                                       nOptions);
    bool bOk = pDoc != nullptr;
    if (!bOk) {
        const xmlError* pError = xmlCtxtGetLastError(pCtxt);
        CString strMessage = pError && pError->message ? pError->message : "not well-formed";
        strMessage.TrimRight();
        pstrError->Format("The language file %s is not valid XML (line %d: %s).", pszXmlPath,
                          pError ? pError->line : 0, strMessage.GetString());
    }
    const xmlNode* pRoot = bOk ? xmlDocGetRootElement(pDoc) : nullptr;
    if (bOk && pDoc->intSubset != nullptr) {
        pstrError->Format("The language file %s declares a document type, which language files may not.", pszXmlPath);
        bOk = false;
    } else if (bOk && (pRoot == nullptr || !IsElement(pRoot, "texts"))) {
        pstrError->Format("The language file %s has no <texts> element at its root.", pszXmlPath);
        bOk = false;
    }
    TextMap texts;
    for (const xmlNode* pSection = bOk ? pRoot->children : nullptr; bOk && pSection; pSection = pSection->next) {
        if (!IsElement(pSection, "section")) continue;
        const std::string strSection = Attribute(pSection, "name");
        for (const xmlNode* pText = pSection->children; pText; pText = pText->next) {
            if (!IsElement(pText, "text")) continue;
            const std::string strKey = Attribute(pText, "key");
            if (strSection.empty() || strKey.empty()) {
                pstrError->Format("The language file %s has a text without section name or key (line %ld).",
                                  pszXmlPath, static_cast<long>(xmlGetLineNo(pText)));
                bOk = false;
                break;
            }
            // The libraries speak the ANSI code page; the file is UTF-8.
            texts[{strSection, strKey}] = plat::Utf16ToAnsi(plat::ToUtf16(CP_UTF8, TextOf(pText)));
        }
    }
    xmlFreeDoc(pDoc);
    xmlFreeParserCtxt(pCtxt);
    if (bOk) {
        pstrError->Empty();
        *pTexts = std::move(texts);
    }
    return bOk;
}
