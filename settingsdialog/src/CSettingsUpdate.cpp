/*
 * Makes an update of several program files take effect as a whole by working on copies. Begin
 * reads each file, keeps its bytes in memory, writes a copy to a new temporary folder and points
 * the shared handle there. Commit compares the copies with the kept bytes and replaces the files
 * that differ, and Restore writes the kept bytes back if a replacement fails. Each way out passes
 * through Abort, which redirects the handle to MAINTE and removes the folder, and which does
 * nothing when no update is active.
 */
#include "CSettingsUpdate.h"

#include <cstdio>

#include "KW53CmnCls/CPgmHandle.h"
#include "platform/atomicfile.h"
#include "platform/wholefile.h"
#include "platform/winerror.h"
#include "platform/winfile.h"
#include "platform/wintime.h"

namespace kw53bs {

namespace {

// 64 MB (67,108,864 bytes), the limit passed for every file read whole into memory.
constexpr std::size_t kMaxProgramFile = 64u << 20;
constexpr int kFolderTries = 100;

// Pads the number to three digits: 3 gives FILE003P.TXT and 41 gives FILE041P.TXT.
std::string FileName(int nFileNo) {
    char name[32];
    std::snprintf(name, sizeof name, "FILE%03dP.TXT", nFileNo);
    return name;
}

// Adds a slash only when the folder does not already end in a separator, so "a/" and "a" both give
// "a/name".
std::string Join(const std::string& folder, const std::string& name) {
    if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) return folder + name;
    return folder + "/" + name;
}

CString Reason(const std::string& path, const char* pszWhat, DWORD dwError) {
    CString text;
    text.Format("%s: %s: %s", path.c_str(), pszWhat, plat::DescribeError(dwError).c_str());
    return text;
}

}  // namespace

// MAINTE is remembered here because Begin redirects the handle. The object must therefore be made
// while the handle still points at MAINTE.
CSettingsUpdate::CSettingsUpdate(CPgmHandle& handle) : m_handle(handle), m_strMainte(handle.GetPgmFilePath()) {}

CSettingsUpdate::~CSettingsUpdate() {
    Abort();
}

BOOL CSettingsUpdate::MakeFolder() {
    char szTemp[MAX_PATH + 1] = {};
    const DWORD n = GetTempPathA(sizeof szTemp, szTemp);
    // GetTempPathA returns 0 on failure and the size it needs when the buffer is too small, so
    // both cases are refused.
    if (n == 0 || n >= sizeof szTemp) {
        m_strError = "no temporary folder for the copies of the program files";
        return FALSE;
    }
    // The counter keeps names apart within one process even in the same clock tick. A name another
    // process already took fails with ERROR_ALREADY_EXISTS, and the next one is tried.
    static unsigned s_nNext = 0;
    for (int i = 0; i < kFolderTries; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "KW53BS-%u-%u", static_cast<unsigned>(GetTickCount()), ++s_nNext);
        const std::string folder = Join(szTemp, name);
        if (CreateDirectoryA(folder.c_str(), nullptr)) {
            m_strFolder = folder;
            return TRUE;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS) {
            m_strError = Reason(folder, "cannot make the folder for the copies", GetLastError());
            return FALSE;
        }
    }
    m_strError = "no free name for the folder of the copies in the temporary folder";
    return FALSE;
}

void CSettingsUpdate::RemoveFolder() {
    if (m_strFolder.empty()) return;
    // RemoveDirectoryA removes only an empty folder, so the copies go first. This needs m_staged,
    // which Abort clears only afterwards.
    for (const Staged& s : m_staged) DeleteFileA(s.strCopy.c_str());
    RemoveDirectoryA(m_strFolder.c_str());
    m_strFolder.clear();
}

BOOL CSettingsUpdate::Begin(const std::vector<int>& fileNos) {
    // Ends an update still open on this object, so its folder and redirected handle are not left
    // behind.
    Abort();
    m_strError.Empty();
    m_replaced.clear();
    if (m_strMainte.IsEmpty()) {
        m_strError = "the program item handle has no MAINTE folder";
        return FALSE;
    }
    if (!MakeFolder()) return FALSE;
    // Set before the copying starts, because Abort does nothing while it is FALSE and a failed
    // copy below would leave the folder.
    m_bActive = TRUE;
    for (int nFileNo : fileNos) {
        Staged s{nFileNo, Join(m_strMainte.GetString(), FileName(nFileNo)), Join(m_strFolder, FileName(nFileNo)), {}};
        const DWORD dwRead = plat::ReadWholeFile(s.strTarget.c_str(), &s.strBefore, kMaxProgramFile);
        if (dwRead == ERROR_FILE_NOT_FOUND) continue;
        if (dwRead != ERROR_SUCCESS) {
            m_strError = Reason(s.strTarget, "cannot read it", dwRead);
            Abort();
            return FALSE;
        }
        const DWORD dwWrite = plat::AtomicWriteFile(s.strCopy.c_str(), s.strBefore.data(), s.strBefore.size());
        if (dwWrite != ERROR_SUCCESS) {
            m_strError = Reason(s.strCopy, "cannot copy the program file there", dwWrite);
            Abort();
            return FALSE;
        }
        m_staged.push_back(std::move(s));
    }
    // Redirected only once every copy exists, so a failure above never leaves the handle on a
    // half-filled folder.
    m_handle.SetPgmFilePath(m_strFolder.c_str());
    return TRUE;
}

// Writes back the bytes Begin kept, newest replacement first: if 3 and 41 were replaced and 42
// failed, 41 is put back and then 3. A file that cannot be put back is added to the error text,
// and the loop goes on with the others.
void CSettingsUpdate::Restore() {
    for (auto it = m_replaced.rbegin(); it != m_replaced.rend(); ++it) {
        for (const Staged& s : m_staged) {
            if (s.nFileNo != *it) continue;
            const DWORD dw = plat::AtomicWriteFile(s.strTarget.c_str(), s.strBefore.data(), s.strBefore.size());
            if (dw != ERROR_SUCCESS) {
                m_strError += "; ";
                m_strError += Reason(s.strTarget, "updated, and putting it back failed", dw);
            }
        }
    }
    m_replaced.clear();
}

BOOL CSettingsUpdate::Commit() {
    if (!m_bActive) return FALSE;
    m_handle.SetPgmFilePath(m_strMainte);
    // All copies are read before the first file is replaced, so an unreadable copy ends the update
    // with MAINTE untouched.
    std::vector<std::string> after(m_staged.size());
    for (std::size_t i = 0; i < m_staged.size(); ++i) {
        const DWORD dw = plat::ReadWholeFile(m_staged[i].strCopy.c_str(), &after[i], kMaxProgramFile);
        if (dw != ERROR_SUCCESS) {
            m_strError = Reason(m_staged[i].strCopy, "cannot read the updated copy", dw);
            Abort();
            return FALSE;
        }
    }
    for (std::size_t i = 0; i < m_staged.size(); ++i) {
        const Staged& s = m_staged[i];
        // A file whose copy has the same bytes is not rewritten and does not appear in
        // GetReplaced.
        if (after[i] == s.strBefore) continue;
        const DWORD dw = plat::AtomicWriteFile(s.strTarget.c_str(), after[i].data(), after[i].size());
        if (dw != ERROR_SUCCESS) {
            m_strError = Reason(s.strTarget, "cannot replace it; the settings were left as they were", dw);
            Restore();
            Abort();
            return FALSE;
        }
        // Recorded only after the write succeeded, so Restore touches no file that was not
        // replaced.
        m_replaced.push_back(s.nFileNo);
    }
    // Abort clears m_replaced, so the list is carried around it for GetReplaced.
    std::vector<int> replaced = m_replaced;
    Abort();
    m_replaced = replaced;
    return TRUE;
}

void CSettingsUpdate::Abort() {
    if (!m_bActive) return;
    // The handle leaves the private folder before the folder is deleted.
    m_handle.SetPgmFilePath(m_strMainte);
    RemoveFolder();
    m_staged.clear();
    m_replaced.clear();
    m_bActive = FALSE;
}

}  // namespace kw53bs
