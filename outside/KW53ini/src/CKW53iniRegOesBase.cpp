#include "KW53ini/CKW53iniRegOesBase.h"

#include "IniFile.h"
#include "IniText.h"
#include "KW53rdl/CBasePath.h"
#include "KW53rdl/CKW53iniReg.h"
#include "KW53rdl/PeltPath.h"
#include "platform/boundedcopy.h"
#include "platform/wholefile.h"

namespace {

// Reading and writing share these two names; a folder is found again only while both sides use the
// same ones.
constexpr const char* kUserDataFile = "USERDATA.INI";
constexpr const char* kUserDataSection = "CSV";

}  // namespace

CKW53iniRegOesBase::CKW53iniRegOesBase(const char* pszModelName, int nStoreNo, int isOes)
    : m_nStoreNo(nStoreNo), m_bOes(isOes ? 1 : 0) {
    const std::string model = pszModelName ? pszModelName : "";
    char szPath[KW53_PATH_BUFFER] = {};
    if (CKW53iniReg(model.c_str(), nStoreNo, m_bOes).GetDbIniFilePath(szPath) != 1 || szPath[0] == '\0') {
        m_strError = "no definition file can be named for model '" + model + "'";
        return;
    }
    if (!m_Definition.Load(szPath)) {
        m_strError = m_Definition.GetErrorText();
        return;
    }
    // A file copied from another model without its name changed would
    // describe the wrong register.
    if (!kw53ini::EqualsNoCase(m_Definition.GetModelName(), model)) {
        // The message has to be built before the definition is replaced, because it quotes the
        // name found in the file.
        m_strError = std::string(szPath) + ": defines model '" + m_Definition.GetModelName() + "', not '" + model + "'";
        m_Definition = CKW53iniDefinition();
    }
}

// Takes the path as given: no store number is set here and the model name inside the file is not
// compared with anything.
CKW53iniRegOesBase::CKW53iniRegOesBase(const char* pszDefinitionFile, int isOes) : m_bOes(isOes ? 1 : 0) {
    if (!m_Definition.Load(pszDefinitionFile)) m_strError = m_Definition.GetErrorText();
}

CKW53iniRegOesBase::~CKW53iniRegOesBase() = default;

// Despite its name it yields the store's folder for this side; the callers add the file name
// themselves, and the writer also needs the bare folder to create it.
bool CKW53iniRegOesBase::GetUserDataFilePath(std::string* pPath) {
    if (m_nStoreNo < 1) {
        m_strError = "remembered folders belong to a store, and this reader has none";
        return false;
    }
    char szPath[KW53_PATH_BUFFER] = {};
    char szStore[KW53_PATH_BUFFER] = {};
    char szSide[KW53_PATH_BUFFER] = {};
    // The chain stops at the first step that fails, and the order forms the path: data folder,
    // then store, then side. The output is set only when all steps have succeeded.
    const bool bOk = CBasePath::GetEcrDatasPath(szPath) == 1 && CBasePath::CreateStoreNoDirName(m_nStoreNo, szStore) == 1 &&
                     (m_bOes ? CBasePath::CreateOesModelNoDirName(szSide) : CBasePath::CreateModelNoDirName(szSide)) == 1 &&
                     PeltAddPath(szPath, szStore) == 1 && PeltAddPath(szPath, szSide) == 1;
    if (!bOk) {
        m_strError = "the store's folder cannot be named";
        return false;
    }
    *pPath = szPath;
    return true;
}

int CKW53iniRegOesBase::ReadStoreFolder(const char* pszKey, char* pszFolder) {
    if (pszFolder == nullptr) return 0;
    // Emptied before anything can fail, so the caller finds an empty string whenever 0 is
    // returned. The buffer has to hold KW53_PATH_BUFFER bytes, the size the copy is given later.
    pszFolder[0] = '\0';
    try {
        return ReadStoreFolderFile(pszKey, pszFolder);
    } catch (...) {
        m_strError = "the store's user data file cannot be read into memory";
        return 0;
    }
}

int CKW53iniRegOesBase::ReadStoreFolderFile(const char* pszKey, char* pszFolder) {
    std::string folder;
    if (!GetUserDataFilePath(&folder)) return 0;
    char szFile[KW53_PATH_BUFFER] = {};
    (void)plat::CopyRefusing(szFile, sizeof szFile, folder);
    if (PeltAddPath(szFile, kUserDataFile) != 1) return 0;

    std::string text;
    const DWORD dwRead = kw53ini::ReadIniFile(szFile, &text);
    if (dwRead == ERROR_FILE_NOT_FOUND || dwRead == ERROR_PATH_NOT_FOUND) return 0;  // nothing remembered yet
    if (dwRead != ERROR_SUCCESS) {
        m_strError = std::string(szFile) + ": cannot read it: " + plat::DescribeError(dwRead);
        return 0;
    }
    std::vector<kw53ini::IniEntry> entries;
    if (plat::Status s = kw53ini::ParseIniText(text, szFile, &entries); !s) {
        m_strError = s.GetWhy();
        return 0;
    }
    std::string encoded;
    if (!kw53ini::FindIniValue(entries, kUserDataSection, pszKey, &encoded)) return 0;
    std::string value;
    if (!kw53ini::DecodeValue(encoded, &value) || value.size() > MAX_PATH) {
        // A cut folder would name another place: give none instead.
        m_strError = std::string(szFile) + ": the remembered " + pszKey + " is not a usable folder";
        return 0;
    }
    (void)plat::CopyRefusing(pszFolder, KW53_PATH_BUFFER, value);
    return value.empty() ? 0 : 1;
}

int CKW53iniRegOesBase::WriteStoreFolder(const char* pszKey, const char* pszFolder) {
    try {
        return WriteStoreFolderFile(pszKey, pszFolder);
    } catch (...) {
        m_strError = "the store's user data file cannot be written";
        return 0;
    }
}

int CKW53iniRegOesBase::WriteStoreFolderFile(const char* pszKey, const char* pszFolder) {
    const std::string value = pszFolder ? pszFolder : "";
    if (value.size() > MAX_PATH) {
        m_strError = "a folder is at most " + std::to_string(MAX_PATH) + " bytes long";
        return 0;
    }
    std::string folder;
    if (!GetUserDataFilePath(&folder)) return 0;
    char szFile[KW53_PATH_BUFFER] = {};
    (void)plat::CopyRefusing(szFile, sizeof szFile, folder);
    if (PeltAddPath(szFile, kUserDataFile) != 1) {
        m_strError = "the store's user data file cannot be named";
        return 0;
    }
    if (PeltMakeDirectoryEx(folder.c_str()) != 1) {
        m_strError = folder + ": the store's folder cannot be made";
        return 0;
    }
    if (plat::Status s = kw53ini::WriteIniValue(szFile, kUserDataSection, pszKey, kw53ini::EncodeValue(value)); !s) {
        m_strError = s.GetWhy();
        return 0;
    }
    return 1;
}
