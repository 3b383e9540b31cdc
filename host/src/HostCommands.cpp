#include "HostCommands.h"
#include "CommandLineUser.h"
#include "HostCodePage.h"
#include "HostDriver.h"
#include "HostLibraries.h"
#include "HostText.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <ostream>

namespace kw53host {

namespace {

const char kEndOfOptions[] = "--";

// The vector is made on first use, so a command can register during static initialization,
// whatever order the source files are initialized in.
std::vector<HostCommand>& Registry() {
    static std::vector<HostCommand> commands;
    return commands;
}

std::vector<HostVerb>& VerbRegistry() {
    static std::vector<HostVerb> verbs;
    return verbs;
}

const HostVerb* FindVerb(const std::string& command, const std::string& name) {
    for (const HostVerb& v : VerbRegistry()) {
        if (command == v.m_pszCommand && name == v.m_pszName) return &v;
    }
    return nullptr;
}

struct GlobalOptions {
    std::string m_strDataRoot;
    std::string m_strLang;
    Answer m_answer = Answer::Default;
    bool m_bHelp = false;
};

// Where the options end: at "--", or at the end.
CommandArgs::iterator OptionsEnd(CommandArgs& args) {
    // Searched anew on each call, because erasing from args makes earlier iterators invalid.
    return std::find(args.begin(), args.end(), kEndOfOptions);
}

// A lone "-" and words such as "-5" are arguments, so negative numbers need no "--" before them.
bool IsOptionWord(const std::string& word) {
    if (word.size() < 2 || word[0] != '-') return false;
    return !(word[1] >= '0' && word[1] <= '9');
}

bool IsOption(const std::string& word, const std::string& name) {
    return word == name || word.starts_with(name + "=");
}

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
    // Both flags are taken before they are combined: inside an || the second call would be skipped
    // after --help, and -h would be left for the command to refuse.
    const bool help = TakeFlag(args, "--help");
    const bool h = TakeFlag(args, "-h");
    g.m_bHelp = help || h;
    return g;
}

const HostCommand* FindCommand(const std::string& name) {
    for (const HostCommand& c : Registry()) {
        if (name == c.m_pszName) return &c;
    }
    return nullptr;
}

int RunCommand(const HostCommand& command, const GlobalOptions& g, CommandArgs& args, std::ostream& out,
               std::ostream& err, bool bErrIsTerminal) {
    HostContext ctx;
    ctx.m_strDataRoot = g.m_strDataRoot.empty() ? DefaultDataRoot() : g.m_strDataRoot;
    if (ctx.m_strDataRoot.empty()) throw UsageError{"no home folder for the data root: give --data DIR"};
    if (!g.m_strLang.empty()) ctx.m_strLang = g.m_strLang;
    ctx.m_answer = g.m_answer;
    ctx.m_strCommand = command.m_pszName;
    ctx.m_bUtf8 = TerminalIsUtf8();
    ctx.m_pOut = &out;
    ctx.m_pErr = &err;
    ctx.m_bErrIsTerminal = bErrIsTerminal;
    const bool bInit = std::string(command.m_pszName) == "init";
    PrepareLibraries(ctx, false);
    // The language texts are converted into the code page when they load,
    // so the store's code page comes first.
    std::optional<ScopedStoreCodePage> codePage;
    if (!bInit) {
        codePage.emplace(ctx);
        LoadLanguage(ctx);
    }
    HostDriver driver(ctx);
    CommandLineUser user(ctx, driver);
    ctx.m_pUser = &user;
    plat::ScopedUiDriver useDriver(&driver);
    return command.m_run(ctx, args);
}

}  // namespace

bool RegisterCommand(HostCommand command) {
    Registry().push_back(std::move(command));
    return true;
}

bool RegisterVerb(HostVerb verb) {
    VerbRegistry().push_back(verb);
    return true;
}

const std::vector<HostCommand>& Commands() {
    return Registry();
}

CommandRun RunVerb(const char* pszUsage) {
    return [pszUsage](HostContext& ctx, CommandArgs& args) {
        // The verb is the first argument: "crp --store 1 save" names none.
        if (args.empty() || args.front() == kEndOfOptions) throw UsageError{pszUsage};
        const std::string verb = args.front();
        const HostVerb* found = FindVerb(ctx.m_strCommand, verb);
        if (!found) throw UsageError{std::string(pszUsage) + ", not " + verb};
        args.erase(args.begin());
        ctx.m_strCommand += " " + verb;
        return found->m_pfnRun(ctx, args);
    };
}

void PrintHelp(std::ostream& out) {
    out << "usage: kw53 [--data DIR] [--lang CODE] [--yes | --no] COMMAND [ARGS]\n"
           "\n"
           "Runs the operations of the cash register maintenance libraries on a data\n"
           "root: CRP and CRZ files of a store's register data, CSV files of its\n"
           "program files, merges from another store, logo sets, the store and model\n"
           "database, a store's folders and program files, default files and logos,\n"
           "the compare check and the update stamp.\n"
           "\n"
           "Global options:\n"
           "  --data DIR   the data root (default $KW53_DATA, else $XDG_DATA_HOME/kw53,\n"
           "               else ~/.local/share/kw53)\n"
           "  --lang CODE  the language of the texts shown: en, or CODE when the data\n"
           "               root has LANG/CODE.xml (default en)\n"
           "  --yes        answer every question with Yes (OK)\n"
           "  --no         answer every question with No (Cancel)\n"
           "  --help       this text; kw53 COMMAND --help tells more about a command\n"
           "  --           ends the options: what follows is an argument, even when it\n"
           "               begins with -\n"
           "\n"
           "Commands:\n";
    std::vector<const HostCommand*> sorted;
    for (const HostCommand& c : Registry()) sorted.push_back(&c);
    // Commands stand in the table in the order they registered, so pointers to them are sorted for
    // the listing. The std::string on the left makes this compare the names and not their
    // addresses.
    std::sort(sorted.begin(), sorted.end(),
              [](const HostCommand* a, const HostCommand* b) { return std::string(a->m_pszName) < b->m_pszName; });
    for (const HostCommand* c : sorted) {
        out << "  " << c->m_pszName << (*c->m_pszUsage ? " " : "") << c->m_pszUsage << "\n"
            << "      " << c->m_pszSummary << "\n";
    }
    out << "\nCommands on a store work on the active store unless --store NO is given;\n"
           "the archive commands (crp, crz, edit, logo) work on the active store only,\n"
           "and so do csv and merge, which have no --store (kw53 store use NO chooses\n"
           "it). On a terminal, long archive operations show their progress on\n"
           "standard error.\n"
           "Exit status: 0 everything asked was done, 1 something failed (standard\n"
           "error says what and why), 2 usage error.\n";
}

void PrintCommandHelp(const HostCommand& command, std::ostream& out) {
    out << "usage: kw53 " << command.m_pszName << (*command.m_pszUsage ? " " : "") << command.m_pszUsage << "\n"
        << "  " << command.m_pszSummary << "\n";
    if (*command.m_pszHelp) out << "\n" << command.m_pszHelp;
    out << "\nExit status: 0 everything asked was done, 1 something failed, 2 usage error.\n";
}

int RunHost(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err, bool bErrIsTerminal) {
    CommandArgs args(argv);
    try {
        GlobalOptions g = TakeGlobalOptions(args);
        // "kw53 -- COMMAND ...": every argument of the command is a word.
        const bool wordsOnly = !args.empty() && args.front() == kEndOfOptions;
        // The marker is taken off to reach the name and put back in front of the rest. "-- CMD -x"
        // thus leaves "-- -x" for the command, and TakeWords returns -x as a word.
        if (wordsOnly) args.erase(args.begin());
        if (args.empty()) {
            if (g.m_bHelp) {
                PrintHelp(out);
                return kExitSuccess;
            }
            // Without a command the help is an error message: it goes to standard error with the
            // usage status, while --help prints it on standard output with success.
            PrintHelp(err);
            return kExitUsage;
        }
        const std::string name = args.front();
        args.erase(args.begin());
        if (wordsOnly) args.insert(args.begin(), kEndOfOptions);
        const HostCommand* command = wordsOnly || !IsOptionWord(name) ? FindCommand(name) : nullptr;
        if (!command) {
            if (!wordsOnly && IsOptionWord(name)) throw UsageError{"unknown option: " + name};
            throw UsageError{"unknown command: " + name + " (see kw53 --help)"};
        }
        // Answered before RunCommand, so the help of a command needs neither a data root nor the
        // libraries.
        if (g.m_bHelp) {
            PrintCommandHelp(*command, out);
            return kExitSuccess;
        }
        return RunCommand(*command, g, args, out, err, bErrIsTerminal);
    } catch (const UsageError& e) {
        err << "kw53: " << e.m_strMessage << "\n";
        return kExitUsage;
    }
}

int ParseNumber(const std::string& text, const char* pszWhat, int nMin, int nMax) {
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12x" stops at the x, and " 12" and "+12" fail at once. The
    // limits are tested on the long long, so a number too large for int is refused before the cast
    // could change it.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < nMin || value > nMax) {
        throw UsageError{std::string(pszWhat) + " must be a whole number from " + std::to_string(nMin) + " to " +
                         std::to_string(nMax) + ", not \"" + text + "\""};
    }
    return static_cast<int>(value);
}

int ParseFileNo(const std::string& text) {
    return ParseNumber(text, "file number", 1, kMaxFileNo);
}

// Accepts "--store 3" and "--store=3", removes what it used and returns false when the option is
// absent, leaving value as it was. A value may itself begin with a dash, but "--" is not taken as
// one.
bool TakeOption(CommandArgs& args, const char* pszName, std::string& value) {
    const std::string name(pszName);
    auto it = std::find_if(args.begin(), OptionsEnd(args), [&](const std::string& w) { return IsOption(w, name); });
    if (it == OptionsEnd(args)) return false;
    if (*it == name) {
        if (it + 1 == args.end() || *(it + 1) == kEndOfOptions) throw UsageError{name + " needs a value"};
        value = *(it + 1);
        args.erase(it, it + 2);
    } else {
        value = it->substr(name.size() + 1);
        args.erase(it);
    }
    if (value.empty()) throw UsageError{name + " needs a value, not an empty text"};
    // The first occurrence is already erased, so another match means a repeat: "--store 1
    // --store=2" is refused rather than one of them winning silently.
    if (std::any_of(args.begin(), OptionsEnd(args), [&](const std::string& w) { return IsOption(w, name); })) {
        throw UsageError{name + " is given twice"};
    }
    return true;
}

bool TakeFlag(CommandArgs& args, const char* pszName) {
    auto it = std::find(args.begin(), OptionsEnd(args), pszName);
    if (it == OptionsEnd(args)) return false;
    args.erase(it);
    if (std::find(args.begin(), OptionsEnd(args), pszName) != OptionsEnd(args)) {
        throw UsageError{std::string(pszName) + " is given twice"};
    }
    return true;
}

// Call this after every option the command knows has been taken, as an option word still there is
// an error. The first "--" is dropped and what follows is kept unchanged, a second "--" included.
// args is empty afterwards.
CommandArgs TakeWords(CommandArgs& args) {
    CommandArgs words;
    bool afterMarker = false;
    for (const std::string& w : args) {
        if (!afterMarker && w == kEndOfOptions) {
            afterMarker = true;
            continue;
        }
        if (!afterMarker && IsOptionWord(w)) throw UsageError{"unknown option: " + w};
        words.push_back(w);
    }
    args.clear();
    return words;
}

// A lone "--" passes, since TakeWords drops it and leaves no words.
void ExpectNoMore(CommandArgs& args) {
    const CommandArgs words = TakeWords(args);
    if (!words.empty()) throw UsageError{"unexpected argument: " + words.front()};
}

std::string TakeWord(CommandArgs& args, const std::string& strUsage) {
    const CommandArgs words = TakeWords(args);
    if (words.size() != 1) throw UsageError{strUsage};
    return words.front();
}

std::optional<int> TakeNumber(CommandArgs& args, const char* pszName, int nMin, int nMax) {
    std::string text;
    if (!TakeOption(args, pszName, text)) return std::nullopt;
    return ParseNumber(text, pszName, nMin, nMax);
}

int TakeStoreNo(CommandArgs& args) {
    return TakeNumber(args, "--store", 1, kMaxStoreNo).value_or(0);
}

}  // namespace kw53host
