// What one run of kw53 works with: the data root, the language, the answer to
// questions, where its output goes and in which encoding.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "ops/Operation.h"

namespace kw53host {

class ProgressLine;

enum class Answer { Default, Yes, No };

// The command line's session: an operation sees only its OpSession part
// (the encoding of the texts it hands back); the rest is the front end's.
struct HostContext : ops::OpSession {
    std::string m_strDataRoot;
    std::string m_strLang = "en";
    Answer m_answer = Answer::Default;
    // The command that runs, for the failure lines ("kw53: stamp: ...").
    std::string m_strCommand;
    // m_bUtf8 (of the session): the terminal takes UTF-8, so texts of the
    // libraries (ANSI code page) are converted before they are printed.
    // Standard error is a terminal: long operations show their progress on
    // it, on one line that is rewritten.
    bool m_bErrIsTerminal = false;
    // The progress line of the library call that runs, if any.
    ProgressLine* m_pProgress = nullptr;
    std::ostream* m_pOut = nullptr;
    std::ostream* m_pErr = nullptr;
};

// Exit status of a command: the operation did all it was asked, something
// failed (what and why is on standard error), or the command line was wrong.
enum ExitStatus { kExitSuccess = 0, kExitFailure = 1, kExitUsage = 2 };

// Thrown by argument parsing helpers; RunHost turns it into status 2.
struct UsageError {
    std::string m_strMessage;
};

// The data root when --data is not given: $KW53_DATA, else
// $XDG_DATA_HOME/kw53, else ~/.local/share/kw53. Empty when there is no home
// folder to put it in.
std::string DefaultDataRoot();

// Writes "kw53: COMMAND: text" on standard error and returns kExitFailure.
int PrintFailure(const HostContext& ctx, const std::string& strText);
// Writes each failure of an operation's result as PrintFailure does;
// kExitFailure when there was one, else kExitSuccess. A request the
// operation refused is thrown as the UsageError it is.
int PrintFailures(const HostContext& ctx, const ops::OpResult& result);
// Writes "kw53: warning: text" on standard error.
void PrintWarning(const HostContext& ctx, const std::string& strText);
// Writes each warning of an operation's result as PrintWarning does.
void PrintWarnings(const HostContext& ctx, const ops::OpResult& result);

}  // namespace kw53host
