// The menu date and time (program file 36, item 1) of a store's sides.
//
// The library answers 1 or 0 for both sides together and writes the
// order-entry side first, so a failure on the register side could leave the
// order-entry side stamped alone. The operation therefore checks every side
// asked for before anything is written, and afterwards reads each side's
// item back: a side counts as stamped only when it holds a time between the
// clock readings before and after the call.
#pragma once

#include <string>
#include <vector>

#include "ops/Operation.h"

namespace kw53host::ops {

struct StampRequest {
    int nStoreNo = 0;  // 0: the active store
    // The sides to stamp; with neither, every side the store has.
    bool bReg = false;
    bool bOes = false;
};

struct StampedSide {
    std::string strSide;  // "store 1 order entry"
    std::string strFile;  // FILE036P.TXT
    bool bStamped = false;
    std::string strTime;  // what the side holds now, "2027-01-03 01:21:14", when stamped
};

// The sides in the order the library writes them (order entry first), once
// the stamp was tried; none when a check before it failed. A side not
// stamped has its reason among the failures, in the same order.
struct StampResult : OpResult {
    std::vector<StampedSide> sides;
};

StampResult Stamp(const OpSession& session, const StampRequest& request);

}  // namespace kw53host::ops
