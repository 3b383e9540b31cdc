// CKW53crpWorkLock: the archive's intermediate files for a caller that
// drives a CKW53crpArchive itself (the document classes take this lock on
// their own, with their store's lock).
//
// The intermediate files have fixed names in the data root's work folder,
// so two archive operations at once on one data root would mix their data
// there (a job on another data root has its own folder and lock). While one holder
// has the lock, a second one in this process or another is refused at once;
// the lock goes with the object, or with the process if it dies. Not
// copyable.
#pragma once

#include "KW53crp/KW53crpExport.h"
#include "platform/cstring.h"

class CStoreLock;

class KW53CRP_API CKW53crpWorkLock {
public:
    CKW53crpWorkLock();
    CKW53crpWorkLock(const CKW53crpWorkLock&) = delete;
    CKW53crpWorkLock& operator=(const CKW53crpWorkLock&) = delete;
    ~CKW53crpWorkLock();

    // Empty on success, else why not ("another kw53 is packing or opening
    // program data (...) ; try again when it is done").
    CString Take();

private:
    CStoreLock* m_pLock;
};
