// The state of one unpack run, carried from line to line of the pack text:
// the conversion context, the pack's lines and the program file being
// restored.
#pragma once

#include <cstddef>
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
    CString strTempPath;                    // the current file's intermediate copy
    CString strPgmPath;                     // the current file's program file
};

// The pack text, read whole and split at CR LF by hand, so that a Ctrl-Z or
// a zero byte in a field is a byte like any other.
class CPackTextLines {
public:
    // false when the text does not end with CR LF: its last line was cut.
    bool Split(const std::string& text);
    // The next line without its CR LF; false at the end.
    bool Next(CString& line);
    // The number of the line Next gave last, counted from 1.
    int GetLineNo() const { return static_cast<int>(m_nNext); }

private:
    std::vector<std::string> m_lines;
    std::size_t m_nNext = 0;
};

// The program file being restored. Its bytes are gathered here and written
// in one step when the file is complete, so a failure never leaves a
// program file half-written: it keeps its old bytes.
struct CRestoredPgmFile {
    CString strPath;  // empty while no file is begun
    std::string bytes;
};
