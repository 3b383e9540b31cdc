// CKW53edbSetup: makes and fills the store database of the data root, for
// the host's "kw53 init" and "kw53 store add".
//
// Every Add* is idempotent: adding what exists (the same store number, the
// same family and model number) changes nothing and returns EDB_EXISTS, so
// running init twice changes nothing. A new entry that clashes with another
// (a model name, identification name, RM code or ID code taken in its
// family; a store on an unknown model) is refused with 0 and a readable
// GetErrorText(). Texts are stored exactly as given. Nothing throws.
#pragma once

#include <vector>

#include "KW53brc/KW53brcExport.h"
#include "KW53brc/MODEL_EDB.h"
#include "KW53brc/STORE_EDB.h"
#include "KW53rdl/Machine_Information.h"
#include "platform/cstring.h"

enum {
    EDB_FAILED = 0,
    EDB_ADDED = 1,   // made or added now
    EDB_EXISTS = 2,  // was there already; nothing changed
};

class KW53BRC_API CKW53edbSetup {
public:
    // Makes the data root with its folders (ECRDATA, MODELS/REG, MODELS/OES,
    // LANG, MANUAL) and the database with its schema. EDB_ADDED when the
    // database was made now, EDB_EXISTS when it was there with the current
    // schema (missing folders are made in both cases), 0 on failure.
    //
    // The database is built beside its place and renamed into it, so a
    // failed or stopped create leaves no kw53.db at all. A kw53.db that is
    // there but is no store database (random bytes, a damaged file, another
    // program's database, and also an empty file, which no create of ours
    // leaves behind and which may be a store database cut short) is refused
    // with 0 and "<path> is not a store database." and left as it is: the
    // user decides whether to remove it, nothing here throws away a file
    // that may hold the stores.
    int CreateDatabase();

    // Adds a model and its machine information: nFamily 1 register, 0
    // order-entry; pszName the model name (1..20 characters, usable as a
    // folder name); info.modelNo its number; info.indentName 1..20
    // characters; info.mcnCode at most 10; info.convFlags bit 0 converts
    // Arabic texts. bConvertArabic and bRtlReading are 0 or 1.
    int AddModel(int nFamily, const char* pszName, const Machine_Information& info, int bConvertArabic,
                 int bRtlReading);

    // Adds every model of a machine file (data/models/machines.xml shows
    // the format) with AddModel. 1 when each was added or existed already,
    // 0 when the file cannot be read or a model was refused (the models
    // before it stay). *pnAdded (if given): how many were added now.
    int AddModelsFromFile(const char* pszXmlPath, int* pnAdded = nullptr);

    // Adds a store (number >= 1, name of at most 80 bytes) on an existing
    // register model and an existing order-entry model, or none (0).
    int AddStore(int nStoreNo, const char* pszName, int nRegModelNo, int nOesModelNo);

    // The stores by number. 1 on success (also for none), 0 on failure.
    int ListStores(std::vector<STORE_EDB>* pStores);
    // The models of a family (1, 0, or -1 for both: registers first), by
    // number. 1 on success, 0 on failure.
    int ListModels(int nFamily, std::vector<MODEL_EDB>* pModels);

    const CString& GetErrorText() const { return m_strError; }

private:
    CString m_strError;
};
