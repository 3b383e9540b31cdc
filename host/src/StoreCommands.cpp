// kw53 store ... and kw53 model list: the store and model database.
#include <iomanip>
#include <ostream>
#include <vector>

#include "HostCommands.h"
#include "KW53brc/CKW53edbModel.h"
#include "KW53brc/CKW53edbOesModel.h"
#include "KW53brc/CKW53edbSetup.h"
#include "KW53rdl/CUserNo.h"

namespace kw53host {
namespace {

int Fail(HostContext& ctx, const CString& message) {
    *ctx.m_pErr << "kw53: " << message.GetString() << "\n";
    return kExitFailure;
}

int StoreList(HostContext& ctx, CommandArgs& args) {
    ExpectNoMore(args);
    CKW53edbSetup setup;
    std::vector<STORE_EDB> stores;
    if (!setup.ListStores(&stores)) return Fail(ctx, setup.GetLastError());
    int active = 0;
    CUserNo().GetActiveStoreNo(&active);
    for (const STORE_EDB& s : stores) {
        MODEL_EDB reg{};
        MODEL_EDB oes{};
        CKW53edbModel().GetModelFromModelNo(s.nRegModelNo, &reg);
        if (s.nOesModelNo) CKW53edbOesModel().GetModelFromModelNo(s.nOesModelNo, &oes);
        *ctx.m_pOut << (s.nStoreNo == active ? "* " : "  ") << std::setw(4) << s.nStoreNo << "  " << s.szStoreName
                    << "  register " << reg.szModelName << (s.nOesModelNo ? "  order entry " : "")
                    << (s.nOesModelNo ? oes.szModelName : "") << "\n";
    }
    return kExitSuccess;
}

int StoreAdd(HostContext& ctx, CommandArgs& args) {
    std::string name, model, oesModel;
    if (args.empty()) throw UsageError{"store add needs a store number"};
    const int storeNo = ParseInt(args.front(), "store number");
    args.erase(args.begin());
    if (!TakeOption(args, "--name", name)) throw UsageError{"store add needs --name TEXT"};
    if (!TakeOption(args, "--model", model)) throw UsageError{"store add needs --model NAME"};
    const bool withOes = TakeOption(args, "--oes-model", oesModel);
    ExpectNoMore(args);
    MODEL_EDB reg{};
    MODEL_EDB oes{};
    if (!CKW53edbModel().GetModelFromModelName(model.c_str(), &reg)) {
        return Fail(ctx, CString("no register model named ") + model.c_str());
    }
    if (withOes && !CKW53edbOesModel().GetModelFromModelName(oesModel.c_str(), &oes)) {
        return Fail(ctx, CString("no order-entry model named ") + oesModel.c_str());
    }
    CKW53edbSetup setup;
    const int r = setup.AddStore(storeNo, name.c_str(), reg.nModelNo, withOes ? oes.nModelNo : 0);
    if (!r) return Fail(ctx, setup.GetLastError());
    *ctx.m_pOut << "store " << storeNo << (r == EDB_ADDED ? " added" : " exists: nothing changed") << "\n";
    return kExitSuccess;
}

int StoreUse(HostContext& ctx, CommandArgs& args) {
    if (args.size() != 1) throw UsageError{"store use needs exactly one store number"};
    const int storeNo = ParseInt(args.front(), "store number");
    CUserNo user;
    if (!user.SetActiveStoreNo(storeNo)) return Fail(ctx, user.GetLastError());
    *ctx.m_pOut << "active store: " << storeNo << "\n";
    return kExitSuccess;
}

int RunStore(HostContext& ctx, const CommandArgs& argsIn) {
    CommandArgs args(argsIn);
    if (args.empty()) throw UsageError{"store needs list, add or use"};
    const std::string verb = args.front();
    args.erase(args.begin());
    if (verb == "list") return StoreList(ctx, args);
    if (verb == "add") return StoreAdd(ctx, args);
    if (verb == "use") return StoreUse(ctx, args);
    throw UsageError{"store needs list, add or use, not " + verb};
}

int RunModel(HostContext& ctx, const CommandArgs& argsIn) {
    CommandArgs args(argsIn);
    if (args.empty() || args.front() != "list") throw UsageError{"model needs list"};
    args.erase(args.begin());
    ExpectNoMore(args);
    CKW53edbSetup setup;
    std::vector<MODEL_EDB> models;
    if (!setup.ListModels(-1, &models)) return Fail(ctx, setup.GetLastError());
    for (const MODEL_EDB& m : models) {
        *ctx.m_pOut << (m.nFamily == 1 ? "register     " : "order entry  ") << std::setw(4) << m.nModelNo << "  "
                    << m.szModelName << "  (" << m.szIndentName << ")\n";
    }
    return kExitSuccess;
}

KW53_HOST_COMMAND(HostCommand{"store", "list | add NO --name TEXT --model NAME [--oes-model NAME] | use NO",
                              "list the stores, add one, or choose the active store", RunStore});
KW53_HOST_COMMAND(HostCommand{"model", "list", "list the installed models", RunModel});

}  // namespace
}  // namespace kw53host
