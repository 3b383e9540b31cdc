// Zirvexpc: the Arabic code-page library that the archive loads at run time
// by name ("Zirvexpc.dll") to carry program-file texts between the PC's
// Windows-1256 and the register's IBM 864.
//
// What callers may rely on:
//   - Every entry point returns ZIRVEX_OK (0) or one of the codes below; no
//     exception leaves it.
//   - in is a zero-terminated text of at most ZIRVEX_MAX_TEXT bytes; no more
//     than ZIRVEX_OUT_SIZE bytes of it are ever read.
//   - out is a buffer of ZIRVEX_OUT_SIZE bytes; nothing is written past it.
//     On success it holds a zero-terminated text and *outLength (if asked)
//     its length without the zero; on failure out is the empty text and
//     *outLength 0.
//   - Texts stay in logical order. Packing a Windows-1256 text (convert,
//     then format) and unpacking the result (format, then convert) gives the
//     same bytes back, or the conversion refuses the text with
//     ZIRVEX_E_NOMAPPING. The README lists the rules.
#pragma once

#include "Zirvexpc/ZirvexpcExport.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    ZIRVEX_OUT_SIZE = 516,  // bytes of an out buffer, the zero included
    ZIRVEX_MAX_TEXT = 515,  // longest text in or out
    ZIRVEX_FORMAT_REGISTER = 1  // the one format mode: IBM 864 presentation forms
};

enum {
    ZIRVEX_OK = 0,
    ZIRVEX_E_NULLPOINTER = 1,  // in, out or outLength is null
    ZIRVEX_E_TOOLONG = 2,      // the text, or its result, is longer than ZIRVEX_MAX_TEXT
    ZIRVEX_E_UNDEFINED = 3,    // a byte that the source code page does not define
    ZIRVEX_E_NOMAPPING = 4,    // a character that the target code page cannot hold
    ZIRVEX_E_BADMODE = 5,      // a format mode other than ZIRVEX_FORMAT_REGISTER
    ZIRVEX_E_INTERNAL = 6      // ICU could not open a code page or shape the text
};

// Windows-1256 to IBM 864, character for character; Arabic letters come out
// in some form of their letter, for Zirvex_Format_Ibm864 to shape.
ZIRVEXPC_API int Zirvex_Win1256_to_Ibm864(const char* in, char* out, int* outLength);
// IBM 864 (shaped or not) to Windows-1256: presentation forms become their
// letters, a lam-alef ligature becomes lam and alef and takes a blank for
// the second letter from the text's padding (its trailing blanks) while
// there is one, else the blank right after it.
ZIRVEXPC_API int Zirvex_Ibm864_to_Win1256(const char* in, char* out, int* outLength);
// Shapes an IBM 864 text into the register's presentation forms. Applying it
// to its own result changes nothing.
ZIRVEXPC_API int Zirvex_Format_Ibm864(const char* in, char* out, int mode);
// Where the blank freed by a lam-alef ligature goes: 0 (the default, and
// what the archive sets) to the end of the text, any other value to its
// start; unshaping takes blanks back from the same end first, then from the
// blank right after (flag 0) or before the ligature. Process-wide; packing
// and unpacking must use the same.
ZIRVEXPC_API void Zirvex_Format_SetRevSpaceFlag(int flag);

// Our own addition, for error reports: which character makes the
// conversion of the given direction (0 Windows-1256 to IBM 864, 1 IBM 864 to
// Windows-1256) refuse the text in. Fills *offset with its byte offset,
// *codePoint with its Unicode code point (-1 for a byte the source code page
// does not define) and name, a buffer of nameSize bytes, with its Unicode
// name ("ARABIC LETTER ALEF WITH HAMZA BELOW"; empty when it has none).
// Returns the code the conversion gives that character alone
// (ZIRVEX_E_NOMAPPING, ZIRVEX_E_UNDEFINED); ZIRVEX_OK when every character
// converts on its own (the text is refused as a whole, or not at all), with
// *offset -1. Any output pointer may be null.
ZIRVEXPC_API int Zirvex_FindRefusedChar(const char* in, int direction, int* offset, int* codePoint, char* name,
                                        int nameSize);

typedef int (*ZIRVEX_PFN_CONVERT)(const char* in, char* out, int* outLength);
typedef int (*ZIRVEX_PFN_FORMAT)(const char* in, char* out, int mode);
typedef void (*ZIRVEX_PFN_SETREVSPACEFLAG)(int flag);
typedef int (*ZIRVEX_PFN_FINDREFUSEDCHAR)(const char* in, int direction, int* offset, int* codePoint, char* name,
                                          int nameSize);

#ifdef __cplusplus
}
#endif
