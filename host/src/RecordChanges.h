// What an import or a merge changed in a program file, told from digests of
// the file (of the whole file and of every record line, not its bytes: a
// large file 4 would double the command's memory): those the operation
// kept of what it read and wrote, or the host's own of the file on disk.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "KW53txt/PgmFileDigest.h"

namespace kw53host {

// The digests the libraries keep of what an import read and wrote, the
// same as the host's own of a file (bExists: a regular file that could be read).
using FileDigest = PGMFILE_DIGEST;

// Reads path (when it can) and digests it.
FileDigest DigestFile(const std::string& path);
FileDigest DigestBytes(const std::string& bytes);

// Whether the two are the same bytes (or both missing).
bool SameFile(const FileDigest& before, const FileDigest& after);

struct RecordChanges {
    long long nBefore = 0;             // record lines before
    long long nAfter = 0;              // record lines after
    std::vector<long long> changed;    // numbers of the records that differ (or came or went)
};

// The record lines of both versions, the i-th against the i-th.
RecordChanges CompareRecords(const FileDigest& before, const FileDigest& after);

// "no record changed", "1 of 200 records changed (record 1)",
// "12 of 200 records changed (records 1, 2, ... 10 and 2 more)"; and the
// count before when it differs.
std::string DescribeChanges(const RecordChanges& changes);

// After a failed operation: "FILE004P.TXT is as it was", "... still does
// not exist", or "... was changed: " and what changed.
std::string DescribeStateAfterFailure(const std::string& name, const FileDigest& before, const FileDigest& after);
// The same from what the operation read of the file before it changed
// anything; one that read nothing did not get to the file, which is then
// taken as it is now.
std::string DescribeStateAfterFailure(const std::string& name, const TARGET_DIGESTS& read,
                                      const FileDigest& after);

}  // namespace kw53host
