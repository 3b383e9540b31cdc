// Commands on a store's folders and files: where things are, default copies,
// the compare check, the update stamp, and what the program file reader sees.
#include <ostream>
#include <string>

#include "HostCommands.h"
#include "HostLibraries.h"
#include "KW53txt/CCmnUpdateInfo.h"
#include "KW53txt/CKW53txtOesPgmFile.h"
#include "KW53txt/CKW53txtPgmFile.h"
#include "KW53txt/CKW53txtPgmFileRW.h"

namespace kw53host {
namespace {

// Runs fn on the location object of the chosen side of the chosen store.
template <class Fn>
int WithLocation(CommandArgs& args, Fn fn) {
    // Takes --oes and the store options out before fn runs, so fn gets just what is left and can
    // end with ExpectNoMore. Both location classes reach the commands through their common base
    // CKW53txtRegOesPgmFile. The object lives on this function's stack, so fn must not keep a
    // reference to it.
    const bool oes = TakeFlag(args, "--oes");
    const int storeNo = StoreFromOptions(args);
    if (oes) {
        CKW53txtOesPgmFile location(storeNo);
        return fn(location, args);
    }
    CKW53txtPgmFile location(storeNo);
    return fn(location, args);
}

// Looks at the front word only and removes it. A command that allows an option before the number
// has to take that option out first, as RunDefaults does with --overwrite.
int TakeNumber(CommandArgs& args, const char* what) {
    if (args.empty()) throw UsageError{std::string("missing ") + what};
    const int n = ParseInt(args.front(), what);
    args.erase(args.begin());
    return n;
}

// "all" becomes -1, which the copy commands hand on to the library as the file or logo number.
int TakeNumberOrAll(CommandArgs& args, const char* what) {
    if (!args.empty() && args.front() == "all") {
        args.erase(args.begin());
        return -1;
    }
    return TakeNumber(args, what);
}

// Any result other than 0 counts as success. The same text serves both ways: alone on standard
// output, or between "kw53: " and " failed" on standard error, so it has to read well in both.
int Report(HostContext& ctx, int result, const std::string& what) {
    if (result) {
        *ctx.m_pOut << what << "\n";
        return kExitSuccess;
    }
    *ctx.m_pErr << "kw53: " << what << " failed\n";
    return kExitFailure;
}

int RunPath(HostContext& ctx, const CommandArgs& argsIn) {
    CommandArgs args(argsIn);
    if (args.empty()) throw UsageError{"path needs mainte, default, logo, default-logo, xz or userdata"};
    const std::string which = args.front();
    args.erase(args.begin());
    return WithLocation(args, [&](CKW53txtRegOesPgmFile& location, CommandArgs& rest) {
        ExpectNoMore(rest);
        // Zeroed, so that a call which writes nothing leaves an empty string for the test of *path
        // below.
        char path[261] = {};
        int ok = 1;
        if (which == "mainte") ok = location.GetMaintePath(path, 0);
        else if (which == "default") location.GetDefaultPath(path);
        else if (which == "logo") ok = location.GetLogoPath(path);
        else if (which == "default-logo") ok = location.GetDefaultLogoPath(path);
        else if (which == "xz") ok = location.GetXZReportPath(path, 0);
        else if (which == "userdata") ok = location.GetUserDataFilePath(path);
        else throw UsageError{"path needs mainte, default, logo, default-logo, xz or userdata, not " + which};
        if (!ok || !*path) {
            *ctx.m_pErr << "kw53: no " << which << " folder for this store and side\n";
            return int(kExitFailure);
        }
        *ctx.m_pOut << path << "\n";
        return int(kExitSuccess);
    });
}

// The name is made without a chosen store or side, from a default-constructed location. --store
// and --oes are therefore not taken, and ExpectNoMore refuses them as unknown options.
int RunName(HostContext& ctx, const CommandArgs& argsIn) {
    CommandArgs args(argsIn);
    const int fileNo = TakeNumber(args, "file number");
    ExpectNoMore(args);
    char name[261] = {};
    CKW53txtPgmFile().CreatePgmFileName(fileNo, name, "", 1);
    *ctx.m_pOut << name << "\n";
    return kExitSuccess;
}

int RunLogoName(HostContext& ctx, const CommandArgs& argsIn) {
    CommandArgs args(argsIn);
    const int logoNo = TakeNumber(args, "logo number");
    // Unlike a program file's name, a logo's name is asked of the location for the chosen store
    // and side, so --store and --oes are accepted here.
    return WithLocation(args, [&](CKW53txtRegOesPgmFile& location, CommandArgs& rest) {
        ExpectNoMore(rest);
        char name[261] = {};
        location.CreateLogoBinFileName(logoNo, name, 1, 0);
        *ctx.m_pOut << name << "\n";
        return int(kExitSuccess);
    });
}

int RunDefaults(HostContext& ctx, const CommandArgs& argsIn) {
    CommandArgs args(argsIn);
    // Taken before the number is read, so "defaults --overwrite all" works as well as "defaults
    // all --overwrite".
    const bool overwrite = TakeFlag(args, "--overwrite");
    const int fileNo = TakeNumberOrAll(args, "file number");
    return WithLocation(args, [&](CKW53txtRegOesPgmFile& location, CommandArgs& rest) {
        ExpectNoMore(rest);
        return Report(ctx, location.CopyPgmFileDefaultToMainte(fileNo, overwrite ? 1 : 0),
                      "default program files copied into " + std::string(location.m_szMaintePath));
    });
}

int RunLogoDefaults(HostContext& ctx, const CommandArgs& argsIn) {
    CommandArgs args(argsIn);
    const bool overwrite = TakeFlag(args, "--overwrite");
    const int logoNo = TakeNumberOrAll(args, "logo number");
    // Goes without WithLocation because logos are copied for the register side only: --oes stays
    // in args and is refused by ExpectNoMore.
    const int storeNo = StoreFromOptions(args);
    ExpectNoMore(args);
    CKW53txtPgmFile location(storeNo);
    return Report(ctx, location.CopyDefaultLogoToLogo(logoNo, overwrite ? 1 : 0),
                  "default logo files copied into " + std::string(location.m_szLogoPath));
}

int RunDiff(HostContext& ctx, const CommandArgs& argsIn) {
    CommandArgs args(argsIn);
    const int fileNo = TakeNumber(args, "file number");
    // Tests for at least two words, since options may follow them; a third plain word is found
    // later by ExpectNoMore.
    if (args.size() < 2) throw UsageError{"diff needs FILENO FIRST SECOND"};
    // Copies that are not const, because DiffPgmFile is given their characters through the data()
    // that allows writing.
    std::string first = args[0];
    std::string second = args[1];
    // With both paths removed, WithLocation sees only the options and words behind them.
    args.erase(args.begin(), args.begin() + 2);
    return WithLocation(args, [&](CKW53txtRegOesPgmFile& location, CommandArgs& rest) {
        ExpectNoMore(rest);
        // The direction matters: "diff 4 a b" reports "b may be read over a" when the library
        // answers other than 0.
        return Report(ctx, location.DiffPgmFile(fileNo, first.data(), second.data(), "kw53"),
                      second + " may be read over " + first);
    });
}

int RunStamp(HostContext& ctx, const CommandArgs& argsIn) {
    CommandArgs args(argsIn);
    bool reg = TakeFlag(args, "--reg");
    bool oes = TakeFlag(args, "--oes");
    // Neither flag means both sides: no flag gives 1 and 1, while --oes alone gives 0 and 1.
    if (!reg && !oes) reg = oes = true;
    const int storeNo = StoreFromOptions(args);
    ExpectNoMore(args);
    CCmnUpdateInfo update(storeNo);
    return Report(ctx, update.UpdateMenuDateTime(reg ? 1 : 0, oes ? 1 : 0),
                  "menu date and time stamped in store " + std::to_string(storeNo));
}

int RunPgm(HostContext& ctx, const CommandArgs& argsIn) {
    CommandArgs args(argsIn);
    // The count is exact and no option is taken out, so "pgm info PATH" accepts nothing else
    // besides the global options, which RunHost has already removed.
    if (args.size() != 2 || args[0] != "info") throw UsageError{"pgm needs info PATH"};
    CKW53txtPgmFileRW file(args[1].c_str());
    // The layout members printed below are read only after ReadPgmFile has succeeded.
    if (!file.ReadPgmFile()) {
        *ctx.m_pErr << "kw53: " << args[1] << " is no readable program file\n";
        return kExitFailure;
    }
    *ctx.m_pOut << "file size       " << file.m_nFileSize << "\n"
                << "preamble lines  " << file.m_nPreambleLines << "\n"
                << "data offset     " << file.m_nDataOffset << "\n"
                << "record length   " << file.m_nRecordLength << "\n"
                << "record count    " << file.m_nRecordCount << "\n"
                << "field count     " << file.m_nFieldCount << "\n"
                << "number width    " << file.m_nNumberWidth << "\n";
    return kExitSuccess;
}

KW53_HOST_COMMAND(HostCommand{"path", "mainte|default|logo|default-logo|xz|userdata [--oes] [--store NO]",
                              "print a folder of the store", RunPath});
KW53_HOST_COMMAND(HostCommand{"name", "FILENO", "print the name of a program file", RunName});
KW53_HOST_COMMAND(HostCommand{"logo-name", "LOGONO", "print the name of a logo file", RunLogoName});
KW53_HOST_COMMAND(HostCommand{"defaults", "FILENO|all [--oes] [--overwrite] [--store NO]",
                              "copy default program files into the store's MAINTE folder", RunDefaults});
KW53_HOST_COMMAND(HostCommand{"logo-defaults", "LOGONO|all [--overwrite] [--store NO]",
                              "copy default logo files into the store's LOGO folder", RunLogoDefaults});
KW53_HOST_COMMAND(HostCommand{"diff", "FILENO FIRST SECOND [--oes] [--store NO]",
                              "check that SECOND may be read over FIRST", RunDiff});
KW53_HOST_COMMAND(HostCommand{"stamp", "[--reg] [--oes] [--store NO]",
                              "write the current date and time into file 36 item 1", RunStamp});
KW53_HOST_COMMAND(HostCommand{"pgm", "info PATH", "show the layout the program file reader finds", RunPgm});

}  // namespace
}  // namespace kw53host
