// The conversions and the formatting through ICU, one text at a time: the
// way the library first did them, kept as the reference that the lookup
// tables (CZirvexTables) are built from and held against in the tests.
//
// Same arguments, results and buffer rules as the entry points of
// Zirvexpc.h; bBlankBefore is the reverse-space flag. Each call opens the
// ICU converters it needs, so calls share nothing.
#pragma once

namespace zirvex {

int ReferenceWin1256ToIbm864(const char* in, char* out, int* outLength, bool bBlankBefore);
int ReferenceIbm864ToWin1256(const char* in, char* out, int* outLength, bool bBlankBefore);
int ReferenceFormatIbm864(const char* in, char* out, bool bBlankBefore);
// As Zirvex_FindRefusedChar, with the output pointers already cleared.
int FindRefusedChar(const char* in, int nDirection, int* pnOffset, int* pnCodePoint, char* pszName, int nNameSize,
                    bool bBlankBefore);

// The length of a zero-terminated text, reading no more than one out
// buffer of it; -1 when it is longer than the longest text.
int TextLength(const char* in);
// Empties out (and *outLength) and gives nCode.
int Fail(char* out, int* outLength, int nCode);

}  // namespace zirvex
