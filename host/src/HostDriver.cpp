#include "HostDriver.h"

#include <ostream>

namespace kw53host {

HostDriver::HostDriver(HostContext& ctx) : m_ctx(ctx) {
    using Given = kw53host::Answer;
    using Taken = plat::AnsweringDriver::Answer;
    SetAnswer(ctx.m_answer == Given::Yes ? Taken::Yes : ctx.m_answer == Given::No ? Taken::No : Taken::Default);
    SetOutput([this](const CString& line) { *m_ctx.m_pErr << line.GetString() << "\n"; });
}

void HostDriver::ShowHelp(const plat::HelpRequest& request) {
    *m_ctx.m_pErr << "help: the manual is " << (request.strHelpFile.IsEmpty() ? "not installed" : request.strHelpFile.GetString())
                  << "\n";
}

}  // namespace kw53host
