// Reading language files with libxml2.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstring>
#include <string>
#include <vector>

#include "LangXmlFile.h"
#include "platform/wholefile.h"

namespace kw53rdl {
// The bytes of data/lang/en.xml, made into a source at build time.
extern const unsigned char kEnglishXml[];
extern const std::size_t kEnglishXmlSize;
}  // namespace kw53rdl

namespace {

// Whitespace between elements also arrives as nodes, so the loops that walk siblings rely on the
// type test to pass over it. Only the local name is compared.
bool IsElement(const xmlNode* pNode, const char* pszName) {
    return pNode->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(pNode->name), pszName) == 0;
}

// A missing attribute and an empty one both give "", so a caller cannot tell them apart.
// xmlGetNoNsProp hands over a copy, which must be released with xmlFree once its bytes are in str.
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
        // One text may be split over several nodes, so the pieces are joined in document order:
        // "a" followed by a CDATA "b" gives "ab". Text inside a nested element is left out.
        if ((p->type == XML_TEXT_NODE || p->type == XML_CDATA_SECTION_NODE) && p->content) {
            str += reinterpret_cast<const char*>(p->content);
        }
    }
    return str;
}

}  // namespace

namespace kw53rdl {

plat::Status ReadLanguageFile(const char* pszPath, LangTextMap* pTexts) {
    CString strError;
    std::string bytes;
    const DWORD dwErr = plat::ReadWholeFile(pszPath, &bytes, kMaxLangFileSize);
    if (dwErr == ERROR_FILE_TOO_LARGE) {
        strError.Format("The language file %s is too large.", pszPath);
        return plat::Status::Failed(strError);
    }
    if (dwErr != ERROR_SUCCESS) {
        // Codes that mean the file was not reached say "opened", the rest say "read".
        const bool bOpen = dwErr == ERROR_FILE_NOT_FOUND || dwErr == ERROR_PATH_NOT_FOUND ||
                           dwErr == ERROR_ACCESS_DENIED || dwErr == ERROR_BAD_FILE_TYPE ||
                           dwErr == ERROR_SHARING_VIOLATION;
        strError.Format("The language file %s could not be %s: %s.", pszPath, bOpen ? "opened" : "read",
                        plat::DescribeError(dwErr).c_str());
        return plat::Status::Failed(strError);
    }
    // The data root's en.xml is most often the very copy built in, already
    // parsed once at start: its texts are those.
    if (bytes.size() == kEnglishXmlSize && std::memcmp(bytes.data(), kEnglishXml, kEnglishXmlSize) == 0) {
        *pTexts = BuiltInEnglish();
        return {};
    }
    return ParseLanguageXml(bytes.data(), bytes.size(), pszPath, pTexts);
}

// The texts are gathered in a local map and moved to *pTexts only at the end, so a fault in the
// last section still leaves the caller's map as it was.
plat::Status ParseLanguageXml(const char* pData, std::size_t nSize, const char* pszXmlPath, LangTextMap* pTexts) {
    CString strError;
    // BuiltInEnglish comes here without passing ReadLanguageFile's limit. The test also keeps the
    // cast of nSize to int in range: the limit is 8,388,608 bytes.
    if (nSize > kMaxLangFileSize) {
        strError.Format("The language file %s is too large.", pszXmlPath);
        return plat::Status::Failed(strError);
    }
    xmlParserCtxtPtr pCtxt = xmlNewParserCtxt();
    if (pCtxt == nullptr) return plat::Status::Failed("Out of memory reading the language file.");
    // No network, no DTD loading, no entity substitution; errors are ours
    // to report, not libxml2's to print.
    const int nOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    xmlDocPtr pDoc = xmlCtxtReadMemory(pCtxt, pData, static_cast<int>(nSize), pszXmlPath, "UTF-8", nOptions);
    bool bOk = pDoc != nullptr;
    if (!bOk) {
        // The error belongs to pCtxt, so it has to be read before the context is freed below.
        const xmlError* pError = xmlCtxtGetLastError(pCtxt);
        CString strMessage = pError && pError->message ? pError->message : "not well-formed";
        // libxml2 ends its messages with a line break, which would split the report.
        strMessage.TrimRight();
        strError.Format("The language file %s is not valid XML (line %d: %s).", pszXmlPath,
                          pError ? pError->line : 0, strMessage.GetString());
    }
    const xmlNode* pRoot = bOk ? xmlDocGetRootElement(pDoc) : nullptr;
    // A bare document type without entities is refused too. Testing it before the root gives such
    // a file this message even when its root is also wrong.
    if (bOk && pDoc->intSubset != nullptr) {
        strError.Format("The language file %s declares a document type, which language files may not.", pszXmlPath);
        bOk = false;
    } else if (bOk && (pRoot == nullptr || !IsElement(pRoot, "texts"))) {
        strError.Format("The language file %s has no <texts> element at its root.", pszXmlPath);
        bOk = false;
    }
    LangTextMap texts;
    // The break below leaves only the inner loop; bOk in this condition then ends the outer one.
    for (const xmlNode* pSection = bOk ? pRoot->children : nullptr; bOk && pSection; pSection = pSection->next) {
        if (!IsElement(pSection, "section")) continue;
        const std::string strSection = Attribute(pSection, "name");
        for (const xmlNode* pText = pSection->children; pText; pText = pText->next) {
            if (!IsElement(pText, "text")) continue;
            const std::string strKey = Attribute(pText, "key");
            // The section name is tested only when a text turns up, so a nameless section without
            // texts passes.
            if (strSection.empty() || strKey.empty()) {
                strError.Format("The language file %s has a text without section name or key (line %ld).",
                                  pszXmlPath, static_cast<long>(xmlGetLineNo(pText)));
                bOk = false;
                break;
            }
            // A repeated section and key overwrites the earlier text, and sections of the same
            // name are merged.
            texts[{strSection, strKey}] = TextOf(pText);
        }
    }
    // pDoc is null after a failed parse, which xmlFreeDoc accepts.
    xmlFreeDoc(pDoc);
    xmlFreeParserCtxt(pCtxt);
    if (!bOk) return plat::Status::Failed(strError);
    *pTexts = std::move(texts);
    return {};
}

const LangTextMap& BuiltInEnglish() {
    // A static local is initialised once, even when several threads make the first call together.
    static const LangTextMap texts = [] {
        LangTextMap parsed;
        // A build whose en.xml does not parse fails its tests; at run time it
        // leaves the data root's files as the only texts.
        (void)ParseLanguageXml(reinterpret_cast<const char*>(kEnglishXml), kEnglishXmlSize, "en.xml (built in)",
                               &parsed);
        return parsed;
    }();
    return texts;
}

}  // namespace kw53rdl
