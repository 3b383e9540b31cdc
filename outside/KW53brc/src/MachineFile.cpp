// Reading a machine file (see data/models/machines.xml) with libxml2.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "KW53brc/CKW53edbSetup.h"
#include "platform/status.h"
#include "platform/wholefile.h"

namespace {

// Machine files are small; a bigger file is not one.
constexpr std::size_t kMaxFileSize = 1024u * 1024u;

// Family and the two flags sit beside the machine record because AddModel takes them as separate
// arguments.
struct MachineEntry {
    int nFamily = 0;
    std::string strName;
    Machine_Information info;
    int bConvertArabic = 0;
    int bRtlReading = 0;
};

// Reads required attributes of one element and keeps the message of the last failure for the
// caller to report.
class AttributeReader {
public:
    explicit AttributeReader(const xmlNode* pNode) : m_pNode(pNode) {}

    bool Text(const char* pszName, std::string* pstr) {
        // libxml2 returns an allocated copy, which has to be released with xmlFree after it is
        // copied. Null means the attribute is absent; an empty value is not null and passes as an
        // empty text.
        xmlChar* psz = xmlGetNoNsProp(m_pNode, reinterpret_cast<const xmlChar*>(pszName));
        if (psz == nullptr) return Missing(pszName);
        *pstr = reinterpret_cast<const char*>(psz);
        xmlFree(psz);
        return true;
    }
    // A decimal number in [nMin, nMax], nothing else around it.
    bool Number(const char* pszName, long long nMin, long long nMax, long long* pn) {
        std::string str;
        if (!Text(pszName, &str)) return false;
        char* pEnd = nullptr;
        // strtoll sets errno on overflow but does not clear it on success, so a stale value would
        // refuse a good number.
        errno = 0;
        const long long n = std::strtoll(str.c_str(), &pEnd, 10);
        // For "1x" parsing stops at the x, so *pEnd is not the terminator. An empty text leaves
        // pEnd at the terminator and needs its own test. "300" parses but is refused for idCode,
        // whose range is 0 to 255.
        if (str.empty() || *pEnd != '\0' || errno != 0 || n < nMin || n > nMax) {
            m_strError = "attribute " + std::string(pszName) + "=\"" + str + "\" is not a number from " +
                         std::to_string(nMin) + " to " + std::to_string(nMax);
            return false;
        }
        *pn = n;
        return true;
    }
    const std::string& Error() const { return m_strError; }

private:
    bool Missing(const char* pszName) {
        m_strError = "attribute " + std::string(pszName) + " is missing";
        return false;
    }
    // Borrowed from the document, which must not be freed while the reader is in use.
    const xmlNode* m_pNode;
    std::string m_strError;
};

plat::Status ReadEntry(const xmlNode* pNode, MachineEntry* pEntry) {
    AttributeReader in(pNode);
    long long nFamily = 0, nModelNo = 0, nConv = 0, nValue = 0, nId = 0, nArabic = 0, nRtl = 0;
    std::string strIndent, strRm, strMcnName, strMcnCode;
    // The chain stops at the first bad attribute, so Error() names that one. The ranges match the
    // target fields, which keeps the narrowing casts below from changing a value.
    const bool bOk = in.Number("family", 0, 1, &nFamily) && in.Text("name", &pEntry->strName) &&
                     in.Number("modelNo", INT32_MIN, INT32_MAX, &nModelNo) && in.Text("indentName", &strIndent) &&
                     in.Text("rmCode", &strRm) && in.Number("convFlags", 0, UINT32_MAX, &nConv) &&
                     in.Text("mcnName", &strMcnName) && in.Text("mcnCode", &strMcnCode) &&
                     in.Number("mcnValue", INT32_MIN, INT32_MAX, &nValue) && in.Number("idCode", 0, 255, &nId) &&
                     in.Number("convertArabic", 0, 1, &nArabic) && in.Number("rtlReading", 0, 1, &nRtl);
    if (!bOk) return plat::Status::Failed(in.Error());
    pEntry->nFamily = static_cast<int>(nFamily);
    pEntry->info.modelNo = static_cast<int>(nModelNo);
    pEntry->info.indentName = strIndent;
    pEntry->info.rmCode = strRm;
    pEntry->info.convFlags = static_cast<DWORD>(nConv);
    pEntry->info.mcnName = strMcnName;
    pEntry->info.mcnCode = strMcnCode;
    pEntry->info.mcnValue = static_cast<int>(nValue);
    pEntry->info.idCode = static_cast<unsigned char>(nId);
    pEntry->bConvertArabic = static_cast<int>(nArabic);
    pEntry->bRtlReading = static_cast<int>(nRtl);
    return {};
}

// The entries of the file; refused with a message naming the file and line.
plat::Status ReadMachineFile(const char* pszPath, std::vector<MachineEntry>* pEntries) {
    CString strWhy;
    std::string bytes;
    const DWORD dwErr = plat::ReadWholeFile(pszPath, &bytes, kMaxFileSize);
    if (dwErr != ERROR_SUCCESS) {
        strWhy.Format("The machine file %s could not be read: %s.", pszPath, plat::DescribeError(dwErr).c_str());
        return plat::Status::Failed(strWhy);
    }
    // The parser context is kept until the end because the details of a failed parse are read from
    // it. The file size limit also keeps the byte count within the int that the parser takes.
    xmlParserCtxtPtr pCtxt = xmlNewParserCtxt();
    if (pCtxt == nullptr) return plat::Status::Failed("Out of memory reading the machine file.");
    // No network, no DTD loading, no entity substitution.
    xmlDocPtr pDoc = xmlCtxtReadMemory(pCtxt, bytes.data(), static_cast<int>(bytes.size()), pszPath, "UTF-8",
                                       XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    bool bOk = pDoc != nullptr;
    if (!bOk) {
        const xmlError* pError = xmlCtxtGetLastError(pCtxt);
        CString strMessage = pError && pError->message ? pError->message : "not well-formed";
        // libxml2 messages end in a line break, which would split the sentence built below.
        strMessage.TrimRight();
        strWhy.Format("The machine file %s is not valid XML (line %d: %s).", pszPath, pError ? pError->line : 0,
                      strMessage.GetString());
    }
    const xmlNode* pRoot = bOk ? xmlDocGetRootElement(pDoc) : nullptr;
    // A DOCTYPE shows up as an internal subset. The null test for the root has to come before its
    // name is read.
    if (bOk && (pDoc->intSubset != nullptr || pRoot == nullptr ||
                std::strcmp(reinterpret_cast<const char*>(pRoot->name), "machines") != 0)) {
        strWhy.Format("The machine file %s must have a <machines> root and no document type.", pszPath);
        bOk = false;
    }
    for (const xmlNode* p = bOk ? pRoot->children : nullptr; bOk && p; p = p->next) {
        // Whitespace between entries appears as text nodes, which are passed over together with
        // comments and elements of other names.
        if (p->type != XML_ELEMENT_NODE || std::strcmp(reinterpret_cast<const char*>(p->name), "machine") != 0) {
            continue;
        }
        MachineEntry entry;
        if (const plat::Status s = ReadEntry(p, &entry); !s) {
            strWhy.Format("The machine file %s, line %ld: %s.", pszPath, static_cast<long>(xmlGetLineNo(p)),
                          s.GetWhy().c_str());
            bOk = false;
        } else {
            pEntries->push_back(entry);
        }
    }
    // Reached after success and failure alike. A failed parse leaves pDoc null, which xmlFreeDoc
    // accepts, and strWhy already holds its own copy of the message.
    xmlFreeDoc(pDoc);
    xmlFreeParserCtxt(pCtxt);
    if (!bOk) return plat::Status::Failed(strWhy);
    return {};
}

}  // namespace

// The whole file is read and checked before the first AddModel, so an entry with a bad attribute
// adds nothing, even when good entries precede it. If AddModel itself fails partway, the result is
// 0 and *pnAdded tells how many were added before that.
int CKW53edbSetup::AddModelsFromFile(const char* pszXmlPath, int* pnAdded) {
    if (pnAdded) *pnAdded = 0;
    m_strError.Empty();
    std::vector<MachineEntry> entries;
    if (const plat::Status s = ReadMachineFile(pszXmlPath ? pszXmlPath : "", &entries); !s) {
        m_strError = s.GetWhyText();
        return 0;
    }
    for (const MachineEntry& e : entries) {
        const int nResult = AddModel(e.nFamily, e.strName.c_str(), e.info, e.bConvertArabic, e.bRtlReading);
        if (nResult == EDB_FAILED) return 0;
        // An existing model is neither counted nor an error, so installing the same file twice
        // succeeds and gives 0 the second time.
        if (nResult == EDB_ADDED && pnAdded) ++*pnAdded;
    }
    // AddModel leaves a text for a model that already exists; success must not carry it.
    m_strError.Empty();
    return 1;
}
