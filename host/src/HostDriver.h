// The user of kw53: the answering driver, with the command line's answer to
// questions, its lines on the command's error stream, and help requests
// answered by saying where the manual is.
#pragma once

#include <memory>
#include <string>

#include "DialogAnswers.h"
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

    // The first file dialog gets given, or when given is empty what the
    // dialog proposes, as Enter would take it: its initial folder and file
    // name (fallbackName where it proposes none; no folder: the current
    // one). Checked as the real dialog checks before it closes: an open
    // dialog's file must exist (else it is cancelled), a save dialog's
    // folder must exist, and an existing file is replaced only after the
    // overwrite question. pNote gets the path with the default extension
    // added, or why the dialog was cancelled. A later dialog is cancelled.
    void AnswerFileDialogAs(const std::string& given, const std::string& fallbackName,
                            std::shared_ptr<DialogNote> pNote);

    BOOL FileDialog(const plat::FileDialogRequest& request, plat::FileDialogAnswer& answer) override;

private:
    struct FileChoice {
        std::string strGiven;
        std::string strFallbackName;
        std::shared_ptr<DialogNote> pNote;
        bool bUsed = false;
    };
    BOOL AnswerWithChoice(const plat::FileDialogRequest& request, plat::FileDialogAnswer& answer);
    void PrintLine(const std::string& line);

    HostContext& m_ctx;
    std::unique_ptr<FileChoice> m_pChoice;
};

}  // namespace kw53host
