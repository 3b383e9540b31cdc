// The store record and the record of its model of one side, as the export
// and the file list need them: found or zero-filled, never half filled.
#pragma once

#include "KW53brc/MODEL_EDB.h"
#include "KW53brc/STORE_EDB.h"

namespace kw53csv {

// Fills store and model for storeNo and the side isOes; a store or model
// that is not found (or a lookup that throws) leaves zero-filled records.
void LookUpStoreModel(int storeNo, int isOes, STORE_EDB& store, MODEL_EDB& model);

}  // namespace kw53csv
