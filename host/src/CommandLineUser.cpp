/*
 * Passes the answers an operation expects from its user on to the answering driver, which is held
 * by reference and must outlive this object. The destroying questions and the progress are scope
 * objects in optionals: a Begin call creates one and the matching End call destroys it. One still
 * open goes with this object.
 */
#include "CommandLineUser.h"

namespace kw53host {

void CommandLineUser::AnswerNextFileDialog(const std::string& strPath) {
    m_driver.AnswerFileDialogOnce(strPath);
}

void CommandLineUser::AnswerFileDialogAs(const std::string& strGiven, const std::string& strFallbackName,
                                         std::shared_ptr<DialogNote> pNote) {
    m_driver.AnswerFileDialogAs(strGiven, strFallbackName, std::move(pNote));
}

void CommandLineUser::AnswerDialog(unsigned nTemplateID, plat::AnsweringDriver::DialogAnswer fnAnswer) {
    m_driver.SetDialogAnswer(nTemplateID, std::move(fnAnswer));
}

void CommandLineUser::BeginDestroyingQuestions() {
    m_destroying.emplace(m_driver);
}

void CommandLineUser::EndDestroyingQuestions() {
    m_destroying.reset();
}

ops::OpUser::Answer CommandLineUser::DestroyingAnswer() const {
    switch (m_driver.GetDestroyingAnswer()) {
    case plat::AnsweringDriver::Answer::Yes: return Answer::Yes;
    case plat::AnsweringDriver::Answer::No: return Answer::No;
    case plat::AnsweringDriver::Answer::Default: break;
    }
    // Default lands here too, so the operation learns that nothing was decided.
    return Answer::None;
}

void CommandLineUser::BeginProgress() {
    m_progress.emplace(m_ctx);
}

void CommandLineUser::EndProgress() {
    m_progress.reset();
}

}  // namespace kw53host
