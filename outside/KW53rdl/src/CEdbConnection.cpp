#include "KW53rdl/CEdbConnection.h"

#include <sqlite3.h>

#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "KW53rdl/CBasePath.h"
#include "KW53rdl/CEdbTransaction.h"
#include "platform/filesystem.h"
#include "platform/wholefile.h"
#include "platform/winfile.h"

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
    ");"
    "INSERT INTO setting (key, value) VALUES ('active_user_no', 1);";

// SQLite's word for a file that is no database, or no longer a whole one.
bool IsNotADatabase(int nExtendedCode) {
    // Extended codes keep the primary code in the low byte: 267 (SQLITE_CORRUPT_VTAB) & 0xFF is
    // 11, SQLITE_CORRUPT.
    const int nCode = nExtendedCode & 0xFF;
    return nCode == SQLITE_NOTADB || nCode == SQLITE_CORRUPT;
}

// A name beside the database for building a new one, so that the database
// itself appears whole or not at all. Empty when it would not fit a path.
std::string NewDatabaseName(const std::string& strPath) {
    // The random part keeps two processes that build at the same time from sharing one side file.
    std::random_device random;
    char szSuffix[16];
    std::snprintf(szSuffix, sizeof szSuffix, ".new%06x", static_cast<unsigned>(random() & 0xFFFFFF));
    const std::string strNew = strPath + szSuffix;
    // Strictly less, to leave room for the terminating zero in a path buffer.
    return strNew.size() < static_cast<std::size_t>(KW53_PATH_BUFFER) ? strNew : std::string();
}

// The same file as when it was opened: not replaced, not written meanwhile.
bool SameFile(const plat::FileStat& a, const plat::FileStat& b) {
    return a.nSize == b.nSize && a.nMtimeNs == b.nMtimeNs && a.nCtimeNs == b.nCtimeNs;
}

// Connections this thread closed, kept for its next open of the same file:
// one command looks the store and its model up two dozen times, and every
// new connection opens the file again and reads and parses its schema. A
// kept one holds no lock. It is taken again only by the process that opened
// it (a forked child makes its own) and only while the file is unchanged;
// anything else opens anew, as before.
class CKeptConnections {
public:
    ~CKeptConnections() {
        for (const KEPT& kept : m_kept) {
            if (kept.nPid == ::getpid()) sqlite3_close_v2(kept.pDb);
        }
    }

    sqlite3* Take(const std::string& strPath, int nFlags, const plat::FileStat& st) {
        for (std::size_t i = 0; i < m_kept.size(); ++i) {
            const KEPT kept = m_kept[i];
            if (kept.strPath != strPath || kept.nFlags != nFlags) continue;
            m_kept.erase(m_kept.begin() + static_cast<std::ptrdiff_t>(i));
            if (kept.nPid != ::getpid()) return nullptr;
            if (SameFile(kept.st, st)) return kept.pDb;
            sqlite3_close_v2(kept.pDb);
            return nullptr;
        }
        return nullptr;
    }

    void Keep(const std::string& strPath, int nFlags, const plat::FileStat& st, sqlite3* pDb) {
        if (m_kept.size() >= kMaxKept) {
            if (m_kept.front().nPid == ::getpid()) sqlite3_close_v2(m_kept.front().pDb);
            m_kept.erase(m_kept.begin());
        }
        m_kept.push_back(KEPT{strPath, nFlags, st, pDb, ::getpid()});
    }

private:
    struct KEPT {
        std::string strPath;
        int nFlags = 0;
        plat::FileStat st;
        sqlite3* pDb = nullptr;
        pid_t nPid = 0;
    };
    // A read-only and a writable connection of a root or two.
    static constexpr std::size_t kMaxKept = 4;
    std::vector<KEPT> m_kept;
};

thread_local CKeptConnections t_kept;

}  // namespace

CEdbConnection::~CEdbConnection() { Close(); }

void CEdbConnection::Close() {
    if (!m_pDb) return;
    // Kept only when idle and nothing was written through it: after a write
    // the file no longer has the size and times it was found with.
    const bool bKeep = m_nKeepFlags != 0 && sqlite3_get_autocommit(m_pDb) != 0 &&
                       sqlite3_next_stmt(m_pDb, nullptr) == nullptr &&
                       sqlite3_total_changes64(m_pDb) == m_nChangesAtOpen;
    if (bKeep) t_kept.Keep(m_strPath, m_nKeepFlags, m_stOpened, m_pDb);
    else sqlite3_close_v2(m_pDb);
    m_pDb = nullptr;
    m_nKeepFlags = 0;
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
    m_strPath = pszPath ? pszPath : "";
    // SQLite opens any file lazily and takes an empty one for a new
    // database, laying a schema into it on the first write: look first.
    plat::FileStat st;
    const DWORD dwStat = plat::CurrentFileSystem().Stat(m_strPath.c_str(), &st);
    if (dwStat == ERROR_SUCCESS && !st.bDirectory && !st.bOther && st.nSize == 0) {
        m_strError = NotAStoreDatabase();
        return false;
    }
    if (mode == Create && (dwStat == ERROR_FILE_NOT_FOUND || dwStat == ERROR_PATH_NOT_FOUND)) {
        if (!CreateNew()) return false;
        // Made now, or by another process meanwhile: open what is there.
        const bool bCreated = m_bCreated;
        if (!OpenExisting(ReadWrite, nullptr)) return false;
        m_bCreated = bCreated;
        return true;
    }
    return OpenExisting(mode == Create ? ReadWrite : mode, dwStat == ERROR_SUCCESS ? &st : nullptr);
}

CString CEdbConnection::NotAStoreDatabase() const {
    CString str;
    str.Format("%s is not a store database.", m_strPath.c_str());
    return str;
}

CString CEdbConnection::SqliteError(const char* pszWhat) const {
    // A damaged or foreign file gets the same message wherever it shows, at the open or in a later
    // statement.
    if (m_pDb && IsNotADatabase(sqlite3_extended_errcode(m_pDb))) return NotAStoreDatabase();
    CString str;
    str.Format("%s: %s", pszWhat, m_pDb ? sqlite3_errmsg(m_pDb) : "out of memory");
    return str;
}

bool CEdbConnection::OpenSqlite(const char* pszPath, int nFlags) {
    sqlite3* pDb = nullptr;
    // On failure SQLite normally still returns a handle, which holds the message. So the text is
    // formatted before the handle is closed, and m_pDb is set only on success. SQLITE_OPEN_NOMUTEX
    // means that two threads must not use this connection at once.
    if (sqlite3_open_v2(pszPath, &pDb, nFlags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        const char* pszWhy = pDb ? sqlite3_errmsg(pDb) : "out of memory";
        if (nFlags & SQLITE_OPEN_CREATE) {
            m_strError.Format("The store database %s could not be made (%s).", m_strPath.c_str(), pszWhy);
        } else {
            m_strError.Format("The store database %s could not be opened (%s). Run \"kw53 init\" to make it.",
                              m_strPath.c_str(), pszWhy);
        }
        sqlite3_close_v2(pDb);
        return false;
    }
    m_pDb = pDb;
    sqlite3_extended_result_codes(m_pDb, 1);
    // Another kw53 may be writing; wait for it rather than fail at once.
    sqlite3_busy_timeout(m_pDb, 5000);
    // SQLite keeps this setting per connection and by default has it off. Without it a store row
    // could name a model that does not exist.
    if (!Exec("PRAGMA foreign_keys = ON")) {
        Close();
        return false;
    }
    return true;
}

// As SQLite opens lazily, this first read can fail on a file that OpenSqlite accepted; the caller
// then closes the connection.
bool CEdbConnection::ReadSchemaVersion(int* pnVersion) {
    CEdbStatement stmt(*this, "PRAGMA user_version");
    if (!stmt.Step()) return false;
    *pnVersion = static_cast<int>(stmt.ColumnInt(0));
    return true;
}

bool CEdbConnection::OpenExisting(OpenMode mode, const plat::FileStat* pStat) {
    const int nFlags = mode == ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    m_pDb = pStat ? t_kept.Take(m_strPath, nFlags, *pStat) : nullptr;
    if (!m_pDb && !OpenSqlite(m_strPath.c_str(), nFlags)) return false;
    int nVersion = 0;
    if (!ReadSchemaVersion(&nVersion)) {
        Close();
        return false;
    }
    if (nVersion == KW53_EDB_SCHEMA_VERSION) {
        // Only a connection to a store database as found is kept.
        if (pStat) {
            m_nKeepFlags = nFlags;
            m_stOpened = *pStat;
            m_nChangesAtOpen = sqlite3_total_changes64(m_pDb);
        }
        return true;
    }
    // Version 0 is an SQLite database that is not ours.
    if (nVersion == 0) {
        m_strError = NotAStoreDatabase();
    } else {
        m_strError.Format("The store database %s has schema version %d; this program reads version %d.",
                          m_strPath.c_str(), nVersion, KW53_EDB_SCHEMA_VERSION);
    }
    Close();
    return false;
}

// Lays the schema in the side file, closes it and moves it to the real name, so other processes
// never see a half-made database. True also when another process won the race; m_bCreated then
// stays false.
bool CEdbConnection::CreateNew() {
    const std::string strNew = NewDatabaseName(m_strPath);
    if (strNew.empty()) {
        m_strError.Format("The store database %s cannot be made: the path is too long.", m_strPath.c_str());
        return false;
    }
    const std::string strTarget = m_strPath;
    bool bOk = OpenSqlite(strNew.c_str(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) && LaySchema();
    // Closed before the move, so that SQLite has let go of the file under its side name. It also
    // ends the connection when the schema failed, and leaves m_strError alone.
    Close();
    // This counts on the move failing when the target exists; a move that replaced it would wipe
    // out a database another process had just made.
    if (bOk && !MoveFileA(strNew.c_str(), strTarget.c_str())) {
        const DWORD dwErr = ::GetLastError();
        // Another process made it first; theirs is as good as ours.
        if (dwErr != ERROR_ALREADY_EXISTS && dwErr != ERROR_FILE_EXISTS) {
            m_strError.Format("The store database %s could not be made: %s.", strTarget.c_str(),
                              plat::DescribeError(dwErr).c_str());
            bOk = false;
        }
    } else if (bOk) {
        m_bCreated = true;
    }
    // Runs on every outcome. After a successful move the side name is gone already; after a
    // failure or a lost race this clears the leftovers, with SQLite's rollback journal.
    DeleteFileA(strNew.c_str());
    DeleteFileA((strNew + "-journal").c_str());
    return bOk;
}

// Tables and version number go into one transaction, so a file cannot carry the version without
// its tables. On failure the destructor rolls back and keeps the message set here.
bool CEdbConnection::LaySchema() {
    CEdbTransaction transaction(*this);
    if (!transaction.IsActive()) return false;
    CString strVersion;
    strVersion.Format("PRAGMA user_version = %d", KW53_EDB_SCHEMA_VERSION);
    if (!Exec(kSchemaV1) || !Exec(strVersion) || !transaction.Commit()) {
        m_strError = "The store database schema could not be laid: " + m_strError;
        return false;
    }
    return true;
}

// Counts the rows of the latest INSERT, UPDATE or DELETE. CUserNo reads 0 after its insert as "no
// such store".
int CEdbConnection::GetChanges() const { return m_pDb ? sqlite3_changes(m_pDb) : 0; }

bool CEdbConnection::Exec(const char* pszSql) {
    if (!m_pDb) {
        m_strError = "The store database is not open.";
        return false;
    }
    char* pszError = nullptr;
    // Runs all statements in the text, such as the four of kSchemaV1, and stops at the first
    // failure. Those before it stay in effect unless a transaction surrounds them.
    if (sqlite3_exec(m_pDb, pszSql, nullptr, nullptr, &pszError) != SQLITE_OK) {
        if (IsNotADatabase(sqlite3_extended_errcode(m_pDb))) m_strError = NotAStoreDatabase();
        else m_strError.Format("Database error: %s", pszError ? pszError : sqlite3_errmsg(m_pDb));
        // The message was allocated by SQLite and must go back to it; null is allowed.
        sqlite3_free(pszError);
        return false;
    }
    return true;
}

// A failed prepare leaves the statement null and the reason in the connection. The other methods
// accept that, so a caller may bind at once and test only Step or Run.
CEdbStatement::CEdbStatement(CEdbConnection& db, const char* pszSql) : m_db(db) {
    if (!db.GetHandle()) {
        db.SetLastError("The store database is not open.");
        return;
    }
    if (sqlite3_prepare_v2(db.GetHandle(), pszSql, -1, &m_pStmt, nullptr) != SQLITE_OK) {
        db.SetLastError(db.SqliteError("Database error"));
        m_pStmt = nullptr;
    }
}

CEdbStatement::~CEdbStatement() { sqlite3_finalize(m_pStmt); }

// Parameter numbers start at 1, column numbers at 0.
CEdbStatement& CEdbStatement::BindInt(int nIndex, std::int64_t nValue) {
    if (m_pStmt) sqlite3_bind_int64(m_pStmt, nIndex, nValue);
    return *this;
}

CEdbStatement& CEdbStatement::BindText(int nIndex, const char* pszText) {
    // Null is bound as an empty text, not as SQL NULL; use BindNull for that. SQLITE_TRANSIENT
    // makes SQLite copy the text, so the caller's buffer need not live until Step.
    if (m_pStmt) sqlite3_bind_text(m_pStmt, nIndex, pszText ? pszText : "", -1, SQLITE_TRANSIENT);
    return *this;
}

CEdbStatement& CEdbStatement::BindNull(int nIndex) {
    if (m_pStmt) sqlite3_bind_null(m_pStmt, nIndex);
    return *this;
}

// False means either the end of the rows or an error; only the end sets m_bDone, which is how
// callers tell them apart. Once done it stays false, where another sqlite3_step could start the
// query over.
bool CEdbStatement::Step() {
    if (!m_pStmt || m_bDone) return false;
    const int nRc = sqlite3_step(m_pStmt);
    if (nRc == SQLITE_ROW) return true;
    if (nRc == SQLITE_DONE) {
        m_bDone = true;
    } else {
        m_db.SetLastError(m_db.SqliteError("Database error"));
    }
    return false;
}

// Steps past any rows to the end. True only when the statement finished, so an error or a failed
// prepare gives false.
bool CEdbStatement::Run() {
    while (Step()) {
    }
    return m_bDone;
}

// Valid only after Step returned true. An SQL NULL reads as 0, so ask ColumnIsNull where a column
// such as oes_model_no may be NULL.
std::int64_t CEdbStatement::ColumnInt(int nColumn) const {
    return m_pStmt ? sqlite3_column_int64(m_pStmt, nColumn) : 0;
}

// Ask this before reading the column as another type, since SQLite leaves the type undefined after
// a conversion.
bool CEdbStatement::ColumnIsNull(int nColumn) const {
    return !m_pStmt || sqlite3_column_type(m_pStmt, nColumn) == SQLITE_NULL;
}

std::string CEdbStatement::ColumnText(int nColumn) const {
    if (!m_pStmt) return std::string();
    const unsigned char* psz = sqlite3_column_text(m_pStmt, nColumn);
    // Taken after the text, because sqlite3_column_text may convert the value and this counts the
    // converted bytes.
    const int nBytes = sqlite3_column_bytes(m_pStmt, nColumn);
    return psz ? std::string(reinterpret_cast<const char*>(psz), static_cast<std::size_t>(nBytes)) : std::string();
}
