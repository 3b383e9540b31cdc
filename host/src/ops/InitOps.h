// The making of a data root: its store database, language texts and
// manual; with the sample, the sample models and stores. Running it again
// changes nothing that exists, except the language texts and the manual
// this kw53 ships: those are brought up to date, the file replaced kept
// beside it as NAME.old.
#pragma once

#include <string>
#include <vector>

#include "ops/Operation.h"

namespace kw53host::ops {

// A shipped file that replaced an older copy of the installation.
struct RefreshedFile {
    std::string strWhat;  // "language texts", "manual"
    std::string strPath;
    std::string strOld;   // where the file replaced is kept
};

struct DataRootResult : OpResult {
    bool bRootKnown = false;  // the database step ran: bMade and strRoot hold
    bool bMade = false;       // the store database was made (else it was there)
    std::string strRoot;
    std::vector<RefreshedFile> refreshed;
    int nCopied = 0;  // files installed
};

// The store database, the language texts and the manual from strSampleDir.
// Every path it would make is checked first (bSample: also those of the
// sample), so that a root too long leaves nothing behind.
DataRootResult InstallDataRoot(const OpSession& session, const std::string& strSampleDir, bool bSample);

struct SampleStoreDone {
    int nStoreNo = 0;
    std::string strName;
    bool bAdded = false;  // else it was there
    std::string strRegModel;
    std::string strOesModel;  // empty: none
};

enum class PluState { Untouched, Kept, Grown, Failed };

struct SampleResult : OpResult {
    int nModelsAdded = 0;
    bool bModelsCounted = false;
    int nCopied = 0;  // files installed, those of InstallDataRoot included
    std::vector<SampleStoreDone> stores;
    PluState plu = PluState::Untouched;
    std::string strPluLines;  // Failed: the lines the growing of file 4 wrote, whole (none when the write failed)
    bool bMadeActive = false;  // store 1 made the active store
};

// The sample models and stores, the default files and logos a store lacks,
// store 1's file 4 grown to nPluRecords records when it is new (0: left),
// store 1 active when no store is. nCopiedBefore: the count so far.
SampleResult InstallSample(const OpSession& session, const std::string& strSampleDir, int nPluRecords,
                           int nCopiedBefore);

}  // namespace kw53host::ops
