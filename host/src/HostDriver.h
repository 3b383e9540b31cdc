// The user of kw53: the answering driver, with the command line's answer to
// questions, its lines on the command's error stream, and help requests
// answered by saying where the manual is.
#pragma once

#include "HostContext.h"
#include "platform/answering_driver.h"

namespace kw53host {

class HostDriver : public plat::AnsweringDriver {
public:
    explicit HostDriver(HostContext& ctx);
    void ShowHelp(const plat::HelpRequest& request) override;

private:
    HostContext& m_ctx;
};

}  // namespace kw53host
