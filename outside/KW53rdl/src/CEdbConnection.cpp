#include "KW53rdl/CEdbConnection.h"

#include <sqlite3.h>

#include "KW53rdl/CBasePath.h"

namespace {

// Version 1. A later version adds a step behind this one and raises
// KW53_EDB_SCHEMA_VERSION.
const char kSchemaV1[] =
    "CREATE TABLE model ("
    "  family INTEGER NOT NULL CHECK (family IN (0, 1)),"
    "  model_no INTEGER NOT NULL,"
    "  name TEXT NOT NULL CHECK (length(name) BETWEEN 1 AND 20),"
    "  indent_name TEXT NOT NULL CHECK (length(indent_name) BETWEEN 1 AND 20),"
    "  rm_code TEXT NOT NULL,"
    "  conv_flags INTEGER NOT NULL DEFAULT 0,"
    "  mcn_name TEXT NOT NULL DEFAULT '',"
    "  mcn_code TEXT NOT NULL CHECK (length(mcn_code) <= 10),"
    "  mcn_value INTEGER NOT NULL DEFAULT 0,"
    "  id_code INTEGER NOT NULL CHECK (id_code BETWEEN 0 AND 255),"
    "  convert_arabic INTEGER NOT NULL DEFAULT 0 CHECK (convert_arabic IN (0, 1)),"
    "  rtl_reading INTEGER NOT NULL DEFAULT 0 CHECK (rtl_reading IN (0, 1)),"
    "  PRIMARY KEY (family, model_no),"
    "  UNIQUE (family, name),"
    "  UNIQUE (family, indent_name),"
    "  UNIQUE (family, rm_code),"
    "  UNIQUE (family, id_code)"
    ");"
    "CREATE TABLE store ("
    "  store_no INTEGER PRIMARY KEY CHECK (store_no >= 1),"
    "  name TEXT NOT NULL,"
    "  reg_family INTEGER NOT NULL DEFAULT 1 CHECK (reg_family = 1),"
    "  reg_model_no INTEGER NOT NULL,"
    "  oes_family INTEGER NOT NULL DEFAULT 0 CHECK (oes_family = 0),"
    "  oes_model_no INTEGER,"
    "  FOREIGN KEY (reg_family, reg_model_no) REFERENCES model (family, model_no),"
    "  FOREIGN KEY (oes_family, oes_model_no) REFERENCES model (family, model_no)"
    ");"
    "CREATE TABLE setting ("
    "  key TEXT PRIMARY KEY,"
    "  value INTEGER NOT NULL"
    ");";

CString SqliteError(sqlite3* pDb, const char* pszWhat) {
    CString str;
    str.Format("%s: %s", pszWhat, pDb ? sqlite3_errmsg(pDb) : "out of memory");
    return str;
}

}  // namespace

CEdbConnection::~CEdbConnection() { Close(); }

void CEdbConnection::Close() {
    if (m_pDb) {
        sqlite3_close_v2(m_pDb);
        m_pDb = nullptr;
    }
}

bool CEdbConnection::Open(OpenMode mode) {
    char szPath[KW53_PATH_BUFFER];
    if (CBasePath::GetDatabaseFilePath(szPath) != 1) {
        m_strError = "The data root is too long for the database path.";
        return false;
    }
    return OpenPath(szPath, mode);
}

bool CEdbConnection::OpenPath(const char* pszPath, OpenMode mode) {
    Close();
    m_bCreated = false;
    m_strError.Empty();
    int nFlags = SQLITE_OPEN_NOMUTEX;
    switch (mode) {
    case ReadOnly: nFlags |= SQLITE_OPEN_READONLY; break;
    case ReadWrite: nFlags |= SQLITE_OPEN_READWRITE; break;
    case Create: nFlags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE; break;
    }
    sqlite3* pDb = nullptr;
    if (sqlite3_open_v2(pszPath, &pDb, nFlags, nullptr) != SQLITE_OK) {
        m_strError.Format("The store database %s could not be opened (%s). Run \"kw53 init\" to make it.", pszPath,
                          pDb ? sqlite3_errmsg(pDb) : "out of memory");
        sqlite3_close_v2(pDb);
        return false;
    }
    m_pDb = pDb;
    sqlite3_extended_result_codes(m_pDb, 1);
    // Another kw53 may be writing; wait for it rather than fail at once.
    sqlite3_busy_timeout(m_pDb, 5000);
    if (!Exec("PRAGMA foreign_keys = ON")) {
        Close();
        return false;
    }

    int nVersion = -1;
    {
        CEdbStatement stmt(*this, "PRAGMA user_version");
        if (stmt.Step()) nVersion = static_cast<int>(stmt.ColumnInt(0));
    }
    if (nVersion == 0 && mode == Create) {
        if (!LaySchema()) {
            Close();
            return false;
        }
        m_bCreated = true;
        return true;
    }
    if (nVersion != KW53_EDB_SCHEMA_VERSION) {
        if (nVersion < 0) {
            m_strError.Format("%s is not a store database.", pszPath);
        } else {
            m_strError.Format("The store database %s has schema version %d; this program reads version %d.", pszPath,
                              nVersion, KW53_EDB_SCHEMA_VERSION);
        }
        Close();
        return false;
    }
    return true;
}

bool CEdbConnection::LaySchema() {
    if (!Exec("BEGIN IMMEDIATE")) return false;
    // Checked again inside the transaction: two processes may create at once.
    int nVersion = -1;
    {
        CEdbStatement stmt(*this, "PRAGMA user_version");
        if (stmt.Step()) nVersion = static_cast<int>(stmt.ColumnInt(0));
    }
    if (nVersion == KW53_EDB_SCHEMA_VERSION) return Exec("COMMIT");
    CString strVersion;
    strVersion.Format("PRAGMA user_version = %d", KW53_EDB_SCHEMA_VERSION);
    if (nVersion != 0 || !Exec(kSchemaV1) || !Exec(strVersion) || !Exec("COMMIT")) {
        const CString strError = m_strError.IsEmpty() ? CString("The database is not empty.") : m_strError;
        Exec("ROLLBACK");
        m_strError = "The store database schema could not be laid: " + strError;
        return false;
    }
    return true;
}

int CEdbConnection::GetChanges() const { return m_pDb ? sqlite3_changes(m_pDb) : 0; }

bool CEdbConnection::Exec(const char* pszSql) {
    if (!m_pDb) {
        m_strError = "The store database is not open.";
        return false;
    }
    char* pszError = nullptr;
    if (sqlite3_exec(m_pDb, pszSql, nullptr, nullptr, &pszError) != SQLITE_OK) {
        m_strError.Format("Database error: %s", pszError ? pszError : sqlite3_errmsg(m_pDb));
        sqlite3_free(pszError);
        return false;
    }
    return true;
}

CEdbStatement::CEdbStatement(CEdbConnection& db, const char* pszSql) : m_db(db) {
    if (!db.GetHandle()) {
        db.SetLastError("The store database is not open.");
        return;
    }
    if (sqlite3_prepare_v2(db.GetHandle(), pszSql, -1, &m_pStmt, nullptr) != SQLITE_OK) {
        db.SetLastError(SqliteError(db.GetHandle(), "Database error"));
        m_pStmt = nullptr;
    }
}

CEdbStatement::~CEdbStatement() { sqlite3_finalize(m_pStmt); }

CEdbStatement& CEdbStatement::BindInt(int nIndex, std::int64_t nValue) {
    if (m_pStmt) sqlite3_bind_int64(m_pStmt, nIndex, nValue);
    return *this;
}

CEdbStatement& CEdbStatement::BindText(int nIndex, const char* pszText) {
    if (m_pStmt) sqlite3_bind_text(m_pStmt, nIndex, pszText ? pszText : "", -1, SQLITE_TRANSIENT);
    return *this;
}

CEdbStatement& CEdbStatement::BindNull(int nIndex) {
    if (m_pStmt) sqlite3_bind_null(m_pStmt, nIndex);
    return *this;
}

bool CEdbStatement::Step() {
    if (!m_pStmt || m_bDone) return false;
    const int nRc = sqlite3_step(m_pStmt);
    if (nRc == SQLITE_ROW) return true;
    if (nRc == SQLITE_DONE) {
        m_bDone = true;
    } else {
        m_db.SetLastError(SqliteError(m_db.GetHandle(), "Database error"));
    }
    return false;
}

bool CEdbStatement::Run() {
    while (Step()) {
    }
    return m_bDone;
}

std::int64_t CEdbStatement::ColumnInt(int nColumn) const {
    return m_pStmt ? sqlite3_column_int64(m_pStmt, nColumn) : 0;
}

bool CEdbStatement::ColumnIsNull(int nColumn) const {
    return !m_pStmt || sqlite3_column_type(m_pStmt, nColumn) == SQLITE_NULL;
}

std::string CEdbStatement::ColumnText(int nColumn) const {
    if (!m_pStmt) return std::string();
    const unsigned char* psz = sqlite3_column_text(m_pStmt, nColumn);
    const int nBytes = sqlite3_column_bytes(m_pStmt, nColumn);
    return psz ? std::string(reinterpret_cast<const char*>(psz), static_cast<std::size_t>(nBytes)) : std::string();
}
