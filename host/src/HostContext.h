// What one run of kw53 works with: the data root, the language, the answer to
// questions, and where its output goes.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace kw53host {

enum class Answer { Default, Yes, No };

struct HostContext {
    std::string m_strDataRoot;
    std::string m_strLang = "en";
    Answer m_answer = Answer::Default;
    std::ostream* m_pOut;
    std::ostream* m_pErr;
};

// Exit status of a command: the operation succeeded, failed (what it showed
// is on standard error), or the command line was wrong.
enum ExitStatus { kExitSuccess = 0, kExitFailure = 1, kExitUsage = 2 };

// Thrown by argument parsing helpers; main turns it into status 2.
struct UsageError {
    std::string m_strMessage;
};

// The data root when --data is not given: $KW53_DATA, else
// $XDG_DATA_HOME/kw53, else ~/.local/share/kw53.
std::string DefaultDataRoot();

}  // namespace kw53host
