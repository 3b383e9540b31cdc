/*
 * Builds the answers a driver gives to the library's dialogs: a pick from a list by number, and
 * the choice of the import range. Each builder returns a function that runs only when its dialog
 * comes up, marks the note as shown and returns the steps to take. If the choice cannot be made,
 * it writes the refusal into the note and cancels, and the caller reads the reason from the shared
 * note later.
 */
#include "DialogAnswers.h"

#include <cstdlib>

#include "platform/dialog.h"
#include "platform/listctrl.h"

namespace kw53host {
namespace {

constexpr int kRangeOk = 5000;
constexpr int kRangeAll = 5004;
constexpr int kRangeBase = 5005;
constexpr int kRangeCancel = 1035;

// The first item of list whose first column is the decimal nNumber; -1.
int FindNumber(CListCtrl& list, int nNumber) {
    for (int i = 0; i < list.GetItemCount(); ++i) {
        const CString text = list.GetItemText(i, 0);
        char* end = nullptr;
        const long value = std::strtol(text.GetString(), &end, 10);
        // The whole text must be a number: "012" matches 12, "12a" does not. An empty text would
        // parse as 0, hence the IsEmpty test.
        if (!text.IsEmpty() && *end == '\0' && value == nNumber) return i;
    }
    return -1;
}

}  // namespace

plat::AnsweringDriver::DialogAnswer PickListNumber(int listId, int okId, int cancelId, int nNumber,
                                                   const std::string& notListed,
                                                   std::shared_ptr<DialogNote> pNote) {
    // Captures by value, so the function keeps its own texts and a share of the note after the
    // builder has returned.
    return [=](CDialog& dlg) {
        pNote->bShown = true;
        auto* pList = dynamic_cast<CListCtrl*>(dlg.GetDlgItem(listId));
        const int item = pList ? FindNumber(*pList, nNumber) : -1;
        // A missing control, or one that is not a list, ends here too, as if the number were not
        // listed.
        if (item < 0) {
            pNote->strRefusal = notListed;
            return plat::DialogSteps().Click(cancelId);
        }
        return plat::DialogSteps().SelectItem(listId, item).Click(okId);
    };
}

plat::AnsweringDriver::DialogAnswer ChooseRange(ImportRange range, std::shared_ptr<DialogNote> pNote) {
    return [=](CDialog& dlg) {
        pNote->bShown = true;
        const int radio = range == ImportRange::Base ? kRangeBase : kRangeAll;
        CWnd* pRadio = dlg.GetDlgItem(radio);
        if (!pRadio || !pRadio->IsWindowEnabled()) {
            pNote->strRefusal = std::string("the range dialog does not offer ") + RangeName(range) +
                                " range for this file (it has no base fields)";
            return plat::DialogSteps().Click(kRangeCancel);
        }
        // A click that did not take (the radio button refused it) must not
        // import the other range.
        return plat::DialogSteps()
            .Click(radio)
            .Run(
                [=](CDialog& d) {
                    // Runs after the click on the radio button and before OK, so it sees the state
                    // that OK would import with.
                    if (d.IsDlgButtonChecked(radio)) return;
                    pNote->strRefusal = std::string("the range dialog did not take ") + RangeName(range) + " range";
                    d.EndDialog(IDCANCEL);
                },
                "check the range")
            .Click(kRangeOk);
    };
}

const char* RangeName(ImportRange range) {
    return range == ImportRange::Base ? "base" : "all";
}

}  // namespace kw53host
