#include "platform/atomicfile.h"

#include "fsdetail.h"

namespace plat {

AtomicFile::AtomicFile(const char* pszTarget, Durability durability)
    : m_strTarget(pszTarget ? pszTarget : ""), m_durability(durability) {}

AtomicFile::~AtomicFile() { Discard(); }

DWORD AtomicFile::Begin(bool bKeepOpen) {
    Discard();
    m_bCommitted = false;
    if (m_strTarget.empty()) return ERROR_INVALID_PARAMETER;
    m_dwWriteError = ERROR_SUCCESS;
    FileSystem& fs = CurrentFileSystem();
    DWORD dwErr = detail::CreateSiblingTemp(fs, m_strTarget, &m_strTemp, &m_id);
    if (dwErr == ERROR_SUCCESS && !bKeepOpen) {
        dwErr = fs.Close(m_id);
        m_id = kNoFile;
        if (dwErr != ERROR_SUCCESS) Discard();
    }
    return dwErr;
}

DWORD AtomicFile::Write(const void* pData, std::size_t nSize) {
    if (m_id == kNoFile) return ERROR_INVALID_HANDLE;
    // The first write error sticks until the next Begin, so later writes cannot hide it and Commit
    // will not rename.
    if (m_dwWriteError != ERROR_SUCCESS) return m_dwWriteError;
    std::size_t nWritten = 0;
    m_dwWriteError = CurrentFileSystem().Write(m_id, pData, nSize, &nWritten);
    return m_dwWriteError;
}

DWORD AtomicFile::Commit() {
    if (m_strTemp.empty()) return ERROR_INVALID_HANDLE;
    FileSystem& fs = CurrentFileSystem();
    const bool bKept = m_durability != Durability::kWorkFile;
    DWORD dwErr = m_dwWriteError;
    if (bKept && m_id == kNoFile && dwErr == ERROR_SUCCESS) {
        // Written by the caller: reopen to force it to stable storage.
        dwErr = fs.Open(m_strTemp.c_str(), GENERIC_WRITE, 0, OPEN_EXISTING, &m_id, nullptr);
    }
    if (m_id != kNoFile) {
        if (bKept && dwErr == ERROR_SUCCESS) dwErr = fs.Flush(m_id);
        DWORD dwClose = fs.Close(m_id);
        m_id = kNoFile;
        if (dwErr == ERROR_SUCCESS) dwErr = dwClose;
    }
    if (dwErr == ERROR_SUCCESS) dwErr = fs.Rename(m_strTemp.c_str(), m_strTarget.c_str(), true);
    if (dwErr != ERROR_SUCCESS) {
        Discard();
        return dwErr;
    }
    m_strTemp.clear();
    m_bCommitted = true;
    // A staged file's folder is flushed once by the writer of its set.
    if (m_durability != Durability::kKept) return ERROR_SUCCESS;
    // Without this the rename may be lost in a power cut, and the old
    // target come back. The new target stands either way; a failure only
    // tells the caller it may not last.
    return detail::SyncParent(fs, m_strTarget);
}

void AtomicFile::Discard() {
    FileSystem& fs = CurrentFileSystem();
    if (m_id != kNoFile) {
        fs.Close(m_id);
        m_id = kNoFile;
    }
    if (!m_strTemp.empty()) {
        // A temporary file that its writer made read-only must still go.
        if (fs.Remove(m_strTemp.c_str()) == ERROR_ACCESS_DENIED) {
            fs.SetReadOnly(m_strTemp.c_str(), false);
            fs.Remove(m_strTemp.c_str());
        }
        m_strTemp.clear();
    }
}

namespace {

DWORD WriteWhole(const char* pszPath, const void* pData, std::size_t nSize, Durability durability) {
    AtomicFile file(pszPath, durability);
    DWORD dwErr = file.Begin();
    if (dwErr == ERROR_SUCCESS) dwErr = file.Write(pData, nSize);
    if (dwErr == ERROR_SUCCESS) dwErr = file.Commit();
    return dwErr;
}

}  // namespace

DWORD AtomicWriteFile(const char* pszPath, const void* pData, std::size_t nSize) {
    return WriteWhole(pszPath, pData, nSize, Durability::kKept);
}

DWORD WriteWorkFile(const char* pszPath, const void* pData, std::size_t nSize) {
    return WriteWhole(pszPath, pData, nSize, Durability::kWorkFile);
}

DWORD RemoveAbandonedTempFiles(const char* pszFolder, bool bRemove, std::vector<std::string>* pRemoved,
                               std::vector<TempFileLeft>* pLeft) {
    if (!pszFolder || !*pszFolder) return ERROR_INVALID_PARAMETER;
    FileSystem& fs = CurrentFileSystem();
    std::vector<DirEntry> entries;
    DWORD dwErr = fs.ListDir(pszFolder, &entries);
    if (dwErr != ERROR_SUCCESS) return dwErr;
    std::string strFolder = pszFolder;
    if (strFolder.back() != '/') strFolder += '/';
    for (const DirEntry& e : entries) {
        long nPid = 0;
        if (e.bDirectory || !detail::ParseSiblingTempName(e.strName, &nPid) || detail::IsProcessAlive(nPid)) continue;
        const std::string strPath = strFolder + e.strName;
        DWORD dwRemove = ERROR_SUCCESS;
        if (bRemove) {
            dwRemove = fs.Remove(strPath.c_str());
            // Its writer may have made it read-only before it was renamed.
            if (dwRemove == ERROR_ACCESS_DENIED && fs.SetReadOnly(strPath.c_str(), false) == ERROR_SUCCESS) {
                dwRemove = fs.Remove(strPath.c_str());
            }
        }
        if (dwRemove == ERROR_SUCCESS) {
            if (pRemoved) pRemoved->push_back(strPath);
        } else if (pLeft) {
            pLeft->push_back(TempFileLeft{strPath, dwRemove});
        }
    }
    return ERROR_SUCCESS;
}

}  // namespace plat
