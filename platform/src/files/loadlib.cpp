/*
 * Loads shared libraries behind the Windows module calls, on top of dlopen and its relatives. A
 * Windows-style name goes through FileNameFor to become a Linux file name, and Candidates turns it
 * into an ordered list of paths that LoadLibraryA and GetModuleHandleA try until one opens. A
 * module handle is the dlopen handle itself, so the other calls pass it straight to dlsym, dlclose
 * or dlinfo. The redirect table, shared by all threads under one mutex, is consulted before any
 * folder and replaces the whole search for a name it holds.
 */
#include "platform/loadlib.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/boundedcopy.h"
#include "platform/winerror.h"

namespace {

// "Foo.dll" (7 characters) is cut to 3 and becomes "libFoo.so"; "Foo" gives the same, and
// "libFoo.so" passes unchanged. The endings match in any case, but the rest of the name keeps its
// case, which matters to a Linux file system.
std::string FileNameFor(const char* pszName) {
    std::string strName = pszName;
    std::string::size_type nLen = strName.size();
    auto EndsWithNoCase = [&](const char* pszTail) {
        std::size_t n = std::strlen(pszTail);
        return nLen >= n && strncasecmp(strName.c_str() + nLen - n, pszTail, n) == 0;
    };
    if (EndsWithNoCase(".so") && strName.starts_with("lib")) return strName;
    if (EndsWithNoCase(".dll")) strName.resize(nLen - 4);
    return "lib" + strName + ".so";
}

std::string FolderOf(const std::string& strPath) {
    std::string::size_type n = strPath.rfind('/');
    return n == std::string::npos ? std::string() : strPath.substr(0, n);
}

std::string ProgramPath() {
    std::vector<char> buf(4096);
    for (;;) {
        ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0) return std::string();
        // readlink cuts a long path silently and adds no terminator. A result that fills the
        // buffer may therefore be cut, and is read again with twice the room.
        if (static_cast<std::size_t>(n) < buf.size()) return std::string(buf.data(), static_cast<std::size_t>(n));
        buf.resize(buf.size() * 2);
    }
}

// Asks the loader which binary holds a function of this file, so the folder is that of the library
// this code is linked into, or of the program if linked statically.
std::string PlatformFolder() {
    Dl_info info;
    if (dladdr(reinterpret_cast<void*>(&FolderOf), &info) == 0 || !info.dli_fname) return std::string();
    return FolderOf(info.dli_fname);
}

// Test redirects: mapped file name -> the path to load instead (empty: the
// library counts as missing).
std::mutex& RedirectMutex() {
    static std::mutex m;
    return m;
}
std::map<std::string, std::string>& Redirects() {
    static std::map<std::string, std::string> m;
    return m;
}

// Where a library name is looked for, in order. A name with a folder is
// tried as it is and with its last component mapped; a bare name (or a
// Windows-style path, whose folder means nothing here) is searched for.
std::vector<std::string> Candidates(const char* pszName) {
    std::string strName = pszName;
    {
        // The lock covers the table lookup alone; the paths are returned as copies, so dlopen runs
        // without it and a library's initializers may load others.
        std::lock_guard<std::mutex> lock(RedirectMutex());
        const std::string::size_type nSep = strName.find_last_of("/\\");
        auto it = Redirects().find(FileNameFor(strName.c_str() + (nSep == std::string::npos ? 0 : nSep + 1)));
        if (it != Redirects().end()) {
            // With no paths the callers' loops do nothing and end in ERROR_MOD_NOT_FOUND.
            if (it->second.empty()) return {};
            return {it->second};
        }
    }
    std::string::size_type nSlash = strName.rfind('/');
    if (nSlash != std::string::npos) {
        // "plugins/Foo.dll" yields itself, then "plugins/libFoo.so"; the standard folders are not
        // searched.
        return {strName, strName.substr(0, nSlash + 1) + FileNameFor(strName.c_str() + nSlash + 1)};
    }
    std::string::size_type nBackslash = strName.rfind('\\');
    std::string strFile = FileNameFor(strName.c_str() + (nBackslash == std::string::npos ? 0 : nBackslash + 1));
    std::vector<std::string> paths;
    for (const std::string& strDir : {PlatformFolder(), FolderOf(ProgramPath())}) {
        // An unknown folder is left out, as joining it would name a file in the root folder.
        if (!strDir.empty()) paths.push_back(strDir + "/" + strFile);
    }
    paths.push_back(strFile);  // the dynamic loader's own search
    return paths;
}

}  // namespace

namespace plat {
// The name must come without a folder, since Candidates looks up the last component alone. A null
// path is stored as empty and makes the library count as missing.
ScopedLibraryRedirect::ScopedLibraryRedirect(LPCSTR lpLibFileName, LPCSTR lpPath)
    : m_strFile(FileNameFor(lpLibFileName ? lpLibFileName : "")) {
    std::lock_guard<std::mutex> lock(RedirectMutex());
    auto it = Redirects().find(m_strFile);
    m_bHadPrevious = it != Redirects().end();
    if (m_bHadPrevious) m_strPrevious = it->second;
    Redirects()[m_strFile] = lpPath ? lpPath : "";
}

// Puts back what the constructor found, so redirects of the same name must end in reverse order of
// their creation.
ScopedLibraryRedirect::~ScopedLibraryRedirect() {
    std::lock_guard<std::mutex> lock(RedirectMutex());
    if (m_bHadPrevious) {
        Redirects()[m_strFile] = m_strPrevious;
    } else {
        Redirects().erase(m_strFile);
    }
}

void SharedLibraryFileName(LPCSTR lpLibFileName, LPSTR lpBuffer, DWORD nSize) {
    if (!lpBuffer || nSize == 0) return;
    const std::string strFile = lpLibFileName ? FileNameFor(lpLibFileName) : std::string();
    (void)plat::CopyCutting(lpBuffer, nSize, strFile);
}
}  // namespace plat

HMODULE LoadLibraryA(LPCSTR lpLibFileName) {
    if (!lpLibFileName || !*lpLibFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    for (const std::string& strPath : Candidates(lpLibFileName)) {
        // The libraries' own symbols stay their own (RTLD_LOCAL), as each
        // Windows library has its own name space.
        if (void* p = dlopen(strPath.c_str(), RTLD_NOW | RTLD_LOCAL)) return static_cast<HMODULE>(p);
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
    // An ordinal is a small number in place of a pointer, so it must be refused before dlsym reads
    // it as text.
    if (!hModule || !lpProcName || IS_INTRESOURCE(lpProcName)) {
        SetLastError(hModule ? ERROR_PROC_NOT_FOUND : ERROR_INVALID_HANDLE);
        return nullptr;
    }
    dlerror();
    void* p = dlsym(hModule, lpProcName);
    if (!p) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(p);
}

// Gives back one reference; the library can stay loaded while others hold theirs.
BOOL FreeLibrary(HMODULE hLibModule) {
    if (!hLibModule || dlclose(hLibModule) != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

// The handle found by name carries no reference: it lasts while somebody else keeps the library
// loaded, and must not be passed to FreeLibrary.
HMODULE GetModuleHandleA(LPCSTR lpModuleName) {
    if (!lpModuleName) return static_cast<HMODULE>(dlopen(nullptr, RTLD_NOW | RTLD_NOLOAD));
    for (const std::string& strPath : Candidates(lpModuleName)) {
        if (void* p = dlopen(strPath.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
            dlclose(p);  // RTLD_NOLOAD still counts; GetModuleHandle takes none
            return static_cast<HMODULE>(p);
        }
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
    std::string strPath;
    void* pMain = dlopen(nullptr, RTLD_NOW | RTLD_NOLOAD);
    if (pMain) dlclose(pMain);
    // The loader's own entry for the main program has an empty name, so its path comes from
    // ProgramPath.
    if (!hModule || hModule == pMain) {
        strPath = ProgramPath();
    } else {
        struct link_map* pMap = nullptr;
        if (dlinfo(hModule, RTLD_DI_LINKMAP, &pMap) == 0 && pMap && pMap->l_name) strPath = pMap->l_name;
    }
    if (strPath.empty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    if (!lpFilename || nSize == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // A 10-character path needs nSize 11. With nSize 10, 9 characters and the terminator are
    // written and 10 is returned, so a result equal to nSize means the path was cut.
    if (strPath.size() >= nSize) {
        std::memcpy(lpFilename, strPath.data(), nSize - 1);
        lpFilename[nSize - 1] = 0;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return nSize;
    }
    std::memcpy(lpFilename, strPath.c_str(), strPath.size() + 1);
    return static_cast<DWORD>(strPath.size());
}
