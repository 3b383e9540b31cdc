// CTextFileWriter: writes records in the row form of a program file: the
// first field bare, every further field after a comma between double
// quotation marks, CR LF; nothing padded, trimmed or escaped.
//
// Callers may rely on: the output reaches its path only on a successful
// Commit (it is written to a temporary file beside it and renamed into
// place in one step), so a failed or abandoned conversion never leaves a
// half-written file under that name, and an existing file there stays
// whole until then. Close (or the destructor) without a successful Commit
// removes the temporary file. Writes are buffered: a failing write may be
// reported by a later WriteRecord or WriteBytes, at the latest by Commit,
// and once one failed every later write and Commit fail too.
#pragma once

#include <cstddef>

#include "platform/atomicfile.h"
#include "platform/cobject.h"
#include "platform/cstring.h"
#include "platform/status.h"

class CTextFileWriter {
public:
    CTextFileWriter();
    CTextFileWriter(const CTextFileWriter&) = delete;
    CTextFileWriter& operator=(const CTextFileWriter&) = delete;
    virtual ~CTextFileWriter();

    // Failed with the key's text, the path and what the system said.
    // Closes (abandons) a file still open. A work file (one its operation
    // deletes again) is committed without a flush to disk.
    plat::Status Open(const char* path, plat::Durability durability = plat::Durability::kKept);
    // Failed when a write failed or no file is open.
    plat::Status WriteRecord(const CStringArray& fields);
    // Our addition: writes raw bytes as they are (the preamble lines a data
    // file keeps); failed as WriteRecord.
    plat::Status WriteBytes(const char* pBytes, unsigned long nLength);
    // Our addition: done when everything written is in place at the path
    // (replacing a file there); failed when a write or the rename failed,
    // and then the path is as it was. The file is finished either way:
    // later writes fail (with the first failure's why) until the next Open.
    plat::Status Commit();
    // Without a successful Commit the output is abandoned.
    void Close();

private:
    // The open output (a private record of the atomic writer and its
    // buffer), or null.
    void* m_pFile;

    plat::Status Append(const char* pBytes, std::size_t nLength);
    plat::Status Flush();
    // The output finished for good with strWhy.
    plat::Status Failed(const CString& strWhy);
    // For a write after the output finished (or with none open).
    plat::Status Finished() const;
};
