// What an import or a merge changed in a program file, told from what the
// host keeps of the file before the operation: not its bytes (a large file
// 4 would double the command's memory) but a digest of the whole file and
// of every record line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kw53host {

struct FileDigest {
    bool bExists = false;               // a regular file that could be read
    std::uint64_t nSize = 0;
    std::uint64_t nWhole = 0;           // digest of all the bytes
    std::vector<std::uint64_t> records; // digest of each record line (a line that begins with a digit)
    std::vector<std::int32_t> numbers;  // its record number
};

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

}  // namespace kw53host
