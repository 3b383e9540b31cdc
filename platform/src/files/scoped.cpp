/*
 * Closes or hands out owned handles, first setting the member to INVALID_HANDLE_VALUE so the
 * destructor cannot close one again, and aborts guarded files.
 */
#include "platform/scoped.h"

#include "platform/cfile.h"
#include "platform/winfile.h"

namespace plat {

ScopedHandle::~ScopedHandle() { Close(); }

BOOL ScopedHandle::Close() {
    if (!IsValid()) return TRUE;
    const HANDLE h = m_h;
    m_h = INVALID_HANDLE_VALUE;
    return CloseHandle(h);
}

HANDLE ScopedHandle::Release() {
    const HANDLE h = m_h;
    m_h = INVALID_HANDLE_VALUE;
    return h;
}

CFileGuard::~CFileGuard() {
    if (m_pFile) m_pFile->Abort();
}

}  // namespace plat
