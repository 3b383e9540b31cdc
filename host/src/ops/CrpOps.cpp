/*
 * Saves the register side's program files to CRP or CRZ files, opens a CRP file into MAINTE, and
 * tells what such a file holds. Saves and opens run the same course: find the side, check the
 * path, take digests of MAINTE, let the library do the work, then build the report. Those digests
 * come before the library call because they are what the report is made from: record counts for a
 * save, the comparison of before and after for an open. A dry run restores into memory and
 * compares with the same digests. Saving and opening, dry runs included, need the store to be the
 * active one, and another store is refused, not failed.
 */
#include "ops/CrpOps.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>

#include "FileReasons.h"
#include "HostStore.h"
#include "HostText.h"
#include "KW53crp/CKW53cmnCrp.h"
#include "KW53crp/CKW53cmnCrz.h"
#include "KW53crp/CKW53crpArchive.h"
#include "KW53rdl/CMdlInfo.h"

namespace kw53host::ops {
namespace {

constexpr int kPluFile = 4;

// A library call can fail without leaving a text, and this keeps the message from ending in
// nothing after its colon.
std::string Reason(const OpSession& session, const CString& why) {
    const std::string text = LibText(session, why.GetString());
    return text.empty() ? "the library gives no reason" : text;
}

// The register side of the store asked for, which must be the active one;
// false with the failure (or the refusal) in *pResult.
bool FindRegisterSide(const OpSession& session, int nStoreNo, StoreSide* pSide, OpResult* pResult) {
    if (plat::Status s = LookUpSide(session, nStoreNo, false, pSide); !s) {
        pResult->Fail(s.GetWhy());
        return false;
    }
    // A store that cannot be found is a failure, while one that exists but is not active is a
    // refusal, so the caller can tell the two apart.
    if (const std::string why = WhyNotActiveStore(pSide->nStoreNo); !why.empty()) {
        pResult->Refuse(why);
        return false;
    }
    return true;
}

// What the side's store needs before a save: the archive list and the
// MAINTE files it names.
bool ReadSaveSource(const OpSession& session, const StoreSide& side, std::string* pMainte, std::vector<int>* pList,
                    FolderDigests* pFiles, OpResult* pResult) {
    *pMainte = SideFolder(side, "MAINTE");
    plat::Status s = ArchiveFileList(session, side, pList);
    // The digests are read only if the archive list was, so the failure below names the first
    // thing that went wrong.
    if (s) s = ReadProgramFileDigests(*pMainte, pFiles);
    if (!s) {
        pResult->Fail(side.Name() + ": " + s.GetWhy() + "; nothing saved");
        return false;
    }
    return true;
}

// The files of the archive list as MAINTE holds them; file 4 of a CRZ file
// limited to records first..last (first 0: no range).
std::vector<SavedFile> SavedFiles(const std::vector<int>& list, const FolderDigests& files, int first = 0,
                                  int last = 0) {
    std::vector<SavedFile> saved;
    for (int fileNo : list) {
        const std::string name = PgmFileName(fileNo);
        auto it = files.find(name);
        if (it == files.end()) continue;  // the pack would have failed without it
        // The -1 stands for a file that no range has limited; nAllRecords gets a real count only
        // in the branch below.
        SavedFile file{name, it->second.count, -1};
        if (first > 0 && fileNo == kPluFile && file.count.strWhy.empty()) {
            RecordCount& count = file.count;
            file.nAllRecords = count.nRecords;
            // With records 1 to 200 in the store and a range of 150 to 300, to becomes 200 and the
            // count 200 - 150 + 1 = 51, while nAllRecords keeps 200. A range of 250 to 300 would
            // give -49, which max turns into 0.
            const long long to = std::min<long long>(last, count.nFirst + count.nRecords - 1);
            count.nFirst = first;
            count.nRecords = std::max<long long>(0, to - first + 1);
        }
        saved.push_back(file);
    }
    return saved;
}

// The size of the file a save reported as saved; false (told) when there
// is none.
bool SavedSize(const StoreSide& side, CrpSaveResult* pResult) {
    // A negative size means that there is no such file. The library's own success is not enough,
    // as the report names this path.
    pResult->nBytes = FileSize(pResult->strTarget);
    if (pResult->nBytes >= 0) return true;
    pResult->Fail(side.Name() + ": " + pResult->strTarget +
                  ": not saved: the save reported success, but there is no such file");
    return false;
}

// The machine a CRP file's ID byte names, for a refusal: "KW-R100AR (ID 66)".
std::string MachineOfFile(const std::string& path) {
    unsigned char id = 0;
    // An ID that cannot be read and one that the store database does not know are told apart: the
    // second still prints its number, as in "machine (ID 66)".
    if (!CKW53crpArchive().GetNextMacID(path.c_str(), &id)) return "an unknown machine";
    Machine_Information info;
    const bool known = CMdlInfo().GetMcnInfoForIDCode(1, id, &info) != 0;
    return (known ? std::string(info.indentName.GetString()) + " " : std::string("machine ")) + "(ID " +
           std::to_string(id) + ")";
}

std::string MachineOfSide(const StoreSide& side) {
    Machine_Information info;
    // Without an entry for the model number the name from the side's own model is used, and the ID
    // is left out because there is none to give.
    if (!CMdlInfo().GetMcnInfoForModelNo(1, side.model.nModelNo, &info)) return side.model.szIndentName;
    return std::string(info.indentName.GetString()) + " (ID " + std::to_string(info.idCode) + ")";
}

std::string AnotherMachine(const StoreSide& side, const std::string& path) {
    return "it holds the data of another machine type: " + MachineOfFile(path) + ", not " + MachineOfSide(side) +
           " of model " + side.model.szModelName;
}

// Each program file of MAINTE after an open: replaced, unchanged or added,
// with its records; then the files gone.
std::vector<OpenedFile> OpenedFiles(const FolderDigests& before, const FolderDigests& after) {
    std::vector<OpenedFile> opened;
    for (const auto& [name, digest] : after) {
        auto it = before.find(name);
        // A file counts as replaced only if its bytes differ; one written again with the same
        // content is reported as unchanged.
        const OpenedState state = it == before.end()               ? OpenedState::Added
                                  : it->second.SameBytes(digest) ? OpenedState::Unchanged
                                                                   : OpenedState::Replaced;
        opened.push_back(OpenedFile{name, state, digest.count, {}, -1});
    }
    // The first loop goes over the files there now, so a file that has disappeared can be found
    // only from the side of before.
    for (const auto& entry : before) {
        if (!after.count(entry.first)) opened.push_back(OpenedFile{entry.first, OpenedState::Gone, {}, {}, -1});
    }
    return opened;
}

// MAINTE after a successful open, from what the open installed and the
// files it kept, as they were before: the files the open read need no
// second read here. False when the open cannot tell all it installed.
bool InstalledMainte(const CKW53cmnCrp& crp, const FolderDigests& before, FolderDigests* pAfter) {
    std::vector<CKW53cmnCrp::InstalledPgmFile> installed;
    // On false nothing has been written to *pAfter, and OpenCrp reads MAINTE again instead.
    if (!crp.GetInstalledFiles(&installed)) return false;
    *pAfter = before;
    // The index operator replaces the digest of a file that was there and adds one that was not;
    // OpenedFiles later tells these apart by looking in before. As the map starts as a copy of
    // before, this path reports no file as gone.
    for (const CKW53cmnCrp::InstalledPgmFile& file : installed) (*pAfter)[file.strName] = file.digest;
    return true;
}

// After a failed open: whether MAINTE still holds what it held.
std::string MainteAfterFailure(const std::string& mainte, const FolderDigests& before) {
    FolderDigests after;
    if (plat::Status s = ReadProgramFileDigests(mainte, &after); !s) return "MAINTE cannot be read back: " + s.GetWhy();
    std::string changed;
    // The loop goes over the files there now and would miss one that was removed, so the sizes are
    // compared as well. If one file went and another came, the sizes agree, but the new name is
    // not in before and clears the flag.
    bool bSame = after.size() == before.size();
    for (const auto& [name, digest] : after) {
        auto it = before.find(name);
        if (it == before.end() || !it->second.SameBytes(digest)) {
            changed += (changed.empty() ? "" : ", ") + name;
            bSame = false;
        }
    }
    if (bSame) return "MAINTE is as it was";
    // An empty list with bSame false means that the files still there are unchanged and the
    // difference lies in the number of files.
    return "MAINTE was changed: " + (changed.empty() ? std::string("files are gone") : changed);
}

// The record lines of a program file by record number.
std::map<long long, std::string> RecordLines(const std::string& bytes) {
    std::map<long long, std::string> lines;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find("\r\n", pos);
        // A last line without a line end runs to the end of the bytes; pos then lands beyond the
        // size and the loop stops.
        if (end == std::string::npos) end = bytes.size();
        // Lines that do not start with a digit are passed over. The key is the number and not the
        // text, so leading zeros make no difference: 0012 and 12 are the same record. If a number
        // occurs twice, the later line is kept.
        if (std::isdigit(static_cast<unsigned char>(bytes[pos]))) {
            long long number = 0;
            std::from_chars(bytes.data() + pos, bytes.data() + end, number);
            lines[number] = bytes.substr(pos, end - pos);
        }
        pos = end + 2;
    }
    return lines;
}

// How many record lines replacing old by now changes.
long long ChangedRecords(const std::string& old, const std::string& now) {
    const auto before = RecordLines(old);
    long long changed = 0;
    // Goes over the new records and counts those that differ or did not exist. With A and B as
    // records 1 and 2 before, and A, C and D as 1 to 3 now, the result is 2. Records found only in
    // old are not counted; the dry run calls this just for files that LosesRecords did not pick
    // out.
    for (const auto& [number, line] : RecordLines(now)) {
        auto it = before.find(number);
        if (it == before.end() || it->second != line) ++changed;
    }
    return changed;
}

// The file restored into a private folder and held against MAINTE, per
// program file; nothing of the store is written.
void OpenDryRun(const OpSession& session, const StoreSide& side, const std::string& path,
                const FolderDigests& before, CrpOpenResult* pResult) {
    const std::string head = side.Name() + ": " + path + ": ";
    Machine_Information own;
    // The side's own machine ID is needed for the comparison below, so a model without a machine
    // entry ends the dry run before the file is read.
    if (!CMdlInfo().GetMcnInfoForModelNo(1, side.model.nModelNo, &own)) {
        pResult->Fail(head + "would not be opened: model " + side.model.szModelName +
                      " has no machine in the store database");
        return;
    }
    CrpContents contents;
    FolderFiles restored;
    const plat::Status read = ReadCrpContents(session, path, &contents, &restored);
    // The machine is checked before the status of the read, because contents may already name it
    // when the read has failed. The wrong machine type is then told as the reason rather than
    // whatever stopped the read.
    if (contents.bMachineKnown && contents.byMachineId != own.idCode) {
        pResult->Fail(head + "would not be opened: " + AnotherMachine(side, path));
        return;
    }
    if (!read) {
        pResult->Fail(head + "would not be opened: " + read.GetWhy());
        return;
    }
    // In a dry run this means that the file would be opened; the loops below only compare.
    pResult->bOpened = true;
    for (const auto& [name, count] : contents.files) {
        const std::string& bytes = restored[name];
        // Each file starts as added, and the state is changed once a file of the same name is
        // found in MAINTE. The -1 stays wherever the changed records are not counted.
        OpenedFile file{name, OpenedState::Added, count, {}, -1};
        auto it = before.find(name);
        if (it != before.end() && it->second.SameBytes(DigestOf(bytes))) {
            file.state = OpenedState::Unchanged;
        } else if (it != before.end()) {
            file.before = it->second.count;
            // Whether records would be lost is judged from the two record counts, without reading
            // the store's file.
            file.state = LosesRecords(file.before, count) ? OpenedState::RecordsLost : OpenedState::Replaced;
            // Only a file replaced is read whole, for its record lines.
            std::string old;
            // If the store's file cannot be read here, the count stays at -1 and the file is still
            // reported as replaced; the dry run does not fail over it.
            if (file.state == OpenedState::Replaced && ReadRegularFile(pResult->strMainte + "/" + name, &old)) {
                file.nRecordsChanged = ChangedRecords(old, bytes);
            }
        }
        pResult->files.push_back(file);
    }
    // Files that MAINTE has and the CRP file lacks get a state of their own here, NotCarried,
    // where a comparison after a real open would say Gone.
    for (const auto& entry : before) {
        if (!restored.count(entry.first)) {
            pResult->files.push_back(OpenedFile{entry.first, OpenedState::NotCarried, {}, {}, -1});
        }
    }
}

}  // namespace

CrpSaveResult SaveCrp(const OpSession& session, const CrpSaveRequest& request) {
    CrpSaveResult result;
    StoreSide side;
    if (!FindRegisterSide(session, request.nStoreNo, &side, &result)) return result;
    result.strSide = side.Name();
    result.strTarget = request.strTarget;
    std::string mainte;
    std::vector<int> list;
    FolderDigests files;
    if (!ReadSaveSource(session, side, &mainte, &list, &files, &result)) return result;
    // The target is checked before the library is called, so a path that cannot be used is
    // reported with nothing written.
    if (std::string why = WhyNoCrpTarget(request.strTarget); !why.empty()) {
        result.Fail(side.Name() + ": " + request.strTarget + ": " + why + "; nothing saved");
        return result;
    }

    // This has to be asked before the save, since afterwards a file at the target says nothing
    // about whether there was one to overwrite.
    const bool bExisted = FileSize(request.strTarget) >= 0;
    // In dialog mode the path is not passed on: the answer is set up first, and SaveCrpFile then
    // gets an empty name. The answer must therefore be in place before the call. strTarget is
    // still the path that the report and the size check use.
    if (request.bDialog && session.m_pUser) session.m_pUser->AnswerNextFileDialog(request.strAnswer);
    CKW53cmnCrp crp;
    int saved = 0;
    {
        // The inner block ends the progress display and the handling of the question as soon as
        // the library returns, before any result is built.
        ProgressShown progress(session);
        // The save's one question is whether it may replace an existing file.
        DestroyingQuestions replacing(session);
        saved = crp.SaveCrpFile(request.bDialog ? CString() : CString(request.strTarget.c_str()));
    }
    // Only 1 counts as success; the initial 0 and any other value are taken as a failed save.
    if (saved != 1) {
        std::string why = Reason(session, crp.GetErrorText());
        // The hint about the overwrite question is added only if all of it holds: dialog mode, a
        // file that was there before, and a user whose answer to such questions is No.
        if (request.bDialog && bExisted && session.m_pUser &&
            session.m_pUser->DestroyingAnswer() == OpUser::Answer::No) {
            why += " (the file exists, and the answer to the overwrite question is No)";
        }
        result.Fail(side.Name() + ": " + request.strTarget + ": not saved: " + why);
        return result;
    }
    // The file list is built from the digests taken before the save, and only once the target is
    // known to exist.
    if (SavedSize(side, &result)) result.files = SavedFiles(list, files);
    return result;
}

namespace {

// A CRZ file whose file 4 holds no record is of no use, and opened into a
// store it would leave a file 4 that is no program file.
std::string WhyRangeHoldsNoRecord(const FolderDigests& files, int first, int last) {
    const std::string name = PgmFileName(kPluFile);
    auto it = files.find(name);
    // An empty text means no objection. If file 4 is missing, cannot be counted or has no records,
    // the range is not to blame, and the save goes on to the library.
    if (it == files.end()) return std::string();
    const RecordCount& count = it->second.count;
    if (!count.strWhy.empty() || count.nRecords == 0) return std::string();
    const long long end = count.nFirst + count.nRecords - 1;
    // Tests whether the two ranges overlap. With records 1 to 200 in the file, 150 to 300 passes
    // because 300 >= 1 and 150 <= 200, while 201 to 300 is turned down because 201 is past the
    // end.
    if (last >= count.nFirst && first <= end) return std::string();
    return name + " has " + DescribeRecords(count) + ": records " + std::to_string(first) + " to " +
           std::to_string(last) + " would give a CRZ file without one";
}

}  // namespace

CrpSaveResult SaveCrz(const OpSession& session, const CrzSaveRequest& request) {
    CrpSaveResult result;
    StoreSide side;
    if (!FindRegisterSide(session, request.nStoreNo, &side, &result)) return result;
    result.strSide = side.Name();
    result.strTarget = request.strTarget;
    const std::string& target = request.strTarget;
    std::string mainte;
    std::vector<int> list;
    FolderDigests files;
    if (!ReadSaveSource(session, side, &mainte, &list, &files, &result)) return result;
    std::string why = WhyNoCrpTarget(target);
    // The range is looked at only if the target passed, so one reason is told and the path comes
    // first.
    if (why.empty()) why = WhyRangeHoldsNoRecord(files, request.nFirst, request.nLast);
    if (!why.empty()) {
        result.Fail(side.Name() + ": " + target + ": " + why + "; nothing saved");
        return result;
    }

    CKW53cmnCrz crz;
    int saved = 0;
    {
        ProgressShown progress(session);
        saved = crz.SaveCrzFile(target.c_str(), request.nFirst, request.nLast);
    }
    if (saved != 1) {
        result.Fail(side.Name() + ": " + target + ": not saved: " + Reason(session, crz.GetErrorText()));
        return result;
    }
    // The range is handed on so that the report gives file 4 the records that went into the CRZ
    // file, with the full count beside it.
    if (SavedSize(side, &result)) result.files = SavedFiles(list, files, request.nFirst, request.nLast);
    return result;
}

CrpOpenResult OpenCrp(const OpSession& session, const CrpOpenRequest& request) {
    CrpOpenResult result;
    const std::string& path = request.strPath;
    StoreSide side;
    // The side is looked up without FindRegisterSide, and the active store is asked about further
    // down. A path or a MAINTE folder that cannot be read is thus reported as a failure even for a
    // store that would be refused.
    if (plat::Status s = LookUpSide(session, request.nStoreNo, false, &side); !s) {
        result.Fail(s.GetWhy());
        return result;
    }
    result.strSide = side.Name();
    if (std::string why = WhyCrpFileUnreadable(path); !why.empty()) {
        result.Fail(path + ": " + why + "; nothing opened");
        return result;
    }
    result.strMainte = SideFolder(side, "MAINTE");
    const std::string& mainte = result.strMainte;
    // These digests serve three ends: the dry run, the state told after a failed open, and the
    // list of what was replaced. They have to be complete before OpenCrpFile changes the folder.
    FolderDigests before;
    if (plat::Status s = ReadProgramFileDigests(mainte, &before); !s) {
        result.Fail(side.Name() + ": " + s.GetWhy() + "; nothing opened");
        return result;
    }
    if (const std::string why = WhyNotActiveStore(side.nStoreNo); !why.empty()) {
        result.Refuse(why);
        return result;
    }
    // The dry run branches off after the same checks as the real open, so it fails or is refused
    // for the same reasons up to here.
    if (request.bDryRun) {
        OpenDryRun(session, side, path, before, &result);
        return result;
    }

    CKW53cmnCrp crp;
    int opened = 0;
    {
        ProgressShown progress(session);
        opened = crp.OpenCrpFile(CString(path.c_str()), nullptr);
    }
    // The object that tried the open is also the one asked for the reason, so crp has to outlive
    // the inner block. MAINTE is read back for the message, as a failed open may have changed part
    // of it.
    if (opened != 1) {
        const std::string reason =
            crp.IsUnmatchMachineType() ? AnotherMachine(side, path) : Reason(session, crp.GetErrorText());
        result.Fail(side.Name() + ": " + path + ": not opened: " + reason + "; " + MainteAfterFailure(mainte, before));
        return result;
    }
    FolderDigests after;
    // The library's own account of what it installed is used if it has one; otherwise the folder
    // is read again. bOpened is set only after one of the two has given the state to report.
    if (!InstalledMainte(crp, before, &after)) {
        if (plat::Status s = ReadProgramFileDigests(mainte, &after); !s) {
            result.Fail(side.Name() + ": " + path + ": opened, but MAINTE cannot be read back: " + s.GetWhy());
            return result;
        }
    }
    result.bOpened = true;
    result.files = OpenedFiles(before, after);
    return result;
}

CrpInfoResult CrpInfo(const OpSession& session, const std::string& strPath) {
    CrpInfoResult result;
    if (plat::Status s = CheckStoreDatabase(session); !s) {
        result.Fail(s.GetWhy());
        return result;
    }
    const plat::Status read = ReadCrpContents(session, strPath, &result.contents);
    // The contents go back to the caller even if the read failed, so what was found before the
    // failure can still be shown. The size is filled in only if the machine is known.
    if (result.contents.bMachineKnown) result.nFileSize = FileSize(strPath);
    if (!read) result.Fail(strPath + ": " + read.GetWhy());
    return result;
}

}  // namespace kw53host::ops
