/*
 * Checks the store database through the classes that read it: the active store setting, machine
 * lookups, transactions and what happens when the file changes on disk. The fixture fills a new
 * database below a temporary data root, then closes it, so the tests start from the same three
 * models and two stores. They then work through their own connections or through CUserNo and
 * CMdlInfo. Those objects are often created afresh, so that an answer has to come from the
 * database and not from the object that wrote it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "KW53rdl/CEdbConnection.h"
#include "KW53rdl/CEdbTransaction.h"
#include "KW53rdl/CMdlInfo.h"
#include "KW53rdl/CUserNo.h"
#include "TempRoot.h"

namespace {

// Lays a small database directly: the setup API lives a library higher.
class StoreStateTest : public TempRootTest {
protected:
    // The base SetUp must run first: Open takes no path, and the data root set there decides where
    // the database is created.
    void SetUp() override {
        TempRootTest::SetUp();
        CEdbConnection db;
        ASSERT_TRUE(db.Open(CEdbConnection::Create)) << db.GetErrorText().GetString();
        // Shows that the rows below go into a new file, not into one left by an earlier run.
        ASSERT_TRUE(db.WasCreated());
        // Models come before stores because a store row refers to its model by foreign key. RM100
        // and ID 65 occur in both families on purpose, and only model 102 carries the 1 flags that
        // the conversion getters are tested for.
        const char* const rows[] = {
            "INSERT INTO model VALUES (1, 101, 'DEMO-REG', 'KW-REG100', 'RM100', 0, 'Register', 'R100', 7, 65, 0, 0)",
            "INSERT INTO model VALUES (1, 102, 'DEMO-REG-AR', 'KW-REG100AR', 'RM100A', 1, 'Register AR', 'R100A', 8, "
            "66, 1, 1)",
            "INSERT INTO model VALUES (0, 201, 'DEMO-OES', 'KW-OES10', 'RM100', 0, 'Order entry', 'O10', 9, 65, 0, 0)",
            "INSERT INTO store VALUES (1, 'Main', 1, 101, 0, 201)",
            "INSERT INTO store VALUES (2, 'Souk', 1, 102, 0, NULL)",
        };
        for (const char* pszSql : rows) ASSERT_TRUE(db.Exec(pszSql)) << db.GetErrorText().GetString();
    }

    // Writes the setting without the check in SetActiveStoreNo, so it can name a store that does
    // not exist. A failed ASSERT here leaves only this helper; the calling test goes on.
    void SetActiveRaw(int nStoreNo) {
        CEdbConnection db;
        ASSERT_TRUE(db.Open(CEdbConnection::ReadWrite));
        CEdbStatement stmt(db, "INSERT OR REPLACE INTO setting (key, value) VALUES ('active_store_no', ?1)");
        stmt.BindInt(1, nStoreNo);
        ASSERT_TRUE(stmt.Run());
    }
};

TEST_F(StoreStateTest, ActiveStoreIsKeptInTheDatabase) {
    CUserNo user;
    // Starts at a value no store has, so the 0 below must have been written by the call.
    int nStoreNo = -5;
    EXPECT_EQ(user.GetActiveStoreNo(&nStoreNo), 0);  // none chosen yet
    EXPECT_EQ(nStoreNo, 0);

    EXPECT_EQ(user.SetActiveStoreNo(2), 1);
    EXPECT_EQ(CUserNo().GetActiveStoreNo(&nStoreNo), 1);
    EXPECT_EQ(nStoreNo, 2);

    // An unknown store is refused and the active one stays.
    EXPECT_EQ(user.SetActiveStoreNo(9), 0);
    EXPECT_FALSE(user.GetErrorText().IsEmpty());
    int nUserNo = 0, nLevel = -1;
    // Cleared, and nLevel set to -1, so that the values expected below cannot be left over from
    // earlier calls.
    nStoreNo = 0;
    EXPECT_EQ(CUserNo().GetActiveUser(&nUserNo, &nStoreNo, &nLevel), 1);
    EXPECT_EQ(nStoreNo, 2);
    EXPECT_EQ(nUserNo, 1);
    EXPECT_EQ(nLevel, 0);

    // A setting that names a store that no longer exists means no store.
    SetActiveRaw(77);
    EXPECT_EQ(CUserNo().GetActiveStoreNo(&nStoreNo), 0);
    EXPECT_EQ(nStoreNo, 0);
}

// The data root is process-wide and no fixture restores it here. The checks are EXPECT, not
// ASSERT, so a failure still reaches the reset on the last line.
TEST(StoreStateNoDatabase, NoDatabaseMeansNoStoreAndNoMachine) {
    CBasePath::SetDataRoot("/nonexistent/kw53-root");
    CUserNo user;
    int nStoreNo = 3;
    EXPECT_EQ(user.GetActiveStoreNo(&nStoreNo), 0);
    EXPECT_EQ(nStoreNo, 0);
    EXPECT_EQ(user.SetActiveStoreNo(1), 0);
    EXPECT_FALSE(user.GetErrorText().IsEmpty());
    CMdlInfo info;
    Machine_Information mi;
    EXPECT_EQ(info.GetMcnInfoForModelNo(1, 101, &mi), 0);
    EXPECT_EQ(info.GetFileCommConv(), 0u);
    EXPECT_EQ(info.GetConvertArabic(), 0);
    CBasePath::SetDataRoot(nullptr);
}

TEST_F(StoreStateTest, MachineLookupsByEveryKeyAndFamily) {
    struct LookupCase {
        const char* pszName;
        int nFamily;
        int nBy;  // 0 name, 1 model number, 2 ID code, 3 RM code
        const char* pszKey;
        int nKey;
        int nExpectedModelNo;  // 0: not found
    } const cases[] = {
        {"name reg", 1, 0, "KW-REG100", 0, 101},
        {"name oes", 0, 0, "KW-OES10", 0, 201},
        {"name wrong family", 0, 0, "KW-REG100", 0, 0},
        {"name is not the model name", 1, 0, "DEMO-REG", 0, 0},
        {"name quoted sql", 1, 0, "x' OR '1'='1", 0, 0},
        {"number reg", 1, 1, nullptr, 102, 102},
        {"number oes", 0, 1, nullptr, 201, 201},
        {"number wrong family", 1, 1, nullptr, 201, 0},
        {"id reg", 1, 2, nullptr, 66, 102},
        {"id oes shares the byte", 0, 2, nullptr, 65, 201},
        {"id unknown", 1, 2, nullptr, 200, 0},
        {"rm reg", 1, 3, "RM100", 0, 101},
        {"rm oes", 0, 3, "RM100", 0, 201},
        {"rm unknown", 0, 3, "RM100A", 0, 0},
    };
    // A new CMdlInfo and result for each case, so a machine found by one case cannot answer the
    // next. For example, ID 65 with family 0 must give 201, although register 101 has the same ID.
    for (const LookupCase& c : cases) {
        CMdlInfo info;
        Machine_Information mi;
        int nResult = 0;
        switch (c.nBy) {
        case 0: nResult = info.GetMcnInfoForIndentName(c.nFamily, c.pszKey, &mi); break;
        case 1: nResult = info.GetMcnInfoForModelNo(c.nFamily, c.nKey, &mi); break;
        case 2: nResult = info.GetMcnInfoForIDCode(c.nFamily, static_cast<unsigned char>(c.nKey), &mi); break;
        default: nResult = info.GetMcnInfoForRmCode(c.nFamily, c.pszKey, &mi); break;
        }
        EXPECT_EQ(nResult != 0, c.nExpectedModelNo != 0) << c.pszName;
        EXPECT_EQ(mi.modelNo, c.nExpectedModelNo) << c.pszName;  // untouched (0) when not found
    }

    CMdlInfo info;
    Machine_Information mi;
    // Row 102 is used because its values differ from those of the other rows, so a mixed-up row
    // would show.
    ASSERT_EQ(info.GetMcnInfoForModelNo(1, 102, &mi), 1);
    EXPECT_STREQ(mi.indentName, "KW-REG100AR");
    EXPECT_STREQ(mi.rmCode, "RM100A");
    EXPECT_EQ(mi.convFlags, 1u);
    EXPECT_STREQ(mi.mcnName, "Register AR");
    EXPECT_STREQ(mi.mcnCode, "R100A");
    EXPECT_EQ(mi.mcnValue, 8);
    EXPECT_EQ(mi.idCode, 66);
}

TEST_F(StoreStateTest, CurrentModelIsTheLastLookupElseTheActiveStoresRegister) {
    CMdlInfo info;
    EXPECT_EQ(info.GetFileCommConv(), 0u);  // no active store, no lookup
    EXPECT_EQ(info.GetConvertArabic(), 0);

    ASSERT_EQ(CUserNo().SetActiveStoreNo(2), 1);
    // The same object answered 0 before the store was chosen, so the active store must be looked
    // up at the call and the earlier answer not kept.
    EXPECT_EQ(info.GetFileCommConv(), 1u);
    EXPECT_EQ(info.GetConvertArabic(), 1);
    EXPECT_EQ(info.GetArabicRTLReading(), 1);

    Machine_Information mi;
    ASSERT_EQ(info.GetMcnInfoForIndentName(0, "KW-OES10", &mi), 1);
    EXPECT_EQ(info.GetFileCommConv(), 0u);
    EXPECT_EQ(info.GetConvertArabic(), 0);
    EXPECT_EQ(info.GetArabicRTLReading(), 0);
    // A failed lookup keeps the machine found before.
    EXPECT_EQ(info.GetMcnInfoForModelNo(1, 999, &mi), 0);
    // Store 2 is still active and its register 102 would give 1, so 0 shows that model 201 is
    // still the current one.
    EXPECT_EQ(info.GetConvertArabic(), 0);

    ASSERT_EQ(CUserNo().SetActiveStoreNo(1), 1);
    EXPECT_EQ(CMdlInfo().GetConvertArabic(), 0);
}

// Returns -1 when the query gives no row, which no real count can equal.
int StoreCount(CEdbConnection& db) {
    CEdbStatement stmt(db, "SELECT count(*) FROM store");
    return stmt.Step() ? static_cast<int>(stmt.ColumnInt(0)) : -1;
}

TEST_F(StoreStateTest, TransactionsRollBackUnlessCommitted) {
    CEdbConnection db;
    ASSERT_TRUE(db.Open(CEdbConnection::ReadWrite));
    {
        CEdbTransaction transaction(db);
        ASSERT_TRUE(transaction.IsActive());
        ASSERT_TRUE(db.Exec("INSERT INTO store VALUES (3, 'Left', 1, 101, 0, NULL)"));
    }  // no commit: gone
    // The inner block has ended, so the transaction's destructor has run before the two fixture
    // stores are counted.
    EXPECT_EQ(StoreCount(db), 2);
    {
        // A commit that fails (a foreign key checked only at the end) is
        // rolled back, and its reason stays readable.
        CEdbTransaction transaction(db);
        // SQLite drops this setting at each commit or rollback, so it belongs inside the
        // transaction. With it the insert succeeds and the missing model 999 is noticed only by
        // Commit.
        ASSERT_TRUE(db.Exec("PRAGMA defer_foreign_keys = ON"));
        ASSERT_TRUE(db.Exec("INSERT INTO store VALUES (4, 'Bad', 1, 999, 0, NULL)"));
        EXPECT_FALSE(transaction.Commit());
        EXPECT_NE(std::string(db.GetErrorText()).find("FOREIGN KEY"), std::string::npos) << db.GetErrorText().GetString();
    }
    // Asked again after the destructor, which must not replace the error text either.
    EXPECT_NE(std::string(db.GetErrorText()).find("FOREIGN KEY"), std::string::npos) << db.GetErrorText().GetString();
    EXPECT_EQ(StoreCount(db), 2);
    {
        CEdbTransaction transaction(db);
        ASSERT_TRUE(transaction.IsActive()) << "the failed one must not stay open";
        ASSERT_TRUE(db.Exec("INSERT INTO store VALUES (5, 'Kept', 1, 101, 0, NULL)"));
        EXPECT_TRUE(transaction.Commit());
    }
    // The two fixture stores and store 5; stores 3 and 4 were rolled back.
    EXPECT_EQ(StoreCount(db), 3);
}

TEST_F(StoreStateTest, SchemaVersionIsChecked) {
    {
        // The version number is kept in the file, so it outlasts this connection, which closes
        // with the block.
        CEdbConnection db;
        ASSERT_TRUE(db.Open(CEdbConnection::ReadWrite));
        ASSERT_TRUE(db.Exec("PRAGMA user_version = 99"));
    }
    CEdbConnection db;
    EXPECT_FALSE(db.Open(CEdbConnection::ReadOnly));
    EXPECT_NE(std::string(db.GetErrorText()).find("version 99"), std::string::npos) << db.GetErrorText().GetString();
    // Create mode must also refuse an existing database with another version, not set it up anew.
    EXPECT_FALSE(db.Open(CEdbConnection::Create));

    WriteFile("junk.db", "this is not a database, only some text that is long enough to be looked at");
    EXPECT_FALSE(db.OpenPath(Path("junk.db").c_str(), CEdbConnection::Create));
}

// The connection a lookup leaves behind for the next one must never stand
// for a file that was replaced or removed since.
TEST_F(StoreStateTest, EveryOpenMeetsTheDatabaseAsItIsNow) {
    CUserNo user;
    ASSERT_EQ(user.SetActiveStoreNo(2), 1);
    int nStoreNo = 0;
    ASSERT_EQ(CUserNo().GetActiveStoreNo(&nStoreNo), 1);
    ASSERT_EQ(nStoreNo, 2);

    // Another database renamed over it, its active store 1.
    std::string strPath;
    {
        CEdbConnection db;
        ASSERT_TRUE(db.Open(CEdbConnection::ReadOnly));
        strPath = db.GetPath();
    }
    {
        // This connection closes with its block, before the file is renamed.
        CEdbConnection other;
        ASSERT_TRUE(other.OpenPath((strPath + ".other").c_str(), CEdbConnection::Create));
        ASSERT_TRUE(other.Exec("INSERT INTO model VALUES (1, 101, 'DEMO-REG', 'KW-REG100', 'RM100', 0, 'Register', "
                               "'R100', 7, 65, 0, 0); INSERT INTO store VALUES (1, 'Other', 1, 101, 0, NULL);"
                               "INSERT INTO setting (key, value) VALUES ('active_store_no', 1)"));
    }
    // The rename puts a different file under the same path. A connection still open on the old
    // file would go on answering store 2.
    std::filesystem::rename(strPath + ".other", strPath);
    ASSERT_EQ(CUserNo().GetActiveStoreNo(&nStoreNo), 1);
    EXPECT_EQ(nStoreNo, 1);

    // Text in its place, then nothing.
    WriteFile("kw53.db", "this is not a database, only some text that is long enough to be looked at");
    CEdbConnection db;
    EXPECT_FALSE(db.Open(CEdbConnection::ReadOnly));
    // The text was written over kw53.db in the data root, which must be the very path the
    // connection reported earlier.
    EXPECT_EQ(std::string(db.GetErrorText()), strPath + " is not a store database.");
    std::filesystem::remove(strPath);
    // Read-only mode must report the missing file, not create an empty database.
    EXPECT_FALSE(db.Open(CEdbConnection::ReadOnly));
    EXPECT_NE(std::string(db.GetErrorText()).find("could not be opened"), std::string::npos)
        << db.GetErrorText().GetString();
}

}  // namespace
