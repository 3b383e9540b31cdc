// CSettingsUpdate: one update of the settings as a whole, over the program
// files the pages store into (3, 41 and 42).
//
// Begin copies the files into a private folder and points the program-item
// handle there, so that the pages' stores change only the copies. Commit
// then replaces every MAINTE file whose copy differs as one change with an
// intent record in the side folder (the parent of MAINTE, plat::IntentChange):
// the files are all as before or all updated, also when the process is
// killed in the middle, since the next holder of the store's lock finishes
// or undoes the change. The handle points at MAINTE again after Commit,
// Abort or the destructor, and the private folder is gone.
//
// What callers may rely on: nothing in MAINTE is written before Commit; the
// caller holds the store's lock (CKW53cmnStoreLock). A failure (its why:
// which file, what the system said) leaves MAINTE as it was, unless the
// change was already recorded, which the why then says: the next command
// on the store finishes it. Not copyable; nothing here throws.
#pragma once

#include <string>
#include <vector>

#include "platform/cstring.h"
#include "platform/status.h"

class CPgmHandle;

namespace kw53bs {

class CSettingsUpdate {
public:
    explicit CSettingsUpdate(CPgmHandle& handle);
    CSettingsUpdate(const CSettingsUpdate&) = delete;
    CSettingsUpdate& operator=(const CSettingsUpdate&) = delete;
    ~CSettingsUpdate();

    // Files of MAINTE that do not exist are left out: nothing can be stored
    // into them (their items do not load). Refused when a copy cannot be made.
    plat::Status Begin(const std::vector<int>& fileNos);
    plat::Status Commit();
    void Abort();

    // The file numbers Commit replaced.
    const std::vector<int>& GetReplaced() const { return m_replaced; }

private:
    struct Staged {
        int nFileNo;
        std::string strTarget;  // the MAINTE file
        std::string strCopy;    // its copy in the private folder
        std::string strBefore;  // its bytes when Begin read it
    };
    plat::Status MakeFolder();
    void RemoveFolder();
    std::string SideFolder() const;

    CPgmHandle& m_handle;
    CString m_strMainte;
    std::string m_strFolder;
    std::vector<Staged> m_staged;
    std::vector<int> m_replaced;
    BOOL m_bActive = FALSE;
};

}  // namespace kw53bs
