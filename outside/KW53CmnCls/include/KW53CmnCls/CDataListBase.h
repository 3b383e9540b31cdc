// CDataListBase: value lists, one per radio setting of a settings page.
//
// List n starts as a copy of entry n of the table given to the constructor
// (lists past the table's count start empty). GetPGMItemValueData may
// replace a list by the values that the model's definition gives for a
// program item. Positions count from 0.
//
// What callers may rely on:
// - GetData of a position outside the list (or of a list that does not
//   exist) is 0; callers that must tell it from a stored 0 ask
//   GetDataCount first.
// - GetDataItemIndex is -1 for a value the list does not hold.
// - Nothing here throws or reads past a list.
// Not copyable.
#pragma once

#include <vector>

#include "KW53CmnCls/KW53CmnClsExport.h"
#include "KW53CmnCls/tagINITDATA.h"
#include "platform/wintypes.h"

class CPgmHandle;

class KW53CMNCLS_API CDataListBase {
public:
    CDataListBase(int nLists, const tagINITDATA* pTable, int nCount);
    CDataListBase(const CDataListBase&) = delete;
    CDataListBase& operator=(const CDataListBase&) = delete;
    virtual ~CDataListBase();

    // Called after list nList took values from the definition; a non-zero
    // result puts the table's values back.
    virtual int OnDataChanged(int nList);

    void SetPgmHandle(CPgmHandle* pHandle) { m_pHandle = pHandle; }
    // Takes list nList from the values the definition gives for item nItem
    // of program file nFileNo. 1 when it did; 0 when there is no handle, no
    // such list, or the definition gives no values (the list is unchanged).
    int GetPGMItemValueData(int nList, int nFileNo, UINT nItem);

    DWORD GetData(int nList, int nIndex) const;
    int GetDataItemIndex(int nList, DWORD dwValue) const;
    // Our addition: how many values list nList holds (0 for no such list).
    int GetDataCount(int nList) const;

private:
    std::vector<std::vector<DWORD>> m_lists;
    std::vector<std::vector<DWORD>> m_initial;
    CPgmHandle* m_pHandle = nullptr;
};
