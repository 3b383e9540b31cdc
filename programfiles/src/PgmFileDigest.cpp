#include "KW53txt/PgmFileDigest.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <functional>
#include <utility>

namespace {

std::uint64_t Digest(std::string_view bytes) {
    return static_cast<std::uint64_t>(std::hash<std::string_view>()(bytes));
}

std::int32_t RecordNumber(std::string_view line) {
    std::int32_t number = 0;
    std::from_chars(line.data(), line.data() + std::min<std::size_t>(line.size(), 9), number);
    return number;
}

}  // namespace

CPgmFileDigester::CPgmFileDigester() { m_digest.bExists = true; }

void CPgmFileDigester::Take(std::string_view piece) {
    m_digest.nSize += piece.size();
    std::size_t pos = 0;
    if (!m_strCarry.empty() && m_strCarry.back() == '\r' && piece.starts_with('\n')) {
        m_strCarry.pop_back();
        EndLine(m_strCarry);
        m_strCarry.clear();
        pos = 1;
    }
    for (std::size_t end; (end = piece.find("\r\n", pos)) != std::string_view::npos; pos = end + 2) {
        if (m_strCarry.empty()) {
            EndLine(piece.substr(pos, end - pos));
        } else {
            m_strCarry.append(piece.substr(pos, end - pos));
            EndLine(m_strCarry);
            m_strCarry.clear();
        }
    }
    m_strCarry.append(piece.substr(pos));
}

PGMFILE_DIGEST CPgmFileDigester::Finish() {
    if (!m_strCarry.empty()) EndLine(m_strCarry);
    m_strCarry.clear();
    return std::move(m_digest);
}

// Every line counts in the whole file's digest, in its order; the lines and
// the size tell the bytes apart as a digest of them would.
void CPgmFileDigester::EndLine(std::string_view line) {
    const std::uint64_t nLine = Digest(line);
    m_digest.nWhole = (m_digest.nWhole ^ nLine) * 0x100000001b3u + line.size();
    if (line.empty() || !std::isdigit(static_cast<unsigned char>(line[0]))) return;
    m_digest.records.push_back(nLine);
    m_digest.numbers.push_back(RecordNumber(line));
}

PGMFILE_DIGEST CPgmFileDigester::Of(std::string_view bytes) {
    CPgmFileDigester digester;
    // Room for every line at once: grown step by step, the digests of a
    // large file would take fresh memory (which the kernel first clears)
    // of several times their size.
    std::size_t nLines = 1;
    const char* p = bytes.data();
    const char* const pEnd = p + bytes.size();
    while (p != pEnd && (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(pEnd - p))))) {
        ++nLines;
        ++p;
    }
    digester.m_digest.records.reserve(nLines);
    digester.m_digest.numbers.reserve(nLines);
    digester.Take(bytes);
    return digester.Finish();
}
