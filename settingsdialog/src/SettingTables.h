// The setting tables of the three pages and their value lists.
#pragma once

#include "KW53CmnCls/tagINITDATA.h"
#include "platform/wintypes.h"

namespace kw53bs {

enum { kKindRadio = 1, kKindNumber = 2, kKindList = 3, kKindNumber2 = 4 };
// Edit rows carry this list number; there are lists 0 to 14 only.
constexpr int kNoValueList = 15;
constexpr int kValueListCount = 15;

struct SettingRow {
    int nItemNo;
    int nControlId;
    int nGroupCount;  // further controls of the setting in its dialog group
    int nLabelId;
    int nValueList;
    int nKind;
};

struct PageLayout {
    unsigned nTemplateId;
    int nFileNo;
    const SettingRow* pRows;
    int nRows;
    int nEditId;  // the bound number edit
    const char* pszTabKey;
};

extern const PageLayout kPages[3];
extern const tagINITDATA kValueLists[kValueListCount];

// The name of each row, page by page in table order, for the host.
extern const char* const kSettingNames[3][11];

}  // namespace kw53bs
