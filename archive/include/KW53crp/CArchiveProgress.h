// CArchiveProgress: how a long archive operation tells the host how far it
// is (our addition; the host shows it, on a terminal only).
//
// One receiver for the whole process, set by the host before it calls an
// archive operation; every archive object reports to it. Everything runs on
// the host's thread, so no lock is taken. A receiver must not call back into
// the archive, and whatever it does, the operation goes on.
#pragma once

#include "KW53crp/KW53crpExport.h"

class KW53CRP_API CArchiveProgress {
public:
    CArchiveProgress() = default;
    CArchiveProgress(const CArchiveProgress&) = delete;
    CArchiveProgress& operator=(const CArchiveProgress&) = delete;
    virtual ~CArchiveProgress();

    // pszStep: what runs ("pack", "convert", "unpack", "check"); pszFile:
    // the program file being worked on (its name, or an empty text); nDone of
    // nTotal: files of the operation, or records of a large file (nTotal 0
    // when unknown). Called at the start and end of each file, and every few
    // thousand records inside a large one.
    virtual void OnProgress(const char* pszStep, const char* pszFile, long long nDone, long long nTotal) = 0;

    // Makes pReceiver the receiver (null: none) and gives back the one before.
    static CArchiveProgress* Set(CArchiveProgress* pReceiver);
    // Passes a report on to the receiver, if there is one.
    static void Report(const char* pszStep, const char* pszFile, long long nDone, long long nTotal);
};
