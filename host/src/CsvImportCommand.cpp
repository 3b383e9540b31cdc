// kw53 csv import: a CSV file back into a program file of the active store,
// through the archive library's import bridge (the imported file is checked
// by its binary conversion) or, with --no-check, the CSV exchange library
// alone.
//
// The libraries answer 1 or 0 and say why in GetErrorText; the host answers
// their dialogs from the options, shows the error list, checks that a
// refused import left the program file as it was, and tells which records
// an import changed.
#include <memory>
#include <ostream>
#include <string>

#include "ArchiveSupport.h"
#include "CsvCommands.h"
#include "CsvTargets.h"
#include "FileReasons.h"
#include "HostDriver.h"
#include "HostText.h"
#include "ProgressLine.h"
#include "RecordChanges.h"
#include "KW53crp/CKW53cmnCsv.h"
#include "KW53crp/CKW53cmnStoreLock.h"
#include "KW53csv/CErrDataInfo.h"
#include "KW53csv/CKW53csvImport.h"

namespace kw53host {
namespace {

// The lines of the error list shown; a file of another layout gives one
// for every record.
constexpr int kErrorLinesShown = 20;

// The error list's lines, numbered by the list (the first
// kErrorLinesShown of them), and its totals; nothing when it is empty.
void PrintErrorList(const HostContext& ctx, CErrDataInfo& errors, std::ostream& out) {
    long long count = 0;
    for (CString line = errors.GetNextErrMsg(); !line.IsEmpty(); line = errors.GetNextErrMsg()) {
        if (count++ < kErrorLinesShown) out << "  " << LibText(ctx, line.GetString()) << "\n";
    }
    if (count == 0) return;
    if (count > kErrorLinesShown) out << "  ... and " << count - kErrorLinesShown << " more\n";
    const int nErrors = errors.GetErrCnt();
    const int nWarnings = errors.GetWarningCnt();
    out << "  " << nErrors << (nErrors == 1 ? " error, " : " errors, ") << nWarnings
        << (nWarnings == 1 ? " warning" : " warnings") << "\n";
}

struct ImportRun {
    int nResult = 0;
    int nFileNo = -1;
    CString strWhy;
};

// The import with or without the archive check, with the error list.
ImportRun RunImport(HostContext& ctx, const StoreSide& side, const FileTarget& target, bool bCheck,
                    CErrDataInfo& errors) {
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
        // The bridge holds the store's lock itself; the plain import does
        // not, so a CRP open of the store cannot swap MAINTE under it.
        CKW53cmnStoreLock lock;
        run.strWhy = lock.Take(side.nStoreNo, SideFolder(side, "MAINTE").c_str());
        if (!run.strWhy.IsEmpty()) return run;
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
    // The check is the default: without it a value the register cannot take
    // is imported, and only the next CRP save finds it. --check stays
    // accepted for the scripts that give it.
    TakeFlag(args, "--check");
    const bool bCheck = !TakeFlag(args, "--no-check");
    const FileTarget target = TakeFileTarget(args, "csv import");
    StoreSide side;
    if (!FindStoreSide(ctx, 0, target.bOes, &side)) return kExitFailure;

    const int known = target.Known();
    const FileDigest before = known > 0 ? DigestFile(MaintePath(side, known)) : FileDigest();
    auto pList = std::make_shared<DialogNote>();
    auto pRange = std::make_shared<DialogNote>();
    auto pFile = std::make_shared<DialogNote>();
    AnswerFileList(ctx, target, "import", pList);
    ctx.m_pDriver->SetDialogAnswer(kRangeDialog, ChooseRange(range, pRange));
    ctx.m_pDriver->AnswerFileDialogAs(file, known > 0 ? PgmFileName(known).substr(0, 8) : "",
                                      pFile);
    CErrDataInfo errors;
    const ImportRun run = RunImport(ctx, side, target, bCheck, errors);

    const std::string name = run.nFileNo > 0 ? PgmFileName(run.nFileNo) : std::string("no file");
    const std::string csv = !pFile->strPath.empty() ? pFile->strPath : file.empty() ? "the CSV file" : file;
    if (run.nResult != 1) {
        std::string state;
        if (run.nFileNo > 0) {
            const std::string path = MaintePath(side, run.nFileNo);
            state = "; " + DescribeStateAfterFailure(name, run.nFileNo == known ? before : FileDigest(),
                                                     DigestFile(path));
            if (FileSize(path + ".BAK") >= 0) state += "; its backup " + name + ".BAK was left behind";
        }
        PrintFailure(ctx, side.Name() + ": " + csv + ": not imported into " + name + ": " +
                              WhyNotDone(ctx, run.strWhy, target, *pList, *pFile, *pRange) + state);
        PrintErrorList(ctx, errors, *ctx.m_pErr);
        return kExitFailure;
    }
    const FileDigest after = DigestFile(MaintePath(side, run.nFileNo));
    if (!after.bExists) {
        return PrintFailure(ctx, side.Name() + ": " + csv + ": the import into " + name +
                                     " reported success, but the file cannot be read back");
    }
    const FileDigest& old = run.nFileNo == known ? before : after;
    *ctx.m_pOut << side.Name() << ": imported " << csv << " into " << name << " (" << RangeName(range) << " range"
                << (bCheck ? ", checked by its binary conversion" : "")
                << "): " << DescribeChanges(CompareRecords(old, after)) << "\n";
    PrintErrorList(ctx, errors, *ctx.m_pOut);
    return kExitSuccess;
}

KW53_CSV_VERB(CsvVerb{"import", CsvImport});

}  // namespace
}  // namespace kw53host
