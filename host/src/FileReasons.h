// Why a file could not be read or written, in a few words, found by the
// host itself: the library calls it makes answer only 1 or 0.
//
// Every command that reads or writes a file says its failure with these,
// so that the same cause reads the same everywhere ("no such file",
// "permission denied", "not a regular file", "is a folder", ...).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/status.h"

namespace kw53host {

// Reads path as a whole regular file into *pBytes (when given), or says
// why it cannot be. A FIFO or device is never opened.
plat::Status ReadRegularFile(const std::string& path, std::string* pBytes = nullptr);
// Reads path as ReadRegularFile does (the same reasons, the same limit),
// but hands its bytes to take a chunk at a time instead of holding them: a
// check of a large file 4 then takes no memory of its size.
plat::Status ReadRegularFileInChunks(const std::string& path, const std::function<void(std::string_view)>& take);

// Why target was not written by a copy from source (or, with an empty
// source, by a write) that should have replaced it: the source cannot be
// read, the folder is missing, the target is a folder, a FIFO or read-only,
// or a new file cannot be made in its folder (tried with a file that is
// removed again). Never empty: when nothing is found it says so.
std::string WhyNotWritten(const std::string& target, const std::string& source = std::string());

// The last component of path.
std::string FileName(const std::string& path);

// Whether path is a folder; whether something that is not a folder is
// there (the platform's answers, through the replaceable file system).
bool IsFolder(const std::string& path);
bool IsFile(const std::string& path);

}  // namespace kw53host
