// CStoreLock: one archive operation per store at a time.
//
// The lock is the file KW53.LCK in the store's side folder (the folder that
// holds MAINTE), held open with no sharing for the length of an operation.
// Callers may rely on: while one CStoreLock holds a store, a second one in
// this process or in another process of this system is refused at once
// (never waits); the lock goes with the object, and with the process if it
// dies, since the operating system drops the file's locks then. The file
// itself stays: removing it could let two processes hold two different
// files of the same name. Not copyable.
#pragma once

#include "platform/cstring.h"
#include "platform/wintypes.h"

class CStoreLock {
public:
    CStoreLock() = default;
    CStoreLock(const CStoreLock&) = delete;
    CStoreLock& operator=(const CStoreLock&) = delete;
    ~CStoreLock();

    // Takes the lock of store nStoreNo in pszSideFolder, made when missing.
    // Empty on success, else why not: "store 1 is in use by another kw53
    // (<lock file> is held)" when another holder has it.
    CString Take(int nStoreNo, const char* pszSideFolder);
    bool IsHeld() const { return m_hLock != INVALID_HANDLE_VALUE; }

    static constexpr const char* kFileName = "KW53.LCK";

private:
    HANDLE m_hLock = INVALID_HANDLE_VALUE;
};
