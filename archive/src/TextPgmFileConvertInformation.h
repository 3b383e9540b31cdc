// _TextPgmFile_Convert_Information: the conversion context of one unpack
// run, carried from line to line of the pack text.
#pragma once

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
