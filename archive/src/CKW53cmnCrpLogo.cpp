// The logo operations of CKW53cmnCrp: the store's logo set between its LOGO
// folder and a folder the host names. The model's definitions list the set;
// its last logo is the thermal POP logo, which may be missing when reading
// and may be left out when saving.
//
// A set is replaced as a whole. Every source is checked before anything is
// copied; then each new file, and a copy of each file it replaces, is made
// beside its target; only then are the new files renamed into place, each in
// one step. A rename that fails puts back what the others replaced, so the
// folder holds all its old files or all the new ones. Into the store (read)
// the set is one change with an intent record in the store side's folder,
// so that this holds across a crash too: the next holder of the store's
// lock finishes or undoes it. Both operations hold the store's lock, as
// every archive operation of the store does.
#include <cstring>
#include <string>
#include <vector>

#include "CStoreLock.h"
#include "frame/Guarded.h"
#include "KW53CmnCls/CmnClsMessageBox.h"
#include "KW53crp/CKW53cmnCrp.h"
#include "KW53ini/CKW53iniFILEINF.h"
#include "KW53rdl/PeltPath.h"
#include "KW53txt/CKW53txtPgmFile.h"
#include "frame/LibraryFrame.h"
#include "platform/boundedcopy.h"
#include "platform/filesystem.h"
#include "platform/intent.h"
#include "platform/shellpath.h"
#include "platform/uidriver.h"
#include "platform/wholefile.h"
#include "platform/winerror.h"
#include "platform/winfile.h"
#include "platform/winmsg.h"

namespace {

constexpr std::size_t kPath = 261;
constexpr std::size_t kNameSize = 522;
constexpr UINT kWarningStyle = 0x30;   // exclamation, OK
constexpr UINT kQuestionStyle = 0x24;  // question, Yes and No

CString Said(const CString& strWhat, DWORD dwError) { return strWhat + ": " + plat::DescribeError(dwError); }
plat::Status FailedSaying(const CString& strWhat, DWORD dwError) {
    return plat::Status::Failed(Said(strWhat, dwError));
}
CString Text(const std::string& str) { return CString(str); }

// The status of a path; ERROR_SUCCESS or why there is none.
DWORD StatOf(const std::string& strPath, plat::FileStat* pStat) {
    return plat::CurrentFileSystem().Stat(strPath.c_str(), pStat);
}

bool IsMissing(DWORD dwError) { return dwError == ERROR_FILE_NOT_FOUND || dwError == ERROR_PATH_NOT_FOUND; }

// Removes a file of ours, read-only or not (a copy keeps its source's
// read-only attribute).
BOOL RemoveFile(const std::string& strPath) {
    SetFileAttributesA(strPath.c_str(), FILE_ATTRIBUTE_NORMAL);
    return DeleteFileA(strPath.c_str());
}

// folder joined with name into strPath; false when it does not fit in 260
// characters or either part is empty (a bare name would lie at the root or
// in the current folder).
bool JoinPath(const char* pszFolder, const char* pszName, std::string* pPath) {
    char szPath[kPath] = {};
    if (!pszFolder || pszFolder[0] == '\0' || !pszName || pszName[0] == '\0') return false;
    if (!plat::CopyRefusing(szPath, pszFolder)) return false;
    if (PeltAddPath(szPath, pszName) != 1) return false;
    *pPath = szPath;
    return true;
}

// The text of key with path in place of its one "%s". A text is a format
// only when it holds exactly one plain "%s" (and "%%" for a percent sign);
// any other text, a translation with other placeholders say, is shown as it
// is with the path on the next line, and never given to printf.
CString TextWithPath(const char* pszKey, const std::string& strPath) {
    const CString strText = LoadUiText(pszKey);
    const char* p = strText.GetString();
    std::string strOut;
    int nPaths = 0;
    bool bFormat = true;
    for (int i = 0; p[i] != '\0' && bFormat; ++i) {
        if (p[i] != '%') {
            strOut += p[i];
        } else if (p[i + 1] == '%') {
            strOut += '%';
            ++i;
        } else if (p[i + 1] == 's') {
            strOut += strPath;
            ++nPaths;
            ++i;
        } else {
            bFormat = false;
        }
    }
    if (bFormat && nPaths == 1) return CString(strOut);
    if (strText.IsEmpty()) return CString(strPath);
    return strText + "\n" + strPath.c_str();
}

int ShowBox(const char* pszKey, const std::string& strPath, UINT nStyle) {
    return CmnClsMessageBox(nullptr, TextWithPath(pszKey, strPath), LoadUiText("CRDS_TOOL_TITLE"), nStyle);
}

// One file of a set: where it comes from and goes, and the files made
// beside the target on the way.
struct CLogoFile {
    std::string strSource;
    std::string strTarget;
    std::string strNew;  // the copy of the source, until it is renamed into place
    std::string strOld;  // a copy of the old target, kept until the set is in place
    bool bReplaced = false;
};

// Copies a set of files into one folder so that the folder ends with all of
// them or with none (see the top of the file). Staged files that are left
// over are removed when the object goes.
class CLogoSetCopy {
public:
    explicit CLogoSetCopy(const char* pszFolder) : m_strFolder(pszFolder) {}
    CLogoSetCopy(const CLogoSetCopy&) = delete;
    CLogoSetCopy& operator=(const CLogoSetCopy&) = delete;
    ~CLogoSetCopy() { RemoveStaged(); }

    void Add(const std::string& strSource, const std::string& strTarget) {
        m_files.push_back(CLogoFile{strSource, strTarget, {}, {}, false});
    }

    // Every source is a file and every target is absent or a file that may
    // be replaced. Empty when so, else why not.
    plat::Status Check() const {
        plat::FileStat st;
        if (DWORD dwErr = StatOf(m_strFolder, &st)) {
            return FailedSaying("cannot use the folder " + Text(m_strFolder), dwErr);
        }
        if (!st.bDirectory) return plat::Status::Failed(Text(m_strFolder) + " is not a folder");
        for (const CLogoFile& f : m_files) {
            if (DWORD dwErr = StatOf(f.strSource, &st)) return FailedSaying("cannot read " + Text(f.strSource), dwErr);
            if (st.bDirectory || st.bOther) {
                return FailedSaying("cannot read " + Text(f.strSource), ERROR_BAD_FILE_TYPE);
            }
            const DWORD dwErr = StatOf(f.strTarget, &st);
            if (IsMissing(dwErr)) continue;
            if (dwErr) return FailedSaying("cannot replace " + Text(f.strTarget), dwErr);
            if (st.bDirectory || st.bOther) {
                return FailedSaying("cannot replace " + Text(f.strTarget), ERROR_BAD_FILE_TYPE);
            }
            if (st.bReadOnly) return plat::Status::Failed("cannot replace " + Text(f.strTarget) + ": it is read-only");
        }
        return {};
    }

    // The new files, and copies of the old ones, beside the targets.
    plat::Status Stage() {
        for (CLogoFile& f : m_files) {
            plat::FileStat st;
            if (StatOf(f.strTarget, &st) == ERROR_SUCCESS) {
                if (plat::Status s = CopyToTemp(f.strTarget, &f.strOld); !s) return s;
            }
            if (plat::Status s = CopyToTemp(f.strSource, &f.strNew); !s) return s;
        }
        return {};
    }

    bool IsEmpty() const { return m_files.empty(); }

    // The new files as one change with an intent record in strRecordFolder
    // (the store side's folder): a process killed in the middle leaves the
    // folder to the next holder of the store's lock, which finishes or
    // undoes the change, so a crash too leaves all old files or all new.
    plat::Status CommitRecorded(const std::string& strRecordFolder) const {
        plat::IntentChange change(strRecordFolder.c_str());
        for (const CLogoFile& f : m_files) {
            const DWORD dwErr = change.ReplaceFrom(f.strTarget.c_str(), f.strSource.c_str());
            if (dwErr != ERROR_SUCCESS) {
                return FailedSaying("cannot copy " + Text(f.strSource) + " into " + Text(m_strFolder), dwErr);
            }
        }
        const DWORD dwErr = change.Commit();
        if (dwErr == ERROR_SUCCESS) return {};
        return plat::Status::Failed(
            Said("cannot replace " + Text(change.GetFailedPath()), dwErr) +
            (change.IsRecorded() ? "; the new set is recorded and the next command on the store finishes it"
                                 : "; the folder was left as it was"));
    }

    // Renames the new files into place. After a failure the ones already
    // renamed are put back, so every target is as it was.
    plat::Status Commit() {
        for (CLogoFile& f : m_files) {
            if (!MoveFileExA(f.strNew.c_str(), f.strTarget.c_str(), MOVEFILE_REPLACE_EXISTING)) {
                const CString strWhy = Said(CString("cannot replace ") + f.strTarget.c_str(), ::GetLastError());
                return plat::Status::Failed(strWhy + PutBack());
            }
            f.strNew.clear();
            f.bReplaced = true;
        }
        for (CLogoFile& f : m_files) {
            if (!f.strOld.empty()) RemoveFile(f.strOld);
            f.strOld.clear();
        }
        return {};
    }

private:
    // A file of the folder's own with a copy of strFrom in it.
    plat::Status CopyToTemp(const std::string& strFrom, std::string* pTemp) {
        char szTemp[MAX_PATH] = {};
        if (GetTempFileNameA(m_strFolder.c_str(), "LGO", 0, szTemp) == 0) {
            return FailedSaying(CString("cannot make a file in ") + m_strFolder.c_str(), ::GetLastError());
        }
        *pTemp = szTemp;
        if (!CopyFileA(strFrom.c_str(), szTemp, FALSE)) {
            return FailedSaying(CString("cannot copy ") + strFrom.c_str() + " into " + m_strFolder.c_str(),
                                ::GetLastError());
        }
        return {};
    }

    // Undoes the renames made so far; what could not be undone, in words.
    CString PutBack() {
        CString strLost;
        for (auto it = m_files.rbegin(); it != m_files.rend(); ++it) {
            if (!it->bReplaced) continue;
            // A copy keeps its source's read-only attribute; the old file
            // was checked to be writable and goes back over it.
            SetFileAttributesA(it->strTarget.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (it->strOld.empty()
                    ? RemoveFile(it->strTarget)
                    : MoveFileExA(it->strOld.c_str(), it->strTarget.c_str(), MOVEFILE_REPLACE_EXISTING)) {
                it->strOld.clear();
                it->bReplaced = false;
            } else if (it->strOld.empty()) {
                strLost += "; " + Said(CString("the new ") + it->strTarget.c_str() + " could not be removed again",
                                       ::GetLastError());
            } else {
                // The copy stays: it is the one place the old bytes are left.
                strLost += "; " + Said(CString("the old ") + it->strTarget.c_str() +
                                           " could not be put back (it is in " + it->strOld.c_str() + ")",
                                       ::GetLastError());
            }
        }
        return strLost;
    }

    void RemoveStaged() {
        for (CLogoFile& f : m_files) {
            if (!f.strNew.empty()) RemoveFile(f.strNew);
            if (!f.strOld.empty() && !f.bReplaced) RemoveFile(f.strOld);
        }
    }

    std::string m_strFolder;
    std::vector<CLogoFile> m_files;
};

}  // namespace

namespace {

// The store's LOGO folder, made when missing, into a buffer of 261 bytes.
plat::Status FindLogoFolder(CKW53txtPgmFile& side, char* pszFolder) {
    const int nFound = side.GetLogoPath(pszFolder);
    CString strStore;
    strStore.Format("store %d", side.m_nStoreNo);
    // An empty path would put every logo at the root of the file system.
    if (pszFolder[0] == '\0') {
        return plat::Status::Failed(strStore +
                                    ": the LOGO folder cannot be named (no data root, or longer than 260 characters)");
    }
    if (nFound != 1 || (!PathIsDirectoryA(pszFolder) && PeltMakeDirectoryEx(pszFolder) != 1)) {
        return plat::Status::Failed(CString("cannot make the LOGO folder ") + pszFolder);
    }
    return {};
}

// The file names of the model's logo set, in order; the last one is the
// thermal POP logo.
plat::Status ReadLogoNames(CKW53txtPgmFile& side, const char* pszModelName, std::vector<std::string>* pNames) {
    CKW53iniFILEINF inf(pszModelName, side.m_nStoreNo, 0);
    // A definition that cannot be read must not pass for an empty set.
    if (!inf.IsLoaded()) return plat::Status::Failed(CString("the logo list cannot be read: ") + inf.GetErrorText());
    const int nCount = inf.GetLogoFilesValueCount();
    for (int i = 0; i < nCount; ++i) {
        int nLogoNo = 0;
        char szName[kNameSize] = {};
        if (inf.GetLogoFilesValueFromIndex(i, &nLogoNo) == 1 && nLogoNo >= 1)
            side.CreateLogoBinFileName(nLogoNo, szName, 1, 0);
        if (szName[0] == '\0') {
            CString strWhy;
            strWhy.Format("the logo list of model %s is broken: entry %d has no logo number", pszModelName, i + 1);
            return plat::Status::Failed(strWhy);
        }
        pNames->push_back(szName);
    }
    return {};
}

// The store side's folder (MAINTE's parent), where its intent records live.
std::string SideFolderOf(const char* pszMainte) {
    std::string strPath(pszMainte);
    while (strPath.size() > 1 && (strPath.back() == '/' || strPath.back() == '\\')) strPath.pop_back();
    const std::string::size_type n = strPath.find_last_of("/\\");
    if (n == std::string::npos) return ".";
    return n == 0 ? std::string("/") : strPath.substr(0, n);
}

CString PathTooLong(const char* pszFolder, const std::string& strName) {
    if (!pszFolder || pszFolder[0] == '\0') return CString("no folder given for the logo files");
    return CString("the path of ") + strName.c_str() + " in " + pszFolder + " is longer than 260 characters";
}

// A file (not a folder) at exactly that path, as a file search finds it.
bool FileFound(const std::string& strPath) {
    WIN32_FIND_DATAA data{};
    HANDLE hFind = FindFirstFileA(strPath.c_str(), &data);
    if (hFind == INVALID_HANDLE_VALUE) return false;
    FindClose(hFind);
    return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

int CKW53cmnCrp::ReadLogoFile(CString sourceFolder) {
    // No exception leaves an operation: a failed allocation is a failure.
    return kw53frame::Guarded(m_strLastError, [&]() -> int {
        ClearError();
        char szDefFile[kPathSize] = {};
        char szMainte[kPathSize] = {};
        CStoreLock lock;
        plat::Status s = LoadActiveStore();
        if (s) s = LoadStorePaths(szDefFile, szMainte);
        if (s) s = LockStore(lock, szMainte);
        if (!s) return Fail(s.GetWhyText());
        CKW53txtPgmFile side(m_nStoreNo);
        char szLogo[kPathSize] = {};
        std::vector<std::string> names;
        s = FindLogoFolder(side, szLogo);
        if (s) s = ReadLogoNames(side, m_Model.szModelName, &names);
        if (!s) return Fail(s.GetWhyText());

        CLogoSetCopy set(szLogo);
        std::string strMissingPop;
        for (std::size_t i = 0; i < names.size(); ++i) {
            std::string strSource;
            std::string strTarget;
            if (!JoinPath(sourceFolder, names[i].c_str(), &strSource)) return Fail(PathTooLong(sourceFolder, names[i]));
            if (!JoinPath(szLogo, names[i].c_str(), &strTarget)) return Fail(PathTooLong(szLogo, names[i]));
            // Only the thermal POP logo may be missing, and only missing: one
            // that is there and cannot be copied fails the set like any other.
            plat::FileStat st;
            if (i + 1 == names.size() && IsMissing(StatOf(strSource, &st))) {
                strMissingPop = strTarget;
                continue;
            }
            set.Add(strSource, strTarget);
        }
        s = set.Check();
        if (s) s = set.CommitRecorded(SideFolderOf(szMainte));
        if (!s) return Fail(s.GetWhyText());
        if (!strMissingPop.empty()) ShowBox("CRDS_WRN_NOTHERMALPOP", strMissingPop, kWarningStyle);
        return 1;
    });
}

int CKW53cmnCrp::SaveLogoFile(CString targetFolder, int withThermalPop) {
    // No exception leaves an operation: a failed allocation is a failure.
    return kw53frame::Guarded(m_strLastError, [&]() -> int {
        ClearError();
        char szDefFile[kPathSize] = {};
        char szMainte[kPathSize] = {};
        CStoreLock lock;
        plat::Status s = LoadActiveStore();
        if (s) s = LoadStorePaths(szDefFile, szMainte);
        if (s) s = LockStore(lock, szMainte);
        if (!s) return Fail(s.GetWhyText());
        CKW53txtPgmFile side(m_nStoreNo);
        char szLogo[kPathSize] = {};
        std::vector<std::string> names;
        s = FindLogoFolder(side, szLogo);
        if (s) s = ReadLogoNames(side, m_Model.szModelName, &names);
        if (!s) return Fail(s.GetWhyText());
        if (targetFolder.IsEmpty()) return Fail(PathTooLong(targetFolder, std::string()));

        CLogoSetCopy set(targetFolder);
        std::string strLeftOutPop;
        for (std::size_t i = 0; i < names.size(); ++i) {
            std::string strSource;
            std::string strTarget;
            if (!JoinPath(szLogo, names[i].c_str(), &strSource)) return Fail(PathTooLong(szLogo, names[i]));
            if (!JoinPath(targetFolder, names[i].c_str(), &strTarget)) return Fail(PathTooLong(targetFolder, names[i]));
            if (withThermalPop == 0 && i + 1 == names.size()) {
                strLeftOutPop = strTarget;
                continue;
            }
            set.Add(strSource, strTarget);
        }
        // Nothing to copy is nothing to check: an empty set (or the thermal
        // POP logo alone, left out) needs no folder and gives 1.
        if (!set.IsEmpty()) {
            s = set.Check();
            if (s) s = set.Stage();
            if (s) s = set.Commit();
            if (!s) return Fail(s.GetWhyText());
        }
        // An older thermal POP logo in the folder would pass for this set's.
        // The set is written whatever becomes of it, so the result stays 1;
        // one that cannot be deleted is a leftover the user is told of.
        if (!strLeftOutPop.empty() && FileFound(strLeftOutPop) &&
            ShowBox("CRDS_MSG_C_DELETETHERMALPOP", strLeftOutPop, kQuestionStyle) == IDYES &&
            !DeleteFileA(strLeftOutPop.c_str())) {
            plat::Notify(CString("kept ") + strLeftOutPop.c_str() + ": the older thermal POP logo could not be deleted (" +
                         plat::DescribeError(::GetLastError()).c_str() + "); the logo set was saved without it");
        }
        return 1;
    });
}
