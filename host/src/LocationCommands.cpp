// Commands that only look: where a store's folders are and what files are
// named; the command line of ops/LocationOps.h.
#include <ostream>
#include <string>

#include "HostCommands.h"
#include "HostStore.h"
#include "ops/LocationOps.h"

namespace kw53host {
namespace {

const char kPathUsage[] = "path needs one of mainte, logo, xz, userdata, default, default-logo";

// Matches the whole word exactly, with case: "xz" is found, "XZ" is not. A word outside the table
// ends in a UsageError that repeats what was typed, so "path foo" reports the usage text followed
// by ", not foo".
ops::SidePlace ParsePlace(const std::string& word) {
    // A new place needs its word here, in kPathUsage and in the help text of the path command;
    // nothing ties the three together.
    static const struct {
        const char* pszWord;
        ops::SidePlace place;
    } places[] = {{"mainte", ops::SidePlace::Mainte},     {"logo", ops::SidePlace::Logo},
                  {"xz", ops::SidePlace::Xz},             {"userdata", ops::SidePlace::UserData},
                  {"default", ops::SidePlace::Default},   {"default-logo", ops::SidePlace::DefaultLogo}};
    for (const auto& p : places) {
        if (word == p.pszWord) return p.place;
    }
    throw UsageError{std::string(kPathUsage) + ", not " + word};
}

// The path on standard output, or the failure.
int PrintPath(HostContext& ctx, const ops::PathResult& result) {
    // A failed result puts nothing on standard output, so a script that captures the output does
    // not take a reason for a path. PrintFailures is called after a success too, since its return
    // value is the command's own.
    if (result.Ok()) *ctx.m_pOut << result.strPath << "\n";
    return PrintFailures(ctx, result);
}

// The options are taken before the folder word, and the word is checked before ops::SidePath is
// asked, so a mistyped command ends as a usage error without a look at the store.
int RunPath(HostContext& ctx, CommandArgs& args) {
    ops::SidePathRequest request;
    request.bOes = TakeFlag(args, "--oes");
    request.nStoreNo = TakeStoreNo(args);
    // Kept as typed beside the parsed place, because the refusal below quotes it.
    const std::string word = TakeWord(args, kPathUsage);
    request.place = ParsePlace(word);
    // Default stays allowed with --oes; just the two logo places are refused. The test needs both
    // the flag and the place, so it cannot move into ParsePlace.
    if (request.bOes && (request.place == ops::SidePlace::Logo || request.place == ops::SidePlace::DefaultLogo)) {
        throw UsageError{"the order-entry side has no logo folders: " + word + " is a register folder"};
    }
    return PrintPath(ctx, ops::SidePath(ctx, request));
}

int RunName(HostContext& ctx, CommandArgs& args) {
    const std::string word = TakeWord(args, "name needs a file number");
    return PrintPath(ctx, ops::PgmFileName(ctx, ParseFileNo(word)));
}

// The store number goes along with the logo number, unlike in RunName, where the file number alone
// is passed on. Logo numbers outside 1 to kMaxLogoNo are left to ParseNumber to refuse.
int RunLogoName(HostContext& ctx, CommandArgs& args) {
    const int storeNo = TakeStoreNo(args);
    const int logoNo = ParseNumber(TakeWord(args, "logo-name needs a logo number"), "logo number", 1, kMaxLogoNo);
    return PrintPath(ctx, ops::LogoFileName(ctx, storeNo, logoNo));
}

KW53_HOST_COMMAND(HostCommand{
    "path", "mainte|logo|xz|userdata|default|default-logo [--oes] [--store NO]", "print a folder of the store",
    "Prints where a side of the store keeps its files; nothing is created or\n"
    "tested. mainte, logo and xz are the store's MAINTE, LOGO and XZ folders,\n"
    "userdata its USERDATA.INI, default and default-logo the model's DEFAULT and\n"
    "LOGO folders. --oes: the order-entry side (it has no logo folders).\n"
    "Fails (1) when the store, the side or its model does not exist, or the path\n"
    "would be longer than 260 characters.\n",
    RunPath});
KW53_HOST_COMMAND(HostCommand{"name", "FILENO", "print the name of a program file (FILENO 1 to 999)",
                              "FILENO 36 gives FILE036P.TXT.\n", RunName});
KW53_HOST_COMMAND(HostCommand{"logo-name", "LOGONO [--store NO]", "print the name of a logo file (LOGONO 1 to 999)",
                              "LOGONO 3 gives FILE0003.003.\n", RunLogoName});

}  // namespace
}  // namespace kw53host
