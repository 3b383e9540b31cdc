// The operations of kw53, and what every one of them shares.
//
// kw53 is two layers. An operation runs the library calls of one job (a
// store added, default files copied, a side stamped, a CRP file saved) and
// returns what happened as data: the files with their states and record
// counts, the records changed, the reasons for each failure, the questions
// asked and how they were answered. A front end (the command line in
// HostCommands and the *Commands.cpp files; next, the browser) turns its
// user's request into an operation's request, calls the operation and shows
// the result. An operation never prints, never reads options and never
// exits, and throws nothing; a front end never calls a library itself.
//
// Every operation has the same shape:
//
//   XxxResult ops::Xxx(const OpSession& session, const XxxRequest& request);
//
// - the request is plain values the front end has already checked (a store
//   number in range, a side, a file number or kAllFiles, a path as given);
//   0 as a store number means the active store;
// - the result derives from OpResult: Ok() when everything asked was done,
//   else m_failures holds why not, each reason whole ("store 1 register:
//   FILE036P.TXT: permission denied"), in the order found; per-file states
//   (copied, left as it is, failed and why) are in the result's own lists;
// - the session is what the front end supplies for the length of the call:
//   the encoding it wants the libraries' texts in, and, for the operations
//   that show dialogs or long progress, the user that answers the
//   libraries' questions (a plat::UiDriver: the command line's answering
//   driver, the browser's web driver), installed by the front end for the
//   call, and the OpUser below, through which the operation hands the user
//   the answers its request carries and has its progress shown.
//
// The session's libraries are prepared by the front end before the call
// (PrepareLibraries, the store's code page, the language), as RunHost does
// for each command.
//
// Texts a result holds as strings are in the session's encoding; texts in
// the libraries' own records that a result passes on (a settings view, a
// machine's information) are as the library has them, for the front end to
// convert (LibText). Reasons may name a command-line command where that is
// what to do next ("run kw53 store use NO"); a browser front end shows
// them as they are.
//
// The operations, one header each: StoreOps (stores and models),
// LocationOps (paths and names), DefaultOps (default files and logos),
// StampOps, CheckOps (read-over check, program file layout), CrpOps (CRP
// and CRZ files), EditOps (the temporary open), LogoOps, CsvOps (export,
// import), CsvLookOps (dump, offered files), MergeOps, SettingsOps,
// InitOps (the data root and the sample).
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DialogAnswers.h"
#include "platform/answering_driver.h"

namespace kw53host::ops {

// What an operation asks of the user of the front end beyond the dialogs
// themselves. The command line's is its answering driver with its
// progress line (CommandLineUser); the browser's will be its page.
class OpUser {
public:
    enum class Answer { None, Yes, No };

    virtual ~OpUser() = default;
    // The next file dialog the libraries show gets strPath, as if the user
    // had chosen it; a later one in the same call is cancelled, so that a
    // No to an overwrite question can never loop.
    virtual void AnswerNextFileDialog(const std::string& strPath) = 0;
    // The next file dialog gets strGiven, or when it is empty what the
    // dialog proposes (strFallbackName where it proposes no name), checked
    // as the real dialog checks; pNote gets the path or why it was
    // cancelled. A later one is cancelled.
    virtual void AnswerFileDialogAs(const std::string& strGiven, const std::string& strFallbackName,
                                    std::shared_ptr<DialogNote> pNote) = 0;
    // The dialog of template nTemplateID is played from the steps fnAnswer
    // gives (a pick in a list, a range chosen) whenever it comes up. A front
    // end whose user answers on screen may leave that to the user.
    virtual void AnswerDialog(unsigned nTemplateID, plat::AnsweringDriver::DialogAnswer fnAnswer) = 0;
    // Every question asked between Begin and End replaces or deletes a
    // user's file, and is never answered by its default button.
    virtual void BeginDestroyingQuestions() = 0;
    virtual void EndDestroyingQuestions() = 0;
    // How the last question that replaces or deletes a user's file was
    // answered; None while none was asked.
    virtual Answer DestroyingAnswer() const = 0;
    // The progress of the library call between Begin and End is shown (the
    // user makes its receiver the archive's, and wipes it at the end).
    virtual void BeginProgress() = 0;
    virtual void EndProgress() = 0;
};

struct OpSession {
    // The libraries' texts (language texts, the reasons they give) in
    // UTF-8; otherwise in the ANSI code page as the libraries hand them out.
    // Texts of the host itself (paths as given, numbers) are never changed.
    bool m_bUtf8 = false;
    // The user of the front end; null: nobody to answer or to be shown
    // progress (an operation that needs an answer then does without it).
    OpUser* m_pUser = nullptr;
};

// The progress of one library call shown to the session's user.
class ProgressShown {
public:
    explicit ProgressShown(const OpSession& session) : m_pUser(session.m_pUser) {
        if (m_pUser) m_pUser->BeginProgress();
    }
    ProgressShown(const ProgressShown&) = delete;
    ProgressShown& operator=(const ProgressShown&) = delete;
    ~ProgressShown() {
        if (m_pUser) m_pUser->EndProgress();
    }

private:
    OpUser* m_pUser;
};

// The questions of one library call, all of which replace or delete a
// user's file.
class DestroyingQuestions {
public:
    explicit DestroyingQuestions(const OpSession& session) : m_pUser(session.m_pUser) {
        if (m_pUser) m_pUser->BeginDestroyingQuestions();
    }
    DestroyingQuestions(const DestroyingQuestions&) = delete;
    DestroyingQuestions& operator=(const DestroyingQuestions&) = delete;
    ~DestroyingQuestions() {
        if (m_pUser) m_pUser->EndDestroyingQuestions();
    }

private:
    OpUser* m_pUser;
};

struct OpResult {
    // Why what was asked was not (all) done, each a whole reason, in the
    // order found; empty when everything was done.
    std::vector<std::string> m_failures;
    // The last failure is the request's own fault, found only once the
    // operation ran (an archive operation asked for a store that is not the
    // active one); the command line shows it as a usage error.
    bool m_bBadRequest = false;
    // What was done, but not quite as it should be (a folder that cannot be
    // read back to list it); no failure.
    std::vector<std::string> m_warnings;

    bool Ok() const { return m_failures.empty(); }
    void Fail(std::string strWhy) { m_failures.push_back(std::move(strWhy)); }
    void Refuse(std::string strWhy) {
        Fail(std::move(strWhy));
        m_bBadRequest = true;
    }
};

// A file or logo number of a request, or every one the model lists.
constexpr int kAllFiles = -1;

}  // namespace kw53host::ops
