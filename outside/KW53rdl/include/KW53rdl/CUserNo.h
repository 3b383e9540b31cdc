// CUserNo: the store and user the operator works with now.
//
// Both are kept in the store database of the data root (setting table), so
// they hold for every process that uses the same data root. Callers may
// rely on: a store number below 1 means "no active store" (no usable
// database, or none chosen yet), and the functions then return 0. After a
// 0, HasDatabaseError() tells "none chosen yet" or "store unknown" (false)
// from "the database is missing, damaged or unreadable" (true); GetErrorText
// says which, naming the file for the latter (e.g. "<path> is not a store
// database.").
#pragma once

#include "KW53rdl/KW53rdlExport.h"
#include "platform/cstring.h"

class CEdbConnection;

class KW53RDL_API CUserNo {
public:
    // 1 and the active store's number; 0 and *pnStoreNo = 0 when there is none.
    int GetActiveStoreNo(int* pnStoreNo);
    // *pnUserNo: the active user (1 unless another was set); *pnStoreNo: the
    // active store as GetActiveStoreNo gives it; *pnLevel: the user's level
    // (0: the one level there is). Any pointer may be null. 1 when a store is
    // active, else 0.
    int GetActiveUser(int* pnUserNo, int* pnStoreNo, int* pnLevel);

    // Our own addition for "kw53 store use": makes an existing store the
    // active one. 1 on success; 0 (store unknown, no database) with the
    // reason in GetErrorText().
    int SetActiveStoreNo(int nStoreNo);

    const CString& GetErrorText() const { return m_strError; }
    // True when the last call failed because the database could not be used.
    bool HasDatabaseError() const { return m_bDatabaseError; }

private:
    bool DatabaseFailed(const CEdbConnection& db);

    CString m_strError;
    bool m_bDatabaseError = false;
};
