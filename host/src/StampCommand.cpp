// kw53 stamp: the command line of the stamp of file 36 item 1
// (ops/StampOps.h).
#include <ostream>

#include "HostCommands.h"
#include "HostStore.h"
#include "ops/StampOps.h"

namespace kw53host {
namespace {

// Takes its options first and rejects what is left. With neither flag both fields stay false, and
// the choice of sides is left to ops::Stamp.
int RunStamp(HostContext& ctx, CommandArgs& args) {
    ops::StampRequest request;
    request.bReg = TakeFlag(args, "--reg");
    request.bOes = TakeFlag(args, "--oes");
    request.nStoreNo = TakeStoreNo(args);
    ExpectNoMore(args);
    const ops::StampResult result = ops::Stamp(ctx, request);
    // The sides are told one by one, so when one side is stamped and the other fails, the output
    // has a line for the first and the failure follows. A side without bStamped gets no line here;
    // its reason has to be among the failures of the result.
    for (const ops::StampedSide& s : result.sides) {
        if (s.bStamped) *ctx.m_pOut << s.strSide << ": " << s.strFile << " stamped " << s.strTime << "\n";
    }
    return PrintFailures(ctx, result);
}

KW53_HOST_COMMAND(HostCommand{
    "stamp", "[--reg] [--oes] [--store NO]", "write the current date and time into file 36 item 1",
    "Writes the menu date and time into program file 36 (item 36.1) of the\n"
    "register side (--reg), the order-entry side (--oes), or, with neither,\n"
    "every side the store has. Each side is checked before anything is\n"
    "written (the store has the side, its model defines the item, its\n"
    "FILE036P.TXT can be read and written) and read back afterwards; each\n"
    "stamped side gets one line. Fails (1) when a side asked for does not\n"
    "exist or was not stamped.\n",
    RunStamp});

}  // namespace
}  // namespace kw53host
