// CCsvImportTempFile: one temporary file of a CSV import (the converted
// records, the binary check file), with a unique name in the temporary
// folder, removed when the object goes, whatever way the import ends.
// Not copyable.
#pragma once

#include "platform/cstring.h"
#include "platform/status.h"

class CCsvImportTempFile {
public:
    // pszPrefix: the first three characters of the file's name ("SEC").
    explicit CCsvImportTempFile(const char* pszPrefix);
    CCsvImportTempFile(const CCsvImportTempFile&) = delete;
    CCsvImportTempFile& operator=(const CCsvImportTempFile&) = delete;
    ~CCsvImportTempFile();

    // Makes the file (empty).
    plat::Status Make();
    // The file's path; empty before Make.
    const char* GetPath() const { return m_szPath; }
    // 1 when the file is gone (or was never made).
    int Remove();

private:
    const char* m_pszPrefix;
    char m_szPath[261];
};

// Deletes a file; a delete that fails while the file is still there is
// tried once more, since a scanner or indexer may hold it for a moment.
// 1 when the file is gone.
int CsvImportRemoveFile(const char* pszPath);
