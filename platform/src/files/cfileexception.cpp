/*
 * Implements the framework's exception objects and the mapping from system errors to file causes.
 * The two Throw functions translate a Windows error code or an errno value into a cause and pass
 * both to AfxThrowFileException, which throws a heap object by pointer. The catcher reads the
 * cause or asks GetErrorMessage for a text, then calls Delete.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/cfile.h"
#include "platform/winerror.h"

CException::~CException() = default;

void CException::Delete() {
    // Frees the object only if it is marked for it; after that the pointer must not be used.
    if (m_bAutoDelete) delete this;
}

BOOL CException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    if (pnHelpContext) *pnHelpContext = 0;
    // The base class has no text, but leaves an empty string so that a caller ignoring the result
    // prints nothing.
    if (lpszError && nMaxError > 0) lpszError[0] = 0;
    return FALSE;
}

CFileException::CFileException(int cause, LONG lOsError, LPCSTR lpszArchiveName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszArchiveName ? lpszArchiveName : "") {}

CFileException::~CFileException() = default;

BOOL CFileException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    if (pnHelpContext) *pnHelpContext = 0;
    if (!lpszError || nMaxError == 0) return FALSE;
    // Indexed by m_cause, so the order must follow the enum from none to endOfFile. Each text
    // needs exactly one %s for the name.
    static const char* const s_apszText[] = {
        "No error occurred while accessing %s.",
        "An unexpected error occurred while accessing %s.",
        "%s was not found.",
        "%s contains an invalid path.",
        "%s could not be opened because there are too many open files.",
        "Access to %s was denied.",
        "An invalid file handle was used for %s.",
        "%s could not be removed because it is the current folder.",
        "%s could not be created because the folder is full.",
        "Seek failed on %s.",
        "A hardware I/O error was reported while accessing %s.",
        "A sharing violation occurred while accessing %s.",
        "A locking violation occurred while accessing %s.",
        "The disk is full while accessing %s.",
        "An attempt was made to access %s past its end.",
    };
    // A cause outside the table is shown as genericException instead of indexing past the end.
    int nCause = (m_cause >= none && m_cause <= endOfFile) ? m_cause : genericException;
    const char* pszName = m_strFileName.IsEmpty() ? "an unnamed file" : m_strFileName.GetString();
    // A text that does not fit is cut to nMaxError - 1 characters and still terminated; the result
    // is TRUE all the same.
    std::snprintf(lpszError, nMaxError, s_apszText[nCause], pszName);
    return TRUE;
}

int CFileException::OsErrorToException(LONG lOsError) {
    switch (lOsError) {
    case 0: return none;
    case ERROR_FILE_NOT_FOUND: return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY: return badPath;
    case ERROR_TOO_MANY_OPEN_FILES: return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_FILE_EXISTS:
    // A file that already exists counts as denied access, since the causes used here have none for
    // it; m_lOsError keeps the exact code.
    case ERROR_ALREADY_EXISTS: return accessDenied;
    case ERROR_INVALID_HANDLE: return invalidFile;
    case ERROR_CURRENT_DIRECTORY: return removeCurrentDir;
    case ERROR_NO_MORE_FILES: return directoryFull;
    case ERROR_SEEK:
    case ERROR_NEGATIVE_SEEK: return badSeek;
    case ERROR_WRITE_FAULT:
    case ERROR_READ_FAULT:
    case ERROR_GEN_FAILURE: return hardIO;
    case ERROR_SHARING_VIOLATION: return sharingViolation;
    case ERROR_LOCK_VIOLATION: return lockViolation;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return diskFull;
    case ERROR_HANDLE_EOF: return endOfFile;
    default: return genericException;
    }
}

// The errno counterpart of OsErrorToException. The numbers differ between the two sets, so a value
// must go to the function for its own kind.
int CFileException::ErrnoToException(int nErrno) {
    switch (nErrno) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EEXIST:
    case EISDIR: return accessDenied;
    case EBADF: return invalidFile;
    case EIO: return hardIO;
    case ENOSPC:
    case EDQUOT: return diskFull;
    default: return genericException;
    }
}

void CFileException::ThrowOsError(LONG lOsError, LPCSTR lpszFileName) {
    if (lOsError != 0) AfxThrowFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

void CFileException::ThrowErrno(int nErrno, LPCSTR lpszFileName) {
    // m_lOsError then holds the errno value, not a Windows code: ENOSPC gives cause diskFull with
    // the number of ENOSPC. An errno of 0 returns without throwing.
    if (nErrno != 0) AfxThrowFileException(ErrnoToException(nErrno), nErrno, lpszFileName);
}

void AfxThrowFileException(int cause, LONG lOsError, LPCSTR lpszFileName) {
    // Thrown by pointer, so handlers must catch CFileException* or a base pointer and release it
    // with Delete. It throws for every cause, none included.
    throw new CFileException(cause, lOsError, lpszFileName);
}
