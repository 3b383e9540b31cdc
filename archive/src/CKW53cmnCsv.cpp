#include "KW53crp/CKW53cmnCsv.h"

#include <cstring>

#include "ActiveStoreLookup.h"
#include "CMainteSwap.h"
#include "CStoreLock.h"
#include "frame/Guarded.h"
#include "KW53brc/CKW53edbOesModel.h"
#include "KW53brc/CKW53edbStore.h"
#include "KW53crp/CKW53crpArchive.h"
#include "KW53csv/CKW53csvImport.h"
#include "KW53rdl/CUserNo.h"
#include "KW53txt/CKW53txtOesPgmFile.h"
#include "KW53txt/CKW53txtPgmFile.h"
#include "platform/boundedcopy.h"
#include "platform/shellpath.h"
#include "platform/status.h"
#include "platform/winfile.h"

namespace {

// The import asks this why the archive's check failed: the archive it
// calls is always the one this bridge attached.
CString ArchiveError(CKW53csvArchiveBase* pArchive) {
    return pArchive ? static_cast<CKW53crpArchive*>(pArchive)->GetErrorText() : CString();
}

// Paths of the interface may use either separator.
CString Normalised(const char* pszPath) {
    CString str(pszPath);
    str.Replace('\\', '/');
    return str;
}

// The side's MAINTE folder and the MAINTE path of file nFileNo (none for a
// negative number) in the store.
template <class TSide>
plat::Status LookUpSideOf(int nStoreNo, int nFileNo, char* pszMainte, char* pszFile) {
    TSide side(nStoreNo);
    pszFile[0] = '\0';
    if (plat::Status s = kw53crp::FindMainteFolder(side, pszMainte); !s) return s;
    // The result only tells whether the file exists.
    if (nFileNo >= 0) side.CreateMainteFullPath(nFileNo, pszFile);
    return {};
}

plat::Status LookUpSide(int nStoreNo, int isOes, int nFileNo, char* pszMainte, char* pszFile) {
    return isOes ? LookUpSideOf<CKW53txtOesPgmFile>(nStoreNo, nFileNo, pszMainte, pszFile)
                 : LookUpSideOf<CKW53txtPgmFile>(nStoreNo, nFileNo, pszMainte, pszFile);
}

}  // namespace

CKW53cmnCsv::CKW53cmnCsv(int fileNo, int isOes)
    : m_nActiveStoreNo(-1), m_Store{}, m_Model{}, m_bOes(isOes ? 1 : 0), m_nFileNo(fileNo), m_nStoreNo(-1), m_szPath{} {
    LookUpActiveStore();
}

CKW53cmnCsv::CKW53cmnCsv(int fileNo, int storeNo, const char* path, int isOes)
    : m_nActiveStoreNo(-1),
      m_Store{},
      m_Model{},
      m_bOes(isOes ? 1 : 0),
      m_nFileNo(fileNo),
      m_nStoreNo(storeNo),
      m_szPath{} {
    if (path && !kw53crp::FitsPathBuffer(path)) {
        m_bPathTooLong = true;
    } else if (path) {
        plat::CopyRefusing(m_szPath, path);
    }
    LookUpActiveStore();
}

CKW53cmnCsv::CKW53cmnCsv(const CKW53cmnCsv& other) = default;
CKW53cmnCsv& CKW53cmnCsv::operator=(const CKW53cmnCsv& other) = default;
CKW53cmnCsv::~CKW53cmnCsv() = default;

void CKW53cmnCsv::LookUpActiveStore() {
    m_ModelReader.InitMemberVariable();
    m_nActiveStoreNo = -1;
    int nStoreNo = 0;
    if (CUserNo().GetActiveStoreNo(&nStoreNo) != 1 || nStoreNo == 0) return;
    m_nActiveStoreNo = nStoreNo;
    if (CKW53edbStore().GetStoreFromStoreNo(m_nActiveStoreNo, &m_Store) != 1) {
        std::memset(&m_Store, 0, sizeof m_Store);
        return;
    }
    if (m_ModelReader.GetModelFromModelNo(m_Store.nRegModelNo, &m_Model) != 1) std::memset(&m_Model, 0, sizeof m_Model);
    if (m_bOes) {
        CKW53edbOesModel oesModels;
        oesModels.InitMemberVariable();
        if (oesModels.GetModelFromModelNo(m_Store.nOesModelNo, &m_Model) != 1) std::memset(&m_Model, 0, sizeof m_Model);
    }
}

int CKW53cmnCsv::ImportExecute() {
    // No exception leaves the operation: a failed allocation is a failure.
    return kw53frame::Guarded(m_strError, [&] {
        m_strError.Empty();
        m_digests = TARGET_DIGESTS();
        return Run();
    });
}

int CKW53cmnCsv::Run() {
    // The archive is built from the store the import writes, with that
    // store's model of the side: the check converts the very file imported.
    int nStoreNo = 0;
    STORE_EDB store{};
    MODEL_EDB model{};
    CKW53edbOesModel oesModels;
    oesModels.InitMemberVariable();
    CKW53edbModelBase& models = m_bOes ? static_cast<CKW53edbModelBase&>(oesModels) : m_ModelReader;
    char szDefFile[CKW53crpArchive::kPathSize] = {};
    char szMainte[CKW53crpArchive::kPathSize] = {};
    char szFile[CKW53crpArchive::kPathSize] = {};
    plat::Status found = FindImportStore(&nStoreNo, &store);
    if (found) found = kw53crp::FindModel(models, store, m_bOes, &model);
    if (found) found = kw53crp::FindDefinitionFile(model, nStoreNo, m_bOes, szDefFile);
    if (found) found = CheckNamedPath(nStoreNo);
    if (found && (!PathFileExistsA(szDefFile) || PathIsDirectoryA(szDefFile))) {
        found = plat::Status::Failed(CString("the definition file ") + szDefFile + " of model " + model.szModelName +
                                     " does not exist");
    }
    if (found) found = LookUpSide(nStoreNo, m_bOes, -1, szMainte, szFile);
    if (!found) {
        m_strError = found.GetWhyText();
        return 0;
    }

    // The store's lock for the length of the import, as for every archive
    // operation of the store: an open that swaps MAINTE meanwhile would
    // have the import write into a folder that goes. A swap that a stopped
    // process left half done is finished first.
    CStoreLock lock;
    if (plat::Status s = lock.LockMainte(nStoreNo, szMainte); !s) {
        m_strError = s.GetWhyText();
        return 0;
    }

    CKW53crpArchive archive(szDefFile, szMainte, m_bOes);
    CKW53csvImport import(m_nFileNo, nStoreNo, m_szPath, m_bOes);
    import.SetArchiveBase(&archive, &ArchiveError);
    import.SetErrDataInfo(m_pErrors);
    const int nResult = import.ImportExecute();
    m_nFileNo = import.GetFileNo();
    m_strError = import.GetErrorText();
    m_digests = import.TakeTargetDigests();
    return nResult;
}

plat::Status CKW53cmnCsv::FindImportStore(int* pnStoreNo, STORE_EDB* pStore) const {
    if (m_nStoreNo < 0) return kw53crp::FindActiveStore(pnStoreNo, pStore);
    *pnStoreNo = 0;
    std::memset(pStore, 0, sizeof *pStore);
    if (m_nStoreNo == 0) return plat::Status::Failed("no store was named for the import");
    CKW53edbStore stores;
    if (stores.GetStoreFromStoreNo(m_nStoreNo, pStore) != 1 || pStore->nStoreNo != m_nStoreNo) {
        std::memset(pStore, 0, sizeof *pStore);
        CString strWhy;
        strWhy.Format("store %d cannot be read", m_nStoreNo);
        if (!stores.GetErrorText().IsEmpty()) strWhy += CString(": ") + stores.GetErrorText();
        return plat::Status::Failed(strWhy);
    }
    *pnStoreNo = m_nStoreNo;
    return {};
}

plat::Status CKW53cmnCsv::CheckNamedPath(int nStoreNo) const {
    if (m_bPathTooLong) return plat::Status::Failed("the target path named for the import is longer than 260 characters");
    if (m_szPath[0] == '\0') return {};
    if (m_nFileNo < 0) {
        return plat::Status::Failed(CString("the target path ") + m_szPath + " was named without a file number");
    }
    char szMainte[CKW53crpArchive::kPathSize] = {};
    char szFile[CKW53crpArchive::kPathSize] = {};
    if (plat::Status s = LookUpSide(nStoreNo, m_bOes, m_nFileNo, szMainte, szFile); !s) return s;
    if (szFile[0] != '\0' && Normalised(szFile) == Normalised(m_szPath)) return {};
    CString strWhy;
    strWhy.Format("the target path %s is not the program file of file %d in store %d (%s)", m_szPath, m_nFileNo,
                  nStoreNo, szFile[0] ? szFile : "which cannot be named");
    return plat::Status::Failed(strWhy);
}
