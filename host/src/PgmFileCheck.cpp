/*
 * Judges whether bytes are laid out as a program file and words the first fault found, in two ways
 * that must agree. DiagnosePgmBytes works on the whole content in memory, and ReadProgramFile runs
 * it before it lets the reader have the file. CPgmFileScan reaches the same verdict from chunks
 * cut at any point: Take is called in file order, Finish once at the end, and the Get methods are
 * asked after that. Between chunks it carries the state of the unfinished line, the first record's
 * place and the last bytes of the file, from which it also works out the record count.
 */
#include "PgmFileCheck.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "FileReasons.h"

namespace kw53host {
namespace {

// Used by the whole-content check; inside CPgmFileScan's methods the same name means the class's
// own private enum.
enum class LineEnd { CrLf, Lf, None };

struct Line {
    std::size_t nStart;
    std::size_t nBytes;  // with its line end
    LineEnd end;
};

// Cuts after each LF, so the lines follow one another without gaps and cover all bytes.
// "a\r\nb\nc" gives {0, 3, CrLf}, {3, 2, Lf} and {5, 1, None}; empty input gives no lines.
std::vector<Line> SplitLines(std::string_view bytes) {
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t lf = bytes.find('\n', start);
        if (lf == std::string_view::npos) {
            lines.push_back({start, bytes.size() - start, LineEnd::None});
            break;
        }
        // The test lf > start keeps the index from going below zero when the first byte is an LF,
        // and holds the CR to the same line.
        const bool cr = lf > start && bytes[lf - 1] == '\r';
        lines.push_back({start, lf + 1 - start, cr ? LineEnd::CrLf : LineEnd::Lf});
        start = lf + 1;
    }
    return lines;
}

// A record line begins with the record number 1 in 4, 5 or 6 digits.
bool IsFirstRecord(std::string_view line) {
    // All three widths are needed, since "00001" does not begin with "0001". A line shorter than
    // the number just compares unequal.
    return line.substr(0, 4) == "0001" || line.substr(0, 5) == "00001" || line.substr(0, 6) == "000001";
}

std::string LineNo(std::size_t index) {
    return "line " + std::to_string(index + 1);
}

}  // namespace

// The order of the checks decides which fault is named when there are several.
// CPgmFileScan::GetFault tests in the same order, so a change here has to be made there too.
std::string DiagnosePgmBytes(std::string_view bytes) {
    if (bytes.empty()) return "the file is empty";
    const std::vector<Line> lines = SplitLines(bytes);
    if (const std::size_t zero = bytes.find('\0'); zero != std::string_view::npos) {
        // The walk needs no bound: the lines cover all bytes and the zero byte is one of them.
        // Offset 11 is reported as byte 12.
        std::size_t i = 0;
        while (lines[i].nStart + lines[i].nBytes <= zero) ++i;
        return "a zero byte at byte " + std::to_string(zero + 1) + " (" + LineNo(i) + ")";
    }
    bool anyCrLf = false;
    bool anyLf = false;
    for (const Line& l : lines) {
        anyCrLf = anyCrLf || l.end == LineEnd::CrLf;
        anyLf = anyLf || l.end == LineEnd::Lf;
    }
    // Speaks of the whole file, so it needs that no line ends in CR LF. A mixed file goes on and
    // has its first LF line named further down.
    if (!anyCrLf && anyLf) return "lines end in LF only, not CR LF";

    std::size_t first = 0;
    while (first < lines.size() && !IsFirstRecord(bytes.substr(lines[first].nStart, lines[first].nBytes))) ++first;
    if (first == lines.size()) return anyCrLf ? "no record line (one that begins 0001, 00001 or 000001)" : "no CR LF";
    if (lines[first].end == LineEnd::None) return "ends inside the first record";

    for (std::size_t i = 0; i < lines.size(); ++i) {
        // A last line without any line end is accepted here if it is not too long. The length
        // counts CR LF, so 1021 bytes of content still fit; when a line has both faults, the LF is
        // the one named.
        if (lines[i].end == LineEnd::Lf) return LineNo(i) + " ends in LF only, not CR LF";
        if (lines[i].nBytes > kMaxLineBytes) {
            return LineNo(i) + " is longer than " + std::to_string(kMaxLineBytes) + " bytes";
        }
    }
    return std::string();
}

plat::Status ReadProgramFile(const std::string& path, CKW53txtPgmFileRW& reader) {
    std::string bytes;
    // Handed on unchanged: a file that cannot be read is not called "not a program file".
    if (plat::Status s = ReadRegularFile(path, &bytes); !s) return s;
    if (const std::string fault = DiagnosePgmBytes(bytes); !fault.empty()) {
        return plat::Status::Failed("not a program file: " + fault);
    }
    if (!reader.ReadPgmFile()) return plat::Status::Failed("not a program file: the program file reader refuses it");
    return {};
}

// The zero byte is searched first because TakeLinePiece needs its offset to note the line it is
// in. m_nSize still holds the bytes before this chunk until the loop is done, which makes the sum
// a file offset.
void CPgmFileScan::Take(std::string_view chunk) {
    if (m_nZero == kNone) {
        if (const void* pZero = std::memchr(chunk.data(), '\0', chunk.size())) {
            m_nZero = m_nSize + static_cast<std::uint64_t>(static_cast<const char*>(pZero) - chunk.data());
        }
    }
    // Once the first record and the first number are known and there is no
    // zero byte, a whole CR LF line of a usual length changes only the
    // counts: the most lines of a large file take no more than that.
    const bool bSteady = m_nFirstLine != kNone && m_nDigitLines > 0 && !m_bInFirstNumber && m_nZero == kNone;
    std::size_t pos = 0;
    while (pos < chunk.size()) {
        const void* pLf = std::memchr(chunk.data() + pos, '\n', chunk.size() - pos);
        const std::size_t end = pLf ? static_cast<std::size_t>(static_cast<const char*>(pLf) - chunk.data()) + 1
                                    : chunk.size();
        const std::size_t nBytes = end - pos;
        // The short way needs the whole line inside this chunk, hence m_nLineBytes == 0 and pLf.
        // bSteady cannot turn false during the loop: its facts, once settled, stay so. If they
        // settle midway, the rest of this chunk takes the long way with the same result.
        if (bSteady && pLf && m_nLineBytes == 0 && nBytes >= 2 && nBytes <= kMaxLineBytes && chunk[end - 2] == '\r') {
            if (m_bSegmentStart && std::isdigit(static_cast<unsigned char>(chunk[pos]))) ++m_nDigitLines;
            m_bSegmentStart = true;
            m_bAnyCrLf = true;
            m_chLast = '\r';
            ++m_nLine;
            m_nLineStart += nBytes;
            pos = end;
            continue;
        }
        TakeLinePiece(chunk.substr(pos, nBytes));
        // A line that is just LF leaves m_chLast from the line before, which may be a CR; the
        // minimum of two bytes keeps it from passing as CR LF.
        if (pLf) EndLine(m_nLineBytes >= 2 && m_chLast == '\r' ? LineEnd::CrLf : LineEnd::Lf);
        pos = end;
    }
    m_nSize += chunk.size();
    KeepTail(chunk);
}

// A part of the line being taken; its last byte may be the line's LF.
void CPgmFileScan::TakeLinePiece(std::string_view piece) {
    // Counted where a line opens a CR LF segment: a line after a lone LF belongs to the segment
    // before it and is left out, digit or not.
    if (m_nLineBytes == 0 && m_bSegmentStart && std::isdigit(static_cast<unsigned char>(piece[0]))) {
        m_bInFirstNumber = m_nDigitLines++ == 0;
    }
    std::size_t i = 0;
    // The number may run over several pieces: "00" and then "01" in the next chunk give 1. It ends
    // at the first byte that is no digit, or in EndLine.
    for (; m_bInFirstNumber && i < piece.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(piece[i]))) {
            m_bInFirstNumber = false;
            break;
        }
        m_nFirstNumber = m_nFirstNumber * 10 + static_cast<std::uint64_t>(piece[i] - '0');
    }
    // Gathers up to six bytes across pieces, the longest form IsFirstRecord compares.
    for (i = 0; m_nHead < sizeof m_szHead && i < piece.size(); ++i) m_szHead[m_nHead++] = piece[i];
    const std::uint64_t nPieceStart = m_nLineStart + m_nLineBytes;
    if (m_nZero != kNone && m_nZero >= nPieceStart && m_nZero < nPieceStart + piece.size()) m_nZeroLine = m_nLine;
    m_nLineBytes += piece.size();
    // The byte before a line's LF: the LF itself is not kept here.
    const std::size_t nBeforeLf = piece.back() == '\n' ? 2 : 1;
    // A piece that is a lone LF changes nothing, so a CR that ended the previous chunk is still
    // known when the line is closed.
    if (piece.size() >= nBeforeLf) m_chLast = piece[piece.size() - nBeforeLf];
}

// Everything is noted from the finished line's index, start and size before these move on to the
// next line. The first record and the first bad line are each kept once found.
void CPgmFileScan::EndLine(LineEnd end) {
    m_bAnyCrLf = m_bAnyCrLf || end == LineEnd::CrLf;
    m_bAnyLf = m_bAnyLf || end == LineEnd::Lf;
    if (m_nFirstLine == kNone && IsFirstRecord(std::string_view(m_szHead, m_nHead))) {
        m_nFirstLine = m_nLine;
        m_firstEnd = end;
        m_nFirstStart = m_nLineStart;
        m_nFirstBytes = m_nLineBytes;
    }
    if (m_nBadLine == kNone && (end == LineEnd::Lf || m_nLineBytes > kMaxLineBytes)) {
        m_nBadLine = m_nLine;
        m_bBadIsLf = end == LineEnd::Lf;
    }
    m_bSegmentStart = end == LineEnd::CrLf;
    m_bInFirstNumber = false;
    ++m_nLine;
    m_nLineStart += m_nLineBytes;
    m_nLineBytes = 0;
    m_nHead = 0;
}

// Chunks may be smaller or larger than the tail: a large one replaces it, a small one is appended
// and the excess cut from the front.
void CPgmFileScan::KeepTail(std::string_view chunk) {
    if (chunk.size() >= kTailBytes) {
        m_strTail.assign(chunk.substr(chunk.size() - kTailBytes));
        return;
    }
    m_strTail.append(chunk);
    if (m_strTail.size() > kTailBytes) m_strTail.erase(0, m_strTail.size() - kTailBytes);
}

// Without this a last line lacking an LF would not be judged, and a file ending inside its first
// record would be reported as having none.
void CPgmFileScan::Finish() {
    if (m_nLineBytes > 0) EndLine(LineEnd::None);
}

std::string CPgmFileScan::GetFault() const {
    if (m_nSize == 0) return "the file is empty";
    if (m_nZero != kNone) return "a zero byte at byte " + std::to_string(m_nZero + 1) + " (" + LineNo(m_nZeroLine) + ")";
    if (!m_bAnyCrLf && m_bAnyLf) return "lines end in LF only, not CR LF";
    if (m_nFirstLine == kNone) return m_bAnyCrLf ? "no record line (one that begins 0001, 00001 or 000001)" : "no CR LF";
    if (m_firstEnd == LineEnd::None) return "ends inside the first record";
    if (m_nBadLine != kNone) {
        return m_bBadIsLf ? LineNo(m_nBadLine) + " ends in LF only, not CR LF"
                          : LineNo(m_nBadLine) + " is longer than " + std::to_string(kMaxLineBytes) + " bytes";
    }
    return std::string();
}

long long CPgmFileScan::GetReaderCount() const {
    // As the reader counts: whole record lengths after the first record,
    // less a last slot that does not begin with its own number.
    if (m_nFirstLine == kNone || m_nFirstBytes == 0) return -1;
    // The division drops an incomplete slot at the end. With a first record at offset 0 of 20
    // bytes and a file of 60, there are 3 slots and the last starts at 40: it counts if it begins
    // with 0003, else the answer is 2.
    const std::uint64_t nCount = (m_nSize - m_nFirstStart) / m_nFirstBytes;
    if (nCount == 0) return 0;
    const std::uint64_t nLast = m_nFirstStart + (nCount - 1) * m_nFirstBytes;
    const std::uint64_t nTailStart = m_nSize - m_strTail.size();
    // The last slot starts before the kept tail, so its number cannot be checked.
    if (nLast < nTailStart) return -1;
    const std::string_view slot = std::string_view(m_strTail).substr(static_cast<std::size_t>(nLast - nTailStart));
    char sz6[16], sz5[16], sz4[16];
    const auto nNumber = static_cast<unsigned>(nCount);
    std::snprintf(sz6, sizeof sz6, "%06u", nNumber);
    std::snprintf(sz5, sizeof sz5, "%05u", nNumber);
    std::snprintf(sz4, sizeof sz4, "%04u", nNumber);
    // Each form is cut to its width, because a larger number prints wider than asked: 12345 in the
    // four-digit form is compared as "1234".
    const bool bOwnNumber = slot.starts_with(std::string_view(sz6, std::min<std::size_t>(6, std::strlen(sz6)))) ||
                            slot.starts_with(std::string_view(sz5, std::min<std::size_t>(5, std::strlen(sz5)))) ||
                            slot.starts_with(std::string_view(sz4, std::min<std::size_t>(4, std::strlen(sz4))));
    return static_cast<long long>(bOwnNumber ? nCount : nCount - 1);
}

// A file that does not start at number 1 is counted by its digit lines, provided its one fault, if
// any, is the missing record 1. A file without digit lines gives 0 records and a first number of
// 0.
RecordCount CPgmFileScan::GetRecordCount() const {
    const std::string fault = GetFault();
    RecordCount count;
    if (GetFirstNumber() != 1) {
        // Depends on the wording in GetFault: changing the start of that message would turn these
        // counts into failures.
        if (fault.empty() || fault.starts_with("no record line")) {
            count.nRecords = GetDigitLines();
            count.nFirst = GetFirstNumber();
            return count;
        }
        count.strWhy = fault;
        return count;
    }
    const long long nReader = fault.empty() ? GetReaderCount() : -1;
    if (nReader >= 0) {
        count.nRecords = nReader;
        count.nFirst = 1;
        return count;
    }
    // An empty fault here means that GetReaderCount gave -1.
    count.strWhy = fault.empty() ? "the program file reader refuses it" : fault;
    return count;
}

}  // namespace kw53host
