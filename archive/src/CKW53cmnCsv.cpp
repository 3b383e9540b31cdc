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
    CString strWhy;
    if (!kw53crp::LookUpMainteFolder(side, pszMainte, &strWhy)) return plat::Status::Failed(strWhy);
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
        kw53crp::CopyPath(m_szPath, path);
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
    if (!LookUpImportStore(&nStoreNo, &store) || !kw53crp::LookUpModel(models, store, m_bOes, &model, &m_strError) ||
        !kw53crp::LookUpDefinitionFile(model, nStoreNo, m_bOes, szDefFile, &m_strError) || !CheckNamedPath(nStoreNo)) {
        return 0;
    }
    if (!PathFileExistsA(szDefFile) || PathIsDirectoryA(szDefFile)) {
        m_strError = CString("the definition file ") + szDefFile + " of model " + model.szModelName + " does not exist";
        return 0;
    }
    char szFile[CKW53crpArchive::kPathSize] = {};
    if (const plat::Status status = LookUpSide(nStoreNo, m_bOes, -1, szMainte, szFile); !status) {
        m_strError = status.GetWhyText();
        return 0;
    }

    // The store's lock for the length of the import, as for every archive
    // operation of the store: an open that swaps MAINTE meanwhile would
    // have the import write into a folder that goes. A swap that a stopped
    // process left half done is finished first.
    char szSide[CKW53crpArchive::kPathSize] = {};
    kw53crp::CopyPath(szSide, szMainte);
    PathRemoveFileSpecA(szSide);
    CStoreLock lock;
    m_strError = lock.Take(nStoreNo, szSide);
    if (m_strError.IsEmpty()) m_strError = CMainteSwap(szMainte).Prepare();
    if (!m_strError.IsEmpty()) return 0;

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

int CKW53cmnCsv::LookUpImportStore(int* pnStoreNo, STORE_EDB* pStore) {
    if (m_nStoreNo < 0) return kw53crp::LookUpActiveStore(pnStoreNo, pStore, &m_strError);
    *pnStoreNo = 0;
    std::memset(pStore, 0, sizeof *pStore);
    if (m_nStoreNo == 0) {
        m_strError = "no store was named for the import";
        return 0;
    }
    CKW53edbStore stores;
    if (stores.GetStoreFromStoreNo(m_nStoreNo, pStore) != 1 || pStore->nStoreNo != m_nStoreNo) {
        std::memset(pStore, 0, sizeof *pStore);
        m_strError.Format("store %d cannot be read", m_nStoreNo);
        if (!stores.GetErrorText().IsEmpty()) m_strError += CString(": ") + stores.GetErrorText();
        return 0;
    }
    *pnStoreNo = m_nStoreNo;
    return 1;
}

int CKW53cmnCsv::CheckNamedPath(int nStoreNo) {
    if (m_bPathTooLong) {
        m_strError = "the target path named for the import is longer than 260 characters";
        return 0;
    }
    if (m_szPath[0] == '\0') return 1;
    if (m_nFileNo < 0) {
        m_strError = CString("the target path ") + m_szPath + " was named without a file number";
        return 0;
    }
    char szMainte[CKW53crpArchive::kPathSize] = {};
    char szFile[CKW53crpArchive::kPathSize] = {};
    if (const plat::Status status = LookUpSide(nStoreNo, m_bOes, m_nFileNo, szMainte, szFile); !status) {
        m_strError = status.GetWhyText();
        return 0;
    }
    if (szFile[0] != '\0' && Normalised(szFile) == Normalised(m_szPath)) return 1;
    m_strError.Format("the target path %s is not the program file of file %d in store %d (%s)", m_szPath, m_nFileNo,
                      nStoreNo, szFile[0] ? szFile : "which cannot be named");
    return 0;
}
