// kw53 edit open|close: the temporary open for the outside application.
// edit open sets the register side's MAINTE folder aside (as VHTEMP beside
// it) and opens a CRP file into a new MAINTE folder; the outside
// application works on that; edit close puts the old MAINTE back. The
// library refuses calls out of that order (a second open, a close without
// an open), and the host prints its reason.
#include <ostream>
#include <string>

#include "ArchiveSupport.h"
#include "FileReasons.h"
#include "HostCommands.h"
#include "HostStore.h"
#include "HostText.h"
#include "ProgressLine.h"
#include "KW53crp/CKW53cmnCrp.h"
#include "platform/filesystem.h"

namespace kw53host {
namespace {

std::string Reason(const HostContext& ctx, const CKW53cmnCrp& crp) {
    const std::string text = LibText(ctx, crp.GetLastError().GetString());
    return text.empty() ? "the library gives no reason" : text;
}

// The folder MAINTE is set aside as: its path with every MAINTE made
// VHTEMP, as the library names it.
std::string BackupFolder(std::string path) {
    const std::string from = "MAINTE";
    for (std::size_t at = path.find(from); at != std::string::npos; at = path.find(from, at + from.size())) {
        path.replace(at, from.size(), "VHTEMP");
    }
    return path;
}

void PrintFiles(const HostContext& ctx, const std::string& folder) {
    FolderFiles files;
    std::string why;
    if (!ReadProgramFiles(folder, &files, &why)) {
        PrintWarning(ctx, why);
        return;
    }
    for (const auto& [name, bytes] : files) {
        *ctx.m_pOut << "  " << name << ": " << DescribeRecords(CountRecords(folder + "/" + name, bytes)) << "\n";
    }
}

int EditOpen(HostContext& ctx, CommandArgs& args) {
    const int storeNo = TakeStoreNo(args);
    const CommandArgs words = TakeWords(args);
    if (words.size() != 1) throw UsageError{"edit open needs one PATH"};
    const std::string& path = words[0];
    StoreSide side;
    ActiveStoreScope scope(ctx);
    if (!FindStoreSide(ctx, storeNo, false, &side)) return kExitFailure;
    if (std::string why = WhyCrpFileUnreadable(path); !why.empty()) {
        return PrintFailure(ctx, path + ": " + why + "; nothing opened");
    }
    if (!scope.Use(side.nStoreNo)) return kExitFailure;
    CKW53cmnCrp crp;
    int result = 0;
    {
        ProgressScope progress(ctx);
        result = crp.OpenCrpFileFromVarnholm(CString(path.c_str()));
    }
    if (result != 1) return PrintFailure(ctx, side.Name() + ": " + path + ": not opened: " + Reason(ctx, crp));
    const std::string mainte = SideFolder(side, "MAINTE");
    *ctx.m_pOut << side.Name() << ": MAINTE set aside as " << BackupFolder(mainte) << "; opened " << path
                << " into " << mainte << " (kw53 edit close puts the old MAINTE back)\n";
    PrintFiles(ctx, mainte);
    return kExitSuccess;
}

int EditClose(HostContext& ctx, CommandArgs& args) {
    const int storeNo = TakeStoreNo(args);
    ExpectNoMore(args);
    StoreSide side;
    ActiveStoreScope scope(ctx);
    if (!FindStoreSide(ctx, storeNo, false, &side) || !scope.Use(side.nStoreNo)) return kExitFailure;
    CKW53cmnCrp crp;
    const int result = crp.CloseCrpFileFromVarnholm();
    if (result != 1) return PrintFailure(ctx, side.Name() + ": MAINTE not put back: " + Reason(ctx, crp));
    const std::string mainte = SideFolder(side, "MAINTE");
    plat::FileStat st;
    if (plat::CurrentFileSystem().Stat(mainte.c_str(), &st) != ERROR_SUCCESS || !st.bDirectory ||
        plat::CurrentFileSystem().Stat(BackupFolder(mainte).c_str(), &st) == ERROR_SUCCESS) {
        return PrintFailure(ctx, side.Name() + ": MAINTE not put back: the close reported success, but " +
                                     BackupFolder(mainte) + " is still there or " + mainte + " is not");
    }
    *ctx.m_pOut << side.Name() << ": the edited MAINTE removed, MAINTE put back from " << BackupFolder(mainte)
                << "\n";
    PrintFiles(ctx, mainte);
    return kExitSuccess;
}

int RunEdit(HostContext& ctx, const CommandArgs& argsIn) {
    CommandArgs args(argsIn);
    const char* usage = "edit needs open PATH or close";
    if (args.empty() || args.front() == "--") throw UsageError{usage};
    const std::string verb = args.front();
    args.erase(args.begin());
    ctx.m_strCommand = "edit " + verb;
    if (verb == "open") return EditOpen(ctx, args);
    if (verb == "close") return EditClose(ctx, args);
    throw UsageError{std::string(usage) + ", not " + verb};
}

KW53_HOST_COMMAND(HostCommand{
    "edit", "open PATH [--store NO] | close [--store NO]",
    "open a CRP file in place of MAINTE for editing, then put MAINTE back",
    "edit open PATH: sets the register side's MAINTE folder aside as VHTEMP\n"
    "  beside it and opens the CRP file PATH into a new MAINTE folder, which\n"
    "  the outside application then works on; prints its program files.\n"
    "  Where a program file would have fewer records than MAINTE's, it asks\n"
    "  first; No, the default without --yes, opens nothing (1).\n"
    "edit close: removes that MAINTE folder and puts the one set aside back.\n"
    "Calls out of that order (open twice, close without open) are refused by\n"
    "the library (1) with its reason, and the data set aside are kept.\n"
    "They work on the active store; --store NO may only name it (choose\n"
    "another with kw53 store use NO).\n",
    RunEdit});

}  // namespace
}  // namespace kw53host
