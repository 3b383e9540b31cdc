// Code pages: the system's ANSI code page and conversions to and from
// Unicode, through ICU.
//
// GetACP() is a setting, not a property of the machine: the environment
// variable KW53_ANSI_CODEPAGE (e.g. 1252 or 1256), as it stands at each
// call (the answer is kept while neither the variable nor the choice below
// changes);
// when it is unset or not a code page we can convert, the code page the
// process chose (SetChosenAnsiCodePage: the host takes its store's), else
// windows-1252. Known
// code pages: 1252, 1256, 864, 437, 65001 (UTF-8) and the other
// "windows-N" and "ibm-N" converters ICU has; CP_ACP / CP_THREAD_ACP mean
// GetACP(), CP_OEMCP GetOEMCP().
//
// WCHAR is 4 bytes on this platform, so MultiByteToWideChar and
// WideCharToMultiByte work on UTF-32 units; the plat:: functions below give
// the UTF-16 texts that the system's interfaces (the CSV parser) use.
// Characters a code page cannot hold become the default character ('?'
// unless given), without Windows' "best fit" look-alikes.
#pragma once

#include <string>
#include <string_view>

#include "platform/export.h"
#include "platform/wintypes.h"

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_MACCP 2
#define CP_THREAD_ACP 3
#define CP_UTF8 65001

#define MB_PRECOMPOSED 0x00000001
#define MB_ERR_INVALID_CHARS 0x00000008
#define WC_NO_BEST_FIT_CHARS 0x00000400
#define WC_ERR_INVALID_CHARS 0x00000080

typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;

PLATFORM_API UINT GetACP();
// KW53_OEM_CODEPAGE, else 437.
PLATFORM_API UINT GetOEMCP();
PLATFORM_API BOOL IsValidCodePage(UINT CodePage);

// As on Windows: cbMultiByte / cchWideChar -1 means "up to and with the
// zero"; an output size of 0 asks for the size needed. Returns the units
// written (or needed), 0 on failure with the last error:
// ERROR_INVALID_PARAMETER (unknown code page, null text, zero length),
// ERROR_INSUFFICIENT_BUFFER (output too small; the output is then
// undefined up to its size), ERROR_NO_UNICODE_TRANSLATION (invalid input
// with MB_ERR_INVALID_CHARS / WC_ERR_INVALID_CHARS), ERROR_INVALID_FLAGS.
PLATFORM_API int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                                     LPWSTR lpWideCharStr, int cchWideChar);
// lpDefaultChar (one byte) and lpUsedDefaultChar must be null for UTF-8.
PLATFORM_API int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                                     LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                                     BOOL* lpUsedDefaultChar);

namespace plat {

// The code page GetACP() gives when KW53_ANSI_CODEPAGE names none we can
// convert; 0 (the start) means windows-1252. A code page we cannot convert
// is taken as 0. Returns the previous choice, so a caller can put it back.
PLATFORM_API UINT SetChosenAnsiCodePage(UINT nCodePage);
PLATFORM_API UINT GetChosenAnsiCodePage();
// Whether pszText is a code page as KW53_ANSI_CODEPAGE must give it: a
// decimal number of a code page we can convert; *pnCodePage (may be null)
// gets it. GetACP() takes the variable exactly when this is true.
PLATFORM_API bool ParseCodePage(const char* pszText, UINT* pnCodePage);

// The bytes of code page nCodePage as UTF-16. Bytes that are not valid in
// it become U+FFFD (or the code page's own substitute). An unknown code page
// gives an empty text and sets ERROR_INVALID_PARAMETER.
PLATFORM_API std::u16string ToUtf16(UINT nCodePage, std::string_view bytes);
// UTF-16 in code page nCodePage; characters it cannot hold (and unpaired
// surrogates) become chDefault, and *pbUsedDefault says whether that
// happened. For UTF-8 unpaired surrogates become U+FFFD.
PLATFORM_API std::string FromUtf16(UINT nCodePage, std::u16string_view text, char chDefault = '?',
                                   bool* pbUsedDefault = nullptr);
// In the ANSI code page (GetACP()).
PLATFORM_API std::u16string AnsiToUtf16(std::string_view bytes);
PLATFORM_API std::string Utf16ToAnsi(std::u16string_view text, char chDefault = '?', bool* pbUsedDefault = nullptr);

}  // namespace plat
