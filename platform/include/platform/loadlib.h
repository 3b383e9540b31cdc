// Run-time loading of the system's libraries by their Windows names.
//
// LoadLibraryA("Name.dll") loads the shared library the build made for that
// name, libName.so, looking in this order: the folder of the platform
// library itself (every library of the build sits in one folder), the
// folder of the program, then the dynamic loader's usual search. A name
// with a '/' is tried as it is, then with its file name mapped; of a name
// with '\\' only the file name counts. The same library loaded twice is one
// module with a count; FreeLibrary lowers the count.
#pragma once

#include <string>

#include "platform/export.h"
#include "platform/wintypes.h"

// Null with ERROR_MOD_NOT_FOUND when no such library can be loaded.
PLATFORM_API HMODULE LoadLibraryA(LPCSTR lpLibFileName);
// Null with ERROR_PROC_NOT_FOUND when the library has no such symbol.
// Symbols are looked up by name; ordinals (MAKEINTRESOURCE) are refused.
PLATFORM_API FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName);
PLATFORM_API BOOL FreeLibrary(HMODULE hLibModule);
// The module of an already loaded library (same name rules), or the
// program's own for null; null when it is not loaded. No count is taken.
PLATFORM_API HMODULE GetModuleHandleA(LPCSTR lpModuleName);
// The path of the module's file; the program's for null. As on Windows:
// the length copied without the zero, or nSize with a truncated, still
// zero-terminated text and ERROR_INSUFFICIENT_BUFFER; 0 on failure.
PLATFORM_API DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize);

namespace plat {
// GetProcAddress with the cast to the function's real type, through the
// generic function pointer so that no cast warning hides a wrong type:
//   auto pfn = plat::GetProc<int (*)(const char*)>(hModule, "Convert");
template <class TFunction>
TFunction GetProc(HMODULE hModule, LPCSTR lpProcName) {
    return reinterpret_cast<TFunction>(reinterpret_cast<void (*)()>(GetProcAddress(hModule, lpProcName)));
}

// For tests: while the object lives, LoadLibraryA of lpLibFileName (by its
// mapped file name, whatever folder it is asked with) loads lpPath instead;
// a null or empty lpPath makes the library missing. Libraries already
// loaded stay as they are.
class PLATFORM_API ScopedLibraryRedirect {
public:
    ScopedLibraryRedirect(LPCSTR lpLibFileName, LPCSTR lpPath);
    ScopedLibraryRedirect(const ScopedLibraryRedirect&) = delete;
    ScopedLibraryRedirect& operator=(const ScopedLibraryRedirect&) = delete;
    ~ScopedLibraryRedirect();

private:
    std::string m_strFile;
    std::string m_strPrevious;
    bool m_bHadPrevious = false;
};

// The file name the build gives a Windows library name:
// "Name.dll" -> "libName.so" ("Name" alone too; "libName.so" stays).
PLATFORM_API void SharedLibraryFileName(LPCSTR lpLibFileName, LPSTR lpBuffer, DWORD nSize);
}  // namespace plat

inline HMODULE LoadLibrary(LPCSTR a) { return LoadLibraryA(a); }
inline HMODULE GetModuleHandle(LPCSTR a) { return GetModuleHandleA(a); }
inline DWORD GetModuleFileName(HMODULE a, LPSTR b, DWORD c) { return GetModuleFileNameA(a, b, c); }
