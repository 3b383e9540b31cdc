/*
 * Hands progress reports to the one receiver registered for the whole program; with none
 * registered, a report does nothing.
 */
#include "KW53crp/CArchiveProgress.h"

namespace {

CArchiveProgress*& Receiver() {
    static CArchiveProgress* s_pReceiver = nullptr;
    return s_pReceiver;
}

}  // namespace

CArchiveProgress::~CArchiveProgress() = default;

// Gives back the receiver it replaces, so a caller can restore it afterwards; null switches
// reporting off.
CArchiveProgress* CArchiveProgress::Set(CArchiveProgress* pReceiver) {
    CArchiveProgress* pBefore = Receiver();
    Receiver() = pReceiver;
    return pBefore;
}

void CArchiveProgress::Report(const char* pszStep, const char* pszFile, long long nDone, long long nTotal) {
    if (CArchiveProgress* p = Receiver()) p->OnProgress(pszStep ? pszStep : "", pszFile ? pszFile : "", nDone, nTotal);
}
