/*
 * Keeps one last-error code per thread, starting as ERROR_SUCCESS.
 */
#include "platform/winerror.h"

namespace {
thread_local DWORD t_dwLastError = ERROR_SUCCESS;
}  // namespace

DWORD GetLastError() { return t_dwLastError; }

void SetLastError(DWORD dwErrCode) { t_dwLastError = dwErrCode; }
