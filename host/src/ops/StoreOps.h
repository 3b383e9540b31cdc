// The store and model database: the stores, a new store, the active store,
// the installed models.
#pragma once

#include <string>
#include <vector>

#include "ops/Operation.h"

namespace kw53host::ops {

struct StoreEntry {
    int nStoreNo = 0;
    std::string strName;
    std::string strRegModel;  // the register model's name
    std::string strOesModel;  // the order-entry model's name; empty when the store has none
    bool bActive = false;
};

struct StoreListResult : OpResult {
    std::vector<StoreEntry> stores;  // in the database's order
};
StoreListResult ListStores(const OpSession& session);

struct StoreAddRequest {
    int nStoreNo = 0;
    std::string strName;
    std::string strRegModel;  // a model name
    std::string strOesModel;  // empty: no order-entry side
};
// Fails, changing nothing, when a model is not installed or the store
// exists.
OpResult AddStore(const OpSession& session, const StoreAddRequest& request);

OpResult UseStore(const OpSession& session, int nStoreNo);

struct ModelEntry {
    bool bRegister = true;  // else an order-entry model
    int nModelNo = 0;
    std::string strName;
    std::string strIndentName;
};
struct ModelListResult : OpResult {
    std::vector<ModelEntry> models;
};
ModelListResult ListModels(const OpSession& session);

}  // namespace kw53host::ops
