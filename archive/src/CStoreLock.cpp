#include "CStoreLock.h"

#include <string>

#include "ArchiveErrors.h"
#include "KW53rdl/PeltPath.h"
#include "platform/winerror.h"
#include "platform/winfile.h"

CStoreLock::~CStoreLock() {
    if (m_hLock != INVALID_HANDLE_VALUE) CloseHandle(m_hLock);
}

CString CStoreLock::Take(int nStoreNo, const char* pszSideFolder) {
    const std::string strLock = std::string(pszSideFolder) + "/" + kFileName;
    CString strStore;
    strStore.Format("store %d", nStoreNo);
    if (PeltMakeDirectoryEx(pszSideFolder) != 1) {
        return kw53crp::StepFailed("cannot lock " + strStore + ": cannot make the folder " + pszSideFolder,
                                   ::GetLastError());
    }
    // Read access too: only a readable handle takes the locks that other
    // processes see.
    HANDLE h = CreateFileA(strLock.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD dwErr = ::GetLastError();
        if (dwErr == ERROR_SHARING_VIOLATION) {
            return strStore + " is in use by another kw53 (" + strLock.c_str() + " is held)";
        }
        return kw53crp::StepFailed("cannot lock " + strStore + " with " + strLock.c_str(), dwErr);
    }
    if (m_hLock != INVALID_HANDLE_VALUE) CloseHandle(m_hLock);
    m_hLock = h;
    return CString();
}
