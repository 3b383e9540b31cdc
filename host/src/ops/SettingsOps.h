// The general settings window of the active store's register, run as the
// window runs: what it shows, refuses and writes is the window's. Show
// reads what the window shows, set plays a user who changes the named
// controls and presses Update (the window's own check refuses a bad value,
// and its update writes all three program files or none), draw takes the
// window's text picture. Message boxes go to the session's user.
#pragma once

#include <string>
#include <vector>

#include "KW53BS/CKW53bsGeneralSettings.h"
#include "ops/Operation.h"

namespace kw53host::ops {

// The settings the window knows, in its order; their names are what a
// request names.
std::vector<GENERALSETTING> SettingsTable();
// The index of the setting named pszName; -1 for none.
int FindSetting(const std::string& strName);

struct SettingsWindow : OpResult {
    std::string strSide;
    std::string strModel;
    bool bViewed = false;  // the window showed its pages
    std::vector<GENERALSETTING> settings;
    std::vector<GENERALSETTINGVIEW> views;  // by setting, as the window showed them
    std::vector<std::string> tabs;          // the pages' tab texts, as the library has them
    std::string strPicture;                 // DrawSettings: the text picture, as the library has it
};

// What the window shows. A setting that could not be read is a failure,
// after the views are filled.
SettingsWindow ShowSettings(const OpSession& session);
// The window's controls as a text picture.
SettingsWindow DrawSettings(const OpSession& session);

struct SettingValue {
    int nIndex = -1;  // in SettingsTable
    std::string strValue;
};

struct SettingsSetRequest {
    std::vector<SettingValue> values;  // page by page, as a user goes through the window
    bool bRestore = false;             // restore page 1 from the defaults first
    bool bDryRun = false;              // stop before writing
};

// Why the window did not update, as the window ended.
enum class NotUpdated {
    None,
    Refused,        // it refused a value of the request and put the focus on it
    WindowRefused,  // it refused a value, and said so in its own message
    Other,          // the reason is the failure
};

struct SettingChange {
    GENERALSETTING setting;
    GENERALSETTINGVIEW view;  // as the window showed it
    GENERALSETTINGCHANGE change;
};

struct SettingsSetResult : SettingsWindow {
    NotUpdated notUpdated = NotUpdated::None;
    std::string strRefusal;  // Refused: the setting, the value and what it takes
    std::vector<SettingChange> changes;  // what the update wrote (or would)
};
// When not updated with Refused or WindowRefused, the failure is left to
// the front end, which knows whether its user answered No.
SettingsSetResult SetSettings(const OpSession& session, const SettingsSetRequest& request);

// A choice's text with the value the program item stores for it: "Off = 1".
std::string WithCode(const OpSession& session, const char* pszText, long long nCode);
// "a number from 0 to 99".
std::string RangeText(const GENERALSETTINGVIEW& view);

}  // namespace kw53host::ops
