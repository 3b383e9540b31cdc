// kw53 settings show|set|dialog: the command line of the general settings
// window of the active store's register (ops/SettingsOps.h): what the
// window showed, what an update wrote, the window's text picture. Message
// boxes go to standard error, answered by --yes / --no.
#include <algorithm>
#include <cstring>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "HostCommands.h"
#include "HostText.h"
#include "ops/SettingsOps.h"

namespace kw53host {
namespace {

using ops::RangeText;

std::string Lib(const HostContext& ctx, const char* psz) {
    return LibText(ctx, psz);
}

// The number is padded to three digits, so file 3 gives FILE003P.TXT and file 41 gives
// FILE041P.TXT. The 32 bytes hold the longest int with room to spare.
std::string FileName(int nFileNo) {
    char name[32];
    std::snprintf(name, sizeof name, "FILE%03dP.TXT", nFileNo);
    return name;
}

std::string WithCode(const HostContext& ctx, const char* pszText, long long nCode) {
    return ops::WithCode(ctx, pszText, nCode);
}

// The text of a stored value as the window shows it: a choice's text or
// the number.
std::string ValueText(const HostContext& ctx, const GENERALSETTING& setting, const GENERALSETTINGVIEW& view,
                      long long value) {
    // A choice is found by the value it stores, not by its position in the list: the stored value
    // is compared with each entry of adwChoiceValues. A value that matches none is still printed,
    // as in "7 (no choice)", so that a change from or to it can be read. For the other kinds the
    // number is the text.
    if (setting.nKind == GENERALSETTING_RADIO || setting.nKind == GENERALSETTING_LIST) {
        for (int k = 0; k < view.nChoices; ++k) {
            if (static_cast<long long>(view.adwChoiceValues[k]) == value) return Lib(ctx, view.aszChoices[k]);
        }
        return std::to_string(value) + " (no choice)";
    }
    return std::to_string(value);
}

bool HasChoices(const GENERALSETTING& setting) {
    return setting.nKind == GENERALSETTING_RADIO || setting.nKind == GENERALSETTING_LIST;
}

// The shown choice with its stored value.
std::string ShownChoice(const HostContext& ctx, const GENERALSETTINGVIEW& view) {
    // The comparison is made on the library's own texts, before Lib converts them for output. When
    // no choice has the shown text, the text is returned without a stored value instead of with a
    // wrong one.
    for (int k = 0; k < view.nChoices; ++k) {
        if (std::strcmp(view.aszChoices[k], view.szValue) == 0) {
            return WithCode(ctx, view.szValue, view.adwChoiceValues[k]);
        }
    }
    return Lib(ctx, view.szValue);
}

// Builds the line in a fixed order: name, label, value, what the setting takes, default. The early
// returns for a setting that is not offered or not shown come before the value, the choices and
// the range, so those parts of the view are not used for such a setting.
std::string Describe(const HostContext& ctx, const GENERALSETTING& setting, const GENERALSETTINGVIEW& view,
                     const std::string& model, bool bDefaults) {
    // A hidden setting's caption is not in the installation's language.
    std::string line = std::string("  ") + setting.pszName + ": ";
    if (!setting.bHidden) line += "\"" + Lib(ctx, view.szLabel) + "\": ";
    // A hidden setting gets its own wording here: the reason told for it is the window, not the
    // model, and no item number is given.
    if (!view.bOffered) {
        return line + (setting.bHidden ? "not shown by the window (kept as stored)"
                                       : "not offered: model " + model + " does not define item " +
                                             std::to_string(setting.nFileNo) + "." + std::to_string(setting.nItemNo));
    }
    if (!view.bShown) return line + "could not be read";
    // An invalid value has two sides, and both are told: what the control shows, which may be
    // nothing, and nFileValue, the number that is really in the program file.
    if (view.bInvalid) {
        line += (view.szValue[0] ? std::string(Lib(ctx, view.szValue)) : std::string("(no choice)")) +
                " (invalid: the program file holds " + std::to_string(view.nFileValue) +
                ", which the control cannot show; an update leaves it as it is)";
    } else {
        line += HasChoices(setting) ? ShownChoice(ctx, view) : Lib(ctx, view.szValue);
    }
    if (HasChoices(setting)) {
        line += " (choices:";
        for (int k = 0; k < view.nChoices; ++k) {
            // The comma goes before each choice except the first, and the blank before each one,
            // so two choices read "(choices: A, B)" with their stored values added by WithCode.
            line += std::string(k ? "," : "") + " " + WithCode(ctx, view.aszChoices[k], view.adwChoiceValues[k]);
        }
        line += ")";
    } else {
        line += " (" + RangeText(view) + ")";
    }
    if (bDefaults) {
        // This text stays when bDefault is false, so a default that was not found is told in the
        // line and does not drop out silently. A choice setting whose szDefault is empty has a
        // default number that no choice stands for; it is printed in the same "(no choice)" form
        // that ValueText uses.
        std::string def = "cannot be read";
        if (view.bDefault && HasChoices(setting)) {
            def = view.szDefault[0] ? WithCode(ctx, view.szDefault, view.nDefault)
                                    : std::to_string(view.nDefault) + " (no choice)";
        } else if (view.bDefault) {
            def = Lib(ctx, view.szDefault);
        }
        line += "; default: " + def;
    }
    return line;
}

int SettingsShow(HostContext& ctx, CommandArgs& args) {
    // The flag is taken out before ExpectNoMore, which would otherwise count --defaults among the
    // words left over.
    const bool bDefaults = TakeFlag(args, "--defaults");
    ExpectNoMore(args);
    const ops::SettingsWindow window = ops::ShowSettings(ctx);
    // Without a viewed window there is no side, model or setting to print, so the failures are the
    // whole output.
    if (!window.bViewed) return PrintFailures(ctx, window);
    *ctx.m_pOut << window.strSide << " (" << window.strModel << "): general settings\n";
    // No page has the number -1, so the first setting prints a page heading. A heading is printed
    // whenever the page differs from that of the setting before, which gives one per page as long
    // as the settings come grouped by page.
    int nPage = -1;
    for (std::size_t i = 0; i < window.settings.size(); ++i) {
        const GENERALSETTING& setting = window.settings[i];
        if (setting.nPage != nPage) {
            nPage = setting.nPage;
            // Pages count from 0 in the table and from 1 in the output. A page beyond the tabs
            // that were read gets an empty name instead of an index past the end. The file named
            // in the heading is that of the page's first setting.
            const std::string tab = nPage < static_cast<int>(window.tabs.size()) ? window.tabs[nPage] : "";
            *ctx.m_pOut << "page " << nPage + 1 << " \"" << Lib(ctx, tab.c_str()) << "\" (" << FileName(setting.nFileNo)
                        << ")\n";
        }
        *ctx.m_pOut << Describe(ctx, setting, window.views[i], window.strModel, bDefaults) << "\n";
    }
    // The settings are already printed at this point, so one that could not be read still leaves
    // the others on the output, and the exit code comes from the failures.
    return PrintFailures(ctx, window);
}

// bRestore: --restore alone restores page 1 and sets nothing else.
std::vector<ops::SettingValue> ParseRequests(const CommandArgs& words, bool bRestore) {
    // With --restore an empty list is valid and goes back as an empty vector.
    if (words.empty() && !bRestore) {
        throw UsageError{"settings set needs NAME=VALUE or --restore (kw53 settings show lists the names)"};
    }
    std::vector<ops::SettingValue> requests;
    const std::vector<GENERALSETTING> table = ops::SettingsTable();
    // Repeats are found by table index and not by the typed name, so whatever names FindSetting
    // maps to one setting count as the same.
    std::set<int> seen;
    for (const std::string& w : words) {
        // The first equals sign splits the word, so a value may hold more of them: "A=B=C" sets A
        // to "B=C". "A", "=B" and "A=" are rejected, which means that an empty value cannot be
        // given here.
        const std::size_t eq = w.find('=');
        if (eq == std::string::npos || eq == 0 || eq + 1 == w.size()) {
            throw UsageError{"settings set takes NAME=VALUE, not \"" + w + "\""};
        }
        // The index is a position in the table that SettingsTable returns; the sort below uses it
        // to look up the page, so FindSetting and SettingsTable must keep the same order.
        const int index = ops::FindSetting(w.substr(0, eq));
        if (index < 0) throw UsageError{"no setting is named " + w.substr(0, eq) + " (kw53 settings show lists them)"};
        if (!seen.insert(index).second) throw UsageError{w.substr(0, eq) + " is given twice"};
        requests.push_back(ops::SettingValue{index, w.substr(eq + 1)});
    }
    // Page by page, as a user goes through the window.
    std::stable_sort(requests.begin(), requests.end(), [&](const ops::SettingValue& a, const ops::SettingValue& b) {
        // Only the page is compared, and the sort is stable, so settings of one page stay in the
        // order they were typed. Typed as page 2, page 1 (x), page 1 (y), they are set as x, y,
        // then the one of page 2.
        return table[static_cast<std::size_t>(a.nIndex)].nPage < table[static_cast<std::size_t>(b.nIndex)].nPage;
    });
    return requests;
}

int SettingsSet(HostContext& ctx, CommandArgs& args) {
    ops::SettingsSetRequest request;
    request.bRestore = TakeFlag(args, "--restore");
    request.bDryRun = TakeFlag(args, "--dry-run");
    // TakeWords comes after both flags are taken, so what it hands over should be the NAME=VALUE
    // words. The whole line is parsed before SetSettings runs: a usage error in the last word is
    // thrown before the first value is set.
    request.values = ParseRequests(TakeWords(args), request.bRestore);
    const ops::SettingsSetResult result = ops::SetSettings(ctx, request);
    if (!result.Ok()) return PrintFailures(ctx, result);
    const std::string& side = result.strSide;
    if (result.notUpdated != ops::NotUpdated::None) {
        // The answer No is tested before the kind of refusal, because it is then the reason to
        // tell whatever notUpdated holds. A refusal with its own text is told next; for the rest
        // the message box already printed on standard error is the explanation.
        if (ctx.m_answer == Answer::No) return PrintFailure(ctx, side + ": not updated: the question was answered No");
        if (result.notUpdated == ops::NotUpdated::Refused) {
            return PrintFailure(ctx, side + ": not updated: " + result.strRefusal + "; nothing written");
        }
        return PrintFailure(ctx, side + ": not updated: the window refused a value (its message is above); "
                                        "nothing written");
    }
    // A dry run goes through the same loop and differs in the verb alone, so its lines can be
    // compared with those of the real update.
    const char* pszVerb = request.bDryRun ? "would change" : "changed";
    for (const ops::SettingChange& c : result.changes) {
        // The old and the new value go through ValueText with the same view, so both sides of the
        // arrow use the same choice texts. The old value is used only when bOldKnown says that it
        // was read.
        const GENERALSETTING& setting = c.setting;
        *ctx.m_pOut << side << ": " << FileName(setting.nFileNo) << ": " << pszVerb << " " << setting.pszName
                    << " (item " << setting.nFileNo << "." << setting.nItemNo << "): "
                    << (c.change.bOldKnown ? ValueText(ctx, setting, c.view, c.change.nOld)
                                           : std::string("(unreadable)"))
                    << " -> " << ValueText(ctx, setting, c.view, c.change.nNew) << "\n";
    }
    // The empty case comes first: a dry run that finds nothing to change says that no setting
    // changed, and the --dry-run line is left out.
    if (result.changes.empty()) *ctx.m_pOut << side << ": no setting changed; nothing written\n";
    else if (request.bDryRun) *ctx.m_pOut << side << ": nothing written (--dry-run)\n";
    return kExitSuccess;
}

int SettingsDialog(HostContext& ctx, CommandArgs& args) {
    ExpectNoMore(args);
    // The picture is written before the failures, so whatever was drawn is shown even when the
    // command fails.
    const ops::SettingsWindow window = ops::DrawSettings(ctx);
    *ctx.m_pOut << LibText(ctx, window.strPicture.c_str());
    return PrintFailures(ctx, window);
}

KW53_HOST_VERB(HostVerb{"settings", "show", SettingsShow});
KW53_HOST_VERB(HostVerb{"settings", "set", SettingsSet});
KW53_HOST_VERB(HostVerb{"settings", "dialog", SettingsDialog});
KW53_HOST_COMMAND(HostCommand{
    "settings", "show [--defaults] | set [NAME=VALUE ...] [--restore] [--dry-run] | dialog",
    "the general settings of the active store's register (program files 3, 41, 42)",
    "All three run the settings window of the active store's register, with\n"
    "its pages bound to program files 3, 41 and 42. A store without MAINTE\n"
    "folder (kw53 defaults all makes it) fails (1).\n"
    "settings show: every setting the model defines, as the window shows it:\n"
    "  page, name, label, value (a choice with the value it stores: Off = 1),\n"
    "  the choices or the range of a number the window takes; --defaults adds\n"
    "  the DEFAULT folder's value. A stored value the control cannot show is\n"
    "  marked invalid. A setting that could not be read fails (1), naming\n"
    "  its file.\n"
    "settings set [NAME=VALUE ...]: sets each named control (VALUE: a choice's\n"
    "  text or the number it stores; a number for an edit), presses Update\n"
    "  and prints what the update wrote. --restore first restores page 1\n"
    "  from the defaults (alone: only that); --dry-run stops before writing\n"
    "  and prints what would change. A value the window refuses writes\n"
    "  nothing (1) and is named with what the setting takes; the update\n"
    "  writes all three files or none.\n"
    "settings dialog: the window's controls as a text picture, page by page.\n",
    RunVerb("settings needs show, set or dialog")});

}  // namespace
}  // namespace kw53host
