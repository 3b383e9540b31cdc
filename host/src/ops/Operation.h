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
//   driver, the browser's web driver) and the receiver of the progress
//   events (a CArchiveProgress: the command line's progress line). The
//   front end installs both for the call; the operation records the
//   questions and answers it relies on in its result.
//
// The session's libraries are prepared by the front end before the call
// (PrepareLibraries, the store's code page, the language), as RunHost does
// for each command.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kw53host::ops {

struct OpSession {
    // The libraries' texts (language texts, the reasons they give) in
    // UTF-8; otherwise in the ANSI code page as the libraries hand them out.
    // Texts of the host itself (paths as given, numbers) are never changed.
    bool m_bUtf8 = false;
};

struct OpResult {
    // Why what was asked was not (all) done, each a whole reason, in the
    // order found; empty when everything was done.
    std::vector<std::string> m_failures;

    bool Ok() const { return m_failures.empty(); }
    void Fail(std::string strWhy) { m_failures.push_back(std::move(strWhy)); }
};

// A file or logo number of a request, or every one the model lists.
constexpr int kAllFiles = -1;

}  // namespace kw53host::ops
