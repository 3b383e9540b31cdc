// The process's Win32 handles of the file layer; not exported.
//
// A HANDLE is a number from this table, never a pointer, so a stale or
// foreign handle is refused with ERROR_INVALID_HANDLE instead of being
// followed. Numbers are not reused within a process.
#pragma once

#include <memory>
#include <vector>

#include "platform/filedefs.h"
#include "platform/filesystem.h"

namespace plat::detail {

struct FindState {
    std::vector<WIN32_FIND_DATAA> results;
    std::size_t nNext = 0;
};

HANDLE NewFileHandle(FileId id);
// False when h is not an open file handle.
bool LookupFile(HANDLE h, FileId* pId);
// Removes the handle from the table and gives back its file.
bool TakeFile(HANDLE h, FileId* pId);

HANDLE NewFindHandle(std::unique_ptr<FindState> pState);
// The state stays owned by the table; a search handle serves one thread at
// a time, as on Windows.
FindState* LookupFind(HANDLE h);
bool CloseFind(HANDLE h);

}  // namespace plat::detail
