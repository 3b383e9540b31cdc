/*
 * Holds the process-wide choice of file system and the parts of the interface that need no
 * knowledge of a particular one. Callers fetch the active object through CurrentFileSystem, which
 * falls back to the default until another is installed. Copy is built from the interface's own
 * primitives, so it works over any implementation of them: it fills a temporary file and then
 * renames it to the target. FileSystemWrapper hands its calls to a target object, so a subclass
 * can override just the operations it wants to change.
 */
#include "platform/filesystem.h"

#include <atomic>

#include "fsdetail.h"

namespace plat {
namespace {
// Null stands for the default file system. The pointer is not owned: nothing here deletes it, so
// an installed object must outlive its use.
std::atomic<FileSystem*> g_pCurrent{nullptr};
}  // namespace

FileSystem::~FileSystem() = default;

// The acquire load pairs with the exchange in SetFileSystem, so a thread that sees a new pointer
// also sees the object as it was set up before installation. A reference fetched earlier keeps
// naming the old object after a switch.
FileSystem& CurrentFileSystem() {
    FileSystem* pFs = g_pCurrent.load(std::memory_order_acquire);
    return pFs ? *pFs : DefaultFileSystem();
}

// Returns the file system that was in effect, never null, so a caller can restore it by passing
// the result back. Passing null selects the default again.
FileSystem* SetFileSystem(FileSystem* pFs) {
    FileSystem* pPrevious = g_pCurrent.exchange(pFs, std::memory_order_acq_rel);
    return pPrevious ? pPrevious : &DefaultFileSystem();
}

// The target's name is touched only by the final rename, so a failure while copying leaves an
// existing target with its old contents.
DWORD FileSystem::Copy(const char* pszFrom, const char* pszTo, bool bFailIfExists) {
    if (!pszFrom || !pszTo) return ERROR_INVALID_PARAMETER;
    FileStat stFrom;
    DWORD dwErr = Stat(pszFrom, &stFrom);
    if (dwErr != ERROR_SUCCESS) return dwErr;
    if (stFrom.bDirectory) return ERROR_ACCESS_DENIED;
    FileStat stTo;
    // A failing Stat is taken as "no such target"; other problems with the path are left for the
    // later steps to report. With bFailIfExists, an existing folder gives ERROR_FILE_EXISTS,
    // otherwise ERROR_ACCESS_DENIED.
    if (Stat(pszTo, &stTo) == ERROR_SUCCESS) {
        if (bFailIfExists) return ERROR_FILE_EXISTS;
        if (stTo.bDirectory || stTo.bReadOnly) return ERROR_ACCESS_DENIED;
    }

    // Windows opens the source sharing reads only: a copy of a file that is
    // being written fails instead of catching it half-way.
    FileId idFrom = kNoFile;
    dwErr = Open(pszFrom, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, &idFrom, nullptr);
    if (dwErr != ERROR_SUCCESS) return dwErr;
    std::string strTemp;
    FileId idTemp = kNoFile;
    dwErr = detail::CreateSiblingTemp(*this, pszTo, &strTemp, &idTemp);
    if (dwErr != ERROR_SUCCESS) {
        Close(idFrom);
        return dwErr;
    }

    // From here each step runs only if those before it succeeded, and dwErr keeps the first error.
    // The flush comes before the rename so that the target's name is not given to data still
    // waiting to be written.
    dwErr = CopyContents(idFrom, idTemp);
    if (dwErr == ERROR_SUCCESS) dwErr = Flush(idTemp);
    if (dwErr == ERROR_SUCCESS) dwErr = SetFileTimes(idTemp, -1, stFrom.nMtimeNs);
    Close(idFrom);
    // The temporary file is closed even after an error, and before it is renamed or removed. A
    // close error counts only if nothing failed earlier, but then it does stop the rename.
    DWORD dwClose = Close(idTemp);
    if (dwErr == ERROR_SUCCESS) dwErr = dwClose;
    if (dwErr == ERROR_SUCCESS) {
        // The check at the top may be out of date by now, so the no-replace rule is handed to
        // Rename as well.
        dwErr = Rename(strTemp.c_str(), pszTo, !bFailIfExists);
        // A target that appeared meanwhile is reported as CopyFile does.
        if (dwErr == ERROR_ALREADY_EXISTS) dwErr = ERROR_FILE_EXISTS;
    }
    if (dwErr != ERROR_SUCCESS) {
        // The result is dropped so that the caller gets the error that stopped the copy, not one
        // from tidying up.
        Remove(strTemp.c_str());
        return dwErr;
    }
    // The attribute is set by the target's name, so it has to wait until the rename has put the
    // new file there.
    if (stFrom.bReadOnly) SetReadOnly(pszTo, true);
    // The rename is durable only once the folder is; the copy stands
    // either way.
    return detail::SyncParent(*this, pszTo);
}

// Copies from the current positions in blocks of up to 64 KiB until a read succeeds with 0 bytes,
// which returns ERROR_SUCCESS. With full reads, 150000 bytes pass as 65536, 65536 and 18928. Both
// files stay open for the caller to close.
DWORD FileSystem::CopyContents(FileId idFrom, FileId idTo) {
    std::vector<char> buf(64 * 1024);
    for (;;) {
        std::size_t nRead = 0;
        DWORD dwErr = Read(idFrom, buf.data(), buf.size(), &nRead);
        if (dwErr != ERROR_SUCCESS || nRead == 0) return dwErr;
        std::size_t nWritten = 0;
        dwErr = Write(idTo, buf.data(), nRead, &nWritten);
        if (dwErr != ERROR_SUCCESS) return dwErr;
    }
}

// The forwards below pass arguments and results through unchanged and use m_pTarget without a
// check, so it must point to a live object. File ids are the target's own, so an id opened through
// the wrapper is also one the target knows. When FileSystem::Copy runs on a wrapper, its steps
// arrive here one by one, and an overridden Write or Rename takes part in the copy.
DWORD FileSystemWrapper::Open(const char* pszPath, DWORD dwAccess, DWORD dwShare, DWORD dwDisposition, FileId* pId,
                              bool* pbExisted) {
    return m_pTarget->Open(pszPath, dwAccess, dwShare, dwDisposition, pId, pbExisted);
}
DWORD FileSystemWrapper::Read(FileId id, void* pBuf, std::size_t nCount, std::size_t* pRead) {
    return m_pTarget->Read(id, pBuf, nCount, pRead);
}
DWORD FileSystemWrapper::Write(FileId id, const void* pBuf, std::size_t nCount, std::size_t* pWritten) {
    return m_pTarget->Write(id, pBuf, nCount, pWritten);
}
DWORD FileSystemWrapper::Seek(FileId id, std::int64_t nOffset, DWORD dwOrigin, ULONGLONG* pNewPos) {
    return m_pTarget->Seek(id, nOffset, dwOrigin, pNewPos);
}
DWORD FileSystemWrapper::Truncate(FileId id, ULONGLONG nSize) { return m_pTarget->Truncate(id, nSize); }
DWORD FileSystemWrapper::Flush(FileId id) { return m_pTarget->Flush(id); }
DWORD FileSystemWrapper::Close(FileId id) { return m_pTarget->Close(id); }
DWORD FileSystemWrapper::StatFile(FileId id, FileStat* pStat) { return m_pTarget->StatFile(id, pStat); }
DWORD FileSystemWrapper::SetFileTimes(FileId id, std::int64_t nAtimeNs, std::int64_t nMtimeNs) {
    return m_pTarget->SetFileTimes(id, nAtimeNs, nMtimeNs);
}
DWORD FileSystemWrapper::Stat(const char* pszPath, FileStat* pStat) { return m_pTarget->Stat(pszPath, pStat); }
DWORD FileSystemWrapper::SetReadOnly(const char* pszPath, bool bReadOnly) {
    return m_pTarget->SetReadOnly(pszPath, bReadOnly);
}
DWORD FileSystemWrapper::Rename(const char* pszFrom, const char* pszTo, bool bReplace) {
    return m_pTarget->Rename(pszFrom, pszTo, bReplace);
}
DWORD FileSystemWrapper::Remove(const char* pszPath) { return m_pTarget->Remove(pszPath); }
DWORD FileSystemWrapper::MakeDir(const char* pszPath) { return m_pTarget->MakeDir(pszPath); }
DWORD FileSystemWrapper::RemoveDir(const char* pszPath) { return m_pTarget->RemoveDir(pszPath); }
DWORD FileSystemWrapper::ListDir(const char* pszPath, std::vector<DirEntry>* pEntries) {
    return m_pTarget->ListDir(pszPath, pEntries);
}
DWORD FileSystemWrapper::GetSpecialDir(SpecialDir which, std::string* pPath) {
    return m_pTarget->GetSpecialDir(which, pPath);
}
DWORD FileSystemWrapper::SyncDir(const char* pszPath) { return m_pTarget->SyncDir(pszPath); }
DWORD FileSystemWrapper::GetCurrentDir(std::string* pPath) { return m_pTarget->GetCurrentDir(pPath); }
DWORD FileSystemWrapper::SetCurrentDir(const char* pszPath) { return m_pTarget->SetCurrentDir(pszPath); }

}  // namespace plat
