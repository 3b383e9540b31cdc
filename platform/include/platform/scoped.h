// Scoped owners of open files, so that every way out of a function closes
// what it opened, without a try/catch or a CloseHandle on each path.
#pragma once

#include "platform/export.h"
#include "platform/filedefs.h"
#include "platform/wintypes.h"

class CFile;

namespace plat {

// Owns a Win32 file handle and closes it when it goes. A handle that failed
// to open (INVALID_HANDLE_VALUE) is held as none. Not copyable.
class PLATFORM_API ScopedHandle {
public:
    ScopedHandle() = default;
    explicit ScopedHandle(HANDLE h) : m_h(h) {}
    ScopedHandle(const ScopedHandle&) = delete;
    ScopedHandle& operator=(const ScopedHandle&) = delete;
    ~ScopedHandle();

    bool IsValid() const { return m_h != INVALID_HANDLE_VALUE && m_h != nullptr; }
    HANDLE Get() const { return m_h; }
    // Closes now; the result of CloseHandle (TRUE when there was nothing to
    // close). A writer checks it: a failed close may lose written bytes.
    BOOL Close();
    // Gives the handle up without closing it.
    HANDLE Release();

private:
    HANDLE m_h = INVALID_HANDLE_VALUE;
};

// Aborts an open CFile (closing it and ignoring every error) when it goes,
// unless Release() was called after the file was closed properly. Declare it
// right after the file is opened:
//
//   CFile file;
//   if (!file.Open(...)) return 0;
//   plat::CFileGuard guard(file);
//   ... file.Write(...) ...     // may throw
//   file.Close();               // may throw; the guard aborts then
//   guard.Release();
class PLATFORM_API CFileGuard {
public:
    explicit CFileGuard(CFile& file) : m_pFile(&file) {}
    CFileGuard(const CFileGuard&) = delete;
    CFileGuard& operator=(const CFileGuard&) = delete;
    ~CFileGuard();
    void Release() { m_pFile = nullptr; }

private:
    CFile* m_pFile;
};

}  // namespace plat
