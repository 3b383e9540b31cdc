// The user of the operations on the command line: the answering driver
// answers what the options said, and progress is the progress line on a
// terminal's standard error.
#pragma once

#include <optional>

#include "HostContext.h"
#include "HostDriver.h"
#include "ProgressLine.h"
#include "ops/Operation.h"

namespace kw53host {

class CommandLineUser : public ops::OpUser {
public:
    CommandLineUser(HostContext& ctx, HostDriver& driver) : m_ctx(ctx), m_driver(driver) {}
    CommandLineUser(const CommandLineUser&) = delete;
    CommandLineUser& operator=(const CommandLineUser&) = delete;

    void AnswerNextFileDialog(const std::string& strPath) override;
    void AnswerFileDialogAs(const std::string& strGiven, const std::string& strFallbackName,
                            std::shared_ptr<DialogNote> pNote) override;
    void AnswerDialog(unsigned nTemplateID, plat::AnsweringDriver::DialogAnswer fnAnswer) override;
    void BeginDestroyingQuestions() override;
    void EndDestroyingQuestions() override;
    Answer DestroyingAnswer() const override;
    void BeginProgress() override;
    void EndProgress() override;

private:
    HostContext& m_ctx;
    HostDriver& m_driver;
    std::optional<ProgressScope> m_progress;
    std::optional<plat::AnsweringDriver::DestroyingQuestions> m_destroying;
};

}  // namespace kw53host
