/*
 * Shows, draws and changes the active store's register settings by running the library's own
 * settings window with scripted steps. ShowSettings, DrawSettings and SetSettings each find the
 * side, hand RunWindow a function that builds the steps, and read the outcome from a RunState
 * shared with those steps. The views must be taken in the first step, because later steps index
 * them by setting. A change ends in a click on Update, so the window's own checks decide whether
 * it is accepted, and the modal result tells success from refusal. A problem the host finds itself
 * ends the window before Update.
 */
#include "ops/SettingsOps.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <memory>
#include <set>

#include "ArchiveSupport.h"
#include "FileReasons.h"
#include "HostStore.h"
#include "HostText.h"
#include "KW53BS/DoModalGeneralTab.h"
#include "platform/combobox.h"
#include "platform/filesystem.h"
#include "platform/tabctrl.h"
#include "platform/windowtext.h"

namespace kw53host::ops {
namespace {

constexpr UINT kGeneralTab = 3500;
constexpr int kTab = 24049;
constexpr int kUpdate = 20002;
constexpr int kRestore = 20004;
constexpr int kCancel = 20006;
// The modal result of a completed update. Stop ends the window with 2, which therefore counts as
// not updated.
constexpr int kWindowUpdated = 1;

using Settings = CKW53bsGeneralSettings;

// Number 36 gives FILE036P.TXT. The width pads but does not cut, and 32 bytes hold even the
// longest int.
std::string FileName(int nFileNo) {
    char name[32];
    std::snprintf(name, sizeof name, "FILE%03dP.TXT", nFileNo);
    return name;
}

std::string LastError() {
    // Zeroed so that a library with no reason to give yields an empty string, which the callers
    // test for.
    char why[1024] = {};
    Settings::GetLastError(why, sizeof why);
    return why;
}

// What happened inside the window that the command must tell afterwards.
struct RunState {
    // Indexed like the settings table. The later steps and the change list rely on these being the
    // values from before any change.
    std::vector<GENERALSETTINGVIEW> views;  // as the window showed them when the run began
    std::vector<std::string> tabs;
    std::string strProblem;  // why the host ended the window itself
    // Filled by DrawSettings only; empty after its run means that the drawing step gave nothing.
    std::string strPicture;
    // True only when each setting gave its view, and false as long as the steps have not run.
    bool bViewed = false;
    int nRefused = -1;  // the setting whose control had the focus after the window refused an update
};

void TakeViews(CDialog& dlg, RunState& state) {
    // Every setting gets its slot even when its view cannot be read, so an index that is valid in
    // the table is valid here.
    state.views.assign(static_cast<std::size_t>(Settings::GetCount()), GENERALSETTINGVIEW{});
    // One failed view clears the flag for good, but the loop goes on so that the other views are
    // still filled.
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
            // The captions are appended, so the views are to be taken once per RunState; a second
            // time would list each tab twice.
            state.tabs.push_back(text);
        }
    }
}

// Runs the window with the steps that makeSteps gives, through the
// session's user; its modal result.
int RunWindow(const OpSession& session, std::function<plat::DialogSteps(CDialog&)> makeSteps) {
    // Without a user no steps are installed, and the window is run as it is.
    if (session.m_pUser) session.m_pUser->AnswerDialog(kGeneralTab, std::move(makeSteps));
    const int result = DoModalGeneralTab(nullptr);
    // The steps would be played whenever this window comes up, so they are withdrawn as soon as it
    // has closed.
    if (session.m_pUser) session.m_pUser->AnswerDialog(kGeneralTab, nullptr);
    return result;
}

// The window could not show its pages: why.
std::string NoPages(const OpSession& session, const StoreSide& side) {
    const std::string why = LastError();
    return side.Name() + ": the settings window has no pages" +
           (why.empty() ? std::string() : ": " + LibText(session, why.c_str()));
}

// Offered settings whose values could not be read: how many, the files and
// what brings them back; empty when there are none.
std::string UnreadReason(const StoreSide& side, const RunState& state) {
    // A set names each file once and in rising order, while nUnread counts settings. Two unread
    // settings in file 36 and one in file 5 give "3 settings could not be read:", then
    // FILE005P.TXT and FILE036P.TXT.
    std::set<int> files;
    int nUnread = 0;
    for (int i = 0; i < Settings::GetCount(); ++i) {
        const GENERALSETTINGVIEW& view = state.views[static_cast<std::size_t>(i)];
        // A setting the window does not offer is no failure, so only one that is offered but has
        // no value shown is counted.
        if (!view.bOffered || view.bShown) continue;
        ++nUnread;
        files.insert(Settings::Get(i)->nFileNo);
    }
    if (nUnread == 0) return std::string();
    const std::string mainte = SideFolder(side, "MAINTE");
    std::string why;
    for (int nFileNo : files) {
        // Whether the file exists decides the advice: an existing file has to be examined, a
        // missing one can be copied from the defaults.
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

bool HasChoices(const GENERALSETTING& setting) {
    return setting.nKind == GENERALSETTING_RADIO || setting.nKind == GENERALSETTING_LIST;
}

// Ends the window because of something the host found; nothing is written.
void Stop(CDialog& dlg, RunState& state, const std::string& strProblem) {
    // The first problem is kept, since a step that still runs after this one may stop the window
    // again for a reason that only follows from it.
    if (state.strProblem.empty()) state.strProblem = strProblem;
    dlg.EndDialog(2);
}

bool AllDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The window's control for a choice: its button, or the list entry.
int ChoiceOf(const GENERALSETTINGVIEW& view, const std::string& value) {
    // The texts are tried first and without regard to case, so a choice whose text is a number
    // wins over another choice with that number as its code.
    for (int k = 0; k < view.nChoices; ++k) {
        if (Lower(view.aszChoices[k]) == Lower(value)) return k;
    }
    // Codes are compared as text. With choices Off = 0 and On = 1, "ON" and "1" both give index 1,
    // while "01" matches neither and gives -1.
    if (AllDigits(value) && value.size() < 10) {
        for (int k = 0; k < view.nChoices; ++k) {
            if (std::to_string(view.adwChoiceValues[k]) == value) return k;
        }
    }
    return -1;
}

void AddRequestSteps(plat::DialogSteps& steps, const SettingValue& r, std::shared_ptr<RunState> state) {
    // The request's index must be one of the table's, since it is used at once here and again for
    // the views when the steps run.
    const GENERALSETTING& setting = *Settings::Get(r.nIndex);
    // The page has to be brought up first, because the steps below look for the control on visible
    // pages only.
    steps.PickTab(kTab, setting.nPage);
    const std::string name = setting.pszName;
    if (setting.nKind == GENERALSETTING_RADIO || setting.nKind == GENERALSETTING_LIST) {
        steps.Run(
            [r, name, state](CDialog& d) {
                // The view can be looked up only in here: while the steps are being built,
                // state->views is still empty.
                const GENERALSETTINGVIEW& view = state->views[static_cast<std::size_t>(r.nIndex)];
                const GENERALSETTING& s = *Settings::Get(r.nIndex);
                if (!view.bOffered) return Stop(d, *state, name + ": the window does not offer it");
                const int k = ChoiceOf(view, r.strValue);
                if (k < 0) {
                    // The message lists the texts the window offers, so that the user can pick one
                    // of them for the next try.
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
                    // A radio setting has two buttons: choice 0 is nControlId, any other is
                    // nSecondId. The second is fetched from the parent of the first, which keeps
                    // the search on the same page. BM_CLICK makes the button act as if the user
                    // had pressed it.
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
            // Checked in a step of its own, ahead of the steps that touch the edit, so that a
            // setting not offered is reported by name.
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
            // This test splits the work with the typing step and the check after it, and must stay
            // the same in all three. With nDigits 3, "75" is left for typing, while "1000", "-5"
            // and an empty value are put into the edit here.
            if (AllDigits(r.strValue) && static_cast<int>(r.strValue.size()) <= view.nDigits) return;
            for (CWnd* p = d.GetWindow(GW_CHILD); p; p = p->GetNextWindow()) {
                if (p->IsWindowVisible() && p->GetDlgItem(s.nControlId)) p->GetDlgItem(s.nControlId)->SetWindowText(r.strValue.c_str());
            }
        },
        "put the value");
    // The control is found when the step runs, not when it is built, since the page is only shown
    // by then.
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
            // A value that was put rather than typed is not compared here; the window judges it on
            // Update.
            if (!AllDigits(r.strValue) || static_cast<int>(r.strValue.size()) > view.nDigits) return;
            for (CWnd* p = d.GetWindow(GW_CHILD); p; p = p->GetNextWindow()) {
                if (!p->IsWindowVisible() || !p->GetDlgItem(s.nControlId)) continue;
                CString text;
                p->GetDlgItem(s.nControlId)->GetWindowText(text);
                // Compared as numbers, so "007" shown as "7" passes. The leading 0 lets stoull
                // take an empty text without throwing; the digit test then still rejects that
                // text. A typed 150 that the page cut to 99 stops the window before Update.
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
    // Pages are the child windows of the dialog class #32770, and the nth one in window order is
    // taken as page n. Hidden pages are collected too, or the positions would no longer match
    // nPage.
    std::vector<CWnd*> pages;
    for (CWnd* p = d.GetWindow(GW_CHILD); p; p = p->GetNextWindow()) {
        CString strClass;
        p->GetClassName(strClass);
        if (strClass == "#32770") pages.push_back(p);
    }
    for (int i = 0; i < Settings::GetCount(); ++i) {
        const GENERALSETTING& s = *Settings::Get(i);
        // A page that is not there is skipped, so pages is never indexed past its end.
        if (s.nPage >= static_cast<int>(pages.size())) continue;
        CWnd* pPage = pages[static_cast<std::size_t>(s.nPage)];
        // A radio setting may have the focus on either of its buttons, so both ids are compared;
        // an id of 0 stands for no control. Looking on the setting's own page keeps equal ids on
        // other pages from matching.
        for (int nID : {s.nControlId, s.nSecondId}) {
            if (nID && pPage->GetDlgItem(nID) == pFocus) return i;
        }
    }
    return -1;
}

bool IsInteger(const std::string& s) {
    // "-5" and "12" pass; "" and "-" do not. The test for empty has to come first because s[0] is
    // read after it.
    return !s.empty() && AllDigits(s[0] == '-' ? s.substr(1) : s);
}

// What the window refused, named: the setting, the value given for it
// (or what its control shows) and what it takes.
std::string Refusal(const OpSession& session, const RunState& state, const std::vector<SettingValue>& requests) {
    // To be called only when nRefused is 0 or more, as it indexes both the table and the views.
    const GENERALSETTING& setting = *Settings::Get(state.nRefused);
    const GENERALSETTINGVIEW& view = state.views[static_cast<std::size_t>(state.nRefused)];
    const std::string name = setting.pszName;
    auto given = std::find_if(requests.begin(), requests.end(),
                              [&](const SettingValue& r) { return r.nIndex == state.nRefused; });
    // A setting with choices has no number to quote, so the text lists each choice with its code
    // instead.
    if (HasChoices(setting)) {
        std::string choices;
        for (int k = 0; k < view.nChoices; ++k) {
            choices += (k ? ", " : "") + WithCode(session, view.aszChoices[k], view.adwChoiceValues[k]);
        }
        return name + ": no choice the window can store is made (" + choices + ")";
    }
    const std::string value = given != requests.end() ? given->strValue : std::string(view.szValue);
    // A value that is no integer is quoted so that it stands out: 120 gives "120 is not a number
    // from 0 to 99", and abc is shown in quotes.
    const std::string shown = IsInteger(value) ? value : "\"" + value + "\"";
    return name + ": " + shown + " is not " + RangeText(view);
}

void PressRestore(CDialog& d) {
    CWnd* pButton = d.GetDlgItem(kRestore);
    // Sends the dialog the message that a click on the button would send it, with the button's
    // handle, or null when there is no such button.
    d.SendMessage(WM_COMMAND, MAKEWPARAM(kRestore, BN_CLICKED), reinterpret_cast<LPARAM>(pButton ? pButton->GetSafeHwnd() : nullptr));
}

// The side, with a MAINTE folder: a side without one (a store just added)
// has no value to show or change: every page would say "could not be
// read".
bool FindSide(const OpSession& session, StoreSide* pSide, SettingsWindow* pWindow) {
    // Store 0 is the active store, and false asks for its register side.
    if (plat::Status s = LookUpSide(session, 0, false, pSide); !s) {
        pWindow->Fail(s.GetWhy());
        return false;
    }
    // Set before the folder is checked, so that a result that fails there still names the side and
    // the model.
    pWindow->strSide = pSide->Name();
    pWindow->strModel = pSide->model.szModelName;
    const std::string mainte = SideFolder(*pSide, "MAINTE");
    if (IsFolder(mainte)) return true;
    pWindow->Fail(pSide->Name() + ": no MAINTE folder (" + mainte +
                  "): run kw53 defaults all to copy the model's default program files into it");
    return false;
}

// What the run found, into the result.
void TakeState(const RunState& state, SettingsWindow* pWindow) {
    // Called before the outcome is judged, so a failed result carries what was seen as well. The
    // settings and the views share one index, but the views are empty when the steps never ran.
    pWindow->bViewed = state.bViewed;
    pWindow->settings = SettingsTable();
    pWindow->views = state.views;
    pWindow->tabs = state.tabs;
    pWindow->strPicture = state.strPicture;
}

}  // namespace

std::vector<GENERALSETTING> SettingsTable() {
    std::vector<GENERALSETTING> table;
    // The position in this copy is the index that SettingValue::nIndex and the views use, so the
    // order must not be changed.
    for (int i = 0; i < Settings::GetCount(); ++i) table.push_back(*Settings::Get(i));
    return table;
}

int FindSetting(const std::string& strName) {
    return Settings::Find(strName.c_str());
}

SettingsWindow ShowSettings(const OpSession& session) {
    SettingsWindow window;
    StoreSide side;
    if (!FindSide(session, &side, &window)) return window;
    // Shared and held by the steps themselves, so it stays valid for as long as the session's user
    // keeps them.
    auto state = std::make_shared<RunState>();
    RunWindow(session, [state](CDialog&) {
        return plat::DialogSteps()
            .Run([state](CDialog& d) { TakeViews(d, *state); }, "read the settings")
            .Click(kCancel);
    });
    TakeState(*state, &window);
    // Has to be tested before UnreadReason, which expects one view for each setting.
    if (!state->bViewed) {
        window.Fail(NoPages(session, side));
        return window;
    }
    const std::string unread = UnreadReason(side, *state);
    // Unread settings make the result fail, yet the views that could be read stay in it for the
    // caller to show.
    if (!unread.empty()) window.Fail(side.Name() + ": " + unread);
    return window;
}

SettingsWindow DrawSettings(const OpSession& session) {
    SettingsWindow window;
    StoreSide side;
    if (!FindSide(session, &side, &window)) return window;
    auto state = std::make_shared<RunState>();
    RunWindow(session, [state](CDialog&) {
        return plat::DialogSteps()
            .Run([state](CDialog& d) {
                TakeViews(d, *state);
                // Drawn in the same step as the views are taken, before Cancel closes the window.
                state->strPicture = plat::RenderWindowText(d.GetSafeHwnd());
            }, "draw the window")
            .Click(kCancel);
    });
    TakeState(*state, &window);
    // An empty picture is tested first, because a window that never opened has no views either and
    // would be reported as one without pages. Unread settings are not reported here; the picture
    // is the result.
    if (state->strPicture.empty()) window.Fail(side.Name() + ": the settings window did not open");
    else if (!state->bViewed) window.Fail(NoPages(session, side));
    return window;
}

SettingsSetResult SetSettings(const OpSession& session, const SettingsSetRequest& request) {
    SettingsSetResult result;
    StoreSide side;
    if (!FindSide(session, &side, &result)) return result;
    auto state = std::make_shared<RunState>();
    const std::vector<SettingValue>& requests = request.values;
    const bool bRestore = request.bRestore;
    // The switch belongs to the library's class and not to this window, so it is put back right
    // after the run, ahead of every return.
    Settings::SetDryRun(request.bDryRun ? TRUE : FALSE);
    // The requests are copied into the function, so the steps do not depend on the caller's
    // request.
    const int updated = RunWindow(session, [state, requests, bRestore](CDialog&) {
        plat::DialogSteps steps;
        steps.Run([state](CDialog& d) {
            TakeViews(d, *state);
            if (!state->bViewed) Stop(d, *state, "no pages");
        }, "read the settings");
        // Restoring comes before the requested values, so that a value given in the same request
        // replaces the default instead of being overwritten by it.
        if (bRestore) steps.PickTab(kTab, 0).Run(PressRestore, "restore defaults");
        for (const SettingValue& r : requests) AddRequestSteps(steps, r, state);
        // Still open after Update: the window refused a value and put the
        // focus on its control.
        steps.Click(kUpdate).Run([state](CDialog& d) { state->nRefused = FocusedSetting(d); }, "see what was refused");
        // Closes a window that Update left open; without it the modal call would not come back
        // after a refusal.
        steps.Click(kCancel);
        return steps;
    });
    Settings::SetDryRun(FALSE);
    TakeState(*state, &result);
    // Tested before strProblem: the first step also stops the window with "no pages", and NoPages
    // gives the library's reason in its place.
    if (!state->bViewed) {
        result.Fail(NoPages(session, side));
        return result;
    }
    // The host ended the window ahead of the click on Update, which is why the text can say that
    // nothing was written.
    if (!state->strProblem.empty()) {
        result.Fail(LibText(session, state->strProblem.c_str()) + "; nothing written");
        return result;
    }
    if (updated != kWindowUpdated) {
        // Stays Other when a file or the library gives the reason; the two branches below narrow
        // it when the window itself refused.
        result.notUpdated = NotUpdated::Other;
        // The window stores nothing while a setting it shows could not be read.
        const std::string unread = UnreadReason(side, *state);
        const std::string why = LastError();
        // From the most to the least definite cause: settings that could not be read, the
        // library's own reason, the setting that had the focus, and last a refusal with nothing to
        // point to.
        if (!unread.empty()) {
            result.Fail(side.Name() + ": not updated: " + unread + "; nothing written");
        } else if (!why.empty()) {
            result.Fail(side.Name() + ": not updated: " + LibText(session, why.c_str()));
        } else if (state->nRefused >= 0) {
            result.notUpdated = NotUpdated::Refused;
            result.strRefusal = Refusal(session, *state, requests);
        } else {
            result.notUpdated = NotUpdated::WindowRefused;
        }
        return result;
    }
    for (int i = 0; i < Settings::GetChangeCount(); ++i) {
        SettingChange change{};
        Settings::GetChange(i, &change.change);
        change.setting = *Settings::Get(change.change.nSetting);
        // The view from the start of the run, so the caller has the setting as it was before the
        // change.
        change.view = state->views[static_cast<std::size_t>(change.change.nSetting)];
        result.changes.push_back(change);
    }
    return result;
}

std::string WithCode(const OpSession& session, const char* pszText, long long nCode) {
    // Gives for example "Yes = 1"; only the text is converted to the session's encoding.
    return LibText(session, pszText) + " = " + std::to_string(nCode);
}

std::string RangeText(const GENERALSETTINGVIEW& view) {
    // With nLow 0 and nHigh 99 this reads "a number from 0 to 99", worded to fit after "is not"
    // and "it takes".
    return "a number from " + std::to_string(view.nLow) + " to " + std::to_string(view.nHigh);
}

}  // namespace kw53host::ops
