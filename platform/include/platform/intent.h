// Changes of several files that are all-or-nothing across a crash: an
// intent record names the files of a change before any of them is
// replaced, so that whoever comes next finishes the change or undoes it.
//
// The record is the file KW53.INT in a folder the caller names (a store
// side's folder, the one that holds MAINTE and KW53.LCK; a change that
// spans both sides of a store records in the store's folder). One record
// per folder at a time: a change refuses to begin while a record is there.
// Every step goes through plat::CurrentFileSystem(), so a test can fail or
// crash at any of them.
//
// Two kinds:
//
// Forward (IntentChange): every new file is staged completely beside its
// target ("<target>.<8 hex digits>.stg", flushed, its folder synced), then
// the record is written (atomically, flushed, its folder synced), then each
// staged file is renamed over its target and each removal is made, the
// targets' folders are synced and the record is removed. Until the record
// is whole the targets are untouched; once it is, the change goes forward.
//
// Back (BeginGuard / EndGuard, for imports): "target T is guarded by its
// backup B". The record is written before B is made; the import makes B,
// merges into T, removes B (or renames B back over T) and then ends the
// guard. A crash in between leaves T as it was before the import: with B
// present and holding what T held when the guard began, B is renamed over
// T; with B absent, T was never touched or the import had ended.
//
// Record format (text, LF line ends, fields separated by one TAB; paths
// that hold a TAB, CR or LF are refused):
//
//   KW53 intent 1                          header with the format version
//   forward | back                         the kind
//   new <size> <fnv> <staged> <target>     forward: staged file and target
//   remove <target>                        forward: a file the change removes
//   guard <size> <fnv> <target> <backup>   back: T's size and checksum when
//                                          the guard began, and its backup
//   end <fnv>                              checksum of every byte before it
//
// <fnv> is the 64-bit FNV-1a hash as 16 lower-case hex digits; <size> a
// decimal byte count. A record whose header, kind or end line is missing or
// wrong was cut short and is treated as never written.
//
// Recovery (RecoverIntent) of a forward record: when every staged file is
// there with its size and checksum, or already renamed (its target holds
// the new bytes), the change is finished; otherwise it is undone (the
// staged files go; the targets are still the old ones, since the renames
// only start after the record is whole). A record cut short is dropped and
// the staged files it names are removed. Staged files ("<name>.<8 hex
// digits>.stg") that no record names (a crash before the record) are
// removed by the sweep of RecoverIntent. Each thing recovery does is
// returned as one line and also told through plat::Notify.
//
// Callers hold the lock of the store whose files they change, and the
// holder of that lock recovers before anything else: two changes of one
// folder's record never run at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/export.h"
#include "platform/filesystem.h"

namespace plat {

constexpr const char* kIntentFileName = "KW53.INT";

// The 64-bit FNV-1a hash of nSize bytes, continuing from nHash.
constexpr std::uint64_t kFnvOffset = 0xcbf29ce484222325ULL;
PLATFORM_API std::uint64_t Fnv1a64(const void* pData, std::size_t nSize, std::uint64_t nHash = kFnvOffset);

// A forward change of several files. Not copyable. An object destroyed or
// Discard()ed before its Commit removes what it staged; targets are never
// touched before Commit.
class PLATFORM_API IntentChange {
public:
    // pszRecordFolder: the folder of the record; it must exist.
    explicit IntentChange(const char* pszRecordFolder);
    IntentChange(const IntentChange&) = delete;
    IntentChange& operator=(const IntentChange&) = delete;
    ~IntentChange();

    // Stages the new bytes of pszTarget beside it (flushed). A read-only
    // target is refused here with ERROR_ACCESS_DENIED (its rename would fail
    // once the change is recorded), as is a target named twice
    // (ERROR_INVALID_PARAMETER) or a path the record cannot hold
    // (ERROR_INVALID_NAME). On failure nothing of this call is left.
    DWORD Replace(const char* pszTarget, const void* pData, std::size_t nSize);
    // Stages a copy of the file pszSource as the new pszTarget (the copy
    // keeps the source's modification time, as a file copy does).
    DWORD ReplaceFrom(const char* pszTarget, const char* pszSource);
    // pszTarget is removed by the change (a missing one is no failure).
    DWORD Remove(const char* pszTarget);

    // Records and carries out the change. ERROR_SUCCESS when every target
    // is replaced or removed and the record is gone. A failure before the
    // record is whole removes the staged files and leaves every target as
    // it was (IsRecorded false); a failure after it leaves the record, and
    // the next holder of the store's lock finishes the change (IsRecorded
    // true). Each step after the record (a rename, a removal, a sync, the
    // record's removal) that fails is tried once more at once before it is
    // left to the next command, so a passing fault does not leave the files
    // mixed. An empty change succeeds at once and writes nothing. A record
    // already in the folder refuses the change with ERROR_ALREADY_EXISTS.
    DWORD Commit();
    void Discard();

    bool IsEmpty() const { return m_entries.empty(); }
    bool IsRecorded() const { return m_bRecorded; }
    // The file of the step that failed last (empty when none failed).
    const std::string& GetFailedPath() const { return m_strFailed; }
    const std::string& GetRecordPath() const { return m_strRecord; }

private:
    struct Entry {
        std::string strTarget;
        std::string strStaged;  // empty for a removal
        std::uint64_t nSize = 0;
        std::uint64_t nHash = 0;
    };
    DWORD Check(const char* pszTarget);
    DWORD Fail(const std::string& strPath, DWORD dwErr);

    std::string m_strFolder;
    std::string m_strRecord;
    std::vector<Entry> m_entries;
    std::string m_strFailed;
    bool m_bRecorded = false;
};

// Writes the back record "pszTarget is guarded by pszBackup" in
// pszRecordFolder (atomically, flushed, folder synced), with the target's
// present size and checksum. Call it before the backup is made.
// ERROR_ALREADY_EXISTS when a record is there already (except a back
// record whose backups are all gone, left when its removal failed: it
// guards nothing and is replaced); the target must exist. Nothing is left
// on failure.
PLATFORM_API DWORD BeginGuard(const char* pszRecordFolder, const char* pszTarget, const char* pszBackup);
// Removes the back record of pszTarget once its backup is gone (removed, or
// renamed back over the target). A record of another file or kind is left
// alone; no record is no failure.
PLATFORM_API DWORD EndGuard(const char* pszRecordFolder, const char* pszTarget);

// Finishes or undoes what the record in pszRecordFolder says (see above)
// and removes the record; then removes what a change that stopped before its
// record was whole left: staged files in pszRecordFolder and in each of
// sweepFolders (except those a record that stays names), and the record's
// own temporary files of an atomic write that never ended. Appends one
// line per thing done (the record; the leftovers removed; those that could
// not be) to *pLines (if given) and tells each through plat::Notify.
// ERROR_SUCCESS when there was nothing to do or the record was finished or
// undone (a leftover that cannot be removed is only said); else the error
// of the step that failed, with the record kept (for the next try) and a
// line saying so. keep: further staged files the sweep leaves alone (those
// of another record that waits).
PLATFORM_API DWORD RecoverIntent(const char* pszRecordFolder, const std::vector<std::string>& sweepFolders = {},
                                 std::vector<std::string>* pLines = nullptr,
                                 const std::vector<std::string>& keep = {});

// The staged files the record in pszRecordFolder names (none when there is
// no record or it cannot be read), for a sweep to keep.
PLATFORM_API std::vector<std::string> StagedFilesOfIntent(const char* pszRecordFolder);

// Whether a file name is that of a staged file.
PLATFORM_API bool IsStagedFileName(const std::string& strName);

}  // namespace plat
