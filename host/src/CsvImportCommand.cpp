// kw53 csv import: the command line of the import of a CSV file back into a
// program file of the active store (ops/CsvOps.h): the file imported and
// the records it changed, or why not, and the error list.
#include <ostream>
#include <string>

#include "CsvCommands.h"
#include "CsvTargets.h"
#include "HostStore.h"
#include "ops/CsvOps.h"

namespace kw53host {
namespace {

// The error list's lines, numbered by the list, and its totals; nothing
// when it is empty.
void PrintErrorList(const ops::ErrorList& errors, std::ostream& out) {
    if (errors.nLines == 0) return;
    for (const std::string& line : errors.lines) out << "  " << line << "\n";
    if (errors.nLines > ops::ErrorList::kLinesKept) {
        out << "  ... and " << errors.nLines - ops::ErrorList::kLinesKept << " more\n";
    }
    out << "  " << errors.nErrors << (errors.nErrors == 1 ? " error, " : " errors, ") << errors.nWarnings
        << (errors.nWarnings == 1 ? " warning" : " warnings") << "\n";
}

int CsvImport(HostContext& ctx, CommandArgs& args) {
    ops::CsvImportRequest request;
    TakeOption(args, "--file", request.strFile);
    std::string rangeText;
    if (TakeOption(args, "--range", rangeText)) request.range = ParseRange(rangeText);
    // The check is the default: without it a value the register cannot take
    // is imported, and only the next CRP save finds it. --check stays
    // accepted for the scripts that give it.
    TakeFlag(args, "--check");
    request.bCheck = !TakeFlag(args, "--no-check");
    request.target = TakeFileTarget(args, "csv import");
    const ops::CsvImportResult result = ops::ImportCsv(ctx, request);
    if (!result.Ok()) {
        PrintFailures(ctx, result);
        PrintErrorList(result.errors, *ctx.m_pErr);
        return kExitFailure;
    }
    *ctx.m_pOut << result.strSide << ": imported " << result.strCsv << " into " << result.strName << " ("
                << RangeName(request.range) << " range" << (request.bCheck ? ", checked by its binary conversion" : "")
                << "): " << DescribeChanges(result.changes) << "\n";
    PrintErrorList(result.errors, *ctx.m_pOut);
    return kExitSuccess;
}

KW53_HOST_VERB(HostVerb{"csv", "import", CsvImport});

}  // namespace
}  // namespace kw53host
