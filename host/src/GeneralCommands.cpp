// Commands that need no store: the version.
#include <ostream>

#include "HostCommands.h"

namespace kw53host {
namespace {

int RunVersion(HostContext& ctx, CommandArgs& args) {
    ExpectNoMore(args);
    *ctx.m_pOut << "kw53 " << KW53_VERSION << "\n"
                << "libraries: KW53txt KW53csv KW53crp KW53BS\n";
    return kExitSuccess;
}

KW53_HOST_COMMAND(HostCommand{"version", "", "print the version of kw53 and its libraries", "", RunVersion});

}  // namespace
}  // namespace kw53host
