// kw53 csv export: the command line of the export of a program file of the
// active store to a CSV file (ops/CsvOps.h).
#include <ostream>
#include <string>

#include "CsvCommands.h"
#include "CsvTargets.h"
#include "ops/CsvOps.h"

namespace kw53host {
namespace {

int CsvExport(HostContext& ctx, CommandArgs& args) {
    ops::CsvExportRequest request;
    TakeOption(args, "--file", request.strFile);
    request.target = TakeFileTarget(args, "csv export");
    const ops::CsvExportResult result = ops::ExportCsv(ctx, request);
    if (!result.Ok()) return PrintFailures(ctx, result);
    *ctx.m_pOut << result.strSide << ": " << result.strName << ": exported (" << DescribeRecords(result.records)
                << ") to " << result.strCsv << " (" << result.nBytes << " bytes)\n";
    if (!result.strNextFolder.empty()) *ctx.m_pOut << "  the next export starts in " << result.strNextFolder << "\n";
    return kExitSuccess;
}

KW53_HOST_VERB(HostVerb{"csv", "export", CsvExport});

}  // namespace
}  // namespace kw53host
