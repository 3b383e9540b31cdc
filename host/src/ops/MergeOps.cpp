/*
 * Merges one program file from another store of the same model into the active store by running
 * the library's database import. The answers to its two dialogs are set up first, then the store
 * is locked, then the import runs. The digests the import took of the target before and after its
 * work give the list of changed records. Refusals found before the import leave the file
 * untouched; after a failed import the result tells what state the file is in.
 */
#include "ops/MergeOps.h"

#include <memory>
#include <utility>

#include "ArchiveSupport.h"
#include "FileReasons.h"
#include "HostStore.h"
#include "HostText.h"
#include "KW53crp/CKW53cmnStoreLock.h"
#include "KW53txt/CKW53txtDbImport.h"

namespace kw53host::ops {
namespace {

// The store selection's controls.
constexpr int kStoreList = 7102;

}  // namespace

MergeResult Merge(const OpSession& session, const MergeRequest& request) {
    MergeResult result;
    const int fileNo = request.nFileNo;
    const int fromNo = request.nFromStoreNo;
    const bool bOes = request.bOes;
    StoreSide side;
    if (plat::Status s = LookUpSide(session, 0, bOes, &side); !s) {
        result.Fail(s.GetWhy());
        return result;
    }
    result.strSide = side.Name();
    // name refers to result.strName, so that field must keep its value until the function returns.
    const std::string& name = result.strName = PgmFileName(fileNo);
    const std::string what = side.Name() + ": " + name + ": not merged from store " + std::to_string(fromNo) + ": ";
    if (fromNo == side.nStoreNo) {
        result.Fail(what + "store " + std::to_string(fromNo) +
                    " is the active store itself: a file is merged from another store");
        return result;
    }
    StoreSide source;
    if (plat::Status s = LookUpSide(session, fromNo, bOes, &source); !s) {
        result.Fail(s.GetWhy());
        return result;
    }
    if (source.model.nModelNo != side.model.nModelNo) {
        result.Fail(what + source.Name() + " has model " + source.model.szModelName + ", not " +
                    side.model.szModelName + ": the store selection offers only stores of the same model");
        return result;
    }

    const std::string target = SideFolder(side, "MAINTE") + "/" + name;
    // The notes are shared with the dialog answers and read after the import, where they tell why
    // a dialog could not be answered as asked.
    auto pStores = std::make_shared<DialogNote>();
    auto pRange = std::make_shared<DialogNote>();
    // The answers must be in place before ImportExecute, which brings the dialogs up. Without a
    // user none are set.
    if (session.m_pUser) {
        session.m_pUser->AnswerDialog(
            kStoreSelection,
            PickListNumber(kStoreList, IDOK, IDCANCEL, fromNo,
                           "store " + std::to_string(fromNo) + " is not offered by the store selection", pStores));
        session.m_pUser->AnswerDialog(kRangeDialog, ChooseRange(request.range, pRange));
    }
    // A CRP open of the store must not swap MAINTE under the merge.
    CKW53cmnStoreLock lock;
    // An empty string means the lock was obtained. The lock is a local of the function, so it
    // lasts until the target's digests and backup have been looked at.
    const CString strLocked = lock.Take(side.nStoreNo, SideFolder(side, "MAINTE").c_str());
    if (!strLocked.IsEmpty()) {
        result.Fail(what + LibReason(session, strLocked.GetString()) + "; " + name + " is as it was");
        return result;
    }
    CKW53txtDbImport merge(fileNo, bOes ? 1 : 0);
    const int merged = merge.ImportExecute();
    // Taken before the result is judged, because the failure text and the change list both need
    // them.
    TARGET_DIGESTS digests = merge.TakeTargetDigests();
    if (merged != 1) {
        std::string why = LibReason(session, merge.GetErrorText().GetString());
        // The library's reason comes first; only when it is silent do the dialogs speak, the store
        // selection before the range dialog because it is the first to be answered.
        if (why.empty()) why = !pStores->strRefusal.empty() ? pStores->strRefusal
                               : !pRange->strRefusal.empty() ? pRange->strRefusal
                                                             : "the library gives no reason";
        const std::string state = DescribeStateAfterFailure(name, digests, DigestFile(target));
        std::string left;
        // A size below 0 means there is no such file, so a backup of 0 bytes is reported too.
        if (FileSize(target + ".BAK") >= 0) left = "; its backup " + name + ".BAK was left behind";
        result.Fail(what + why + "; " + state + left);
        return result;
    }
    // What the merge wrote is what the file holds; only a merge that says
    // nothing of it has the file read back.
    const FileDigest after = digests.bWritten ? std::move(digests.after) : DigestFile(target);
    // When the import never read the old content, the new digest is compared with itself and no
    // changes are listed.
    result.changes = CompareRecords(digests.bRead ? digests.before : after, after);
    return result;
}


}  // namespace kw53host::ops
