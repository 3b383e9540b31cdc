// The one verdict kw53 gives on whether a file is a readable program file,
// and in words what is wrong when it is not.
//
// The program file reader (CKW53txtPgmFileRW) answers 1 or 0; the host looks
// at the bytes itself to say why, and refuses what the reader would take
// but other readers of the system would not (a zero byte, lines that end in
// LF only, a line longer than the 1023 bytes a line reader takes).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ArchiveSupport.h"
#include "KW53txt/CKW53txtPgmFileRW.h"

namespace kw53host {

// The longest line, CR LF included, that the system's line readers take.
constexpr std::size_t kMaxLineBytes = 1023;

// What is wrong with bytes as a program file ("the file is empty", "no CR
// LF", "lines end in LF only", "no record line", "ends inside the first
// record", "line 7 ends in LF only", "line 3 is longer than 1023 bytes", "a
// zero byte at byte 12 (line 1)"); empty when its layout holds.
std::string DiagnosePgmBytes(std::string_view bytes);

// Reads path with reader (a fresh object on the same path). Done when the
// file is a program file; else why not: the file cannot
// be read ("no such file", "is a folder", "permission denied", "not a
// regular file") or its bytes are not a program file ("not a program file:
// " and what DiagnosePgmBytes found).
plat::Status ReadProgramFile(const std::string& path, CKW53txtPgmFileRW& reader);

// What DiagnosePgmBytes, the record line count and the program file
// reader would find in a file, taken a chunk at a time in the file's order.
class CPgmFileScan {
public:
    void Take(std::string_view chunk);
    // The last line ends where the bytes end; call once, after the last Take.
    void Finish();

    // What DiagnosePgmBytes says of all the bytes taken.
    std::string GetFault() const;
    // The lines that begin with a digit (as a record number does), the
    // lines being split at CR LF, and the number the first one begins with.
    long long GetDigitLines() const { return m_nDigitLines; }
    long long GetFirstNumber() const { return static_cast<long long>(m_nFirstNumber); }
    // The records the program file reader counts; -1 when it would refuse
    // the bytes. Only meaningful when GetFault() is empty.
    long long GetReaderCount() const;
    // What CountRecords says of the bytes taken.
    RecordCount GetRecordCount() const;

private:
    enum class LineEnd { CrLf, Lf, None };
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    // The reader counts by the slot of the last record, which lies within
    // the last two record lines; a record line is at most kMaxLineBytes.
    static constexpr std::size_t kTailBytes = 2 * kMaxLineBytes + 16;

    void TakeLinePiece(std::string_view piece);
    void EndLine(LineEnd end);
    void KeepTail(std::string_view chunk);

    std::uint64_t m_nSize = 0;
    std::size_t m_nLine = 0;          // index of the line being taken
    std::uint64_t m_nLineStart = 0;   // its offset
    std::uint64_t m_nLineBytes = 0;   // its bytes taken so far
    char m_szHead[6] = {};            // its first bytes
    std::size_t m_nHead = 0;
    char m_chLast = '\0';             // the byte taken last
    bool m_bSegmentStart = true;      // the line begins a CR LF segment
    bool m_bInFirstNumber = false;
    std::uint64_t m_nZero = kNone;    // offset of the first zero byte
    std::size_t m_nZeroLine = 0;
    bool m_bAnyCrLf = false;
    bool m_bAnyLf = false;
    std::size_t m_nFirstLine = kNone;  // the first record line (number 1)
    LineEnd m_firstEnd = LineEnd::None;
    std::uint64_t m_nFirstStart = 0;
    std::uint64_t m_nFirstBytes = 0;
    std::size_t m_nBadLine = kNone;   // the first line that ends in LF only or is too long
    bool m_bBadIsLf = false;
    long long m_nDigitLines = 0;
    std::uint64_t m_nFirstNumber = 0;
    std::string m_strTail;            // the last kTailBytes bytes
};

}  // namespace kw53host
