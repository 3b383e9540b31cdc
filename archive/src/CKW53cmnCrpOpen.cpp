// Opening a CRP file into the active store, and the temporary open for the
// outside application Varnholm.
//
// Every open unpacks into a staging folder beside MAINTE and puts it in
// MAINTE's place only when all of it is there (CMainteSwap): the store
// holds its old files or the whole CRP file, never a mix. OpenCrpFile keeps
// the files of MAINTE that the CRP file does not carry: an open replaces
// the register's data, not the user's other files.
#include <cstring>
#include <string>

#include "CMainteSwap.h"
#include "CStoreLock.h"
#include "CmnCrpGuard.h"
#include "KW53crp/CKW53cmnCrp.h"
#include "KW53crp/CKW53crpArchive.h"
#include "KW53rdl/CBasePath.h"
#include "KW53rdl/Machine_Information.h"
#include "platform/winfile.h"

namespace {

const char kBackupName[] = "VHTEMP";

// The Varnholm backup beside MAINTE: only MAINTE's own name is replaced,
// so a folder above that happens to be called MAINTE stays what it is.
std::string BackupPathOf(const char* pszMainte) {
    const std::string strMainte = pszMainte;
    const std::size_t nSep = strMainte.find_last_of("/\\");
    return (nSep == std::string::npos ? std::string() : strMainte.substr(0, nSep + 1)) + kBackupName;
}

bool Exists(const std::string& strPath) { return GetFileAttributesA(strPath.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool IsFolder(const std::string& strPath) {
    const DWORD dwAttr = GetFileAttributesA(strPath.c_str());
    return dwAttr != INVALID_FILE_ATTRIBUTES && (dwAttr & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Packs the program files of pszFolder once more into a temporary file of
// its own, which goes again on every path. Empty when they pack.
CString CheckPacksAgain(const char* pszDefFile, const char* pszFolder, const char* pszIndentName) {
    char szCheck[KW53_PATH_BUFFER] = {};
    if (CBasePath::GetTempFileNameA(szCheck, "CHK") != 1) return "no temporary file can be made for the check";
    CKW53crpArchive archive(pszDefFile, pszFolder, 0);
    const int bPacked = archive.PackCrpFile(szCheck, pszIndentName, -1);
    DeleteFileA(szCheck);
    return bPacked == 1 ? CString() : archive.GetLastError();
}

}  // namespace

int CKW53cmnCrp::OpenCrpFile(CString path, int* /*pReserved*/) {
    return kw53crp::Guarded(m_strLastError, [&] {
        ClearError();
        m_bUnmatchMachineType = 0;
        Machine_Information machine;
        char szDef[kPathSize] = {};
        char szMainte[kPathSize] = {};
        if (!SetCrpFilePath(path) || !LoadActiveStore() || !LoadMachine(&machine) || !LoadStorePaths(szDef, szMainte)) {
            return 0;
        }
        CStoreLock lock;
        if (!LockStore(lock, szMainte) || !CheckMachineId(machine)) return 0;
        return CrpFileToEcrDatas(0, machine.indentName.GetString());
    });
}

int CKW53cmnCrp::CrpFileToEcrDatas(int /*reserved*/, const char* indentName) {
    char szDef[kPathSize] = {};
    char szMainte[kPathSize] = {};
    if (!LoadStorePaths(szDef, szMainte)) return 0;
    CMainteSwap swap(szMainte);
    if (!StageCrpFile(swap, szDef)) return 0;
    CString strWhy = swap.CheckReplaceable();
    if (strWhy.IsEmpty()) strWhy = swap.KeepOtherFiles();
    if (!strWhy.IsEmpty()) return Fail(strWhy);
    strWhy = CheckPacksAgain(szDef, swap.GetStagingPath(), indentName);
    if (!strWhy.IsEmpty()) return Fail(CString("the data of ") + m_szCrpFilePath + " do not pack again: " + strWhy);
    strWhy = swap.CommitStaging();
    return strWhy.IsEmpty() ? 1 : Fail(strWhy);
}

int CKW53cmnCrp::OpenCrpFileFromVarnholm(CString path) {
    return kw53crp::Guarded(m_strLastError, [&] {
        ClearError();
        m_bUnmatchMachineType = 0;
        Machine_Information machine;
        char szDef[kPathSize] = {};
        char szMainte[kPathSize] = {};
        if (!SetCrpFilePath(path) || !LoadActiveStore() || !LoadMachine(&machine) || !LoadStorePaths(szDef, szMainte)) {
            return 0;
        }
        CStoreLock lock;
        if (!LockStore(lock, szMainte)) return 0;
        // A backup holds the store's real data: a second open must not touch it.
        const std::string strBackup = BackupPathOf(szMainte);
        if (Exists(strBackup)) {
            CString strWhy;
            strWhy.Format("store %d is opened for Varnholm already: its own data are in %s until the close", m_nStoreNo,
                          strBackup.c_str());
            return Fail(strWhy);
        }
        if (!CheckMachineId(machine)) return 0;
        CMainteSwap swap(szMainte);
        if (!StageCrpFile(swap, szDef)) return 0;
        const CString strWhy = swap.CommitStaging(strBackup.c_str());
        return strWhy.IsEmpty() ? 1 : Fail(strWhy);
    });
}

int CKW53cmnCrp::CloseCrpFileFromVarnholm() {
    return kw53crp::Guarded(m_strLastError, [&] {
        ClearError();
        // The close needs no definition file and no machine: nothing may stand
        // between the store and its own data.
        char szMainte[kPathSize] = {};
        if (!LoadActiveStore() || !LoadStorePaths(nullptr, szMainte)) return 0;
        CStoreLock lock;
        if (!LockStore(lock, szMainte)) return 0;
        const std::string strBackup = BackupPathOf(szMainte);
        if (!IsFolder(strBackup)) {
            CString strWhy;
            strWhy.Format("store %d has no open for Varnholm to close (%s is not there); MAINTE is left as it is",
                          m_nStoreNo, strBackup.c_str());
            return Fail(strWhy);
        }
        CMainteSwap swap(szMainte);
        const CString strWhy = swap.PutInPlace(strBackup.c_str());
        return strWhy.IsEmpty() ? 1 : Fail(strWhy);
    });
}

int CKW53cmnCrp::CheckMachineId(const Machine_Information& machine) {
    CKW53crpArchive probe("", "", 0);
    unsigned char byMachineId = 0;
    if (probe.GetNextMacID(m_szCrpFilePath, &byMachineId) != 1) {
        return Fail(CString("cannot open ") + m_szCrpFilePath + ": " + probe.GetLastError());
    }
    if (byMachineId == machine.idCode) return 1;
    m_bUnmatchMachineType = 1;
    CString strWhy;
    strWhy.Format("%s holds the data of another machine type (machine ID %u; store %d's model %s has %u)",
                  m_szCrpFilePath, byMachineId, m_nStoreNo, m_Model.szModelName, machine.idCode);
    return Fail(strWhy);
}

int CKW53cmnCrp::StageCrpFile(CMainteSwap& swap, const char* pszDefFilePath) {
    const CString strWhy = swap.BeginStaging();
    if (!strWhy.IsEmpty()) return Fail(strWhy);
    CKW53crpArchive archive(pszDefFilePath, swap.GetStagingPath(), 0);
    if (archive.UnPackCrpFile(m_szCrpFilePath) == 1) return 1;
    m_bUnmatchMachineType = archive.IsUnmatchMachineType();
    return Fail(CString("cannot open ") + m_szCrpFilePath + ": " + archive.GetLastError());
}
