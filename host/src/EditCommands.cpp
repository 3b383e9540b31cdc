// kw53 edit open|close: the command line of the temporary open for the
// outside application (ops/EditOps.h).
#include <ostream>
#include <string>

#include "HostCommands.h"
#include "HostStore.h"
#include "ops/EditOps.h"

namespace kw53host {
namespace {

// The line of what was done, then the program files of MAINTE.
int PrintEdit(HostContext& ctx, const ops::EditResult& result, const std::string& strDone) {
    if (!result.Ok()) return PrintFailures(ctx, result);
    *ctx.m_pOut << result.strSide << ": " << strDone << "\n";
    PrintWarnings(ctx, result);
    for (const auto& [name, count] : result.files) {
        *ctx.m_pOut << "  " << name << ": " << DescribeRecords(count) << "\n";
    }
    return kExitSuccess;
}

int EditOpen(HostContext& ctx, CommandArgs& args) {
    const int storeNo = TakeStoreNo(args);
    const std::string path = TakeWord(args, "edit open needs one PATH");
    const ops::EditResult result = ops::OpenForEdit(ctx, storeNo, path);
    return PrintEdit(ctx, result,
                     "MAINTE set aside as " + result.strBackup + "; opened " + path + " into " + result.strMainte +
                         " (kw53 edit close puts the old MAINTE back)");
}

int EditClose(HostContext& ctx, CommandArgs& args) {
    const int storeNo = TakeStoreNo(args);
    ExpectNoMore(args);
    const ops::EditResult result = ops::CloseEdit(ctx, storeNo);
    return PrintEdit(ctx, result, "the edited MAINTE removed, MAINTE put back from " + result.strBackup);
}

KW53_HOST_VERB(HostVerb{"edit", "open", EditOpen});
KW53_HOST_VERB(HostVerb{"edit", "close", EditClose});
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
    RunVerb("edit needs open PATH or close")});

}  // namespace
}  // namespace kw53host
