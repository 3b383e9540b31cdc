#include "KW53crp/CKW53cmnStoreLock.h"

#include <cstring>
#include <new>

#include "CMainteSwap.h"
#include "CStoreLock.h"
#include "frame/Guarded.h"
#include "platform/shellpath.h"

CKW53cmnStoreLock::CKW53cmnStoreLock() : m_pLock(new (std::nothrow) CStoreLock) {}

CKW53cmnStoreLock::~CKW53cmnStoreLock() { delete m_pLock; }

CString CKW53cmnStoreLock::Take(int nStoreNo, const char* pszMainteFolder) {
    return kw53frame::Guarded(
        [&]() -> CString {
            if (!m_pLock) return "not enough memory";
            const std::size_t n = pszMainteFolder ? std::strlen(pszMainteFolder) : 0;
            char szMainte[261] = {};
            if (n == 0 || n >= sizeof szMainte) return "the store's MAINTE folder cannot be named";
            std::memcpy(szMainte, pszMainteFolder, n);
            // "MAINTE/" names the same folder as "MAINTE": the lock is beside it.
            for (std::size_t i = n; i > 1 && (szMainte[i - 1] == '/' || szMainte[i - 1] == '\\'); --i) {
                szMainte[i - 1] = '\0';
            }
            char szSide[261] = {};
            std::memcpy(szSide, szMainte, sizeof szSide);
            PathRemoveFileSpecA(szSide);
            CString strWhy = m_pLock->Take(nStoreNo, szSide, false);
            if (strWhy.IsEmpty()) strWhy = CMainteSwap(szMainte).Prepare();
            return strWhy;
        },
        [](kw53frame::EStop) { return CString("not enough memory"); });
}
