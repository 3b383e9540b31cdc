// Commands that only look: where a store's folders are and what files are
// named. None of them creates anything.
#include <ostream>
#include <string>

#include "FileReasons.h"
#include "HostCommands.h"
#include "HostStore.h"
#include "KW53rdl/CBasePath.h"
#include "KW53rdl/PeltPath.h"

namespace kw53host {
namespace {

// Answers three questions about names and places by asking the library's location objects and
// printing the result. Where a store matters, FindStoreSide comes first and fills the side from
// which a quiet SideLocation is made; a program file name needs no store. BuildPath turns the
// user's word into a path and checks with IsFolderOf that a join which did not fit has not left
// some other folder.
const char kPathUsage[] = "path needs one of mainte, logo, xz, userdata, default, default-logo";

// The folder (or file) `which` of the side into path; false when the
// library gave no path or one that names another folder.
bool BuildPath(CKW53txtRegOesPgmFile& location, const StoreSide& side, const std::string& which, char* path) {
    // GetDefaultPath's own result is not used here; the check of the path it leaves decides.
    if (which == "default") {
        location.GetDefaultPath(path);
        return IsFolderOf(side, path, "DEFAULT", true);
    }
    if (which == "default-logo") return location.GetDefaultLogoPath(path) && IsFolderOf(side, path, "LOGO", true);
    if (which == "userdata") {
        // The side's folder is checked before USERDATA.INI is added, because IsFolderOf compares
        // folders and not files in them.
        return location.GetSideFolderPath(path, nullptr) && IsFolderOf(side, path, nullptr) &&
               PeltAddPath(path, "USERDATA.INI");
    }
    // A word not handled so far ends up as XZ, so callers must reject unknown words first, as
    // RunPath does. A new word has to be added in both places.
    const char* last = which == "mainte" ? "MAINTE" : which == "logo" ? "LOGO" : "XZ";
    return location.GetSideFolderPath(path, last) && IsFolderOf(side, path, last);
}

int RunPath(HostContext& ctx, const CommandArgs& argsIn) {
    CommandArgs args(argsIn);
    const bool oes = TakeFlag(args, "--oes");
    const int storeNo = TakeStoreNo(args);
    const CommandArgs words = TakeWords(args);
    if (words.size() != 1) throw UsageError{kPathUsage};
    const std::string& which = words[0];
    if (which != "mainte" && which != "logo" && which != "xz" && which != "userdata" && which != "default" &&
        which != "default-logo") {
        throw UsageError{std::string(kPathUsage) + ", not " + which};
    }
    // Tested before the store is looked up, so the user gets the usage error whether or not the
    // store exists.
    if (oes && (which == "logo" || which == "default-logo")) {
        throw UsageError{"the order-entry side has no logo folders: " + which + " is a register folder"};
    }
    StoreSide side;
    if (!FindStoreSide(ctx, storeNo, oes, &side)) return kExitFailure;
    // Made quietly, since constructing a register location the usual way would create the store's
    // LOGO folder.
    SideLocation location(side, true);
    char path[KW53_PATH_BUFFER] = {};
    if (!BuildPath(location.Get(), side, which, path)) {
        // The remark on the model name is added only for words that begin with "default", as only
        // those paths contain the model's folder: "default-logo" gets it, "xz" does not.
        return PrintFailure(ctx, side.Name() + ": the " + which +
                                     " path cannot be made: it would be longer than 260 characters" +
                                     (which.rfind("default", 0) == 0 ? " or the model name is no folder name" : ""));
    }
    *ctx.m_pOut << path << "\n";
    return kExitSuccess;
}

int RunName(HostContext& ctx, const CommandArgs& argsIn) {
    CommandArgs args(argsIn);
    const CommandArgs words = TakeWords(args);
    if (words.size() != 1) throw UsageError{"name needs a file number"};
    const int fileNo = ParseNumber(words[0], "file number", 1, kMaxFileNo);
    char name[KW53_PATH_BUFFER] = {};
    // A location without a store is enough, because the name depends on the file number alone. The
    // buffer starts out empty, so an empty name afterwards means that none was made.
    CKW53txtPgmFile().CreatePgmFileName(fileNo, name, "", 1);
    if (!*name) return PrintFailure(ctx, "no name for file " + std::to_string(fileNo));
    *ctx.m_pOut << name << "\n";
    return kExitSuccess;
}

int RunLogoName(HostContext& ctx, const CommandArgs& argsIn) {
    CommandArgs args(argsIn);
    const int storeNo = TakeStoreNo(args);
    const CommandArgs words = TakeWords(args);
    if (words.size() != 1) throw UsageError{"logo-name needs a logo number"};
    const int logoNo = ParseNumber(words[0], "logo number", 1, kMaxLogoNo);
    // Logo names are made by a store's register location, like its paths.
    StoreSide side;
    // The side is fixed to the register side; this command takes no --oes.
    if (!FindStoreSide(ctx, storeNo, false, &side)) return kExitFailure;
    SideLocation location(side, true);
    char name[KW53_PATH_BUFFER] = {};
    location.Get().CreateLogoBinFileName(logoNo, name, 1, 0);
    if (!*name) return PrintFailure(ctx, "no name for logo " + std::to_string(logoNo));
    *ctx.m_pOut << name << "\n";
    return kExitSuccess;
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
