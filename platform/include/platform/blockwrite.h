// Large buffers written a block at a time. One write() of tens of megabytes
// into a new file costs this system's kernel about ten times what the same
// bytes cost in writes of a megabyte each (measured on ext4: 55 MB in one
// call 120 ms, in 1 MiB calls 11 ms), so every writer of a whole program
// file, CRP file or binary data in one go hands it over in blocks.
#pragma once

#include <cstddef>

#include "platform/atomicfile.h"

namespace plat {

constexpr std::size_t kWriteBlock = 1u << 20;

// file.Write of the whole of pData, a block at a time; the first error.
inline DWORD WriteInBlocks(AtomicFile& file, const void* pData, std::size_t nSize) {
    const char* p = static_cast<const char*>(pData);
    for (std::size_t nDone = 0; nDone < nSize;) {
        const std::size_t n = nSize - nDone < kWriteBlock ? nSize - nDone : kWriteBlock;
        if (const DWORD dwErr = file.Write(p + nDone, n); dwErr != ERROR_SUCCESS) return dwErr;
        nDone += n;
    }
    return ERROR_SUCCESS;
}

// AtomicWriteFile (kKept) or WriteWorkFile (kWorkFile), a block at a time.
inline DWORD WriteWholeInBlocks(const char* pszPath, const void* pData, std::size_t nSize,
                                Durability durability = Durability::kKept) {
    AtomicFile file(pszPath, durability);
    DWORD dwErr = file.Begin();
    if (dwErr == ERROR_SUCCESS) dwErr = WriteInBlocks(file, pData, nSize);
    if (dwErr == ERROR_SUCCESS) dwErr = file.Commit();
    return dwErr;
}

}  // namespace plat
