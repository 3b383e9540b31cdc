// CKW53cmnStoreLock: a store's lock for an operation that writes its
// program files outside the archive's own document operations (a merge, a
// CSV import without the archive check, an update of the settings), so
// that a CRP open that swaps the store's MAINTE folder never runs in the
// middle of it.
//
// It is the store's lock the document operations take (KW53.LCK beside
// MAINTE; not the temporary folder's, which guards the archive's own
// intermediate files): while one holder has it, a second one in
// this process or another is refused at once, never waits; the lock goes
// with the object, or with the process if it dies. Taking it also finishes
// or undoes a change of several files (an intent record) and a MAINTE swap
// that a stopped process left half done, and cleans up what it left, as
// the document operations do; each of these is told in one line through
// plat::Notify. Not copyable.
#pragma once

#include "KW53crp/KW53crpExport.h"
#include "platform/cstring.h"

class CStoreLock;

class KW53CRP_API CKW53cmnStoreLock {
public:
    CKW53cmnStoreLock();
    CKW53cmnStoreLock(const CKW53cmnStoreLock&) = delete;
    CKW53cmnStoreLock& operator=(const CKW53cmnStoreLock&) = delete;
    ~CKW53cmnStoreLock();

    // Takes the lock of store nStoreNo whose side has the MAINTE folder
    // pszMainteFolder. Empty on success, else why not ("store 1 is in use
    // by another kw53 (...)").
    CString Take(int nStoreNo, const char* pszMainteFolder);

private:
    CStoreLock* m_pLock;
};
