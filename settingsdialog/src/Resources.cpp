// The dialog templates and the icon of KW53BS. Captions that are keys
// (CRDC_..., CRDS_...) are replaced by their texts when a window opens;
// the hidden groups of page 1 and "Restore defaults" carry plain text.
// Captions are UTF-8, whatever the installation's ANSI code page: a page
// hands its plain captions to its controls in that code page, as every
// window text is (CGeneralPage::OnInitDialog).
#include "KW53BS/KW53BSIds.h"
#include "frame/LibraryFrame.h"
#include "platform/dialogtemplate.h"
#include "platform/winicon.h"
#include "platform/winstyle.h"

namespace kw53bs {
namespace {

// Written into each style that should show; a control without it is created hidden.
constexpr DWORD kVis = WS_VISIBLE;
// WS_GROUP on each label opens a new group and so closes the one before. The box and the two radio
// buttons that follow belong to the label's group, which keeps each pair separate from its
// neighbours.
constexpr DWORD kLabel = SS_LEFT | kVis | WS_GROUP;
// Only a frame round a radio pair. It has no WS_GROUP, so it does not cut the pair off from its
// label's group.
constexpr DWORD kBox = BS_GROUPBOX | kVis;
// The first button of a pair carries the tab stop. BS_AUTORADIOBUTTON clears the other buttons of
// the same group by itself, which depends on where the WS_GROUP styles stand.
constexpr DWORD kRadio1 = BS_AUTORADIOBUTTON | kVis | WS_TABSTOP;
// Without a tab stop or group of its own: the arrow keys reach it from the first button.
constexpr DWORD kRadio2 = BS_AUTORADIOBUTTON | kVis;
// ES_NUMBER restricts typing to digits but sets no limit on the length or the range of the number.
constexpr DWORD kEdit = ES_NUMBER | ES_AUTOHSCROLL | WS_BORDER | kVis | WS_TABSTOP;
// The hidden half comes from leaving out kVis, so the two must not be combined. Being disabled as
// well, such a control takes neither focus nor input.
constexpr DWORD kHiddenOff = WS_DISABLED;  // created hidden and disabled
// There is no WS_VISIBLE here: a page stays unseen until CGeneralTab shows it, so the pages do not
// flash over one another while they are created.
constexpr DWORD kPageStyle = DS_SETFONT | WS_CHILD;

// The same four buttons for each page, with only the height on the page differing. The IDs repeat
// those of the main window, which works because a control ID needs to be unique only within its
// own dialog. WS_GROUP on Help closes the radio group listed before it. The last entry has no
// comma, so the place of use adds one.
#define KW53BS_BUTTON_ROW(y)                                                                                \
    {IDC_BTN_HELP, "Button", "CRDC_BTN_HELP", BS_PUSHBUTTON | kVis | WS_TABSTOP | WS_GROUP, 24, y, 64, 20}, \
        {IDC_BTN_RESTORE, "Button", "Restore defaults", BS_PUSHBUTTON | WS_DISABLED, 98, y, 64, 20},       \
        {IDC_BTN_UPDATE, "Button", "CRDC_BTN_UPDATE", BS_PUSHBUTTON | kVis | WS_TABSTOP, 224, y, 64, 20},   \
        {IDC_BTN_CANCEL, "Button", "CRDC_BTN_CANCEL", BS_PUSHBUTTON | kVis | WS_TABSTOP, 295, y, 64, 20}

// The tab control is owner-drawn, which is what sends its tabs through CGeneralTab::OnDrawItem.
// The listed size of 450 by 263 is only a start, since OnInitDialog fits the control to the client
// area and the button row. Restore defaults begins hidden and disabled.
const plat::DialogItem kGeneralTabItems[] = {
    {IDC_GENERALTAB_TAB, "SysTabControl32", "Tab1", TCS_OWNERDRAWFIXED | TCS_FIXEDWIDTH | kVis | WS_TABSTOP, 0, 0, 450,
     263},
    {IDC_BTN_HELP, "Button", "CRDC_BTN_HELP", BS_OWNERDRAW | kVis | WS_TABSTOP, 26, 276, 64, 18},
    {IDC_BTN_RESTORE, "Button", "Restore defaults", BS_PUSHBUTTON | WS_DISABLED, 101, 276, 64, 18},
    {IDC_BTN_UPDATE, "Button", "CRDC_BTN_UPDATE", BS_OWNERDRAW | kVis | WS_TABSTOP, 226, 276, 64, 18},
    {IDC_BTN_CANCEL, "Button", "CRDC_BTN_CANCEL", BS_OWNERDRAW | kVis | WS_TABSTOP, 298, 276, 64, 18},
};

// The order of the entries is the tab order and decides the radio groups, so an entry moved
// between a label and its buttons can join or split pairs. The hidden groups keep their WS_GROUP
// for the same reason. Their boxes reach x = 539 (416 + 123), beyond the main window's width of
// 450. The combo box's height of 200 includes its dropped list; the closed field takes its height
// from the font.
const plat::DialogItem kPage1Items[] = {
    {IDC_LABEL_LVMACHINNO2, "Static", "CRDC_LABEL_LVMACHINNO2", kLabel, 14, 15, 126, 19},
    {IDC_EDIT_MACHINENO, "Edit", "", kEdit, 143, 13, 28, 12},
    {IDC_LABEL_LVMULTIP_ORDER, "Static", "CRDC_LABEL_LVMULTIP_ORDER", kLabel, 14, 33, 126, 19},
    {IDC_STATIC, "Button", "", kBox, 143, 27, 123, 21},
    {IDC_RDO_MULTIP_ORDER_ON, "Button", "CRDC_RDO_MULTIP_ORDER_ON", kRadio1, 154, 33, 51, 12},
    {IDC_RDO_MULTIP_ORDER_OFF, "Button", "CRDC_RDO_MULTIP_ORDER_OFF", kRadio2, 210, 33, 51, 12},
    {IDC_LABEL_LVCUTOFF_10, "Static", "CRDC_LABEL_LVCUTOFF_10", kLabel, 14, 55, 126, 19},
    {IDC_CMB_CUTOFF, "ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | kVis | WS_TABSTOP, 143, 52, 93, 200},
    {IDC_LABEL_LVKEY_00_000, "Static", "CRDC_LABEL_LVKEY_00_000", kLabel, 14, 75, 126, 19},
    {IDC_STATIC, "Button", "", kBox, 143, 66, 123, 21},
    {IDC_RDO_KEY_00, "Button", "CRDC_RDO_KEY_00", kRadio1, 154, 73, 51, 12},
    {IDC_RDO_KEY_000, "Button", "CRDC_RDO_KEY_000", kRadio2, 210, 73, 51, 12},
    {IDC_LABEL_LVSOUND, "Static", "CRDC_LABEL_LVSOUND", kLabel, 14, 96, 126, 19},
    {IDC_STATIC, "Button", "", kBox, 143, 87, 123, 21},
    {IDC_RDO_SOUNDON, "Button", "CRDC_RDO_SOUNDON", kRadio1, 154, 94, 51, 12},
    {IDC_RDO_SOUNDOFF, "Button", "CRDC_RDO_SOUNDOFF", kRadio2, 210, 94, 51, 12},
    {IDC_LABEL_LVSUB, "Static", "CRDC_LABEL_LVSUB", kLabel, 14, 114, 126, 19},
    {IDC_STATIC, "Button", "", kBox, 142, 107, 123, 21},
    {IDC_RDO_SUBTTLON, "Button", "CRDC_RDO_SUBTTLON", kRadio1, 154, 114, 51, 12},
    {IDC_RDO_SUBTTLOFF, "Button", "CRDC_RDO_SUBTTLOFF", kRadio2, 210, 114, 51, 12},
    {IDC_LABEL_LVUSE_BREAKKEY, "Static", "CRDC_LABEL_LVUSE_BREAKKEY", kLabel, 14, 135, 126, 19},
    {IDC_STATIC, "Button", "", kBox, 142, 128, 123, 21},
    {IDC_RDO_USE_BREAKKEYON, "Button", "CRDC_RDO_USE_BREAKKEYON", kRadio1, 154, 135, 51, 12},
    {IDC_RDO_USE_BREAKKEYOFF, "Button", "CRDC_RDO_USE_BREAKKEYOFF", kRadio2, 210, 135, 51, 12},
    {IDC_LABEL_TOTALLINE, "Static",
     "\xE9\xA0\x90\xE3\x81\x8B\xE3\x82\x8A\xE6\x99\x82\xE3\x81\xAB\xE5\x90\x88\xE8\xA8\x88\xE8\xA1\x8C"
     "\xE3\x82\x92\xE5\x8D\xB0\xE5\xAD\x97\xE3\x81\x99\xE3\x82\x8B",
     SS_LEFT | WS_GROUP | kHiddenOff, 288, 42, 109, 13},
    {IDC_STATIC, "Button", "", BS_GROUPBOX | kHiddenOff, 416, 34, 123, 21},
    {IDC_RDO_TOTALLINE_YES, "Button", "\xE3\x81\xAF\xE3\x81\x84", BS_AUTORADIOBUTTON | WS_TABSTOP | kHiddenOff, 428, 41,
     51, 12},
    {IDC_RDO_TOTALLINE_NO, "Button", "\xE3\x81\x84\xE3\x81\x84\xE3\x81\x88", BS_AUTORADIOBUTTON | kHiddenOff, 484, 41,
     51, 12},
    {IDC_LABEL_LVRFMODE_REGINUS, "Static", "CRDC_LABEL_LVRFMODE_REGINUS", kLabel, 14, 157, 126, 19},
    {IDC_STATIC, "Button", "", kBox, 142, 149, 170, 22},
    {IDC_RDO_RFMODE_REGINUSON, "Button", "CRDC_RDO_RFMODE_REGINUSON", kRadio1, 154, 156, 51, 12},
    {IDC_RDO_RFMODE_REGINUSOFF, "Button", "CRDC_RDO_RFMODE_REGINUSOFF", kRadio2, 210, 156, 98, 12},
    KW53BS_BUTTON_ROW(267),
    {IDC_LABEL_EJNOTIFY, "Static", "Notify of EJ FULL and EJ warning", SS_LEFT | WS_GROUP | kHiddenOff, 296, 65, 105,
     17},
    {IDC_STATIC, "Button", "", BS_GROUPBOX | kHiddenOff, 417, 58, 92, 22},
    {IDC_RDO_EJNOTIFY_YES, "Button", "YES", BS_AUTORADIOBUTTON | WS_TABSTOP | kHiddenOff, 423, 66, 36, 12},
    {IDC_RDO_EJNOTIFY_NO, "Button", "NO", BS_AUTORADIOBUTTON | kHiddenOff, 463, 65, 36, 12},
    {IDC_LABEL_LINKPLU, "Static", "Require a link PLU department.", SS_LEFT | WS_GROUP | kHiddenOff, 296, 89, 105, 12},
    {IDC_STATIC, "Button", "", BS_GROUPBOX | kHiddenOff, 414, 85, 93, 22},
    {IDC_RDO_LINKPLU_YES, "Button", "YES", BS_AUTORADIOBUTTON | WS_TABSTOP | kHiddenOff, 422, 89, 36, 12},
    {IDC_RDO_LINKPLU_NO, "Button", "NO", BS_AUTORADIOBUTTON | kHiddenOff, 462, 86, 36, 12},
    {IDC_LABEL_LVSCAN_PLU, "Static", "CRDC_LABEL_LVSCAN_PLU", kLabel, 14, 177, 126, 19},
    {IDC_EDIT_SCAN_PLU, "Edit", "", kEdit, 143, 175, 28, 12},
    {IDC_LABEL_SETBASE_EXPLAIN, "Static", "CRDC_LABEL_SETBASE_EXPLAIN", kLabel, 22, 210, 379, 75},
};

// Each pair fits its box: the box runs from 153 to 280, the buttons from 163 to 214 and from 219
// to 270. The explanation at the end stands at y = 97, between the groups; entries follow the tab
// order rather than the position, and a label takes no focus, so its late place does no harm.
const plat::DialogItem kPage2Items[] = {
    {IDC_LABEL_EJSD_X, "Static", "CRDC_LABEL_EJSD_X", kLabel, 13, 14, 131, 19},
    {IDC_STATIC, "Button", "", kBox, 153, 8, 127, 21},
    {IDC_RDO_EJSD_X_ON, "Button", "CRDC_RDO_EJSD_X_ON", kRadio1, 163, 15, 51, 12},
    {IDC_RDO_EJSD_X_OFF, "Button", "CRDC_RDO_EJSD_X_OFF", kRadio2, 219, 15, 51, 12},
    {IDC_LABEL_EJERASE, "Static", "CRDC_LABEL_EJERASE", kLabel, 13, 50, 131, 19},
    {IDC_STATIC, "Button", "", kBox, 153, 43, 127, 21},
    {IDC_RDO_EJERASEON, "Button", "CRDC_RDO_EJERASEON", kRadio1, 163, 49, 51, 12},
    {IDC_RDO_EJERASEOFF, "Button", "CRDC_RDO_EJERASEOFF", kRadio2, 219, 49, 51, 12},
    {IDC_LABEL_EJSD_Z, "Static", "CRDC_LABEL_EJSD_Z", kLabel, 13, 73, 131, 19},
    {IDC_STATIC, "Button", "", kBox, 153, 66, 127, 21},
    {IDC_RDO_EJSD_Z_ON, "Button", "CRDC_RDO_EJSD_Z_ON", kRadio1, 163, 73, 51, 12},
    {IDC_RDO_EJSD_Z_OFF, "Button", "CRDC_RDO_EJSD_Z_OFF", kRadio2, 219, 73, 51, 12},
    {IDC_LABEL_LVRESET, "Static", "CRDC_LABEL_LVRESET", kLabel, 13, 155, 131, 13},
    {IDC_STATIC, "Button", "", kBox, 153, 150, 127, 21},
    {IDC_RDO_RESETON, "Button", "CRDC_RDO_RESETON", kRadio1, 163, 156, 51, 12},
    {IDC_RDO_RESETOFF, "Button", "CRDC_RDO_RESETOFF", kRadio2, 219, 156, 51, 12},
    {IDC_LABEL_LVNUMBER_RESET_VAL, "Static", "CRDC_LABEL_LVNUMBER_RESET_VAL", kLabel, 13, 173, 131, 13},
    {IDC_EDIT_NUMBER_RESET_VAL, "Edit", "", kEdit, 153, 174, 28, 12},
    {IDC_LABEL_NO_RESET_RYOUSHUSHO, "Static", "CRDC_LABEL_NO_RESET_RYOUSHUSHO", kLabel, 13, 191, 131, 17},
    {IDC_STATIC, "Button", "", kBox, 153, 186, 127, 21},
    {IDC_RDO_NO_RESET_RYOUSHUSHOON_YES, "Button", "CRDC_RDO_NO_RESET_RYOUSHUSHOON_YES", kRadio1, 164, 192, 51, 12},
    {IDC_RDO_NO_RESET_RYOUSHUSHOON_NO, "Button", "CRDC_RDO_NO_RESET_RYOUSHUSHOON_NO", kRadio2, 220, 192, 51, 12},
    KW53BS_BUTTON_ROW(262),
    {IDC_LABEL_EJSD_Z_EXPLAIN, "Static", "CRDC_LABEL_EJSD_Z_EXPLAIN", kLabel, 38, 97, 379, 54},
};

// SS_CENTERIMAGE centres the second label's single line vertically in its 13 units; the other
// labels begin at the top.
const plat::DialogItem kPage3Items[] = {
    {IDC_STATIC_BACKLIGHTTIMER, "Static", "CRDC_STATIC_BACKLIGHTTIMER", kLabel, 13, 15, 131, 21},
    {IDC_EDIT_BACKLIGHTTIMER, "Edit", "", kEdit, 153, 16, 28, 12},
    {IDC_STATIC_CUSTOMERDISPLAY, "Static", "CRDC_STATIC_CUSTOMERDISPLAY", kLabel | SS_CENTERIMAGE, 13, 35, 131, 13},
    {IDC_STATIC, "Button", "", kBox, 153, 28, 127, 21},
    {IDC_RDO_CUSTOMERDISPLAYON, "Button", "CRDC_RDO_CUSTOMERDISPLAYON", kRadio1, 163, 35, 51, 12},
    {IDC_RDO_CUSTOMERDISPLAYOFF, "Button", "CRDC_RDO_CUSTOMERDISPLAYOFF", kRadio2, 219, 35, 51, 12},
    KW53BS_BUTTON_ROW(262),
};

#undef KW53BS_BUTTON_ROW

// A popup with a caption and not a child, because it runs without a parent. WS_EX_APPWINDOW gives
// it a taskbar button of its own, which matters while the owner is hidden. Sizes are dialog units,
// scaled by the font: the buttons end at 276 + 18 = 294 of 301.
const plat::DialogTemplate kGeneralTab = {
    IDD_GENERALTAB, "GENERAL TAB",
    DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, WS_EX_APPWINDOW,
    0, 0, 450, 301, "MS Shell Dlg", 8, kGeneralTabItems};
// The three pages share one size, but 557 by 290 is only what they are created with: CGeneralTab
// moves each into the tab control's display area, and whatever lies outside that is cut off.
const plat::DialogTemplate kPage1 = {IDD_GENERALDLG1, "", kPageStyle, 0, 0, 0, 557, 290, "MS Shell Dlg", 8,
                                       kPage1Items};
const plat::DialogTemplate kPage2 = {IDD_GENERALDLG2, "", kPageStyle, 0, 0, 0, 557, 290, "MS Shell Dlg", 8,
                                       kPage2Items};
const plat::DialogTemplate kPage3 = {IDD_GENERALDLG3, "", kPageStyle, 0, 0, 0, 557, 290, "MS Shell Dlg", 8,
                                       kPage3Items};

// 16 and 32 are the two sizes that CGeneralTab::Construct asks for as the small and the big icon.
const plat::IconResource kSettingsIcon = {"general settings", {16, 32, 0}};

}  // namespace
}  // namespace kw53bs

// Has to run for a module state before a window of this library is opened under it, since dialogs
// and icons are looked up by ID in what was registered.
void KW53RegisterModuleResources(AFX_MODULE_STATE& state) {
    // The templates are constants with static lifetime, so they remain valid for as long as the
    // module is loaded.
    for (const plat::DialogTemplate* t : {&kw53bs::kGeneralTab, &kw53bs::kPage1, &kw53bs::kPage2, &kw53bs::kPage3}) {
        plat::RegisterDialogTemplate(&state, *t);
    }
    // Registered under the same ID that Construct passes to LoadImageA.
    plat::RegisterIcon(&state, IDI_GENERALTAB, kw53bs::kSettingsIcon);
}
