// Copying a model's default program files and logos into a store, one file
// at a time through the library, with each file checked on disk.
//
// The library copies one number, or the whole list in one call as one
// change of the folder (every file copied or none, also across a crash);
// the host looks at each file afterwards: a copy counts only when the
// target holds the default's bytes.
// Every file gets one line: on standard output what was done (copied, left
// as it is, no default), on standard error why it failed.
#pragma once

#include "HostContext.h"
#include "HostStore.h"

namespace kw53host {

// A file or logo number, or every one of the model's list.
constexpr int kAllFiles = -1;

struct CopyTally {
    int nCopied = 0;
    int nKept = 0;       // existed, and no overwrite was asked
    int nNoDefault = 0;  // listed by the model, without a default file
    int nFailed = 0;
};

// The side's default program files (fileNo, or kAllFiles for the model's
// program file list) into its MAINTE folder. A number the model does not
// list, or without a default file, fails when it was asked by number; in
// the whole list a missing default is only told. bListDone: print the lines
// of what was done (init prints failures only).
CopyTally CopyDefaultPgmFiles(const HostContext& ctx, const StoreSide& side, int fileNo, bool bOverwrite,
                              bool bListDone);

// The same for the default logos (the model's logo list) into the LOGO
// folder of a register side.
CopyTally CopyDefaultLogos(const HostContext& ctx, const StoreSide& side, int logoNo, bool bOverwrite,
                           bool bListDone);

}  // namespace kw53host
