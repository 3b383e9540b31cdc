/*
 * Joins a folder path and a further part inside the caller's fixed buffer, with one separator
 * between them, and forwards the request for the EcrDatas folder to CBasePath.
 */
#include <cstring>
#include <string>

#include "KW53rdl/CBasePath.h"
#include "KW53rdl/PeltPath.h"
#include "PathText.h"

namespace {

bool IsSeparator(char ch) { return ch == '/' || ch == '\\'; }

}  // namespace

int PeltAddPath(char* pszPath, const char* pszPart) {
    if (pszPath == nullptr) return 0;
    if (pszPart == nullptr || *pszPart == '\0') return 1;

    std::string strPart(pszPart);
    for (char& ch : strPart) {
        if (ch == '\\') ch = '/';
    }
    // The buffer may lack its zero, so the read stops at its size.
    std::string strPath(pszPath, kw53rdl::BoundedLength(pszPath, KW53_PATH_BUFFER));
    std::string strResult;
    // With no path yet, the part keeps its leading separators: "" and "/a" give "/a".
    if (strPath.empty()) {
        strResult = strPart;
    } else {
        // Keep a lone root separator: "/" + "a" is "/a".
        std::size_t nKeep = strPath.size();
        while (nKeep > 1 && IsSeparator(strPath[nKeep - 1])) --nKeep;
        strPath.resize(nKeep);
        if (strPath == "\\") strPath = "/";
        std::size_t nSkip = 0;
        while (nSkip < strPart.size() && strPart[nSkip] == '/') ++nSkip;
        strResult = strPath;
        if (strResult.back() != '/') strResult += '/';
        // "a//" and "\b" give "a/b".
        strResult += strPart.substr(nSkip);
    }
    // A result that does not fit leaves the caller's path as it was.
    if (strResult.size() >= static_cast<std::size_t>(KW53_PATH_BUFFER)) return 0;
    return kw53rdl::PutPath(pszPath, strResult);
}

int PeltGetKW53EcrDatasPath(char* pszFolder) { return CBasePath::GetEcrDatasPath(pszFolder); }
