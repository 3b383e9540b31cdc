#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ops/StampOps.h"

#include "ArchiveSupport.h"
#include "FileReasons.h"
#include "HostStore.h"
#include "HostText.h"
#include "KW53crp/CKW53cmnStoreLock.h"
#include "KW53txt/CCmnUpdateInfo.h"
#include "platform/filesystem.h"
#include "platform/wintime.h"

namespace kw53host::ops {
namespace {

constexpr int kStampFile = 36;
constexpr int kStampItem = 1;
constexpr unsigned long kStampSize = 6;
const char kStampFileName[] = "FILE036P.TXT";

// yymmddhhmmss as one number, so that stamps compare in time order.
using StampTime = long long;

StampTime TimeOf(const SYSTEMTIME& t) {
    return ((((t.wYear % 100 * 100LL + t.wMonth) * 100 + t.wDay) * 100 + t.wHour) * 100 + t.wMinute) * 100 + t.wSecond;
}

StampTime Now() {
    SYSTEMTIME t{};
    GetLocalTime(&t);
    return TimeOf(t);
}

int FromBcd(unsigned char b) {
    return (b >> 4) * 10 + (b & 0x0F);
}

// The six bytes hold seconds, minutes, hours, day, month, year.
StampTime TimeOfStamp(const unsigned char* s) {
    StampTime t = 0;
    for (int i = 5; i >= 0; --i) t = t * 100 + FromBcd(s[i]);
    return t;
}

std::string Describe(StampTime t) {
    char text[128];
    std::snprintf(text, sizeof text, "20%02lld-%02lld-%02lld %02lld:%02lld:%02lld", t / 10000000000LL,
                  t / 100000000 % 100, t / 1000000 % 100, t / 10000 % 100, t / 100 % 100, t % 100);
    return text;
}

struct Side {
    StoreSide info;
    CPgmHandle* pHandle;
    tagPGMITEMFINDDATA locator;
    std::string strFile;    // the side's FILE036P.TXT
    std::string strBefore;  // its bytes before the stamp
};

// Whether the side can be stamped, found before anything is written.
plat::Status CheckStampable(const OpSession& session, Side& side) {
    CPgmHandle& handle = *side.pHandle;
    const std::string model(side.info.model.szModelName);
    if (!handle.GetPGMItemFindData(side.locator, kStampFile, kStampItem, 1)) {
        return plat::Status::Failed("the definition of model " + model +
                                    " cannot be used: " + LibText(session, handle.GetErrorText()));
    }
    if (side.locator.nFound == -1) {
        return plat::Status::Failed("model " + model + " has no menu date and time item (36.1)");
    }
    if (!IsFolderOf(side.info, handle.GetPgmFilePath().GetString(), "MAINTE")) {
        return plat::Status::Failed("the program item handle is not pointed at the side's MAINTE folder");
    }
    side.strFile = std::string(handle.GetPgmFilePath().GetString()) + "/" + kStampFileName;
    const std::string file(kStampFileName);
    if (plat::Status s = ReadRegularFile(side.strFile, &side.strBefore); !s) return s.Prefix(file + ": ");
    plat::FileStat st;
    if (plat::CurrentFileSystem().Stat(side.strFile.c_str(), &st) == ERROR_SUCCESS && st.bReadOnly) {
        return plat::Status::Failed(file + ": " + WhyNotWritten(side.strFile));
    }
    unsigned char value[kStampSize] = {};
    unsigned long size = sizeof value;
    if (!handle.GetPGMItem(side.locator, side.locator.nItemArg, value, &size)) {
        return plat::Status::Failed(file + ": " + LibText(session, handle.GetErrorText()));
    }
    return {};
}

// The time the side's item holds now; -1 when it cannot be read.
StampTime StampOf(Side& side) {
    unsigned char value[kStampSize] = {};
    unsigned long size = sizeof value;
    if (!side.pHandle->GetPGMItem(side.locator, side.locator.nItemArg, value, &size) || size != kStampSize) return -1;
    return TimeOfStamp(value);
}

// Whether the side's file holds the bytes it had before the stamp.
bool Unchanged(const Side& side) {
    std::string now;
    return ReadRegularFile(side.strFile, &now) && now == side.strBefore;
}

// The sides asked for: register, order entry, or (neither) every side the
// store has.
plat::Status FindSides(const OpSession& session, const StampRequest& request, std::vector<StoreSide>* pSides) {
    bool reg = request.bReg;
    bool oes = request.bOes;
    StoreSide regSide;
    if (plat::Status s = LookUpSide(session, request.nStoreNo, false, &regSide); !s) return s;
    if (!reg && !oes) {
        reg = true;
        oes = regSide.store.nOesModelNo != 0;
    }
    if (oes) {
        StoreSide oesSide;
        if (plat::Status s = LookUpSide(session, regSide.nStoreNo, true, &oesSide); !s) return s;
        pSides->push_back(oesSide);  // the library's order: order entry first
    }
    if (reg) pSides->push_back(regSide);
    return {};
}

// Tells for each side whether it holds a stamp of the time the call took;
// true when every side does.
bool ReportSides(const OpSession& session, std::vector<Side>& sides, StampTime before, StampTime after,
                 const CString& strUpdateError, StampResult* pResult) {
    // A side may be left as it was because another side failed (the
    // library may write every side or none); it says so.
    std::vector<std::string> errors;
    std::vector<bool> stamped;
    std::vector<StampTime> times;
    std::string failedSide;
    for (Side& s : sides) {
        // The stamp's own reason (a file it staged) where the handle has none.
        errors.push_back(*s.pHandle->GetErrorText() ? s.pHandle->GetErrorText() : strUpdateError.GetString());
        times.push_back(StampOf(s));
        stamped.push_back(times.back() >= before && times.back() <= after);
        if (!stamped.back() && !errors.back().empty() && failedSide.empty()) failedSide = s.info.Name();
    }
    bool all = true;
    for (std::size_t i = 0; i < sides.size(); ++i) {
        const Side& s = sides[i];
        pResult->sides.push_back(
            StampedSide{s.info.Name(), kStampFileName, stamped[i], stamped[i] ? Describe(times[i]) : ""});
        if (stamped[i]) continue;
        all = false;
        std::string why;
        if (!errors[i].empty()) why = LibText(session, errors[i].c_str());
        else if (!failedSide.empty() && Unchanged(s)) why = "left as it was, as " + failedSide + " failed";
        else why = WhyNotWritten(s.strFile);
        pResult->Fail(s.info.Name() + ": " + kStampFileName + ": not stamped: " + why);
    }
    return all;
}

}  // namespace

StampResult Stamp(const OpSession& session, const StampRequest& request) {
    StampResult result;
    std::vector<StoreSide> found;
    if (plat::Status s = FindSides(session, request, &found); !s) {
        result.Fail(s.GetWhy());
        return result;
    }

    // The lock of every side stamped, as the library's one change of both
    // sides' files asks; taking each also finishes what a stopped command
    // left half done there, before the sides are read.
    std::vector<std::unique_ptr<CKW53cmnStoreLock>> locks;
    for (const StoreSide& s : found) {
        locks.push_back(std::make_unique<CKW53cmnStoreLock>());
        const CString strLocked = locks.back()->Take(s.nStoreNo, SideFolder(s, "MAINTE").c_str());
        if (!strLocked.IsEmpty()) {
            result.Fail(s.Name() + ": " + LibReason(session, strLocked.GetString()) + "; nothing stamped");
            return result;
        }
    }
    CCmnUpdateInfo update(found.front().nStoreNo);
    std::vector<Side> sides;
    bool wantReg = false;
    bool wantOes = false;
    for (const StoreSide& s : found) {
        sides.push_back(Side{s, s.bOes ? &update.GetOesPgmHandle() : &update.GetRegPgmHandle(), {}, {}, {}});
        (s.bOes ? wantOes : wantReg) = true;
        if (plat::Status stampable = CheckStampable(session, sides.back()); !stampable) {
            result.Fail(s.Name() + ": " + stampable.GetWhy() + "; nothing stamped");
        }
    }
    if (!result.Ok()) return result;

    const StampTime before = Now();
    const int stamped = update.UpdateMenuDateTime(wantReg ? 1 : 0, wantOes ? 1 : 0);
    const StampTime after = Now();
    if (ReportSides(session, sides, before, after, update.GetErrorText(), &result) && stamped != 1) {
        result.Fail("store " + std::to_string(found.front().nStoreNo) +
                    ": the stamp reported a failure, though every side holds it");
    }
    return result;
}

}  // namespace kw53host::ops
