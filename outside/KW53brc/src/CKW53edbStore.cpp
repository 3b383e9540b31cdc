/*
 * Looks up one store row by its number over a read-only connection and fills the caller's record,
 * keeping an error text and a flag that tells an unknown store from a failing database.
 */
#include "KW53brc/CKW53edbStore.h"

#include <cstring>

#include "KW53rdl/CEdbConnection.h"
#include "platform/boundedcopy.h"

int CKW53edbStore::GetStoreFromStoreNo(int nStoreNo, STORE_EDB* pStore) {
    if (pStore == nullptr) return 0;
    std::memset(pStore, 0, sizeof *pStore);
    m_strError.Empty();
    m_bDatabaseError = false;
    CEdbConnection db;
    if (!db.Open(CEdbConnection::ReadOnly)) {
        m_strError = db.GetErrorText();
        m_bDatabaseError = true;
        return 0;
    }
    CEdbStatement stmt(db, "SELECT store_no, name, reg_model_no, oes_model_no FROM store WHERE store_no = ?1");
    stmt.BindInt(1, nStoreNo);
    if (!stmt.Step()) {
        // A statement that ends without a row means an unknown number, so the database flag stays
        // false.
        if (stmt.IsDone()) {
            m_strError.Format("Store %d does not exist.", nStoreNo);
        } else {
            m_strError = db.GetErrorText();
            m_bDatabaseError = true;
        }
        return 0;
    }
    pStore->nStoreNo = static_cast<std::int32_t>(stmt.ColumnInt(0));
    (void)plat::CopyCutting(pStore->szStoreName, stmt.ColumnText(1));
    pStore->nRegModelNo = static_cast<std::int32_t>(stmt.ColumnInt(2));
    // NULL reads as 0, the value SelectStore skips.
    pStore->nOesModelNo = stmt.ColumnIsNull(3) ? 0 : static_cast<std::int32_t>(stmt.ColumnInt(3));
    return 1;
}
