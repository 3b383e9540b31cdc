/*
 * Takes CStoreLock's LockTemp lock through an owned object; a failed allocation surfaces only in
 * Take.
 */
#include "KW53crp/CKW53crpWorkLock.h"

#include <new>

#include "CStoreLock.h"

CKW53crpWorkLock::CKW53crpWorkLock() : m_pLock(new (std::nothrow) CStoreLock) {}

CKW53crpWorkLock::~CKW53crpWorkLock() { delete m_pLock; }

CString CKW53crpWorkLock::Take() { return m_pLock ? m_pLock->LockTemp().GetWhyText() : CString("not enough memory"); }
