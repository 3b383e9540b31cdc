/*
 * Takes a store's lock through an owned CStoreLock, then settles any MAINTE swap left half done,
 * and returns the reason for a failure as text.
 */
#include "KW53crp/CKW53cmnStoreLock.h"

#include <cstring>
#include <new>

#include "CMainteSwap.h"
#include "CStoreLock.h"
#include "frame/Guarded.h"
#include "platform/boundedcopy.h"
#include "platform/shellpath.h"

CKW53cmnStoreLock::CKW53cmnStoreLock() : m_pLock(new (std::nothrow) CStoreLock) {}

CKW53cmnStoreLock::~CKW53cmnStoreLock() { delete m_pLock; }

CString CKW53cmnStoreLock::Take(int nStoreNo, const char* pszMainteFolder) {
    return kw53frame::Guarded(
        [&]() -> CString {
            // The constructor's allocation does not throw, so its failure is first reported here.
            if (!m_pLock) return "not enough memory";
            char szMainte[261] = {};
            if (!pszMainteFolder || !*pszMainteFolder || !plat::CopyRefusing(szMainte, pszMainteFolder)) {
                return "the store's MAINTE folder cannot be named";
            }
            // "MAINTE/" names the same folder as "MAINTE": the lock is beside it.
            for (std::size_t i = std::strlen(szMainte); i > 1 && (szMainte[i - 1] == '/' || szMainte[i - 1] == '\\');
                 --i) {
                szMainte[i - 1] = '\0';
            }
            char szSide[261] = {};
            (void)plat::CopyRefusing(szSide, szMainte);
            // With a trailing separator left on, "S/MAINTE/" would be cut to "S/MAINTE" instead of
            // the side folder "S".
            PathRemoveFileSpecA(szSide);
            plat::Status s = m_pLock->Lock(nStoreNo, szSide, false);
            // Only under the lock: Recover renames and removes folders that a swap still running
            // would be using.
            if (s) s = CMainteSwap(szMainte).Recover();
            return s.GetWhyText();
        },
        [](kw53frame::EStop) { return CString("not enough memory"); });
}
