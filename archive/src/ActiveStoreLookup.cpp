/*
 * Finds the active store, its machine models and the files and folders that belong to them.
 * FindActiveStore gives the record that FindModel takes the model number from, and the name
 * FindModel has checked goes on into FindDefinitionFile. The two folder lookups work from a side
 * object the caller has already set up. The functions share no state, and each clears its result
 * before it starts, so a failed call leaves zeros or an empty path behind.
 */
#include "ActiveStoreLookup.h"

#include <cstring>

#include "KW53brc/CKW53edbStore.h"
#include "KW53rdl/CKW53iniReg.h"
#include "KW53rdl/CUserNo.h"
#include "KW53txt/CKW53txtRegOesPgmFile.h"

namespace kw53crp {
namespace {

// 260 characters and the terminating zero; the path buffers callers pass in must be this large.
constexpr std::size_t kPath = 261;

CString StoreText(int nStoreNo) {
    CString s;
    s.Format("store %d", nStoreNo);
    return s;
}

const char* SideText(int isOes) { return isOes ? "order-entry" : "register"; }

}  // namespace

// strnlen stops after 261 bytes, so a buffer without a terminator is not read further. A path of
// 260 characters fits, one of 261 does not, and null gives false.
bool FitsPathBuffer(const char* pszPath) { return pszPath && strnlen(pszPath, kPath) < kPath; }

plat::Status FindActiveStore(int* pnStoreNo, STORE_EDB* pStore) {
    *pnStoreNo = 0;
    std::memset(pStore, 0, sizeof *pStore);
    CUserNo user;
    int nStoreNo = 0;
    // Store numbers start at 1, so a lookup that succeeds but gives 0 or less still counts as no
    // active store.
    if (user.GetActiveStoreNo(&nStoreNo) != 1 || nStoreNo < 1) {
        return plat::Status::Failed(user.GetErrorText().IsEmpty() ? CString("no store is active")
                                                                  : user.GetErrorText());
    }
    CKW53edbStore stores;
    if (stores.GetStoreFromStoreNo(nStoreNo, pStore) != 1) {
        // Cleared again because the lookup had the caller's record to write into and may have
        // filled part of it.
        std::memset(pStore, 0, sizeof *pStore);
        return plat::Status::Failed(stores.GetErrorText().IsEmpty() ? StoreText(nStoreNo) + " cannot be read"
                                                                 : stores.GetErrorText());
    }
    // A record of another store would point every path at that store.
    if (pStore->nStoreNo != nStoreNo) {
        std::memset(pStore, 0, sizeof *pStore);
        return plat::Status::Failed(StoreText(nStoreNo) + ": the store database gave another store's record");
    }
    *pnStoreNo = nStoreNo;
    return {};
}

plat::Status FindModel(CKW53edbModelBase& models, const STORE_EDB& store, int isOes, MODEL_EDB* pModel) {
    std::memset(pModel, 0, sizeof *pModel);
    const int nModelNo = isOes ? store.nOesModelNo : store.nRegModelNo;
    // Model number 0 means the store has no machine on this side, so the database is not asked.
    if (nModelNo == 0) return plat::Status::Failed(StoreText(store.nStoreNo) + " has no " + SideText(isOes) + " model");
    if (models.GetModelFromModelNo(nModelNo, pModel) != 1) {
        std::memset(pModel, 0, sizeof *pModel);
        CString strWhy;
        strWhy.Format("%s: %s model %d cannot be found", StoreText(store.nStoreNo).GetString(), SideText(isOes),
                      nModelNo);
        if (!models.GetErrorText().IsEmpty()) strWhy += CString(" (") + models.GetErrorText() + ")";
        return plat::Status::Failed(strWhy);
    }
    // The name keys the definition file and names a folder: it must end
    // inside its field and be one folder name.
    const std::size_t nName = strnlen(pModel->szModelName, sizeof pModel->szModelName);
    // A length equal to the field size means there is no zero in the field. This is tested first
    // because IsUsableModelName gets only a pointer and could not tell where such a name ends.
    if (nName == sizeof pModel->szModelName || !CKW53iniReg::IsUsableModelName(pModel->szModelName)) {
        std::memset(pModel, 0, sizeof *pModel);
        CString strWhy;
        strWhy.Format("%s: %s model %d has no usable name", StoreText(store.nStoreNo).GetString(), SideText(isOes),
                      nModelNo);
        return plat::Status::Failed(strWhy);
    }
    return {};
}

plat::Status FindDefinitionFile(const MODEL_EDB& model, int nStoreNo, int isOes, char* pszPath) {
    char szPath[kPath] = {};
    pszPath[0] = '\0';
    // The path is built in a local buffer, so pszPath stays empty until every check has passed.
    if (CKW53iniReg(model.szModelName, nStoreNo, isOes ? 1 : 0).GetDbIniFilePath(szPath) != 1 || szPath[0] == '\0' ||
        !FitsPathBuffer(szPath)) {
        return plat::Status::Failed(CString("the definition file of model ") + model.szModelName + " cannot be named");
    }
    (void)plat::CopyRefusing(pszPath, kPath, szPath);
    return {};
}

plat::Status FindMainteFolder(CKW53txtRegOesPgmFile& side, char* pszPath) {
    char szPath[kPath] = {};
    pszPath[0] = '\0';
    if (side.GetMaintePath(szPath, 0) != 1 || szPath[0] == '\0') {
        return plat::Status::Failed(StoreText(side.m_nStoreNo) +
                                   ": the MAINTE folder cannot be named (no data root, or longer than 260 characters)");
    }
    (void)plat::CopyRefusing(pszPath, kPath, szPath);
    return {};
}

plat::Status FindDefaultFolder(CKW53txtRegOesPgmFile& side, char* pszPath) {
    char szPath[kPath] = {};
    pszPath[0] = '\0';
    // The call's outcome is read from the buffer: it was zeroed above, so an empty text means no
    // path was given.
    side.GetDefaultPath(szPath);
    if (szPath[0] == '\0') {
        return plat::Status::Failed(CString("the DEFAULT folder of model ") + side.m_Model.szModelName +
                                   " cannot be named (no model root, or longer than 260 characters)");
    }
    (void)plat::CopyRefusing(pszPath, kPath, szPath);
    return {};
}

}  // namespace kw53crp
