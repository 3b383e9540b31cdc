/*
 * Looks up a store and then the model of one side through the number in the store record. Callers
 * get no result code and no exception; they tell a failed lookup by the zero-filled records.
 */
#include "StoreRecords.h"

#include "KW53brc/CKW53edbModel.h"
#include "KW53brc/CKW53edbOesModel.h"
#include "KW53brc/CKW53edbStore.h"

namespace kw53csv {

void LookUpStoreModel(int storeNo, int isOes, STORE_EDB& store, MODEL_EDB& model) {
    store = STORE_EDB{};
    model = MODEL_EDB{};
    try {
        if (CKW53edbStore().GetStoreFromStoreNo(storeNo, &store) != 1) {
            store = STORE_EDB{};
            return;
        }
        int found = 0;
        if (isOes) {
            CKW53edbOesModel models;
            models.InitMemberVariable();
            found = models.GetModelFromModelNo(store.nOesModelNo, &model);
        } else {
            CKW53edbModel models;
            models.InitMemberVariable();
            found = models.GetModelFromModelNo(store.nRegModelNo, &model);
        }
        // A lookup that failed may have written part of the record; the store found before stays
        // filled.
        if (found != 1) model = MODEL_EDB{};
    } catch (...) {
        store = STORE_EDB{};
        model = MODEL_EDB{};
    }
}

}  // namespace kw53csv
