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
        (void)plat::CopyCutting(szPrefix, pszPrefix);
        // A prefix never leads out of the temporary folder.
        for (char& ch : szPrefix) {
            if (ch == '/' || ch == '\\') ch = '_';
        }
    }
    char szName[MAX_PATH + 1] = "";
    if (::GetTempFileNameA(szFolder, szPrefix, 0, szName) == 0) return 0;
    szName[MAX_PATH] = '\0';
    return kw53rdl::PutPath(pszPath, szName);
}

plat::Status CBasePath::MakeWorkPath(char* pszPath) {
    if (pszPath == nullptr) return plat::Status::Failed("no buffer for the work folder's path");
    pszPath[0] = '\0';
    std::string strWork;
    if (plat::Status s = plat::MakeWorkTempDir("root", GetDataRoot().GetString(), &strWork); !s) return s;
    if (kw53rdl::PutPath(pszPath, strWork) != 1) {
        return plat::Status::Failed("the work folder " + strWork + " is too long a path");
    }
    return {};
}
