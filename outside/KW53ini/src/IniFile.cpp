#include "IniFile.h"

#include <ini.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "IniText.h"
#include "platform/atomicfile.h"
#include "platform/wholefile.h"
#include "platform/winerror.h"

namespace kw53ini {

namespace {

// Feeds libinih one physical line per call so that we know the line number
// of every key it hands back, and whether that line was indented.
struct LineFeed {
    const std::string* pText = nullptr;
    std::size_t nPos = 0;
    int nLine = 0;
    bool bIndented = false;
    int nLastSectionLine = 0;
    int nTooLongLine = 0;
    std::size_t nLimit = 0;
};

char* FeedLine(char* pszLine, int nSize, void* pStream) {
    auto* feed = static_cast<LineFeed*>(pStream);
    const std::string& text = *feed->pText;
    if (feed->nPos >= text.size() || nSize < 2) return nullptr;
    const std::size_t nl = text.find('\n', feed->nPos);
    const std::size_t end = nl == std::string::npos ? text.size() : nl + 1;
    const std::size_t length = end - feed->nPos;
    ++feed->nLine;
    const std::size_t room = static_cast<std::size_t>(nSize) - 1;
    feed->nLimit = room;
    if (length > room && feed->nTooLongLine == 0) feed->nTooLongLine = feed->nLine;
    const std::size_t take = length > room ? room : length;
    std::memcpy(pszLine, text.data() + feed->nPos, take);
    pszLine[take] = '\0';
    const char first = text[feed->nPos];
    feed->bIndented = first == ' ' || first == '\t';
    const std::string trimmed = Trim(std::string_view(text).substr(feed->nPos, length));
    if (!trimmed.empty() && trimmed[0] == '[') feed->nLastSectionLine = feed->nLine;
    feed->nPos = end;
    return pszLine;
}

struct ParseState {
    LineFeed feed;
    std::vector<IniEntry>* pEntries = nullptr;
};

int OnEntry(void* pUser, const char* pszSection, const char* pszName, const char* pszValue) {
    auto* state = static_cast<ParseState*>(pUser);
    std::vector<IniEntry>& entries = *state->pEntries;
    const bool bContinuation = state->feed.bIndented && !entries.empty() &&
                               entries.back().nLine > state->feed.nLastSectionLine &&
                               entries.back().strSection == pszSection && entries.back().strKey == pszName;
    if (bContinuation) {
        entries.back().pieces.emplace_back(pszValue);
    } else {
        entries.push_back(IniEntry{pszSection, pszName, pszValue, {}, state->feed.nLine});
    }
    return 1;
}

std::string Located(const char* pszPath, int nLine, const std::string& what) {
    return std::string(pszPath) + ":" + std::to_string(nLine) + ": " + what;
}

bool IsBlankLine(std::string_view line) { return Trim(line).empty(); }

bool IsSpace(char ch) { return std::isspace(static_cast<unsigned char>(ch)) != 0; }

// What libinih makes of one physical line.
enum class LineKind {
    Blank,         // empty, blanks only, or a comment
    Continuation,  // an indented line after a key: more of that key's value
    Section,       // "[name]"
    Key,           // "key = value" or "key : value"
    Other,         // a line libinih refuses
};

// Where libinih stops looking for one of chars: at the first of them or at
// an inline comment (a ';' after a blank).
std::size_t FindCharsOrComment(std::string_view text, std::size_t pos, const char* pszChars) {
    bool bWasSpace = false;
    for (; pos < text.size(); ++pos) {
        if (pszChars != nullptr && std::strchr(pszChars, text[pos]) != nullptr) break;
        if (bWasSpace && text[pos] == ';') break;
        bWasSpace = IsSpace(text[pos]);
    }
    return pos;
}

// Reads a line the way libinih's ini_parse_stream does, so that the writer
// changes the line the reader takes for the key and nothing else: the line
// ends at a zero byte, the first line loses a UTF-8 byte order mark, blanks
// (isspace) go from both ends, and then, in this order, a comment or empty
// line, a continuation (indented, after a key of the same section), a
// section header (its name exactly as between the brackets), a key (its
// name without blanks around). bAfterKey: a key with a name came since the
// last section header (libinih continues no value after "= x", a key
// without a name).
// *pName gets the section or key name.
LineKind ClassifyLine(std::string_view line, bool bFirstLine, bool bAfterKey, std::string* pName) {
    line = line.substr(0, line.find('\0'));
    std::size_t first = bFirstLine && line.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    std::size_t last = line.size();
    while (last > first && IsSpace(line[last - 1])) --last;
    while (first < last && IsSpace(line[first])) ++first;
    const std::string_view text = line.substr(first, last - first);
    if (text.empty() || text[0] == ';' || text[0] == '#') return LineKind::Blank;
    if (bAfterKey && first > 0) return LineKind::Continuation;
    if (text[0] == '[') {
        const std::size_t close = FindCharsOrComment(text, 1, "]");
        if (close == text.size() || text[close] != ']') return LineKind::Other;
        *pName = std::string(text.substr(1, close - 1));
        return LineKind::Section;
    }
    const std::size_t sep = FindCharsOrComment(text, 0, "=:");
    if (sep == text.size() || (text[sep] != '=' && text[sep] != ':')) return LineKind::Other;
    std::size_t end = sep;
    while (end > 0 && IsSpace(text[end - 1])) --end;
    *pName = std::string(text.substr(0, end));
    return LineKind::Key;
}

// Lines with their own line ends, so that unchanged lines are written back
// exactly as they were read.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t nl = text.find('\n', pos);
        const std::size_t end = nl == std::string::npos ? text.size() : nl + 1;
        lines.push_back(text.substr(pos, end - pos));
        pos = end;
    }
    return lines;
}

bool HasLineEnd(const std::string& line) { return !line.empty() && line.back() == '\n'; }

// The longest line, its line end included, that libinih hands us whole. It
// is asked once, so that a build of the library with another limit is
// still read as it reads.
std::size_t ReaderLineLimit() {
    static const std::size_t nLimit = [] {
        const std::string probe = "\n";
        LineFeed feed;
        feed.pText = &probe;
        ini_parse_stream(FeedLine, &feed, [](void*, const char*, const char*, const char*) { return 1; }, nullptr);
        return feed.nLimit;
    }();
    return nLimit;
}

// Drops the lines that ParseIniText refuses, walking them as libinih does:
// a refused line changes nothing for the lines after it (libinih goes on
// after it with the same section and key), so dropping it keeps the
// meaning of every other line. Refused when the result is still refused.
plat::Status DropRefusedLines(std::string* pText, const char* pszPath) {
    const std::size_t nLimit = ReaderLineLimit();
    std::string kept;
    bool bAfterKey = false;
    for (const std::string& line : SplitLines(*pText)) {
        std::string name;
        const bool bFits = line.find('\0') == std::string::npos && line.size() <= nLimit;
        const LineKind kind = bFits ? ClassifyLine(line, kept.empty(), bAfterKey, &name) : LineKind::Other;
        if (kind == LineKind::Other) continue;
        if (kind == LineKind::Section) bAfterKey = false;
        if (kind == LineKind::Key) bAfterKey = !name.empty();
        kept += line;
    }
    std::vector<IniEntry> entries;
    if (plat::Status s = ParseIniText(kept, pszPath, &entries); !s) return s;
    *pText = std::move(kept);
    return {};
}

}  // namespace

DWORD ReadIniFile(const char* pszPath, std::string* pText) {
    return plat::ReadWholeFile(pszPath, pText, kMaxIniFileSize);
}

plat::Status ParseIniText(const std::string& text, const char* pszPath, std::vector<IniEntry>* pEntries) {
    // libinih would read such a line only up to the zero and drop the rest
    // unseen.
    const std::size_t nZero = text.find('\0');
    if (nZero != std::string::npos) {
        const auto zero = text.begin() + static_cast<std::ptrdiff_t>(nZero);
        const int nLine = 1 + static_cast<int>(std::count(text.begin(), zero, '\n'));
        pEntries->clear();
        return plat::Status::Failed(Located(pszPath, nLine, "holds a zero byte"));
    }
    ParseState state;
    state.feed.pText = &text;
    state.pEntries = pEntries;
    pEntries->clear();
    const int nResult = ini_parse_stream(FeedLine, &state.feed, OnEntry, &state);
    // A cut line also makes libinih see garbage; the cut is the real fault.
    if (state.feed.nTooLongLine != 0 && (nResult <= 0 || state.feed.nTooLongLine <= nResult)) {
        return plat::Status::Failed(Located(pszPath, state.feed.nTooLongLine,
                                            "line longer than " + std::to_string(state.feed.nLimit) + " bytes"));
    }
    if (nResult > 0) {
        return plat::Status::Failed(
            Located(pszPath, nResult, "neither a section header, a comment nor a 'key = value' line"));
    }
    if (nResult < 0) {
        return plat::Status::Failed(std::string(pszPath) + ": the INI reader failed (" + std::to_string(nResult) +
                                    ")");
    }
    return {};
}

bool FindIniValue(const std::vector<IniEntry>& entries, const char* pszSection, const char* pszKey,
                  std::string* pValue) {
    for (const IniEntry& entry : entries) {
        if (EqualsNoCase(entry.strSection, pszSection) && EqualsNoCase(entry.strKey, pszKey)) {
            std::string value = entry.strValue;
            for (const std::string& piece : entry.pieces) value += piece;
            *pValue = std::move(value);
            return true;
        }
    }
    return false;
}

plat::Status WriteIniValue(const char* pszPath, const char* pszSection, const char* pszKey,
                           const std::string& strEncoded, plat::Durability durability) {
    std::string text;
    const DWORD dwRead = ReadIniFile(pszPath, &text);
    if (dwRead != ERROR_SUCCESS && dwRead != ERROR_FILE_NOT_FOUND) {
        return plat::Status::Failed(std::string(pszPath) + ": cannot read it to change it: " +
                                    plat::DescribeError(dwRead));
    }
    // Appending to a file the reader refuses would report a value stored
    // that no read gives back.
    std::vector<IniEntry> entries;
    if (!ParseIniText(text, pszPath, &entries)) {
        if (plat::Status s = DropRefusedLines(&text, pszPath); !s) {
            return plat::Status::Failed(s.GetWhy() + "; it cannot be repaired and is unchanged");
        }
    }
    std::vector<std::string> lines = SplitLines(text);
    // New lines follow the file's own line ends; a new file gets CR LF.
    const bool bBareLf = !lines.empty() && HasLineEnd(lines[0]) &&
                         (lines[0].size() < 2 || lines[0][lines[0].size() - 2] != '\r');
    const std::string eol = bBareLf ? "\n" : "\r\n";

    const std::vector<std::string> pieces = SplitEncoded(strEncoded, kMaxPieceLength);
    // The key's lines: the first one begins with prefix, the others are
    // indented continuation lines; the last one ends with lastEol.
    const auto keyLines = [&](const std::string& prefix, const std::string& lastEol) {
        std::vector<std::string> fresh;
        fresh.push_back(prefix + (pieces.empty() ? std::string() : pieces[0]));
        for (std::size_t i = 1; i < pieces.size(); ++i) fresh.push_back("  " + pieces[i]);
        for (std::size_t i = 0; i < fresh.size(); ++i) fresh[i] += i + 1 < fresh.size() ? eol : lastEol;
        return fresh;
    };
    const std::vector<std::string> fresh = keyLines(std::string(pszKey) + "=", eol);

    // Walk the lines as libinih does: sections, keys, and indented lines
    // that continue the key before them. A section may be given more than
    // once (libinih reads its parts as one), so the key is looked for in
    // every part; a missing key goes to the end of the first part.
    std::size_t nSectionStart = lines.size();  // first line after our first header
    std::size_t nSectionEnd = lines.size();    // first line after that part
    std::size_t nKeyLine = lines.size();
    bool bInSection = false;
    bool bAfterKey = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string name;
        const LineKind kind = ClassifyLine(lines[i], i == 0, bAfterKey, &name);
        if (kind == LineKind::Section) {
            if (bInSection && nSectionEnd == lines.size()) nSectionEnd = i;
            bAfterKey = false;
            bInSection = EqualsNoCase(name, pszSection);
            if (bInSection && nSectionStart == lines.size()) nSectionStart = i + 1;
            continue;
        }
        if (kind != LineKind::Key) continue;
        bAfterKey = !name.empty();
        if (bInSection && EqualsNoCase(name, pszKey)) {
            nKeyLine = i;
            break;
        }
    }

    // An indented header after the section is read as a header only while
    // no key comes before it; after a new key it would continue the key's
    // value. Then the key goes into a new part of the section at the end.
    std::string next;
    const bool bCanInsert = (nSectionStart < lines.size() || bInSection) &&
                            (nSectionEnd == lines.size() ||
                             ClassifyLine(lines[nSectionEnd], false, true, &next) == LineKind::Section);

    std::vector<std::string> out;
    if (nKeyLine < lines.size()) {
        // Replace the key line and the continuation lines that belong to it;
        // blank and comment lines between them stay.
        std::size_t nAfter = nKeyLine + 1;
        std::vector<std::size_t> keep;
        for (std::size_t i = nKeyLine + 1; i < lines.size(); ++i) {
            std::string name;
            const LineKind kind = ClassifyLine(lines[i], false, true, &name);
            if (kind == LineKind::Blank) {
                keep.push_back(i);
                continue;
            }
            if (kind != LineKind::Continuation) break;
            nAfter = i + 1;
        }
        // The key keeps its spelling, its blanks and its line end, so that
        // putting an old value back restores the line byte for byte.
        const std::string& old = lines[nKeyLine];
        const std::size_t sep = old.find_first_of("=:");
        std::string prefix = old.substr(0, sep + 1);
        std::size_t valueStart = sep + 1;
        while (valueStart < old.size() && (old[valueStart] == ' ' || old[valueStart] == '\t')) ++valueStart;
        const bool bOldValue = !Trim(std::string_view(old).substr(valueStart)).empty();
        if (!pieces.empty()) {
            if (bOldValue) {
                prefix += old.substr(sep + 1, valueStart - sep - 1);
            } else if (sep > 0 && (old[sep - 1] == ' ' || old[sep - 1] == '\t')) {
                prefix += ' ';
            }
        }
        // An old key line padded with many blanks would push the new value
        // past libinih's line limit; such a line is written plainly.
        if (prefix.size() + kMaxPieceLength + 2 >= INI_MAX_LINE) prefix = std::string(pszKey) + "=";
        const std::string lastEol = old.size() >= 2 && old.compare(old.size() - 2, 2, "\r\n") == 0 ? "\r\n"
                                    : HasLineEnd(old)                                             ? "\n"
                                                                                                  : "";
        out.assign(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(nKeyLine));
        const std::vector<std::string> replaced = keyLines(prefix, lastEol);
        out.insert(out.end(), replaced.begin(), replaced.end());
        for (std::size_t i : keep) {
            if (i < nAfter) out.push_back(lines[i]);
        }
        out.insert(out.end(), lines.begin() + static_cast<std::ptrdiff_t>(nAfter), lines.end());
    } else if (bCanInsert) {
        // Add the key after the last line of the section that is not blank.
        std::size_t nInsert = nSectionEnd;
        while (nInsert > nSectionStart && IsBlankLine(lines[nInsert - 1])) --nInsert;
        out.assign(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(nInsert));
        if (!out.empty() && !HasLineEnd(out.back())) out.back() += eol;
        out.insert(out.end(), fresh.begin(), fresh.end());
        out.insert(out.end(), lines.begin() + static_cast<std::ptrdiff_t>(nInsert), lines.end());
    } else {
        out = lines;
        if (!out.empty() && !HasLineEnd(out.back())) out.back() += eol;
        if (!out.empty() && !IsBlankLine(out.back())) out.push_back(eol);
        out.push_back("[" + std::string(pszSection) + "]" + eol);
        out.insert(out.end(), fresh.begin(), fresh.end());
    }

    std::string result;
    for (const std::string& line : out) result += line;
    // The last guard: a file its reader would refuse, or read another value
    // from, is never written, whatever line of it the walk above misjudged
    // (a line end added to a last line as long as the reader takes is one).
    std::string readBack;
    if (plat::Status s = ParseIniText(result, pszPath, &entries); !s) {
        return plat::Status::Failed(std::string(pszPath) + ": the change would leave a file its reader refuses (" +
                                    s.GetWhy() + "); it is unchanged");
    }
    if (!FindIniValue(entries, pszSection, pszKey, &readBack) || readBack != strEncoded) {
        return plat::Status::Failed(std::string(pszPath) +
                                    ": the change would not read back as the value written; it is unchanged");
    }
    const DWORD dwWrite = durability == plat::Durability::kWorkFile
                              ? plat::WriteWorkFile(pszPath, result.data(), result.size())
                              : plat::AtomicWriteFile(pszPath, result.data(), result.size());
    if (dwWrite != ERROR_SUCCESS) {
        return plat::Status::Failed(std::string(pszPath) + ": cannot write it: " + plat::DescribeError(dwWrite) +
                                    "; it is unchanged");
    }
    return {};
}

}  // namespace kw53ini
