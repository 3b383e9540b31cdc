// One program file taken over from another store of the same model,
// through the database import (store selection, range dialog, backup),
// into the active store.
#pragma once

#include <string>

#include "DialogAnswers.h"
#include "RecordChanges.h"
#include "ops/Operation.h"

namespace kw53host::ops {

struct MergeRequest {
    int nFileNo = 0;
    int nFromStoreNo = 0;  // the store selection's answer
    ImportRange range = ImportRange::All;  // the range dialog's answer
    bool bOes = false;
};

struct MergeResult : OpResult {
    std::string strSide;  // of the active store
    std::string strName;  // FILEnnnP.TXT
    RecordChanges changes;
};

MergeResult Merge(const OpSession& session, const MergeRequest& request);

}  // namespace kw53host::ops
