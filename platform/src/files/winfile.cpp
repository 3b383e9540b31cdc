#include "platform/winfile.h"

#include "fsdetail.h"
#include "handles.h"
#include "platform/filesystem.h"

using plat::CurrentFileSystem;
using plat::FileId;
using plat::FileStat;

namespace {

// Sets the last error and gives the failure value of the caller.
template <class T>
T Fail(DWORD dwErr, T failure) {
    SetLastError(dwErr);
    return failure;
}

// Success leaves the last error as it was, so callers may read it only after FALSE.
BOOL Result(DWORD dwErr) {
    if (dwErr != ERROR_SUCCESS) return Fail(dwErr, FALSE);
    return TRUE;
}

// After a rename: the target's folder, and the source's when it is another
// one, so that neither the new name nor the old one's end is lost in a
// power cut. The first failure, after trying both.
DWORD SyncBothFolders(plat::FileSystem& fs, const char* pszFrom, const char* pszTo) {
    const std::string strTo = plat::detail::ParentFolder(pszTo);
    const std::string strFrom = plat::detail::ParentFolder(pszFrom);
    DWORD dwErr = fs.SyncDir(strTo.c_str());
    if (strFrom != strTo) {
        const DWORD dwFrom = fs.SyncDir(strFrom.c_str());
        if (dwErr == ERROR_SUCCESS) dwErr = dwFrom;
    }
    return dwErr;
}

// Resolves a handle of the file table or sets ERROR_INVALID_HANDLE.
bool FileOf(HANDLE h, FileId* pId) {
    if (plat::detail::LookupFile(h, pId)) return true;
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
}

}  // namespace

HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                   LPSECURITY_ATTRIBUTES /*lpSecurityAttributes*/, DWORD dwCreationDisposition,
                   DWORD dwFlagsAndAttributes, HANDLE /*hTemplateFile*/) {
    if (!lpFileName) return Fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
    plat::FileSystem& fs = CurrentFileSystem();
    FileId id = plat::kNoFile;
    // Filled by Open; it decides below both whether the read-only attribute applies and what last
    // error a successful call leaves.
    bool bExisted = false;
    DWORD dwErr = fs.Open(lpFileName, dwDesiredAccess, dwShareMode, dwCreationDisposition, &id, &bExisted);
    if (dwErr != ERROR_SUCCESS) return Fail(dwErr, INVALID_HANDLE_VALUE);
    // The open descriptor keeps its write access; the attribute binds only
    // later opens, as on Windows.
    if (!bExisted && (dwFlagsAndAttributes & FILE_ATTRIBUTE_READONLY)) fs.SetReadOnly(lpFileName, true);
    HANDLE h = plat::detail::NewFileHandle(id);
    // These two dispositions succeed whether or not the file was there, and callers tell the cases
    // apart by the last error. With OPEN_EXISTING the file must exist anyway, so success leaves
    // ERROR_SUCCESS.
    bool bFound = bExisted && (dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == OPEN_ALWAYS);
    SetLastError(bFound ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return h;
}

BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
              LPOVERLAPPED lpOverlapped) {
    // Zeroed before any check, so that a refused call reports no bytes instead of an old count.
    if (lpNumberOfBytesRead) *lpNumberOfBytesRead = 0;
    // Only plain synchronous calls are served; an OVERLAPPED is refused rather than ignored, since
    // its offset would be lost.
    if (lpOverlapped) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    FileId id;
    if (!FileOf(hFile, &id)) return FALSE;
    std::size_t nRead = 0;
    DWORD dwErr = CurrentFileSystem().Read(id, lpBuffer, nNumberOfBytesToRead, &nRead);
    // Stored before the error is looked at, so a count reported along with an error still reaches
    // the caller. The cast loses nothing, as the request itself was a DWORD.
    if (lpNumberOfBytesRead) *lpNumberOfBytesRead = static_cast<DWORD>(nRead);
    return Result(dwErr);
}

BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
               LPOVERLAPPED lpOverlapped) {
    // Same contract as ReadFile: the count starts at zero, and whatever Write reports is stored
    // even when it also returns an error.
    if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = 0;
    if (lpOverlapped) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    FileId id;
    if (!FileOf(hFile, &id)) return FALSE;
    std::size_t nWritten = 0;
    DWORD dwErr = CurrentFileSystem().Write(id, lpBuffer, nNumberOfBytesToWrite, &nWritten);
    if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = static_cast<DWORD>(nWritten);
    return Result(dwErr);
}

DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh, DWORD dwMoveMethod) {
    FileId id;
    if (!FileOf(hFile, &id)) return INVALID_SET_FILE_POINTER;
    std::int64_t nDistance = lDistanceToMove;  // sign-extended when there is no high part
    if (lpDistanceToMoveHigh) {
        // Joins the halves into one signed 64-bit distance: high -1 with low 0xFFFFFFF6 gives -10.
        // The low half goes through DWORD first, because sign extension of a negative LONG would
        // overwrite the high half with ones.
        nDistance = static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<DWORD>(*lpDistanceToMoveHigh))
                                               << 32) |
                                              static_cast<DWORD>(lDistanceToMove));
    }
    plat::FileSystem& fs = CurrentFileSystem();
    if (!lpDistanceToMoveHigh) {
        // Without a high part the new position must fit in 32 bits; check
        // before moving so that a refused seek leaves the position alone.
        ULONGLONG nNow = 0;
        ULONGLONG nEnd = 0;
        FileStat st;
        // A seek by 0 from the current position just reads that position. If either query fails
        // the range check is skipped, and the real seek below reports its own error.
        if (fs.Seek(id, 0, FILE_CURRENT, &nNow) == ERROR_SUCCESS && fs.StatFile(id, &st) == ERROR_SUCCESS) {
            nEnd = st.nSize;
            std::int64_t nBase = dwMoveMethod == FILE_CURRENT ? static_cast<std::int64_t>(nNow)
                                 : dwMoveMethod == FILE_END   ? static_cast<std::int64_t>(nEnd)
                                                              : 0;
            // The largest position allowed is 0xFFFFFFFE, since 0xFFFFFFFF is the failure value.
            // From 4294967290 a move by 4 is accepted and a move by 5 refused. Just the upper
            // bound is tested here; a negative target goes on to Seek.
            if (nBase + nDistance > 0xFFFFFFFELL) return Fail(ERROR_INVALID_PARAMETER, INVALID_SET_FILE_POINTER);
        }
    }
    ULONGLONG nNewPos = 0;
    DWORD dwErr = fs.Seek(id, nDistance, dwMoveMethod, &nNewPos);
    if (dwErr != ERROR_SUCCESS) return Fail(dwErr, INVALID_SET_FILE_POINTER);
    // The high half is both input and output: it held the upper distance and now receives the
    // upper position.
    if (lpDistanceToMoveHigh) *lpDistanceToMoveHigh = static_cast<LONG>(nNewPos >> 32);
    auto nLow = static_cast<DWORD>(nNewPos & 0xffffffffu);
    // A low part that looks like the failure value is told apart by the
    // last error, as on Windows.
    if (nLow == INVALID_SET_FILE_POINTER) SetLastError(NO_ERROR);
    return nLow;
}

DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh) {
    FileId id;
    if (!FileOf(hFile, &id)) return INVALID_FILE_SIZE;
    FileStat st;
    DWORD dwErr = CurrentFileSystem().StatFile(id, &st);
    if (dwErr != ERROR_SUCCESS) return Fail(dwErr, INVALID_FILE_SIZE);
    if (lpFileSizeHigh) *lpFileSizeHigh = static_cast<DWORD>(st.nSize >> 32);
    auto nLow = static_cast<DWORD>(st.nSize & 0xffffffffu);
    // A size of 0x1FFFFFFFF has this very low half, so the last error is cleared to let the caller
    // tell it from a failure.
    if (nLow == INVALID_FILE_SIZE) SetLastError(NO_ERROR);
    return nLow;
}

BOOL SetEndOfFile(HANDLE hFile) {
    FileId id;
    if (!FileOf(hFile, &id)) return FALSE;
    plat::FileSystem& fs = CurrentFileSystem();
    ULONGLONG nPos = 0;
    // The new end is the current position, which a seek by 0 reads without moving.
    DWORD dwErr = fs.Seek(id, 0, FILE_CURRENT, &nPos);
    if (dwErr == ERROR_SUCCESS) dwErr = fs.Truncate(id, nPos);
    return Result(dwErr);
}

BOOL FlushFileBuffers(HANDLE hFile) {
    FileId id;
    if (!FileOf(hFile, &id)) return FALSE;
    return Result(CurrentFileSystem().Flush(id));
}

BOOL CloseHandle(HANDLE hObject) {
    FileId id;
    // Resolves through TakeFile and not through FileOf as the other calls do, because the handle
    // is given up here along with the file.
    if (!plat::detail::TakeFile(hObject, &id)) return Fail(ERROR_INVALID_HANDLE, FALSE);
    return Result(CurrentFileSystem().Close(id));
}

BOOL GetFileTime(HANDLE hFile, FILETIME* lpCreationTime, FILETIME* lpLastAccessTime, FILETIME* lpLastWriteTime) {
    FileId id;
    if (!FileOf(hFile, &id)) return FALSE;
    FileStat st;
    DWORD dwErr = CurrentFileSystem().StatFile(id, &st);
    if (dwErr != ERROR_SUCCESS) return Fail(dwErr, FALSE);
    // Any of the three outputs may be null when the caller does not want that time.
    if (lpCreationTime) *lpCreationTime = plat::detail::UnixNsToFileTime(st.nCtimeNs);
    if (lpLastAccessTime) *lpLastAccessTime = plat::detail::UnixNsToFileTime(st.nAtimeNs);
    if (lpLastWriteTime) *lpLastWriteTime = plat::detail::UnixNsToFileTime(st.nMtimeNs);
    return TRUE;
}

BOOL SetFileTime(HANDLE hFile, const FILETIME* /*lpCreationTime*/, const FILETIME* lpLastAccessTime,
                 const FILETIME* lpLastWriteTime) {
    FileId id;
    if (!FileOf(hFile, &id)) return FALSE;
    // -1 stands for a time the caller did not give. A given time that converts to a negative value
    // would be mistaken for it, hence the check that follows.
    std::int64_t nAtime = lpLastAccessTime ? plat::detail::FileTimeToUnixNs(*lpLastAccessTime) : -1;
    std::int64_t nMtime = lpLastWriteTime ? plat::detail::FileTimeToUnixNs(*lpLastWriteTime) : -1;
    if ((lpLastAccessTime && nAtime < 0) || (lpLastWriteTime && nMtime < 0)) {
        return Fail(ERROR_INVALID_PARAMETER, FALSE);  // before 1970: not representable here
    }
    return Result(CurrentFileSystem().SetFileTimes(id, nAtime, nMtime));
}

BOOL CopyFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists) {
    if (!lpExistingFileName || !lpNewFileName) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    return Result(CurrentFileSystem().Copy(lpExistingFileName, lpNewFileName, bFailIfExists != FALSE));
}

BOOL MoveFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName) {
    // No replace flag is passed, so an existing target is not to be overwritten; the copy flag
    // lets a file move between file systems.
    return MoveFileExA(lpExistingFileName, lpNewFileName, MOVEFILE_COPY_ALLOWED);
}

BOOL MoveFileExA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags) {
    if (!lpExistingFileName || !lpNewFileName) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    plat::FileSystem& fs = CurrentFileSystem();
    const bool bReplace = (dwFlags & MOVEFILE_REPLACE_EXISTING) != 0;
    DWORD dwErr = fs.Rename(lpExistingFileName, lpNewFileName, bReplace);
    if (dwErr == ERROR_SUCCESS) return Result(SyncBothFolders(fs, lpExistingFileName, lpNewFileName));
    if (dwErr == ERROR_NOT_SAME_DEVICE && (dwFlags & MOVEFILE_COPY_ALLOWED)) {
        // A folder does not move to another file system, as on Windows.
        FileStat st;
        if (fs.Stat(lpExistingFileName, &st) == ERROR_SUCCESS && st.bDirectory) return Fail(dwErr, FALSE);
        dwErr = fs.Copy(lpExistingFileName, lpNewFileName, !bReplace);
        if (dwErr == ERROR_FILE_EXISTS) dwErr = ERROR_ALREADY_EXISTS;
        if (dwErr == ERROR_SUCCESS) {
            dwErr = fs.Remove(lpExistingFileName);
            // A move that cannot let go of its source did not happen.
            if (dwErr != ERROR_SUCCESS) {
                fs.SetReadOnly(lpNewFileName, false);
                fs.Remove(lpNewFileName);
            }
        }
        // The copy flushed its own folder; the source's removal is made
        // durable too, or a power cut could bring it back beside the copy.
        if (dwErr == ERROR_SUCCESS) dwErr = plat::detail::SyncParent(fs, lpExistingFileName);
    }
    return Result(dwErr);
}

BOOL DeleteFileA(LPCSTR lpFileName) {
    if (!lpFileName) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    return Result(CurrentFileSystem().Remove(lpFileName));
}

DWORD GetFileAttributesA(LPCSTR lpFileName) {
    if (!lpFileName) return Fail(ERROR_INVALID_PARAMETER, INVALID_FILE_ATTRIBUTES);
    FileStat st;
    DWORD dwErr = CurrentFileSystem().Stat(lpFileName, &st);
    if (dwErr != ERROR_SUCCESS) return Fail(dwErr, INVALID_FILE_ATTRIBUTES);
    if (st.bDirectory) return FILE_ATTRIBUTE_DIRECTORY;
    // The archive bit is set for anything that is not a folder, so a plain writable file gives a
    // nonzero value.
    return FILE_ATTRIBUTE_ARCHIVE | (st.bReadOnly ? FILE_ATTRIBUTE_READONLY : 0u);
}

BOOL SetFileAttributesA(LPCSTR lpFileName, DWORD dwFileAttributes) {
    if (!lpFileName) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    // Only the read-only bit is acted on. FILE_ATTRIBUTE_NORMAL does not contain it, so passing
    // that value makes the file writable again.
    return Result(CurrentFileSystem().SetReadOnly(lpFileName, (dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0));
}

BOOL CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES /*lpSecurityAttributes*/) {
    if (!lpPathName) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    plat::FileSystem& fs = CurrentFileSystem();
    DWORD dwErr = fs.MakeDir(lpPathName);
    // Files renamed into a new folder are only as durable as the folder's
    // own name in its parent.
    if (dwErr == ERROR_SUCCESS) dwErr = plat::detail::SyncParent(fs, lpPathName);
    return Result(dwErr);
}

BOOL RemoveDirectoryA(LPCSTR lpPathName) {
    if (!lpPathName) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    return Result(CurrentFileSystem().RemoveDir(lpPathName));
}
