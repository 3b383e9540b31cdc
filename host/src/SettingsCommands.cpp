// kw53 settings show|set|dialog: the general settings window of the active
// store's register, run through the answering driver.
//
// Every command runs the window itself (DoModalGeneralTab), so what it
// shows, refuses and writes is the window's: show reads what the window
// shows, set plays a user who changes the named controls and presses
// Update (the window's own check refuses a bad value, and its update writes
// all three program files or none), dialog prints the window's text
// picture. Message boxes go to standard error, answered by --yes / --no.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "ArchiveSupport.h"
#include "HostCommands.h"
#include "HostDriver.h"
#include "HostStore.h"
#include "HostText.h"
#include "KW53BS/CKW53bsGeneralSettings.h"
#include "KW53BS/DoModalGeneralTab.h"
#include "platform/combobox.h"
#include "platform/filesystem.h"
#include "platform/tabctrl.h"
#include "platform/windowtext.h"

namespace kw53host {
namespace {

constexpr UINT kGeneralTab = 3500;
constexpr int kTab = 24049;
constexpr int kUpdate = 20002;
constexpr int kRestore = 20004;
constexpr int kCancel = 20006;
constexpr int kWindowUpdated = 1;

using Settings = CKW53bsGeneralSettings;

std::string Lib(const HostContext& ctx, const char* psz) {
    return LibText(ctx, psz);
}

std::string FileName(int nFileNo) {
    char name[32];
    std::snprintf(name, sizeof name, "FILE%03dP.TXT", nFileNo);
    return name;
}

std::string LastError() {
    char why[1024] = {};
    Settings::GetLastError(why, sizeof why);
    return why;
}

// What happened inside the window that the command must tell afterwards.
struct RunState {
    std::vector<GENERALSETTINGVIEW> views;  // as the window showed them when the run began
    std::vector<std::string> tabs;
    std::string strProblem;  // why the host ended the window itself
    std::string strPicture;
    bool bViewed = false;
    int nRefused = -1;  // the setting whose control had the focus after the window refused an update
};

void TakeViews(CDialog& dlg, RunState& state) {
    state.views.assign(static_cast<std::size_t>(Settings::GetCount()), GENERALSETTINGVIEW{});
    state.bViewed = true;
    for (int i = 0; i < Settings::GetCount(); ++i) {
        if (!Settings::GetView(dlg.GetSafeHwnd(), i, &state.views[static_cast<std::size_t>(i)])) state.bViewed = false;
    }
    if (auto* pTab = static_cast<CTabCtrl*>(dlg.GetDlgItem(kTab))) {
        for (int i = 0; i < pTab->GetItemCount(); ++i) {
            char text[128] = {};
            TCITEM item{};
            item.mask = TCIF_TEXT;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            pTab->GetItem(i, &item);
            state.tabs.push_back(text);
        }
    }
}

// Runs the window with the steps that makeSteps gives; its modal result.
int RunWindow(HostContext& ctx, std::function<plat::DialogSteps(CDialog&)> makeSteps) {
    ctx.m_pDriver->SetDialogAnswer(kGeneralTab, std::move(makeSteps));
    const int result = DoModalGeneralTab(nullptr);
    ctx.m_pDriver->SetDialogAnswer(kGeneralTab, nullptr);
    return result;
}

// The window could not show its pages: say why.
int NoPages(const HostContext& ctx, const StoreSide& side) {
    const std::string why = LastError();
    return PrintFailure(ctx, side.Name() + ": the settings window has no pages" +
                                 (why.empty() ? std::string() : ": " + LibText(ctx, why.c_str())));
}

bool IsFolder(const std::string& path) {
    plat::FileStat st;
    return !path.empty() && plat::CurrentFileSystem().Stat(path.c_str(), &st) == ERROR_SUCCESS && st.bDirectory;
}

bool IsFile(const std::string& path) {
    plat::FileStat st;
    return plat::CurrentFileSystem().Stat(path.c_str(), &st) == ERROR_SUCCESS && !st.bDirectory && !st.bOther;
}

// A side without MAINTE folder (a store just added) has no value to show
// or change: every page would say "could not be read".
bool HasMainte(const HostContext& ctx, const StoreSide& side) {
    const std::string mainte = SideFolder(side, "MAINTE");
    if (IsFolder(mainte)) return true;
    PrintFailure(ctx, side.Name() + ": no MAINTE folder (" + mainte +
                          "): run kw53 defaults all to copy the model's default program files into it");
    return false;
}

// Offered settings whose values could not be read: how many, the files and
// what brings them back; empty when there are none.
std::string UnreadReason(const StoreSide& side, const RunState& state) {
    std::set<int> files;
    int nUnread = 0;
    for (int i = 0; i < Settings::GetCount(); ++i) {
        const GENERALSETTINGVIEW& view = state.views[static_cast<std::size_t>(i)];
        if (!view.bOffered || view.bShown) continue;
        ++nUnread;
        files.insert(Settings::Get(i)->nFileNo);
    }
    if (nUnread == 0) return std::string();
    const std::string mainte = SideFolder(side, "MAINTE");
    std::string why;
    for (int nFileNo : files) {
        why += (why.empty() ? "" : "; ") + FileName(nFileNo) +
               (IsFile(mainte + "/" + FileName(nFileNo))
                    ? " could not be read (kw53 pgm info " + mainte + "/" + FileName(nFileNo) + " says why)"
                    : " is not in the MAINTE folder (kw53 defaults " + std::to_string(nFileNo) + " copies it)");
    }
    return std::to_string(nUnread) + (nUnread == 1 ? " setting" : " settings") + " could not be read: " + why;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The text of a stored value as the window shows it: a choice's text or
// the number.
std::string ValueText(const HostContext& ctx, const GENERALSETTING& setting, const GENERALSETTINGVIEW& view,
                      long long value) {
    if (setting.nKind == GENERALSETTING_RADIO || setting.nKind == GENERALSETTING_LIST) {
        for (int k = 0; k < view.nChoices; ++k) {
            if (static_cast<long long>(view.adwChoiceValues[k]) == value) return Lib(ctx, view.aszChoices[k]);
        }
        return std::to_string(value) + " (no choice)";
    }
    return std::to_string(value);
}

std::string RangeText(const GENERALSETTINGVIEW& view) {
    return "a number from " + std::to_string(view.nLow) + " to " + std::to_string(view.nHigh);
}

bool HasChoices(const GENERALSETTING& setting) {
    return setting.nKind == GENERALSETTING_RADIO || setting.nKind == GENERALSETTING_LIST;
}

// A choice's text with the value the program item stores for it: "Off = 1".
std::string WithCode(const HostContext& ctx, const char* pszText, long long nCode) {
    return Lib(ctx, pszText) + " = " + std::to_string(nCode);
}

// The shown choice with its stored value.
std::string ShownChoice(const HostContext& ctx, const GENERALSETTINGVIEW& view) {
    for (int k = 0; k < view.nChoices; ++k) {
        if (std::strcmp(view.aszChoices[k], view.szValue) == 0) {
            return WithCode(ctx, view.szValue, view.adwChoiceValues[k]);
        }
    }
    return Lib(ctx, view.szValue);
}

std::string Describe(const HostContext& ctx, const GENERALSETTING& setting, const GENERALSETTINGVIEW& view,
                     const std::string& model, bool bDefaults) {
    // A hidden setting's caption is not in the installation's language.
    std::string line = std::string("  ") + setting.pszName + ": ";
    if (!setting.bHidden) line += "\"" + Lib(ctx, view.szLabel) + "\": ";
    if (!view.bOffered) {
        return line + (setting.bHidden ? "not shown by the window (kept as stored)"
                                       : "not offered: model " + model + " does not define item " +
                                             std::to_string(setting.nFileNo) + "." + std::to_string(setting.nItemNo));
    }
    if (!view.bShown) return line + "could not be read";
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
            line += std::string(k ? "," : "") + " " + WithCode(ctx, view.aszChoices[k], view.adwChoiceValues[k]);
        }
        line += ")";
    } else {
        line += " (" + RangeText(view) + ")";
    }
    if (bDefaults) {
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
    const bool bDefaults = TakeFlag(args, "--defaults");
    ExpectNoMore(args);
    StoreSide side;
    if (!FindStoreSide(ctx, 0, false, &side)) return kExitFailure;
    if (!HasMainte(ctx, side)) return kExitFailure;
    auto state = std::make_shared<RunState>();
    RunWindow(ctx, [state](CDialog&) {
        return plat::DialogSteps().Run([state](CDialog& d) { TakeViews(d, *state); }, "read the settings").Click(kCancel);
    });
    if (!state->bViewed) return NoPages(ctx, side);
    const std::string model = side.model.szModelName;
    *ctx.m_pOut << side.Name() << " (" << model << "): general settings\n";
    int nPage = -1;
    for (int i = 0; i < Settings::GetCount(); ++i) {
        const GENERALSETTING& setting = *Settings::Get(i);
        if (setting.nPage != nPage) {
            nPage = setting.nPage;
            const std::string tab = nPage < static_cast<int>(state->tabs.size()) ? state->tabs[nPage] : "";
            *ctx.m_pOut << "page " << nPage + 1 << " \"" << Lib(ctx, tab.c_str()) << "\" (" << FileName(setting.nFileNo)
                        << ")\n";
        }
        *ctx.m_pOut << Describe(ctx, setting, state->views[static_cast<std::size_t>(i)], model, bDefaults) << "\n";
    }
    const std::string unread = UnreadReason(side, *state);
    if (!unread.empty()) return PrintFailure(ctx, side.Name() + ": " + unread);
    return kExitSuccess;
}

struct Request {
    int nIndex;
    std::string strValue;
};

// bRestore: --restore alone restores page 1 and sets nothing else.
std::vector<Request> ParseRequests(const CommandArgs& words, bool bRestore) {
    if (words.empty() && !bRestore) {
        throw UsageError{"settings set needs NAME=VALUE or --restore (kw53 settings show lists the names)"};
    }
    std::vector<Request> requests;
    std::set<int> seen;
    for (const std::string& w : words) {
        const std::size_t eq = w.find('=');
        if (eq == std::string::npos || eq == 0 || eq + 1 == w.size()) {
            throw UsageError{"settings set takes NAME=VALUE, not \"" + w + "\""};
        }
        const int index = Settings::Find(w.substr(0, eq).c_str());
        if (index < 0) throw UsageError{"no setting is named " + w.substr(0, eq) + " (kw53 settings show lists them)"};
        if (!seen.insert(index).second) throw UsageError{w.substr(0, eq) + " is given twice"};
        requests.push_back(Request{index, w.substr(eq + 1)});
    }
    // Page by page, as a user goes through the window.
    std::stable_sort(requests.begin(), requests.end(), [](const Request& a, const Request& b) {
        return Settings::Get(a.nIndex)->nPage < Settings::Get(b.nIndex)->nPage;
    });
    return requests;
}

// Ends the window because of something the host found; nothing is written.
void Stop(CDialog& dlg, RunState& state, const std::string& strProblem) {
    if (state.strProblem.empty()) state.strProblem = strProblem;
    dlg.EndDialog(2);
}

bool AllDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The window's control for a choice: its button, or the list entry.
int ChoiceOf(const GENERALSETTINGVIEW& view, const std::string& value) {
    for (int k = 0; k < view.nChoices; ++k) {
        if (Lower(view.aszChoices[k]) == Lower(value)) return k;
    }
    if (AllDigits(value) && value.size() < 10) {
        for (int k = 0; k < view.nChoices; ++k) {
            if (std::to_string(view.adwChoiceValues[k]) == value) return k;
        }
    }
    return -1;
}

void AddRequestSteps(plat::DialogSteps& steps, const Request& r, std::shared_ptr<RunState> state) {
    const GENERALSETTING& setting = *Settings::Get(r.nIndex);
    steps.PickTab(kTab, setting.nPage);
    const std::string name = setting.pszName;
    if (setting.nKind == GENERALSETTING_RADIO || setting.nKind == GENERALSETTING_LIST) {
        steps.Run(
            [r, name, state](CDialog& d) {
                const GENERALSETTINGVIEW& view = state->views[static_cast<std::size_t>(r.nIndex)];
                const GENERALSETTING& s = *Settings::Get(r.nIndex);
                if (!view.bOffered) return Stop(d, *state, name + ": the window does not offer it");
                const int k = ChoiceOf(view, r.strValue);
                if (k < 0) {
                    std::string choices;
                    for (int j = 0; j < view.nChoices; ++j) choices += std::string(j ? ", " : "") + view.aszChoices[j];
                    return Stop(d, *state, name + ": \"" + r.strValue + "\" is none of its choices (" + choices + ")");
                }
                // The control of the shown page (ids repeat across pages).
                CWnd* pControl = nullptr;
                for (CWnd* p = d.GetWindow(GW_CHILD); p; p = p->GetNextWindow()) {
                    if (p->IsWindowVisible() && p->GetDlgItem(s.nControlId)) pControl = p->GetDlgItem(s.nControlId);
                }
                if (!pControl) return Stop(d, *state, name + ": its control is not on the page");
                if (s.nKind == GENERALSETTING_LIST) {
                    static_cast<CComboBox*>(pControl)->SetCurSel(k);
                } else {
                    CWnd* pButton = k == 0 ? pControl : pControl->GetParent()->GetDlgItem(s.nSecondId);
                    if (pButton) pButton->SendMessage(BM_CLICK);
                }
            },
            "choose");
        return;
    }
    const std::string value = r.strValue;
    steps.Run(
        [r, name, state](CDialog& d) {
            if (!state->views[static_cast<std::size_t>(r.nIndex)].bOffered) {
                Stop(d, *state, name + ": the window does not offer it");
            }
        },
        "check");
    // Digits the edit takes are typed as a user would; anything else is put
    // into the edit as it is, for the page's check to judge.
    steps.Run(
        [r, state](CDialog& d) {
            const GENERALSETTINGVIEW& view = state->views[static_cast<std::size_t>(r.nIndex)];
            const GENERALSETTING& s = *Settings::Get(r.nIndex);
            if (AllDigits(r.strValue) && static_cast<int>(r.strValue.size()) <= view.nDigits) return;
            for (CWnd* p = d.GetWindow(GW_CHILD); p; p = p->GetNextWindow()) {
                if (p->IsWindowVisible() && p->GetDlgItem(s.nControlId)) p->GetDlgItem(s.nControlId)->SetWindowText(r.strValue.c_str());
            }
        },
        "put the value");
    steps.Type(plat::ControlRef(
                   [r, state](CDialog& d) -> HWND {
                       const GENERALSETTINGVIEW& view = state->views[static_cast<std::size_t>(r.nIndex)];
                       const GENERALSETTING& s = *Settings::Get(r.nIndex);
                       if (!AllDigits(r.strValue) || static_cast<int>(r.strValue.size()) > view.nDigits) {
                           // Typing nothing into the tab control leaves the edit as it was put.
                           return d.GetDlgItem(kTab)->GetSafeHwnd();
                       }
                       for (CWnd* p = d.GetWindow(GW_CHILD); p; p = p->GetNextWindow()) {
                           if (p->IsWindowVisible() && p->GetDlgItem(s.nControlId)) {
                               return p->GetDlgItem(s.nControlId)->GetSafeHwnd();
                           }
                       }
                       return nullptr;
                   },
                   name.c_str()),
               value.c_str());
    // Leaving the edit runs the page's own rule; a value it changed is told.
    steps.Focus(kTab);
    steps.Run(
        [r, name, state](CDialog& d) {
            const GENERALSETTINGVIEW& view = state->views[static_cast<std::size_t>(r.nIndex)];
            const GENERALSETTING& s = *Settings::Get(r.nIndex);
            if (!AllDigits(r.strValue) || static_cast<int>(r.strValue.size()) > view.nDigits) return;
            for (CWnd* p = d.GetWindow(GW_CHILD); p; p = p->GetNextWindow()) {
                if (!p->IsWindowVisible() || !p->GetDlgItem(s.nControlId)) continue;
                CString text;
                p->GetDlgItem(s.nControlId)->GetWindowText(text);
                if (std::stoull("0" + std::string(text.GetString())) != std::stoull("0" + r.strValue) ||
                    !AllDigits(text.GetString())) {
                    Stop(d, *state, name + ": the window made " + r.strValue + " into " + text.GetString() +
                                        " (it takes " + RangeText(view) + ")");
                }
            }
        },
        "check the value shown");
}

// The setting whose control has the focus; -1 for none.
int FocusedSetting(CDialog& d) {
    CWnd* pFocus = CWnd::GetFocus();
    if (!pFocus) return -1;
    std::vector<CWnd*> pages;
    for (CWnd* p = d.GetWindow(GW_CHILD); p; p = p->GetNextWindow()) {
        CString strClass;
        p->GetClassName(strClass);
        if (strClass == "#32770") pages.push_back(p);
    }
    for (int i = 0; i < Settings::GetCount(); ++i) {
        const GENERALSETTING& s = *Settings::Get(i);
        if (s.nPage >= static_cast<int>(pages.size())) continue;
        CWnd* pPage = pages[static_cast<std::size_t>(s.nPage)];
        for (int nID : {s.nControlId, s.nSecondId}) {
            if (nID && pPage->GetDlgItem(nID) == pFocus) return i;
        }
    }
    return -1;
}

bool IsInteger(const std::string& s) {
    return !s.empty() && AllDigits(s[0] == '-' ? s.substr(1) : s);
}

// What the window refused, named: the setting, the value given for it
// (or what its control shows) and what it takes.
std::string Refusal(const HostContext& ctx, const RunState& state, const std::vector<Request>& requests) {
    const GENERALSETTING& setting = *Settings::Get(state.nRefused);
    const GENERALSETTINGVIEW& view = state.views[static_cast<std::size_t>(state.nRefused)];
    const std::string name = setting.pszName;
    auto given = std::find_if(requests.begin(), requests.end(),
                              [&](const Request& r) { return r.nIndex == state.nRefused; });
    if (HasChoices(setting)) {
        std::string choices;
        for (int k = 0; k < view.nChoices; ++k) {
            choices += (k ? ", " : "") + WithCode(ctx, view.aszChoices[k], view.adwChoiceValues[k]);
        }
        return name + ": no choice the window can store is made (" + choices + ")";
    }
    const std::string value = given != requests.end() ? given->strValue : std::string(view.szValue);
    const std::string shown = IsInteger(value) ? value : "\"" + value + "\"";
    return name + ": " + shown + " is not " + RangeText(view);
}

void PressRestore(CDialog& d) {
    CWnd* pButton = d.GetDlgItem(kRestore);
    d.SendMessage(WM_COMMAND, MAKEWPARAM(kRestore, BN_CLICKED), reinterpret_cast<LPARAM>(pButton ? pButton->GetSafeHwnd() : nullptr));
}

int SettingsSet(HostContext& ctx, CommandArgs& args) {
    const bool bRestore = TakeFlag(args, "--restore");
    const bool bDryRun = TakeFlag(args, "--dry-run");
    const std::vector<Request> requests = ParseRequests(TakeWords(args), bRestore);
    StoreSide side;
    if (!FindStoreSide(ctx, 0, false, &side)) return kExitFailure;
    if (!HasMainte(ctx, side)) return kExitFailure;

    auto state = std::make_shared<RunState>();
    Settings::SetDryRun(bDryRun ? TRUE : FALSE);
    const int result = RunWindow(ctx, [state, requests, bRestore](CDialog&) {
        plat::DialogSteps steps;
        steps.Run([state](CDialog& d) {
            TakeViews(d, *state);
            if (!state->bViewed) Stop(d, *state, "no pages");
        }, "read the settings");
        if (bRestore) steps.PickTab(kTab, 0).Run(PressRestore, "restore defaults");
        for (const Request& r : requests) AddRequestSteps(steps, r, state);
        // Still open after Update: the window refused a value and put the
        // focus on its control.
        steps.Click(kUpdate).Run([state](CDialog& d) { state->nRefused = FocusedSetting(d); }, "see what was refused");
        steps.Click(kCancel);
        return steps;
    });
    Settings::SetDryRun(FALSE);
    if (!state->bViewed) return NoPages(ctx, side);
    if (!state->strProblem.empty()) return PrintFailure(ctx, LibText(ctx, state->strProblem.c_str()) + "; nothing written");
    if (result != kWindowUpdated) {
        // The window stores nothing while a setting it shows could not be read.
        const std::string unread = UnreadReason(side, *state);
        if (!unread.empty()) return PrintFailure(ctx, side.Name() + ": not updated: " + unread + "; nothing written");
        const std::string why = LastError();
        if (!why.empty()) return PrintFailure(ctx, side.Name() + ": not updated: " + LibText(ctx, why.c_str()));
        if (ctx.m_answer == Answer::No) return PrintFailure(ctx, side.Name() + ": not updated: the question was answered No");
        if (state->nRefused >= 0) {
            return PrintFailure(ctx,
                                side.Name() + ": not updated: " + Refusal(ctx, *state, requests) + "; nothing written");
        }
        return PrintFailure(ctx, side.Name() + ": not updated: the window refused a value (its message is above); "
                                               "nothing written");
    }
    const int nChanges = Settings::GetChangeCount();
    const char* pszVerb = bDryRun ? "would change" : "changed";
    for (int i = 0; i < nChanges; ++i) {
        GENERALSETTINGCHANGE change{};
        Settings::GetChange(i, &change);
        const GENERALSETTING& setting = *Settings::Get(change.nSetting);
        const GENERALSETTINGVIEW& view = state->views[static_cast<std::size_t>(change.nSetting)];
        *ctx.m_pOut << side.Name() << ": " << FileName(setting.nFileNo) << ": " << pszVerb << " " << setting.pszName
                    << " (item " << setting.nFileNo << "." << setting.nItemNo << "): "
                    << (change.bOldKnown ? ValueText(ctx, setting, view, change.nOld) : std::string("(unreadable)"))
                    << " -> " << ValueText(ctx, setting, view, change.nNew) << "\n";
    }
    if (nChanges == 0) *ctx.m_pOut << side.Name() << ": no setting changed; nothing written\n";
    else if (bDryRun) *ctx.m_pOut << side.Name() << ": nothing written (--dry-run)\n";
    return kExitSuccess;
}

int SettingsDialog(HostContext& ctx, CommandArgs& args) {
    ExpectNoMore(args);
    StoreSide side;
    if (!FindStoreSide(ctx, 0, false, &side)) return kExitFailure;
    if (!HasMainte(ctx, side)) return kExitFailure;
    auto state = std::make_shared<RunState>();
    RunWindow(ctx, [state](CDialog&) {
        return plat::DialogSteps()
            .Run([state](CDialog& d) {
                TakeViews(d, *state);
                state->strPicture = plat::RenderWindowText(d.GetSafeHwnd());
            }, "draw the window")
            .Click(kCancel);
    });
    if (state->strPicture.empty()) return PrintFailure(ctx, side.Name() + ": the settings window did not open");
    *ctx.m_pOut << LibText(ctx, state->strPicture.c_str());
    if (!state->bViewed) return NoPages(ctx, side);
    return kExitSuccess;
}

int RunSettings(HostContext& ctx, const CommandArgs& argsIn) {
    CommandArgs args(argsIn);
    const char* usage = "settings needs show, set or dialog";
    if (args.empty() || args.front() == "--") throw UsageError{usage};
    const std::string verb = args.front();
    args.erase(args.begin());
    ctx.m_strCommand = "settings " + verb;
    if (verb == "show") return SettingsShow(ctx, args);
    if (verb == "set") return SettingsSet(ctx, args);
    if (verb == "dialog") return SettingsDialog(ctx, args);
    throw UsageError{std::string(usage) + ", not " + verb};
}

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
    RunSettings});

}  // namespace
}  // namespace kw53host
