// CStoreLock: one archive operation per store at a time, and one at a time
// on the archive's intermediate files.
//
// The store's lock is the file KW53.LCK in its side folder (the folder that
// holds MAINTE), held open with no sharing for the length of an operation.
// The archive's intermediate files have fixed names in the data root's work
// folder (PgmFile.txt, PgmFile.bin; CBasePath::MakeWorkPath, in
// the user's private temporary folder), so two operations on two stores of
// one data root would still mix their data there: the lock also holds
// KW53crp.LCK in that folder. Callers may rely on: while one CStoreLock
// holds a store, a second one in this process or in another process of
// this system is refused at once (never waits), and so is any second one on
// the same data root while another holds its work folder; a job on another
// data root, or of another account, has a work folder of its own and is
// not held up. The locks go with the object, and with the
// process if it dies, since the operating system drops the file's locks
// then. The files themselves stay: removing one could let two processes
// hold two different files of the same name. Not copyable.
#pragma once

#include "platform/cstring.h"
#include "platform/status.h"
#include "platform/wintypes.h"

class CStoreLock {
public:
    CStoreLock() = default;
    CStoreLock(const CStoreLock&) = delete;
    CStoreLock& operator=(const CStoreLock&) = delete;
    ~CStoreLock();

    // Takes the lock of store nStoreNo in pszSideFolder (made when missing)
    // and, with bWithTemp, of the data root's work folder (an operation that does
    // not touch the archive's intermediate files needs only the store's).
    // Done, or why not: "store 1 is in use by another kw53
    // (<lock file> is held)" when another holder has the store. Once the
    // store's lock is held, what a stopped process left half done is
    // finished or undone and its leftovers are cleaned up, each said in one
    // line (kw53crp::RecoverStoreSide, StoreRecovery.h); when that cannot
    // be done the lock is given up and the reason returned.
    plat::Status Lock(int nStoreNo, const char* pszSideFolder, bool bWithTemp = true);

    // Takes the work folder's lock alone (for callers that drive an archive
    // object themselves). Done, or why not.
    plat::Status LockTemp();

    // Lock for the side whose MAINTE folder is pszMainte, then finishes or
    // undoes a MAINTE swap that a stopped process left half done: what every
    // operation that reads or replaces MAINTE takes first.
    plat::Status LockMainte(int nStoreNo, const char* pszMainte);

    static constexpr const char* kFileName = "KW53.LCK";
    static constexpr const char* kTempFileName = "KW53crp.LCK";

private:
    void Drop();

    HANDLE m_hStore = INVALID_HANDLE_VALUE;
    HANDLE m_hTemp = INVALID_HANDLE_VALUE;
};
