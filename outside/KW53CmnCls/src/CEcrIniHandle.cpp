/*
 * Loads a model's definition file and answers from it where a program item's value is kept and
 * which values are listed for it. SetIniFilePath has to succeed before GetPGMItemFindData or
 * GetPGMItemValueList can find an item. The two folder setters only store their path and touch no
 * file.
 */
#include "KW53CmnCls/CEcrIniHandle.h"

#include "KW53ini/CKW53iniDefinition.h"

CEcrIniHandle::CEcrIniHandle() = default;
CEcrIniHandle::CEcrIniHandle(const CEcrIniHandle& other) = default;
CEcrIniHandle& CEcrIniHandle::operator=(const CEcrIniHandle& other) = default;
CEcrIniHandle::~CEcrIniHandle() = default;

int CEcrIniHandle::SetIniFilePath(CString definitionFile) {
    m_strIniFilePath = definitionFile;
    // The old definition is dropped before the load, so a failed load leaves none at all instead
    // of the previous model's items under the new path.
    m_pDefinition.reset();
    std::shared_ptr<CKW53iniDefinition> pDefinition;
    try {
        pDefinition = std::make_shared<CKW53iniDefinition>();
    } catch (...) {
        m_strError = "out of memory";
        return 0;
    }
    if (!pDefinition->Load(definitionFile)) {
        m_strError = pDefinition->GetErrorText().c_str();
        return 0;
    }
    m_pDefinition = std::move(pDefinition);
    return 1;
}

void CEcrIniHandle::SetPgmFilePath(CString folder) { m_strPgmFilePath = folder; }

void CEcrIniHandle::SetDefaultPgmFilePath(CString folder) { m_strDefaultPgmFilePath = folder; }

int CEcrIniHandle::GetPGMItemFindData(tagPGMITEMFINDDATA& locator, int fileNo, int itemNo, int /*mode*/) {
    locator = tagPGMITEMFINDDATA{};
    if (!m_pDefinition) {
        // A message left by a failed load is kept, as it says more than this one.
        if (m_strError.IsEmpty()) m_strError = "no definition file is set";
        return 0;
    }
    if (fileNo < 1 || itemNo < 1) {
        m_strError = "file and item numbers start at 1";
        return 0;
    }
    locator.nItemNo = itemNo;
    const CKW53iniDefinition::ItemDef* pItem = m_pDefinition->FindItem(fileNo, itemNo);
    if (pItem == nullptr) {
        // An item unknown to the model still returns 1, so the caller has to test nFound as well
        // as the result.
        locator.nFound = -1;
        return 1;
    }
    locator.nFound = fileNo;
    locator.nItemArg = itemNo;
    locator.nSetItemArg = itemNo;
    locator.nRecordNo = pItem->nRecordNo;
    locator.nFieldNo = pItem->nFieldNo;
    locator.nValueKind = pItem->nValueKind;
    locator.nWidth = pItem->nDigits;
    locator.nOffset = pItem->nOffset;
    locator.nLength = pItem->nLength;
    return 1;
}

int CEcrIniHandle::GetPGMItemValueList(int fileNo, int itemNo, DWORD* values, int maxCount) const {
    if (!m_pDefinition || values == nullptr || maxCount < 1) return 0;
    const CKW53iniDefinition::ItemDef* pItem = m_pDefinition->FindItem(fileNo, itemNo);
    if (pItem == nullptr) return 0;
    int count = 0;
    for (DWORD value : pItem->values) {
        // A longer list is cut at maxCount without an error.
        if (count == maxCount) break;
        values[count++] = value;
    }
    return count;
}
