// A kw53.db that is no store database: every lookup and every change says
// so in the same words, tells it apart from "not found", and never writes
// to the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "EdbTestRoot.h"
#include "KW53brc/CKW53edbModel.h"
#include "KW53brc/CKW53edbOesModel.h"
#include "KW53brc/CKW53edbSetup.h"
#include "KW53brc/CKW53edbStore.h"
#include "KW53brc/CSelectStore.h"
#include "KW53rdl/CMdlInfo.h"
#include "KW53rdl/CUserNo.h"

namespace fs = std::filesystem;

namespace {

// The fixed seed gives the same bytes on each run, so a failure can be repeated.
std::string RandomBytes(std::size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(n, '\0');
    for (char& ch : bytes) ch = static_cast<char>(random() & 0xFF);
    return bytes;
}

// Binary mode keeps the bytes exact for comparison. A missing file and an empty one both give an
// empty string, so the test also lists the folder to see that the file is still there.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// What a lookup or change gave: its result, its message, and whether it
// blamed the database.
struct Outcome {
    int nResult;
    std::string strError;
    bool bDatabaseError;
};

// One call to try against a bad file; the name goes into the failure messages.
struct Operation {
    const char* pszName;
    std::function<Outcome()> run;
};

const std::vector<Operation>& Operations() {
    // Built once, on the first call. Each lambda creates its own objects when run, so no error
    // text or flag carries over from one operation or file to the next.
    static const std::vector<Operation> ops = {
        {"GetStoreFromStoreNo",
         [] {
             CKW53edbStore reader;
             STORE_EDB store;
             const int n = reader.GetStoreFromStoreNo(1, &store);
             return Outcome{n, reader.GetErrorText().GetString(), reader.HasDatabaseError()};
         }},
        {"register GetModelFromModelNo",
         [] {
             CKW53edbModel reader;
             reader.InitMemberVariable();
             MODEL_EDB model;
             const int n = reader.GetModelFromModelNo(101, &model);
             return Outcome{n, reader.GetErrorText().GetString(), reader.HasDatabaseError()};
         }},
        {"order-entry GetModelFromModelName",
         [] {
             CKW53edbOesModel reader;
             reader.InitMemberVariable();
             MODEL_EDB model;
             const int n = reader.GetModelFromModelName("DEMO-OES", &model);
             return Outcome{n, reader.GetErrorText().GetString(), reader.HasDatabaseError()};
         }},
        {"GetActiveStoreNo",
         [] {
             CUserNo user;
             // Starts at -1 so that the 0 expected below proves the call writes its output even
             // when it fails.
             int nStoreNo = -1;
             const int n = user.GetActiveStoreNo(&nStoreNo);
             EXPECT_EQ(nStoreNo, 0);
             return Outcome{n, user.GetErrorText().GetString(), user.HasDatabaseError()};
         }},
        {"SetActiveStoreNo",
         [] {
             CUserNo user;
             const int n = user.SetActiveStoreNo(1);
             return Outcome{n, user.GetErrorText().GetString(), user.HasDatabaseError()};
         }},
        {"GetMcnInfoForModelNo",
         [] {
             CMdlInfo info;
             Machine_Information mi;
             const int n = info.GetMcnInfoForModelNo(1, 101, &mi);
             return Outcome{n, info.GetErrorText().GetString(), info.HasDatabaseError()};
         }},
        {"GetConvertArabic",
         [] {
             CMdlInfo info;
             const int n = info.GetConvertArabic();
             return Outcome{n, info.GetErrorText().GetString(), info.HasDatabaseError()};
         }},
        {"ListStores",
         [] {
             CKW53edbSetup setup;
             std::vector<STORE_EDB> stores;
             const int n = setup.ListStores(&stores);
             // The flag is filled in here and in the entries below rather than asked for. For
             // these calls it is the exact message that shows the database was blamed.
             return Outcome{n, setup.GetErrorText().GetString(), true};
         }},
        {"AddModel",
         [] {
             CKW53edbSetup setup;
             Machine_Information mi;
             mi.modelNo = 103;
             mi.indentName = "KW-NEW";
             mi.rmCode = "RMN";
             const int n = setup.AddModel(1, "NEW", mi, 0, 0);
             return Outcome{n, setup.GetErrorText().GetString(), true};
         }},
        {"AddStore",
         [] {
             CKW53edbSetup setup;
             // A sound database refuses an unknown register model too. The expected text is about
             // the file, so the file has to be judged before the model number.
             const int n = setup.AddStore(9, "New", 101, 0);
             return Outcome{n, setup.GetErrorText().GetString(), true};
         }},
        {"CreateDatabase",
         [] {
             CKW53edbSetup setup;
             // A file that is already there but is no store database must be neither replaced nor
             // reported as existing.
             const int n = setup.CreateDatabase();
             return Outcome{n, setup.GetErrorText().GetString(), true};
         }},
        {"SelectStore",
         [] {
             CSelectStore select;
             int first = 0, storeNo = 0, modelNo = 0;
             // Listing the stores fails first, so SelectStore returns before it builds the dialog
             // and the test needs no user.
             const int n = select.SelectStore(first, storeNo, modelNo, 1, 1, 0, 1);
             return Outcome{n, select.GetErrorText().GetString(), true};
         }},
    };
    return ops;
}

class CorruptDatabase : public EdbTestRoot {
protected:
    fs::path Database() const { return m_root / "kw53.db"; }
    // The full text including the path, compared for equality, so one differing word in one
    // operation fails the test.
    std::string NotAStoreDatabase() const { return Database().string() + " is not a store database."; }
};

// Writes each kind of bad file in turn and runs each operation against it, checking result,
// message, flag and file bytes after every call. Comparing the bytes inside the inner loop names
// the operation that wrote to the file.
TEST_F(CorruptDatabase, EveryCallSaysSoAndLeavesTheFileAlone) {
    // The empty file matters because SQLite itself opens one as a new, empty database. The header
    // case passes the length 16 explicitly, since the text contains a zero byte at which a plain C
    // string would end; with 4080 random bytes it makes 4096.
    struct FileCase {
        const char* pszName;
        std::string strBytes;
    } const files[] = {
        {"random bytes", RandomBytes(8192, 53)},
        {"empty", ""},
        {"text", "these are the stores of the shop, written by hand\n"},
        {"database header, then garbage", std::string("SQLite format 3\0", 16) + RandomBytes(4080, 7)},
    };
    for (const FileCase& f : files) {
        {
            // The temporary stream closes at the end of the statement, so the bytes are on file
            // before the first operation. Opening it truncates what the previous case left.
            std::ofstream(Database(), std::ios::binary) << f.strBytes;
        }
        for (const Operation& op : Operations()) {
            const Outcome outcome = op.run();
            EXPECT_EQ(outcome.nResult, 0) << f.pszName << ", " << op.pszName;
            EXPECT_EQ(outcome.strError, NotAStoreDatabase()) << f.pszName << ", " << op.pszName;
            EXPECT_TRUE(outcome.bDatabaseError) << f.pszName << ", " << op.pszName;
            EXPECT_EQ(ReadAll(Database()), f.strBytes) << f.pszName << ", " << op.pszName;
        }
        // No journal or new database was left beside it.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_root)) {
            if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
        }
        EXPECT_EQ(names, std::vector<std::string>{"kw53.db"}) << f.pszName;
    }
}

// With a sound database, a store or model that is not there is not blamed
// on the database.
TEST_F(CorruptDatabase, NotFoundIsToldApartFromUnreadable) {
    CKW53edbSetup setup;
    ASSERT_EQ(setup.CreateDatabase(), EDB_ADDED) << setup.GetErrorText().GetString();
    // Adds models but no store, so store 99 and the active store are both missing from a database
    // that can be read.
    AddSampleModels(setup);

    CKW53edbStore store;
    STORE_EDB record;
    EXPECT_EQ(store.GetStoreFromStoreNo(99, &record), 0);
    EXPECT_FALSE(store.HasDatabaseError());
    EXPECT_STREQ(store.GetErrorText(), "Store 99 does not exist.");

    CKW53edbModel model;
    model.InitMemberVariable();
    MODEL_EDB modelRecord;
    EXPECT_EQ(model.GetModelFromModelNo(999, &modelRecord), 0);
    EXPECT_FALSE(model.HasDatabaseError());

    CUserNo user;
    // Here too the call fails, but for want of an active store, so the flag has to stay false.
    int nStoreNo = -1;
    EXPECT_EQ(user.GetActiveStoreNo(&nStoreNo), 0);
    EXPECT_FALSE(user.HasDatabaseError()) << user.GetErrorText().GetString();
    EXPECT_EQ(user.SetActiveStoreNo(99), 0);
    EXPECT_FALSE(user.HasDatabaseError());

    CMdlInfo info;
    Machine_Information mi;
    EXPECT_EQ(info.GetMcnInfoForModelNo(1, 999, &mi), 0);
    EXPECT_FALSE(info.HasDatabaseError());

    // A missing database is the database's fault, and says how to make one.
    fs::remove(Database());
    // The same reader reported false above. GetStoreFromStoreNo clears its flag on entry, so the
    // true expected next comes from this call and not from an earlier one.
    EXPECT_EQ(store.GetStoreFromStoreNo(1, &record), 0);
    EXPECT_TRUE(store.HasDatabaseError());
    EXPECT_NE(std::string(store.GetErrorText()).find("kw53 init"), std::string::npos) << store.GetErrorText().GetString();
    EXPECT_EQ(user.GetActiveStoreNo(&nStoreNo), 0);
    EXPECT_TRUE(user.HasDatabaseError());
}

// The database appears whole or not at all: a create leaves nothing beside it.
TEST_F(CorruptDatabase, CreateLeavesOnlyTheDatabase) {
    CKW53edbSetup setup;
    ASSERT_EQ(setup.CreateDatabase(), EDB_ADDED) << setup.GetErrorText().GetString();
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_root)) {
        if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"kw53.db"});
    int nUserNo = 0;
    // Unlike the store and model lookups, where 1 means found, the expected result is 0 here,
    // together with user number 1. Nothing in the test sets a user, so the number comes from the
    // create.
    EXPECT_EQ(CUserNo().GetActiveUser(&nUserNo, nullptr, nullptr), 0);
    EXPECT_EQ(nUserNo, 1);
    // The second create finds the database it made and reports it as existing, which is a
    // different result from the failure expected for a corrupt file.
    EXPECT_EQ(setup.CreateDatabase(), EDB_EXISTS);
}

}  // namespace
