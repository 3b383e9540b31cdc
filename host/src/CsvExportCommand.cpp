// kw53 csv export: a program file of the active store out to a CSV file,
// through the CSV exchange library.
//
// The library answers 1 or 0 and says why in GetErrorText; the host answers
// its dialogs from the options and checks on disk that the CSV file is the
// program file.
#include <memory>
#include <ostream>
#include <string>

#include "ArchiveSupport.h"
#include "CsvCommands.h"
#include "CsvTargets.h"
#include "FileReasons.h"
#include "HostDriver.h"
#include "HostText.h"
#include "KW53csv/CKW53csvExport.h"
#include "KW53ini/CKW53iniFILE_EXPORT.h"
#include "KW53ini/CKW53iniOesFILE_EXPORT.h"
#include "KW53rdl/CBasePath.h"

namespace kw53host {
namespace {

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

KW53_CSV_VERB(CsvVerb{"export", CsvExport});

}  // namespace
}  // namespace kw53host
