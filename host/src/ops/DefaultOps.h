// A model's default program files and logos copied into a store, one file
// at a time through the library, with each file checked on disk.
//
// The library copies one number, or the whole list in one call as one
// change of the folder (every file copied or none, also across a crash);
// the operation looks at each file afterwards: a copy counts only when the
// target holds the default's bytes.
#pragma once

#include <string>
#include <vector>

#include "HostStore.h"
#include "ops/Operation.h"

namespace kw53host::ops {

enum class DefaultKind { PgmFiles, Logos };

struct DefaultCopyRequest {
    DefaultKind kind = DefaultKind::PgmFiles;
    int nStoreNo = 0;  // 0: the active store
    bool bOes = false;  // program files of the order-entry side; logos are the register side's
    int nNo = kAllFiles;  // a file or logo number, or kAllFiles for the model's list
    bool bOverwrite = false;  // replace a file that exists
};

enum class CopyState {
    Copied,
    Kept,       // existed, and no overwrite was asked
    NoDefault,  // listed by the model, without a default file (told only for the whole list)
    Failed,     // the reason is in the result's failures
};

struct CopiedFile {
    int nNo = 0;
    std::string strName;  // the target's file name; empty when its path could not be made
    CopyState state = CopyState::Failed;
};

struct DefaultCopyResult : OpResult {
    std::string strSide;    // "store 1 register"
    std::string strFolder;  // the folder copied into; empty when no file was tried
    std::vector<CopiedFile> files;

    int Count(CopyState state) const;
};

// Takes the side's lock for the length of the copy, as every operation
// that writes a store's files holds it (taking it finishes what a stopped
// command left half done), then copies. A number the model does not list,
// or without a default file, fails; in the whole list a missing default is
// only told (NoDefault).
DefaultCopyResult CopyDefaults(const OpSession& session, const DefaultCopyRequest& request);

// The copy alone, for a side found already and a store nobody else can
// hold yet (init, on the store it has just made).
DefaultCopyResult CopySideDefaults(const OpSession& session, const StoreSide& side, DefaultKind kind, int nNo,
                                   bool bOverwrite);

}  // namespace kw53host::ops
