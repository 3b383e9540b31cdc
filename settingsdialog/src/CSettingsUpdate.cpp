/*
 * Lets a series of item stores work on copies of the program files and then puts the changed ones
 * in place as one change. Begin makes the private folder, keeps each file's bytes in m_staged and
 * turns the handle to the copies; the caller stores through the handle, and Commit compares and
 * replaces. m_bActive is set from the moment the folder exists until Abort, which serves as the
 * cleanup for success, failure and destruction alike.
 */
#include "CSettingsUpdate.h"

#include <cstdio>

#include "KW53CmnCls/CPgmHandle.h"
#include "platform/atomicfile.h"
#include "platform/intent.h"
#include "platform/wholefile.h"
#include "platform/winerror.h"
#include "platform/winfile.h"
#include "platform/wintime.h"

namespace kw53bs {

namespace {

// 64 MiB (67,108,864 bytes), the limit for reading both the originals and the copies.
constexpr std::size_t kMaxProgramFile = 64u << 20;
constexpr int kFolderTries = 100;

// The number is padded to three digits: 3 gives FILE003P.TXT and 41 gives FILE041P.TXT.
std::string FileName(int nFileNo) {
    char name[32];
    std::snprintf(name, sizeof name, "FILE%03dP.TXT", nFileNo);
    return name;
}

// Adds a separator only where the folder does not end in one. An empty folder would give "/name",
// the root, which is why Begin refuses an empty MAINTE path first.
std::string Join(const std::string& folder, const std::string& name) {
    if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) return folder + name;
    return folder + "/" + name;
}

plat::Status Refused(const std::string& path, const char* pszWhat, DWORD dwError) {
    return plat::Status::Failed(path + ": " + pszWhat + ": " + plat::DescribeError(dwError));
}

}  // namespace

// MAINTE is whatever folder the handle points at now, so construct this before anything redirects
// the handle.
CSettingsUpdate::CSettingsUpdate(CPgmHandle& handle) : m_handle(handle), m_strMainte(handle.GetPgmFilePath()) {}

CSettingsUpdate::~CSettingsUpdate() {
    Abort();
}

plat::Status CSettingsUpdate::MakeFolder() {
    char szTemp[MAX_PATH + 1] = {};
    const DWORD n = GetTempPathA(sizeof szTemp, szTemp);
    // GetTempPathA returns 0 on failure and the size it needs when the buffer is too small.
    if (n == 0 || n >= sizeof szTemp) {
        return plat::Status::Failed("no temporary folder for the copies of the program files");
    }
    // The counter runs on across calls, so two folders made in the same tick differ: after
    // KW53BS-5000-1 comes KW53BS-5000-2. Another process may still hold a name, and then the loop
    // tries the next.
    static unsigned s_nNext = 0;
    for (int i = 0; i < kFolderTries; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "KW53BS-%u-%u", static_cast<unsigned>(GetTickCount()), ++s_nNext);
        const std::string folder = Join(szTemp, name);
        if (CreateDirectoryA(folder.c_str(), nullptr)) {
            m_strFolder = folder;
            return {};
        }
        // Only a taken name is worth another try; any other error would meet the next name as
        // well.
        if (GetLastError() != ERROR_ALREADY_EXISTS) {
            return Refused(folder, "cannot make the folder for the copies", GetLastError());
        }
    }
    return plat::Status::Failed("no free name for the folder of the copies in the temporary folder");
}

// Deletes the copies listed in m_staged, since RemoveDirectoryA takes only an empty folder. It
// must therefore run before m_staged is cleared.
void CSettingsUpdate::RemoveFolder() {
    if (m_strFolder.empty()) return;
    for (const Staged& s : m_staged) DeleteFileA(s.strCopy.c_str());
    RemoveDirectoryA(m_strFolder.c_str());
    m_strFolder.clear();
}

plat::Status CSettingsUpdate::Begin(const std::vector<int>& fileNos) {
    Abort();
    // Abort returns early when no update is active, as after a Commit, so the old list is cleared
    // here.
    m_replaced.clear();
    if (m_strMainte.IsEmpty()) {
        return plat::Status::Failed("the program item handle has no MAINTE folder");
    }
    if (plat::Status s = MakeFolder(); !s) return s;
    // Set as soon as the folder exists, so that the Abort on a later failure removes it.
    m_bActive = TRUE;
    for (int nFileNo : fileNos) {
        Staged s{nFileNo, Join(m_strMainte.GetString(), FileName(nFileNo)), Join(m_strFolder, FileName(nFileNo)), {}};
        const DWORD dwRead = plat::ReadWholeFile(s.strTarget.c_str(), &s.strBefore, kMaxProgramFile);
        if (dwRead == ERROR_FILE_NOT_FOUND) continue;
        if (dwRead != ERROR_SUCCESS) {
            Abort();
            return Refused(s.strTarget, "cannot read it", dwRead);
        }
        const DWORD dwWrite = plat::AtomicWriteFile(s.strCopy.c_str(), s.strBefore.data(), s.strBefore.size());
        if (dwWrite != ERROR_SUCCESS) {
            Abort();
            return Refused(s.strCopy, "cannot copy the program file there", dwWrite);
        }
        m_staged.push_back(std::move(s));
    }
    // Redirected last, when every copy is in place; a failed Begin leaves the handle at MAINTE.
    m_handle.SetPgmFilePath(m_strFolder.c_str());
    return {};
}

// The MAINTE folder's parent: the store side's folder, where its lock and
// its intent record live.
std::string CSettingsUpdate::SideFolder() const {
    // "D:\STORE\MAINTE\" loses its trailing separator and gives "D:\STORE". A bare "MAINTE" gives
    // ".", and "/MAINTE" gives "/".
    std::string folder = m_strMainte.GetString();
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    const std::string::size_type n = folder.find_last_of("/\\");
    if (n == std::string::npos) return ".";
    return n == 0 ? std::string("/") : folder.substr(0, n);
}

plat::Status CSettingsUpdate::Commit() {
    if (!m_bActive) return plat::Status::Failed("no update was begun");
    m_handle.SetPgmFilePath(m_strMainte);
    // All files change or none, across a crash too: every new file is staged
    // beside its target before the intent record names them.
    plat::IntentChange change(SideFolder().c_str());
    std::vector<int> changed;
    for (const Staged& s : m_staged) {
        std::string after;
        const DWORD dwRead = plat::ReadWholeFile(s.strCopy.c_str(), &after, kMaxProgramFile);
        if (dwRead != ERROR_SUCCESS) {
            Abort();
            return Refused(s.strCopy, "cannot read the updated copy", dwRead);
        }
        // Compared with the bytes Begin read; a file whose copy is unchanged is neither staged nor
        // reported.
        if (after == s.strBefore) continue;
        const DWORD dwStage = change.Replace(s.strTarget.c_str(), after.data(), after.size());
        if (dwStage != ERROR_SUCCESS) {
            Abort();
            return Refused(change.GetFailedPath().empty() ? s.strTarget : change.GetFailedPath(),
                           "cannot stage the update beside it; the settings were left as they were", dwStage);
        }
        changed.push_back(s.nFileNo);
    }
    const DWORD dwCommit = change.Commit();
    if (dwCommit != ERROR_SUCCESS) {
        const plat::Status s = Refused(change.GetFailedPath(),
                                       change.IsRecorded()
                                           ? "cannot replace it; the update is recorded and the next command on the "
                                             "store finishes it"
                                           : "cannot replace it; the settings were left as they were",
                                       dwCommit);
        Abort();
        return s;
    }
    // Abort is only the cleanup here. It also clears m_replaced, so the list is assigned after it.
    Abort();
    m_replaced = changed;
    return {};
}

void CSettingsUpdate::Abort() {
    if (!m_bActive) return;
    m_handle.SetPgmFilePath(m_strMainte);
    RemoveFolder();
    m_staged.clear();
    m_replaced.clear();
    m_bActive = FALSE;
}

}  // namespace kw53bs
