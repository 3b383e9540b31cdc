// CEdbConnection, CEdbStatement: the store and model database of the data
// root (<root>/kw53.db), shared by the base services and the store database
// library so that one place owns the schema.
//
// Schema (PRAGMA user_version 1, foreign keys on):
//   model   (family 0|1, model_no, name, indent_name, rm_code, conv_flags,
//            mcn_name, mcn_code, mcn_value, id_code 0..255, convert_arabic,
//            rtl_reading); key (family, model_no); name, indent_name,
//            rm_code and id_code unique per family.
//            family 1: register models, 0: order-entry models.
//   store   (store_no >= 1 key, name, reg_model_no -> register model,
//            oes_model_no -> order-entry model or NULL)
//   setting (key text, value integer): "active_store_no", "active_user_no".
//
// Every value reaches SQL through bound parameters. Nothing here throws;
// failures give false and a readable GetErrorText(). Not copyable: one
// connection per object, closed by the destructor.
//
// A file that is not a store database (an empty file, random bytes, a
// damaged database, another program's SQLite file) is never written to:
// every open and every statement that meets one fails with exactly
// "<path> is not a store database." as GetErrorText(). A new database is
// built beside its place and renamed into it, so <root>/kw53.db is either
// missing or a whole database with its schema; an empty kw53.db is thus
// never one of ours (it is refused, also by Create).
#pragma once

#include <cstdint>
#include <string>

#include "KW53rdl/KW53rdlExport.h"
#include "platform/cstring.h"
#include "platform/filesystem.h"

struct sqlite3;
struct sqlite3_stmt;

constexpr int KW53_EDB_SCHEMA_VERSION = 1;

class KW53RDL_API CEdbConnection {
public:
    enum OpenMode {
        ReadOnly,   // lookups: the database must exist with the current schema
        ReadWrite,  // changes: the same, writable
        Create,     // made when missing (see above), else checked as ReadWrite
    };

    CEdbConnection() = default;
    CEdbConnection(const CEdbConnection&) = delete;
    CEdbConnection& operator=(const CEdbConnection&) = delete;
    ~CEdbConnection();

    // Opens the database of the current data root (CBasePath).
    bool Open(OpenMode mode);
    // Opens the database at pszPath.
    bool OpenPath(const char* pszPath, OpenMode mode);
    void Close();
    bool IsOpen() const { return m_pDb != nullptr; }

    // Whether Open(Create) laid the schema (a new database).
    bool WasCreated() const { return m_bCreated; }

    // Runs statements without parameters (schema, transactions).
    bool Exec(const char* pszSql);

    // Rows changed by the last INSERT, UPDATE or DELETE.
    int GetChanges() const;

    sqlite3* GetHandle() const { return m_pDb; }
    // The path of the database last opened.
    const std::string& GetPath() const { return m_strPath; }
    const CString& GetErrorText() const { return m_strError; }
    void SetLastError(const CString& strError) { m_strError = strError; }
    // The message for the last failed SQLite call: "<what>: <SQLite's
    // words>", or the not-a-store-database message when SQLite found the
    // file is no database or a damaged one.
    CString SqliteError(const char* pszWhat) const;

private:
    CString NotAStoreDatabase() const;
    bool OpenSqlite(const char* pszPath, int nFlags);
    // pStat: the file as OpenPath found it; a connection opened with it
    // may be kept for the thread's next open of the same file.
    bool OpenExisting(OpenMode mode, const plat::FileStat* pStat);
    bool ReadSchemaVersion(int* pnVersion);
    // Builds a database with its schema beside m_strPath and renames it into
    // place; true also when another process put one there meanwhile.
    bool CreateNew();
    bool LaySchema();

    sqlite3* m_pDb = nullptr;
    // Set when Close may keep the connection for the next open (see
    // CEdbConnection.cpp): the file it was opened on, its flags, and the
    // rows changed through it so far.
    int m_nKeepFlags = 0;
    plat::FileStat m_stOpened;
    std::int64_t m_nChangesAtOpen = 0;
    bool m_bCreated = false;
    std::string m_strPath;
    CString m_strError;
};

// One prepared statement with bound parameters (1-based, as SQLite counts).
class KW53RDL_API CEdbStatement {
public:
    CEdbStatement(CEdbConnection& db, const char* pszSql);
    CEdbStatement(const CEdbStatement&) = delete;
    CEdbStatement& operator=(const CEdbStatement&) = delete;
    ~CEdbStatement();

    bool IsValid() const { return m_pStmt != nullptr; }
    CEdbStatement& BindInt(int nIndex, std::int64_t nValue);
    CEdbStatement& BindText(int nIndex, const char* pszText);
    CEdbStatement& BindNull(int nIndex);

    // Steps once: true while a row is there. Failure and the end both give
    // false; IsDone() tells them apart.
    bool Step();
    bool IsDone() const { return m_bDone; }
    // Runs a statement without rows: true when it finished.
    bool Run();

    std::int64_t ColumnInt(int nColumn) const;
    bool ColumnIsNull(int nColumn) const;
    std::string ColumnText(int nColumn) const;

private:
    CEdbConnection& m_db;
    sqlite3_stmt* m_pStmt = nullptr;
    bool m_bDone = false;
};
