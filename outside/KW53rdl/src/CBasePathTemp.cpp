#include <cstring>
#include <string>

#include "KW53rdl/CBasePath.h"
#include "PathText.h"
#include "platform/tempfolder.h"
#include "platform/winfile.h"

int CBasePath::GetTempFileNameA(char* pszPath, const char* pszPrefix) {
    if (pszPath == nullptr) return 0;
    pszPath[0] = '\0';
    char szFolder[KW53_PATH_BUFFER];
    const DWORD dwLength = GetTempPathA(sizeof szFolder, szFolder);
    if (dwLength == 0 || dwLength >= sizeof szFolder) return 0;
    // Windows takes at most three characters of the prefix.
    char szPrefix[4] = "";
    if (pszPrefix) {
        std::strncpy(szPrefix, pszPrefix, 3);
        szPrefix[3] = '\0';
        // A prefix never leads out of the temporary folder.
        for (char& ch : szPrefix) {
            if (ch == '/' || ch == '\\') ch = '_';
        }
    }
    char szName[MAX_PATH + 1] = "";
    if (::GetTempFileNameA(szFolder, szPrefix, 0, szName) == 0) return 0;
    szName[MAX_PATH] = '\0';
    return kw53rdl::CopyPathText(pszPath, szName);
}

int CBasePath::GetWorkPath(char* pszPath, CString* pWhy) {
    if (pszPath == nullptr) return 0;
    pszPath[0] = '\0';
    std::string strWork;
    std::string strWhy;
    if (plat::GetWorkTempDir("root", GetDataRoot().GetString(), &strWork, &strWhy) != ERROR_SUCCESS) {
        if (pWhy) *pWhy = strWhy.c_str();
        return 0;
    }
    if (kw53rdl::CopyPathText(pszPath, strWork) != 1) {
        if (pWhy) *pWhy = ("the work folder " + strWork + " is too long a path").c_str();
        return 0;
    }
    return 1;
}
