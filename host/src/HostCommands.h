// The command table of kw53 and the parsing of its command line.
//
// Each operation is one subcommand; a command file registers its commands
// with KW53_HOST_COMMAND so that adding a command touches nothing else. A
// command of several verbs ("kw53 crp save") runs RunVerb, and each verb
// registers itself with KW53_HOST_VERB from the file of the libraries it
// needs.
//
// A command takes its options first (TakeOption, TakeFlag, TakeStoreNo),
// then its words (TakeWords). Options are recognised anywhere before "--";
// everything after "--" is a word.
//
// The parsing is our own, not a parser library's: the value of an option is
// the word after it whatever it looks like, "--name=" is an empty value and
// never the next word, a flag takes no "=VALUE", and each command tells its
// usage errors in the order it takes its options.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "HostContext.h"

namespace kw53host {

using CommandArgs = std::vector<std::string>;
// Runs a command on the arguments after its name (after its verb's name for
// a verb); it takes its options and words out of them.
using CommandRun = std::function<int(HostContext&, CommandArgs&)>;

struct HostCommand {
    const char* m_pszName;
    const char* m_pszUsage;    // arguments after the name, for the help text
    const char* m_pszSummary;  // one line
    const char* m_pszHelp;     // what kw53 COMMAND --help adds: lines of at most 76 characters
    CommandRun m_run;
};

struct HostVerb {
    const char* m_pszCommand;  // the command it belongs to
    const char* m_pszName;
    int (*m_pfnRun)(HostContext& ctx, CommandArgs& args);
};

// Register a command or a verb; return true so they can initialise a static.
bool RegisterCommand(HostCommand command);
bool RegisterVerb(HostVerb verb);
const std::vector<HostCommand>& Commands();

// The run of a command of several verbs: the first argument names the verb,
// which then runs as "COMMAND VERB" on the rest. pszUsage ("crp needs save,
// open or info") is the usage error when the verb is missing, and the start
// of it when it is unknown.
CommandRun RunVerb(const char* pszUsage);

// Runs kw53 with argv (without the program name): global options anywhere
// before "--", then the command and its arguments. Returns the exit status.
// bErrIsTerminal: err is a terminal, which then shows progress.
int RunHost(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool bErrIsTerminal = false);

void PrintHelp(std::ostream& out);
void PrintCommandHelp(const HostCommand& command, std::ostream& out);

// The ranges that names and the store database can carry: a file line and a
// program file name carry three digits of the file number, a logo file's
// extension three of the logo number, a store folder (STORE%04d) four of
// the store number.
constexpr int kMaxFileNo = 999;
constexpr int kMaxLogoNo = 999;
constexpr int kMaxStoreNo = 9999;

// Argument helpers for commands; they throw UsageError.
//
// text as a whole number from nMin to nMax; anything else (letters, a sign
// out of range, a number too large for any integer) gets the same message,
// which names the range.
int ParseNumber(const std::string& text, const char* pszWhat, int nMin, int nMax);
// text as a program file number, 1 to kMaxFileNo.
int ParseFileNo(const std::string& text);
// Takes "--name VALUE" or "--name=VALUE" out of args; false when absent. A
// missing or empty value and an option given twice are usage errors.
bool TakeOption(CommandArgs& args, const char* pszName, std::string& value);
// Takes the flag "--name" out of args; true when it was there. Given twice is
// a usage error.
bool TakeFlag(CommandArgs& args, const char* pszName);
// The words left once the command has taken its options, without the "--"
// marker. A word before the marker that looks like an option ("--x", "-x";
// "-1" is a word) is an unknown option.
CommandArgs TakeWords(CommandArgs& args);
// Throws when args still holds a word or an option the command did not take.
void ExpectNoMore(CommandArgs& args);
// The one word left once the command has taken its options; strUsage is the
// usage error when there is none or more than one.
std::string TakeWord(CommandArgs& args, const std::string& strUsage);
// Takes "--name N" out of args as a whole number from nMin to nMax (the
// message names the option); none when it is absent.
std::optional<int> TakeNumber(CommandArgs& args, const char* pszName, int nMin, int nMax);
// Takes "--store NO" (1 to kMaxStoreNo) out of args; 0 when it is absent,
// which means the active store.
int TakeStoreNo(CommandArgs& args);

}  // namespace kw53host

#define KW53_HOST_CONCAT2(a, b) a##b
#define KW53_HOST_CONCAT(a, b) KW53_HOST_CONCAT2(a, b)
#define KW53_HOST_COMMAND(...) \
    static const bool KW53_HOST_CONCAT(s_registered_, __LINE__) = ::kw53host::RegisterCommand(__VA_ARGS__)
#define KW53_HOST_VERB(...) \
    static const bool KW53_HOST_CONCAT(s_verb_, __LINE__) = ::kw53host::RegisterVerb(__VA_ARGS__)
