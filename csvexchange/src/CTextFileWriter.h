// CTextFileWriter: writes records in the row form of a program file: the
// first field bare, every further field after a comma between double
// quotation marks, CR LF; nothing padded, trimmed or escaped.
//
// Callers may rely on: the output reaches its path only on a successful
// Close (it is written beside it and renamed into place), so a failed or
// abandoned conversion never leaves a half-written file under that name.
#pragma once

#include "platform/cobject.h"
#include "platform/cstring.h"

class CStdioFile;

class CTextFileWriter {
public:
    CTextFileWriter();
    CTextFileWriter(const CTextFileWriter&) = delete;
    CTextFileWriter& operator=(const CTextFileWriter&) = delete;
    virtual ~CTextFileWriter();

    // 1, or 0 with the error text set.
    int Open(const char* path);
    // 1, or 0 when a write failed.
    int WriteRecord(const CStringArray& fields);
    // Our addition: writes raw bytes (the preamble lines a data file keeps).
    int WriteBytes(const char* pBytes, unsigned long nLength);
    // Our addition: 1 when everything written is in place at the path; 0
    // (error text set) when finishing the file failed.
    int Commit();
    // Without a successful Commit the output is abandoned.
    void Close();
    CString GetErrorText() const;

private:
    void* m_pFile;
    CString m_strError;
};
