/*
 * Gathers the program files of a folder, counts and describes their records, and tells whether a
 * store or path suits the archive commands. ReadProgramFiles and ReadProgramFileDigests share one
 * folder walk and differ in what they keep per file. CountRecords turns bytes into a RecordCount,
 * which DescribeRecords puts into words and LosesRecords compares; a non-empty strWhy in it marks
 * a file that could not be counted. The functions named Why return the reason as text, with empty
 * meaning no objection.
 */
#include "ArchiveSupport.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <vector>

#include "FileReasons.h"
#include "KW53txt/PgmFileName.h"
#include "HostText.h"
#include "PgmFileCheck.h"
#include "KW53ini/CKW53iniOesCRPFILES.h"
#include "KW53rdl/CBasePath.h"
#include "KW53rdl/CUserNo.h"
#include "KW53crp/PgmFileDigest.h"
#include "KW53txt/CKW53txtPgmFileRW.h"
#include "platform/filesystem.h"
#include "platform/wholefile.h"

namespace kw53host {
namespace {

// The digest code and the checks on this side must agree on the longest line; changing one limit
// alone stops the build.
static_assert(kw53crp::kMaxPgmLineBytes == kMaxLineBytes);

// FILEnnnP.TXT: the one name a restored program file can have.
bool IsProgramFileName(const std::string& name) { return kw53txt::IsPgmFileName(name); }

// The record lines of bytes (those that begin with a digit, as a record
// number does; preamble lines begin with a quote), for a file whose records
// start at another number than 1.
RecordCount CountRecordLines(const std::string& bytes) {
    RecordCount count;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find("\r\n", pos);
        // A last line without a line end runs to the end of the bytes; pos then lands past the
        // size and the loop ends.
        if (end == std::string::npos) end = bytes.size();
        // An empty line leaves pos on its own "\r", which is no digit. The cast keeps bytes above
        // 127 from reaching isdigit as negative values.
        if (std::isdigit(static_cast<unsigned char>(bytes[pos]))) {
            // A number too large for its type stays 0, as no record's is.
            if (count.nRecords++ == 0) std::from_chars(bytes.data() + pos, bytes.data() + end, count.nFirst);
        }
        pos = end + 2;
    }
    return count;
}

}  // namespace

std::string WhyNotActiveStore(int nStoreNo) {
    int active = 0;
    CUserNo().GetActiveStoreNo(&active);
    if (active == nStoreNo) return std::string();
    return "the archive commands work on the active store (store " + std::to_string(active) + "); make store " +
           std::to_string(nStoreNo) + " active first: kw53 store use " + std::to_string(nStoreNo);
}

namespace {

// Each program file of folder (none when the folder is missing), in the
// listing's order; the first failure of take stops the walk.
template <class TTake>
plat::Status ForEachProgramFile(const std::string& folder, TTake take) {
    std::vector<plat::DirEntry> entries;
    const DWORD e = plat::CurrentFileSystem().ListDir(folder.c_str(), &entries);
    // A missing folder is a success with no files, so callers cannot tell it from an empty one.
    if (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND) return {};
    if (e) return plat::Status::Failed(folder + ": " + plat::DescribeError(e));
    for (const plat::DirEntry& entry : entries) {
        if (entry.bDirectory || !IsProgramFileName(entry.strName)) continue;
        if (plat::Status s = take(entry.strName, folder + "/" + entry.strName); !s) {
            // Puts the file's name in front of the reason, since the caller sees a single status
            // for the whole folder.
            return s.Prefix(entry.strName + ": ");
        }
    }
    return {};
}

}  // namespace

plat::Status ReadProgramFiles(const std::string& folder, FolderFiles* pFiles) {
    pFiles->clear();
    return ForEachProgramFile(folder, [pFiles](const std::string& name, const std::string& path) {
        std::string bytes;
        plat::Status s = ReadRegularFile(path, &bytes);
        // The map entry is made only after a good read. When a later file fails, the files read
        // before it stay in the map, so its content counts only with a good status.
        if (s) (*pFiles)[name].swap(bytes);
        return s;
    });
}

plat::Status ReadProgramFileDigests(const std::string& folder, FolderDigests* pFiles) {
    pFiles->clear();
    return ForEachProgramFile(folder, [pFiles](const std::string& name, const std::string& path) {
        PgmFileDigest digest;
        plat::Status s = kw53crp::ReadPgmFileDigest(path, &digest);
        if (s) (*pFiles)[name] = digest;
        return s;
    });
}

RecordCount CountRecords(const std::string& path, const std::string& bytes) {
    // The reader takes the first line that begins like a record number 1
    // ("00001" also begins "000010"), so it sees only files that do begin
    // with record 1.
    const RecordCount lines = CountRecordLines(bytes);
    const std::string fault = DiagnosePgmBytes(bytes);
    RecordCount count;
    // Files that do not start at record 1 are counted by their lines alone. One without record
    // lines comes through here too and is returned as zero records, not as a fault; this depends
    // on how DiagnosePgmBytes begins that message.
    if (lines.nFirst != 1) {
        if (fault.empty() || fault.starts_with("no record line")) return lines;
        count.strWhy = fault;
        return count;
    }
    CKW53txtPgmFileRW reader(path.c_str());
    // The reader loads the file from path itself, so bytes must be the content of that same file.
    // It runs only when the diagnosis found no fault.
    if (fault.empty() && reader.ReadPgmFile()) {
        count.nRecords = reader.m_nRecordCount;
        count.nFirst = 1;
        return count;
    }
    count.strWhy = fault.empty() ? "the program file reader refuses it" : fault;
    return count;
}

std::string DescribeRecords(const RecordCount& count) {
    // Tested first, because a refused file also has a count of zero and would otherwise read as
    // "no records".
    if (!count.strWhy.empty()) return "not a program file: " + count.strWhy;
    if (count.nRecords == 0) return "no records";
    std::string text = std::to_string(count.nRecords) + (count.nRecords == 1 ? " record" : " records");
    if (count.nFirst != 1) {
        // The last number is first plus count minus one: 5 records from 10 on give "5 records (10
        // to 14)".
        text += " (" + std::to_string(count.nFirst) + " to " + std::to_string(count.nFirst + count.nRecords - 1) + ")";
    }
    return text;
}

plat::Status ArchiveFileList(const ops::OpSession& session, const StoreSide& side, std::vector<int>* pFiles) {
    CKW53iniOesCRPFILES list(side.model.szModelName, side.nStoreNo, side.bOes ? 1 : 0);
    if (!list.IsLoaded()) {
        return plat::Status::Failed(std::string("the definition of model ") + side.model.szModelName +
                                    " cannot be read: " + LibText(session, list.GetErrorText()));
    }
    // Cleared only once the definition is loaded, so a failure leaves the caller's list as it was.
    pFiles->clear();
    for (int i = 0; i < list.GetValueCount(); ++i) {
        int fileNo = 0;
        // An index without a usable number is skipped, so the list can be shorter than
        // GetValueCount.
        if (list.GetValueFromIndex(i, &fileNo)) pFiles->push_back(fileNo);
    }
    return {};
}

std::string SideFolder(const StoreSide& side, const char* last) {
    SideLocation location(side, true);
    char path[KW53_PATH_BUFFER] = {};
    // The path is handed out only if IsFolderOf also accepts it for this side; an empty string is
    // the one sign of failure.
    if (!location.Get().GetSideFolderPath(path, last) || !IsFolderOf(side, path, last)) return std::string();
    return path;
}

std::string PgmFileName(int fileNo) {
    char name[16];
    // Pads to at least three digits: 7 gives "FILE007P.TXT". The buffer has room for six digits
    // and the zero; snprintf cuts off anything longer.
    std::snprintf(name, sizeof name, "FILE%03dP.TXT", fileNo);
    return name;
}

std::string WithCrpExtension(const std::string& path) {
    const std::size_t sep = path.find_last_of("/\\");
    const std::string last = sep == std::string::npos ? path : path.substr(sep + 1);
    // Only the last part of the path is searched, so a dot in a folder name does not count:
    // "a.b/pack" becomes "a.b/pack.crp", while "pack.old" stays. An empty path becomes ".crp", so
    // WhyNoCrpTarget can notice emptiness only before this step.
    return last.find('.') == std::string::npos ? path + ".crp" : path;
}

std::string WhyCrpFileUnreadable(const std::string& path) {
    plat::FileSystem& fs = plat::CurrentFileSystem();
    plat::FileStat st;
    if (DWORD e = fs.Stat(path.c_str(), &st)) return plat::DescribeError(e);
    if (st.bDirectory) return "is a folder";
    if (st.bOther) return plat::DescribeError(ERROR_BAD_FILE_TYPE);
    plat::FileId id = plat::kNoFile;
    // A trial open finds refusals that Stat does not report, such as missing read rights. The file
    // is closed again at once, so the answer holds for this moment only.
    if (DWORD e = fs.Open(path.c_str(), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, &id, nullptr)) {
        return plat::DescribeError(e);
    }
    fs.Close(id);
    return std::string();
}

std::string WhyNoCrpTarget(const std::string& path) {
    if (path.empty()) return "the path is empty";
    plat::FileStat st;
    // A failed Stat is no objection, as the target need not exist yet; an existing file passes as
    // well.
    if (plat::CurrentFileSystem().Stat(path.c_str(), &st) == ERROR_SUCCESS && st.bDirectory) return "is a folder";
    return std::string();
}

bool LosesRecords(const RecordCount& from, const RecordCount& to) {
    // A source that is unreadable or has no records has nothing to lose.
    if (!from.strWhy.empty() || from.nRecords == 0) return false;
    if (to.nRecords == 0 || !to.strWhy.empty()) return true;
    // Compares the ranges by first number and by the number after the last. Going from records 1
    // to 100 to records 1 to 80 compares 81 with 101 and reports a loss; a target that covers the
    // source's range does not.
    return to.nFirst > from.nFirst || to.nFirst + to.nRecords < from.nFirst + from.nRecords;
}

long long FileSize(const std::string& path) {
    plat::FileStat st;
    // Gives -1 for anything that is not a plain file or cannot be examined, which keeps it apart
    // from 0 for an empty file.
    if (plat::CurrentFileSystem().Stat(path.c_str(), &st) != ERROR_SUCCESS || st.bDirectory || st.bOther) return -1;
    return static_cast<long long>(st.nSize);
}

}  // namespace kw53host
