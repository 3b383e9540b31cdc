// kw53 csv export and kw53 csv import: a program file of the active store
// out to a CSV file and back, through the CSV exchange library (and, with
// --check, the archive library's import bridge).
//
// The libraries answer 1 or 0 and say why in GetErrorText; the host answers
// their dialogs from the options, checks what they did on disk (the copy
// is the program file; a refused import left the program file as it was)
// and tells which records an import changed.
#include <memory>
#include <ostream>
#include <string>

#include "ArchiveSupport.h"
#include "CsvCommands.h"
#include "DialogAnswers.h"
#include "FileReasons.h"
#include "HostDriver.h"
#include "HostStore.h"
#include "HostText.h"
#include "ProgressLine.h"
#include "RecordChanges.h"
#include "KW53crp/CKW53cmnCsv.h"
#include "KW53csv/CErrDataInfo.h"
#include "KW53csv/CKW53csvExport.h"
#include "KW53csv/CKW53csvImport.h"
#include "KW53ini/CKW53iniFILE_EXPORT.h"
#include "KW53ini/CKW53iniOesFILE_EXPORT.h"
#include "KW53rdl/CBasePath.h"

namespace kw53host {
namespace {

// The file list dialog's controls.
constexpr int kListView = 16003;
constexpr int kListOk = 16001;
constexpr int kListCancel = 20006;

// Which program file: FILENO, or the file list answered by --pick.
struct FileTarget {
    int nFileNo = -1;  // -1: the file list asks
    int nPick = 0;     // 0: no --pick
    bool bOes = false;

    // The number the import or export will work on, once known; -1.
    int Known() const { return nFileNo > 0 ? nFileNo : nPick > 0 ? nPick : -1; }
};

// Takes --oes, --pick and the one optional FILENO; call after the other options.
FileTarget TakeFileTarget(CommandArgs& args, const char* pszVerb) {
    FileTarget target;
    target.bOes = TakeFlag(args, "--oes");
    std::string pick;
    if (TakeOption(args, "--pick", pick)) target.nPick = ParseNumber(pick, "--pick", 1, kMaxFileNo);
    const CommandArgs words = TakeWords(args);
    if (words.size() > 1) throw UsageError{std::string(pszVerb) + " takes at most one FILENO"};
    if (!words.empty()) target.nFileNo = ParseNumber(words[0], "file number", 1, kMaxFileNo);
    if (target.nFileNo > 0 && target.nPick > 0) {
        throw UsageError{std::string(pszVerb) + " takes FILENO or --pick FILENO (which answers the file list " +
                         "dialog that comes without FILENO), not both"};
    }
    return target;
}

// The file list dialog is answered with --pick; without it, it has no
// answer and the driver cancels it with a line.
void AnswerFileList(HostContext& ctx, const FileTarget& target, const char* pszMode,
                    const std::shared_ptr<DialogNote>& pNote) {
    if (target.nFileNo > 0 || target.nPick <= 0) return;
    ctx.m_pDriver->SetDialogAnswer(
        kFileListDialog, PickListNumber(kListView, kListOk, kListCancel, target.nPick,
                                        "file " + std::to_string(target.nPick) + " is not offered for CSV " +
                                            pszMode + " (kw53 csv files" + (*pszMode == 'i' ? " --import" : "") +
                                            " lists the files)",
                                        pNote));
}

// Why the library gave 0: its own reason, else what an answer met.
std::string WhyNotDone(const HostContext& ctx, const CString& libraryWhy, const FileTarget& target,
                       const DialogNote& list, const DialogNote& file, const DialogNote& range = DialogNote()) {
    if (!libraryWhy.IsEmpty()) return LibText(ctx, libraryWhy.GetString());
    for (const DialogNote* note : {&list, &range, &file}) {
        if (!note->strRefusal.empty()) return note->strRefusal;
    }
    if (list.bShown && target.nPick <= 0) {
        return "the file list dialog has no answer: give FILENO, or --pick FILENO to answer it";
    }
    if (file.bShown) return "the file dialog was cancelled";
    return "the library gives no reason";
}

std::string MaintePath(const StoreSide& side, int fileNo) {
    return SideFolder(side, "MAINTE") + "/" + PgmFileName(fileNo);
}

// The folder the export definition remembers for the side.
std::string RememberedExportFolder(const StoreSide& side) {
    char folder[KW53_PATH_BUFFER] = {};
    const int isOes = side.bOes ? 1 : 0;
    if (side.bOes) CKW53iniOesFILE_EXPORT(side.model.szModelName, side.nStoreNo, isOes).GetExportPath(folder);
    else CKW53iniFILE_EXPORT(side.model.szModelName, side.nStoreNo, isOes).GetExportPath(folder);
    return folder;
}

int CsvExport(HostContext& ctx, CommandArgs& args) {
    std::string file;
    TakeOption(args, "--file", file);
    const FileTarget target = TakeFileTarget(args, "csv export");
    StoreSide side;
    if (!FindStoreSide(ctx, 0, target.bOes, &side)) return kExitFailure;

    auto pList = std::make_shared<DialogNote>();
    auto pFile = std::make_shared<DialogNote>();
    AnswerFileList(ctx, target, "export", pList);
    ctx.m_pDriver->AnswerFileDialogAs(file, std::string(), pFile);
    CKW53csvExport exporter(target.nFileNo, target.bOes ? 1 : 0);
    const int result = exporter.ExportExecute();
    const int fileNo = exporter.GetFileNo();
    const std::string what = side.Name() + ": " + (fileNo > 0 ? PgmFileName(fileNo) : std::string("no file"));
    if (result != 1) {
        return PrintFailure(ctx, what + ": not exported: " +
                                     WhyNotDone(ctx, exporter.GetErrorText(), target, *pList, *pFile));
    }
    // The library's word is checked on disk: the CSV file is the program file.
    const std::string source = MaintePath(side, fileNo);
    const std::string& csv = pFile->strPath;
    std::string sourceBytes;
    std::string csvBytes;
    const std::string whySource = WhyUnreadable(source, &sourceBytes);
    const std::string whyCsv = csv.empty() ? "no path was answered" : WhyUnreadable(csv, &csvBytes);
    if (!whySource.empty() || !whyCsv.empty() || sourceBytes != csvBytes) {
        return PrintFailure(ctx, what + ": the export reported success, but " + (csv.empty() ? "the CSV file" : csv) +
                                     " is not a copy of it: " +
                                     (!whyCsv.empty() ? whyCsv : !whySource.empty() ? source + ": " + whySource
                                                                                     : "the bytes differ"));
    }
    *ctx.m_pOut << what << ": exported (" << DescribeRecords(CountRecords(source, sourceBytes)) << ") to " << csv
                << " (" << csvBytes.size() << " bytes)\n";
    const std::string folder = RememberedExportFolder(side);
    if (!folder.empty()) *ctx.m_pOut << "  the next export starts in " << folder << "\n";
    return kExitSuccess;
}

// The error list's lines, numbered by the list, and its totals; nothing
// when it is empty.
void PrintErrorList(const HostContext& ctx, CErrDataInfo& errors, std::ostream& out) {
    bool any = false;
    for (CString line = errors.GetNextErrMsg(); !line.IsEmpty(); line = errors.GetNextErrMsg()) {
        out << "  " << LibText(ctx, line.GetString()) << "\n";
        any = true;
    }
    if (!any) return;
    const int nErrors = errors.GetErrCnt();
    const int nWarnings = errors.GetWarningCnt();
    out << "  " << nErrors << (nErrors == 1 ? " error, " : " errors, ") << nWarnings
        << (nWarnings == 1 ? " warning" : " warnings") << "\n";
}

// The program file's bytes, or why there are none (it need not exist).
struct FileState {
    bool bExists = false;
    std::string strBytes;
};

FileState ReadState(const std::string& path) {
    FileState state;
    state.bExists = WhyUnreadable(path, &state.strBytes).empty();
    return state;
}

std::string StateAfterFailure(const std::string& name, const FileState& before, const FileState& after) {
    if (before.bExists == after.bExists && before.strBytes == after.strBytes) {
        return before.bExists ? name + " is as it was" : name + " still does not exist";
    }
    return name + " was changed: " + DescribeChanges(CompareRecords(before.strBytes, after.strBytes));
}

struct ImportRun {
    int nResult = 0;
    int nFileNo = -1;
    CString strWhy;
};

// The import with or without the archive check, with the error list.
ImportRun RunImport(HostContext& ctx, const FileTarget& target, bool bCheck, CErrDataInfo& errors) {
    ImportRun run;
    const int isOes = target.bOes ? 1 : 0;
    if (bCheck) {
        CKW53cmnCsv bridge(target.nFileNo, isOes);
        bridge.SetErrDataInfo(&errors);
        ProgressScope progress(ctx);
        run.nResult = bridge.ImportExecute();
        run.nFileNo = bridge.GetFileNo();
        run.strWhy = bridge.GetErrorText();
    } else {
        CKW53csvImport importer(target.nFileNo, isOes);
        importer.SetErrDataInfo(&errors);
        run.nResult = importer.ImportExecute();
        run.nFileNo = importer.GetFileNo();
        run.strWhy = importer.GetErrorText();
    }
    return run;
}

int CsvImport(HostContext& ctx, CommandArgs& args) {
    std::string file;
    TakeOption(args, "--file", file);
    std::string rangeText;
    const ImportRange range = TakeOption(args, "--range", rangeText) ? ParseRange(rangeText) : ImportRange::All;
    const bool bCheck = TakeFlag(args, "--check");
    const FileTarget target = TakeFileTarget(args, "csv import");
    StoreSide side;
    if (!FindStoreSide(ctx, 0, target.bOes, &side)) return kExitFailure;

    const int known = target.Known();
    const FileState before = known > 0 ? ReadState(MaintePath(side, known)) : FileState();
    auto pList = std::make_shared<DialogNote>();
    auto pRange = std::make_shared<DialogNote>();
    auto pFile = std::make_shared<DialogNote>();
    AnswerFileList(ctx, target, "import", pList);
    ctx.m_pDriver->SetDialogAnswer(kRangeDialog, ChooseRange(range, pRange));
    ctx.m_pDriver->AnswerFileDialogAs(file, known > 0 ? PgmFileName(known).substr(0, 8) : "",
                                      pFile);
    CErrDataInfo errors;
    const ImportRun run = RunImport(ctx, target, bCheck, errors);

    const std::string name = run.nFileNo > 0 ? PgmFileName(run.nFileNo) : std::string("no file");
    const std::string csv = !pFile->strPath.empty() ? pFile->strPath : file.empty() ? "the CSV file" : file;
    if (run.nResult != 1) {
        std::string state;
        if (run.nFileNo > 0) {
            const std::string path = MaintePath(side, run.nFileNo);
            state = "; " + StateAfterFailure(name, run.nFileNo == known ? before : FileState(), ReadState(path));
            if (FileSize(path + ".BAK") >= 0) state += "; its backup " + name + ".BAK was left behind";
        }
        PrintFailure(ctx, side.Name() + ": " + csv + ": not imported into " + name + ": " +
                              WhyNotDone(ctx, run.strWhy, target, *pList, *pFile, *pRange) + state);
        PrintErrorList(ctx, errors, *ctx.m_pErr);
        return kExitFailure;
    }
    const FileState after = ReadState(MaintePath(side, run.nFileNo));
    if (!after.bExists) {
        return PrintFailure(ctx, side.Name() + ": " + csv + ": the import into " + name +
                                     " reported success, but the file cannot be read back");
    }
    const FileState& old = run.nFileNo == known ? before : after;
    *ctx.m_pOut << side.Name() << ": imported " << csv << " into " << name << " (" << RangeName(range) << " range"
                << (bCheck ? ", checked by its binary conversion" : "")
                << "): " << DescribeChanges(CompareRecords(old.strBytes, after.strBytes)) << "\n";
    PrintErrorList(ctx, errors, *ctx.m_pOut);
    return kExitSuccess;
}

KW53_CSV_VERB(CsvVerb{"export", CsvExport});
KW53_CSV_VERB(CsvVerb{"import", CsvImport});

}  // namespace
}  // namespace kw53host
