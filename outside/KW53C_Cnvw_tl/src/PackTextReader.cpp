/*
 * Parses a pack text held whole in memory into a CnvPack, reporting faults by line and going on
 * where it can. ReadPackText makes one reader per call; its Read splits the text at CR LF and
 * decides from the line's tag and the state so far what each line is. BeginFile adds a file and
 * sets m_pFile, which ReadRecord needs to check a record line and append its bytes. A broken line
 * end or a bad pack header ends the read, while a faulty file start only passes over that file's
 * records. PackHeaderLine and FileNoOfFileLine hold the spelling of their lines.
 */
#include <cstdio>
#include <charconv>
#include <cstring>
#include <set>
#include <string_view>
#include <vector>

#include "CnvModel.h"
#include "KW53C_Cnvw_tl/CnvBinLayout.h"
#include "KW53C_Cnvw_tl/CnvResult.h"
#include "PackText.h"
#include "platform/cfile.h"

namespace {

// A header or file line: "X", with X the letter. Record lines begin with a
// digit, so most lines are told by their first byte.
bool IsTagLine(std::string_view s, char chTag) {
    return s.size() >= 4 && s[0] == '"' && s[1] == chTag && s[2] == '"' && s[3] == ',';
}

// The value of an upper-case hexadecimal digit, -1 for any other byte.
struct HEX_DIGITS {
    // Lower-case a to f stay at -1: a record keeps only the byte, so the case of a digit could not
    // be written back.
    signed char value[256];
    constexpr HEX_DIGITS() : value() {
        for (int c = 0; c < 256; ++c) value[c] = -1;
        for (int c = '0'; c <= '9'; ++c) value[c] = static_cast<signed char>(c - '0');
        for (int c = 'A'; c <= 'F'; ++c) value[c] = static_cast<signed char>(c - 'A' + 10);
    }
};
constexpr HEX_DIGITS kHexDigits;

int HexValue(char c) { return kHexDigits.value[static_cast<unsigned char>(c)]; }

std::string Text(std::string_view s) { return std::string(s); }

// Where the fields of one file's record lines sit for one record number
// width: worked out once per file, not per record.
struct RECORD_LAYOUT {
    struct FIELD {
        std::size_t nColumn;     // of the value, behind its opening quote
        std::size_t nLineWidth;  // of the value in the line
        bool bChar;
    };
    int nNumberWidth = -1;
    std::size_t nLineLength = 0;  // without CR LF
    std::vector<FIELD> fields;
};

class CPackTextReader {
public:
    // Only the name is copied; def, pack and log are held by reference and must outlive the
    // reader.
    CPackTextReader(const std::string& strName, const CKW53iniDefinition& def, CnvPack& pack, CCnvLog& log)
        : m_strName(strName), m_def(def), m_pack(pack), m_log(log) {}

    void Read(const std::string& text);

private:
    void Problem(int nCode, const std::string& strText) {
        m_log.Problem(nCode, m_strName + "(" + std::to_string(m_nLine) + "): " + strText);
    }
    bool ReadHeader(const std::string& line);
    void BeginFile(const std::string& strHeader, bool bLower, bool bShared, const std::string& strFileLine);
    void ReadRecord(std::string_view line);
    // The field columns for record numbers of nWidth digits.
    const RECORD_LAYOUT& Layout(int nWidth);

    std::string m_strName;
    const CKW53iniDefinition& m_def;
    CnvPack& m_pack;
    CCnvLog& m_log;

    int m_nLine = 0;
    // Points into m_pack.files, whose elements can move when a file is added, so BeginFile sets it
    // anew after its push_back.
    CnvFile* m_pFile = nullptr;  // the file whose records follow; null before the first and after a faulty start
    // Keeps the former file's definition after a faulty start, so it counts only while m_pFile is
    // set.
    const CKW53iniDefinition::FileDef* m_pFileDef = nullptr;
    bool m_bSkipping = false;       // a faulty file start: its record lines are not checked
    bool m_bLowerMode = false;      // the last header line was an "h", line
    // 0 until a record line of the file has given a number; from then on the number due next.
    int m_nExpectedRecordNo = 0;
    std::set<int> m_seen;
    RECORD_LAYOUT m_layout;
    std::size_t m_nBytesLeft = 0;  // of the text, from the line being read
};

void CPackTextReader::Read(const std::string& text) {
    std::size_t pos = 0;
    std::string pendingHeader;  // an "H", / "h", line that waits for its file line
    bool bPendingLower = false;
    bool bHavePending = false;
    const char* const pText = text.data();
    while (pos < text.size()) {
        ++m_nLine;
        const auto* pNl = static_cast<const char*>(std::memchr(pText + pos, '\n', text.size() - pos));
        const std::size_t nl = pNl ? static_cast<std::size_t>(pNl - pText) : std::string::npos;
        // The nl == pos test keeps text[nl - 1] from reaching before the text when its first byte
        // is LF. For "AB\r\n" at pos 0, nl is 3, the line is 2 bytes long and the next one starts
        // at 4.
        if (nl == std::string::npos || nl == pos || text[nl - 1] != '\r') {
            Problem(CNV_ERR_PACK_LINE_END, nl == std::string::npos ? "the last line has no CR LF (trailing bytes)"
                                                                    : "a line ended by LF alone");
            return;  // the line structure is lost; nothing after it can be placed
        }
        const std::string_view line(pText + pos, nl - 1 - pos);
        m_nBytesLeft = text.size() - pos;
        pos = nl + 1;

        if (m_nLine == 1) {
            if (!ReadHeader(Text(line))) return;
            continue;
        }
        if (bHavePending) {
            bHavePending = false;
            const char* pszFilePrefix = bPendingLower ? "\"f\"," : "\"F\",";
            // The case must match: "F", after "H", and "f", after "h",. The line is used up here
            // even when it is refused.
            if (!line.starts_with(pszFilePrefix)) {
                Problem(CNV_ERR_PACK_FILE_LINE, std::string("a header line must be followed by its file line (") +
                                                    pszFilePrefix + "...), not " + CCnvLog::Quote(Text(line)));
                m_pFile = nullptr;
                m_bSkipping = true;
                continue;
            }
            BeginFile(pendingHeader, bPendingLower, false, Text(line));
            continue;
        }
        if (IsTagLine(line, 'H') || IsTagLine(line, 'h')) {
            bPendingLower = line[1] == 'h';
            // Lower mode lasts until the next header line, so several "f", files in a row can
            // share one "h", line.
            m_bLowerMode = bPendingLower;
            if (line.size() > kPackMaxLineBytes || line.find('\r') != std::string_view::npos) {
                Problem(CNV_ERR_PACK_LINE_END, "header line too long or with a CR inside");
                m_pFile = nullptr;
                m_bSkipping = true;
                m_bLowerMode = false;  // no usable "h", line to share
                continue;
            }
            pendingHeader = Text(line);
            bHavePending = true;
            continue;
        }
        // No header is waiting here, so the file shares the last "h", line: its own header text
        // stays empty and kCnvFileSharedHeader marks that. An "F", line has no such form and falls
        // through to the record branch.
        if (IsTagLine(line, 'f') && m_bLowerMode) {
            BeginFile(std::string(), true, true, Text(line));
            continue;
        }
        if (IsTagLine(line, 'f')) {
            Problem(CNV_ERR_PACK_ORPHAN, "a file line \"f\", with no \"h\", header line before it");
            m_pFile = nullptr;
            m_bSkipping = true;
            continue;
        }
        if (m_pFile) {
            ReadRecord(line);
        } else if (!m_bSkipping) {
            Problem(CNV_ERR_PACK_ORPHAN, "a line before the first header line: " + CCnvLog::Quote(Text(line)));
            m_bSkipping = true;
        }
    }
    if (bHavePending) Problem(CNV_ERR_PACK_FILE_LINE, "the pack ends after a header line, without its file line");
}

bool CPackTextReader::ReadHeader(const std::string& line) {
    static const char kPrefix[] = "\"C\",\"n:P0";
    static const char kSuffix[] = ":\"";
    std::size_t i = sizeof kPrefix - 1;
    // The prefix has 9 characters and the suffix 2, so a line of 14 to 18 characters leaves 3 to 7
    // for the number. Seven digits stay below 10,000,000, which keeps the later cast to int in
    // range.
    if (!line.starts_with(kPrefix) || line.size() < i + 3 + 2 || line.size() > i + 7 + 2 ||
        line.compare(line.size() - 2, 2, kSuffix) != 0) {
        Problem(CNV_ERR_PACK_HEADER, "not a pack header line \"C\",\"n:P0nnn:\": " + CCnvLog::Quote(line));
        return false;
    }
    // Unsigned, so that a minus sign is no digit.
    unsigned nNumber = 0;
    const char* pEnd = line.data() + line.size() - 2;
    const auto [pStop, ec] = std::from_chars(line.data() + i, pEnd, nNumber);
    if (ec != std::errc() || pStop != pEnd) {
        Problem(CNV_ERR_PACK_HEADER, "the pack header's file number is not decimal: " + CCnvLog::Quote(line));
        return false;
    }
    // P0012 gives 12, which PackHeaderLine spells 012 again, so the line is taken; P00012 also
    // gives 12 but has a fourth digit, so the lines differ.
    const int nNo = static_cast<int>(nNumber);
    // Only the spelling the archive writes turns back into the same bytes.
    if (PackHeaderLine(nNo) != line) {
        Problem(CNV_ERR_PACK_HEADER, "the pack header's file number has extra leading zeros: " + CCnvLog::Quote(line));
        return false;
    }
    m_pack.nPackFileNo = nNo;
    return true;
}

void CPackTextReader::BeginFile(const std::string& strHeader, bool bLower, bool bShared,
                                const std::string& strFileLine) {
    // The failed state is set first, so each early return below leaves the file's record lines to
    // be passed over; only the end of the method lifts it.
    m_pFile = nullptr;
    m_bSkipping = true;
    if (strFileLine.size() > kPackMaxLineBytes || strFileLine.find('\r') != std::string::npos) {
        Problem(CNV_ERR_PACK_LINE_END, "file line too long or with a CR inside");
        return;
    }
    const int nFileNo = FileNoOfFileLine(strFileLine);
    if (nFileNo < 0) {
        Problem(CNV_ERR_PACK_FILE_LINE,
                "the file line has no base name FILEnnn in its characters 6 to 12: " + CCnvLog::Quote(strFileLine));
        return;
    }
    const CKW53iniDefinition::FileDef* pDef = m_def.FindFile(nFileNo);
    if (!pDef) {
        Problem(CNV_ERR_PACK_FILE_UNKNOWN, "file " + std::to_string(nFileNo) + " is not a program file of model " +
                                               CCnvLog::Quote(m_def.GetModelName()));
        return;
    }
    if (!m_seen.insert(nFileNo).second) {
        Problem(CNV_ERR_PACK_FILE_UNKNOWN, "file " + std::to_string(nFileNo) + " is packed twice");
        return;
    }
    CnvFile file;
    file.nFileNo = nFileNo;
    file.dwFlags = (bLower ? kCnvFileLowerCase : 0) | (bShared ? kCnvFileSharedHeader : 0);
    file.nRecordSize = CCnvModel::GetRecordSize(*pDef);
    file.strHeaderLine = strHeader;
    file.strFileLine = strFileLine;
    m_pack.files.push_back(std::move(file));
    m_pFile = &m_pack.files.back();
    m_pFileDef = pDef;
    m_bSkipping = false;
    m_nExpectedRecordNo = 0;
    // The columns depend on the definition as well as the width: without this reset, a next file
    // with equally wide record numbers would be read with the former file's columns.
    m_layout = RECORD_LAYOUT();
}

const RECORD_LAYOUT& CPackTextReader::Layout(int nWidth) {
    if (m_layout.nNumberWidth != nWidth) {
        m_layout.nNumberWidth = nWidth;
        m_layout.nLineLength = static_cast<std::size_t>(m_pFileDef->GetRecordLength(nWidth)) - 2;
        m_layout.fields.clear();
        for (std::size_t k = 0; k < m_pFileDef->fields.size(); ++k) {
            const auto& field = m_pFileDef->fields[k];
            m_layout.fields.push_back({static_cast<std::size_t>(m_pFileDef->GetFieldColumn(k, nWidth)),
                                       static_cast<std::size_t>(field.GetLineWidth()),
                                       field.nKind == CKW53iniDefinition::FIELD_CHAR});
        }
    }
    return m_layout;
}

void CPackTextReader::ReadRecord(std::string_view line) {
    // The texts of a report are made only when there is one to make.
    const auto where = [this] { return "file " + std::to_string(m_pFile->nFileNo) + ": "; };
    std::size_t nDigits = 0;
    while (nDigits < line.size() && line[nDigits] >= '0' && line[nDigits] <= '9') ++nDigits;
    if (nDigits == 0 || nDigits >= line.size() || line[nDigits] != ',') {
        Problem(CNV_ERR_PACK_RECORD, where() + "not a record line: " + CCnvLog::Quote(Text(line)));
        return;
    }
    // The first accepted record fixes the width for the file. At most six digits also keep the
    // number within int, so the result of from_chars below needs no test.
    if (nDigits < 4 || nDigits > 6 || (m_pFile->nNumberWidth != 0 && static_cast<int>(nDigits) != m_pFile->nNumberWidth)) {
        Problem(CNV_ERR_PACK_RECORD_NO, where() + "record number of " + std::to_string(nDigits) + " digits" +
                                            (m_pFile->nNumberWidth ? " where the file's first record has " +
                                                                         std::to_string(m_pFile->nNumberWidth)
                                                                   : std::string(" (4, 5 or 6 are taken)")));
        return;
    }
    int nRecordNo = 0;
    std::from_chars(line.data(), line.data() + nDigits, nRecordNo);
    const int nExpected = m_nExpectedRecordNo;
    // Moved on before the checks, so one gap gives one report: with records 1, 2, 5, 6 the 5 is
    // reported where 3 was due, and 6 is then as expected. A file may start at a number above 1.
    m_nExpectedRecordNo = nRecordNo + 1;
    if (nRecordNo == 0 || (nExpected != 0 && nRecordNo != nExpected)) {
        Problem(CNV_ERR_PACK_RECORD_NO, where() + "record number " + Text(line.substr(0, nDigits)) +
                                            (nExpected ? " where " + std::to_string(nExpected) + " comes next"
                                                       : std::string(" (records count from 1)")));
        return;
    }
    const int nWidth = static_cast<int>(nDigits);
    const RECORD_LAYOUT& layout = Layout(nWidth);
    // The exact length must hold before the field loop, which indexes the line by the layout's
    // columns without looking at its end.
    if (line.size() != layout.nLineLength) {
        Problem(CNV_ERR_PACK_RECORD, where() + "record " + std::to_string(nRecordNo) + " is " +
                                         std::to_string(line.size()) + " bytes long where the definition gives " +
                                         std::to_string(layout.nLineLength));
        return;
    }
    std::string& records = m_pFile->records;
    // m_nBytesLeft includes this line. With 10000 bytes left, 48-byte lines and 20-byte records,
    // 10000 / 50 gives room for 200 records, or 4000 bytes. This runs again for later lines until
    // a first record is accepted.
    if (m_pFile->nRecordCount == 0) {
        // As many records as the rest of the text can hold: pages never
        // written to cost nothing, and the records grow without copies.
        records.reserve(m_nBytesLeft / (layout.nLineLength + 2) * static_cast<std::size_t>(m_pFile->nRecordSize));
        plat::PrepareLargeBuffer(records.data(), records.capacity());
    }
    // The record goes in place; a faulty one is taken out again.
    const std::size_t nRecordStart = records.size();
    // records.size() must stay nRecordCount * nRecordSize, so each return inside the loop first
    // cuts back to nRecordStart.
    records.resize(nRecordStart + static_cast<std::size_t>(m_pFile->nRecordSize));
    // Moves on by lw for a character field and by lw / 2 for a data field; over the whole record
    // this must come to nRecordSize, the room just added.
    char* pOut = records.data() + nRecordStart;
    for (std::size_t k = 0; k < layout.fields.size(); ++k) {
        const RECORD_LAYOUT::FIELD& field = layout.fields[k];
        const std::size_t col = field.nColumn;
        const std::size_t lw = field.nLineWidth;
        const auto fieldWhere = [&] {
            return where() + "record " + std::to_string(nRecordNo) + ", field " +
                   std::to_string(m_pFileDef->fields[k].nFieldNo) + ": ";
        };
        // For a value two wide at column 6, line[4] must be the comma and line[5] and line[8] the
        // quotes; the report quotes just these lw + 3 = 5 characters.
        if (line[col - 2] != ',' || line[col - 1] != '"' || line[col + lw] != '"') {
            records.resize(nRecordStart);
            Problem(CNV_ERR_PACK_RECORD, fieldWhere() + "commas and quotes out of place near column " +
                                             std::to_string(col - 1) + ": " +
                                             CCnvLog::Quote(Text(line.substr(col - 2, lw + 3))));
            return;
        }
        const char* pValue = line.data() + col;
        if (field.bChar) {
            if (std::memchr(pValue, '\r', lw)) {
                records.resize(nRecordStart);
                Problem(CNV_ERR_PACK_RECORD, fieldWhere() + "a CR inside a character field");
                return;
            }
            std::memcpy(pOut, pValue, lw);
            pOut += lw;
        } else {
            // Two digits make one byte: 3F gives 3 * 16 + 15 = 63. With an odd width the last
            // digit would pair with the closing quote and be refused.
            for (std::size_t d = 0; d < lw; d += 2) {
                const int hi = HexValue(pValue[d]);
                const int lo = HexValue(pValue[d + 1]);
                if (hi < 0 || lo < 0) {
                    records.resize(nRecordStart);
                    Problem(CNV_ERR_PACK_HEX, fieldWhere() + "data field holds " + CCnvLog::Quote(Text(line.substr(col, lw))) +
                                                  ", not upper-case hexadecimal digits");
                    return;
                }
                *pOut++ = static_cast<char>(hi * 16 + lo);
            }
        }
    }
    // Set only once the whole record is accepted, so both describe a record that was kept: if 0001
    // fails in a field and 0002 is good, nFirstRecordNo becomes 2.
    if (m_pFile->nRecordCount == 0) {
        m_pFile->nFirstRecordNo = nRecordNo;
        m_pFile->nNumberWidth = nWidth;
    }
    ++m_pFile->nRecordCount;
}

}  // namespace

// The 03 is a least width: 5 gives 005, while 1234 stays 1234. The 11 fixed characters and at most
// 11 for an int fit the 32 bytes.
std::string PackHeaderLine(int nFileNo) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "\"C\",\"n:P0%03d:\"", nFileNo);
    return buf;
}

// Indexes 9 to 11 hold the three digits, so the result is 0 to 999; a blank or a sign among them
// gives -1. The tag letter is not looked at, so "F", and "f", lines are both served.
int FileNoOfFileLine(const std::string& strLine) {
    // "F","FILE012",...: the base name sits in characters 6 to 12, between quotes.
    if (strLine.size() < 13 || strLine[4] != '"' || strLine.compare(5, 4, "FILE") != 0 || strLine[12] != '"') return -1;
    // Unsigned, so that a minus sign is no digit.
    unsigned nNo = 0;
    const char* pEnd = strLine.data() + 12;
    const auto [pStop, ec] = std::from_chars(strLine.data() + 9, pEnd, nNo);
    return ec == std::errc() && pStop == pEnd ? static_cast<int>(nNo) : -1;
}

void ReadPackText(const std::string& text, const std::string& strName, const CKW53iniDefinition& def, CnvPack& pack,
                  CCnvLog& log) {
    // On empty text Read's loop would not run at all, and with no problem logged the empty pack
    // would count as complete.
    if (text.empty()) {
        log.Problem(CNV_ERR_PACK_HEADER, strName + "(1): the pack text is empty");
        return;
    }
    CPackTextReader reader(strName, def, pack, log);
    reader.Read(text);
}
