/*
 * Turns system error codes and CFileException objects into the reason text of the archive's
 * failure messages. The StepFailed forms put the failed step in front of what SystemText gives,
 * and StepFailure wraps the same text in a failed status.
 */
#include "ArchiveErrors.h"

#include "platform/cfile.h"
#include "platform/wholefile.h"
#include "platform/winerror.h"

namespace kw53crp {

CString SystemText(DWORD dwError) { return CString(plat::DescribeError(dwError)); }

CString SystemText(const CFileException* pError) {
    // Without an exception object there is no cause to read, so a write fault is reported and the
    // message still carries a reason.
    if (pError == nullptr) return SystemText(static_cast<DWORD>(ERROR_WRITE_FAULT));
    // The system's own code is more exact than the cause, so it is used whenever it is above zero.
    if (pError->m_lOsError > 0) return SystemText(static_cast<DWORD>(pError->m_lOsError));
    // A short write or read carries no system code, only its cause.
    switch (pError->m_cause) {
        case CFileException::fileNotFound: return SystemText(static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
        case CFileException::badPath: return SystemText(static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
        case CFileException::accessDenied: return SystemText(static_cast<DWORD>(ERROR_ACCESS_DENIED));
        case CFileException::sharingViolation: return SystemText(static_cast<DWORD>(ERROR_SHARING_VIOLATION));
        case CFileException::lockViolation: return SystemText(static_cast<DWORD>(ERROR_LOCK_VIOLATION));
        case CFileException::diskFull: return SystemText(static_cast<DWORD>(ERROR_DISK_FULL));
        case CFileException::endOfFile: return SystemText(static_cast<DWORD>(ERROR_HANDLE_EOF));
        case CFileException::hardIO: return SystemText(static_cast<DWORD>(ERROR_WRITE_FAULT));
        // Causes with no matching system code get this fixed text.
        default: return CString("file error");
    }
}

// Gives "step: reason", with strWhat as the step.
CString StepFailed(const CString& strWhat, DWORD dwError) { return strWhat + ": " + SystemText(dwError); }

CString StepFailed(const CString& strWhat, const CFileException* pError) {
    return strWhat + ": " + SystemText(pError);
}

plat::Status StepFailure(const CString& strWhat, DWORD dwError) {
    return plat::Status::Failed(StepFailed(strWhat, dwError));
}

}  // namespace kw53crp
