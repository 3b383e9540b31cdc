#include "SettingTables.h"

#include "SettingsIds.h"

namespace kw53bs {
namespace {

const SettingRow kPage1Rows[] = {
    {1, 23501, 0, 23640, kNoValueList, kKindNumber},
    {2, 23504, 1, 23648, 0, kKindRadio},
    {3, 23510, 1, 23653, 1, kKindRadio},
    {4, 23522, 1, 23659, 2, kKindRadio},
    {5, kIdcCutOff, 1, 23655, 3, kKindList},
    {6, 23524, 1, 23660, 4, kKindRadio},
    {7, 23506, 1, 23650, 5, kKindRadio},
    {8, 23526, 1, 23651, 6, kKindRadio},
    {9, 23528, 1, 23661, 7, kKindRadio},
    {10, 23858, 1, 23649, 8, kKindRadio},
    {11, 23502, 0, 23641, kNoValueList, kKindNumber2},
};

const SettingRow kPage2Rows[] = {
    {1, 23508, 1, 23652, 9, kKindRadio},     {2, 23502, 0, 23639, kNoValueList, kKindNumber},
    {3, 23514, 1, 23655, 10, kKindRadio},    {4, 23518, 1, 23657, 11, kKindRadio},
    {5, 23520, 1, 23658, 12, kKindRadio},    {6, 23516, 1, 23656, 13, kKindRadio},
};

const SettingRow kPage3Rows[] = {
    {1, 23857, 0, 24095, kNoValueList, kKindNumber},
    {2, 23532, 1, 24096, 14, kKindRadio},
};

const DWORD kOnIsOne[] = {1, 0};
const DWORD kOnIsZero[] = {0, 1};

}  // namespace

const PageLayout kPages[3] = {
    {kIddPage1, 3, kPage1Rows, 11, 23501, "CRDS_GENERAL_TAB1"},
    {kIddPage2, 41, kPage2Rows, 6, 23502, "CRDS_GENERAL_TAB2"},
    {kIddPage3, 42, kPage3Rows, 2, 23857, "CRDS_GENERAL_TAB3"},
};

const tagINITDATA kValueLists[kValueListCount] = {
    {kOnIsOne, 2},  {kOnIsZero, 2}, {kOnIsZero, 2}, {kOnIsZero, 2}, {kOnIsZero, 2},
    {kOnIsZero, 2}, {kOnIsZero, 2}, {kOnIsZero, 2}, {kOnIsZero, 2}, {kOnIsOne, 2},
    {kOnIsZero, 2}, {kOnIsZero, 2}, {kOnIsZero, 2}, {kOnIsZero, 2}, {kOnIsZero, 2},
};

const char* const kSettingNames[3][11] = {
    {"machine-no", "subtotal", "key-sound", "multiply-order", "rounding", "zero-key", "break-key", "total-line",
     "refund", "link-plu", "scan-digits"},
    {"reset-no", "reset-value", "ej-erase", "ej-sd-x", "ej-sd-z", "keep-receipt-no"},
    {"backlight", "customer-display"},
};

}  // namespace kw53bs
