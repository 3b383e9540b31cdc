/*
 * Hands the setting tables' value lists to CDataListBase and answers each change with 0.
 */
#include "CDataList.h"

#include "SettingTables.h"

namespace kw53bs {

CDataList::CDataList() : CDataListBase(kValueListCount, kValueLists, kValueListCount) {}

CDataList::~CDataList() = default;

int CDataList::OnDataChanged(int /*nList*/) {
    return 0;
}

}  // namespace kw53bs
