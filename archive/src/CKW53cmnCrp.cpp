// Construction, the common set-up and the error report of CKW53cmnCrp.
#include "KW53crp/CKW53cmnCrp.h"

#include <cstring>

#include "CMainteSwap.h"
#include "CStoreLock.h"
#include "KW53brc/CKW53edbStore.h"
#include "KW53crp/CKW53crpArchive.h"
#include "KW53rdl/CKW53iniReg.h"
#include "KW53rdl/CMdlInfo.h"
#include "KW53rdl/CUserNo.h"
#include "KW53txt/CKW53txtPgmFile.h"
#include "platform/boundedcopy.h"
#include "platform/shellpath.h"
#include "platform/winfile.h"

namespace {

CString StoreText(int nStoreNo) {
    CString str;
    str.Format("store %d", nStoreNo);
    return str;
}

}  // namespace

CKW53cmnCrp::CKW53cmnCrp() : m_nStoreNo(0), m_Store{}, m_Model{}, m_bUnmatchMachineType(0) {
    std::memset(m_szCrpFilePath, 0, sizeof(m_szCrpFilePath));
    m_ModelDb.InitMemberVariable();
}

CKW53cmnCrp::CKW53cmnCrp(const CKW53cmnCrp& other) = default;
CKW53cmnCrp& CKW53cmnCrp::operator=(const CKW53cmnCrp& other) = default;
CKW53cmnCrp::~CKW53cmnCrp() = default;

int CKW53cmnCrp::GetCrpModelDataFromRmCode(const char* rmCode, CRPMODELDATA* out) {
    ClearError();
    Machine_Information info;
    CMdlInfo mdlInfo;
    const int result = mdlInfo.GetMcnInfoForRmCode(1, rmCode ? rmCode : "", &info);
    if (!result) {
        // Zero comes back both for a failed database and for an unknown code; HasDatabaseError
        // decides which of the two is reported.
        Fail(mdlInfo.HasDatabaseError() ? mdlInfo.GetErrorText()
                                        : CString("no register machine has the RM code ") + (rmCode ? rmCode : ""));
        return result;
    }
    // A null out only asks whether the code is known. The record is cleared first, so a field not
    // filled below reads as zero.
    if (out) {
        std::memset(out, 0, sizeof *out);
        out->modelNo = info.modelNo;
        // The record defines its texts as cut to their fields.
        plat::CopyCutting(out->indentName, info.indentName);
        plat::CopyCutting(out->mcnCode, info.mcnCode);
        out->mcnValue = info.mcnValue;
        out->idCode = info.idCode;
    }
    return result;
}

int CKW53cmnCrp::IsUnmatchMachineType() { return m_bUnmatchMachineType; }

// Fills the members that the other Load methods and LockStore read, so it must succeed before
// them.
plat::Status CKW53cmnCrp::LoadActiveStore() {
    // Nothing of an earlier operation may stand in for a lookup that fails.
    m_nStoreNo = 0;
    std::memset(&m_Store, 0, sizeof m_Store);
    std::memset(&m_Model, 0, sizeof m_Model);

    CUserNo user;
    int nStoreNo = 0;
    // Store numbers start at 1, so a successful answer of 0 still means no active store.
    if (!user.GetActiveStoreNo(&nStoreNo) || nStoreNo < 1) {
        const CString strWhy = user.GetErrorText();
        return plat::Status::Failed(CString("no store is active") + (strWhy.IsEmpty() ? CString() : ": " + strWhy));
    }
    int nUserStoreNo = 0;
    // The active user and the active store are asked for separately and must agree: store 3 with a
    // user of store 5 is refused here.
    if (!user.GetActiveUser(nullptr, &nUserStoreNo, nullptr) || nUserStoreNo != nStoreNo) {
        CString strWhy;
        strWhy.Format("the active user's store (%d) is not the active store (%d)", nUserStoreNo, nStoreNo);
        return plat::Status::Failed(strWhy);
    }
    CKW53edbStore store;
    if (store.GetStoreFromStoreNo(nStoreNo, &m_Store) != 1) return plat::Status::Failed(store.GetErrorText());
    if (m_ModelDb.GetModelFromModelNo(m_Store.nRegModelNo, &m_Model) != 1) {
        CString strWhy;
        strWhy.Format("store %d: its register model %d cannot be found", nStoreNo, m_Store.nRegModelNo);
        if (m_ModelDb.HasDatabaseError()) strWhy += ": " + m_ModelDb.GetErrorText();
        return plat::Status::Failed(strWhy);
    }
    // Set last, so a number other than 0 means that both records were loaded; after a failure
    // m_Store may be filled while this is 0.
    m_nStoreNo = nStoreNo;
    return {};
}

plat::Status CKW53cmnCrp::LoadMachine(Machine_Information* pMachine) {
    CMdlInfo mdlInfo;
    if (mdlInfo.GetMcnInfoForModelNo(1, m_Store.nRegModelNo, pMachine)) return {};
    CString strWhy;
    strWhy.Format("%s: no machine information for its register model %s (%d)", StoreText(m_nStoreNo).GetString(),
                  m_Model.szModelName, m_Store.nRegModelNo);
    if (mdlInfo.HasDatabaseError()) strWhy += ": " + mdlInfo.GetErrorText();
    return plat::Status::Failed(strWhy);
}

plat::Status CKW53cmnCrp::LoadDefinitionPath(char* pszDefFilePath) {
    pszDefFilePath[0] = '\0';
    if (CKW53iniReg(m_Model.szModelName, m_nStoreNo, 0).GetDbIniFilePath(pszDefFilePath) != 1) {
        return plat::Status::Failed(StoreText(m_nStoreNo) + ": no definition file can be named for its model " +
                                    m_Model.szModelName);
    }
    // A path that was named need not exist: a missing file and a folder of that name are both
    // refused, though the path stays in the buffer.
    const DWORD dwAttr = GetFileAttributesA(pszDefFilePath);
    if (dwAttr == INVALID_FILE_ATTRIBUTES || (dwAttr & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return plat::Status::Failed(StoreText(m_nStoreNo) + ": the definition file " + pszDefFilePath +
                                    " of its model " + m_Model.szModelName + " does not exist");
    }
    return {};
}

// A null pszDefFilePath skips the definition file, but pszMaintePath is always written to. It is
// emptied first, so a failure over the definition leaves no old folder in it.
plat::Status CKW53cmnCrp::LoadStorePaths(char* pszDefFilePath, char* pszMaintePath) {
    pszMaintePath[0] = '\0';
    if (pszDefFilePath) {
        if (plat::Status s = LoadDefinitionPath(pszDefFilePath); !s) return s;
    }
    // An empty path is a failure even when the call gives 1, because names joined to it would lose
    // their folder.
    if (CKW53txtPgmFile(m_nStoreNo).GetMaintePath(pszMaintePath, 0) != 1 || pszMaintePath[0] == '\0') {
        return plat::Status::Failed(StoreText(m_nStoreNo) +
                                    ": its MAINTE folder cannot be named (is the data root's path too long?)");
    }
    return {};
}

// The caller owns the lock object and has to keep it for the whole operation, as ReadLogoFile
// does.
plat::Status CKW53cmnCrp::LockStore(CStoreLock& lock, const char* pszMaintePath) {
    return lock.LockMainte(m_nStoreNo, pszMaintePath);
}

plat::Status CKW53cmnCrp::SetCrpFilePath(const CString& path) {
    std::memset(m_szCrpFilePath, 0, sizeof m_szCrpFilePath);
    // The terminating zero needs one place, so kPathSize - 1 characters still fit. The old path is
    // already cleared, so a refused one leaves none behind.
    if (path.GetLength() >= kPathSize) {
        CString strWhy;
        strWhy.Format("the CRP file's path is longer than %d characters: %s", kPathSize - 1, path.GetString());
        return plat::Status::Failed(strWhy);
    }
    if (path.IsEmpty()) return plat::Status::Failed("no CRP file was named");
    plat::CopyRefusing(m_szCrpFilePath, path);
    return {};
}

CString CKW53cmnCrp::GetErrorText() const { return m_strLastError; }

// Has to run at the start of an operation: Fail keeps a text that is already there, so an old one
// would hide the new reason.
void CKW53cmnCrp::ClearError() {
    m_strLastError.Empty();
    ForgetInstalled();
}

void CKW53cmnCrp::ForgetInstalled() {
    m_installed.clear();
    m_bInstalledKnown = false;
}

// FALSE with an emptied list means that the files are not known; TRUE with an empty list means
// that there are none.
BOOL CKW53cmnCrp::GetInstalledFiles(std::vector<InstalledPgmFile>* pFiles) const {
    if (pFiles == nullptr) return FALSE;
    *pFiles = m_bInstalledKnown ? m_installed : std::vector<InstalledPgmFile>();
    return m_bInstalledKnown ? TRUE : FALSE;
}

// Keeps the first reason, which is nearest the cause, and gives 0 so that a caller can report and
// return in one statement.
int CKW53cmnCrp::Fail(const CString& strWhy) {
    if (m_strLastError.IsEmpty()) m_strLastError = strWhy;
    return 0;
}
