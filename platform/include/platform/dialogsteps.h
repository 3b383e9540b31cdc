// What a user does in one modal dialog, as a list of steps.
//
// Both drivers play a dialog from steps: the scripted driver from a test's
// script, the answering driver from the answers the host registered. Each
// step turns into user input (userinput.h) at the moment it runs, against
// the dialog as it is then; the next step runs once that input has been
// processed. A step that cannot act (no such control, an item out of range,
// no close box) is a problem the driver reports; input that the dialog
// refuses (a click on a disabled control) is not.
//
//   plat::DialogSteps().Type(5010, "42").Click(5004).PressKey(VK_RETURN)
#pragma once

#include <functional>
#include <vector>

#include "platform/cstring.h"
#include "platform/export.h"
#include "platform/status.h"
#include "platform/wintypes.h"

class CDialog;

namespace plat {

// The control a step acts on: an id, looked up among the dialog's own
// controls first and then in its child dialogs (visible ones first), or a
// function that finds the window.
class PLATFORM_API ControlRef {
public:
    ControlRef(int nID);  // NOLINT: implicit, so that steps take plain ids
    ControlRef(std::function<HWND(CDialog&)> fnFind, const char* pszName);

    // Null when the dialog has no such control.
    HWND Resolve(CDialog& dlg) const;
    CString Describe() const;

private:
    int m_nID = 0;
    std::function<HWND(CDialog&)> m_fnFind;
    CString m_strName;
};

class PLATFORM_API DialogSteps {
public:
    // A click on the control (the user moves the mouse to it and clicks).
    DialogSteps& Click(ControlRef ctl);
    DialogSteps& DoubleClick(ControlRef ctl);
    // Clicks into the control, selects its text (Ctrl+A) and types text over
    // it; what is typed is lost when the click did not give it the focus.
    DialogSteps& Type(ControlRef ctl, const char* pszText);
    // Types into whatever has the focus.
    DialogSteps& TypeKeys(const char* pszText);
    // A key pressed on whatever has the focus, with KeyShift, KeyControl or
    // KeyAlt held.
    DialogSteps& PressKey(UINT nVirtKey, UINT fModifiers = 0);
    // Moves the focus to the control as the dialog manager does
    // (WM_NEXTDLGCTL), without clicking it.
    DialogSteps& Focus(ControlRef ctl);
    // A click on item nItem of a list view, scrolled into view first.
    DialogSteps& SelectItem(ControlRef list, int nItem);
    // A double click on item nItem; -1 is the empty area below the items.
    DialogSteps& DoubleClickItem(ControlRef list, int nItem);
    // Opens a drop-down list and clicks entry nIndex.
    DialogSteps& PickComboItem(ControlRef combo, int nIndex);
    // A click on tab nIndex of a tab control.
    DialogSteps& PickTab(ControlRef tab, int nIndex);
    // The close box of the dialog's caption (needs WS_SYSMENU).
    DialogSteps& CloseBox();
    DialogSteps& Minimize();
    // Runs code against the dialog, between two inputs (to check what the
    // dialog shows, or to do what no user input can).
    DialogSteps& Run(std::function<void(CDialog&)> fn, const char* pszName = "run");

    size_t GetCount() const { return m_steps.size(); }
    CString Describe(size_t i) const;
    // Queues step i's input; refused, with why, when the step cannot act
    // (or there is no step i).
    Status Perform(size_t i, CDialog& dlg) const;

private:
    struct Step {
        CString strName;
        std::function<Status(CDialog&)> fn;
    };
    DialogSteps& Add(const CString& strName, std::function<Status(CDialog&)> fn);
    std::vector<Step> m_steps;
};

}  // namespace plat
