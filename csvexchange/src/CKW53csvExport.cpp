#include "KW53csv/CKW53csvExport.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "CFileListDlg.h"
#include "StoreRecords.h"
#include "KW53ini/CKW53iniFILE_EXPORT.h"
#include "KW53ini/CKW53iniOesFILE_EXPORT.h"
#include "KW53rdl/CUserNo.h"
#include "KW53txt/CKW53txtOesPgmFile.h"
#include "KW53txt/CKW53txtPgmFile.h"
#include "frame/Guarded.h"
#include "frame/LibraryFrame.h"
#include "platform/boundedcopy.h"
#include "platform/filedialog.h"
#include "platform/filesystem.h"
#include "platform/shellpath.h"
#include "platform/wholefile.h"
#include "platform/winfile.h"

namespace {

// Room for 260 characters and the ending null.
constexpr std::size_t kPath = 261;
// OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY
constexpr DWORD kSaveFlags = 0x806;

// Gives 0 when no store is active; the code below takes store numbers from 1 up as real.
int ActiveStoreNo() {
    CUserNo user;
    int nStoreNo = 0;
    if (user.GetActiveStoreNo(&nStoreNo) != 1) return 0;
    return nStoreNo;
}

// The process's current directory, however long; empty when it cannot be had.
std::string CurrentDirectory() {
    std::vector<char> buffer(kPath);
    DWORD dwLength = GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
    // On success the call gives the length without the null, on a short buffer the size needed
    // with it. A directory of 300 characters first gives 301, the buffer grows to 302, and the
    // second call gives 300.
    if (dwLength >= buffer.size()) {
        buffer.resize(dwLength + 1);
        dwLength = GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
    }
    if (dwLength == 0 || dwLength >= buffer.size()) return std::string();
    return std::string(buffer.data(), dwLength);
}

// Puts the current directory back when the scope ends, however it ends: the
// dialog may have been browsed anywhere.
class CCurrentDirectoryGuard {
public:
    CCurrentDirectoryGuard() : m_strSaved(CurrentDirectory()) {}
    CCurrentDirectoryGuard(const CCurrentDirectoryGuard&) = delete;
    CCurrentDirectoryGuard& operator=(const CCurrentDirectoryGuard&) = delete;
    // When the directory could not be read at the start, nothing is put back.
    ~CCurrentDirectoryGuard() {
        if (!m_strSaved.empty()) SetCurrentDirectoryA(m_strSaved.c_str());
    }

private:
    std::string m_strSaved;
};

std::unique_ptr<CKW53iniRegOesFILE_EXPORT> NewExportReader(const char* pszModelName, int nStoreNo, int bOes) {
    if (bOes) return std::make_unique<CKW53iniOesFILE_EXPORT>(pszModelName, nStoreNo, 1);
    return std::make_unique<CKW53iniFILE_EXPORT>(pszModelName, nStoreNo, 0);
}

// The folder the save dialog opens in: the remembered one when it still
// exists, else the user's Documents folder (empty when there is none).
void InitialFolder(CKW53iniRegOesFILE_EXPORT& reader, char* pszFolder) {
    std::memset(pszFolder, 0, kPath);
    reader.GetExportPath(pszFolder);
    // PathAddBackslashA gives null when the longer path no longer fits; the folder then counts as
    // not remembered and Documents is used.
    if (pszFolder[0] != '\0' && PathAddBackslashA(pszFolder) == nullptr) pszFolder[0] = '\0';
    if (pszFolder[0] != '\0' && PathIsDirectoryA(pszFolder)) return;
    std::memset(pszFolder, 0, kPath);
    if (!SHGetSpecialFolderPathA(nullptr, pszFolder, CSIDL_PERSONAL, FALSE)) pszFolder[0] = '\0';
}

// The chosen path made absolute, so that the remembered folder does not
// depend on the current directory; false when it does not fit a path.
bool AbsolutePath(const CString& strChosen, char* pszPath) {
    // The result is the length when the path fits, the larger size needed when it does not, and 0
    // on failure, so only 1 to 260 is accepted.
    const DWORD dwLength = GetFullPathNameA(strChosen, static_cast<DWORD>(kPath), pszPath, nullptr);
    return dwLength > 0 && dwLength < kPath;
}

// The system's copy with its byte moving step through one buffer: each
// piece is shown to the watcher between its read and its write. Every other
// step (the file beside the target, the flush, the rename) is the current
// file system's own.
class CSeenCopy final : public plat::FileSystemWrapper {
public:
    CSeenCopy(const std::function<void(std::string_view)>& pfnSeen, long long& nCopied)
        : plat::FileSystemWrapper(&plat::CurrentFileSystem()), m_pfnSeen(pfnSeen), m_nCopied(nCopied) {}

    DWORD CopyContents(plat::FileId idFrom, plat::FileId idTo) override {
        // Small enough that the watcher finds each piece still in the cache.
        std::vector<char> buffer(256 * 1024);
        for (;;) {
            std::size_t nRead = 0;
            DWORD dwErr = Read(idFrom, buffer.data(), buffer.size(), &nRead);
            if (dwErr != ERROR_SUCCESS || nRead == 0) return dwErr;
            m_pfnSeen(std::string_view(buffer.data(), nRead));
            std::size_t nWritten = 0;
            dwErr = Write(idTo, buffer.data(), nRead, &nWritten);
            if (dwErr != ERROR_SUCCESS) return dwErr;
            m_nCopied += static_cast<long long>(nRead);
        }
    }

private:
    const std::function<void(std::string_view)>& m_pfnSeen;
    long long& m_nCopied;
};

}  // namespace

// The lookup reads m_nStoreNo and m_bOes, so it runs after the initializers.
CKW53csvExport::CKW53csvExport(int fileNo, int isOes)
    : m_nStoreNo(ActiveStoreNo()), m_nFileNo(fileNo), m_szPath{}, m_Store{}, m_Model{}, m_bOes(isOes != 0 ? 1 : 0) {
    LookUpRecords();
}

CKW53csvExport::CKW53csvExport(int fileNo, const char* path, int isOes) : CKW53csvExport(fileNo, isOes) {
    // A path that does not fit is kept empty: a cut one would name another file.
    plat::CopyRefusing(m_szPath, path);
}

void CKW53csvExport::LookUpRecords() { kw53csv::LookUpStoreModel(m_nStoreNo, m_bOes, m_Store, m_Model); }

const CString& CKW53csvExport::GetErrorText() const {
    return m_strError;
}

void CKW53csvExport::SetCopyWatcher(std::function<void(std::string_view)> pfnSeen) {
    m_pfnSeen = std::move(pfnSeen);
}

bool CKW53csvExport::CopyOut(const char* pszTarget) {
    if (!m_pfnSeen) return CopyFileA(m_szPath, pszTarget, FALSE) != FALSE;
    long long nCopied = 0;
    CSeenCopy copy(m_pfnSeen, nCopied);
    const DWORD dwErr = copy.Copy(m_szPath, pszTarget, false);
    if (dwErr != ERROR_SUCCESS) {
        SetLastError(dwErr);
        return false;
    }
    m_nCopied = nCopied;
    return true;
}

// Shows nothing to the user; it gives 0 so that a step can fail and return in one statement.
int CKW53csvExport::Fail(const CString& strWhy) {
    m_strError = strWhy;
    return 0;
}

int CKW53csvExport::ExportExecute() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    m_strError.Empty();
    m_nCopied = -1;
    return kw53frame::Guarded([&] { return Execute(); },
                              kw53frame::SayStop(m_strError, "not enough memory",
                                                 "an unexpected error stopped the export"));
}

int CKW53csvExport::Execute() {
    CKW53txtPgmFile regFile;
    CKW53txtOesPgmFile oesFile;
    if (m_nStoreNo >= 1) {
        if (m_bOes) {
            oesFile = CKW53txtOesPgmFile(m_nStoreNo);
        } else {
            regFile = CKW53txtPgmFile(m_nStoreNo);
        }
    }
    CKW53txtRegOesPgmFile& location = m_bOes ? static_cast<CKW53txtRegOesPgmFile&>(oesFile) : regFile;
    if (m_nStoreNo < 1 && m_szPath[0] == '\0') return Fail("no store is active and no program file was named");

    if (m_nFileNo == -1) {
        CFileListDlg dlg(nullptr);
        dlg.m_nMode = 1;
        dlg.m_nStoreNo = m_nStoreNo;
        dlg.m_bOes = m_bOes;
        if (dlg.DoModal() != IDOK) return 0;
        m_nFileNo = dlg.m_nSelectFileNo;
    }
    if (m_nStoreNo >= 1) {
        char szSource[kPath] = {};
        location.CreateMainteFullPath(m_nFileNo, szSource);
        if (szSource[0] == '\0') {
            char szWhy[96];
            std::snprintf(szWhy, sizeof szWhy, "the path of program file %d of store %d cannot be made", m_nFileNo,
                          m_nStoreNo);
            return Fail(szWhy);
        }
        std::memcpy(m_szPath, szSource, sizeof m_szPath);
    }
    // Asking for a target of a file that is not there would only end in a
    // failed copy.
    plat::FileStat stat;
    const DWORD dwStat = plat::CurrentFileSystem().Stat(m_szPath, &stat);
    if (dwStat != ERROR_SUCCESS || stat.bDirectory || stat.bOther) {
        const DWORD dwWhy = dwStat != ERROR_SUCCESS ? dwStat
                            : stat.bDirectory       ? ERROR_ACCESS_DENIED
                                                    : ERROR_BAD_FILE_TYPE;
        return Fail(CString("cannot export ") + m_szPath + ": " + plat::DescribeError(dwWhy).c_str());
    }

    CCurrentDirectoryGuard currentDirectory;
    char szFileName[kPath] = {};
    location.CreatePgmFileName(m_nFileNo, szFileName, 0);
    const std::unique_ptr<CKW53iniRegOesFILE_EXPORT> reader = NewExportReader(m_Model.szModelName, m_nStoreNo, m_bOes);
    char szFolder[kPath];
    InitialFolder(*reader, szFolder);
    char szFilter[128];
    std::snprintf(szFilter, sizeof szFilter, "%s File (*.%s)|*.%s||", "CSV", "CSV", "CSV");

    CString strChosen;
    {
        CFileDialog dlg(FALSE, "CSV", szFileName, kSaveFlags, szFilter, nullptr, 0, TRUE);
        dlg.m_ofn.lpstrInitialDir = szFolder;
        if (dlg.DoModal() != IDOK) return 0;
        strChosen = dlg.GetPathName();
    }
    char szTarget[kPath] = {};
    if (!AbsolutePath(strChosen, szTarget))
        return Fail(CString("cannot export to ") + strChosen + ": the path is too long");
    if (!CopyOut(szTarget)) {
        const DWORD dwError = GetLastError();
        return Fail(CString("cannot copy ") + m_szPath + " to " + szTarget + ": " +
                    plat::DescribeError(dwError).c_str());
    }
    // The folder is remembered only for an export that happened.
    char szTargetFolder[kPath];
    std::memcpy(szTargetFolder, szTarget, sizeof szTargetFolder);
    PathRemoveFileSpecA(szTargetFolder);
    if (m_nStoreNo >= 1 && reader->SetExportPath(szTargetFolder) != 1) {
        const char* pszWhy = reader->GetErrorText();
        m_strError = CString("the export folder ") + szTargetFolder + " could not be remembered" +
                     (pszWhy[0] != '\0' ? CString(": ") + pszWhy : CString());
    }
    return 1;
}
