/*
 * Answers the store and model operations from the library's database classes and turns what they
 * return into results for the front end. Each operation first goes through DatabaseReady, which
 * records why the database cannot be used and ends the operation early. After that the library's
 * records are copied into plain entries, or its error text is passed through LibText into the
 * result.
 */
#include "ops/StoreOps.h"

#include "HostStore.h"
#include "HostText.h"
#include "KW53brc/CKW53edbModel.h"
#include "KW53brc/CKW53edbOesModel.h"
#include "KW53brc/CKW53edbSetup.h"
#include "KW53rdl/CUserNo.h"

namespace kw53host::ops {
namespace {

// False (with the reason in *pResult) when the store database cannot be used.
bool DatabaseReady(const OpSession& session, OpResult* pResult) {
    // The answer is read from the result itself, so callers pass a fresh one; a failure recorded
    // earlier would also give false.
    if (plat::Status s = CheckStoreDatabase(session); !s) pResult->Fail(s.GetWhy());
    return pResult->Ok();
}

}  // namespace

StoreListResult ListStores(const OpSession& session) {
    StoreListResult result;
    if (!DatabaseReady(session, &result)) return result;
    CKW53edbSetup setup;
    std::vector<STORE_EDB> stores;
    if (!setup.ListStores(&stores)) {
        result.Fail(LibText(session, setup.GetErrorText().GetString()));
        return result;
    }
    int active = 0;
    CUserNo().GetActiveStoreNo(&active);
    for (const STORE_EDB& s : stores) {
        // Made anew and zeroed for each store, so that one store's model name cannot carry over to
        // the next entry.
        MODEL_EDB reg{};
        MODEL_EDB oes{};
        CKW53edbModel().GetModelFromModelNo(s.nRegModelNo, &reg);
        if (s.nOesModelNo) CKW53edbOesModel().GetModelFromModelNo(s.nOesModelNo, &oes);
        result.stores.push_back(
            StoreEntry{s.nStoreNo, s.szStoreName, reg.szModelName, s.nOesModelNo ? oes.szModelName : "",
                       s.nStoreNo == active});
    }
    return result;
}

OpResult AddStore(const OpSession& session, const StoreAddRequest& request) {
    OpResult result;
    if (!DatabaseReady(session, &result)) return result;
    const bool withOes = !request.strOesModel.empty();
    MODEL_EDB reg{};
    MODEL_EDB oes{};
    // Both names are turned into numbers before the store is added, so an unknown model ends the
    // operation with the database unchanged.
    if (!CKW53edbModel().GetModelFromModelName(request.strRegModel.c_str(), &reg)) {
        result.Fail("no register model named " + request.strRegModel + " (kw53 model list shows them)");
        return result;
    }
    if (withOes && !CKW53edbOesModel().GetModelFromModelName(request.strOesModel.c_str(), &oes)) {
        result.Fail("no order-entry model named " + request.strOesModel + " (kw53 model list shows them)");
        return result;
    }
    CKW53edbSetup setup;
    // An order-entry number of 0 means no such side, the same test ListStores makes on
    // nOesModelNo.
    const int r = setup.AddStore(request.nStoreNo, request.strName.c_str(), reg.nModelNo, withOes ? oes.nModelNo : 0);
    if (r == EDB_EXISTS) result.Fail("store " + std::to_string(request.nStoreNo) + " exists: nothing changed");
    else if (r != EDB_ADDED) result.Fail(LibText(session, setup.GetErrorText().GetString()));
    return result;
}

OpResult UseStore(const OpSession& session, int nStoreNo) {
    OpResult result;
    if (!DatabaseReady(session, &result)) return result;
    CUserNo user;
    if (!user.SetActiveStoreNo(nStoreNo)) result.Fail(LibText(session, user.GetErrorText().GetString()));
    return result;
}

ModelListResult ListModels(const OpSession& session) {
    ModelListResult result;
    if (!DatabaseReady(session, &result)) return result;
    CKW53edbSetup setup;
    std::vector<MODEL_EDB> models;
    if (!setup.ListModels(-1, &models)) {
        result.Fail(LibText(session, setup.GetErrorText().GetString()));
        return result;
    }
    for (const MODEL_EDB& m : models) {
        // Family 1 is listed as a register model, every other family as an order-entry model.
        result.models.push_back(ModelEntry{m.nFamily == 1, m.nModelNo, m.szModelName, m.szIndentName});
    }
    return result;
}

}  // namespace kw53host::ops
