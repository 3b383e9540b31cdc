/*
 * Carries a change of several files through an interruption by means of one sealed text record in
 * a folder. IntentChange stages new contents beside their targets; Commit syncs them, writes a
 * forward record, renames or removes, syncs the target folders and drops the record last.
 * BeginGuard writes a back record instead, with the target's old size and hash, and EndGuard drops
 * it. RecoverIntent finishes or undoes a whole forward record, restores from the backup for a
 * whole back record, drops a damaged one, and then sweeps stray staged files. Both kinds use the
 * same file name, so a folder holds one pending change at a time.
 */
#include "platform/intent.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "fsdetail.h"
#include "platform/atomicfile.h"
#include "platform/cstring.h"
#include "platform/shellpath.h"
#include "platform/uidriver.h"
#include "platform/wholefile.h"

namespace plat {

namespace {

// ParseRecord compares the first line with this text exactly, so a record written with a different
// header is handled like one that was cut short.
constexpr const char* kHeader = "KW53 intent 1";
constexpr const char* kForward = "forward";
constexpr const char* kBack = "back";
constexpr const char* kStagedExt = ".stg";
constexpr std::size_t kHashBlock = 1u << 16;
// A record names a few files; anything much larger is no record of ours.
constexpr std::size_t kMaxRecord = 1u << 20;

// Splits at either separator, while detail::ParentFolder knows only '/'. "d/a" gives "d", a bare
// "a" gives "." and "/a" gives "/", so the result can be handed to SyncDir as it is.
std::string FolderOf(const std::string& strPath) {
    const std::string::size_type n = strPath.find_last_of("/\\");
    if (n == std::string::npos) return ".";
    return n == 0 ? std::string("/") : strPath.substr(0, n);
}

std::string JoinPath(const std::string& strFolder, const std::string& strName) {
    if (!strFolder.empty() && detail::IsPathSep(strFolder.back())) return strFolder + strName;
    return strFolder + "/" + strName;
}

// Record fields are parted by tabs and lines by '\n' with no escaping, so a path holding either
// could not be read back. '\r' is refused too because ParseRecord appends one to a line without an
// end, which makes a shortened path fail this test.
bool FitsRecord(const std::string& strPath) {
    return !strPath.empty() && strPath.find_first_of("\t\r\n") == std::string::npos;
}

// Padded to 16 lower-case digits, the one form ParseHex64 takes: 255 becomes 00000000000000ff.
std::string Hex64(std::uint64_t n) {
    char sz[20];
    std::snprintf(sz, sizeof sz, "%016llx", static_cast<unsigned long long>(n));
    return sz;
}

bool ParseHex64(const std::string& str, std::uint64_t* pn) {
    // The length and digit tests come first because strtoull by itself would accept signs, leading
    // blanks and trailing text.
    if (str.size() != 16 || str.find_first_not_of("0123456789abcdef") != std::string::npos) return false;
    *pn = std::strtoull(str.c_str(), nullptr, 16);
    return true;
}

bool ParseSize(const std::string& str, std::uint64_t* pn) {
    // Nineteen digits reach at most 9999999999999999999, which is below 2^64
    // (18446744073709551616), so strtoull cannot overflow here.
    if (str.empty() || str.size() > 19 || str.find_first_not_of("0123456789") != std::string::npos) return false;
    *pn = std::strtoull(str.c_str(), nullptr, 10);
    return true;
}

// Empty fields are kept and at least one field always comes back, even for an empty line, which is
// why ParseItem may read f[0] unasked. "remove", a tab and "/d/a" give two fields.
std::vector<std::string> SplitTabs(const std::string& strLine) {
    std::vector<std::string> fields;
    std::string::size_type nStart = 0;
    for (;;) {
        const std::string::size_type n = strLine.find('\t', nStart);
        fields.push_back(strLine.substr(nStart, n == std::string::npos ? std::string::npos : n - nStart));
        if (n == std::string::npos) return fields;
        nStart = n + 1;
    }
}

// Size and checksum of a whole file, read in blocks through the current
// file system.
DWORD HashFile(const std::string& strPath, std::uint64_t* pnSize, std::uint64_t* pnHash) {
    FileSystem& fs = CurrentFileSystem();
    FileId id = kNoFile;
    // Sharing of reads, writes and deletes is allowed, so hashing does not ask for sole use of the
    // file.
    DWORD dwErr = fs.Open(strPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          OPEN_EXISTING, &id, nullptr);
    if (dwErr != ERROR_SUCCESS) return dwErr;
    std::vector<char> block(kHashBlock);
    std::uint64_t nSize = 0;
    std::uint64_t nHash = kFnvOffset;
    for (;;) {
        std::size_t nRead = 0;
        dwErr = fs.Read(id, block.data(), block.size(), &nRead);
        // A successful read of zero bytes is the end of the file. A failed read also leaves the
        // loop, so that the file is closed before the error is returned and the outputs stay
        // untouched.
        if (dwErr != ERROR_SUCCESS || nRead == 0) break;
        // The running hash is fed back in, so the result does not depend on the block size and
        // equals one Fnv1a64 pass over the same bytes in memory. Replace relies on that when it
        // hashes its buffer.
        nHash = Fnv1a64(block.data(), nRead, nHash);
        nSize += nRead;
    }
    fs.Close(id);
    if (dwErr != ERROR_SUCCESS) return dwErr;
    *pnSize = nSize;
    *pnHash = nHash;
    return ERROR_SUCCESS;
}

// A file that is missing or cannot be read counts as not holding the bytes. Callers that must tell
// a missing file from a wrong one ask PathFileExistsA as well.
bool HoldsBytes(const std::string& strPath, std::uint64_t nSize, std::uint64_t nHash) {
    std::uint64_t nHave = 0;
    std::uint64_t nHaveHash = 0;
    return HashFile(strPath, &nHave, &nHaveHash) == ERROR_SUCCESS && nHave == nSize && nHaveHash == nHash;
}

// A staged name beside the target: "<target>.<8 hex digits>.stg".
std::string StagedNameFor(const std::string& strTarget) {
    // The atomic writer's temporary name ends in "<8 hex digits>.tmp"; its
    // digits, unique in the process and across processes, name the file.
    const std::string strTemp = detail::SiblingTempName(strTarget);
    // The last 12 characters are the 8 digits and ".tmp". With a temporary name
    // "/d/a.77-0badf00d.tmp" the staged name of "/d/a" is "/d/a.0badf00d.stg", the shape
    // IsStagedFileName looks for.
    return strTarget + "." + strTemp.substr(strTemp.size() - 12, 8) + kStagedExt;
}

void Tell(std::vector<std::string>* pLines, const std::string& strLine) {
    if (pLines) pLines->push_back(strLine);
    try {
        Notify(CString(strLine.c_str()));
    } catch (...) {
        // The line is in *pLines; a driver that cannot take it loses only the telling.
    }
}

std::string Because(const std::string& strPath, DWORD dwErr) { return strPath + ": " + DescribeError(dwErr); }

// A record as read back.
struct Record {
    // Set at the very end of ParseRecord, after all checks. Recovery renames files over targets
    // only when it is true; otherwise the items serve for clean-up and messages.
    bool bWhole = false;
    std::string strKind;
    struct Item {
        std::string strWord;  // new, remove, guard
        std::uint64_t nSize = 0;
        std::uint64_t nHash = 0;
        std::string strFirst;   // new: staged; guard: target; remove: target
        std::string strSecond;  // new: target; guard: backup
    };
    std::vector<Item> items;
};

// Fills *pItem even when it returns false, so the caller must drop the item then. "new" and
// "guard" lines both have five fields, word, size, hash and two paths, but the target is the
// second path of a "new" line and the first of a "guard" line.
bool ParseItem(const std::string& strLine, Record::Item* pItem) {
    const std::vector<std::string> f = SplitTabs(strLine);
    pItem->strWord = f[0];
    if (f[0] == "remove" && f.size() == 2 && FitsRecord(f[1])) {
        pItem->strFirst = f[1];
        return true;
    }
    if ((f[0] == "new" || f[0] == "guard") && f.size() == 5) {
        pItem->strFirst = f[3];
        pItem->strSecond = f[4];
        return ParseSize(f[1], &pItem->nSize) && ParseHex64(f[2], &pItem->nHash) && FitsRecord(f[3]) &&
               FitsRecord(f[4]);
    }
    return false;
}

// Reads the record leniently: every item line that parses is kept, and
// bWhole says whether header, kind, items and end line all hold.
Record ParseRecord(const std::string& strText) {
    Record rec;
    std::vector<std::string> lines;
    std::string::size_type nStart = 0;
    while (nStart < strText.size()) {
        const std::string::size_type n = strText.find('\n', nStart);
        if (n == std::string::npos) {
            lines.push_back(strText.substr(nStart));
            lines.back() += '\r';  // no line end: cut short, never whole
            break;
        }
        lines.push_back(strText.substr(nStart, n - nStart));
        nStart = n + 1;
    }
    bool bItemsGood = true;
    std::size_t nEndAt = std::string::npos;
    std::size_t nOffset = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& strLine = lines[i];
        if (i == 1) rec.strKind = strLine;
        // The first two lines are the header and the kind, so an end line is looked for from the
        // third on.
        if (i >= 2 && strLine.starts_with("end\t")) {
            nEndAt = i;
            break;
        }
        if (i >= 2) {
            Record::Item item;
            if (ParseItem(strLine, &item)) {
                rec.items.push_back(item);
            } else {
                bItemsGood = false;
            }
        }
        // Counts the bytes before the end line, one more per line for its '\n'. A forward record
        // without items has 14 bytes of header and 8 of kind, so the checksum covers 22 bytes, the
        // same range SealRecord hashed.
        nOffset += strLine.size() + 1;
    }
    // The end line must be the last one, so text appended after it spoils the record. An end line
    // is found at index 2 or later, so lines[0] exists by the time it is read.
    if (nEndAt == std::string::npos || nEndAt + 1 != lines.size() || lines[0] != kHeader || !bItemsGood) return rec;
    if (rec.strKind != kForward && rec.strKind != kBack) return rec;
    std::uint64_t nSum = 0;
    // The 4 skips "end" and its tab. An end line without its '\n' has an added '\r', making 17
    // characters, which ParseHex64 refuses.
    if (!ParseHex64(lines[nEndAt].substr(4), &nSum) || nSum != Fnv1a64(strText.data(), nOffset)) return rec;
    for (const Record::Item& item : rec.items) {
        // The kind decides which recovery runs, and each reads the two path fields in its own way.
        // A guard in a forward record, or a new or remove in a back record, would therefore be
        // acted on wrongly.
        const bool bFits = rec.strKind == kForward ? item.strWord != "guard" : item.strWord == "guard";
        if (!bFits) return rec;
    }
    rec.bWhole = true;
    return rec;
}

std::string SealRecord(std::string strText) {
    // The hash is taken over the text as it stands before the end line is added, so nothing may be
    // appended to the items afterwards.
    strText += "end\t" + Hex64(Fnv1a64(strText.data(), strText.size())) + "\n";
    return strText;
}

// Writes the record and makes its name last.
DWORD WriteRecord(const std::string& strFolder, const std::string& strRecord, const std::string& strText) {
    DWORD dwErr = AtomicWriteFile(strRecord.c_str(), strText.data(), strText.size());
    if (dwErr != ERROR_SUCCESS) return dwErr;
    dwErr = CurrentFileSystem().SyncDir(strFolder.c_str());
    // The caller is told the write failed, and Commit then deletes its staged files, so a record
    // that stayed would point at files that are gone.
    if (dwErr != ERROR_SUCCESS) CurrentFileSystem().Remove(strRecord.c_str());
    return dwErr;
}

DWORD ReadRecord(const std::string& strRecord, Record* pRec) {
    std::string strText;
    const DWORD dwErr = ReadWholeFile(strRecord.c_str(), &strText, kMaxRecord);
    // On a failed read *pRec keeps what it held, which for a fresh Record means no items and
    // bWhole false. RecoverRecord builds on this for a file that is too large.
    if (dwErr == ERROR_SUCCESS) *pRec = ParseRecord(strText);
    return dwErr;
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string strText;
    for (const std::string& strName : names) strText += (strText.empty() ? "" : ", ") + strName;
    return strText;
}

DWORD SyncFolders(const std::set<std::string>& folders, std::string* pFailed) {
    // The set makes each folder sync once however many targets it holds. The first failure stops
    // the loop and is named in *pFailed.
    for (const std::string& strFolder : folders) {
        const DWORD dwErr = CurrentFileSystem().SyncDir(strFolder.c_str());
        if (dwErr != ERROR_SUCCESS) {
            *pFailed = strFolder;
            return dwErr;
        }
    }
    return ERROR_SUCCESS;
}

DWORD RemoveRecord(const std::string& strRecord) {
    const DWORD dwErr = CurrentFileSystem().Remove(strRecord.c_str());
    // A record that is already gone is the wanted end state, so a second call after a doubtful
    // first one does no harm.
    return dwErr == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : dwErr;
}

DWORD RemoveLeftover(const std::string& strPath);

// The staged files of a record that was cut short: only names that are
// staged names, so a damaged line never removes a user's file.
void RemoveStagedOf(const Record& rec) {
    for (const Record::Item& item : rec.items) {
        if (item.strWord != "new") continue;
        const std::string::size_type n = item.strFirst.find_last_of("/\\");
        const std::string strName = n == std::string::npos ? item.strFirst : item.strFirst.substr(n + 1);
        if (IsStagedFileName(strName)) RemoveLeftover(item.strFirst);
    }
}

std::vector<std::string> TargetsOf(const Record& rec) {
    std::vector<std::string> targets;
    for (const Record::Item& item : rec.items) {
        targets.push_back(item.strWord == "new" ? item.strSecond : item.strFirst);
    }
    return targets;
}

DWORD RecoverForward(const std::string& strRecord, const Record& rec, std::vector<std::string>* pLines) {
    // Works in two passes: the first only looks and decides between finishing and undoing, the
    // second acts. Steps already done are recognised and not repeated, so this can itself be
    // interrupted and run again as long as the record stays.
    FileSystem& fs = CurrentFileSystem();
    // Forward only when every new file is complete: staged whole, or
    // already renamed over its target.
    bool bComplete = true;
    std::vector<bool> staged(rec.items.size(), false);
    for (std::size_t i = 0; i < rec.items.size(); ++i) {
        const Record::Item& item = rec.items[i];
        if (item.strWord != "new") continue;
        // A new file is in one of three states: the staged file holds the recorded bytes and must
        // be renamed, it is gone and the target holds them, so the rename was done, or neither is
        // true. One item in the last state makes the whole change incomplete.
        if (HoldsBytes(item.strFirst, item.nSize, item.nHash)) {
            staged[i] = true;
        } else if (PathFileExistsA(item.strFirst.c_str()) || !HoldsBytes(item.strSecond, item.nSize, item.nHash)) {
            bComplete = false;
        }
    }
    const std::vector<std::string> targets = TargetsOf(rec);
    std::string strFailed;
    DWORD dwErr = ERROR_SUCCESS;
    if (!bComplete) {
        for (const Record::Item& item : rec.items) {
            // Results are not checked here; once the record is gone its staged names are no longer
            // kept, so the later sweep tries again in the folders it covers.
            if (item.strWord == "new") RemoveLeftover(item.strFirst);
        }
        dwErr = RemoveRecord(strRecord);
        if (dwErr == ERROR_SUCCESS) {
            Tell(pLines, "undid an interrupted change recorded in " + strRecord + ": " + JoinNames(targets) +
                             " were left as they were");
            return ERROR_SUCCESS;
        }
        // With dwErr set, the rename loop and the syncs below are passed over and control reaches
        // the report that the record is kept.
        strFailed = strRecord;
    }
    std::set<std::string> folders;
    for (std::size_t i = 0; i < rec.items.size() && dwErr == ERROR_SUCCESS; ++i) {
        const Record::Item& item = rec.items[i];
        if (item.strWord == "new") {
            // The folder is noted even when the rename was done before the interruption, because
            // that rename may not have been synced yet.
            folders.insert(FolderOf(item.strSecond));
            if (staged[i]) dwErr = fs.Rename(item.strFirst.c_str(), item.strSecond.c_str(), true);
            if (dwErr != ERROR_SUCCESS) strFailed = item.strSecond;
        } else {
            folders.insert(FolderOf(item.strFirst));
            dwErr = fs.Remove(item.strFirst.c_str());
            // The interrupted run may have removed this target already.
            if (dwErr == ERROR_FILE_NOT_FOUND) dwErr = ERROR_SUCCESS;
            if (dwErr != ERROR_SUCCESS) strFailed = item.strFirst;
        }
    }
    if (dwErr == ERROR_SUCCESS) dwErr = SyncFolders(folders, &strFailed);
    if (dwErr == ERROR_SUCCESS) {
        // The record goes only after the folders are synced; otherwise a crash could lose a rename
        // together with the record needed to repeat it.
        dwErr = RemoveRecord(strRecord);
        if (dwErr != ERROR_SUCCESS) strFailed = strRecord;
    }
    if (dwErr != ERROR_SUCCESS) {
        Tell(pLines, "could not finish the interrupted change recorded in " + strRecord + " (" +
                         Because(strFailed, dwErr) + "); the record is kept for the next command");
        return dwErr;
    }
    Tell(pLines, "finished an interrupted change of " + std::to_string(targets.size()) +
                     (targets.size() == 1 ? " file" : " files") + " recorded in " + strRecord + ": " +
                     JoinNames(targets));
    return ERROR_SUCCESS;
}

DWORD RecoverBack(const std::string& strRecord, const Record& rec, std::vector<std::string>* pLines) {
    FileSystem& fs = CurrentFileSystem();
    for (const Record::Item& item : rec.items) {
        const std::string& strTarget = item.strFirst;
        const std::string& strBackup = item.strSecond;
        // No backup means there is nothing to restore from. The loop goes on to the removal of the
        // record, so a guard does not come back at the next recovery.
        if (!PathFileExistsA(strBackup.c_str())) {
            Tell(pLines, "dropped the record of an import into " + strTarget + " (" + strRecord +
                             "): its backup is gone, so the import had ended or never begun");
            continue;
        }
        // The recorded size and hash are those of the target when BeginGuard ran. A backup that
        // was only half written, for instance, fails here and must not replace the target.
        if (!HoldsBytes(strBackup, item.nSize, item.nHash)) {
            Tell(pLines, "kept " + strBackup + ": it does not hold what " + strTarget +
                             " held when the interrupted import began, so " + strTarget + " was left as it is");
            continue;
        }
        // The rename uses up the backup. If the record outlives this step, the next recovery finds
        // the backup missing and leaves the restored target alone.
        DWORD dwErr = fs.Rename(strBackup.c_str(), strTarget.c_str(), true);
        if (dwErr == ERROR_SUCCESS) dwErr = fs.SyncDir(FolderOf(strTarget).c_str());
        if (dwErr != ERROR_SUCCESS) {
            Tell(pLines, "could not undo the interrupted import into " + strTarget + " from its backup " + strBackup +
                             " (" + DescribeError(dwErr) + "); the record " + strRecord +
                             " is kept for the next command");
            return dwErr;
        }
        Tell(pLines, "undid an interrupted import: " + strTarget + " was restored from its backup " + strBackup);
    }
    // Reached with the targets already dealt with, so an error returned from here concerns the
    // record and not a target.
    const DWORD dwErr = RemoveRecord(strRecord);
    if (dwErr != ERROR_SUCCESS) {
        Tell(pLines, "could not remove the finished record " + strRecord + ": " + DescribeError(dwErr));
    }
    return dwErr;
}

// "<staged name>.<...>.tmp": the temporary file of a copy into a staged
// name (ReplaceFrom) that never ended, whatever the copy names its
// temporary files.
bool IsStagingTemp(const std::string& strName) {
    const std::size_t n = strName.size();
    // The last ".stg." is sought, and the part up to and including ".stg" must itself be a staged
    // name: "a.0badf00d.stg.x.tmp" is tested as "a.0badf00d.stg". Nothing is assumed about the "x"
    // part.
    const std::string::size_type nAt = strName.rfind(std::string(kStagedExt) + ".");
    if (n < 4 || strName.compare(n - 4, 4, ".tmp") != 0 || nAt == std::string::npos) return false;
    return IsStagedFileName(strName.substr(0, nAt + 4));
}

// Removes a leftover; a read-only one is made writable first.
DWORD RemoveLeftover(const std::string& strPath) {
    FileSystem& fs = CurrentFileSystem();
    DWORD dwErr = fs.Remove(strPath.c_str());
    // If the read-only flag cannot be cleared, the error of the first removal is returned.
    if (dwErr == ERROR_ACCESS_DENIED && fs.SetReadOnly(strPath.c_str(), false) == ERROR_SUCCESS) {
        dwErr = fs.Remove(strPath.c_str());
    }
    return dwErr;
}

// What a change that stopped before its record was whole left: staged files
// in the folders, and the record's own temporary files of an atomic write
// that never ended. Told in one line for what went and one for what stayed.
DWORD SweepLeftovers(const std::string& strRecordFolder, const std::vector<std::string>& folders,
                     const std::vector<std::string>& keep, std::vector<std::string>* pLines) {
    FileSystem& fs = CurrentFileSystem();
    const std::string strPrefix = std::string(kIntentFileName) + ".";
    std::vector<std::string> removed;
    std::vector<std::string> kept;
    DWORD dwResult = ERROR_SUCCESS;
    std::vector<std::string> all(folders);
    // The record folder goes to the front so that index 0 identifies it below. The record's own
    // temporary names are recognised only there; staged names are recognised in each folder.
    if (!strRecordFolder.empty()) all.insert(all.begin(), strRecordFolder);
    for (std::size_t nFolder = 0; nFolder < all.size(); ++nFolder) {
        std::vector<DirEntry> entries;
        const DWORD dwList = fs.ListDir(all[nFolder].c_str(), &entries);
        // A folder that does not exist can hold no leftovers and is no failure. Other listing
        // errors are remembered, and the remaining folders are still swept.
        if (dwList == ERROR_FILE_NOT_FOUND || dwList == ERROR_PATH_NOT_FOUND) continue;
        if (dwList != ERROR_SUCCESS) {
            dwResult = dwList;
            continue;
        }
        const bool bRecordFolder = nFolder == 0 && !strRecordFolder.empty();
        for (const DirEntry& e : entries) {
            if (e.bDirectory) continue;
            const bool bRecordTemp = bRecordFolder && e.strName.starts_with(strPrefix) &&
                                     e.strName.size() > 4 && e.strName.ends_with(".tmp");
            if (!bRecordTemp && !IsStagedFileName(e.strName) && !IsStagingTemp(e.strName)) continue;
            const std::string strPath = JoinPath(all[nFolder], e.strName);
            // Paths are compared as text, so an entry of keep must be spelled the way JoinPath
            // builds it: "/d/x" does not protect a file found as "/d/./x".
            if (std::find(keep.begin(), keep.end(), strPath) != keep.end()) continue;
            const DWORD dwErr = RemoveLeftover(strPath);
            if (dwErr == ERROR_SUCCESS) {
                removed.push_back(strPath);
            } else {
                kept.push_back(Because(strPath, dwErr));
                dwResult = dwErr;
            }
        }
    }
    if (!removed.empty()) {
        Tell(pLines, "removed what a change that stopped before it was recorded left: " + JoinNames(removed));
    }
    if (!kept.empty()) {
        Tell(pLines, "kept what a change that stopped before it was recorded left, since it cannot be removed: " +
                         JoinNames(kept));
    }
    return dwResult;
}

DWORD RecoverRecord(const std::string& strFolder, std::vector<std::string>* pLines) {
    const std::string strRecord = JoinPath(strFolder, kIntentFileName);
    Record rec;
    DWORD dwErr = ReadRecord(strRecord, &rec);
    if (dwErr == ERROR_FILE_NOT_FOUND || dwErr == ERROR_PATH_NOT_FOUND) return ERROR_SUCCESS;
    // An unreadable record may still be whole, so it is kept and nothing is changed. One that is
    // too large goes on instead: rec is still empty and not whole, so it is dropped below without
    // naming any target.
    if (dwErr != ERROR_SUCCESS && dwErr != ERROR_FILE_TOO_LARGE) {
        Tell(pLines, "could not read the intent record " + Because(strRecord, dwErr) +
                         "; it is kept for the next command");
        return dwErr;
    }
    if (rec.bWhole && rec.strKind == kForward) return RecoverForward(strRecord, rec, pLines);
    if (rec.bWhole) return RecoverBack(strRecord, rec, pLines);
    // Cut short: no rename had begun, so the targets are the old ones.
    RemoveStagedOf(rec);
    // The staged files go before the record that names them; the other way round, a crash in
    // between would leave them to the sweep alone.
    dwErr = RemoveRecord(strRecord);
    if (dwErr != ERROR_SUCCESS) {
        Tell(pLines, "could not remove the intent record " + Because(strRecord, dwErr) + ", which was cut short");
        return dwErr;
    }
    const std::vector<std::string> targets = TargetsOf(rec);
    Tell(pLines, "dropped the intent record " + strRecord + ", which was cut short" +
                     (targets.empty() ? std::string() : "; " + JoinNames(targets) + " were left as they were"));
    return ERROR_SUCCESS;
}

// A whole back record whose backups are all gone guards nothing any more
// (its removal failed after the backup went): it may be replaced.
bool IsSpentGuard(const std::string& strRecord) {
    Record rec;
    // A forward, damaged or unreadable record is not spent, so BeginGuard refuses to write over it
    // and leaves it to recovery.
    if (ReadRecord(strRecord, &rec) != ERROR_SUCCESS || !rec.bWhole || rec.strKind != kBack) return false;
    for (const Record::Item& item : rec.items) {
        if (PathFileExistsA(item.strSecond.c_str())) return false;
    }
    return true;
}

}  // namespace

// The caller gives the starting state, so passing an earlier result continues that hash over the
// next block. A size of zero returns the state unchanged and does not read pData.
std::uint64_t Fnv1a64(const void* pData, std::size_t nSize, std::uint64_t nHash) {
    // Read as unsigned bytes: with a signed char, 0x80 would be sign-extended and the XOR would
    // change the upper bits as well.
    const auto* p = static_cast<const unsigned char*>(pData);
    for (std::size_t i = 0; i < nSize; ++i) {
        nHash ^= p[i];
        // The multiplication wraps modulo 2^64, which is defined for unsigned values and part of
        // the hash.
        nHash *= 0x100000001b3ULL;
    }
    return nHash;
}

bool IsStagedFileName(const std::string& strName) {
    const std::size_t n = strName.size();
    // The shortest name has one target character, a dot, 8 digits and ".stg", 14 in all, as in
    // "a.0badf00d.stg". There n - 13 is index 1, the dot, and the digits start at index 2. The
    // length test comes first so that these subtractions cannot wrap.
    if (n < 14 || strName.compare(n - 4, 4, kStagedExt) != 0 || strName[n - 13] != '.') return false;
    return strName.substr(n - 12, 8).find_first_not_of("0123456789abcdef") == std::string::npos;
}

// --- IntentChange -------------------------------------------------------

IntentChange::IntentChange(const char* pszRecordFolder)
    : m_strFolder(pszRecordFolder ? pszRecordFolder : ""), m_strRecord(JoinPath(m_strFolder, kIntentFileName)) {}

// Drops a change that was never recorded. Once Commit has written the record, m_entries is empty
// and this leaves the staged files to the record.
IntentChange::~IntentChange() { Discard(); }

DWORD IntentChange::Fail(const std::string& strPath, DWORD dwErr) {
    m_strFailed = strPath;
    return dwErr;
}

// Run first by Replace, ReplaceFrom and Remove, before anything touches the disk. Its refusals
// come while the change can still be abandoned, not in the middle of Commit.
DWORD IntentChange::Check(const char* pszTarget) {
    m_strFailed.clear();
    const std::string strTarget(pszTarget ? pszTarget : "");
    // Once the record is written the object takes no more entries, since they would not be in the
    // record.
    if (m_bRecorded || !FitsRecord(m_strFolder)) return Fail(m_strFolder, ERROR_INVALID_PARAMETER);
    if (!FitsRecord(strTarget)) return Fail(strTarget, ERROR_INVALID_NAME);
    for (const Entry& e : m_entries) {
        // A target may appear once. Two entries for it would make the outcome depend on their
        // order, and recovery could find the first one's bytes in neither place. The comparison is
        // by text, so two spellings of one path count as different.
        if (e.strTarget == strTarget) return Fail(strTarget, ERROR_INVALID_PARAMETER);
    }
    FileStat st;
    // A failed Stat is passed over, because a target that does not exist yet may be created by the
    // change.
    if (CurrentFileSystem().Stat(strTarget.c_str(), &st) == ERROR_SUCCESS && (st.bReadOnly || st.bDirectory)) {
        return Fail(strTarget, ERROR_ACCESS_DENIED);
    }
    return ERROR_SUCCESS;
}

DWORD IntentChange::Replace(const char* pszTarget, const void* pData, std::size_t nSize) {
    DWORD dwErr = Check(pszTarget);
    if (dwErr != ERROR_SUCCESS) return dwErr;
    FileSystem& fs = CurrentFileSystem();
    // Check turned a null target away, so pszTarget can be read here. The hash comes from the
    // caller's buffer and not from the staged file, so recovery measures the disk against what was
    // asked for.
    Entry e{pszTarget, {}, nSize, Fnv1a64(pData, nSize)};
    FileId id = kNoFile;
    dwErr = ERROR_FILE_EXISTS;
    // CREATE_NEW refuses a name that is taken, and each try gets a new one from the counter in
    // SiblingTempName. Other errors end the loop at once.
    for (int nTry = 0; nTry < 64 && dwErr == ERROR_FILE_EXISTS; ++nTry) {
        e.strStaged = StagedNameFor(e.strTarget);
        dwErr = fs.Open(e.strStaged.c_str(), GENERIC_WRITE, 0, CREATE_NEW, &id, nullptr);
    }
    if (dwErr != ERROR_SUCCESS) return Fail(e.strStaged, dwErr);
    std::size_t nWritten = 0;
    // Empty content needs no write; the staged file just created is already right.
    dwErr = nSize ? fs.Write(id, pData, nSize, &nWritten) : ERROR_SUCCESS;
    // The contents must be on storage before Commit writes a record that promises them.
    if (dwErr == ERROR_SUCCESS) dwErr = fs.Flush(id);
    // The file is closed after a failure too, and the close error counts only when nothing failed
    // before it.
    const DWORD dwClose = fs.Close(id);
    if (dwErr == ERROR_SUCCESS) dwErr = dwClose;
    if (dwErr != ERROR_SUCCESS) {
        // The entry is not in m_entries yet, so Discard would not find this file.
        fs.Remove(e.strStaged.c_str());
        return Fail(e.strStaged, dwErr);
    }
    m_entries.push_back(std::move(e));
    return ERROR_SUCCESS;
}

DWORD IntentChange::ReplaceFrom(const char* pszTarget, const char* pszSource) {
    DWORD dwErr = Check(pszTarget);
    if (dwErr != ERROR_SUCCESS) return dwErr;
    FileSystem& fs = CurrentFileSystem();
    Entry e{pszTarget, {}, 0, 0};
    dwErr = ERROR_FILE_EXISTS;
    for (int nTry = 0; nTry < 64 && (dwErr == ERROR_FILE_EXISTS || dwErr == ERROR_ALREADY_EXISTS); ++nTry) {
        e.strStaged = StagedNameFor(e.strTarget);
        // The copy is flushed and renamed into its (staged) name whole.
        dwErr = fs.Copy(pszSource, e.strStaged.c_str(), true);
    }
    if (dwErr != ERROR_SUCCESS) return Fail(pszSource ? pszSource : "", dwErr);
    // Size and hash are read back from the copy, not the source, so the record describes the very
    // file that will be renamed even if the source changes meanwhile.
    dwErr = HashFile(e.strStaged, &e.nSize, &e.nHash);
    if (dwErr != ERROR_SUCCESS) {
        // The flag is cleared first so that a read-only copy does not resist the removal.
        fs.SetReadOnly(e.strStaged.c_str(), false);
        fs.Remove(e.strStaged.c_str());
        return Fail(e.strStaged, dwErr);
    }
    m_entries.push_back(std::move(e));
    return ERROR_SUCCESS;
}

DWORD IntentChange::Remove(const char* pszTarget) {
    const DWORD dwErr = Check(pszTarget);
    if (dwErr != ERROR_SUCCESS) return dwErr;
    // An empty staged name marks a removal; Commit and Discard both branch on it. The target
    // itself stays untouched until Commit.
    m_entries.push_back(Entry{pszTarget, {}, 0, 0});
    return ERROR_SUCCESS;
}

DWORD IntentChange::Commit() {
    m_strFailed.clear();
    if (m_entries.empty()) return ERROR_SUCCESS;
    if (m_bRecorded) return Fail(m_strRecord, ERROR_INVALID_PARAMETER);
    FileSystem& fs = CurrentFileSystem();
    // An existing record may belong to a change that is not finished, and writing over it would
    // lose the means to finish it. The caller has to run RecoverIntent first and then stage again,
    // since the entries are discarded here.
    if (PathFileExistsA(m_strRecord.c_str())) {
        Discard();
        return Fail(m_strRecord, ERROR_ALREADY_EXISTS);
    }
    // The staged files' names must last before the record points at them.
    std::set<std::string> stagedFolders;
    std::set<std::string> targetFolders;
    std::string strText = std::string(kHeader) + "\n" + kForward + "\n";
    for (const Entry& e : m_entries) {
        targetFolders.insert(FolderOf(e.strTarget));
        if (e.strStaged.empty()) {
            strText += "remove\t" + e.strTarget + "\n";
        } else {
            stagedFolders.insert(FolderOf(e.strStaged));
            strText += "new\t" + std::to_string(e.nSize) + "\t" + Hex64(e.nHash) + "\t" + e.strStaged + "\t" +
                       e.strTarget + "\n";
        }
    }
    std::string strFailed;
    DWORD dwErr = SyncFolders(stagedFolders, &strFailed);
    if (dwErr == ERROR_SUCCESS) {
        dwErr = WriteRecord(m_strFolder, m_strRecord, SealRecord(strText));
        strFailed = m_strRecord;
    }
    // No target has been touched up to this point, so dropping the staged files undoes the change
    // completely.
    if (dwErr != ERROR_SUCCESS) {
        Discard();
        return Fail(strFailed, dwErr);
    }
    // From here the change goes forward: what stays undone is the next
    // lock holder's to finish, so the staged files are no longer ours.
    m_bRecorded = true;
    std::vector<Entry> entries;
    // Emptying m_entries keeps Discard, and so the destructor, from deleting staged files the
    // record still needs when one of the returns below leaves early.
    entries.swap(m_entries);
    // A step that fails now is tried once more at once: a passing fault
    // should not leave the files mixed until the next command.
    const auto Step = [&fs](const Entry& e) {
        if (!e.strStaged.empty()) return fs.Rename(e.strStaged.c_str(), e.strTarget.c_str(), true);
        const DWORD dw = fs.Remove(e.strTarget.c_str());
        return dw == ERROR_FILE_NOT_FOUND ? DWORD{ERROR_SUCCESS} : dw;
    };
    for (const Entry& e : entries) {
        dwErr = Step(e);
        if (dwErr != ERROR_SUCCESS) dwErr = Step(e);
        // An error from here on does not mean the change was undone: some targets may be new and
        // others old, and the record stays so that RecoverForward can finish.
        if (dwErr != ERROR_SUCCESS) return Fail(e.strTarget, dwErr);
    }
    dwErr = SyncFolders(targetFolders, &strFailed);
    if (dwErr != ERROR_SUCCESS) dwErr = SyncFolders(targetFolders, &strFailed);
    if (dwErr != ERROR_SUCCESS) return Fail(strFailed, dwErr);
    // Last of all, when the renames and removals are synced. A failure here leaves targets that
    // are already new, and recovery then finds each new file in its place.
    dwErr = RemoveRecord(m_strRecord);
    if (dwErr != ERROR_SUCCESS) dwErr = RemoveRecord(m_strRecord);
    if (dwErr != ERROR_SUCCESS) return Fail(m_strRecord, dwErr);
    return ERROR_SUCCESS;
}

void IntentChange::Discard() {
    FileSystem& fs = CurrentFileSystem();
    for (const Entry& e : m_entries) {
        if (e.strStaged.empty()) continue;
        // The results of the later calls are ignored: a staged file that stays keeps a name by
        // which SweepLeftovers can find it.
        if (fs.Remove(e.strStaged.c_str()) == ERROR_ACCESS_DENIED) {
            fs.SetReadOnly(e.strStaged.c_str(), false);
            fs.Remove(e.strStaged.c_str());
        }
    }
    m_entries.clear();
}

// --- Guards ---------------------------------------------------------------

DWORD BeginGuard(const char* pszRecordFolder, const char* pszTarget, const char* pszBackup) {
    const std::string strFolder(pszRecordFolder ? pszRecordFolder : "");
    const std::string strTarget(pszTarget ? pszTarget : "");
    const std::string strBackup(pszBackup ? pszBackup : "");
    if (!FitsRecord(strFolder) || !FitsRecord(strTarget) || !FitsRecord(strBackup)) return ERROR_INVALID_NAME;
    const std::string strRecord = JoinPath(strFolder, kIntentFileName);
    // A spent guard may be replaced because its backups are gone, so it could restore nothing.
    if (PathFileExistsA(strRecord.c_str()) && !IsSpentGuard(strRecord)) return ERROR_ALREADY_EXISTS;
    std::uint64_t nSize = 0;
    std::uint64_t nHash = 0;
    // The target must still hold its old bytes when this runs, because their size and hash are
    // what RecoverBack demands of the backup. A target that is missing or unreadable ends the call
    // without a record.
    const DWORD dwErr = HashFile(strTarget, &nSize, &nHash);
    if (dwErr != ERROR_SUCCESS) return dwErr;
    const std::string strText = std::string(kHeader) + "\n" + kBack + "\nguard\t" + std::to_string(nSize) + "\t" +
                                Hex64(nHash) + "\t" + strTarget + "\t" + strBackup + "\n";
    return WriteRecord(strFolder, strRecord, SealRecord(strText));
}

// Ends the protection of one target. After that RecoverIntent no longer restores it, so the call
// belongs after the new contents are complete.
DWORD EndGuard(const char* pszRecordFolder, const char* pszTarget) {
    const std::string strRecord = JoinPath(pszRecordFolder ? pszRecordFolder : "", kIntentFileName);
    Record rec;
    const DWORD dwErr = ReadRecord(strRecord, &rec);
    if (dwErr == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
    if (dwErr != ERROR_SUCCESS) return dwErr;
    // Forward and damaged records are not this call's to remove; they stay for RecoverIntent, and
    // the caller gets success.
    if (!rec.bWhole || rec.strKind != kBack) return ERROR_SUCCESS;
    for (const Record::Item& item : rec.items) {
        // The target must be spelled as it was for BeginGuard. A null target matches no item, so
        // the record stays.
        if (!pszTarget || item.strFirst != pszTarget) continue;
        // Tried once more at once, as the steps of a recorded change are.
        const DWORD dwRemove = RemoveRecord(strRecord);
        return dwRemove == ERROR_SUCCESS ? dwRemove : RemoveRecord(strRecord);
    }
    return ERROR_SUCCESS;
}

// --- Recovery -------------------------------------------------------------

DWORD RecoverIntent(const char* pszRecordFolder, const std::vector<std::string>& sweepFolders,
                    std::vector<std::string>* pLines, const std::vector<std::string>& keep) {
    try {
        const std::string strFolder(pszRecordFolder ? pszRecordFolder : "");
        // The record is dealt with before the sweep, since a forward record may still need its
        // staged files for the renames.
        const DWORD dwErr = RecoverRecord(strFolder, pLines);
        // A record that stays still needs its staged files.
        std::vector<std::string> kept = StagedFilesOfIntent(strFolder.c_str());
        kept.insert(kept.end(), keep.begin(), keep.end());
        // A leftover that cannot go is said, and harms no file of the change.
        SweepLeftovers(strFolder, sweepFolders, kept, pLines);
        // Only the record's outcome is returned; the sweep reports through pLines.
        return dwErr;
    } catch (...) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
}

std::vector<std::string> StagedFilesOfIntent(const char* pszRecordFolder) {
    std::vector<std::string> staged;
    try {
        Record rec;
        if (ReadRecord(JoinPath(pszRecordFolder ? pszRecordFolder : "", kIntentFileName), &rec) != ERROR_SUCCESS) {
            return staged;
        }
        // Items of a damaged record are listed too, as far as their lines could be read, because
        // ParseRecord keeps them even when bWhole is false.
        for (const Record::Item& item : rec.items) {
            if (item.strWord == "new") staged.push_back(item.strFirst);
        }
    } catch (...) {
        staged.clear();
    }
    return staged;
}

}  // namespace plat
