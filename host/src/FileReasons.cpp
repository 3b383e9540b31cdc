#include "FileReasons.h"

#include <vector>

#include "platform/blockread.h"
#include "platform/filesystem.h"
#include "platform/shellpath.h"
#include "platform/wholefile.h"

namespace kw53host {
namespace {

// The program file reader's layout values are 32-bit.
constexpr std::size_t kMaxFileSize = 0xFFFFFFFEu;
const char kProbeName[] = ".kw53-write-test";

// "a.txt" gives ".", "/a.txt" gives "/" and "/d/a.txt" gives "/d".
std::string Folder(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Can a new file be made in folder? The error of trying, or ERROR_SUCCESS.
DWORD ProbeFolder(const std::string& folder) {
    plat::FileSystem& fs = plat::CurrentFileSystem();
    const std::string probe = folder + "/" + kProbeName;
    plat::FileId id = plat::kNoFile;
    // CREATE_NEW fails on an existing file, so the Remove below deletes only a file made here.
    const DWORD e = fs.Open(probe.c_str(), GENERIC_WRITE, 0, CREATE_NEW, &id, nullptr);
    if (e == ERROR_FILE_EXISTS) return ERROR_SUCCESS;  // a left-over probe says nothing
    if (e) return e;
    fs.Close(id);
    fs.Remove(probe.c_str());
    return ERROR_SUCCESS;
}

}  // namespace

std::string FileName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsFolder(const std::string& path) { return PathIsDirectoryA(path.c_str()) != FALSE; }

bool IsFile(const std::string& path) {
    return PathFileExistsA(path.c_str()) != FALSE && PathIsDirectoryA(path.c_str()) == FALSE;
}

plat::Status ReadRegularFile(const std::string& path, std::string* pBytes) {
    // Whether it can be read needs no memory of its size.
    if (!pBytes) return ReadRegularFileInChunks(path, [](std::string_view) {});
    plat::FileStat st;
    if (DWORD e = plat::CurrentFileSystem().Stat(path.c_str(), &st)) {
        return plat::Status::Failed(plat::DescribeError(e));
    }
    if (st.bDirectory) return plat::Status::Failed("is a folder");
    if (st.bOther) return plat::Status::Failed(plat::DescribeError(ERROR_BAD_FILE_TYPE));
    std::string bytes;
    if (DWORD e = plat::ReadWholeFile(path.c_str(), &bytes, kMaxFileSize)) {
        return plat::Status::Failed(plat::DescribeError(e));
    }
    if (pBytes) pBytes->swap(bytes);
    return {};
}

plat::Status ReadRegularFileInChunks(const std::string& path, const std::function<void(std::string_view)>& take) {
    // One buffer for the whole file, kept in the cache, not memory of the
    // file's size that the kernel would first clear.
    return plat::ReadInBlocks(path, 256 * 1024, kMaxFileSize,
                              [&take](const char* p, std::size_t n) { take(std::string_view(p, n)); });
}

std::string WhyNotWritten(const std::string& target, const std::string& source) {
    if (!source.empty()) {
        if (plat::Status s = ReadRegularFile(source); !s) return source + ": " + s.GetWhy();
    }
    plat::FileSystem& fs = plat::CurrentFileSystem();
    const std::string folder = Folder(target);
    plat::FileStat st;
    if (DWORD e = fs.Stat(folder.c_str(), &st)) return folder + ": " + plat::DescribeError(e);
    if (!st.bDirectory) return folder + ": " + plat::DescribeError(ERROR_DIRECTORY);
    if (fs.Stat(target.c_str(), &st) == ERROR_SUCCESS) {
        if (st.bDirectory) return "is a folder";
        if (st.bOther) return plat::DescribeError(ERROR_BAD_FILE_TYPE);
        if (st.bReadOnly) return plat::DescribeError(ERROR_ACCESS_DENIED) + " (read-only file)";
    }
    if (DWORD e = ProbeFolder(folder)) return plat::DescribeError(e) + " (folder " + folder + ")";
    return "it was not replaced, and no reason was found";
}

}  // namespace kw53host
