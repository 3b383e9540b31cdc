#include "KW53rdl/CUserNo.h"

#include "KW53rdl/CEdbConnection.h"

namespace {

// The value of a setting; nDefault when the setting is missing. False when
// the database could not be read.
bool ReadSetting(CEdbConnection& db, const char* pszKey, long long nDefault, long long* pnValue) {
    CEdbStatement stmt(db, "SELECT value FROM setting WHERE key = ?1");
    stmt.BindText(1, pszKey);
    *pnValue = nDefault;
    if (stmt.Step()) {
        *pnValue = stmt.ColumnInt(0);
        return true;
    }
    return stmt.IsDone();
}

// The active store when it still exists in the store table, else 0. False
// when the database could not be read.
bool ReadActiveStore(CEdbConnection& db, int* pnStoreNo) {
    CEdbStatement stmt(db,
                       "SELECT s.store_no FROM setting AS t JOIN store AS s ON s.store_no = t.value "
                       "WHERE t.key = 'active_store_no'");
    *pnStoreNo = 0;
    if (stmt.Step()) {
        *pnStoreNo = static_cast<int>(stmt.ColumnInt(0));
        return true;
    }
    return stmt.IsDone();
}

}  // namespace

// Notes the database's reason; false, so it can end a chain of reads.
bool CUserNo::DatabaseFailed(const CEdbConnection& db) {
    m_strError = db.GetErrorText();
    m_bDatabaseError = true;
    return false;
}

int CUserNo::GetActiveStoreNo(int* pnStoreNo) { return GetActiveUser(nullptr, pnStoreNo, nullptr); }

int CUserNo::GetActiveUser(int* pnUserNo, int* pnStoreNo, int* pnLevel) {
    m_strError.Empty();
    m_bDatabaseError = false;
    int nStoreNo = 0;
    long long nUserNo = 1;
    CEdbConnection db;
    const bool bRead = (db.Open(CEdbConnection::ReadOnly) || DatabaseFailed(db)) &&
                       (ReadActiveStore(db, &nStoreNo) || DatabaseFailed(db)) &&
                       (ReadSetting(db, "active_user_no", 1, &nUserNo) || DatabaseFailed(db));
    if (!bRead) {
        nStoreNo = 0;
        nUserNo = 1;
    } else if (nStoreNo < 1) {
        m_strError = "No store is active. Choose one with \"kw53 store use\".";
    }
    if (pnUserNo) *pnUserNo = static_cast<int>(nUserNo);
    if (pnStoreNo) *pnStoreNo = nStoreNo;
    if (pnLevel) *pnLevel = 0;
    return nStoreNo >= 1 ? 1 : 0;
}

int CUserNo::SetActiveStoreNo(int nStoreNo) {
    m_strError.Empty();
    m_bDatabaseError = false;
    CEdbConnection db;
    if (!db.Open(CEdbConnection::ReadWrite)) {
        DatabaseFailed(db);
        return 0;
    }
    // One statement: the setting changes only when the store exists.
    CEdbStatement stmt(db,
                       "INSERT INTO setting (key, value) SELECT 'active_store_no', store_no FROM store "
                       "WHERE store_no = ?1 ON CONFLICT (key) DO UPDATE SET value = excluded.value");
    stmt.BindInt(1, nStoreNo);
    if (!stmt.Run()) {
        DatabaseFailed(db);
        return 0;
    }
    if (db.GetChanges() == 0) {
        m_strError.Format("Store %d does not exist.", nStoreNo);
        return 0;
    }
    return 1;
}
