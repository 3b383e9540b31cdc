#include "KW53rdl/CKW53iniReg.h"

#include <cstring>
#include <string>

#include "KW53rdl/CBasePath.h"
#include "PathText.h"

CKW53iniReg::CKW53iniReg(const char* pszModelName, int nStoreNo, int isOes)
    : m_strModelName(pszModelName ? pszModelName : ""), m_nStoreNo(nStoreNo), m_bOes(isOes != 0 ? 1 : 0) {}

// The name becomes both a folder and a file name, so it must stay a single path component: "a.b"
// passes, "..", "a/b" and an empty name do not.
bool CKW53iniReg::IsUsableModelName(const char* pszModelName) {
    if (pszModelName == nullptr || *pszModelName == '\0') return false;
    if (std::strcmp(pszModelName, ".") == 0 || std::strcmp(pszModelName, "..") == 0) return false;
    return std::strpbrk(pszModelName, "/\\") == nullptr;
}

int CKW53iniReg::GetDbIniFilePath(char* pszPath) const {
    if (pszPath == nullptr) return 0;
    pszPath[0] = '\0';
    if (!IsUsableModelName(m_strModelName)) return 0;
    char szRoot[KW53_PATH_BUFFER];
    const int nRoot = m_bOes ? CBasePath::GetOesPath(szRoot) : CBasePath::GetRegisterPath(szRoot);
    if (nRoot != 1) return 0;
    const std::string strModel = m_strModelName.str();
    return kw53rdl::PutPath(pszPath, std::string(szRoot) + "/" + strModel + "/" + strModel + ".ini");
}
