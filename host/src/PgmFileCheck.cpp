/*
 * Decides whether a file passes as a program file and words the reason when it does not.
 * ReadProgramFile asks three questions in order: can the file be read, does its layout hold, does
 * the reader accept it; the first that fails fills *pWhy. DiagnosePgmBytes answers the second by
 * cutting the bytes into lines and testing them. An empty string means no fault throughout.
 */
#include "PgmFileCheck.h"

#include <vector>

#include "FileReasons.h"

namespace kw53host {
namespace {

enum class LineEnd { CrLf, Lf, None };

struct Line {
    std::size_t nStart;
    std::size_t nBytes;  // with its line end
    LineEnd end;
};

// The lines cover the bytes without gaps, so each byte lies in exactly one line; only the last can
// have LineEnd::None.
std::vector<Line> SplitLines(std::string_view bytes) {
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t lf = bytes.find('\n', start);
        if (lf == std::string_view::npos) {
            lines.push_back({start, bytes.size() - start, LineEnd::None});
            break;
        }
        const bool cr = lf > start && bytes[lf - 1] == '\r';
        lines.push_back({start, lf + 1 - start, cr ? LineEnd::CrLf : LineEnd::Lf});
        start = lf + 1;
    }
    return lines;
}

// A record line begins with the record number 1 in 4, 5 or 6 digits.
bool IsFirstRecord(std::string_view line) {
    return line.substr(0, 4) == "0001" || line.substr(0, 5) == "00001" || line.substr(0, 6) == "000001";
}

std::string LineNo(std::size_t index) {
    return "line " + std::to_string(index + 1);
}

}  // namespace

std::string DiagnosePgmBytes(std::string_view bytes) {
    if (bytes.empty()) return "the file is empty";
    const std::vector<Line> lines = SplitLines(bytes);
    if (const std::size_t zero = bytes.find('\0'); zero != std::string_view::npos) {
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
    // A file that mixes both line ends passes here; the loop below catches it and names the line.
    if (!anyCrLf && anyLf) return "lines end in LF only, not CR LF";

    std::size_t first = 0;
    while (first < lines.size() && !IsFirstRecord(bytes.substr(lines[first].nStart, lines[first].nBytes))) ++first;
    // Without a CR LF there is no LF either at this point, so the bytes are one unended line.
    if (first == lines.size()) return anyCrLf ? "no record line (one that begins 0001, 00001 or 000001)" : "no CR LF";
    if (lines[first].end == LineEnd::None) return "ends inside the first record";

    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].end == LineEnd::Lf) return LineNo(i) + " ends in LF only, not CR LF";
        // nBytes counts the line end: 1021 bytes of text plus CR LF make 1023 and pass, one byte
        // more is refused.
        if (lines[i].nBytes > kMaxLineBytes) {
            return LineNo(i) + " is longer than " + std::to_string(kMaxLineBytes) + " bytes";
        }
    }
    return std::string();
}

bool ReadProgramFile(const std::string& path, CKW53txtPgmFileRW& reader, std::string* pWhy) {
    std::string bytes;
    *pWhy = WhyUnreadable(path, &bytes);
    if (pWhy->empty()) {
        if (const std::string fault = DiagnosePgmBytes(bytes); !fault.empty()) *pWhy = "not a program file: " + fault;
    }
    if (pWhy->empty() && !reader.ReadPgmFile()) *pWhy = "not a program file: the program file reader refuses it";
    return pWhy->empty();
}

}  // namespace kw53host
