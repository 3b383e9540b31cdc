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

namespace kw53host {

// Why path cannot be read as a whole regular file; empty when it can, and
// then *pBytes (when given) holds its bytes. A FIFO or device is never
// opened.
std::string WhyUnreadable(const std::string& path, std::string* pBytes = nullptr);

// Reads path as WhyUnreadable does (the same reasons, the same limit), but
// hands its bytes to take a chunk at a time instead of holding them: a
// check of a large file 4 then takes no memory of its size.
std::string WhyUnreadableInChunks(const std::string& path, const std::function<void(std::string_view)>& take);

// Why target was not written by a copy from source (or, with an empty
// source, by a write) that should have replaced it: the source cannot be
// read, the folder is missing, the target is a folder, a FIFO or read-only,
// or a new file cannot be made in its folder (tried with a file that is
// removed again). Never empty: when nothing is found it says so.
std::string WhyNotWritten(const std::string& target, const std::string& source = std::string());

// The last component of path.
std::string FileName(const std::string& path);

}  // namespace kw53host
