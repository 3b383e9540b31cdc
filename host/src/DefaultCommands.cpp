// kw53 defaults and kw53 logo-defaults: the command line of the copy of a
// model's default files into a store (ops/DefaultOps.h).
#include <ostream>
#include <string>

#include "HostCommands.h"
#include "HostStore.h"
#include "ops/DefaultOps.h"

namespace kw53host {
namespace {

// Reads the one word that says what to copy: "all" gives kAllFiles, "12" gives 12. "all" is
// compared first because ParseNumber takes numbers only, here from 1 to nMax. pszWhat names the
// number in the error texts of both steps.
int TakeNumberOrAll(CommandArgs& args, const char* pszCommand, const char* pszWhat, int nMax) {
    const std::string word = TakeWord(args, std::string(pszCommand) + " needs a " + pszWhat + " or all");
    if (word == "all") return ops::kAllFiles;
    return ParseNumber(word, pszWhat, 1, nMax);
}

// The switch has no default label, so a compiler that checks enum switches can point out a state
// added later without a text. Failed gives an empty text, which PrintCopy does not print because
// it skips such files.
const char* StateText(ops::CopyState state) {
    switch (state) {
    case ops::CopyState::Copied: return "copied";
    case ops::CopyState::Kept: return "left as it is (it exists; --overwrite replaces it)";
    case ops::CopyState::NoDefault: return "no default file; nothing copied";
    case ops::CopyState::Failed: break;
    }
    return "";
}

// One line for the folder, one for each file done on standard output; the
// failures on standard error.
int PrintCopy(HostContext& ctx, const ops::DefaultCopyResult& result, const char* pszWhat) {
    // Without a folder there is no heading, but the failures below are still printed.
    if (!result.strFolder.empty()) {
        *ctx.m_pOut << result.strSide << ": " << pszWhat << " into " << result.strFolder << "\n";
    }
    for (const ops::CopiedFile& f : result.files) {
        if (f.state != ops::CopyState::Failed) *ctx.m_pOut << "  " << f.strName << ": " << StateText(f.state) << "\n";
    }
    // The exit code comes from here, after the lines of the files that were done, so a run with
    // both copied and failed files shows both.
    return PrintFailures(ctx, result);
}

int RunDefaults(HostContext& ctx, CommandArgs& args) {
    ops::DefaultCopyRequest request;
    request.kind = ops::DefaultKind::PgmFiles;
    // The options are taken first, so that the word left for TakeNumberOrAll is FILENO and not the
    // value of --store.
    request.bOverwrite = TakeFlag(args, "--overwrite");
    request.bOes = TakeFlag(args, "--oes");
    request.nStoreNo = TakeStoreNo(args);
    request.nNo = TakeNumberOrAll(args, "defaults", "file number", kMaxFileNo);
    return PrintCopy(ctx, ops::CopyDefaults(ctx, request), "default program files");
}

// Follows the same order as RunDefaults, with the logo kind and limit. --oes is not taken here, so
// request.bOes keeps the default it has in DefaultCopyRequest.
int RunLogoDefaults(HostContext& ctx, CommandArgs& args) {
    ops::DefaultCopyRequest request;
    request.kind = ops::DefaultKind::Logos;
    request.bOverwrite = TakeFlag(args, "--overwrite");
    request.nStoreNo = TakeStoreNo(args);
    request.nNo = TakeNumberOrAll(args, "logo-defaults", "logo number", kMaxLogoNo);
    return PrintCopy(ctx, ops::CopyDefaults(ctx, request), "default logos");
}

// The range 1 to 999 is written out in the help, while the parser uses kMaxFileNo; a change of the
// limit has to be made in both places.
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
// Here too the range is fixed text, and kMaxLogoNo is what the parser goes by.
KW53_HOST_COMMAND(HostCommand{
    "logo-defaults", "LOGONO|all [--overwrite] [--store NO]", "copy default logo files into the store's LOGO folder",
    "Copies the default of logo LOGONO (1 to 999), or of every logo of the\n"
    "model's logo list (all), from the model's LOGO folder into the register\n"
    "side's LOGO folder, as defaults does for program files.\n",
    RunLogoDefaults});

}  // namespace
}  // namespace kw53host
