// kw53 crp save|open|info and kw53 crz save: the register programming data
// of a store as a CRP file (or a CRZ file, with program file 4 limited to a
// range of records), and a look into such a file.
//
// The document classes answer 1 or 0 and say why in GetLastError; the host
// tells per program file what the operation did, from the store's MAINTE
// folder as it was saved or as the open left it.
#include <cctype>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "ArchiveSupport.h"
#include "CrpContents.h"
#include "FileReasons.h"
#include "HostCommands.h"
#include "HostDriver.h"
#include "HostStore.h"
#include "HostText.h"
#include "ProgressLine.h"
#include "KW53crp/CKW53cmnCrp.h"
#include "KW53crp/CKW53cmnCrz.h"
#include "KW53crp/CKW53crpArchive.h"
#include "KW53rdl/CMdlInfo.h"

namespace kw53host {
namespace {

constexpr int kPluFile = 4;
constexpr int kMaxRecordNo = 999999;  // record numbers have at most six digits

std::string Reason(const HostContext& ctx, const CString& why) {
    const std::string text = LibText(ctx, why.GetString());
    return text.empty() ? "the library gives no reason" : text;
}

// The files of the archive list as MAINTE holds them, one line each; file 4
// of a CRZ file limited to records first..last (first 0: no range).
void PrintSavedFiles(const HostContext& ctx, const std::string& mainte, const std::vector<int>& list,
                     const FolderFiles& files, int first = 0, int last = 0) {
    for (int fileNo : list) {
        const std::string name = PgmFileName(fileNo);
        auto it = files.find(name);
        if (it == files.end()) continue;  // the pack would have failed without it
        RecordCount count = CountRecords(mainte + "/" + name, it->second);
        std::string text = DescribeRecords(count);
        if (first > 0 && fileNo == kPluFile && count.strWhy.empty()) {
            const long long all = count.nRecords;
            const long long to = std::min<long long>(last, count.nFirst + all - 1);
            count.nFirst = first;
            count.nRecords = std::max<long long>(0, to - first + 1);
            text = DescribeRecords(count) + " of " + std::to_string(all);
        }
        *ctx.m_pOut << "  " << name << ": " << text << "\n";
    }
}

// What the side's store needs before a save: the archive list and the
// MAINTE files it names.
bool ReadSaveSource(const HostContext& ctx, const StoreSide& side, std::string* pMainte, std::vector<int>* pList,
                    FolderFiles* pFiles) {
    std::string why;
    *pMainte = SideFolder(side, "MAINTE");
    if (!ArchiveFileList(ctx, side, pList, &why) || !ReadProgramFiles(*pMainte, pFiles, &why)) {
        PrintFailure(ctx, side.Name() + ": " + why + "; nothing saved");
        return false;
    }
    return true;
}

// The register side of the store asked for, which must be the active one.
bool TakeRegisterSide(const HostContext& ctx, int storeNo, ActiveStoreScope& scope, StoreSide* pSide) {
    return FindStoreSide(ctx, storeNo, false, pSide) && scope.Use(pSide->nStoreNo);
}

int CrpSave(HostContext& ctx, CommandArgs& args) {
    std::string answer;
    const bool bDialog = TakeOption(args, "--file", answer);
    const int storeNo = TakeStoreNo(args);
    const CommandArgs words = TakeWords(args);
    if (words.size() > 1) throw UsageError{"crp save takes one PATH"};
    if (bDialog && !words.empty()) throw UsageError{"crp save takes PATH or --file PATH, not both"};
    if (!bDialog && words.empty()) {
        throw UsageError{"crp save needs PATH, or --file PATH to answer its save dialog (a terminal has no file "
                         "dialog)"};
    }
    if ((bDialog ? answer : words[0]).empty()) throw UsageError{"crp save needs a PATH that is not empty"};
    const std::string target = bDialog ? WithCrpExtension(answer) : words[0];

    StoreSide side;
    ActiveStoreScope scope(ctx);
    if (!TakeRegisterSide(ctx, storeNo, scope, &side)) return kExitFailure;
    std::string mainte;
    std::vector<int> list;
    FolderFiles files;
    if (!ReadSaveSource(ctx, side, &mainte, &list, &files)) return kExitFailure;
    if (std::string why = WhyNoCrpTarget(target); !why.empty()) {
        return PrintFailure(ctx, side.Name() + ": " + target + ": " + why + "; nothing saved");
    }

    const bool bExisted = FileSize(target) >= 0;
    if (bDialog) ctx.m_pDriver->AnswerFileDialogOnce(answer);
    CKW53cmnCrp crp;
    int result = 0;
    {
        ProgressScope progress(ctx);
        // The save's one question is whether it may replace an existing file.
        plat::AnsweringDriver::DestroyingQuestions replacing(*ctx.m_pDriver);
        result = crp.SaveCrpFile(bDialog ? CString() : CString(target.c_str()));
    }
    if (result != 1) {
        std::string why = Reason(ctx, crp.GetLastError());
        if (bDialog && bExisted && ctx.m_pDriver->GetDestroyingAnswer() == plat::AnsweringDriver::Answer::No) {
            why += " (the file exists, and the answer to the overwrite question is No)";
        }
        return PrintFailure(ctx, side.Name() + ": " + target + ": not saved: " + why);
    }
    const long long size = FileSize(target);
    if (size < 0) return PrintFailure(ctx, side.Name() + ": " + target + ": not saved: the save reported success, "
                                                                        "but there is no such file");
    *ctx.m_pOut << side.Name() << ": saved " << target << " (" << size << " bytes)\n";
    PrintSavedFiles(ctx, mainte, list, files);
    return kExitSuccess;
}

// The machine a CRP file's ID byte names, for a refusal: "KW-R100AR (ID 66)".
std::string MachineOfFile(const std::string& path) {
    unsigned char id = 0;
    if (!CKW53crpArchive().GetNextMacID(path.c_str(), &id)) return "an unknown machine";
    Machine_Information info;
    const bool known = CMdlInfo().GetMcnInfoForIDCode(1, id, &info) != 0;
    return (known ? std::string(info.indentName.GetString()) + " " : std::string("machine ")) + "(ID " +
           std::to_string(id) + ")";
}

std::string MachineOfSide(const StoreSide& side) {
    Machine_Information info;
    if (!CMdlInfo().GetMcnInfoForModelNo(1, side.model.nModelNo, &info)) return side.model.szIndentName;
    return std::string(info.indentName.GetString()) + " (ID " + std::to_string(info.idCode) + ")";
}

// One line per program file of MAINTE after an open: replaced, unchanged
// or added, with its records.
void PrintOpenedFiles(const HostContext& ctx, const std::string& mainte, const FolderFiles& before,
                      const FolderFiles& after) {
    for (const auto& [name, bytes] : after) {
        auto it = before.find(name);
        const char* what = it == before.end() ? "added" : it->second == bytes ? "unchanged" : "replaced";
        *ctx.m_pOut << "  " << name << ": " << what << ", " << DescribeRecords(CountRecords(mainte + "/" + name, bytes))
                    << "\n";
    }
    for (const auto& entry : before) {
        if (!after.count(entry.first)) *ctx.m_pOut << "  " << entry.first << ": gone\n";
    }
}

// After a failed open: whether MAINTE still holds what it held.
std::string MainteAfterFailure(const std::string& mainte, const FolderFiles& before) {
    FolderFiles after;
    std::string why;
    if (!ReadProgramFiles(mainte, &after, &why)) return "MAINTE cannot be read back: " + why;
    if (after == before) return "MAINTE is as it was";
    std::string changed;
    for (const auto& [name, bytes] : after) {
        auto it = before.find(name);
        if (it == before.end() || it->second != bytes) changed += (changed.empty() ? "" : ", ") + name;
    }
    return "MAINTE was changed: " + (changed.empty() ? std::string("files are gone") : changed);
}

// The record lines of a program file by record number.
std::map<long long, std::string> RecordLines(const std::string& bytes) {
    std::map<long long, std::string> lines;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find("\r\n", pos);
        if (end == std::string::npos) end = bytes.size();
        if (std::isdigit(static_cast<unsigned char>(bytes[pos]))) {
            long long number = 0;
            for (std::size_t i = pos; i < end && std::isdigit(static_cast<unsigned char>(bytes[i])) && number < 1000000;
                 ++i) {
                number = number * 10 + (bytes[i] - '0');
            }
            lines[number] = bytes.substr(pos, end - pos);
        }
        pos = end + 2;
    }
    return lines;
}

// What replacing old by now does to the records: "3 records changed".
std::string DescribeChanges(const std::string& old, const std::string& now) {
    const auto before = RecordLines(old);
    long long changed = 0;
    for (const auto& [number, line] : RecordLines(now)) {
        auto it = before.find(number);
        if (it == before.end() || it->second != line) ++changed;
    }
    if (changed == 0) return "no record changed (its opening lines differ)";
    return std::to_string(changed) + (changed == 1 ? " record changed" : " records changed");
}

// crp open --dry-run: the file restored into a private folder and held
// against MAINTE, one line per program file; nothing of the store is
// written.
int CrpOpenDryRun(HostContext& ctx, const StoreSide& side, const std::string& path, const std::string& mainte,
                  const FolderFiles& before) {
    const std::string head = side.Name() + ": " + path + ": ";
    Machine_Information own;
    if (!CMdlInfo().GetMcnInfoForModelNo(1, side.model.nModelNo, &own)) {
        return PrintFailure(ctx, head + "would not be opened: model " + side.model.szModelName +
                                     " has no machine in the store database");
    }
    CrpContents contents;
    FolderFiles restored;
    std::string why;
    const bool ok = ReadCrpContents(ctx, path, &contents, &why, &restored);
    if (contents.bMachineKnown && contents.byMachineId != own.idCode) {
        return PrintFailure(ctx, head + "would not be opened: it holds the data of another machine type: " +
                                     MachineOfFile(path) + ", not " + MachineOfSide(side) + " of model " +
                                     side.model.szModelName);
    }
    if (!ok) return PrintFailure(ctx, head + "would not be opened: " + why);

    std::ostream& out = *ctx.m_pOut;
    out << head << "an open would do this (dry run: nothing is written)\n";
    bool bLoses = false;
    for (const auto& [name, count] : contents.files) {
        const std::string& bytes = restored[name];
        auto it = before.find(name);
        if (it == before.end()) {
            out << "  " << name << ": added, " << DescribeRecords(count) << "\n";
            continue;
        }
        if (it->second == bytes) {
            out << "  " << name << ": unchanged, " << DescribeRecords(count) << "\n";
            continue;
        }
        const RecordCount old = CountRecords(mainte + "/" + name, it->second);
        if (LosesRecords(old, count)) {
            bLoses = true;
            out << "  " << name << ": replaced, records lost: from " << DescribeRecords(old) << " to "
                << DescribeRecords(count) << "\n";
        } else {
            out << "  " << name << ": replaced, " << DescribeChanges(it->second, bytes) << "\n";
        }
    }
    for (const auto& entry : before) {
        if (!restored.count(entry.first)) out << "  " << entry.first << ": kept (the file does not carry it)\n";
    }
    if (bLoses) out << "The open would ask before records are lost; only a Yes (--yes) opens it.\n";
    return kExitSuccess;
}

int CrpOpen(HostContext& ctx, CommandArgs& args) {
    const bool bDryRun = TakeFlag(args, "--dry-run");
    const int storeNo = TakeStoreNo(args);
    const CommandArgs words = TakeWords(args);
    if (words.size() != 1) throw UsageError{"crp open needs one PATH"};
    const std::string& path = words[0];

    StoreSide side;
    ActiveStoreScope scope(ctx);
    if (!FindStoreSide(ctx, storeNo, false, &side)) return kExitFailure;
    if (std::string why = WhyCrpFileUnreadable(path); !why.empty()) {
        return PrintFailure(ctx, path + ": " + why + "; nothing opened");
    }
    const std::string mainte = SideFolder(side, "MAINTE");
    FolderFiles before;
    std::string why;
    if (!ReadProgramFiles(mainte, &before, &why)) {
        return PrintFailure(ctx, side.Name() + ": " + why + "; nothing opened");
    }
    if (!scope.Use(side.nStoreNo)) return kExitFailure;
    if (bDryRun) return CrpOpenDryRun(ctx, side, path, mainte, before);

    CKW53cmnCrp crp;
    int result = 0;
    {
        ProgressScope progress(ctx);
        result = crp.OpenCrpFile(CString(path.c_str()), nullptr);
    }
    if (result != 1) {
        const std::string reason = crp.IsUnmatchMachineType()
                                       ? "it holds the data of another machine type: " + MachineOfFile(path) +
                                             ", not " + MachineOfSide(side) + " of model " + side.model.szModelName
                                       : Reason(ctx, crp.GetLastError());
        return PrintFailure(ctx, side.Name() + ": " + path + ": not opened: " + reason + "; " +
                                     MainteAfterFailure(mainte, before));
    }
    FolderFiles after;
    if (!ReadProgramFiles(mainte, &after, &why)) {
        return PrintFailure(ctx, side.Name() + ": " + path + ": opened, but MAINTE cannot be read back: " + why);
    }
    *ctx.m_pOut << side.Name() << ": opened " << path << " into " << mainte << "\n";
    PrintOpenedFiles(ctx, mainte, before, after);
    return kExitSuccess;
}

int CrpInfo(HostContext& ctx, CommandArgs& args) {
    const CommandArgs words = TakeWords(args);
    if (words.size() != 1) throw UsageError{"crp info needs one PATH"};
    const std::string& path = words[0];
    if (const std::string problem = StoreDatabaseProblem(ctx); !problem.empty()) return PrintFailure(ctx, problem);

    CrpContents contents;
    std::string why;
    const bool ok = ReadCrpContents(ctx, path, &contents, &why);
    if (!contents.bMachineKnown) return PrintFailure(ctx, path + ": " + why);
    std::ostream& out = *ctx.m_pOut;
    out << "file            " << path << "\n"
        << "file size       " << FileSize(path) << "\n"
        << "machine ID      " << static_cast<int>(contents.byMachineId) << "\n"
        << "machine         " << contents.machine.indentName.GetString() << " ("
        << LibText(ctx, contents.machine.mcnName.GetString()) << ")\n"
        << "model           " << contents.model.szModelName << (contents.bOes ? ", order entry" : ", register")
        << "\n"
        << "checksum        " << DescribeChecksum(contents.checksum) << "\n";
    if (!ok) return PrintFailure(ctx, path + ": " + why);
    out << "program files   " << contents.files.size() << "\n";
    for (const auto& [name, count] : contents.files) out << "  " << name << "  " << DescribeRecords(count) << "\n";
    return kExitSuccess;
}

int RunCrp(HostContext& ctx, const CommandArgs& argsIn) {
    CommandArgs args(argsIn);
    const char* usage = "crp needs save, open or info";
    if (args.empty() || args.front() == "--") throw UsageError{usage};
    const std::string verb = args.front();
    args.erase(args.begin());
    ctx.m_strCommand = "crp " + verb;
    if (verb == "save") return CrpSave(ctx, args);
    if (verb == "open") return CrpOpen(ctx, args);
    if (verb == "info") return CrpInfo(ctx, args);
    throw UsageError{std::string(usage) + ", not " + verb};
}

// "FIRST-LAST", each 1 to 999999, FIRST not above LAST.
void ParseRecordRange(const std::string& text, int* pFirst, int* pLast) {
    const std::size_t dash = text.find('-');
    if (dash == std::string::npos || dash == 0) {
        throw UsageError{"--records must be FIRST-LAST (for instance 1-10), not \"" + text + "\""};
    }
    *pFirst = ParseNumber(text.substr(0, dash), "the first record", 1, kMaxRecordNo);
    *pLast = ParseNumber(text.substr(dash + 1), "the last record", 1, kMaxRecordNo);
    if (*pFirst > *pLast) throw UsageError{"--records " + text + ": the first record comes after the last"};
}

// A CRZ file whose file 4 holds no record is of no use, and opened into a
// store it would leave a file 4 that is no program file.
std::string WhyRangeHoldsNoRecord(const std::string& mainte, const FolderFiles& files, int first, int last) {
    const std::string name = PgmFileName(kPluFile);
    auto it = files.find(name);
    if (it == files.end()) return std::string();
    const RecordCount count = CountRecords(mainte + "/" + name, it->second);
    if (!count.strWhy.empty() || count.nRecords == 0) return std::string();
    const long long end = count.nFirst + count.nRecords - 1;
    if (last >= count.nFirst && first <= end) return std::string();
    return name + " has " + DescribeRecords(count) + ": records " + std::to_string(first) + " to " +
           std::to_string(last) + " would give a CRZ file without one";
}

int CrzSave(HostContext& ctx, CommandArgs& args) {
    std::string range;
    if (!TakeOption(args, "--records", range)) throw UsageError{"crz save needs --records FIRST-LAST"};
    int first = 0;
    int last = 0;
    ParseRecordRange(range, &first, &last);
    const int storeNo = TakeStoreNo(args);
    const CommandArgs words = TakeWords(args);
    if (words.size() != 1) throw UsageError{"crz save needs one PATH"};
    const std::string& target = words[0];
    if (target.empty()) throw UsageError{"crz save needs a PATH that is not empty"};

    StoreSide side;
    ActiveStoreScope scope(ctx);
    if (!TakeRegisterSide(ctx, storeNo, scope, &side)) return kExitFailure;
    std::string mainte;
    std::vector<int> list;
    FolderFiles files;
    if (!ReadSaveSource(ctx, side, &mainte, &list, &files)) return kExitFailure;
    if (std::string why = WhyNoCrpTarget(target); !why.empty()) {
        return PrintFailure(ctx, side.Name() + ": " + target + ": " + why + "; nothing saved");
    }
    if (std::string why = WhyRangeHoldsNoRecord(mainte, files, first, last); !why.empty()) {
        return PrintFailure(ctx, side.Name() + ": " + target + ": " + why + "; nothing saved");
    }

    CKW53cmnCrz crz;
    int result = 0;
    {
        ProgressScope progress(ctx);
        result = crz.SaveCrzFile(target.c_str(), first, last);
    }
    if (result != 1) {
        return PrintFailure(ctx, side.Name() + ": " + target + ": not saved: " + Reason(ctx, crz.GetLastError()));
    }
    const long long size = FileSize(target);
    if (size < 0) return PrintFailure(ctx, side.Name() + ": " + target + ": not saved: the save reported success, "
                                                                        "but there is no such file");
    *ctx.m_pOut << side.Name() << ": saved " << target << " (" << size << " bytes; file 4 records " << first << " to "
                << last << ")\n";
    PrintSavedFiles(ctx, mainte, list, files, first, last);
    return kExitSuccess;
}

int RunCrz(HostContext& ctx, const CommandArgs& argsIn) {
    CommandArgs args(argsIn);
    if (args.empty() || args.front() != "save") throw UsageError{"crz needs save PATH --records FIRST-LAST"};
    args.erase(args.begin());
    ctx.m_strCommand = "crz save";
    return CrzSave(ctx, args);
}

KW53_HOST_COMMAND(HostCommand{
    "crp", "save [PATH] [--file PATH] | open [--dry-run] PATH | info PATH",
    "CRP files: save the store's register data, open one, look into one",
    "crp save PATH: saves the program files of the model's archive list from\n"
    "  the register side's MAINTE folder into the CRP file PATH, as it is (no\n"
    "  extension added, an existing file replaced without a question).\n"
    "crp save --file PATH: the save dialog, answered with PATH: \".crp\" is\n"
    "  added to a name without a dot, and an existing file is replaced only\n"
    "  after the overwrite question (--yes: replace; --no: the dialog comes\n"
    "  again, has no answer, and nothing is saved). A terminal has no file\n"
    "  dialog: without PATH or --file, crp save is a usage error (2).\n"
    "  Prints the file saved and each program file with its records.\n"
    "crp open PATH: opens the CRP file into the register side's MAINTE folder\n"
    "  (all files or none) and prints each program file: replaced, unchanged\n"
    "  or added. Where a program file would lose records (a CRZ file of a\n"
    "  range, a file with fewer records) the open asks first; No, the default\n"
    "  without --yes, opens nothing (1). Fails (1) when PATH cannot be read,\n"
    "  is no CRP file, holds the data of another machine type, or the library\n"
    "  refuses it (the reason is printed).\n"
    "crp open --dry-run PATH: prints per program file what the open would do\n"
    "  (unchanged, added, replaced with the records changed, records lost)\n"
    "  and writes nothing.\n"
    "crp info PATH: the machine of the file (by its machine ID), its model,\n"
    "  the checksum verdict and each program file with its records. Reads\n"
    "  only: the files are restored into a private temporary folder that goes\n"
    "  again. Fails (1) when the file is missing, too short, of an unknown\n"
    "  machine, or cannot be restored (a checksum that does not match).\n"
    "crp save and crp open work on the active store; their --store NO may only\n"
    "name it (choose another with kw53 store use NO).\n",
    RunCrp});
KW53_HOST_COMMAND(HostCommand{
    "crz", "save PATH --records FIRST-LAST [--store NO]",
    "save the register data as a CRZ file, file 4 limited to records",
    "Saves the program files of the model's archive list as a CRP file does,\n"
    "but program file 4 (price look-up) only with its records FIRST to LAST\n"
    "(1 to 999999). PATH is used as it is. Prints the file saved and each\n"
    "program file with its records. It works on the active store: --store NO\n"
    "may only name it, another store is refused (choose another with\n"
    "kw53 store use NO). Opening a CRZ file into a store with more records\n"
    "asks first (see crp open).\n",
    RunCrz});

}  // namespace
}  // namespace kw53host
