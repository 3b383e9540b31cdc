// Test helpers: the library as the archive uses it, loaded at run time by
// its Windows name, and the texts the tests feed it.
#pragma once

#include <string>
#include <string_view>

#include "Zirvexpc/Zirvexpc.h"

struct ZIRVEX_ENTRIES {
    ZIRVEX_PFN_CONVERT pfnWin1256ToIbm864;
    ZIRVEX_PFN_CONVERT pfnIbm864ToWin1256;
    ZIRVEX_PFN_FORMAT pfnFormat;
    ZIRVEX_PFN_SETREVSPACEFLAG pfnSetRevSpaceFlag;
    ZIRVEX_PFN_FINDREFUSEDCHAR pfnFindRefusedChar;
};

// The entry points found through LoadLibraryA("Zirvexpc.dll") and
// GetProcAddress; null members when the library or a name is missing. The
// library stays loaded for the whole test program.
const ZIRVEX_ENTRIES& LoadedZirvex();

struct ZIRVEX_RESULT {
    int nCode;  // the first non-zero result, or 0
    std::string strText;
};

// One field text the way the archive carries it: packing converts and then
// formats, keeping the length the conversion gave; unpacking formats and
// then converts. A format that changes the length of a packed text gives
// nCode -1.
ZIRVEX_RESULT PackField(const std::string& strWin1256);
ZIRVEX_RESULT UnpackField(const std::string& strIbm864);

// A text in Windows-1256, written in the test as UTF-16.
std::string Win1256(std::u16string_view text);
// "C7 20 9D" for a failure message.
std::string HexBytes(const std::string& strBytes);
