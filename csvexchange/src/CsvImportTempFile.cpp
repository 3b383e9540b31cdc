/*
 * Ties a temporary file to an object through its path buffer, where an empty path means there is
 * nothing to delete. Make drops an earlier file before it asks for a new name, and the destructor
 * ends with the same Remove.
 */
#include "CsvImportTempFile.h"

#include "KW53rdl/CBasePath.h"
#include "platform/wholefile.h"
#include "platform/winerror.h"
#include "platform/winfile.h"

namespace {

// An error other than these two, such as access denied, counts as the file still being there.
bool IsGone(const char* pszPath) {
    if (GetFileAttributesA(pszPath) != INVALID_FILE_ATTRIBUTES) return false;
    const DWORD dwErr = GetLastError();
    return dwErr == ERROR_FILE_NOT_FOUND || dwErr == ERROR_PATH_NOT_FOUND;
}

}  // namespace

int CsvImportRemoveFile(const char* pszPath) {
    if (pszPath == nullptr || pszPath[0] == '\0') return 1;
    for (int nTry = 0; nTry < 2; ++nTry) {
        if (DeleteFileA(pszPath) || IsGone(pszPath)) return 1;
    }
    return 0;
}

// Only the pointer is kept, so the prefix text must outlive the object.
CCsvImportTempFile::CCsvImportTempFile(const char* pszPrefix) : m_pszPrefix(pszPrefix), m_szPath{} {}

CCsvImportTempFile::~CCsvImportTempFile() { Remove(); }

plat::Status CCsvImportTempFile::Make() {
    Remove();
    // The name comes back in a path buffer of its own: the two files of one
    // import never share one, so each is removed by its own name.
    SetLastError(ERROR_SUCCESS);
    if (CBasePath::GetTempFileNameA(m_szPath, m_pszPrefix) == 1 && m_szPath[0] != '\0') return {};
    // Read before GetTempPathA, which could overwrite the code.
    const DWORD dwErr = GetLastError();
    m_szPath[0] = '\0';
    char szFolder[KW53_PATH_BUFFER] = {};
    const DWORD nFolder = GetTempPathA(sizeof szFolder, szFolder);
    CString strWhy;
    strWhy.Format("no temporary file %s... can be made in the temporary folder %s", m_pszPrefix,
                  nFolder > 0 && nFolder < sizeof szFolder ? szFolder : "(which cannot be named)");
    if (dwErr != ERROR_SUCCESS) strWhy += CString(": ") + plat::DescribeError(dwErr).c_str();
    return plat::Status::Failed(strWhy);
}

int CCsvImportTempFile::Remove() {
    if (m_szPath[0] == '\0') return 1;
    // The path stays on failure, so that a later Remove can try again.
    if (!CsvImportRemoveFile(m_szPath)) return 0;
    m_szPath[0] = '\0';
    return 1;
}
