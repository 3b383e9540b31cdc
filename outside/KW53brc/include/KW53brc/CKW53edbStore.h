// CKW53edbStore: reads store records from the store database.
//
// Callers may rely on: the record is zero-filled first; 1 and the record
// when the store exists, otherwise 0 and the record left zero-filled.
#pragma once

#include "KW53brc/KW53brcExport.h"
#include "KW53brc/STORE_EDB.h"
#include "platform/cstring.h"

class KW53BRC_API CKW53edbStore {
public:
    int GetStoreFromStoreNo(int nStoreNo, STORE_EDB* pStore);

    const CString& GetLastError() const { return m_strError; }

private:
    CString m_strError;
};
