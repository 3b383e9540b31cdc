#include "KW53rdl/CEdbTransaction.h"

#include "KW53rdl/CEdbConnection.h"

CEdbTransaction::CEdbTransaction(CEdbConnection& db) : m_db(db) { m_bActive = m_db.Exec("BEGIN IMMEDIATE"); }

CEdbTransaction::~CEdbTransaction() {
    if (!m_bActive) return;
    const CString strError = m_db.GetErrorText();
    m_db.Exec("ROLLBACK");
    m_db.SetLastError(strError);
}

bool CEdbTransaction::Commit() {
    if (!m_bActive) return false;
    // After a failed COMMIT m_bActive stays set, so the destructor still rolls back.
    if (!m_db.Exec("COMMIT")) return false;
    m_bActive = false;
    return true;
}
