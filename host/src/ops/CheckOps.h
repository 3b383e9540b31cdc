// The check before one program file is read over another, and what the
// program file reader finds in a file.
#pragma once

#include <string>

#include "ops/Operation.h"

namespace kw53host::ops {

struct ReadOverRequest {
    int nStoreNo = 0;  // 0: the active store
    bool bOes = false;
    int nFileNo = 0;
    std::string strFirst;   // the store's program file
    std::string strSecond;  // the file to read over it
};

// Ok when the check lets the second be read over the first; the library
// only warns about different first lines (bHeadersDiffer), which the front
// end may make a refusal.
struct ReadOverResult : OpResult {
    bool bHeadersDiffer = false;
};
ReadOverResult CheckReadOver(const OpSession& session, const ReadOverRequest& request);

// "SECOND may be read over FIRST", "... may not ...": the direction, said
// the same way in the help, the README and the reasons.
std::string ReadOver(const std::string& strSecond, const std::string& strFirst, bool bMay);

struct PgmFileLayout : OpResult {
    long long nFileSize = 0;
    long long nPreambleLines = 0;
    long long nDataOffset = 0;
    long long nRecordLength = 0;
    long long nRecordCount = 0;
    long long nFieldCount = 0;
    long long nNumberWidth = 0;
};
PgmFileLayout PgmFileInfo(const OpSession& session, const std::string& strPath);

}  // namespace kw53host::ops
