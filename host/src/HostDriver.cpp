#include "HostDriver.h"

#include <memory>
#include <ostream>

#include "HostText.h"
#include "ProgressLine.h"

namespace kw53host {

HostDriver::HostDriver(HostContext& ctx) : m_ctx(ctx) {
    using Given = kw53host::Answer;
    using Taken = plat::AnsweringDriver::Answer;
    SetAnswer(ctx.m_answer == Given::Yes ? Taken::Yes : ctx.m_answer == Given::No ? Taken::No : Taken::Default);
    // Captions and texts of message boxes come from the libraries.
    SetOutput([this](const CString& line) {
        if (m_ctx.m_pProgress) m_ctx.m_pProgress->Clear();
        *m_ctx.m_pErr << LibText(m_ctx, line.GetString()) << "\n";
    });
}

void HostDriver::ShowHelp(const plat::HelpRequest& request) {
    *m_ctx.m_pErr << "help: the manual is "
                  << (request.strHelpFile.IsEmpty() ? "not installed" : request.strHelpFile.GetString()) << "\n";
}

void HostDriver::AnswerFileDialogOnce(const std::string& path) {
    auto pAnswered = std::make_shared<bool>(false);
    SetFileDialogAnswer([path, pAnswered](const plat::FileDialogRequest&, CString& strPath) -> BOOL {
        if (*pAnswered) return FALSE;
        *pAnswered = true;
        strPath = path.c_str();
        return TRUE;
    });
}

}  // namespace kw53host
