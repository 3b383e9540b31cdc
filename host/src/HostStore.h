// The check every command on a store makes before it acts: that the store
// database can be read, the store exists, it has the side asked for, and
// the side's model is known; and the location object of that side.
//
// A location object must not be made for a store that does not exist: a
// register location makes the store's LOGO folder when it is constructed.
#pragma once

#include <optional>
#include <string>

#include "HostContext.h"
#include "KW53brc/MODEL_EDB.h"
#include "KW53brc/STORE_EDB.h"
#include "KW53txt/CKW53txtOesPgmFile.h"
#include "KW53txt/CKW53txtPgmFile.h"
#include "platform/status.h"

namespace kw53host {

// One side of one store, as the store database has it.
struct StoreSide {
    int nStoreNo = 0;
    bool bOes = false;
    STORE_EDB store{};
    MODEL_EDB model{};  // the side's model

    // "store 1 register", "store 1 order entry".
    std::string Name() const;
};

// Whether the store database of the data root can be used; else why not
// (missing, not a store database, unreadable), with what to do.
plat::Status CheckStoreDatabase(const ops::OpSession& session);

// Fills *pSide for store nStoreNo (0: the active store) and the side asked
// for. Refused when the database cannot be read, there is no active store,
// the store does not exist, it has no such side, the side's model is not in
// the database, or the folders a location object of the side computes
// would not fit in 260 characters (the library would compute, and create, a
// shorter path).
plat::Status LookUpSide(const ops::OpSession& session, int nStoreNo, bool bOes, StoreSide* pSide);

// Whether path is the side's folder lastComponent ("MAINTE", "LOGO", "XZ";
// null for the side's own folder) or, with bModel, the model's folder
// lastComponent ("DEFAULT", "LOGO"): a join that did not fit leaves a
// shorter path that names another folder.
bool IsFolderOf(const StoreSide& side, const char* path, const char* lastComponent, bool bModel = false);

// The location object of a side. Made quietly it is filled from the
// records the check found, so that making it looks nothing up and creates
// nothing (for the commands that only look); otherwise it is constructed as
// the library constructs it.
class SideLocation {
public:
    SideLocation(const StoreSide& side, bool bQuiet);
    SideLocation(const SideLocation&) = delete;
    SideLocation& operator=(const SideLocation&) = delete;

    CKW53txtRegOesPgmFile& Get();

private:
    std::optional<CKW53txtPgmFile> m_reg;
    std::optional<CKW53txtOesPgmFile> m_oes;
};

}  // namespace kw53host
