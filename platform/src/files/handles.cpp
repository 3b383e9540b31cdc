/*
 * Maps handle numbers to open files and running searches in one table for the whole process,
 * guarded by its mutex. Insert gives out the numbers for both kinds, and the lookup and close
 * functions refuse a handle of the other kind.
 */
#include "handles.h"

#include <map>
#include <mutex>

namespace plat::detail {
namespace {

// A non-null pFind marks a search handle and null a file handle, so NewFindHandle must be given a
// real state.
struct Entry {
    FileId id = kNoFile;
    std::unique_ptr<FindState> pFind;
};

struct Table {
    std::mutex mutex;
    std::map<std::uintptr_t, Entry> entries;
    // Multiples of 4 above any small value, as Windows handles look; never
    // null and never INVALID_HANDLE_VALUE.
    std::uintptr_t nNext = 0x1000;
};

Table& TheTable() {
    static auto* s_pTable = new Table;  // handles may be closed by static destructors
    return *s_pTable;
}

std::uintptr_t Key(HANDLE h) { return reinterpret_cast<std::uintptr_t>(h); }

HANDLE Insert(Entry entry) {
    Table& t = TheTable();
    std::lock_guard<std::mutex> lock(t.mutex);
    std::uintptr_t nKey = t.nNext;
    // Numbers run 0x1000, 0x1004 and so on; the counter only rises, so a closed handle stays
    // invalid.
    t.nNext += 4;
    t.entries.emplace(nKey, std::move(entry));
    return reinterpret_cast<HANDLE>(nKey);
}

}  // namespace

HANDLE NewFileHandle(FileId id) { return Insert(Entry{id, nullptr}); }

bool LookupFile(HANDLE h, FileId* pId) {
    Table& t = TheTable();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.entries.find(Key(h));
    if (it == t.entries.end() || it->second.pFind) return false;
    *pId = it->second.id;
    return true;
}

bool TakeFile(HANDLE h, FileId* pId) {
    Table& t = TheTable();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.entries.find(Key(h));
    if (it == t.entries.end() || it->second.pFind) return false;
    *pId = it->second.id;
    // Found and erased under one lock, so of two threads closing the same handle only one gets the
    // file.
    t.entries.erase(it);
    return true;
}

HANDLE NewFindHandle(std::unique_ptr<FindState> pState) { return Insert(Entry{kNoFile, std::move(pState)}); }

FindState* LookupFind(HANDLE h) {
    Table& t = TheTable();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.entries.find(Key(h));
    return it == t.entries.end() ? nullptr : it->second.pFind.get();
}

bool CloseFind(HANDLE h) {
    std::unique_ptr<FindState> pState;  // freed outside the lock
    Table& t = TheTable();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.entries.find(Key(h));
    if (it == t.entries.end() || !it->second.pFind) return false;
    pState = std::move(it->second.pFind);
    t.entries.erase(it);
    return true;
}

}  // namespace plat::detail
