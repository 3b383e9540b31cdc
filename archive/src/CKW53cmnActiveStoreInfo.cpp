/*
 * Looks up the active store and its models for both sides, register and order entry, once at
 * construction, and answers later questions from that snapshot, so a store switched afterwards is
 * not noticed. The constructor keeps a separate reason for each side that has no model.
 * GetPathInfo picks a side, passes on that reason or finds the side's three paths afresh, and
 * rewrites the text that GetErrorText returns.
 */
#include "KW53crp/CKW53cmnActiveStoreInfo.h"

#include <cstring>

#include "ActiveStoreLookup.h"
#include "KW53brc/CKW53edbModel.h"
#include "KW53brc/CKW53edbOesModel.h"
#include "KW53txt/CKW53txtOesPgmFile.h"
#include "KW53txt/CKW53txtPgmFile.h"

namespace {

constexpr std::size_t kPath = 261;

// The paths of one side, or why there are none.
plat::Status FindSidePaths(CKW53txtRegOesPgmFile& side, const MODEL_EDB& model, int isOes, char (&def)[kPath],
                           char (&mainte)[kPath], char (&defaults)[kPath]) {
    // The first failure ends the search, so the buffers count only when all three steps succeed.
    if (plat::Status s = kw53crp::FindDefinitionFile(model, side.m_nStoreNo, isOes, def); !s) return s;
    if (plat::Status s = kw53crp::FindMainteFolder(side, mainte); !s) return s;
    return kw53crp::FindDefaultFolder(side, defaults);
}

// The snapshot keeps each look-up's why for its accessors.
bool Noted(const plat::Status& s, CString* pstrError) {
    // Success leaves the text untouched, so it must be empty beforehand.
    if (!s) *pstrError = s.GetWhyText();
    return s.IsOk();
}

}  // namespace

CKW53cmnActiveStoreInfo::CKW53cmnActiveStoreInfo()
    : m_Store{}, m_Model{}, m_OesModel{}, m_bStore(false), m_bModel(false), m_bOesModel(false) {
    int nStoreNo = 0;
    m_bStore = Noted(kw53crp::FindActiveStore(&nStoreNo, &m_Store), &m_strLastError);
    if (!m_bStore) {
        // Without a store neither model can be looked up, so both sides give the store's reason.
        m_strModelError = m_strOesModelError = m_strLastError;
        return;
    }
    CKW53edbModel models;
    models.InitMemberVariable();
    m_bModel = Noted(kw53crp::FindModel(models, m_Store, 0, &m_Model), &m_strModelError);
    // This runs even when the register model failed: each side works without the other.
    CKW53edbOesModel oesModels;
    oesModels.InitMemberVariable();
    m_bOesModel = Noted(kw53crp::FindModel(oesModels, m_Store, 1, &m_OesModel), &m_strOesModelError);
    // The register side is what most callers ask for: its failure is the
    // snapshot's.
    m_strLastError = m_strModelError;
}

CKW53cmnActiveStoreInfo::CKW53cmnActiveStoreInfo(const CKW53cmnActiveStoreInfo& other) = default;
CKW53cmnActiveStoreInfo& CKW53cmnActiveStoreInfo::operator=(const CKW53cmnActiveStoreInfo& other) = default;
CKW53cmnActiveStoreInfo::~CKW53cmnActiveStoreInfo() = default;

CString CKW53cmnActiveStoreInfo::GetMachineIndent() const {
    if (!m_bModel) return CString();
    // The name may fill its field with no terminating zero, so the length is bounded by the field.
    return CString(m_Model.szModelName, static_cast<int>(strnlen(m_Model.szModelName, sizeof m_Model.szModelName)));
}

int CKW53cmnActiveStoreInfo::GetPathInfo(char* defFile, char* mainteFolder, char* defaultFolder, int orderEntry) {
    // Emptied before the null check, so a refused call leaves no old path in the buffers that were
    // given.
    for (char* p : {defFile, mainteFolder, defaultFolder}) {
        if (p) p[0] = '\0';
    }
    m_strLastError.Empty();
    if (!defFile || !mainteFolder || !defaultFolder) {
        m_strLastError = "no buffer given for the paths";
        return 0;
    }
    const int isOes = orderEntry != 0 ? 1 : 0;
    if (!(isOes ? m_bOesModel : m_bModel)) {
        m_strLastError = isOes ? m_strOesModelError : m_strModelError;
        return 0;
    }
    // Found in local buffers first: if the third path fails, the caller gets none of the first
    // two.
    char def[kPath] = {};
    char mainte[kPath] = {};
    char defaults[kPath] = {};
    plat::Status s;
    if (isOes) {
        CKW53txtOesPgmFile side(m_Store.nStoreNo);
        s = FindSidePaths(side, m_OesModel, 1, def, mainte, defaults);
    } else {
        CKW53txtPgmFile side(m_Store.nStoreNo);
        s = FindSidePaths(side, m_Model, 0, def, mainte, defaults);
    }
    if (!s) {
        m_strLastError = s.GetWhyText();
        return 0;
    }
    // The callers' buffers are the family's 261 bytes, as ours are.
    (void)plat::CopyRefusing(defFile, kPath, def);
    (void)plat::CopyRefusing(mainteFolder, kPath, mainte);
    (void)plat::CopyRefusing(defaultFolder, kPath, defaults);
    return 1;
}

CString CKW53cmnActiveStoreInfo::GetErrorText() const { return m_strLastError; }
