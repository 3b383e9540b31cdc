// INI files of the definition library: read through the platform, parsed by
// libinih, and written back one key at a time. Internal to KW53ini.
#pragma once

#include <string>
#include <vector>

#include "platform/atomicfile.h"
#include "platform/status.h"
#include "platform/winerror.h"
#include "platform/wintypes.h"

namespace kw53ini {

// One "key = value" of a parsed file. Indented lines that libinih joins to
// the key before them (multi-line values) are kept apart in pieces.
struct IniEntry {
    std::string strSection;
    std::string strKey;
    std::string strValue;
    std::vector<std::string> pieces;  // continuation lines, in order
    int nLine = 0;
};

// Files larger than this are refused: no definition or settings file comes
// near it, and a wrong path must not make us load a huge file.
constexpr std::size_t kMaxIniFileSize = 4u << 20;

// The whole file into *pText. On failure the Windows error of the step that
// failed (ERROR_FILE_NOT_FOUND for a missing file, ERROR_FILE_TOO_LARGE for
// one above kMaxIniFileSize); plat::DescribeError tells it to a user.
DWORD ReadIniFile(const char* pszPath, std::string* pText);

// Parses text with libinih. Refused with "<path>:<line>: <what>" for the
// first line that is neither a comment, a section header nor a "key = value"
// line, or that is longer than libinih takes (it would cut it).
plat::Status ParseIniText(const std::string& text, const char* pszPath, std::vector<IniEntry>* pEntries);

// The value of key in section (names compared without regard to case) with
// its continuation pieces appended; the first such key counts. False when it
// is not there.
bool FindIniValue(const std::vector<IniEntry>& entries, const char* pszSection, const char* pszKey,
                  std::string* pValue);

// Longest piece of an encoded value written on one line; keeps every line
// well below libinih's line limit.
constexpr std::size_t kMaxPieceLength = 120;

// Sets key in section of the file at pszPath to strEncoded (already encoded,
// see EncodeValue), writing long values as indented continuation lines.
// Every other line of the file stays as it was, byte for byte; the key's
// old line and its continuation lines are replaced where they stood; a
// missing key is added at the end of its section, a missing section at the
// end of the file; a missing file is created. The file is replaced
// atomically.
//
// The file is first checked as ParseIniText checks it, so that a true
// result always means the next read gives the value back. A file the
// reader refuses (a line that is no setting, a zero byte, a line longer
// than the reader takes) is repaired: exactly the lines the reader refuses
// are dropped and every line it takes is kept, so the other settings of the
// file survive; those lines were lost to every reader already. A file that
// cannot be read at all (too large, no permission, not a regular file) is
// refused and left as it is.
//
// The new text is checked the same way before it is written: when its
// reader would refuse it or read another value for the key (a last line
// without a line end that a line end would make longer than the reader
// takes), nothing is written.
//
// Refused with a message when the old file cannot be read, cannot be
// repaired, the new text would not read back or cannot be written (the old
// file is then whole). A work file (plat::Durability::kWorkFile) is
// replaced without a flush to disk.
plat::Status WriteIniValue(const char* pszPath, const char* pszSection, const char* pszKey,
                           const std::string& strEncoded, plat::Durability durability = plat::Durability::kKept);

}  // namespace kw53ini
