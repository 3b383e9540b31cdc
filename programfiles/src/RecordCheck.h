// The check a merge makes on a program file before one byte of it is
// copied: every record line is where the layout says, as long as the layout
// says, ends in CR LF, carries its own number and has its values where the
// layout has them. A merge that trusted the first record would copy a
// shifted file by position.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "KW53txt/CKW53txtPgmFileRW.h"
#include "platform/cstring.h"
#include "platform/status.h"

namespace kw53txt {

// What is wrong with the first record line of a loaded file as the frame
// of a merge: a record line is its number, then each value after a comma
// between double quotation marks (a value holds none), then CR LF. Done
// when it is one, else failed with "line N: ...".
plat::Status CheckFrameRecord(const CKW53txtPgmFileRW& file);

// The frame of a record line holding values of the widths given.
std::string MakeFrameLine(int nNumberWidth, const std::vector<std::int32_t>& widths);

// Checks the records of a loaded file against the layout a merge expects:
// every record line nLength bytes long with its CR LF, no zero byte,
// Ctrl-Z or other carriage return or line feed in it, record i numbered i + 1 in nNumberWidth digits followed by
// a comma, and its double quotation marks exactly where pFrame (a line of
// nLength bytes that passed CheckFrameLine) has them, each opening one
// after a comma: values of other widths, even in a line of the same length,
// would be copied by position into the wrong fields. What follows the last
// record may be any rest except a line that begins like a record (a number
// and a comma): that is a record the count could not hold. Done when all
// is well, else failed with "line N: ..." with the line of the file counted
// from 1, preamble lines included.
plat::Status CheckRecords(const CKW53txtPgmFileRW& file, std::uint32_t nLength, int nNumberWidth, const char* pFrame);

// The length of a record line with nFields values of the widths given,
// record number and CR LF included: the number, then for each value a
// comma and the value between double quotes.
std::uint64_t RecordLineLength(int nNumberWidth, std::uint64_t nSumOfWidths, std::uint64_t nFields);

}  // namespace kw53txt
