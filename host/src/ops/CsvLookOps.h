// What the CSV parser reads from a file, and which program files the file
// list dialog offers. Both only look. They need the outside libraries
// alone.
#pragma once

#include <string>
#include <vector>

#include "ops/Operation.h"

namespace kw53host::ops {

// Where the records of a dump go as they are read: a file of millions of
// records is never held whole.
class CsvRecordSink {
public:
    virtual ~CsvRecordSink() = default;
    // Which encoding the parser reads the file in, as it names it; told
    // before the first record.
    virtual void OnEncoding(const std::string& strEncoding) = 0;
    // One record as a JSON array of strings, in UTF-8.
    virtual void OnRecord(const std::string& strJson) = 0;
};

// Fails with the line and column of a malformed record (the records before
// it have gone to the sink).
OpResult DumpCsv(const OpSession& session, const std::string& strPath, CsvRecordSink& sink);

struct OfferedFile {
    int nFileNo = 0;
    std::string strTitle;  // as the dialog shows it
};

struct CsvFilesResult : OpResult {
    std::string strSide;
    std::string strModel;
    bool bCounted = false;  // the list could be read, and nCount is its length
    int nCount = 0;
    std::vector<OfferedFile> files;  // up to an entry that could not be read
};
// The files the file list dialog offers for export, or with bImport for
// import, of the active store's side.
CsvFilesResult OfferedCsvFiles(const OpSession& session, bool bImport, bool bOes);

}  // namespace kw53host::ops
