// kw53 store ... and kw53 model list: the command line of the store
// operations (ops/StoreOps.h).
#include <iomanip>
#include <ostream>

#include "HostCommands.h"
#include "ops/StoreOps.h"

namespace kw53host {
namespace {

// Store numbers start at 1, so a typed 0 is rejected here. That matters because the operations
// take 0 as a request for the active store.
int TakeStoreWord(CommandArgs& args, const char* pszUsage) {
    return ParseNumber(TakeWord(args, pszUsage), "store number", 1, kMaxStoreNo);
}

int StoreList(HostContext& ctx, CommandArgs& args) {
    ExpectNoMore(args);
    const ops::StoreListResult result = ops::ListStores(ctx);
    // The mark and the number have fixed widths, so the names line up for numbers of up to four
    // digits. A store without an order-entry model ends after the register model, because both the
    // caption and the name are then empty.
    for (const ops::StoreEntry& s : result.stores) {
        *ctx.m_pOut << (s.bActive ? "* " : "  ") << std::setw(4) << s.nStoreNo << "  " << s.strName << "  register "
                    << s.strRegModel << (s.strOesModel.empty() ? "" : "  order entry ") << s.strOesModel << "\n";
    }
    return PrintFailures(ctx, result);
}

int StoreAdd(HostContext& ctx, CommandArgs& args) {
    ops::StoreAddRequest request;
    // The options are taken out before the store number, so the number may stand before or after
    // them on the command line. Name and model are required; a missing --oes-model is no error and
    // leaves strOesModel empty.
    if (!TakeOption(args, "--name", request.strName)) throw UsageError{"store add needs --name TEXT"};
    if (!TakeOption(args, "--model", request.strRegModel)) throw UsageError{"store add needs --model NAME"};
    TakeOption(args, "--oes-model", request.strOesModel);
    request.nStoreNo = TakeStoreWord(args, "store add needs one store number");
    const ops::OpResult result = ops::AddStore(ctx, request);
    // The success line depends on Ok, while PrintFailures is called in both cases, since its
    // return value is the exit code of the command.
    if (result.Ok()) *ctx.m_pOut << "store " << request.nStoreNo << " added\n";
    return PrintFailures(ctx, result);
}

int StoreUse(HostContext& ctx, CommandArgs& args) {
    const int storeNo = TakeStoreWord(args, "store use needs one store number");
    const ops::OpResult result = ops::UseStore(ctx, storeNo);
    if (result.Ok()) *ctx.m_pOut << "active store: " << storeNo << "\n";
    return PrintFailures(ctx, result);
}

int RunModel(HostContext& ctx, CommandArgs& args) {
    // There is just one verb, so it is checked by hand here and not through RunVerb. Anything but
    // the single word list, including extra words after it, is a usage error.
    const CommandArgs words = TakeWords(args);
    if (words.size() != 1 || words[0] != "list") throw UsageError{"model needs list"};
    // The command name is set to both words, as this function does its own dispatch, and it is set
    // before the operation so that it is in place when failures are printed.
    ctx.m_strCommand = "model list";
    const ops::ModelListResult result = ops::ListModels(ctx);
    // Both captions are padded to 13 characters, so the model numbers after them start in the same
    // column.
    for (const ops::ModelEntry& m : result.models) {
        *ctx.m_pOut << (m.bRegister ? "register     " : "order entry  ") << std::setw(4) << m.nModelNo << "  "
                    << m.strName << "  (" << m.strIndentName << ")\n";
    }
    return PrintFailures(ctx, result);
}

KW53_HOST_VERB(HostVerb{"store", "list", StoreList});
KW53_HOST_VERB(HostVerb{"store", "add", StoreAdd});
KW53_HOST_VERB(HostVerb{"store", "use", StoreUse});
KW53_HOST_COMMAND(HostCommand{
    "store", "list | add NO --name TEXT --model NAME [--oes-model NAME] | use NO",
    "list the stores, add one, or choose the active store",
    "store list: the stores; * marks the active one.\n"
    "store add NO: adds store NO (1 to 9999) on a register model and, with\n"
    "  --oes-model, an order-entry model. Fails (1) when the store exists.\n"
    "store use NO: makes store NO the active store.\n",
    RunVerb("store needs list, add or use")});
KW53_HOST_COMMAND(HostCommand{"model", "list", "list the installed models", "", RunModel});

}  // namespace
}  // namespace kw53host
