/*
 * Creates the store database and adds or lists its models and stores, each call on a connection of
 * its own. Both add methods check their arguments, open a transaction, look for an existing row,
 * then insert and commit; every other outcome returns before Commit. Models have to be added
 * before the stores that refer to them. Each public method here clears the shared error text
 * first, but an add that finds its entry present also leaves a note there, so judge success by the
 * return value and not by an empty text.
 */
#include "KW53brc/CKW53edbSetup.h"

#include <cstring>
#include <string>

#include "KW53rdl/CBasePath.h"
#include "KW53rdl/CEdbConnection.h"
#include "KW53rdl/CEdbTransaction.h"
#include "KW53rdl/CKW53iniReg.h"
#include "KW53rdl/PeltPath.h"
#include "platform/boundedcopy.h"

namespace {

const char* const kFolders[] = {"ECRDATA", "MODELS/REG", "MODELS/OES", "LANG", "MANUAL"};

// Three results keep a failed query apart from an absent model. Taken as absent, it would send
// AddModel on to its insert and make AddStore blame the model number.
enum ModelLookup { kModelMissing, kModelFound, kModelUnreadable };

// Whether the model is there; kModelUnreadable (the connection says why)
// when the database could not tell.
ModelLookup FindModel(CEdbConnection& db, int nFamily, int nModelNo) {
    // Runs on the caller's connection, so the lookup belongs to the transaction the caller has
    // open.
    CEdbStatement stmt(db, "SELECT 1 FROM model WHERE family = ?1 AND model_no = ?2");
    stmt.BindInt(1, nFamily).BindInt(2, nModelNo);
    if (stmt.Step()) return kModelFound;
    return stmt.IsDone() ? kModelMissing : kModelUnreadable;
}

const char* FamilyText(int nFamily) { return nFamily == 1 ? "register" : "order-entry"; }

}  // namespace

int CKW53edbSetup::CreateDatabase() {
    m_strError.Empty();
    const CString strRoot = CBasePath::GetDataRoot();
    for (const char* pszFolder : kFolders) {
        char szPath[KW53_PATH_BUFFER] = "";
        // The buffer also holds the terminating zero, so the root must be shorter than
        // KW53_PATH_BUFFER. The path starts empty for each folder and is joined in two steps, root
        // and then folder; if either step fails, the database is not opened.
        if (strRoot.GetLength() >= KW53_PATH_BUFFER || PeltAddPath(szPath, strRoot) != 1 ||
            PeltAddPath(szPath, pszFolder) != 1) {
            m_strError = "The data root path is too long.";
            return EDB_FAILED;
        }
        if (PeltMakeDirectoryEx(szPath) != 1) {
            m_strError.Format("The folder %s could not be made.", szPath);
            return EDB_FAILED;
        }
    }
    CEdbConnection db;
    if (!db.Open(CEdbConnection::Create)) {
        m_strError = db.GetErrorText();
        return EDB_FAILED;
    }
    // Both results mean a usable open; WasCreated only tells whether this call made the database.
    return db.WasCreated() ? EDB_ADDED : EDB_EXISTS;
}

int CKW53edbSetup::AddModel(int nFamily, const char* pszName, const Machine_Information& info, int bConvertArabic,
                            int bRtlReading) {
    m_strError.Empty();
    if (nFamily != 0 && nFamily != 1) {
        m_strError.Format("Family %d is not known: 1 is the register family, 0 the order-entry family.", nFamily);
        return EDB_FAILED;
    }
    // The order matters: strlen is reached only for a name that IsUsableModelName has accepted.
    if (!CKW53iniReg::IsUsableModelName(pszName) || std::strlen(pszName) > KW53_MODEL_NAME_MAX) {
        m_strError.Format("The model name \"%s\" cannot be used: it must have 1 to %d characters and no path "
                          "separator.",
                          pszName ? pszName : "", KW53_MODEL_NAME_MAX);
        return EDB_FAILED;
    }
    // Twenty characters plus the zero fill the 21-byte szIndentName of MODEL_EDB, so a name within
    // the limit fits the record when it is read back.
    if (info.indentName.IsEmpty() || info.indentName.GetLength() > KW53_MODEL_NAME_MAX ||
        info.mcnCode.GetLength() > 10) {
        m_strError = "The identification name must have 1 to 20 characters and the mcn code at most 10.";
        return EDB_FAILED;
    }
    CEdbConnection db;
    if (!db.Open(CEdbConnection::ReadWrite)) {
        m_strError = db.GetErrorText();
        return EDB_FAILED;
    }
    // Started before the lookup so that the existence check and the insert form one unit of work.
    CEdbTransaction transaction(db);
    if (!transaction.IsActive()) {
        m_strError = db.GetErrorText();
        return EDB_FAILED;
    }
    const ModelLookup found = FindModel(db, nFamily, info.modelNo);
    if (found == kModelUnreadable) {
        m_strError = db.GetErrorText();
        return EDB_FAILED;
    }
    // Only family and number decide this. Adding register model 5 under a new name when a register
    // model 5 is stored returns EDB_EXISTS and keeps the stored name.
    if (found == kModelFound) {
        m_strError.Format("The %s model %d exists already; nothing was changed.", FamilyText(nFamily), info.modelNo);
        return EDB_EXISTS;
    }
    // Nothing above searches for a name or code already in use; a clash the schema refuses shows
    // up as a failed Run, with the reason taken from the connection.
    CEdbStatement stmt(db,
                       "INSERT INTO model (family, model_no, name, indent_name, rm_code, conv_flags, mcn_name, "
                       "mcn_code, mcn_value, id_code, convert_arabic, rtl_reading) "
                       "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)");
    stmt.BindInt(1, nFamily)
        .BindInt(2, info.modelNo)
        .BindText(3, pszName)
        .BindText(4, info.indentName)
        .BindText(5, info.rmCode)
        .BindInt(6, info.convFlags)
        .BindText(7, info.mcnName)
        .BindText(8, info.mcnCode)
        .BindInt(9, info.mcnValue)
        .BindInt(10, info.idCode)
        .BindInt(11, bConvertArabic ? 1 : 0)
        .BindInt(12, bRtlReading ? 1 : 0);
    // Commit is tried only after the insert has succeeded, and a failure of either one gives the
    // same message.
    if (!stmt.Run() || !transaction.Commit()) {
        m_strError.Format("The %s model %d (%s) could not be added: %s", FamilyText(nFamily), info.modelNo, pszName,
                          db.GetErrorText().GetString());
        return EDB_FAILED;
    }
    return EDB_ADDED;
}

int CKW53edbSetup::AddStore(int nStoreNo, const char* pszName, int nRegModelNo, int nOesModelNo) {
    m_strError.Empty();
    if (nStoreNo < 1) {
        m_strError.Format("Store number %d cannot be used: store numbers start at 1.", nStoreNo);
        return EDB_FAILED;
    }
    // A null name is stored as an empty one, not refused.
    const char* pszStoreName = pszName ? pszName : "";
    if (std::strlen(pszStoreName) > KW53_STORE_NAME_MAX) {
        m_strError.Format("The store name is longer than %d bytes.", KW53_STORE_NAME_MAX);
        return EDB_FAILED;
    }
    CEdbConnection db;
    if (!db.Open(CEdbConnection::ReadWrite)) {
        m_strError = db.GetErrorText();
        return EDB_FAILED;
    }
    CEdbTransaction transaction(db);
    if (!transaction.IsActive()) {
        m_strError = db.GetErrorText();
        return EDB_FAILED;
    }
    {
        // The inner block ends this lookup statement before the insert is prepared and the
        // transaction committed.
        CEdbStatement stmt(db, "SELECT 1 FROM store WHERE store_no = ?1");
        stmt.BindInt(1, nStoreNo);
        // Tested before the models, so repeating a stored number returns EDB_EXISTS even when the
        // model numbers passed now are unknown.
        if (stmt.Step()) {
            m_strError.Format("Store %d exists already; nothing was changed.", nStoreNo);
            return EDB_EXISTS;
        }
        if (!stmt.IsDone()) {
            m_strError = db.GetErrorText();
            return EDB_FAILED;
        }
    }
    // The register model is checked first and is required: 0 is looked up like any other number.
    // For the order-entry side 0 means none and skips the lookup. With models 10 and 0, only
    // register model 10 is searched for.
    for (const int nFamily : {1, 0}) {
        const int nModelNo = nFamily == 1 ? nRegModelNo : nOesModelNo;
        if (nFamily == 0 && nModelNo == 0) continue;
        const ModelLookup found = FindModel(db, nFamily, nModelNo);
        if (found == kModelUnreadable) {
            m_strError = db.GetErrorText();
            return EDB_FAILED;
        }
        if (found == kModelMissing) {
            m_strError.Format("The %s model %d does not exist.", FamilyText(nFamily), nModelNo);
            return EDB_FAILED;
        }
    }
    CEdbStatement stmt(db, "INSERT INTO store (store_no, name, reg_model_no, oes_model_no) VALUES (?1, ?2, ?3, ?4)");
    stmt.BindInt(1, nStoreNo).BindText(2, pszStoreName).BindInt(3, nRegModelNo);
    // No order-entry model is stored as NULL, not as 0; ListStores turns the NULL back into 0.
    if (nOesModelNo != 0) stmt.BindInt(4, nOesModelNo);
    else stmt.BindNull(4);
    if (!stmt.Run() || !transaction.Commit()) {
        m_strError.Format("Store %d could not be added: %s", nStoreNo, db.GetErrorText().GetString());
        return EDB_FAILED;
    }
    return EDB_ADDED;
}

int CKW53edbSetup::ListStores(std::vector<STORE_EDB>* pStores) {
    m_strError.Empty();
    if (pStores == nullptr) return 0;
    // Emptied before the database is opened, so a failed call never leaves entries of an earlier
    // one.
    pStores->clear();
    CEdbConnection db;
    if (!db.Open(CEdbConnection::ReadOnly)) {
        m_strError = db.GetErrorText();
        return 0;
    }
    CEdbStatement stmt(db, "SELECT store_no, name, reg_model_no, oes_model_no FROM store ORDER BY store_no");
    while (stmt.Step()) {
        STORE_EDB store;
        // Clears the reserved bytes too, as the record layout promises zeros there.
        std::memset(&store, 0, sizeof store);
        store.nStoreNo = static_cast<std::int32_t>(stmt.ColumnInt(0));
        (void)plat::CopyCutting(store.szStoreName, stmt.ColumnText(1));
        store.nRegModelNo = static_cast<std::int32_t>(stmt.ColumnInt(2));
        store.nOesModelNo = stmt.ColumnIsNull(3) ? 0 : static_cast<std::int32_t>(stmt.ColumnInt(3));
        pStores->push_back(store);
    }
    // The loop also ends on a read error. The rows collected so far are then dropped, so the
    // caller gets a complete list or none.
    if (!stmt.IsDone()) {
        m_strError = db.GetErrorText();
        pStores->clear();
        return 0;
    }
    return 1;
}

int CKW53edbSetup::ListModels(int nFamily, std::vector<MODEL_EDB>* pModels) {
    m_strError.Empty();
    if (pModels == nullptr) return 0;
    pModels->clear();
    CEdbConnection db;
    if (!db.Open(CEdbConnection::ReadOnly)) {
        m_strError = db.GetErrorText();
        return 0;
    }
    // Any negative family switches the filter off, and the descending order puts registers (1)
    // before order-entry models (0). A value such as 2 matches no row if only the families
    // AddModel accepts are stored, and gives an empty list with result 1.
    CEdbStatement stmt(db,
                       "SELECT family, model_no, name, indent_name FROM model WHERE ?1 < 0 OR family = ?1 "
                       "ORDER BY family DESC, model_no");
    stmt.BindInt(1, nFamily);
    while (stmt.Step()) {
        MODEL_EDB model;
        std::memset(&model, 0, sizeof model);
        model.nFamily = static_cast<std::int32_t>(stmt.ColumnInt(0));
        model.nModelNo = static_cast<std::int32_t>(stmt.ColumnInt(1));
        (void)plat::CopyCutting(model.szModelName, stmt.ColumnText(2));
        (void)plat::CopyCutting(model.szIndentName, stmt.ColumnText(3));
        pModels->push_back(model);
    }
    // As in ListStores, a partly read list is discarded and reported as a failure.
    if (!stmt.IsDone()) {
        m_strError = db.GetErrorText();
        pModels->clear();
        return 0;
    }
    return 1;
}
