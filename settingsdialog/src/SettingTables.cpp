/*
 * Describes the settings window as data. kPages ties a dialog template and a file number to a
 * page's rows, and a row's list number picks its values from kValueLists. The links are plain
 * positions, so a row, its page's row count, its value list and its name have to change together.
 */
#include "SettingTables.h"

#include "KW53BS/KW53BSIds.h"

namespace kw53bs {
namespace {

const SettingRow kPage1Rows[] = {
    {1, IDC_EDIT_MACHINENO, 0, IDC_LABEL_LVMACHINNO2, kNoValueList, kKindNumber},
    {2, IDC_RDO_SUBTTLON, 1, IDC_LABEL_LVSUB, 0, kKindRadio},
    {3, IDC_RDO_SOUNDON, 1, IDC_LABEL_LVSOUND, 1, kKindRadio},
    {4, IDC_RDO_MULTIP_ORDER_ON, 1, IDC_LABEL_LVMULTIP_ORDER, 2, kKindRadio},
    {5, IDC_CMB_CUTOFF, 1, IDC_LABEL_LVCUTOFF_10, 3, kKindList},
    {6, IDC_RDO_KEY_00, 1, IDC_LABEL_LVKEY_00_000, 4, kKindRadio},
    {7, IDC_RDO_USE_BREAKKEYON, 1, IDC_LABEL_LVUSE_BREAKKEY, 5, kKindRadio},
    {8, IDC_RDO_TOTALLINE_YES, 1, IDC_LABEL_TOTALLINE, 6, kKindRadio},
    {9, IDC_RDO_RFMODE_REGINUSON, 1, IDC_LABEL_LVRFMODE_REGINUS, 7, kKindRadio},
    {10, IDC_RDO_LINKPLU_YES, 1, IDC_LABEL_LINKPLU, 8, kKindRadio},
    {11, IDC_EDIT_SCAN_PLU, 0, IDC_LABEL_LVSCAN_PLU, kNoValueList, kKindNumber2},
};

const SettingRow kPage2Rows[] = {
    {1, IDC_RDO_RESETON, 1, IDC_LABEL_LVRESET, 9, kKindRadio},
    {2, IDC_EDIT_NUMBER_RESET_VAL, 0, IDC_LABEL_LVNUMBER_RESET_VAL, kNoValueList, kKindNumber},
    {3, IDC_RDO_EJERASEON, 1, IDC_LABEL_EJERASE, 10, kKindRadio},
    {4, IDC_RDO_EJSD_X_ON, 1, IDC_LABEL_EJSD_X, 11, kKindRadio},
    {5, IDC_RDO_EJSD_Z_ON, 1, IDC_LABEL_EJSD_Z, 12, kKindRadio},
    {6, IDC_RDO_NO_RESET_RYOUSHUSHOON_YES, 1, IDC_LABEL_NO_RESET_RYOUSHUSHO, 13, kKindRadio},
};

const SettingRow kPage3Rows[] = {
    {1, IDC_EDIT_BACKLIGHTTIMER, 0, IDC_STATIC_BACKLIGHTTIMER, kNoValueList, kKindNumber},
    {2, IDC_RDO_CUSTOMERDISPLAYON, 1, IDC_STATIC_CUSTOMERDISPLAY, 14, kKindRadio},
};

// The position is the button, the value is what it stands for: with kOnIsZero the first button
// gives 0 and the second 1.
const DWORD kOnIsOne[] = {1, 0};
const DWORD kOnIsZero[] = {0, 1};

}  // namespace

// The row counts are written by hand and must match the arrays: too high reads past the end, too
// low drops the last rows.
const PageLayout kPages[3] = {
    {IDD_GENERALDLG1, 3, kPage1Rows, 11, IDC_EDIT_MACHINENO, "CRDS_GENERAL_TAB1"},
    {IDD_GENERALDLG2, 41, kPage2Rows, 6, IDC_EDIT_NUMBER_RESET_VAL, "CRDS_GENERAL_TAB2"},
    {IDD_GENERALDLG3, 42, kPage3Rows, 2, IDC_EDIT_BACKLIGHTTIMER, "CRDS_GENERAL_TAB3"},
};

// Indexed by nValueList. Lists 0 and 9 (subtotal and reset-no) are the two whose first button
// stands for 1.
const tagINITDATA kValueLists[kValueListCount] = {
    {kOnIsOne, 2},  {kOnIsZero, 2}, {kOnIsZero, 2}, {kOnIsZero, 2}, {kOnIsZero, 2},
    {kOnIsZero, 2}, {kOnIsZero, 2}, {kOnIsZero, 2}, {kOnIsZero, 2}, {kOnIsOne, 2},
    {kOnIsZero, 2}, {kOnIsZero, 2}, {kOnIsZero, 2}, {kOnIsZero, 2}, {kOnIsZero, 2},
};

// Same order as the rows: [0][2] names kPage1Rows[2]. The unused places of the shorter pages are
// null, so stop at nRows.
const char* const kSettingNames[3][11] = {
    {"machine-no", "subtotal", "key-sound", "multiply-order", "rounding", "zero-key", "break-key", "total-line",
     "refund", "link-plu", "scan-digits"},
    {"reset-no", "reset-value", "ej-erase", "ej-sd-x", "ej-sd-z", "keep-receipt-no"},
    {"backlight", "customer-display"},
};

}  // namespace kw53bs
