/*
 * Holds numbered lists of DWORD values that start from a table and can be replaced by the values a
 * program item's definition gives. The getters check list and index, so a wrong number yields 0 or
 * -1, not a read past the end.
 */
#include "KW53CmnCls/CDataListBase.h"

#include "KW53CmnCls/CPgmHandle.h"

namespace {
// A radio setting shows two values; the definition may give up to 16.
constexpr int kMaxDefinitionValues = 16;
}  // namespace

CDataListBase::CDataListBase(int nLists, const tagINITDATA* pTable, int nCount) {
    if (nLists < 0) nLists = 0;
    m_lists.resize(static_cast<std::size_t>(nLists));
    for (int i = 0; pTable && i < nCount && i < nLists; ++i) {
        const tagINITDATA& entry = pTable[i];
        if (entry.pdwData && entry.nCount > 0) m_lists[i].assign(entry.pdwData, entry.pdwData + entry.nCount);
    }
    // GetPGMItemValueData goes back to this copy when OnDataChanged refuses new values.
    m_initial = m_lists;
}

CDataListBase::~CDataListBase() = default;

int CDataListBase::OnDataChanged(int /*nList*/) {
    return 0;
}

int CDataListBase::GetPGMItemValueData(int nList, int nFileNo, UINT nItem) {
    if (!m_pHandle || nList < 0 || nList >= static_cast<int>(m_lists.size())) return 0;
    DWORD values[kMaxDefinitionValues] = {};
    const int n = m_pHandle->GetPGMItemValueList(nFileNo, static_cast<int>(nItem), values, kMaxDefinitionValues);
    if (n < 1) return 0;
    m_lists[nList].assign(values, values + n);
    // The list already holds the new values here, so an override can read them with GetData. A
    // nonzero result restores the constructor's values, not those held just before the call.
    if (OnDataChanged(nList) != 0) {
        m_lists[nList] = m_initial[nList];
        return 0;
    }
    return 1;
}

DWORD CDataListBase::GetData(int nList, int nIndex) const {
    if (nIndex < 0 || nIndex >= GetDataCount(nList)) return 0;
    return m_lists[nList][nIndex];
}

int CDataListBase::GetDataItemIndex(int nList, DWORD dwValue) const {
    const int n = GetDataCount(nList);
    for (int i = 0; i < n; ++i) {
        if (m_lists[nList][i] == dwValue) return i;
    }
    return -1;
}

int CDataListBase::GetDataCount(int nList) const {
    if (nList < 0 || nList >= static_cast<int>(m_lists.size())) return 0;
    return static_cast<int>(m_lists[nList].size());
}
