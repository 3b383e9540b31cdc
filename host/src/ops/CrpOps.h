// CRP and CRZ files: the register programming data of a store saved as a
// CRP file (or a CRZ file, with program file 4 limited to a range of
// records), a CRP file opened into the store (or only held against it),
// and a look into such a file.
//
// The document classes answer 1 or 0 and say why in GetErrorText; the
// operations tell per program file what was done, from the store's MAINTE
// folder as it was saved or as the open left it. They work on the active
// store alone (the document classes do): another store is refused as a
// bad request.
#pragma once

#include <string>
#include <vector>

#include "ArchiveSupport.h"
#include "CrpContents.h"
#include "ops/Operation.h"

namespace kw53host::ops {

// A program file of the archive list as it was saved.
struct SavedFile {
    std::string strName;
    RecordCount count;  // for file 4 of a CRZ file: the records of the range
    long long nAllRecords = -1;  // file 4 of a CRZ file: the records the store's file has; else -1
};

struct CrpSaveResult : OpResult {
    std::string strSide;
    std::string strTarget;
    long long nBytes = 0;  // the size of the file saved
    std::vector<SavedFile> files;
};

struct CrpSaveRequest {
    int nStoreNo = 0;  // 0, or the active store
    // The file saved. With bDialog the save dialog is answered with
    // strAnswer (strTarget is what the dialog makes of it, ".crp" added),
    // and an existing file is replaced only after the overwrite question;
    // without it the file is saved as strTarget, replaced without a
    // question.
    std::string strTarget;
    bool bDialog = false;
    std::string strAnswer;
};
CrpSaveResult SaveCrp(const OpSession& session, const CrpSaveRequest& request);

struct CrzSaveRequest {
    int nStoreNo = 0;
    std::string strTarget;
    int nFirst = 1;  // the records of file 4, nFirst to nLast
    int nLast = 1;
};
CrpSaveResult SaveCrz(const OpSession& session, const CrzSaveRequest& request);

enum class OpenedState {
    Added,
    Unchanged,
    Replaced,
    RecordsLost,  // dry run: replaced with a file that lacks records MAINTE has
    Gone,         // MAINTE had it and the open removed it
    NotCarried,   // dry run: the file does not carry it, and MAINTE keeps it
};

struct OpenedFile {
    std::string strName;
    OpenedState state = OpenedState::Unchanged;
    RecordCount count;   // as the open leaves it (or would)
    RecordCount before;  // RecordsLost: as MAINTE holds it
    long long nRecordsChanged = -1;  // dry run, Replaced: the record lines that differ
};

struct CrpOpenRequest {
    int nStoreNo = 0;  // 0, or the active store
    std::string strPath;
    // Only restore the file into a private folder and hold it against
    // MAINTE; nothing of the store is written.
    bool bDryRun = false;
};
struct CrpOpenResult : OpResult {
    std::string strSide;
    std::string strMainte;
    bool bOpened = false;  // the open (or the dry run) got as far as the files
    std::vector<OpenedFile> files;  // in MAINTE's order, the files gone (or not carried) last
};
CrpOpenResult OpenCrp(const OpSession& session, const CrpOpenRequest& request);

struct CrpInfoResult : OpResult {
    long long nFileSize = -1;
    CrpContents contents;  // the machine members when contents.bMachineKnown, the files when restored
};
CrpInfoResult CrpInfo(const OpSession& session, const std::string& strPath);

}  // namespace kw53host::ops
