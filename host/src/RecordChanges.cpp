#include "RecordChanges.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace kw53host {
namespace {

constexpr std::size_t kNumbersShown = 10;

std::vector<std::string_view> RecordLines(const std::string& bytes) {
    std::vector<std::string_view> lines;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find("\r\n", pos);
        if (end == std::string::npos) end = bytes.size();
        if (std::isdigit(static_cast<unsigned char>(bytes[pos]))) lines.emplace_back(bytes.data() + pos, end - pos);
        pos = end + 2;
    }
    return lines;
}

long long RecordNumber(std::string_view line, long long fallback) {
    long long number = 0;
    std::size_t i = 0;
    for (; i < line.size() && i < 18 && std::isdigit(static_cast<unsigned char>(line[i])); ++i) {
        number = number * 10 + (line[i] - '0');
    }
    return i == 0 ? fallback : number;
}

}  // namespace

RecordChanges CompareRecords(const std::string& before, const std::string& after) {
    const std::vector<std::string_view> old = RecordLines(before);
    const std::vector<std::string_view> now = RecordLines(after);
    RecordChanges changes;
    changes.nBefore = static_cast<long long>(old.size());
    changes.nAfter = static_cast<long long>(now.size());
    const std::size_t n = std::max(old.size(), now.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (i < old.size() && i < now.size() && old[i] == now[i]) continue;
        const std::string_view line = i < now.size() ? now[i] : old[i];
        changes.changed.push_back(RecordNumber(line, static_cast<long long>(i) + 1));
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

}  // namespace kw53host
