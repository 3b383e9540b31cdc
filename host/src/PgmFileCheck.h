// The one verdict kw53 gives on whether a file is a readable program file,
// and in words what is wrong when it is not.
//
// The program file reader (CKW53txtPgmFileRW) answers 1 or 0; the host looks
// at the bytes itself to say why, and refuses what the reader would take
// but other readers of the system would not (a zero byte, lines that end in
// LF only, a line longer than the 1023 bytes a line reader takes).
#pragma once

#include <string>
#include <string_view>

#include "KW53txt/CKW53txtPgmFileRW.h"

namespace kw53host {

// The longest line, CR LF included, that the system's line readers take.
constexpr std::size_t kMaxLineBytes = 1023;

// What is wrong with bytes as a program file ("the file is empty", "no CR
// LF", "lines end in LF only", "no record line", "ends inside the first
// record", "line 7 ends in LF only", "line 3 is longer than 1023 bytes", "a
// zero byte at byte 12 (line 1)"); empty when its layout holds.
std::string DiagnosePgmBytes(std::string_view bytes);

// Reads path with reader (a fresh object on the same path). True when the
// file is a program file; false with *pWhy saying why not: the file cannot
// be read ("no such file", "is a folder", "permission denied", "not a
// regular file") or its bytes are not a program file ("not a program file:
// " and what DiagnosePgmBytes found).
bool ReadProgramFile(const std::string& path, CKW53txtPgmFileRW& reader, std::string* pWhy);

}  // namespace kw53host
