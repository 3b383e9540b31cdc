// The dialog templates and the icon of KW53BS. Captions that are keys
// (CRDC_..., CRDS_...) are replaced by their texts when a window opens;
// the hidden groups of page 1 and "Restore defaults" carry plain text.
// Captions are UTF-8, whatever the installation's ANSI code page: a page
// hands its plain captions to its controls in that code page, as every
// window text is (CGeneralPage::OnInitDialog).
#include "SettingsIds.h"
#include "frame/LibraryFrame.h"
#include "platform/dialogtemplate.h"
#include "platform/winicon.h"
#include "platform/winstyle.h"

namespace kw53bs {
namespace {

constexpr DWORD kVis = WS_VISIBLE;
constexpr DWORD kLabel = SS_LEFT | kVis | WS_GROUP;
constexpr DWORD kBox = BS_GROUPBOX | kVis;
constexpr DWORD kRadio1 = BS_AUTORADIOBUTTON | kVis | WS_TABSTOP;
constexpr DWORD kRadio2 = BS_AUTORADIOBUTTON | kVis;
constexpr DWORD kEdit = ES_NUMBER | ES_AUTOHSCROLL | WS_BORDER | kVis | WS_TABSTOP;
constexpr DWORD kHiddenOff = WS_DISABLED;  // created hidden and disabled
constexpr DWORD kPageStyle = DS_SETFONT | WS_CHILD;

#define KW53BS_BUTTON_ROW(y)                                                                         \
    {kIdcHelp, "Button", "CRDC_BTN_HELP", BS_PUSHBUTTON | kVis | WS_TABSTOP | WS_GROUP, 24, y, 64, 20}, \
        {kIdcRestore, "Button", "Restore defaults", BS_PUSHBUTTON | WS_DISABLED, 98, y, 64, 20},      \
        {kIdcUpdate, "Button", "CRDC_BTN_UPDATE", BS_PUSHBUTTON | kVis | WS_TABSTOP, 224, y, 64, 20},  \
        {kIdcCancel, "Button", "CRDC_BTN_CANCEL", BS_PUSHBUTTON | kVis | WS_TABSTOP, 295, y, 64, 20}

const plat::DialogItem kGeneralTabItems[] = {
    {kIdcTab, "SysTabControl32", "Tab1", TCS_OWNERDRAWFIXED | TCS_FIXEDWIDTH | kVis | WS_TABSTOP, 0, 0, 450, 263},
    {kIdcHelp, "Button", "CRDC_BTN_HELP", BS_OWNERDRAW | kVis | WS_TABSTOP, 26, 276, 64, 18},
    {kIdcRestore, "Button", "Restore defaults", BS_PUSHBUTTON | WS_DISABLED, 101, 276, 64, 18},
    {kIdcUpdate, "Button", "CRDC_BTN_UPDATE", BS_OWNERDRAW | kVis | WS_TABSTOP, 226, 276, 64, 18},
    {kIdcCancel, "Button", "CRDC_BTN_CANCEL", BS_OWNERDRAW | kVis | WS_TABSTOP, 298, 276, 64, 18},
};

const plat::DialogItem kPage1Items[] = {
    {23640, "Static", "CRDC_LABEL_LVMACHINNO2", kLabel, 14, 15, 126, 19},
    {23501, "Edit", "", kEdit, 143, 13, 28, 12},
    {23659, "Static", "CRDC_LABEL_LVMULTIP_ORDER", kLabel, 14, 33, 126, 19},
    {IDC_STATIC, "Button", "", kBox, 143, 27, 123, 21},
    {23522, "Button", "CRDC_RDO_MULTIP_ORDER_ON", kRadio1, 154, 33, 51, 12},
    {23523, "Button", "CRDC_RDO_MULTIP_ORDER_OFF", kRadio2, 210, 33, 51, 12},
    {23655, "Static", "CRDC_LABEL_LVCUTOFF_10", kLabel, 14, 55, 126, 19},
    {kIdcCutOff, "ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | kVis | WS_TABSTOP, 143, 52, 93, 200},
    {23660, "Static", "CRDC_LABEL_LVKEY_00_000", kLabel, 14, 75, 126, 19},
    {IDC_STATIC, "Button", "", kBox, 143, 66, 123, 21},
    {23524, "Button", "CRDC_RDO_KEY_00", kRadio1, 154, 73, 51, 12},
    {23525, "Button", "CRDC_RDO_KEY_000", kRadio2, 210, 73, 51, 12},
    {23653, "Static", "CRDC_LABEL_LVSOUND", kLabel, 14, 96, 126, 19},
    {IDC_STATIC, "Button", "", kBox, 143, 87, 123, 21},
    {23510, "Button", "CRDC_RDO_SOUNDON", kRadio1, 154, 94, 51, 12},
    {23511, "Button", "CRDC_RDO_SOUNDOFF", kRadio2, 210, 94, 51, 12},
    {23648, "Static", "CRDC_LABEL_LVSUB", kLabel, 14, 114, 126, 19},
    {IDC_STATIC, "Button", "", kBox, 142, 107, 123, 21},
    {23504, "Button", "CRDC_RDO_SUBTTLON", kRadio1, 154, 114, 51, 12},
    {23505, "Button", "CRDC_RDO_SUBTTLOFF", kRadio2, 210, 114, 51, 12},
    {23650, "Static", "CRDC_LABEL_LVUSE_BREAKKEY", kLabel, 14, 135, 126, 19},
    {IDC_STATIC, "Button", "", kBox, 142, 128, 123, 21},
    {23506, "Button", "CRDC_RDO_USE_BREAKKEYON", kRadio1, 154, 135, 51, 12},
    {23507, "Button", "CRDC_RDO_USE_BREAKKEYOFF", kRadio2, 210, 135, 51, 12},
    {23651, "Static", "\xE9\xA0\x90\xE3\x81\x8B\xE3\x82\x8A\xE6\x99\x82\xE3\x81\xAB\xE5\x90\x88\xE8\xA8\x88\xE8\xA1\x8C"
                      "\xE3\x82\x92\xE5\x8D\xB0\xE5\xAD\x97\xE3\x81\x99\xE3\x82\x8B",
     SS_LEFT | WS_GROUP | kHiddenOff, 288, 42, 109, 13},
    {IDC_STATIC, "Button", "", BS_GROUPBOX | kHiddenOff, 416, 34, 123, 21},
    {23526, "Button", "\xE3\x81\xAF\xE3\x81\x84", BS_AUTORADIOBUTTON | WS_TABSTOP | kHiddenOff, 428, 41, 51, 12},
    {23527, "Button", "\xE3\x81\x84\xE3\x81\x84\xE3\x81\x88", BS_AUTORADIOBUTTON | kHiddenOff, 484, 41, 51, 12},
    {23661, "Static", "CRDC_LABEL_LVRFMODE_REGINUS", kLabel, 14, 157, 126, 19},
    {IDC_STATIC, "Button", "", kBox, 142, 149, 170, 22},
    {23528, "Button", "CRDC_RDO_RFMODE_REGINUSON", kRadio1, 154, 156, 51, 12},
    {23529, "Button", "CRDC_RDO_RFMODE_REGINUSOFF", kRadio2, 210, 156, 98, 12},
    KW53BS_BUTTON_ROW(267),
    {23654, "Static", "Notify of EJ FULL and EJ warning", SS_LEFT | WS_GROUP | kHiddenOff, 296, 65, 105, 17},
    {IDC_STATIC, "Button", "", BS_GROUPBOX | kHiddenOff, 417, 58, 92, 22},
    {23512, "Button", "YES", BS_AUTORADIOBUTTON | WS_TABSTOP | kHiddenOff, 423, 66, 36, 12},
    {23513, "Button", "NO", BS_AUTORADIOBUTTON | kHiddenOff, 463, 65, 36, 12},
    {23649, "Static", "Require a link PLU department.", SS_LEFT | WS_GROUP | kHiddenOff, 296, 89, 105, 12},
    {IDC_STATIC, "Button", "", BS_GROUPBOX | kHiddenOff, 414, 85, 93, 22},
    {23858, "Button", "YES", BS_AUTORADIOBUTTON | WS_TABSTOP | kHiddenOff, 422, 89, 36, 12},
    {23859, "Button", "NO", BS_AUTORADIOBUTTON | kHiddenOff, 462, 86, 36, 12},
    {23641, "Static", "CRDC_LABEL_LVSCAN_PLU", kLabel, 14, 177, 126, 19},
    {23502, "Edit", "", kEdit, 143, 175, 28, 12},
    {23662, "Static", "CRDC_LABEL_SETBASE_EXPLAIN", kLabel, 22, 210, 379, 75},
};

const plat::DialogItem kPage2Items[] = {
    {23657, "Static", "CRDC_LABEL_EJSD_X", kLabel, 13, 14, 131, 19},
    {IDC_STATIC, "Button", "", kBox, 153, 8, 127, 21},
    {23518, "Button", "CRDC_RDO_EJSD_X_ON", kRadio1, 163, 15, 51, 12},
    {23519, "Button", "CRDC_RDO_EJSD_X_OFF", kRadio2, 219, 15, 51, 12},
    {23655, "Static", "CRDC_LABEL_EJERASE", kLabel, 13, 50, 131, 19},
    {IDC_STATIC, "Button", "", kBox, 153, 43, 127, 21},
    {23514, "Button", "CRDC_RDO_EJERASEON", kRadio1, 163, 49, 51, 12},
    {23515, "Button", "CRDC_RDO_EJERASEOFF", kRadio2, 219, 49, 51, 12},
    {23658, "Static", "CRDC_LABEL_EJSD_Z", kLabel, 13, 73, 131, 19},
    {IDC_STATIC, "Button", "", kBox, 153, 66, 127, 21},
    {23520, "Button", "CRDC_RDO_EJSD_Z_ON", kRadio1, 163, 73, 51, 12},
    {23521, "Button", "CRDC_RDO_EJSD_Z_OFF", kRadio2, 219, 73, 51, 12},
    {23652, "Static", "CRDC_LABEL_LVRESET", kLabel, 13, 155, 131, 13},
    {IDC_STATIC, "Button", "", kBox, 153, 150, 127, 21},
    {23508, "Button", "CRDC_RDO_RESETON", kRadio1, 163, 156, 51, 12},
    {23509, "Button", "CRDC_RDO_RESETOFF", kRadio2, 219, 156, 51, 12},
    {23639, "Static", "CRDC_LABEL_LVNUMBER_RESET_VAL", kLabel, 13, 173, 131, 13},
    {23502, "Edit", "", kEdit, 153, 174, 28, 12},
    {23656, "Static", "CRDC_LABEL_NO_RESET_RYOUSHUSHO", kLabel, 13, 191, 131, 17},
    {IDC_STATIC, "Button", "", kBox, 153, 186, 127, 21},
    {23516, "Button", "CRDC_RDO_NO_RESET_RYOUSHUSHOON_YES", kRadio1, 164, 192, 51, 12},
    {23517, "Button", "CRDC_RDO_NO_RESET_RYOUSHUSHOON_NO", kRadio2, 220, 192, 51, 12},
    KW53BS_BUTTON_ROW(262),
    {23659, "Static", "CRDC_LABEL_EJSD_Z_EXPLAIN", kLabel, 38, 97, 379, 54},
};

const plat::DialogItem kPage3Items[] = {
    {24095, "Static", "CRDC_STATIC_BACKLIGHTTIMER", kLabel, 13, 15, 131, 21},
    {23857, "Edit", "", kEdit, 153, 16, 28, 12},
    {24096, "Static", "CRDC_STATIC_CUSTOMERDISPLAY", kLabel | SS_CENTERIMAGE, 13, 35, 131, 13},
    {IDC_STATIC, "Button", "", kBox, 153, 28, 127, 21},
    {23532, "Button", "CRDC_RDO_CUSTOMERDISPLAYON", kRadio1, 163, 35, 51, 12},
    {23533, "Button", "CRDC_RDO_CUSTOMERDISPLAYOFF", kRadio2, 219, 35, 51, 12},
    KW53BS_BUTTON_ROW(262),
};

#undef KW53BS_BUTTON_ROW

const plat::DialogTemplate kGeneralTab = {
    kIddGeneralTab, "GENERAL TAB",
    DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, WS_EX_APPWINDOW,
    0, 0, 450, 301, "MS Shell Dlg", 8, kGeneralTabItems};
const plat::DialogTemplate kPage1 = {kIddPage1, "", kPageStyle, 0, 0, 0, 557, 290, "MS Shell Dlg", 8, kPage1Items};
const plat::DialogTemplate kPage2 = {kIddPage2, "", kPageStyle, 0, 0, 0, 557, 290, "MS Shell Dlg", 8, kPage2Items};
const plat::DialogTemplate kPage3 = {kIddPage3, "", kPageStyle, 0, 0, 0, 557, 290, "MS Shell Dlg", 8, kPage3Items};

const plat::IconResource kSettingsIcon = {"general settings", {16, 32, 0}};

}  // namespace
}  // namespace kw53bs

void KW53RegisterModuleResources(AFX_MODULE_STATE& state) {
    for (const plat::DialogTemplate* t : {&kw53bs::kGeneralTab, &kw53bs::kPage1, &kw53bs::kPage2, &kw53bs::kPage3}) {
        plat::RegisterDialogTemplate(&state, *t);
    }
    plat::RegisterIcon(&state, kw53bs::kIdiSettings, kw53bs::kSettingsIcon);
}
