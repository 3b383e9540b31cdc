#include "platform/systemcause.h"
#include "platform/winerror.h"

namespace {
thread_local DWORD t_dwLastError = ERROR_SUCCESS;
// Beside the last error, as Windows keeps none: what the system said.
thread_local plat::SystemCause t_cause;
thread_local unsigned t_nCauseSerial = 0;
}  // namespace

DWORD GetLastError() { return t_dwLastError; }

void SetLastError(DWORD dwErrCode) {
    t_dwLastError = dwErrCode;
    // Another failure than the noted one came since: the note is not its cause.
    if (dwErrCode != ERROR_SUCCESS && dwErrCode != t_cause.dwError) t_cause = plat::SystemCause{};
}

namespace plat {

void NoteSystemCause(DWORD dwError, int nErrno, const char* pszCall, const std::string& strPath) noexcept {
    ++t_nCauseSerial;
    try {
        t_cause.dwError = dwError;
        t_cause.nErrno = nErrno;
        t_cause.strCall = pszCall ? pszCall : "";
        t_cause.strPath = strPath;
    } catch (...) {
        // No room for the words: rather none than another call's.
        t_cause.dwError = 0;
        t_cause.nErrno = 0;
    }
}

SystemCause LastSystemCause() { return t_cause; }

unsigned SystemCauseSerial() noexcept { return t_nCauseSerial; }

}  // namespace plat
