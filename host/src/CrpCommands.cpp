// kw53 crp save|open|info and kw53 crz save: the command line of the CRP
// and CRZ operations (ops/CrpOps.h). It prints per program file what the
// operation returns: the records saved, what an open did or would do.
#include <ostream>
#include <string>
#include <vector>

#include "ArchiveSupport.h"
#include "HostCommands.h"
#include "HostStore.h"
#include "HostText.h"
#include "ops/CrpOps.h"

namespace kw53host {
namespace {

constexpr int kMaxRecordNo = 999999;  // record numbers have at most six digits

// The file saved, then one line per program file with its records.
int PrintSaved(HostContext& ctx, const ops::CrpSaveResult& result, const std::string& strRange) {
    // A failed save gets no "saved" line, but the program files in the result are listed either
    // way, and PrintFailures supplies the exit code for both outcomes.
    if (result.Ok()) {
        *ctx.m_pOut << result.strSide << ": saved " << result.strTarget << " (" << result.nBytes << " bytes"
                    << strRange << ")\n";
    }
    // A negative nAllRecords means there is no total to show. With a total of 250, a limited file
    // reads "10 records (5 to 14) of 250"; without one the line ends after the bracket.
    for (const ops::SavedFile& f : result.files) {
        *ctx.m_pOut << "  " << f.strName << ": " << DescribeRecords(f.count)
                    << (f.nAllRecords >= 0 ? " of " + std::to_string(f.nAllRecords) : std::string()) << "\n";
    }
    return PrintFailures(ctx, result);
}

// The target comes either from the PATH word or from --file, which stands for the answer to a save
// dialog. Exactly one of them must be given, and each wrong combination has its own usage message.
int CrpSave(HostContext& ctx, CommandArgs& args) {
    ops::CrpSaveRequest request;
    // bDialog records that --file was given, not that its value is usable; an empty value is
    // caught further down.
    request.bDialog = TakeOption(args, "--file", request.strAnswer);
    request.nStoreNo = TakeStoreNo(args);
    const CommandArgs words = TakeWords(args);
    if (words.size() > 1) throw UsageError{"crp save takes one PATH"};
    if (request.bDialog && !words.empty()) throw UsageError{"crp save takes PATH or --file PATH, not both"};
    if (!request.bDialog && words.empty()) {
        throw UsageError{"crp save needs PATH, or --file PATH to answer its save dialog (a terminal has no file "
                         "dialog)"};
    }
    // Must stay behind the two checks above: they make sure that words[0] exists whenever --file
    // was not given.
    if ((request.bDialog ? request.strAnswer : words[0]).empty()) {
        throw UsageError{"crp save needs a PATH that is not empty"};
    }
    // strAnswer keeps the path as typed, while strTarget holds the completed one. With --file,
    // "a.b/data" becomes "a.b/data.crp", because the dot in the folder name does not count; as a
    // plain PATH it stays "a.b/data".
    request.strTarget = request.bDialog ? WithCrpExtension(request.strAnswer) : words[0];
    return PrintSaved(ctx, ops::SaveCrp(ctx, request), "");
}

// Gives an empty text for the states it does not list. PrintDryRun words RecordsLost and
// NotCarried itself, and CrpOpen does so for Gone.
const char* OpenedText(ops::OpenedState state) {
    switch (state) {
    case ops::OpenedState::Added: return "added";
    case ops::OpenedState::Unchanged: return "unchanged";
    case ops::OpenedState::Replaced: return "replaced";
    default: break;
    }
    return "";
}

// "3 records changed".
std::string DescribeChanges(long long nChanged) {
    // A file can count as replaced with no record changed, since nChanged covers records alone;
    // the difference then lies in the lines before them.
    if (nChanged == 0) return "no record changed (its opening lines differ)";
    return std::to_string(nChanged) + (nChanged == 1 ? " record changed" : " records changed");
}

// crp open --dry-run: one line per program file of what an open would do.
void PrintDryRun(HostContext& ctx, const ops::CrpOpenResult& result, const std::string& path) {
    std::ostream& out = *ctx.m_pOut;
    out << result.strSide << ": " << path << ": an open would do this (dry run: nothing is written)\n";
    // Collected over the whole list, so the hint about the question appears once at the end,
    // however many files lose records.
    bool bLoses = false;
    for (const ops::OpenedFile& f : result.files) {
        out << "  " << f.strName << ": ";
        switch (f.state) {
        case ops::OpenedState::Replaced: out << "replaced, " << DescribeChanges(f.nRecordsChanged); break;
        case ops::OpenedState::RecordsLost:
            bLoses = true;
            out << "replaced, records lost: from " << DescribeRecords(f.before) << " to " << DescribeRecords(f.count);
            break;
        case ops::OpenedState::NotCarried: out << "kept (the file does not carry it)"; break;
        // Added and Unchanged come through here, for instance "added, 12 records".
        default: out << OpenedText(f.state) << ", " << DescribeRecords(f.count); break;
        }
        out << "\n";
    }
    if (bLoses) out << "The open would ask before records are lost; only a Yes (--yes) opens it.\n";
}

// Runs the same operation for a real open and for a dry run, and chooses the listing afterwards
// from the result.
int CrpOpen(HostContext& ctx, CommandArgs& args) {
    ops::CrpOpenRequest request;
    request.bDryRun = TakeFlag(args, "--dry-run");
    request.nStoreNo = TakeStoreNo(args);
    request.strPath = TakeWord(args, "crp open needs one PATH");
    const ops::CrpOpenResult result = ops::OpenCrp(ctx, request);
    // bOpened is asked in both branches: on a dry run it means that the open could be worked out,
    // not that something was written. When it is false no listing is printed, just the failures.
    if (result.bOpened && request.bDryRun) {
        PrintDryRun(ctx, result, request.strPath);
    } else if (result.bOpened) {
        *ctx.m_pOut << result.strSide << ": opened " << request.strPath << " into " << result.strMainte << "\n";
        // A file that is gone has no record count worth showing, so its line ends after that word.
        for (const ops::OpenedFile& f : result.files) {
            *ctx.m_pOut << "  " << f.strName << ": "
                        << (f.state == ops::OpenedState::Gone
                                ? std::string("gone")
                                : std::string(OpenedText(f.state)) + ", " + DescribeRecords(f.count))
                        << "\n";
        }
    }
    return PrintFailures(ctx, result);
}

// Prints in two stages, as the contents are found in stages: first the machine, then the program
// files, which are filled in after a successful restore.
int CrpInfo(HostContext& ctx, CommandArgs& args) {
    const std::string path = TakeWord(args, "crp info needs one PATH");
    const ops::CrpInfoResult result = ops::CrpInfo(ctx, path);
    const CrpContents& contents = result.contents;
    std::ostream& out = *ctx.m_pOut;
    // Stands before the Ok() check on purpose: when the restore fails, the machine and the
    // checksum verdict are known already and help to explain the failure printed after them.
    if (contents.bMachineKnown) {
        // The machine ID is cast because a stream writes an unsigned char as a character: 65 would
        // come out as "A".
        out << "file            " << path << "\n"
            << "file size       " << result.nFileSize << "\n"
            << "machine ID      " << static_cast<int>(contents.byMachineId) << "\n"
            << "machine         " << contents.machine.indentName.GetString() << " ("
            << LibText(ctx, contents.machine.mcnName.GetString()) << ")\n"
            << "model           " << contents.model.szModelName << (contents.bOes ? ", order entry" : ", register")
            << "\n"
            << "checksum        " << DescribeChecksum(contents.checksum) << "\n";
    }
    if (!result.Ok()) return PrintFailures(ctx, result);
    out << "program files   " << contents.files.size() << "\n";
    for (const auto& [name, count] : contents.files) out << "  " << name << "  " << DescribeRecords(count) << "\n";
    return kExitSuccess;
}

// "FIRST-LAST", each 1 to 999999, FIRST not above LAST.
void ParseRecordRange(const std::string& text, int* pFirst, int* pLast) {
    // Splits at the first dash: "1-10" gives 1 and 10. A dash in front, as in "-5", is refused
    // here with the example. "5-" gets past this check and leaves an empty last number to
    // ParseNumber, and "1-2-3" leaves it "2-3".
    const std::size_t dash = text.find('-');
    if (dash == std::string::npos || dash == 0) {
        throw UsageError{"--records must be FIRST-LAST (for instance 1-10), not \"" + text + "\""};
    }
    *pFirst = ParseNumber(text.substr(0, dash), "the first record", 1, kMaxRecordNo);
    *pLast = ParseNumber(text.substr(dash + 1), "the last record", 1, kMaxRecordNo);
    // Equal ends are allowed: "7-7" is a range of one record.
    if (*pFirst > *pLast) throw UsageError{"--records " + text + ": the first record comes after the last"};
}

// The range is required and is parsed before PATH is taken, so a bad range is reported ahead of a
// missing PATH.
int CrzSave(HostContext& ctx, CommandArgs& args) {
    std::string range;
    if (!TakeOption(args, "--records", range)) throw UsageError{"crz save needs --records FIRST-LAST"};
    ops::CrzSaveRequest request;
    ParseRecordRange(range, &request.nFirst, &request.nLast);
    request.nStoreNo = TakeStoreNo(args);
    request.strTarget = TakeWord(args, "crz save needs one PATH");
    if (request.strTarget.empty()) throw UsageError{"crz save needs a PATH that is not empty"};
    // The text lands inside the bracket after the byte count, as in "(5120 bytes; file 4 records 1
    // to 10)".
    return PrintSaved(ctx, ops::SaveCrz(ctx, request),
                      "; file 4 records " + std::to_string(request.nFirst) + " to " + std::to_string(request.nLast));
}

int RunCrz(HostContext& ctx, CommandArgs& args) {
    // The empty test has to come first, since front() must not be called on an empty list.
    if (args.empty() || args.front() != "save") throw UsageError{"crz needs save PATH --records FIRST-LAST"};
    // Without this, "save" would still be among the words when CrzSave takes its PATH.
    args.erase(args.begin());
    ctx.m_strCommand = "crz save";
    return CrzSave(ctx, args);
}

// Verbs are entered under the name of their command. RunVerb below is given nothing but the usage
// text, so a new verb needs an entry here as well as its words in the texts of the command.
KW53_HOST_VERB(HostVerb{"crp", "save", CrpSave});
KW53_HOST_VERB(HostVerb{"crp", "open", CrpOpen});
KW53_HOST_VERB(HostVerb{"crp", "info", CrpInfo});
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
    RunVerb("crp needs save, open or info")});
// Has a handler of its own instead of RunVerb, so no verb entry exists for crz; RunCrz matches
// "save" itself and sets the command name.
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
