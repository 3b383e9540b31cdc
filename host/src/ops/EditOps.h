// The temporary open for the outside application. The open sets the
// register side's MAINTE folder aside (as VHTEMP beside it) and opens a CRP
// file into a new MAINTE folder; the outside application works on that; the
// close puts the old MAINTE back. The library refuses calls out of that
// order (a second open, a close without an open) and says why.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ArchiveSupport.h"
#include "ops/Operation.h"

namespace kw53host::ops {

struct EditResult : OpResult {
    std::string strSide;
    std::string strMainte;  // the folder opened into (put back into)
    std::string strBackup;  // where MAINTE is set aside
    // The program files of MAINTE afterwards with their records; when they
    // cannot be read, a warning says why.
    std::vector<std::pair<std::string, RecordCount>> files;
};

// nStoreNo: 0, or the active store.
EditResult OpenForEdit(const OpSession& session, int nStoreNo, const std::string& strPath);
EditResult CloseEdit(const OpSession& session, int nStoreNo);

}  // namespace kw53host::ops
