/*
 * Finds out what an operation did to a program file by comparing digests taken before and after
 * it, and puts the answer into words. DigestBytes and DigestFile make the digests, SameFile
 * compares whole files and CompareRecords goes record by record. The Describe functions build on
 * these for the messages, so the file's content need not be kept for the comparison.
 */
#include "RecordChanges.h"

#include <algorithm>
#include <string_view>

#include "FileReasons.h"

namespace kw53host {
namespace {

constexpr std::size_t kNumbersShown = 10;

}  // namespace

FileDigest DigestBytes(const std::string& bytes) { return CPgmFileDigester::Of(bytes); }

// A read that fails, even after some chunks, gives a fresh FileDigest rather than one of half the
// file.
FileDigest DigestFile(const std::string& path) {
    CPgmFileDigester digester;
    if (!ReadRegularFileInChunks(path, [&](std::string_view chunk) { digester.Take(chunk); })) {
        return FileDigest();
    }
    return digester.Finish();
}

// Two missing files are the same. For existing ones the whole content decides, so a change outside
// the records counts as well.
bool SameFile(const FileDigest& before, const FileDigest& after) {
    if (before.bExists != after.bExists) return false;
    return !before.bExists || (before.nSize == after.nSize && before.nWhole == after.nWhole);
}

// Compares by position, not by record number. With 3 records before and 5 after, the first 3
// equal, positions 4 and 5 are listed.
RecordChanges CompareRecords(const FileDigest& before, const FileDigest& after) {
    RecordChanges changes;
    changes.nBefore = static_cast<long long>(before.records.size());
    changes.nAfter = static_cast<long long>(after.records.size());
    const std::size_t n = std::max(before.records.size(), after.records.size());
    for (std::size_t i = 0; i < n; ++i) {
        const bool inBefore = i < before.records.size();
        const bool inAfter = i < after.records.size();
        if (inBefore && inAfter && before.records[i] == after.records[i]) continue;
        // Past the end of the new file the number has to come from the old one.
        changes.changed.push_back(inAfter ? after.numbers[i] : before.numbers[i]);
    }
    return changes;
}

// With 12 changed of 100 the first ten numbers are listed, followed by "and 2 more". The total is
// the count after the change; an old count that differs is added at the end.
std::string DescribeChanges(const RecordChanges& changes) {
    const std::size_t count = changes.changed.size();
    std::string text = count == 0 ? std::string("no record changed")
                                  : std::to_string(count) + " of " + std::to_string(changes.nAfter) +
                                        (changes.nAfter == 1 ? " record" : " records") + " changed";
    if (count > 0) {
        text += count == 1 ? " (record " : " (records ";
        for (std::size_t i = 0; i < count && i < kNumbersShown; ++i) {
            text += (i ? ", " : "") + std::to_string(changes.changed[i]);
        }
        if (count > kNumbersShown) text += " and " + std::to_string(count - kNumbersShown) + " more";
        text += ")";
    }
    if (changes.nBefore != changes.nAfter) text += "; " + std::to_string(changes.nBefore) + " records before";
    return text;
}

std::string DescribeStateAfterFailure(const std::string& name, const FileDigest& before, const FileDigest& after) {
    // The order matters: once the same, gone and made cases are out, both files exist and differ,
    // as the record comparison below expects.
    if (SameFile(before, after)) return before.bExists ? name + " is as it was" : name + " still does not exist";
    if (!after.bExists) return name + " is gone";
    if (!before.bExists) return name + " was made";
    const RecordChanges changes = CompareRecords(before, after);
    return name + " was changed: " +
           (changes.changed.empty() ? std::string("its records are the same, other lines differ")
                                    : DescribeChanges(changes));
}

std::string DescribeStateAfterFailure(const std::string& name, const TARGET_DIGESTS& read,
                                      const FileDigest& after) {
    // With no digest read beforehand, the file is compared with itself, so the text says it is as
    // it was or still does not exist.
    return DescribeStateAfterFailure(name, read.bRead ? read.before : after, after);
}

}  // namespace kw53host
