// The register side's logo set between its LOGO folder and a folder of the
// user's.
//
// The library copies the set whole or not at all and answers 1 or 0; the
// operation compares every logo afterwards and tells per file what
// happened: a logo counts as saved (read) only when the target holds the
// source's bytes, and after a failure it checks that the targets are as
// they were.
#pragma once

#include <string>
#include <vector>

#include "ops/Operation.h"

namespace kw53host::ops {

struct LogoCopyRequest {
    bool bSave = true;  // LOGO into strFolder; else strFolder into LOGO
    int nStoreNo = 0;   // 0, or the active store
    std::string strFolder;
    bool bNoThermalPop = false;  // save: leave the thermal POP logo (the last) out
};

enum class LogoState {
    Copied,
    LeftOut,      // the thermal POP logo, left out of a save
    NotInFolder,  // read: the folder has no thermal POP logo, which may be left out
    Failed,       // the reason is among the failures
};

// What became of a thermal POP logo left out that the folder already had.
enum class LeftOutPop { NotThere, Deleted, KeptByAnswer, Kept };

struct LogoFile {
    std::string strName;
    LogoState state = LogoState::Failed;
    LeftOutPop leftOut = LeftOutPop::NotThere;  // LeftOut only
};

struct LogoCopyResult : OpResult {
    std::string strSide;
    std::vector<LogoFile> logos;  // the model's logo set, the thermal POP logo last; none when the copy failed
};

// A save asks whether the thermal POP logo left out may be deleted from the
// folder: a question that deletes a user's file.
LogoCopyResult CopyLogoSet(const OpSession& session, const LogoCopyRequest& request);

}  // namespace kw53host::ops
