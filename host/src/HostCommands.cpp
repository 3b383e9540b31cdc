#include "HostCommands.h"
#include "HostDriver.h"
#include "HostLibraries.h"

#include <algorithm>
#include <charconv>
#include <ostream>

namespace kw53host {

namespace {

std::vector<HostCommand>& Registry() {
    static std::vector<HostCommand> commands;
    return commands;
}

struct GlobalOptions {
    std::string m_strDataRoot;
    std::string m_strLang;
    Answer m_answer = Answer::Default;
    bool m_bHelp = false;
};

// Takes the global options out of args wherever they stand, so that
// "kw53 --data D stamp" and "kw53 stamp --data D" mean the same.
GlobalOptions TakeGlobalOptions(CommandArgs& args) {
    GlobalOptions g;
    TakeOption(args, "--data", g.m_strDataRoot);
    TakeOption(args, "--lang", g.m_strLang);
    const bool yes = TakeFlag(args, "--yes");
    const bool no = TakeFlag(args, "--no");
    if (yes && no) throw UsageError{"--yes and --no exclude each other"};
    g.m_answer = yes ? Answer::Yes : no ? Answer::No : Answer::Default;
    g.m_bHelp = TakeFlag(args, "--help") | TakeFlag(args, "-h");
    return g;
}

}  // namespace

bool RegisterCommand(HostCommand command) {
    Registry().push_back(std::move(command));
    return true;
}

const std::vector<HostCommand>& Commands() {
    return Registry();
}

void PrintHelp(std::ostream& out) {
    out << "usage: kw53 [--data DIR] [--lang CODE] [--yes | --no] COMMAND [ARGS]\n"
           "\n"
           "Maintains the programming data of a store's cash registers: program files,\n"
           "CRP/CRZ archives, CSV exchange, record merges and the general settings.\n"
           "\n"
           "Global options:\n"
           "  --data DIR   the data root (default $KW53_DATA, else $XDG_DATA_HOME/kw53)\n"
           "  --lang CODE  the language of the texts shown (default en)\n"
           "  --yes        answer every question with Yes (OK)\n"
           "  --no         answer every question with No (Cancel)\n"
           "  --help       this text\n"
           "\n"
           "Commands:\n";
    std::vector<const HostCommand*> sorted;
    for (const HostCommand& c : Registry()) sorted.push_back(&c);
    std::sort(sorted.begin(), sorted.end(),
              [](const HostCommand* a, const HostCommand* b) { return std::string(a->m_pszName) < b->m_pszName; });
    for (const HostCommand* c : sorted) {
        std::string head = std::string(c->m_pszName) + (*c->m_pszUsage ? " " : "") + c->m_pszUsage;
        out << "  " << head;
        if (head.size() < 34) out << std::string(34 - head.size(), ' ');
        else out << "\n" << std::string(36, ' ');
        out << c->m_pszSummary << "\n";
    }
    out << "\nExit status: 0 success, 1 the operation failed, 2 usage error.\n";
}

int RunHost(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
    CommandArgs args(argv);
    try {
        GlobalOptions g = TakeGlobalOptions(args);
        if (args.empty()) {
            if (g.m_bHelp) {
                PrintHelp(out);
                return kExitSuccess;
            }
            PrintHelp(err);
            return kExitUsage;
        }
        const std::string name = args.front();
        args.erase(args.begin());
        auto it = std::find_if(Registry().begin(), Registry().end(),
                               [&](const HostCommand& c) { return name == c.m_pszName; });
        if (it == Registry().end()) {
            if (!name.empty() && name[0] == '-') throw UsageError{"unknown option: " + name};
            throw UsageError{"unknown command: " + name + " (see kw53 --help)"};
        }
        if (g.m_bHelp) {
            out << "usage: kw53 " << it->m_pszName << " " << it->m_pszUsage << "\n  " << it->m_pszSummary << "\n";
            return kExitSuccess;
        }
        HostContext ctx;
        ctx.m_strDataRoot = g.m_strDataRoot.empty() ? DefaultDataRoot() : g.m_strDataRoot;
        if (!g.m_strLang.empty()) ctx.m_strLang = g.m_strLang;
        ctx.m_answer = g.m_answer;
        ctx.m_pOut = &out;
        ctx.m_pErr = &err;
        PrepareLibraries(ctx);
        HostDriver driver(ctx);
        plat::ScopedUiDriver useDriver(&driver);
        return it->m_run(ctx, args);
    } catch (const UsageError& e) {
        err << "kw53: " << e.m_strMessage << "\n";
        return kExitUsage;
    }
}

int ParseInt(const std::string& text, const char* pszWhat) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
        throw UsageError{std::string(pszWhat) + " must be a whole number: " + text};
    }
    return value;
}

bool TakeOption(CommandArgs& args, const char* pszName, std::string& value) {
    const std::string name(pszName);
    for (auto it = args.begin(); it != args.end(); ++it) {
        if (*it == name) {
            if (it + 1 == args.end()) throw UsageError{name + " needs a value"};
            value = *(it + 1);
            args.erase(it, it + 2);
            return true;
        }
        if (it->rfind(name + "=", 0) == 0) {
            value = it->substr(name.size() + 1);
            args.erase(it);
            return true;
        }
    }
    return false;
}

bool TakeFlag(CommandArgs& args, const char* pszName) {
    auto it = std::find(args.begin(), args.end(), pszName);
    if (it == args.end()) return false;
    args.erase(it);
    return true;
}

void ExpectNoMore(const CommandArgs& args) {
    if (!args.empty()) throw UsageError{"unexpected argument: " + args.front()};
}

}  // namespace kw53host
