// kw53 csv dump and kw53 csv files: the command line of the looks at what
// the CSV parser reads and which files the file list offers
// (ops/CsvLookOps.h).
#include <cstdio>
#include <ostream>
#include <string>

#include "CsvCommands.h"
#include "ops/CsvLookOps.h"

namespace kw53host {
namespace {

// The records on standard output as they come; the encoding on standard
// error, so that the records alone go to standard output.
class PrintedRecords : public ops::CsvRecordSink {
public:
    PrintedRecords(HostContext& ctx, const std::string& path) : m_ctx(ctx), m_path(path) {}
    void OnEncoding(const std::string& strEncoding) override {
        *m_ctx.m_pErr << m_path << " was read as " << strEncoding << ".\n";
    }
    void OnRecord(const std::string& strJson) override { *m_ctx.m_pOut << strJson << "\n"; }

private:
    HostContext& m_ctx;
    const std::string& m_path;
};

int CsvDump(HostContext& ctx, CommandArgs& args) {
    const std::string path = TakeWord(args, "csv dump needs one FILE");
    PrintedRecords records(ctx, path);
    const ops::OpResult result = ops::DumpCsv(ctx, path, records);
    ctx.m_pOut->flush();
    return PrintFailures(ctx, result);
}

int CsvFiles(HostContext& ctx, CommandArgs& args) {
    const bool bImport = TakeFlag(args, "--import");
    const bool bOes = TakeFlag(args, "--oes");
    ExpectNoMore(args);
    const ops::CsvFilesResult result = ops::OfferedCsvFiles(ctx, bImport, bOes);
    if (result.bCounted) {
        *ctx.m_pOut << result.strSide << " (" << result.strModel << "): " << result.nCount
                    << (result.nCount == 1 ? " file" : " files") << " offered for CSV "
                    << (bImport ? "import" : "export") << "\n";
    }
    for (const ops::OfferedFile& f : result.files) {
        char number[16];
        std::snprintf(number, sizeof number, "%5d", f.nFileNo);
        *ctx.m_pOut << number << "  " << f.strTitle << "\n";
    }
    return PrintFailures(ctx, result);
}

KW53_HOST_VERB(HostVerb{"csv", "dump", CsvDump});
KW53_HOST_VERB(HostVerb{"csv", "files", CsvFiles});

}  // namespace
}  // namespace kw53host
