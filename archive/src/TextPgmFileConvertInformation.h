// The state of one unpack run, carried from line to line of the pack text:
// the conversion context, the pack's lines and the program file being
// restored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "KW53ini/Record_Information.h"
#include "platform/cstring.h"
#include "platform/wintypes.h"

class CTextPgmConv;
class CKW53iniOesFILEINF;

struct _TextPgmFile_Convert_Information {
    DWORD dwConvFlags = 0;                  // the model's flags; bit 0: Arabic conversion
    CTextPgmConv* pConv = nullptr;          // entered with direction 1
    CKW53iniOesFILEINF* pFileInf = nullptr; // definitions of the model's files
    Record_Information recInfo;             // definition of the current file
    int bConvert = 0;                       // the current file is converted when it is done
    CString strPgmPath;                     // the current file's program file
};

// The pack text, read whole and split at CR LF by hand, so that a Ctrl-Z or
// a zero byte in a field is a byte like any other. The lines stay in the
// text; only where each ends is kept.
class CPackTextLines {
public:
    // Takes the text over; false when it does not end with CR LF: its last
    // line was cut.
    bool Split(std::string&& text);
    // The next line without its CR LF; false at the end.
    bool Next(CString& line);
    // The same in place: where the next line starts in GetText() and how
    // long it is without its CR LF.
    bool NextInPlace(std::size_t* pnStart, std::size_t* pnLength);
    // The number of the line Next gave last, counted from 1.
    int GetLineNo() const { return static_cast<int>(m_nNext); }
    const std::string& GetText() const { return m_text; }
    // The text for a converted file's records, which are converted where
    // they stand once their file is complete (the lines behind Next's).
    std::string& GetTextToConvert() { return m_text; }
    // Where the line Next gave last starts, and where it ends with its CR LF.
    std::size_t GetLineStart() const { return m_nNext < 2 ? 0 : m_lineEnds[m_nNext - 2]; }
    std::size_t GetLineEnd() const { return m_nNext < 1 ? 0 : m_lineEnds[m_nNext - 1]; }
    // The lines that begin a program file: file lines ("F", or "f",).
    int GetFileLineCount() const { return m_nFileLines; }
    // How many lines from the next one on begin with a digit (a file's
    // record lines, up to the next header or file line).
    long long CountRecordLinesAhead() const;

private:
    std::string m_text;
    std::vector<std::uint32_t> m_lineEnds;  // behind each line's CR LF
    std::size_t m_nNext = 0;
    int m_nFileLines = 0;
};

// The program file being restored: its three opening lines, made here, and
// its record lines, which are the pack's lines as they stand and so stay in
// the pack text as the span [nRecordsBegin, nRecordsEnd). The file is
// written in one step when it is complete, so a failure never leaves it
// half-written: it keeps its old bytes.
struct CRestoredPgmFile {
    CString strPath;  // empty while no file is begun
    std::string head;
    std::string* pText = nullptr;  // the pack text the records stay in
    std::size_t nRecordsBegin = 0;
    std::size_t nRecordsEnd = 0;
    // For the progress reports: the program file's name, its records so
    // far and in all, and how many files were begun.
    CString strName;
    long long nRecords = 0;
    long long nRecordsTotal = 0;
    int nBegun = 0;
};
