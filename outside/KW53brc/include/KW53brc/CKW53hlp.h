// CKW53hlp: opens the tool's manual, <root>/MANUAL/index.html.
//
// The manual's path goes to the application's help: the WinHelp of the
// current application when there is one (its help file set to the manual
// for the call), else straight to the help hook the UI driver installed;
// the host's driver prints where the manual is. The object has no state.
#pragma once

#include "KW53brc/KW53brcExport.h"
#include "platform/wintypes.h"

class KW53BRC_API CKW53hlp {
public:
    // 1 when the manual exists and was handed over; 0 when it is missing.
    int ShowHelpToolManual(HWND hOwner);

    // Our own addition: the manual's path into a 261-byte buffer; 1 on success.
    static int GetManualFilePath(char* pszPath);
};
