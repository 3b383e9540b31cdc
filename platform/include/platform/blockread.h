// A regular file read a block at a time through one buffer, for checks that
// look at every byte once and keep none: no memory of the file's size for the
// kernel to clear first, and the same block stays in the cache.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/filesystem.h"
#include "platform/status.h"
#include "platform/wholefile.h"
#include "platform/winerror.h"
#include "platform/winfile.h"

namespace plat {

// Hands path's bytes to take(p, n) in the file's order, nBlock at most at a
// time. Refused as a whole-file read of it would be: a missing file, a
// folder ("is a folder"), a FIFO or device (never opened), a file over
// nLimit bytes, a failing read; take has then seen at most a part.
template <class TTake>
Status ReadInBlocks(const std::string& path, std::size_t nBlock, unsigned long long nLimit, TTake&& take) {
    FileSystem& fs = CurrentFileSystem();
    FileStat st;
    if (DWORD e = fs.Stat(path.c_str(), &st)) return Status::Failed(DescribeError(e));
    if (st.bDirectory) return Status::Failed("is a folder");
    if (st.bOther) return Status::Failed(DescribeError(ERROR_BAD_FILE_TYPE));
    FileId id = kNoFile;
    if (DWORD e = fs.Open(path.c_str(), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, &id, nullptr)) {
        return Status::Failed(DescribeError(e));
    }
    DWORD e = fs.StatFile(id, &st) == ERROR_SUCCESS && st.nSize > nLimit ? ERROR_FILE_TOO_LARGE : ERROR_SUCCESS;
    std::vector<char> block(nBlock);
    unsigned long long nTotal = 0;
    while (e == ERROR_SUCCESS) {
        std::size_t n = 0;
        if ((e = fs.Read(id, block.data(), block.size(), &n)) != ERROR_SUCCESS || n == 0) break;
        if ((nTotal += n) > nLimit) {
            e = ERROR_FILE_TOO_LARGE;
            break;
        }
        take(static_cast<const char*>(block.data()), n);
    }
    fs.Close(id);
    if (e != ERROR_SUCCESS) return Status::Failed(DescribeError(e));
    return {};
}

}  // namespace plat
