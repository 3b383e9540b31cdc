// kw53 defaults and kw53 logo-defaults: a model's default files into a store.
#include <string>

#include "ArchiveSupport.h"
#include "DefaultCopy.h"
#include "HostCommands.h"
#include "HostStore.h"
#include "HostText.h"
#include "KW53crp/CKW53cmnStoreLock.h"

namespace kw53host {
namespace {

int TakeNumberOrAll(CommandArgs& args, const char* pszCommand, const char* pszWhat, int nMax) {
    const CommandArgs words = TakeWords(args);
    if (words.size() != 1) throw UsageError{std::string(pszCommand) + " needs a " + pszWhat + " or all"};
    if (words[0] == "all") return kAllFiles;
    return ParseNumber(words[0], pszWhat, 1, nMax);
}

// The store's lock for the length of a copy, as every command that writes
// the store's files holds it; taking it finishes what a stopped command left
// half done. False (told) when it cannot be had.
bool LockSide(const HostContext& ctx, const StoreSide& side, CKW53cmnStoreLock* pLock) {
    const CString strLocked = pLock->Take(side.nStoreNo, SideFolder(side, "MAINTE").c_str());
    if (strLocked.IsEmpty()) return true;
    PrintFailure(ctx, side.Name() + ": " + LibReason(ctx, strLocked.GetString()) + "; nothing copied");
    return false;
}

int RunDefaults(HostContext& ctx, const CommandArgs& argsIn) {
    CommandArgs args(argsIn);
    const bool overwrite = TakeFlag(args, "--overwrite");
    const bool oes = TakeFlag(args, "--oes");
    const int storeNo = TakeStoreNo(args);
    const int fileNo = TakeNumberOrAll(args, "defaults", "file number", kMaxFileNo);
    StoreSide side;
    if (!FindStoreSide(ctx, storeNo, oes, &side)) return kExitFailure;
    CKW53cmnStoreLock lock;
    if (!LockSide(ctx, side, &lock)) return kExitFailure;
    return CopyDefaultPgmFiles(ctx, side, fileNo, overwrite, true).nFailed ? kExitFailure : kExitSuccess;
}

int RunLogoDefaults(HostContext& ctx, const CommandArgs& argsIn) {
    CommandArgs args(argsIn);
    const bool overwrite = TakeFlag(args, "--overwrite");
    const int storeNo = TakeStoreNo(args);
    const int logoNo = TakeNumberOrAll(args, "logo-defaults", "logo number", kMaxLogoNo);
    StoreSide side;
    if (!FindStoreSide(ctx, storeNo, false, &side)) return kExitFailure;
    CKW53cmnStoreLock lock;
    if (!LockSide(ctx, side, &lock)) return kExitFailure;
    return CopyDefaultLogos(ctx, side, logoNo, overwrite, true).nFailed ? kExitFailure : kExitSuccess;
}

KW53_HOST_COMMAND(HostCommand{
    "defaults", "FILENO|all [--oes] [--overwrite] [--store NO]",
    "copy default program files into the store's MAINTE folder",
    "Copies the default of program file FILENO (1 to 999), or of every program\n"
    "file of the model (all), from the model's DEFAULT folder into the side's\n"
    "MAINTE folder. A file that exists is left as it is unless --overwrite is\n"
    "given. --oes: the order-entry side. Each file gets one line: copied, left\n"
    "as it is, or (with all) no default file; a file that could not be copied\n"
    "is told on standard error with the reason. Fails (1) when any file asked\n"
    "for was not copied, or FILENO is not a program file of the model or has no\n"
    "default file.\n",
    RunDefaults});
KW53_HOST_COMMAND(HostCommand{
    "logo-defaults", "LOGONO|all [--overwrite] [--store NO]", "copy default logo files into the store's LOGO folder",
    "Copies the default of logo LOGONO (1 to 999), or of every logo of the\n"
    "model's logo list (all), from the model's LOGO folder into the register\n"
    "side's LOGO folder, as defaults does for program files.\n",
    RunLogoDefaults});

}  // namespace
}  // namespace kw53host
