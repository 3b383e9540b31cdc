// The Windows base types, handles and records that the system's interfaces
// are written in. Sizes follow 32-bit Windows where a record layout depends on
// them (DWORD, LONG, COLORREF are 32 bits); handles and message parameters are
// pointer-sized, as on 64-bit Windows.
#pragma once

#include <cstddef>
#include <cstdint>

// An int, so any nonzero value counts as true; test against FALSE, since a true result need not
// equal TRUE.
typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
// Fixed at 32 bits because unsigned long is 64 bits wide on many 64-bit systems.
typedef std::uint32_t DWORD;
typedef std::int32_t LONG;
typedef unsigned int UINT;
typedef char CHAR;
typedef char TCHAR;
typedef wchar_t WCHAR;
typedef char16_t UCHAR16;
typedef const char* LPCSTR;
typedef char* LPSTR;
typedef const char* LPCTSTR;
typedef char* LPTSTR;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef std::uintptr_t WPARAM;
typedef std::intptr_t LPARAM;
typedef std::intptr_t LRESULT;
typedef std::intptr_t INT_PTR;
typedef std::uintptr_t UINT_PTR;
typedef DWORD COLORREF;
typedef void* HANDLE;
typedef long long LONGLONG;
typedef unsigned long long ULONGLONG;
typedef short SHORT;
typedef unsigned short USHORT;
typedef int INT;
typedef std::uint32_t ULONG;
typedef std::intptr_t LONG_PTR;
typedef std::uintptr_t ULONG_PTR;
typedef std::uintptr_t DWORD_PTR;
typedef WORD ATOM;

// Declared without a definition so that each handle is its own pointer type: passing an HFONT
// where an HWND is expected fails to compile.
struct HWND__;
typedef HWND__* HWND;
struct HICON__;
typedef HICON__* HICON;
struct HFONT__;
typedef HFONT__* HFONT;
struct HINSTANCE__;
typedef HINSTANCE__* HINSTANCE;
typedef HINSTANCE HMODULE;
struct HBRUSH__;
typedef HBRUSH__* HBRUSH;
struct HDC__;
typedef HDC__* HDC;
struct HMENU__;
typedef HMENU__* HMENU;
struct HPEN__;
typedef HPEN__* HPEN;
struct HBITMAP__;
typedef HBITMAP__* HBITMAP;
struct HRGN__;
typedef HRGN__* HRGN;
typedef HICON HCURSOR;
// Any of the typed handles converts to this without a cast, but going back needs one.
typedef void* HGDIOBJ;

typedef LRESULT (*FARPROC)();

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

#define MAX_PATH 260
// All bits set, not null, so a null check does not catch it.
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1)))

#define _T(x) x
#define TEXT(x) x

#define LOWORD(l) (static_cast<WORD>(static_cast<std::uintptr_t>(l) & 0xffff))
#define HIWORD(l) (static_cast<WORD>((static_cast<std::uintptr_t>(l) >> 16) & 0xffff))
#define MAKELONG(a, b) (static_cast<LONG>(static_cast<WORD>(a) | (static_cast<DWORD>(static_cast<WORD>(b)) << 16)))
// The step through DWORD prevents sign extension. MAKELONG(0, 0x8000) is a negative LONG, yet the
// parameter becomes 0x80000000 with its upper half zero on 64-bit systems.
#define MAKEWPARAM(l, h) (static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(l, h))))
#define MAKELPARAM(l, h) (static_cast<LPARAM>(static_cast<DWORD>(MAKELONG(l, h))))
// Packs a 16-bit id into a pointer that must not be dereferenced. IS_INTRESOURCE recognises it by
// the zero bits above the low 16.
#define MAKEINTRESOURCE(i) (reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(static_cast<WORD>(i))))
#define IS_INTRESOURCE(p) ((reinterpret_cast<std::uintptr_t>(p) >> 16) == 0)

// Red takes the lowest byte: RGB(255, 128, 0) is 0x000080FF, the reverse of the usual web order.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xff); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xff); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xff); }

struct POINT {
    LONG x;
    LONG y;
};
typedef POINT* LPPOINT;
struct SIZE {
    LONG cx;
    LONG cy;
};
// By Windows convention right and bottom lie just outside, so width is right - left.
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
typedef MSG* LPMSG;

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    // Stands between month and day, so a positional initialiser must give it a value: {2024, 3, 0,
    // 15} is 15 March.
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
typedef SYSTEMTIME* LPSYSTEMTIME;

// One 64-bit count of 100-nanosecond steps since 1601, split in halves; join them as (high << 32)
// | low before doing arithmetic.
struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

static_assert(sizeof(DWORD) == 4 && sizeof(LONG) == 4, "record layouts rely on 32-bit DWORD and LONG");
static_assert(sizeof(RECT) == 16 && sizeof(SYSTEMTIME) == 16, "Windows record sizes");
