// The CSV exchange of a store's program files: a program file of the
// active store out to a CSV file, and a CSV file back into one.
//
// The libraries answer 1 or 0 and say why in GetErrorText; the operations
// hand the user the answers their requests carry for the dialogs (the file
// list, the range, the file dialog), check what the library reported (the
// export's copy as it went by, against the sizes on disk), and tell which
// records an import changed from the digests the import kept of file 4.
#pragma once

#include <string>
#include <vector>

#include "ArchiveSupport.h"
#include "CsvTargets.h"
#include "DialogAnswers.h"
#include "RecordChanges.h"
#include "ops/Operation.h"

namespace kw53host::ops {

struct CsvExportRequest {
    FileTarget target;  // the program file, or the file list's answer; its side
    // The save dialog's answer; empty: what the dialog proposes.
    std::string strFile;
};

struct CsvExportResult : OpResult {
    std::string strSide;
    std::string strName;     // FILEnnnP.TXT, or "no file" when the file list gave none
    std::string strCsv;      // the CSV file written
    RecordCount records;     // of the program file exported
    long long nBytes = 0;    // of the CSV file
    std::string strNextFolder;  // where the next export starts; empty: none remembered
};
CsvExportResult ExportCsv(const OpSession& session, const CsvExportRequest& request);

struct CsvImportRequest {
    FileTarget target;
    std::string strFile;  // the open dialog's answer; empty: what the dialog proposes
    ImportRange range = ImportRange::All;
    // The imported file converted to binary form, and the import undone
    // when that fails.
    bool bCheck = true;
};

// The error list of an import: its first lines, and its totals.
struct ErrorList {
    static constexpr int kLinesKept = 20;  // a file of another layout gives one for every record
    std::vector<std::string> lines;
    long long nLines = 0;
    int nErrors = 0;
    int nWarnings = 0;
};

struct CsvImportResult : OpResult {
    std::string strSide;
    std::string strName;  // FILEnnnP.TXT, or "no file"
    std::string strCsv;   // the CSV file read (as answered when the dialog gave none)
    RecordChanges changes;
    ErrorList errors;     // also after a failure
};
CsvImportResult ImportCsv(const OpSession& session, const CsvImportRequest& request);

}  // namespace kw53host::ops
