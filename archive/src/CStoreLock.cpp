/*
 * Takes and gives up the locks that keep two operations off one store and off the shared work
 * folder. A lock is an open handle on a lock file, so a second open fails with a sharing
 * violation, which is reported as "in use". The store's lock comes first, then recovery of its
 * side folder, then the work folder's lock. A failure within Lock gives back what it had taken.
 */
#include "CStoreLock.h"

#include <string>

#include "ArchiveErrors.h"
#include "CMainteSwap.h"
#include "KW53rdl/CBasePath.h"
#include "KW53rdl/PeltPath.h"
#include "StoreRecovery.h"
#include "platform/boundedcopy.h"
#include "platform/shellpath.h"
#include "platform/winerror.h"
#include "platform/winfile.h"

namespace {

// Opens pszPath as a lock: no sharing, read access too, since only a
// readable handle takes the locks that other processes see.
HANDLE OpenLock(const std::string& strPath) {
    // OPEN_ALWAYS accepts a lock file left from an earlier run: the open handle is the lock, not
    // the file's existence. Share mode 0 makes every further open fail while it lasts.
    return CreateFileA(strPath.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

}  // namespace

CStoreLock::~CStoreLock() { Drop(); }

void CStoreLock::Drop() {
    if (m_hTemp != INVALID_HANDLE_VALUE) CloseHandle(m_hTemp);
    if (m_hStore != INVALID_HANDLE_VALUE) CloseHandle(m_hStore);
    // Reset, so that the destructor after a failed Lock does not close a handle twice.
    m_hTemp = INVALID_HANDLE_VALUE;
    m_hStore = INVALID_HANDLE_VALUE;
}

plat::Status CStoreLock::LockMainte(int nStoreNo, const char* pszMainte) {
    char szSide[MAX_PATH + 1] = {};
    // A path that does not fit is refused, since a cut one could lock a different folder.
    if (!plat::CopyRefusing(szSide, pszMainte)) {
        return plat::Status::Failed(CString("the path is too long: ") + pszMainte);
    }
    PathRemoveFileSpecA(szSide);
    // Recover may run only under the store's lock. The default bWithTemp takes the work folder's
    // lock as well.
    if (plat::Status s = Lock(nStoreNo, szSide); !s) return s;
    return CMainteSwap(pszMainte).Recover();
}

plat::Status CStoreLock::Lock(int nStoreNo, const char* pszSideFolder, bool bWithTemp) {
    // An object that already holds this store would otherwise be refused by its own handle.
    Drop();
    CString strStore;
    strStore.Format("store %d", nStoreNo);
    if (PeltMakeDirectoryEx(pszSideFolder) != 1) {
        return kw53crp::StepFailure("cannot lock " + strStore + ": cannot make the folder " + pszSideFolder,
                                   ::GetLastError());
    }
    const std::string strLock = std::string(pszSideFolder) + "/" + kFileName;
    m_hStore = OpenLock(strLock);
    if (m_hStore == INVALID_HANDLE_VALUE) {
        // Saved at once, because building the message could change the last error.
        const DWORD dwErr = ::GetLastError();
        if (dwErr == ERROR_SHARING_VIOLATION) {
            return plat::Status::Failed(strStore + " is in use by another kw53 (" + strLock.c_str() + " is held)");
        }
        return kw53crp::StepFailure("cannot lock " + strStore + " with " + strLock.c_str(), dwErr);
    }
    // What a stopped process left half done is put right before anything
    // reads the store's files.
    if (plat::Status s = kw53crp::RecoverStoreSide(pszSideFolder); !s) {
        Drop();
        return s.Prefix(strStore.str() + ": ");
    }

    if (!bWithTemp) return {};
    if (plat::Status s = LockTemp(); !s) {
        // The store's lock goes too, so a refused caller does not block others.
        Drop();
        return s;
    }
    return {};
}

plat::Status CStoreLock::LockTemp() {
    char szWork[KW53_PATH_BUFFER] = {};
    if (plat::Status s = CBasePath::MakeWorkPath(szWork); !s) {
        return s.Prefix("cannot lock the archive's work folder: ");
    }
    const std::string strTempLock = std::string(szWork) + "/" + kTempFileName;
    m_hTemp = OpenLock(strTempLock);
    if (m_hTemp == INVALID_HANDLE_VALUE) {
        const DWORD dwErr = ::GetLastError();
        if (dwErr == ERROR_SHARING_VIOLATION) {
            return plat::Status::Failed("another kw53 is packing or opening program data (" + strTempLock +
                                        " is held); try again when it is done");
        }
        return kw53crp::StepFailure("cannot lock the archive's work folder with " + CString(strTempLock.c_str()),
                                    dwErr);
    }
    // The work files have fixed names, but a writer killed half-way leaves
    // its temporary file under a name of its own.
    kw53crp::SweepAbandonedWrites(szWork);
    return {};
}
