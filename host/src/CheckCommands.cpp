// kw53 diff and kw53 pgm info: the command line of the read-over check and
// of the look at a program file's layout (ops/CheckOps.h).
#include <ostream>
#include <string>

#include "HostCommands.h"
#include "HostStore.h"
#include "ops/CheckOps.h"

namespace kw53host {
namespace {

// Takes the options before the words, so the count of three covers FILENO, FIRST and SECOND alone.
// A wrong count is thrown as a usage error, while a check that refuses comes back in the result
// and is printed as failures.
int RunDiff(HostContext& ctx, CommandArgs& args) {
    ops::ReadOverRequest request;
    request.bOes = TakeFlag(args, "--oes");
    request.nStoreNo = TakeStoreNo(args);
    CommandArgs words = TakeWords(args);
    if (words.size() != 3) throw UsageError{"diff needs FILENO FIRST SECOND"};
    request.nFileNo = ParseFileNo(words[0]);
    request.strFirst = words[1];
    request.strSecond = words[2];
    const ops::ReadOverResult result = ops::CheckReadOver(ctx, request);
    // The failures are settled before bHeadersDiffer is looked at, so a check that failed for
    // another reason is not reported as a difference in the first lines.
    if (!result.Ok()) return PrintFailures(ctx, result);
    // The library only warns about different first lines; the answer No
    // makes the warning a refusal.
    if (result.bHeadersDiffer && ctx.m_answer == Answer::No) {
        // SECOND goes first because the sentence is about the file that would be read over the
        // other; false picks the refusing form of the wording printed below with true.
        return PrintFailure(ctx, ops::ReadOver(request.strSecond, request.strFirst, false) +
                                     ": their first lines differ, and the answer is No");
    }
    *ctx.m_pOut << ops::ReadOver(request.strSecond, request.strFirst, true)
                << (result.bHeadersDiffer ? " (their first lines differ)" : "") << "\n";
    // Reached with differing first lines as well: with a Yes, or with no answer given, the
    // difference is just a remark behind the sentence.
    return kExitSuccess;
}

int RunPgm(HostContext& ctx, CommandArgs& args) {
    const CommandArgs words = TakeWords(args);
    if (words.size() != 2 || words[0] != "info") throw UsageError{"pgm needs info PATH"};
    // Set once the words are accepted, so a usage error leaves m_strCommand as it was, and the
    // look at the file already runs under the longer name.
    ctx.m_strCommand = "pgm info";
    const ops::PgmFileLayout file = ops::PgmFileInfo(ctx, words[1]);
    // A failed look prints none of the layout lines.
    if (!file.Ok()) return PrintFailures(ctx, file);
    *ctx.m_pOut << "file size       " << file.nFileSize << "\n"
                << "preamble lines  " << file.nPreambleLines << "\n"
                << "data offset     " << file.nDataOffset << "\n"
                << "record length   " << file.nRecordLength << "\n"
                << "record count    " << file.nRecordCount << "\n"
                << "field count     " << file.nFieldCount << "\n"
                << "number width    " << file.nNumberWidth << "\n";
    return kExitSuccess;
}

KW53_HOST_COMMAND(HostCommand{
    "diff", "FILENO FIRST SECOND [--oes] [--store NO]", "check that SECOND may be read over FIRST",
    "FIRST is the store's program file FILENO (1 to 999), SECOND the file to read\n"
    "over it. Prints \"SECOND may be read over FIRST\" (0), or fails (1) when\n"
    "either is not a readable program file (the verdict of pgm info), the model\n"
    "has no program file FILENO, or the check refuses: FILENO is a data file and\n"
    "SECOND is larger than FIRST. When the first lines of the two differ, a\n"
    "warning is shown; with --no that is a refusal too (1).\n",
    RunDiff});
KW53_HOST_COMMAND(HostCommand{
    "pgm", "info PATH", "show the layout the program file reader finds",
    "Prints the layout of the program file PATH. Fails (1) with the reason when\n"
    "PATH is missing, a folder, not a regular file (a FIFO, a device), cannot be\n"
    "read, or is not a program file (empty, no CR LF, lines that end in LF\n"
    "only, no record line, a file that ends inside its first record, a zero\n"
    "byte, a line longer than 1023 bytes).\n",
    RunPgm});

}  // namespace
}  // namespace kw53host
