#include "KW53rdl/CUserNo.h"

#include "KW53rdl/CEdbConnection.h"

namespace {

// The value of a setting; nDefault when the setting is missing.
bool ReadSetting(CEdbConnection& db, const char* pszKey, long long nDefault, long long* pnValue) {
    CEdbStatement stmt(db, "SELECT value FROM setting WHERE key = ?1");
    stmt.BindText(1, pszKey);
    if (stmt.Step()) {
        *pnValue = stmt.ColumnInt(0);
        return true;
    }
    *pnValue = nDefault;
    return stmt.IsDone();
}

// The active store when it still exists in the store table, else 0.
int ActiveStore(CEdbConnection& db) {
    CEdbStatement stmt(db,
                       "SELECT s.store_no FROM setting AS t JOIN store AS s ON s.store_no = t.value "
                       "WHERE t.key = 'active_store_no'");
    return stmt.Step() ? static_cast<int>(stmt.ColumnInt(0)) : 0;
}

}  // namespace

int CUserNo::GetActiveStoreNo(int* pnStoreNo) { return GetActiveUser(nullptr, pnStoreNo, nullptr); }

int CUserNo::GetActiveUser(int* pnUserNo, int* pnStoreNo, int* pnLevel) {
    int nStoreNo = 0;
    long long nUserNo = 1;
    CEdbConnection db;
    if (db.Open(CEdbConnection::ReadOnly)) {
        nStoreNo = ActiveStore(db);
        ReadSetting(db, "active_user_no", 1, &nUserNo);
        if (nStoreNo < 1) m_strError = "No store is active. Choose one with \"kw53 store use\".";
    } else {
        m_strError = db.GetLastError();
    }
    if (pnUserNo) *pnUserNo = static_cast<int>(nUserNo);
    if (pnStoreNo) *pnStoreNo = nStoreNo;
    if (pnLevel) *pnLevel = 0;
    return nStoreNo >= 1 ? 1 : 0;
}

int CUserNo::SetActiveStoreNo(int nStoreNo) {
    CEdbConnection db;
    if (!db.Open(CEdbConnection::ReadWrite)) {
        m_strError = db.GetLastError();
        return 0;
    }
    // One statement: the setting changes only when the store exists.
    CEdbStatement stmt(db,
                       "INSERT INTO setting (key, value) SELECT 'active_store_no', store_no FROM store "
                       "WHERE store_no = ?1 ON CONFLICT (key) DO UPDATE SET value = excluded.value");
    stmt.BindInt(1, nStoreNo);
    if (!stmt.Run()) {
        m_strError = db.GetLastError();
        return 0;
    }
    if (db.GetChanges() == 0) {
        m_strError.Format("Store %d does not exist.", nStoreNo);
        return 0;
    }
    return 1;
}
