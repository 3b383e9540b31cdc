// kw53 merge: the command line of the take-over of one program file from
// another store of the same model (ops/MergeOps.h).
#include <optional>
#include <ostream>
#include <string>

#include "CsvCommands.h"
#include "HostCommands.h"
#include "ops/MergeOps.h"

namespace kw53host {
namespace {

// All arguments are parsed before ops::Merge is called, so a usage error is raised while both
// stores are still untouched. The store to take from has no default and must be named.
int RunMerge(HostContext& ctx, CommandArgs& args) {
    ops::MergeRequest request;
    // An empty optional means the option was not given; it is turned into a usage error before the
    // value is read.
    const std::optional<int> from = TakeNumber(args, "--from-store", 1, kMaxStoreNo);
    if (!from) throw UsageError{"merge needs --from-store NO"};
    request.nFromStoreNo = *from;
    std::string rangeText;
    // Without --range the request keeps the range it was constructed with. The summary prints
    // request.range, so it names the range in effect whether or not one was typed.
    if (TakeOption(args, "--range", rangeText)) request.range = ParseRange(rangeText);
    request.bOes = TakeFlag(args, "--oes");
    request.nFileNo = ParseFileNo(TakeWord(args, "merge needs one FILENO"));
    const ops::MergeResult result = ops::Merge(ctx, request);
    // Leaves before the summary, so a "merged" line on standard output stands for a merge that
    // succeeded.
    if (!result.Ok()) return PrintFailures(ctx, result);
    *ctx.m_pOut << result.strSide << ": merged " << result.strName << " of store " << request.nFromStoreNo << " ("
                << RangeName(request.range) << " range): " << DescribeChanges(result.changes) << "\n";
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
