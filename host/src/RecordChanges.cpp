#include "RecordChanges.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <functional>
#include <string_view>

#include "FileReasons.h"

namespace kw53host {
namespace {

constexpr std::size_t kNumbersShown = 10;

std::uint64_t Digest(std::string_view bytes) {
    return static_cast<std::uint64_t>(std::hash<std::string_view>()(bytes));
}

// The number a record line begins with, of at most 9 digits.
std::int32_t RecordNumber(std::string_view line) {
    std::int32_t number = 0;
    std::from_chars(line.data(), line.data() + std::min<std::size_t>(line.size(), 9), number);
    return number;
}

// The digests of the lines between CR LFs, taken a chunk at a time: a
// line cut by a chunk's end waits in m_strCarry for its rest.
class CDigester {
public:
    CDigester() { m_digest.bExists = true; }

    void Take(std::string_view chunk) {
        m_digest.nSize += chunk.size();
        std::size_t pos = 0;
        if (!m_strCarry.empty() && m_strCarry.back() == '\r' && chunk.starts_with('\n')) {
            m_strCarry.pop_back();
            EndLine(m_strCarry);
            m_strCarry.clear();
            pos = 1;
        }
        for (std::size_t end; (end = chunk.find("\r\n", pos)) != std::string_view::npos; pos = end + 2) {
            if (m_strCarry.empty()) {
                EndLine(chunk.substr(pos, end - pos));
            } else {
                m_strCarry.append(chunk.substr(pos, end - pos));
                EndLine(m_strCarry);
                m_strCarry.clear();
            }
        }
        m_strCarry.append(chunk.substr(pos));
    }

    FileDigest Finish() {
        if (!m_strCarry.empty()) EndLine(m_strCarry);
        return std::move(m_digest);
    }

private:
    // Every line counts in the whole file's digest, in its order; the
    // lines and the size tell the bytes apart as a digest of them would.
    void EndLine(std::string_view line) {
        const std::uint64_t nLine = Digest(line);
        m_digest.nWhole = (m_digest.nWhole ^ nLine) * 0x100000001b3u + line.size();
        if (line.empty() || !std::isdigit(static_cast<unsigned char>(line[0]))) return;
        m_digest.records.push_back(nLine);
        m_digest.numbers.push_back(RecordNumber(line));
    }

    FileDigest m_digest;
    std::string m_strCarry;
};

}  // namespace

FileDigest DigestBytes(const std::string& bytes) {
    CDigester digester;
    digester.Take(bytes);
    return digester.Finish();
}

FileDigest DigestFile(const std::string& path) {
    CDigester digester;
    if (!ReadRegularFileInChunks(path, [&](std::string_view chunk) { digester.Take(chunk); })) {
        return FileDigest();
    }
    return digester.Finish();
}

bool SameFile(const FileDigest& before, const FileDigest& after) {
    if (before.bExists != after.bExists) return false;
    return !before.bExists || (before.nSize == after.nSize && before.nWhole == after.nWhole);
}

RecordChanges CompareRecords(const FileDigest& before, const FileDigest& after) {
    RecordChanges changes;
    changes.nBefore = static_cast<long long>(before.records.size());
    changes.nAfter = static_cast<long long>(after.records.size());
    const std::size_t n = std::max(before.records.size(), after.records.size());
    for (std::size_t i = 0; i < n; ++i) {
        const bool inBefore = i < before.records.size();
        const bool inAfter = i < after.records.size();
        if (inBefore && inAfter && before.records[i] == after.records[i]) continue;
        changes.changed.push_back(inAfter ? after.numbers[i] : before.numbers[i]);
    }
    return changes;
}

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
    if (SameFile(before, after)) return before.bExists ? name + " is as it was" : name + " still does not exist";
    if (!after.bExists) return name + " is gone";
    if (!before.bExists) return name + " was made";
    const RecordChanges changes = CompareRecords(before, after);
    return name + " was changed: " +
           (changes.changed.empty() ? std::string("its records are the same, other lines differ")
                                    : DescribeChanges(changes));
}

}  // namespace kw53host
