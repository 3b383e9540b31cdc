// Words for the archive's error reports: what the system said about a file
// step, as a short phrase ("disk full", "permission denied").
#pragma once

#include "platform/cstring.h"
#include "platform/status.h"
#include "platform/wintypes.h"

class CFileException;

namespace kw53crp {

// The phrase for a Win32 error of the file layer.
CString SystemText(DWORD dwError);
// The phrase for what a file class threw.
CString SystemText(const CFileException* pError);
// "what: phrase", the shape of every file step's report.
CString StepFailed(const CString& strWhat, DWORD dwError);
CString StepFailed(const CString& strWhat, const CFileException* pError);
// The same report as a failed step's Status.
plat::Status StepFailure(const CString& strWhat, DWORD dwError);

}  // namespace kw53crp
