// kw53 merge: takes one program file over from another store of the same
// model, through the database import (store selection, range dialog,
// backup), into the active store.
#include <memory>
#include <ostream>
#include <string>

#include "ArchiveSupport.h"
#include "DialogAnswers.h"
#include "FileReasons.h"
#include "HostCommands.h"
#include "HostDriver.h"
#include "HostStore.h"
#include "HostText.h"
#include "RecordChanges.h"
#include "KW53crp/CKW53cmnStoreLock.h"
#include "KW53txt/CKW53txtDbImport.h"

namespace kw53host {
namespace {

// The store selection's controls.
constexpr int kStoreList = 7102;

int RunMerge(HostContext& ctx, const CommandArgs& argsIn) {
    CommandArgs args(argsIn);
    std::string fromText;
    if (!TakeOption(args, "--from-store", fromText)) throw UsageError{"merge needs --from-store NO"};
    const int fromNo = ParseNumber(fromText, "--from-store", 1, kMaxStoreNo);
    std::string rangeText;
    const ImportRange range = TakeOption(args, "--range", rangeText) ? ParseRange(rangeText) : ImportRange::All;
    const bool bOes = TakeFlag(args, "--oes");
    const CommandArgs words = TakeWords(args);
    if (words.size() != 1) throw UsageError{"merge needs one FILENO"};
    const int fileNo = ParseNumber(words[0], "file number", 1, kMaxFileNo);

    StoreSide side;
    if (!FindStoreSide(ctx, 0, bOes, &side)) return kExitFailure;
    const std::string name = PgmFileName(fileNo);
    const std::string what = side.Name() + ": " + name + ": not merged from store " + std::to_string(fromNo) + ": ";
    if (fromNo == side.nStoreNo) {
        return PrintFailure(ctx, what + "store " + std::to_string(fromNo) +
                                     " is the active store itself: a file is merged from another store");
    }
    StoreSide source;
    if (!FindStoreSide(ctx, fromNo, bOes, &source)) return kExitFailure;
    if (source.model.nModelNo != side.model.nModelNo) {
        return PrintFailure(ctx, what + source.Name() + " has model " + source.model.szModelName + ", not " +
                                     side.model.szModelName +
                                     ": the store selection offers only stores of the same model");
    }

    const std::string target = SideFolder(side, "MAINTE") + "/" + name;
    const FileDigest before = DigestFile(target);
    auto pStores = std::make_shared<DialogNote>();
    auto pRange = std::make_shared<DialogNote>();
    ctx.m_pDriver->SetDialogAnswer(kStoreSelection,
                                   PickListNumber(kStoreList, IDOK, IDCANCEL, fromNo,
                                                  "store " + std::to_string(fromNo) +
                                                      " is not offered by the store selection",
                                                  pStores));
    ctx.m_pDriver->SetDialogAnswer(kRangeDialog, ChooseRange(range, pRange));
    // A CRP open of the store must not swap MAINTE under the merge.
    CKW53cmnStoreLock lock;
    const CString strLocked = lock.Take(side.nStoreNo, SideFolder(side, "MAINTE").c_str());
    if (!strLocked.IsEmpty()) {
        return PrintFailure(ctx, what + LibReason(ctx, strLocked.GetString()) + "; " + name + " is as it was");
    }
    CKW53txtDbImport merge(fileNo, bOes ? 1 : 0);
    const int result = merge.ImportExecute();
    const FileDigest after = DigestFile(target);
    if (result != 1) {
        std::string why = LibReason(ctx, merge.GetErrorText().GetString());
        if (why.empty()) why = !pStores->strRefusal.empty() ? pStores->strRefusal
                               : !pRange->strRefusal.empty() ? pRange->strRefusal
                                                             : "the library gives no reason";
        const std::string state = DescribeStateAfterFailure(name, before, after);
        std::string left;
        if (FileSize(target + ".BAK") >= 0) left = "; its backup " + name + ".BAK was left behind";
        return PrintFailure(ctx, what + why + "; " + state + left);
    }
    *ctx.m_pOut << side.Name() << ": merged " << name << " of store " << fromNo << " (" << RangeName(range)
                << " range): " << DescribeChanges(CompareRecords(before, after)) << "\n";
    return kExitSuccess;
}

KW53_HOST_COMMAND(HostCommand{
    "merge", "FILENO --from-store NO [--range all|base] [--oes]",
    "take a program file over from another store of the same model",
    "Merges program file FILENO of store NO's MAINTE folder into the active\n"
    "store's (--oes: of the order-entry side), through the database import:\n"
    "its store selection is answered with NO (it offers only the stores\n"
    "whose model of the side is the active store's), its range dialog with\n"
    "--range: all (whole records; the dialog's own choice and the default)\n"
    "or base (only the base fields of the model's import definition). The\n"
    "program file is backed up first; a merge that fails leaves it as it\n"
    "was. Prints how many records changed. Fails (1) when store NO is the\n"
    "active store itself, does not exist, has another model or lacks the\n"
    "file, or the records do not fit (the reason names the first bad line).\n",
    RunMerge});

}  // namespace
}  // namespace kw53host
