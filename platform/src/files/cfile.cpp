/*
 * Implements the MFC-style file object on top of Win32-style handle calls, plus a hint to the
 * kernel for large buffers. A CFile holds a handle, a flag saying whether its destructor must
 * close that handle, and the name used in errors and status queries; Open sets all three, while
 * Close and Abort clear them together. Reading, writing and seeking go straight to the handle, and
 * failures leave as file exceptions built from the thread's last error. Open instead reports
 * through its return value and an optional exception object. Status queries go by path to the
 * current plat file system, not through the handle.
 */
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "fsdetail.h"
#include "platform/boundedcopy.h"
#include "platform/cfile.h"
#include "platform/filesystem.h"
#include "platform/winfile.h"

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

CFile::CFile() : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {}

// A handle passed in this way stays the caller's: the close flag is FALSE, so the destructor
// leaves it open. An explicit Close or Abort still closes it.
CFile::CFile(HANDLE hFile) : m_hFile(hFile), m_bCloseOnDelete(FALSE) {}

// Open reports failure by return value, so this constructor turns it into a throw. By then the
// delegated constructor has finished, so the destructor does run on the throw, and it finds no
// handle to close.
CFile::CFile(LPCSTR lpszFileName, UINT nOpenFlags) : CFile() {
    CFileException e;
    if (!Open(lpszFileName, nOpenFlags, &e)) AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CFile::~CFile() {
    // Abort ignores a failing close, whereas Close would throw, and an exception leaving a
    // destructor ends the program. Code that needs to hear of close errors has to call Close
    // itself.
    if (m_hFile != hFileNull && m_bCloseOnDelete) Abort();
}

// Translates the framework's flags into the three CreateFileA arguments. For example, modeCreate |
// modeReadWrite | shareDenyWrite gives GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ and
// CREATE_ALWAYS. On false, some outputs may already have been written and must not be used.
bool CFile::MapOpenFlags(UINT nOpenFlags, DWORD* pdwAccess, DWORD* pdwShare, DWORD* pdwCreate) {
    // Access and share modes are small numbers packed into bit fields, not independent flags, so
    // each field is masked out and compared as a whole.
    switch (nOpenFlags & 3) {
    case modeRead: *pdwAccess = GENERIC_READ; break;
    case modeWrite: *pdwAccess = GENERIC_WRITE; break;
    case modeReadWrite: *pdwAccess = GENERIC_READ | GENERIC_WRITE; break;
    default: return false;
    }
    switch (nOpenFlags & 0x70) {
    case shareCompat:
    case shareExclusive: *pdwShare = 0; break;
    case shareDenyWrite: *pdwShare = FILE_SHARE_READ; break;
    case shareDenyRead: *pdwShare = FILE_SHARE_WRITE; break;
    case shareDenyNone: *pdwShare = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    default: return false;
    }
    // modeNoTruncate matters only together with modeCreate: it keeps the contents of an existing
    // file. Without modeCreate the file must already exist.
    if (nOpenFlags & modeCreate) {
        *pdwCreate = (nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
    } else {
        *pdwCreate = OPEN_EXISTING;
    }
    return true;
}

BOOL CFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    // A reused object drops its old file first, and an error in closing that one goes unreported.
    // This happens before the new name is checked, so even a failed Open leaves the object without
    // its former file.
    if (m_hFile != hFileNull) Abort();
    auto Failed = [&](DWORD dwErr) {
        if (pError) {
            pError->m_cause = CFileException::OsErrorToException(static_cast<LONG>(dwErr));
            pError->m_lOsError = static_cast<LONG>(dwErr);
            pError->m_strFileName = lpszFileName ? lpszFileName : "";
        }
        return FALSE;
    };
    if (!lpszFileName || !*lpszFileName) return Failed(ERROR_INVALID_NAME);
    DWORD dwAccess = 0;
    DWORD dwShare = 0;
    DWORD dwCreate = 0;
    if (!MapOpenFlags(nOpenFlags, &dwAccess, &dwShare, &dwCreate)) return Failed(ERROR_INVALID_PARAMETER);
    HANDLE h = CreateFileA(lpszFileName, dwAccess, dwShare, nullptr, dwCreate, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return Failed(GetLastError());
    m_hFile = h;
    m_bCloseOnDelete = TRUE;
    // The full path is stored so that a later change of the current folder does not alter which
    // file the name means. GetFullPathNameA returns the size it needs when the buffer is too
    // small, so n must be below the buffer size; otherwise the name is kept as given.
    char szFull[MAX_PATH + 1];
    DWORD n = GetFullPathNameA(lpszFileName, sizeof szFull, szFull, nullptr);
    m_strFileName = (n > 0 && n < sizeof szFull) ? szFull : lpszFileName;
    return TRUE;
}

// Must be called directly after the failing system call, since another call in between could
// replace the thread's last error.
void CFile::ThrowLastError() const {
    DWORD dwErr = GetLastError();
    AfxThrowFileException(CFileException::OsErrorToException(static_cast<LONG>(dwErr)), static_cast<LONG>(dwErr),
                          m_strFileName);
}

// Fewer bytes than asked for is not an error here: the count is returned, and 0 for a nonzero
// request means the end of the file.
UINT CFile::Read(void* lpBuf, UINT nCount) {
    if (nCount == 0) return 0;
    DWORD nRead = 0;
    if (!ReadFile(m_hFile, lpBuf, nCount, &nRead, nullptr)) ThrowLastError();
    return nRead;
}

void CFile::Write(const void* lpBuf, UINT nCount) {
    if (nCount == 0) return;
    DWORD nWritten = 0;
    if (!WriteFile(m_hFile, lpBuf, nCount, &nWritten, nullptr)) ThrowLastError();
    // A short write without an error is a full disk to the framework.
    if (nWritten != nCount) AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

// Splits the 64-bit offset into the two halves SetFilePointer takes and joins the halves of the
// new position. An offset of 5 GiB (0x140000000) goes in as high 1 and low 0x40000000; -1 becomes
// -1 in both halves, so backward moves work.
ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom) {
    LONG nHigh = static_cast<LONG>(static_cast<ULONGLONG>(lOff) >> 32);
    // INVALID_SET_FILE_POINTER is 0xFFFFFFFF, which is also the valid low half of a position such
    // as 4 GiB - 1. Only the last error tells the two apart, so it has to be cleared beforehand.
    SetLastError(NO_ERROR);
    DWORD nLow = SetFilePointer(m_hFile, static_cast<LONG>(lOff & 0xffffffff), &nHigh, nFrom);
    if (nLow == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) ThrowLastError();
    // The high half goes through DWORD first so that widening it cannot spread a sign bit.
    return (static_cast<ULONGLONG>(static_cast<DWORD>(nHigh)) << 32) | nLow;
}

ULONGLONG CFile::GetLength() const {
    DWORD nHigh = 0;
    // The same ambiguity as in Seek: a file of 4 GiB - 1 bytes has a low half equal to
    // INVALID_FILE_SIZE.
    SetLastError(NO_ERROR);
    DWORD nLow = GetFileSize(m_hFile, &nHigh);
    if (nLow == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) ThrowLastError();
    return (static_cast<ULONGLONG>(nHigh) << 32) | nLow;
}

// SetEndOfFile cuts or extends at the current position, hence the Seek first. The position is left
// at the new end, so callers that need the old one must save it.
void CFile::SetLength(ULONGLONG dwNewLen) {
    Seek(static_cast<LONGLONG>(dwNewLen), begin);
    if (!SetEndOfFile(m_hFile)) ThrowLastError();
}

ULONGLONG CFile::GetPosition() const {
    LONG nHigh = 0;
    SetLastError(NO_ERROR);
    DWORD nLow = SetFilePointer(m_hFile, 0, &nHigh, FILE_CURRENT);
    if (nLow == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) ThrowLastError();
    return (static_cast<ULONGLONG>(static_cast<DWORD>(nHigh)) << 32) | nLow;
}

void CFile::Flush() {
    if (m_hFile == hFileNull) return;
    if (!FlushFileBuffers(m_hFile)) ThrowLastError();
}

// The object is reset before any throw, so after a failed close it counts as closed and the
// destructor will not try the handle again. The name is copied first because the exception still
// needs it after the member is emptied.
void CFile::Close() {
    BOOL bOk = TRUE;
    if (m_hFile != hFileNull) bOk = CloseHandle(m_hFile);
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    if (!bOk) {
        DWORD dwErr = GetLastError();
        CString strName = m_strFileName;
        m_strFileName.Empty();
        AfxThrowFileException(CFileException::OsErrorToException(static_cast<LONG>(dwErr)), static_cast<LONG>(dwErr),
                              strName);
    }
    m_strFileName.Empty();
}

void CFile::Abort() {
    if (m_hFile != hFileNull) CloseHandle(m_hFile);
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
}

// Keeps the position after the last separator seen: "/a/b.txt" gives "b.txt", a name without
// separators comes back whole, and one ending in a separator gives an empty string.
CString CFile::GetFileName() const {
    const char* psz = m_strFileName.GetString();
    const char* pszName = psz;
    for (const char* p = psz; *p; ++p) {
        if (plat::detail::IsPathSep(*p)) pszName = p + 1;
    }
    return CString(pszName);
}

CString CFile::GetFileTitle() const {
    CString strName = GetFileName();
    int nDot = strName.ReverseFind('.');
    // A dot in first place does not start an extension: ".profile" stays whole, while "a.tar.gz"
    // becomes "a.tar".
    return nDot > 0 ? strName.Left(nDot) : strName;
}

namespace {

BYTE AttributeOf(const plat::FileStat& st) {
    if (st.bDirectory) return CFile::directory;
    return static_cast<BYTE>(CFile::archive | (st.bReadOnly ? CFile::readOnly : 0));
}

// Rounds down rather than toward zero, so times before 1970 land in the right second: -1500000000
// ns divides to -1 with a negative remainder and becomes -2.
std::time_t Seconds(std::int64_t nNs) {
    std::int64_t nSec = nNs / 1000000000LL;
    if (nNs % 1000000000LL < 0) --nSec;
    return static_cast<std::time_t>(nSec);
}

void FillTimes(const plat::FileStat& st, CFileStatus& rStatus) {
    rStatus.m_ctime = CTime(Seconds(st.nCtimeNs));
    rStatus.m_mtime = CTime(Seconds(st.nMtimeNs));
    rStatus.m_atime = CTime(Seconds(st.nAtimeNs));
    rStatus.m_size = st.nSize;
    rStatus.m_attribute = AttributeOf(st);
}


}  // namespace

BOOL CFile::GetStatus(CFileStatus& rStatus) const {
    plat::FileStat st;
    if (m_hFile == hFileNull || m_strFileName.GetLength() >= MAX_PATH ||
        plat::CurrentFileSystem().Stat(m_strFileName, &st) != ERROR_SUCCESS) {
        return FALSE;
    }
    FillTimes(st, rStatus);
    (void)plat::CopyRefusing(rStatus.m_szFullName, m_strFileName);
    return TRUE;
}

// The full name is filled in before the file is looked up, so it is there even when FALSE is
// returned for a file that cannot be found. The times, size and attribute are set only on success.
BOOL CFile::GetStatus(LPCSTR lpszFileName, CFileStatus& rStatus) {
    if (!lpszFileName) return FALSE;
    char szFull[MAX_PATH + 1];
    DWORD n = GetFullPathNameA(lpszFileName, sizeof szFull, szFull, nullptr);
    if (n == 0 || n >= MAX_PATH) {
        rStatus.m_szFullName[0] = 0;
        return FALSE;
    }
    (void)plat::CopyRefusing(rStatus.m_szFullName, szFull);
    plat::FileStat st;
    if (plat::CurrentFileSystem().Stat(lpszFileName, &st) != ERROR_SUCCESS) return FALSE;
    FillTimes(st, rStatus);
    return TRUE;
}

void CFile::Rename(LPCSTR lpszOldName, LPCSTR lpszNewName) {
    if (!MoveFileA(lpszOldName, lpszNewName)) CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), lpszOldName);
}

void CFile::Remove(LPCSTR lpszFileName) {
    if (!DeleteFileA(lpszFileName)) CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), lpszFileName);
}

namespace {

// A whole-file buffer of many MiB comes from the C library as a mapping of
// its own, which goes back to the system when it is freed; the next one is
// fresh memory again, which the kernel clears page by page before the first
// write (on a virtual machine more than the read of the file costs). Taken
// from the heap and kept there when freed, the memory of one step's buffer
// serves the next step's, already mapped and never cleared again.
const bool g_bHeapKeepsLargeBuffers = [] {
    // 512 << 20 is 536870912, which still fits the int that mallopt takes; 2048 << 20 would not.
    constexpr int kLargest = 512 << 20;
    mallopt(M_MMAP_THRESHOLD, kLargest);
    mallopt(M_TRIM_THRESHOLD, kLargest);
    return true;
}();

}  // namespace

namespace plat {

// Only an optimisation hint: a small or null buffer is skipped, and the result of madvise is
// ignored because the buffer works the same without it.
void PrepareLargeBuffer(void* pBuffer, std::size_t nSize) {
    // Below this the page faults cost less than the advice.
    constexpr std::size_t kLarge = 4u << 20;
    if (!pBuffer || nSize < kLarge) return;
    const auto nPage = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    // madvise needs a page-aligned start, so the start is rounded up and the end down, leaving
    // whole pages inside the buffer. With 4096-byte pages, a 0x400000-byte buffer at 0x10010 gives
    // 0x11000 to 0x410000. The masks rely on the page size being a power of two.
    const auto nBegin = (reinterpret_cast<std::uintptr_t>(pBuffer) + nPage - 1) & ~(nPage - 1);
    const auto nEnd = (reinterpret_cast<std::uintptr_t>(pBuffer) + nSize) & ~(nPage - 1);
    if (nEnd <= nBegin) return;
    void* pPages = reinterpret_cast<void*>(nBegin);
    const std::size_t nLength = nEnd - nBegin;
    // Large pages where the system hands them out on request: a fault per
    // 2 MiB instead of per 4 KiB. The advice changes no byte, and a system
    // without large pages ignores it.
    madvise(pPages, nLength, MADV_HUGEPAGE);
}

}  // namespace plat
