#include "KW53rdl/CBasePath.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "PathText.h"

namespace {

// Guards g_strRoot only: each read or write of the root is whole. It does
// not make a change of the root atomic with respect to an operation that
// reads it several times (see the header: set it once, before operations).
std::mutex g_rootMutex;
std::string g_strRoot;  // empty: the default applies

std::string TrimTrailingSeparators(std::string s) {
    while (s.size() > 1 && (s.back() == '/' || s.back() == '\\')) s.pop_back();
    return s;
}

std::string EnvText(const char* pszName) {
    const char* psz = std::getenv(pszName);
    return psz ? std::string(psz) : std::string();
}

// $KW53_DATA, else $XDG_DATA_HOME/kw53, else ~/.local/share/kw53.
std::string DefaultRoot() {
    std::string s = EnvText("KW53_DATA");
    if (!s.empty()) return TrimTrailingSeparators(s);
    s = EnvText("XDG_DATA_HOME");
    if (!s.empty()) return TrimTrailingSeparators(s) + "/kw53";
    const std::string strHome = EnvText("HOME");
    return (strHome.empty() ? std::string(1, '.') : TrimTrailingSeparators(strHome)) + "/.local/share/kw53";
}

std::string Root() {
    {
        std::lock_guard<std::mutex> lock(g_rootMutex);
        if (!g_strRoot.empty()) return g_strRoot;
    }
    return DefaultRoot();
}

int RootPath(char* pszPath, const char* pszRelative) {
    return kw53rdl::PutPath(pszPath, Root() + "/" + pszRelative);
}

}  // namespace

void CBasePath::SetDataRoot(const char* pszRoot) {
    std::lock_guard<std::mutex> lock(g_rootMutex);
    g_strRoot = (pszRoot && *pszRoot) ? TrimTrailingSeparators(pszRoot) : std::string();
}

CString CBasePath::GetDataRoot() { return CString(Root()); }

int CBasePath::GetEcrDatasPath(char* pszPath) { return RootPath(pszPath, "ECRDATA"); }

int CBasePath::CreateStoreNoDirName(int nStoreNo, char* pszName) {
    char szName[32];
    std::snprintf(szName, sizeof szName, "STORE%04d", nStoreNo);
    return kw53rdl::PutPath(pszName, szName);
}

int CBasePath::CreateModelNoDirName(char* pszName) { return kw53rdl::PutPath(pszName, "REG"); }

int CBasePath::CreateOesModelNoDirName(char* pszName) { return kw53rdl::PutPath(pszName, "OES"); }

int CBasePath::GetRegisterPath(char* pszPath) { return RootPath(pszPath, "MODELS/REG"); }

int CBasePath::GetOesPath(char* pszPath) { return RootPath(pszPath, "MODELS/OES"); }

int CBasePath::GetDatabaseFilePath(char* pszPath) { return RootPath(pszPath, "kw53.db"); }

int CBasePath::GetLangPath(char* pszPath) { return RootPath(pszPath, "LANG"); }

int CBasePath::GetManualPath(char* pszPath) { return RootPath(pszPath, "MANUAL"); }
