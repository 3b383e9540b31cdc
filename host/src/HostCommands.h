// The command table of kw53 and the parsing of its command line.
//
// Each operation is one subcommand; a command file registers its commands
// with KW53_HOST_COMMAND so that adding a command touches nothing else.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "HostContext.h"

namespace kw53host {

using CommandArgs = std::vector<std::string>;

struct HostCommand {
    const char* m_pszName;
    const char* m_pszUsage;    // arguments after the name, for the help text
    const char* m_pszSummary;  // one line
    std::function<int(HostContext&, const CommandArgs&)> m_run;
};

// Registers a command; returns true so it can initialise a static.
bool RegisterCommand(HostCommand command);
const std::vector<HostCommand>& Commands();

// Runs kw53 with argv (without the program name): global options anywhere on
// the line, then the command and its arguments. Returns the exit status.
int RunHost(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

void PrintHelp(std::ostream& out);

// Argument helpers for commands; they throw UsageError.
int ParseInt(const std::string& text, const char* pszWhat);
// Takes "--name VALUE" or "--name=VALUE" out of args; empty when absent.
bool TakeOption(CommandArgs& args, const char* pszName, std::string& value);
// Takes the flag "--name" out of args; true when it was there.
bool TakeFlag(CommandArgs& args, const char* pszName);
// Throws when args still holds something the command did not take.
void ExpectNoMore(const CommandArgs& args);

}  // namespace kw53host

#define KW53_HOST_CONCAT2(a, b) a##b
#define KW53_HOST_CONCAT(a, b) KW53_HOST_CONCAT2(a, b)
#define KW53_HOST_COMMAND(...) \
    static const bool KW53_HOST_CONCAT(s_registered_, __LINE__) = ::kw53host::RegisterCommand(__VA_ARGS__)
