// What an import or a merge changed in a program file: its record lines
// before and after, compared line by line.
#pragma once

#include <string>
#include <vector>

namespace kw53host {

struct RecordChanges {
    long long nBefore = 0;             // record lines before
    long long nAfter = 0;              // record lines after
    std::vector<long long> changed;    // numbers of the records that differ (or came or went)
};

// The record lines (those that begin with a digit) of both versions, the
// i-th against the i-th.
RecordChanges CompareRecords(const std::string& before, const std::string& after);

// "no record changed", "1 of 200 records changed (record 1)",
// "12 of 200 records changed (records 1, 2, ... 10 and 2 more)"; and the
// count before when it differs.
std::string DescribeChanges(const RecordChanges& changes);

}  // namespace kw53host
