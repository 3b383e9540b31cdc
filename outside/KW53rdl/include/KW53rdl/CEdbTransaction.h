// CEdbTransaction: one transaction on a store database connection, for the
// length of a scope.
//
// The constructor begins it (BEGIN IMMEDIATE: the write lock is taken at
// once, so a second writer waits for the first instead of failing halfway);
// the destructor rolls it back unless Commit() succeeded, so every way out
// of a change that does not reach its commit leaves the database as it was.
// The rollback keeps the connection's GetErrorText(): the reason of the
// failure stays readable. Not copyable; lives no longer than its connection.
#pragma once

#include "KW53rdl/KW53rdlExport.h"

class CEdbConnection;

class KW53RDL_API CEdbTransaction {
public:
    explicit CEdbTransaction(CEdbConnection& db);
    CEdbTransaction(const CEdbTransaction&) = delete;
    CEdbTransaction& operator=(const CEdbTransaction&) = delete;
    ~CEdbTransaction();

    // Whether the transaction began; when not, the connection says why.
    bool IsActive() const { return m_bActive; }
    // Commits. True when the changes are in the database; otherwise they are
    // rolled back when the guard goes (and the connection says why).
    bool Commit();

private:
    CEdbConnection& m_db;
    bool m_bActive = false;
};
