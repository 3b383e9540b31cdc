// What an operation read or wrote of a program file, kept as digests rather
// than bytes: of the whole file and of every record line, so that a caller
// can tell which records an import changed without reading the file again.
//
// A record line is a line (split at CR LF) that begins with a digit; its
// number is the one it begins with (at most 9 digits). Two digests of the
// same bytes are equal; the digests are of this process only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "KW53txt/KW53txtExport.h"

struct PGMFILE_DIGEST {
    bool bExists = false;               // bytes were read (or written)
    std::uint64_t nSize = 0;
    std::uint64_t nWhole = 0;           // digest of all the bytes
    std::vector<std::uint64_t> records; // digest of each record line
    std::vector<std::int32_t> numbers;  // its record number
};

// The digest of bytes taken a piece at a time, in the file's order: a line
// cut by a piece's end waits for its rest.
class KW53TXT_API CPgmFileDigester {
public:
    CPgmFileDigester();
    // The digest of bytes taken at once.
    static PGMFILE_DIGEST Of(std::string_view bytes);

    void Take(std::string_view piece);
    // The digest of everything taken; call once, after the last Take.
    PGMFILE_DIGEST Finish();

private:
    void EndLine(std::string_view line);

    PGMFILE_DIGEST m_digest;
    std::string m_strCarry;
};

// What an import read of its target before it changed anything, and what
// it left there.
struct TARGET_DIGESTS {
    bool bRead = false;  // before holds the target as first read
    PGMFILE_DIGEST before;
    bool bWritten = false;  // after holds what the import wrote and kept
    PGMFILE_DIGEST after;
};
