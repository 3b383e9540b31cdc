/*
 * Tests the store database through its public classes: creating it, adding models and stores,
 * reading records back by number or name, listing them and choosing the active store. Most tests
 * run on the fixture, which creates a database with three sample models and no stores, so each
 * test adds the stores it needs. Several tests fill a record with junk first, to prove that a
 * lookup overwrites the whole of it. The last test has no fixture and points the data root at a
 * folder that does not exist.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "EdbTestRoot.h"
#include "KW53brc/CKW53edbModel.h"
#include "KW53brc/CKW53edbOesModel.h"
#include "KW53brc/CKW53edbSetup.h"
#include "KW53brc/CKW53edbStore.h"
#include "KW53rdl/CMdlInfo.h"
#include "KW53rdl/CUserNo.h"

namespace fs = std::filesystem;

namespace {

// Looks at raw bytes, so gaps between fields count as well.
bool IsZero(const void* p, std::size_t n) {
    const unsigned char* pb = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) {
        if (pb[i] != 0) return false;
    }
    return true;
}

class StoreDatabaseTest : public EdbTestRoot {
protected:
    void SetUp() override {
        EdbTestRoot::SetUp();
        ASSERT_EQ(m_setup.CreateDatabase(), EDB_ADDED) << m_setup.GetErrorText().GetString();
        AddSampleModels(m_setup);
    }
    CKW53edbSetup m_setup;
};

TEST_F(StoreDatabaseTest, CreateMakesTheLayoutOnceAndKeepsData) {
    for (const char* pszFolder : {"ECRDATA", "MODELS/REG", "MODELS/OES", "LANG", "MANUAL"}) {
        EXPECT_TRUE(fs::is_directory(m_root / pszFolder)) << pszFolder;
    }
    EXPECT_TRUE(fs::is_regular_file(m_root / "kw53.db"));
    // Added between the two creates, so reading it back below shows that the second create kept
    // the data.
    ASSERT_EQ(m_setup.AddStore(1, "Main", 101, 201), EDB_ADDED);

    // A second init changes nothing that exists.
    EXPECT_EQ(m_setup.CreateDatabase(), EDB_EXISTS);
    STORE_EDB store;
    EXPECT_EQ(CKW53edbStore().GetStoreFromStoreNo(1, &store), 1);
    EXPECT_STREQ(store.szStoreName, "Main");
}

// Runs two tables of adds against one database, so the rows build on each other. In the first, an
// existing number gives EDB_EXISTS whatever the other data are, while a new number with a taken
// name, ident, rm code or id code is refused. The clash rows use the free number 103 and change
// one field each, so just one rule can refuse them.
TEST_F(StoreDatabaseTest, AddsAreIdempotentAndClashesAreRefused) {
    struct AddModelCase {
        const char* pszName;
        int nFamily;
        const char* pszModel;
        Machine_Information info;
        int nExpected;
    } const models[] = {
        {"same again", 1, "DEMO-REG", Machine(101, "KW-REG100", "RM100", 0x41), EDB_EXISTS},
        {"same number, other data", 1, "OTHER", Machine(101, "KW-X", "RMX", 0x50), EDB_EXISTS},
        {"name taken", 1, "DEMO-REG", Machine(103, "KW-REG300", "RM300", 0x43), EDB_FAILED},
        {"ident taken", 1, "NEW", Machine(103, "KW-REG100", "RM300", 0x43), EDB_FAILED},
        {"rm code taken", 1, "NEW", Machine(103, "KW-REG300", "RM100", 0x43), EDB_FAILED},
        {"id code taken", 1, "NEW", Machine(103, "KW-REG300", "RM300", 0x41), EDB_FAILED},
        {"name with separator", 1, "../x", Machine(104, "KW-A", "RMA", 0x44), EDB_FAILED},
        {"name too long", 1, "ABCDEFGHIJKLMNOPQRSTU", Machine(104, "KW-A", "RMA", 0x44), EDB_FAILED},
        {"no family 2", 2, "NEW", Machine(104, "KW-A", "RMA", 0x44), EDB_FAILED},
        {"other family may share", 0, "DEMO-REG", Machine(105, "KW-REG100", "RM900", 0x49), EDB_ADDED},
    };
    for (const AddModelCase& c : models) {
        EXPECT_EQ(m_setup.AddModel(c.nFamily, c.pszModel, c.info, 0, 0), c.nExpected) << c.pszName;
        // An existing model also leaves a text, though it is not a failure; AddModelsFromFile
        // clears it for that reason.
        if (c.nExpected != EDB_ADDED) {
            EXPECT_FALSE(m_setup.GetErrorText().IsEmpty()) << c.pszName;
        }
    }
    MODEL_EDB model;
    CKW53edbModel reg;
    reg.InitMemberVariable();
    ASSERT_EQ(reg.GetModelFromModelNo(101, &model), 1);
    EXPECT_STREQ(model.szModelName, "DEMO-REG");  // the clashing add changed nothing

    // The order matters: both "again" rows need store 1 from the first row. The three rows for
    // store 3 are refused for their models, so number 3 stays free throughout.
    struct AddStoreCase {
        const char* pszName;
        int nStoreNo;
        int nRegModelNo;
        int nOesModelNo;
        int nExpected;
    } const stores[] = {
        {"new", 1, 101, 201, EDB_ADDED},
        {"again", 1, 101, 201, EDB_EXISTS},
        {"again, other models", 1, 102, 0, EDB_EXISTS},
        {"no order entry", 2, 102, 0, EDB_ADDED},
        {"unknown register model", 3, 999, 0, EDB_FAILED},
        {"register model as order entry", 3, 101, 101, EDB_FAILED},
        {"order-entry model as register", 3, 201, 0, EDB_FAILED},
        {"store number 0", 0, 101, 0, EDB_FAILED},
    };
    for (const AddStoreCase& c : stores) {
        // The case label doubles as the store name, which is why the list below expects "new" for
        // store 1.
        EXPECT_EQ(m_setup.AddStore(c.nStoreNo, c.pszName, c.nRegModelNo, c.nOesModelNo), c.nExpected) << c.pszName;
    }
    std::vector<STORE_EDB> list;
    ASSERT_EQ(m_setup.ListStores(&list), 1);
    // Just stores 1 and 2 were added. Store 1 still has models 101 and 201, although the third row
    // offered 102 and 0.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].nStoreNo, 1);
    EXPECT_EQ(list[0].nRegModelNo, 101);
    EXPECT_EQ(list[0].nOesModelNo, 201);
    EXPECT_STREQ(list[0].szStoreName, "new");
    EXPECT_EQ(list[1].nOesModelNo, 0);
}

TEST_F(StoreDatabaseTest, RecordsAreZeroFilledAndFilledByNumber) {
    ASSERT_EQ(m_setup.AddStore(1, "Main", 101, 201), EDB_ADDED);
    STORE_EDB store;
    // The junk fill makes the zero checks meaningful, since a fresh record might happen to hold
    // zeros already.
    std::memset(&store, 0xAB, sizeof store);
    ASSERT_EQ(CKW53edbStore().GetStoreFromStoreNo(1, &store), 1);
    const unsigned char* pb = reinterpret_cast<const unsigned char*>(&store);
    // Reads the numbers at fixed byte offsets: the store number at 0, the order-entry model at 340
    // and the register model at 352. Moving a field in STORE_EDB would still pass a check by
    // member name but fails here.
    EXPECT_EQ(*reinterpret_cast<const std::int32_t*>(pb + 0), 1);
    EXPECT_EQ(*reinterpret_cast<const std::int32_t*>(pb + 340), 201);
    EXPECT_EQ(*reinterpret_cast<const std::int32_t*>(pb + 352), 101);
    EXPECT_TRUE(IsZero(store.byReserved1, sizeof store.byReserved1));
    EXPECT_TRUE(IsZero(store.byReserved3, sizeof store.byReserved3));

    std::memset(&store, 0xAB, sizeof store);
    // Store 7 does not exist, yet the record is cleared before the query, so no junk is left for a
    // caller that ignores the result.
    EXPECT_EQ(CKW53edbStore().GetStoreFromStoreNo(7, &store), 0);
    EXPECT_TRUE(IsZero(&store, sizeof store));

    struct ModelCase {
        bool bOes;
        int nModelNo;
        const char* pszExpected;  // null: not found
    } const cases[] = {
        {false, 101, "DEMO-REG"}, {false, 102, "DEMO-REG-AR"}, {true, 201, "DEMO-OES"},
        {true, 101, nullptr},     {false, 201, nullptr},       {false, -1, nullptr},
    };
    for (const ModelCase& c : cases) {
        CKW53edbModel reg;
        CKW53edbOesModel oes;
        // The cast gives both arms a common type; the two readers are different classes and the
        // conditional would not compile without it.
        CKW53edbModelBase& reader = c.bOes ? static_cast<CKW53edbModelBase&>(oes) : reg;
        reader.InitMemberVariable();
        MODEL_EDB model;
        std::memset(&model, 0xAB, sizeof model);
        const int nResult = reader.GetModelFromModelNo(c.nModelNo, &model);
        EXPECT_EQ(nResult, c.pszExpected ? 1 : 0) << c.nModelNo;
        if (c.pszExpected) {
            // The name is expected right after the 4-byte model number.
            EXPECT_STREQ(reinterpret_cast<const char*>(&model) + 4, c.pszExpected);
            EXPECT_EQ(model.nModelNo, c.nModelNo);
            EXPECT_EQ(model.nFamily, c.bOes ? 0 : 1);
            // Checks from the terminator to the end of the field: for "DEMO-REG", from byte 8 on.
            EXPECT_TRUE(IsZero(model.szModelName + std::strlen(c.pszExpected),
                               sizeof model.szModelName - std::strlen(c.pszExpected)));
        } else {
            EXPECT_TRUE(IsZero(&model, sizeof model)) << c.nModelNo;
        }
    }
}

TEST_F(StoreDatabaseTest, CopiedReaderAnswersLikeItsSource) {
    CKW53edbOesModel oes;
    oes.InitMemberVariable();
    CKW53edbOesModel copy;
    // InitMemberVariable is called on the source and not on the copy, so the copy has to take over
    // what the source was set up with, including its family.
    copy = oes;
    MODEL_EDB model;
    EXPECT_EQ(copy.GetModelFromModelNo(201, &model), 1);
    EXPECT_EQ(copy.GetModelFromModelNo(101, &model), 0);  // still the order-entry family
    CKW53edbModel reg;
    CKW53edbModel regCopy(reg);
    EXPECT_EQ(regCopy.GetModelFromModelNo(101, &model), 1);
    EXPECT_EQ(regCopy.GetModelFromModelName("DEMO-REG-AR", &model), 1);
    EXPECT_EQ(model.nModelNo, 102);
}

// Names with quotes, SQL fragments and non-ASCII bytes must come back unchanged. The counts
// afterwards, 4 stores and 3 models, show that no fragment ran as a statement.
TEST_F(StoreDatabaseTest, TextsAreStoredVerbatim) {
    const char* const names[] = {
        "O'Brien's \"Corner\" Shop",
        "x'); DROP TABLE store; --",
        "Robert\"); DELETE FROM model WHERE (\"1\"=\"1",
        "\xd8\xb3\xd9\x88\xd9\x82 (souk)",
    };
    int nStoreNo = 1;
    for (const char* pszName : names) {
        ASSERT_EQ(m_setup.AddStore(nStoreNo, pszName, 101, 0), EDB_ADDED) << pszName;
        STORE_EDB store;
        ASSERT_EQ(CKW53edbStore().GetStoreFromStoreNo(nStoreNo, &store), 1);
        EXPECT_STREQ(store.szStoreName, pszName);
        ++nStoreNo;
    }
    std::vector<STORE_EDB> stores;
    std::vector<MODEL_EDB> models;
    EXPECT_EQ(m_setup.ListStores(&stores), 1);
    EXPECT_EQ(stores.size(), 4u);
    EXPECT_EQ(m_setup.ListModels(-1, &models), 1);
    EXPECT_EQ(models.size(), 3u);

    // A name that does not fit the record is refused, not cut.
    const std::string strLong(KW53_STORE_NAME_MAX + 1, 'n');
    // One character over the limit is refused, while substr(1) drops one and fits exactly. The
    // second add can use number 9 because the refused one left no row.
    EXPECT_EQ(m_setup.AddStore(9, strLong.c_str(), 101, 0), EDB_FAILED);
    EXPECT_EQ(m_setup.AddStore(9, strLong.substr(1).c_str(), 101, 0), EDB_ADDED);
}

TEST_F(StoreDatabaseTest, ListsAndActiveStore) {
    ASSERT_EQ(m_setup.AddStore(2, "Souk", 102, 0), EDB_ADDED);
    ASSERT_EQ(m_setup.AddStore(1, "Main", 101, 201), EDB_ADDED);
    std::vector<MODEL_EDB> models;
    ASSERT_EQ(m_setup.ListModels(1, &models), 1);
    ASSERT_EQ(models.size(), 2u);
    EXPECT_STREQ(models[0].szModelName, "DEMO-REG");
    EXPECT_STREQ(models[1].szIndentName, "KW-REG100AR");
    // The vector still holds two models from the call before, so a size of 1 shows that ListModels
    // replaces the contents instead of appending.
    ASSERT_EQ(m_setup.ListModels(0, &models), 1);
    ASSERT_EQ(models.size(), 1u);
    EXPECT_EQ(models[0].nFamily, 0);

    CUserNo user;
    ASSERT_EQ(user.SetActiveStoreNo(2), 1);
    int nStoreNo = 0;
    EXPECT_EQ(user.GetActiveStoreNo(&nStoreNo), 1);
    EXPECT_EQ(nStoreNo, 2);
    // A new object with no lookup before it answers for the active store. Store 2 uses model 102,
    // which was added with the Arabic setting 1; store 1 with model 101 would give 0.
    EXPECT_EQ(CMdlInfo().GetConvertArabic(), 1);
}

TEST(StoreDatabaseMissing, NoDatabaseGivesZeroAndAReason) {
    CBasePath::SetDataRoot("/nonexistent/kw53-root");
    STORE_EDB store;
    CKW53edbStore reader;
    EXPECT_EQ(reader.GetStoreFromStoreNo(1, &store), 0);
    // Holds because the record is cleared before the database is opened.
    EXPECT_TRUE(IsZero(&store, sizeof store));
    EXPECT_NE(std::string(reader.GetErrorText()).find("kw53 init"), std::string::npos);
    CKW53edbSetup setup;
    EXPECT_EQ(setup.AddStore(1, "x", 101, 0), EDB_FAILED);
    // Without the fixture nothing else resets the shared root, and later tests would inherit the
    // missing folder.
    CBasePath::SetDataRoot(nullptr);
}

}  // namespace
