// The resources of KW53txt: the range dialog's template and the icon the
// dialog shows in its caption.
#include "KW53txt/KW53txtIds.h"
#include "frame/LibraryFrame.h"
#include "platform/dialogtemplate.h"
#include "platform/winicon.h"
#include "platform/winstyle.h"

namespace {

// Goes into the style of each item below, because a child control created without it stays hidden
// even while its dialog is shown.
constexpr DWORD kVisible = WS_VISIBLE;

// The order of the rows is the tab order and also forms the groups. WS_GROUP on the first radio
// button starts a group that the second joins by not having the flag, so checking one clears the
// other. A row put between them with WS_GROUP would break that.
const plat::DialogItem kRangeItems[] = {
    {IDC_RANGE_ICON, "Static", "", SS_ICON | kVisible, 7, 7, 20, 20},
    {IDC_RANGE_LABEL, "Static", "CRDC_KW53TXT_STATIC_LABEL", SS_LEFT | kVisible | WS_GROUP, 42, 7, 142, 19},
    {IDC_RANGE_AREA, "Button", "CRDC_KW53TXT_STATIC_READAREA", BS_GROUPBOX | kVisible, 18, 34, 159, 52},
    {IDC_RANGE_READALL, "Button", "CRDC_KW53TXT_RADIO_READALL",
     BS_AUTORADIOBUTTON | kVisible | WS_GROUP | WS_TABSTOP, 29, 48, 139, 10},
    {IDC_RANGE_READBASE, "Button", "CRDC_KW53TXT_RADIO_READBASE", BS_AUTORADIOBUTTON | kVisible, 29, 64, 139, 10},
    {IDC_RANGE_OK, "Button", "CRDOK", BS_OWNERDRAW | kVisible | WS_TABSTOP, 36, 98, 50, 15},
    {IDC_RANGE_CANCEL, "Button", "CRDCANCEL", BS_OWNERDRAW | kVisible | WS_TABSTOP, 103, 98, 50, 15},
};

// Sizes are dialog units, scaled by the font named here, so another font resizes the whole dialog.
// The buttons end at 98 + 15 = 113 of 123.
const plat::DialogTemplate kRange{IDD_RANGE,
                                  "CRDS_TITLE_RANGE",
                                  DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                  WS_EX_APPWINDOW,
                                  0,
                                  0,
                                  200,
                                  123,
                                  "MS Shell Dlg",
                                  8,
                                  kRangeItems};

const plat::IconResource kAppIcon{"KW53txt", {16, 32, 0}};

}  // namespace

// Both resources have static storage, so they outlive this call.
void KW53RegisterModuleResources(AFX_MODULE_STATE& state) {
    plat::RegisterDialogTemplate(&state, kRange);
    plat::RegisterIcon(&state, IDR_KW53TXT_APPICON, kAppIcon);
}
