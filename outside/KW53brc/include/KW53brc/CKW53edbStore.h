// CKW53edbStore: reads store records from the store database.
//
// Callers may rely on: the record is zero-filled first; 1 and the record
// when the store exists, otherwise 0 and the record left zero-filled. After
// a 0, HasDatabaseError() tells "no such store" (false; GetErrorText says
// "Store N does not exist.") from "the database cannot be read" (true;
// GetErrorText names the file and why, e.g. "<path> is not a store
// database.").
#pragma once

#include "KW53brc/KW53brcExport.h"
#include "KW53brc/STORE_EDB.h"
#include "platform/cstring.h"

class KW53BRC_API CKW53edbStore {
public:
    int GetStoreFromStoreNo(int nStoreNo, STORE_EDB* pStore);

    const CString& GetErrorText() const { return m_strError; }
    // True when the last lookup failed because the database is missing,
    // damaged or unreadable; false after a success or a store not found.
    bool HasDatabaseError() const { return m_bDatabaseError; }

private:
    CString m_strError;
    bool m_bDatabaseError = false;
};
