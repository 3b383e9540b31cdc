/*
 * Reads a complete file into a string under a size limit, and turns error codes into words for
 * people. ReadWholeFile works through the current FileSystem and reports by return code, turning
 * memory exceptions into a code as well. DescribeError takes such a code, gets its general phrase
 * from CodeWords and adds the recorded system cause when that belongs to the same code.
 */
#include "platform/wholefile.h"

#include <new>
#include <stdexcept>

#include "fsdetail.h"
#include "platform/cfile.h"
#include "platform/filesystem.h"
#include "platform/systemcause.h"

namespace plat {

// On every failure *pText ends up empty, so a caller never sees part of a file. A file of exactly
// nMaxSize bytes is still accepted.
DWORD ReadWholeFile(const char* pszPath, std::string* pText, std::size_t nMaxSize, DWORD dwShare) {
    if (!pText) return ERROR_INVALID_PARAMETER;
    pText->clear();
    if (!pszPath) return ERROR_INVALID_PARAMETER;
    FileSystem& fs = CurrentFileSystem();
    FileId id = kNoFile;
    DWORD dwErr = fs.Open(pszPath, GENERIC_READ, dwShare, OPEN_EXISTING, &id, nullptr);
    if (dwErr != ERROR_SUCCESS) return dwErr;
    try {
        FileStat st;
        // A failed StatFile is not an error here: it only loses the early size check and the
        // reservation, and the loop below enforces the limit anyway.
        if (fs.StatFile(id, &st) == ERROR_SUCCESS) {
            if (st.nSize > nMaxSize) dwErr = ERROR_FILE_TOO_LARGE;
            else {
                pText->reserve(static_cast<std::size_t>(st.nSize));
                PrepareLargeBuffer(pText->data(), pText->capacity());
            }
        }
        // Read until the file ends: the size is only a hint, and a file that
        // grows meanwhile is still bounded by nMaxSize.
        // Aligned: the system copies into memory aligned as its pages
        // several times faster than into any other.
        alignas(64) char chunk[64 * 1024];
        while (dwErr == ERROR_SUCCESS) {
            std::size_t nRead = 0;
            dwErr = fs.Read(id, chunk, sizeof chunk, &nRead);
            if (dwErr != ERROR_SUCCESS || nRead == 0) break;
            // The text never exceeds nMaxSize, so the subtraction cannot wrap, whereas adding
            // nRead to the size could overflow for a huge limit. With a limit of 100000 and 65536
            // bytes held, 34464 more fit; a read of 40000 is refused before it is appended.
            if (nRead > nMaxSize - pText->size()) {
                dwErr = ERROR_FILE_TOO_LARGE;
                break;
            }
            pText->append(chunk, nRead);
        }
    } catch (const std::bad_alloc&) {
        // Growing the string can throw. Catching it here lets control reach Close below, so the
        // file is not left open.
        dwErr = ERROR_NOT_ENOUGH_MEMORY;
    } catch (const std::length_error&) {
        // Thrown when the requested length is beyond what a string can ever hold, so it is told as
        // a lack of memory too.
        dwErr = ERROR_NOT_ENOUGH_MEMORY;
    }
    fs.Close(id);
    if (dwErr != ERROR_SUCCESS) {
        // Clearing alone would usually keep the capacity, so the string is also asked to give back
        // what may be a large block.
        pText->clear();
        pText->shrink_to_fit();
    }
    return dwErr;
}

namespace {

// Some codes share one phrase because the difference means nothing to a reader, such as the two
// for a full disk.
std::string CodeWords(DWORD dwErr) {
    switch (dwErr) {
    case ERROR_SUCCESS: return "no error";
    case ERROR_FILE_NOT_FOUND: return "no such file";
    case ERROR_PATH_NOT_FOUND: return "no such folder";
    case ERROR_ACCESS_DENIED: return "permission denied";
    case ERROR_BAD_FILE_TYPE: return "not a regular file";
    case ERROR_SHARING_VIOLATION: return "in use by another program";
    case ERROR_LOCK_VIOLATION: return "locked by another program";
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return "already exists";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return "disk full";
    case ERROR_FILE_TOO_LARGE: return "file too large";
    case ERROR_NOT_ENOUGH_MEMORY: return "not enough memory";
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW: return "path too long";
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME: return "invalid path";
    case ERROR_DIR_NOT_EMPTY: return "folder not empty";
    case ERROR_DIRECTORY: return "not a folder";
    case ERROR_NOT_SAME_DEVICE: return "on another file system";
    case ERROR_TOO_MANY_OPEN_FILES: return "too many open files";
    case ERROR_READ_FAULT: return "read error";
    case ERROR_WRITE_FAULT: return "write error";
    case ERROR_HANDLE_EOF: return "unexpected end of file";
    case ERROR_BUSY: return "busy";
    case ERROR_INVALID_PARAMETER: return "invalid argument";
    // The rest of the codes the layer gives, so that none reaches a user
    // as a number.
    case ERROR_INVALID_FUNCTION: return "not possible on this file";
    case ERROR_INVALID_HANDLE: return "invalid file handle";
    case ERROR_CURRENT_DIRECTORY: return "is the current folder";
    case ERROR_NO_MORE_FILES: return "no more files";
    case ERROR_SEEK: return "cannot seek in it";
    case ERROR_NEGATIVE_SEEK: return "seek before its start";
    case ERROR_GEN_FAILURE: return "the device or file system failed";
    case ERROR_NOT_SUPPORTED: return "not supported by the file system";
    case ERROR_INSUFFICIENT_BUFFER: return "buffer too small";
    case ERROR_MOD_NOT_FOUND: return "library not found";
    case ERROR_PROC_NOT_FOUND: return "entry point not found";
    case ERROR_INVALID_FLAGS: return "invalid flags";
    case ERROR_NO_UNICODE_TRANSLATION: return "a character has no Unicode form";
    // A code without a phrase still shows its number, so the text is never empty.
    default: return "error " + std::to_string(dwErr);
    }
}

}  // namespace

std::string DescribeError(DWORD dwErr) {
    std::string strWords = CodeWords(dwErr);
    // The code's words lose what the system said where one code stands for
    // several errnos: the call, its file and the system's own text go beside.
    const SystemCause cause = LastSystemCause();
    // The recorded cause may belong to another failure, so it is used only when its code equals
    // dwErr and it holds an errno. WordsSayErrno can still hold the detail back.
    if (dwErr != ERROR_SUCCESS && cause.dwError == dwErr && cause.nErrno != 0 &&
        !detail::WordsSayErrno(dwErr, cause.nErrno)) {
        // The result has the form "words (call path: system text)", and the path is left out when
        // none was recorded.
        strWords += " (" + cause.strCall;
        if (!cause.strPath.empty()) strWords += " " + cause.strPath;
        strWords += ": " + detail::ErrnoText(cause.nErrno) + ")";
    }
    return strWords;
}

}  // namespace plat
