// kw53 store ... and kw53 model list: the store and model database.
#include <iomanip>
#include <ostream>
#include <vector>

#include "HostCommands.h"
#include "HostStore.h"
#include "HostText.h"
#include "KW53brc/CKW53edbModel.h"
#include "KW53brc/CKW53edbOesModel.h"
#include "KW53brc/CKW53edbSetup.h"
#include "KW53rdl/CUserNo.h"

namespace kw53host {
namespace {

// Turns a library message into readable text through LibText and returns PrintFailure's code, so a
// handler can end with it directly.
int Fail(HostContext& ctx, const CString& message) {
    return PrintFailure(ctx, LibText(ctx, message.GetString()));
}

// False (with the failure told) when the store database cannot be used.
bool DatabaseReady(HostContext& ctx) {
    const std::string problem = StoreDatabaseProblem(ctx);
    if (!problem.empty()) PrintFailure(ctx, problem);
    return problem.empty();
}

// Options must be taken out of args beforehand, as StoreAdd does, so that the store number is the
// one word left. No word, or two, throws the caller's usage text; the number must lie between 1
// and kMaxStoreNo.
int TakeStoreWord(CommandArgs& args, const char* pszUsage) {
    const CommandArgs words = TakeWords(args);
    if (words.size() != 1) throw UsageError{pszUsage};
    return ParseNumber(words[0], "store number", 1, kMaxStoreNo);
}

int StoreList(HostContext& ctx, CommandArgs& args) {
    ExpectNoMore(args);
    if (!DatabaseReady(ctx)) return kExitFailure;
    CKW53edbSetup setup;
    std::vector<STORE_EDB> stores;
    if (!setup.ListStores(&stores)) return Fail(ctx, setup.GetLastError());
    // Stays 0 if the call below stores nothing; TakeStoreWord accepts no store 0, so no store
    // added here would then get the star.
    int active = 0;
    CUserNo().GetActiveStoreNo(&active);
    for (const STORE_EDB& s : stores) {
        // Zeroed anew for each store, so a lookup that fills nothing cannot show the previous
        // store's model name.
        MODEL_EDB reg{};
        MODEL_EDB oes{};
        CKW53edbModel().GetModelFromModelNo(s.nRegModelNo, &reg);
        // Model number 0 means the store has no order-entry side; the output below drops that
        // column by the same test.
        if (s.nOesModelNo) CKW53edbOesModel().GetModelFromModelNo(s.nOesModelNo, &oes);
        *ctx.m_pOut << (s.nStoreNo == active ? "* " : "  ") << std::setw(4) << s.nStoreNo << "  " << s.szStoreName
                    << "  register " << reg.szModelName << (s.nOesModelNo ? "  order entry " : "")
                    << (s.nOesModelNo ? oes.szModelName : "") << "\n";
    }
    return kExitSuccess;
}

int StoreAdd(HostContext& ctx, CommandArgs& args) {
    std::string name, model, oesModel;
    if (!TakeOption(args, "--name", name)) throw UsageError{"store add needs --name TEXT"};
    if (!TakeOption(args, "--model", model)) throw UsageError{"store add needs --model NAME"};
    const bool withOes = TakeOption(args, "--oes-model", oesModel);
    const int storeNo = TakeStoreWord(args, "store add needs one store number");
    if (!DatabaseReady(ctx)) return kExitFailure;
    // Both names are resolved to model numbers before AddStore runs, so an unknown name leaves the
    // database without a half-defined store.
    MODEL_EDB reg{};
    MODEL_EDB oes{};
    if (!CKW53edbModel().GetModelFromModelName(model.c_str(), &reg)) {
        return PrintFailure(ctx, "no register model named " + model + " (kw53 model list shows them)");
    }
    if (withOes && !CKW53edbOesModel().GetModelFromModelName(oesModel.c_str(), &oes)) {
        return PrintFailure(ctx, "no order-entry model named " + oesModel + " (kw53 model list shows them)");
    }
    CKW53edbSetup setup;
    // Without --oes-model the number passed is 0, which StoreList reads as no order-entry side.
    const int r = setup.AddStore(storeNo, name.c_str(), reg.nModelNo, withOes ? oes.nModelNo : 0);
    if (r == EDB_EXISTS) return PrintFailure(ctx, "store " + std::to_string(storeNo) + " exists: nothing changed");
    if (r != EDB_ADDED) return Fail(ctx, setup.GetLastError());
    *ctx.m_pOut << "store " << storeNo << " added\n";
    return kExitSuccess;
}

int StoreUse(HostContext& ctx, CommandArgs& args) {
    const int storeNo = TakeStoreWord(args, "store use needs one store number");
    if (!DatabaseReady(ctx)) return kExitFailure;
    // Kept in a variable because the error text has to come from the same object that failed.
    CUserNo user;
    if (!user.SetActiveStoreNo(storeNo)) return Fail(ctx, user.GetLastError());
    *ctx.m_pOut << "active store: " << storeNo << "\n";
    return kExitSuccess;
}

int RunStore(HostContext& ctx, const CommandArgs& argsIn) {
    CommandArgs args(argsIn);
    const char* usage = "store needs list, add or use";
    if (args.empty() || args.front() == "--") throw UsageError{usage};
    // Copied, not referenced, since the erase below removes the element. For "store add 7 --name A
    // --model B" the handler gets "7 --name A --model B".
    const std::string verb = args.front();
    args.erase(args.begin());
    // Set before the dispatch, so the handler already runs under its full command name, such as
    // "store add".
    ctx.m_strCommand = "store " + verb;
    if (verb == "list") return StoreList(ctx, args);
    if (verb == "add") return StoreAdd(ctx, args);
    if (verb == "use") return StoreUse(ctx, args);
    throw UsageError{std::string(usage) + ", not " + verb};
}

int RunModel(HostContext& ctx, const CommandArgs& argsIn) {
    CommandArgs args(argsIn);
    const CommandArgs words = TakeWords(args);
    if (words.size() != 1 || words[0] != "list") throw UsageError{"model needs list"};
    ctx.m_strCommand = "model list";
    if (!DatabaseReady(ctx)) return kExitFailure;
    CKW53edbSetup setup;
    std::vector<MODEL_EDB> models;
    if (!setup.ListModels(-1, &models)) return Fail(ctx, setup.GetLastError());
    // Family 1 is labelled register and any other value order entry; both labels are padded to 13
    // characters to keep the columns aligned.
    for (const MODEL_EDB& m : models) {
        *ctx.m_pOut << (m.nFamily == 1 ? "register     " : "order entry  ") << std::setw(4) << m.nModelNo << "  "
                    << m.szModelName << "  (" << m.szIndentName << ")\n";
    }
    return kExitSuccess;
}

// The range in this help is typed by hand, while TakeStoreWord enforces kMaxStoreNo: change both
// together.
KW53_HOST_COMMAND(HostCommand{
    "store", "list | add NO --name TEXT --model NAME [--oes-model NAME] | use NO",
    "list the stores, add one, or choose the active store",
    "store list: the stores; * marks the active one.\n"
    "store add NO: adds store NO (1 to 9999) on a register model and, with\n"
    "  --oes-model, an order-entry model. Fails (1) when the store exists.\n"
    "store use NO: makes store NO the active store.\n",
    RunStore});
KW53_HOST_COMMAND(HostCommand{"model", "list", "list the installed models", "", RunModel});

}  // namespace
}  // namespace kw53host
