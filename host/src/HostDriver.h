// The user of kw53: the answering driver, with the command line's answer to
// questions, its lines on the command's error stream, and help requests
// answered by saying where the manual is.
#pragma once

#include <string>

#include "HostContext.h"
#include "platform/answering_driver.h"

namespace kw53host {

class HostDriver : public plat::AnsweringDriver {
public:
    explicit HostDriver(HostContext& ctx);
    void ShowHelp(const plat::HelpRequest& request) override;

    // The first file dialog gets path; any later one (the dialog that comes
    // again after No to an overwrite question) has no answer and is
    // cancelled, so that a question answered No can never loop.
    void AnswerFileDialogOnce(const std::string& path);

private:
    HostContext& m_ctx;
};

}  // namespace kw53host
