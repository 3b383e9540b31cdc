#include "StoreRecovery.h"

#include "PathParts.h"

#include <string>
#include <vector>

#include "platform/atomicfile.h"
#include "platform/filesystem.h"
#include "platform/intent.h"
#include "platform/shellpath.h"
#include "platform/uidriver.h"
#include "platform/wholefile.h"
#include "platform/winfile.h"

namespace kw53crp {

namespace {

constexpr const char* kLockName = "KW53.LCK";

std::string Join(const std::string& strFolder, const std::string& strName) { return strFolder + "/" + strName; }

void Tell(const std::string& strLine) { plat::Notify(CString(strLine.c_str())); }

// The other sides' locks, held while a record of the store's folder is
// finished. Released when the object goes.
class CSiblingLocks {
public:
    CSiblingLocks() = default;
    CSiblingLocks(const CSiblingLocks&) = delete;
    CSiblingLocks& operator=(const CSiblingLocks&) = delete;
    ~CSiblingLocks() {
        for (HANDLE h : m_handles) CloseHandle(h);
    }
    // Empty when every other side's lock is held now; else the lock file
    // that another process holds.
    std::string Take(const std::string& strStore, const std::string& strOwnSide) {
        std::vector<plat::DirEntry> entries;
        if (plat::CurrentFileSystem().ListDir(strStore.c_str(), &entries) != ERROR_SUCCESS) return strStore;
        for (const plat::DirEntry& e : entries) {
            if (!e.bDirectory || e.strName == strOwnSide) continue;
            const std::string strLock = Join(Join(strStore, e.strName), kLockName);
            if (!PathFileExistsA(strLock.c_str())) continue;
            HANDLE h = CreateFileA(strLock.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
            if (h == INVALID_HANDLE_VALUE) return strLock;
            m_handles.push_back(h);
        }
        return std::string();
    }

private:
    std::vector<HANDLE> m_handles;
};

// The other sides of the store: their MAINTE folders, and the files staged
// by a record of their own, which a sweep of those folders must keep.
std::vector<std::string> SiblingSides(const std::string& strStore, const std::string& strOwnSide) {
    std::vector<std::string> sides;
    std::vector<plat::DirEntry> entries;
    if (plat::CurrentFileSystem().ListDir(strStore.c_str(), &entries) != ERROR_SUCCESS) return sides;
    for (const plat::DirEntry& e : entries) {
        if (e.bDirectory && e.strName != strOwnSide) sides.push_back(Join(strStore, e.strName));
    }
    return sides;
}

std::vector<std::string> SiblingMainteFolders(const std::string& strStore, const std::string& strOwnSide) {
    std::vector<std::string> folders;
    for (const std::string& strSide : SiblingSides(strStore, strOwnSide)) folders.push_back(Join(strSide, "MAINTE"));
    return folders;
}

std::vector<std::string> SiblingStagedFiles(const std::string& strStore, const std::string& strOwnSide) {
    std::vector<std::string> keep;
    for (const std::string& strSide : SiblingSides(strStore, strOwnSide)) {
        for (const std::string& strFile : plat::StagedFilesOfIntent(strSide.c_str())) keep.push_back(strFile);
    }
    return keep;
}

// "FILEnnnP.TXT.BAK": the backup an import makes of a program file. Other
// names ending in .BAK are the user's own.
bool IsBackup(const std::string& strName) {
    if (strName.size() != 16 || strName.compare(0, 4, "FILE") != 0 || strName.compare(7, 9, "P.TXT.BAK") != 0) {
        return false;
    }
    return strName.substr(4, 3).find_first_not_of("0123456789") == std::string::npos;
}

// The atomic writer's and the copy's temporary files that a process which
// ended (killed, crashed) left in MAINTE; those of a writer that still runs
// are never touched.
void SweepAtomicTemps(const std::string& strMainte) {
    std::vector<std::string> removed;
    std::vector<plat::TempFileLeft> left;
    if (plat::RemoveAbandonedTempFiles(strMainte.c_str(), true, &removed, &left) != ERROR_SUCCESS) return;
    std::string strRemoved;
    for (const std::string& strPath : removed) strRemoved += (strRemoved.empty() ? "" : ", ") + strPath;
    std::string strKept;
    for (const plat::TempFileLeft& l : left) {
        strKept += (strKept.empty() ? "" : ", ") + l.strPath + " (" + plat::DescribeError(l.dwError) + ")";
    }
    if (!strRemoved.empty()) Tell("removed the temporary files of a write that a stopped process left: " + strRemoved);
    if (!strKept.empty()) Tell("kept the temporary files of a write that a stopped process left: " + strKept);
}

// The file an open makes and removes in MAINTE to learn whether the swap can
// empty it; a kill in between leaves it.
void RemoveSwapProbe(const std::string& strMainte) {
    const std::string strProbe = Join(strMainte, ".kw53-swap-probe");
    if (!PathFileExistsA(strProbe.c_str())) return;
    const DWORD dwErr = plat::CurrentFileSystem().Remove(strProbe.c_str());
    if (dwErr == ERROR_SUCCESS) {
        Tell("removed " + strProbe + ", the test file of an open that a stopped process left");
    } else {
        Tell("kept " + strProbe + ", the test file of an open that a stopped process left: " +
             plat::DescribeError(dwErr));
    }
}

void ReportStrayBackups(const std::string& strMainte) {
    std::vector<plat::DirEntry> entries;
    if (plat::CurrentFileSystem().ListDir(strMainte.c_str(), &entries) != ERROR_SUCCESS) return;
    for (const plat::DirEntry& e : entries) {
        if (e.bDirectory || !IsBackup(e.strName)) continue;
        Tell("kept " + Join(strMainte, e.strName) +
             ": a backup that no import is using, left by one that did not end; it may be the only copy of what "
             "the file held before");
    }
}

plat::Status Refusal(const char* pszWhat, const std::string& strFolder) {
    return plat::Status::Failed(std::string("the store's files are half changed and could not be put right (") +
                                pszWhat + " in " + strFolder + "); see the lines above");
}

}  // namespace

plat::Status RecoverStoreSide(const char* pszSideFolder) {
    try {
        const std::string strSide(pszSideFolder ? pszSideFolder : "");
        const std::string strStore = ParentOf(strSide);
        const std::string strRecord = Join(strStore, plat::kIntentFileName);
        {
            // With every other side's lock held, nothing of theirs runs: their
            // folders may be swept of what a stopped change of both sides
            // staged there before its record was whole.
            CSiblingLocks siblings;
            const std::string strHeld = siblings.Take(strStore, NameOf(strSide));
            if (!strHeld.empty()) {
                if (PathFileExistsA(strRecord.c_str())) {
                    Tell("left the change recorded in " + strRecord + " for a later command: " + strHeld +
                         " is held by another kw53");
                }
            } else if (plat::RecoverIntent(strStore.c_str(), SiblingMainteFolders(strStore, NameOf(strSide)), nullptr,
                                           SiblingStagedFiles(strStore, NameOf(strSide))) != ERROR_SUCCESS) {
                return Refusal("the change of both sides", strStore);
            }
        }
        // A record of the store's folder that waits still needs its files.
        const std::vector<std::string> keep = plat::StagedFilesOfIntent(strStore.c_str());
        const std::string strMainte = Join(strSide, "MAINTE");
        if (plat::RecoverIntent(strSide.c_str(), {strMainte, Join(strSide, "LOGO")}, nullptr, keep) != ERROR_SUCCESS) {
            return Refusal("the change recorded", strSide);
        }
        // The record's and the remembered folders' writes land beside
        // MAINTE, in the side and the store folder.
        for (const std::string& strFolder : {strMainte, Join(strSide, "LOGO"), strSide, strStore}) {
            SweepAtomicTemps(strFolder);
        }
        RemoveSwapProbe(strMainte);
        ReportStrayBackups(strMainte);
        return {};
    } catch (...) {
        return plat::Status::Failed("not enough memory");
    }
}

void SweepAbandonedWrites(const char* pszFolder) {
    try {
        SweepAtomicTemps(pszFolder ? pszFolder : "");
    } catch (...) {
        // Only a line could not be said; the files stay for the next run.
    }
}

}  // namespace kw53crp
