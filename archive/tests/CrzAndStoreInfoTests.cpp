// The CRZ save of the active store and the active store snapshot.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ActiveStoreFixture.h"
#include "KW53crp/CKW53cmnActiveStoreInfo.h"
#include "KW53crp/CKW53cmnCrz.h"
#include "KW53crp/CKW53crpArchive.h"
#include "KW53rdl/CUserNo.h"
#include "KW53txt/CKW53txtOesPgmFile.h"
#include "KW53txt/CKW53txtPgmFile.h"
#include "KW53txt/CKW53txtPgmFileRW.h"
#include "kw53test/SampleModels.h"

namespace kw53test {
namespace {

namespace fs = std::filesystem;

// Saves the active store as a CRZ file, unpacks it with the register model's definition and
// compares the result with the store's MAINTE folder. The numbers below are the files an archive
// must hold; a record range cuts file 4, so the tests check that one apart from the rest. The
// broken-store cases damage the store first and then expect both the save and the snapshot to
// refuse with a reason. The snapshot tests ask for the paths of either side and show that a
// snapshot stays with its store.
const int kArchiveList[] = {3, 4, 6, 12, 36, 41, 42, 50};

// The first nLines lines (CR LF each) of a text.
std::string FirstLines(const std::string& text, int nLines) {
    std::size_t at = 0;
    for (int i = 0; i < nLines && at != std::string::npos; ++i) {
        at = text.find("\r\n", at);
        // Steps over the CR LF just found, or the next search would find it again. The check
        // matters because npos + 2 wraps round to 1 and the walk would go on from there.
        if (at != std::string::npos) at += 2;
    }
    // A text with fewer than nLines line ends comes back whole. With "a\r\nb\r\n" and 1 the walk
    // stops at 3 and gives "a\r\n".
    return at == std::string::npos ? text : text.substr(0, at);
}

class Crz : public ActiveStoreFixture {
protected:
    // Unpacks the CRZ file into a fresh folder and gives that folder.
    std::string Unpack(const std::string& crz) {
        const std::string folder = m_root.File("unpacked");
        // Files of an earlier unpacking would spoil the count in ExpectOtherFilesWhole.
        fs::remove_all(folder);
        fs::create_directories(folder);
        CKW53crpArchive archive(DefinitionFile(kDemoReg).c_str(), folder.c_str(), 0);
        // An ASSERT cannot stand here, as it needs a void function; after a failure the caller
        // goes on and its comparisons run on whatever was unpacked.
        EXPECT_EQ(archive.UnPackCrpFile(crz.c_str()), 1) << archive.GetErrorText().GetString();
        return folder;
    }
    std::string Mainte(int fileNo) const { return ReadDiskFile(MainteDir() + "/" + PgmName(fileNo)); }
    void ExpectOtherFilesWhole(const std::string& folder) const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
        // The count catches an extra file, which the loop below would never look at.
        EXPECT_EQ(names.size(), std::size(kArchiveList));
        for (int fileNo : kArchiveList) {
            if (fileNo == 4) continue;
            EXPECT_EQ(ReadDiskFile(folder + "/" + PgmName(fileNo)), Mainte(fileNo)) << fileNo;
        }
    }
};

TEST_F(Crz, RecordRangeLimitsFileFourAndKeepsEveryOtherFileWhole) {
    const std::string crz = m_root.File("out/first ten.crz");
    CKW53cmnCrz doc;
    ASSERT_EQ(doc.SaveCrzFile(crz.c_str(), 1, 10), 1) << doc.GetErrorText().GetString();
    EXPECT_TRUE(doc.GetErrorText().IsEmpty());
    const std::string folder = Unpack(crz);

    CKW53txtPgmFileRW file4((folder + "/FILE004P.TXT").c_str());
    ASSERT_EQ(file4.ReadPgmFile(), 1);
    EXPECT_EQ(file4.m_nRecordCount, 10u);
    EXPECT_EQ(ReadDiskFile(folder + "/FILE004P.TXT"), FirstLines(Mainte(4), 3 + 10)) << "records 1 to 10, unchanged";
    ExpectOtherFilesWhole(folder);
}

TEST_F(Crz, RangeFromZeroGivesFileFourWithoutRecords) {
    const std::string crz = m_root.File("out/none.crz");
    CKW53cmnCrz doc;
    // A start of 0 is no error and does not mean "from the first record": the save gives 1 and
    // file 4 keeps just its three leading lines.
    ASSERT_EQ(doc.SaveCrzFile(crz.c_str(), 0, 10), 1) << doc.GetErrorText().GetString();
    const std::string folder = Unpack(crz);
    EXPECT_EQ(ReadDiskFile(folder + "/FILE004P.TXT"), FirstLines(Mainte(4), 3)) << "C, header and file lines";
    ExpectOtherFilesWhole(folder);
}

TEST_F(Crz, PathLongerThanTheBufferIsRefusedNotCut) {
    const std::string folder = m_root.File("out");
    fs::create_directories(folder);
    // One slash and 259 - folder.size() letters bring the path to exactly 260; for a folder of 40
    // characters that is 219 letters. The folder must be shorter than 260, or the unsigned
    // subtraction wraps.
    const std::string fits = folder + "/" + std::string(260 - folder.size() - 1, 'z');
    ASSERT_EQ(fits.size(), 260u);
    const std::string tooLong = fits + "z";

    CKW53cmnCrz doc;
    EXPECT_EQ(doc.SaveCrzFile(tooLong.c_str(), 1, 10), 0);
    EXPECT_NE(doc.GetErrorText().Find("260"), -1) << doc.GetErrorText().GetString();
    EXPECT_FALSE(fs::exists(fits)) << "no file at the path cut to 260 characters";
    // Also catches a file left under some other name by the refused save.
    EXPECT_TRUE(fs::is_empty(folder));

    // The limit includes 260 itself, and the object that has just refused a path can be used
    // again.
    EXPECT_EQ(doc.SaveCrzFile(fits.c_str(), 1, 10), 1) << doc.GetErrorText().GetString();
    EXPECT_TRUE(fs::exists(fits));
}

// The active store in states where it cannot be used: each class that
// works on it must do nothing and say why.
class BrokenStores : public Crz {};

TEST_F(BrokenStores, EveryLookupMustSucceedOrNothingIsDone) {
    struct Case {
        const char* pszName;
        std::function<void()> fnBreak;
        const char* pszWhy;      // part of GetErrorText
        const char* pszMachine;  // GetMachineIndent of a snapshot taken then
        bool bOesUsable;         // the order-entry side does not need what broke
    };
    const Case cases[] = {
        {"no active store", [&] { RunSql("DELETE FROM setting WHERE key = 'active_store_no'"); }, "No store is active",
         "", false},
        {"register model gone", [&] { RunSql("DELETE FROM model WHERE family = 1 AND model_no = 101"); },
         "register model 101", "", true},
        {"database unusable", [&] { WriteDiskFile(m_root.File("data/kw53.db"), std::string(4096, 'x')); },
         "not a store database", "", false},
        // The definition file fits, the MAINTE folder would not.
        {"MAINTE folder too long", [&] { UseRootOfLength(235); }, "MAINTE", "R", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The case before leaves its damage behind, and that would hide the next reason: the
        // second case expects "register model 101", not "No store is active".
        Restart();
        c.fnBreak();

        // Built after fnBreak, because the last case changes the root that the path starts with.
        const std::string crz = m_root.File("out/broken.crz");
        CKW53cmnCrz doc;
        EXPECT_EQ(doc.SaveCrzFile(crz.c_str(), 1, 10), 0);
        EXPECT_NE(doc.GetErrorText().Find(c.pszWhy), -1) << doc.GetErrorText().GetString();
        EXPECT_FALSE(fs::exists(crz));

        CKW53cmnActiveStoreInfo info;
        EXPECT_STREQ(info.GetMachineIndent().GetString(), c.pszMachine);
        for (int orderEntry : {0, 1}) {
            // Without its register model the store can still answer for the order-entry side, so a
            // result of 0 is not expected there.
            if (orderEntry == 1 && c.bOesUsable) continue;
            // 261 bytes without a terminator (one more byte stops the
            // test's own reading): a failed call must leave empty texts.
            char def[262] = {}, mainte[262] = {}, defaults[262] = {};
            std::memset(def, 'x', 261);
            std::memset(mainte, 'x', 261);
            std::memset(defaults, 'x', 261);
            EXPECT_EQ(info.GetPathInfo(def, mainte, defaults, orderEntry), 0) << orderEntry;
            EXPECT_STREQ(def, "");
            EXPECT_STREQ(mainte, "");
            EXPECT_STREQ(defaults, "");
            EXPECT_FALSE(info.GetErrorText().IsEmpty());
        }
    }
}

class StoreInfo : public ActiveStoreFixture {};

TEST_F(StoreInfo, PathsOfEitherSideAndTheRegisterModelName) {
    CKW53cmnActiveStoreInfo info;
    EXPECT_STREQ(info.GetMachineIndent().GetString(), "DEMO-REG");

    struct Side {
        int orderEntry;
        std::string def;
        std::string mainte;
        std::string defaults;
    };
    const Side sides[] = {
        {0, DefinitionFile(kDemoReg), MainteDir(1, false), ModelFolder(kDemoReg) + "/DEFAULT"},
        {1, DefinitionFile(kDemoOes), MainteDir(1, true), ModelFolder(kDemoOes) + "/DEFAULT"},
    };
    for (const Side& s : sides) {
        char def[261] = {}, mainte[261] = {}, defaults[261] = {};
        ASSERT_EQ(info.GetPathInfo(def, mainte, defaults, s.orderEntry), 1) << info.GetErrorText().GetString();
        // Compares the characters, not the address, since the right side is a std::string. The
        // buffers hold 260 characters and the terminator.
        EXPECT_EQ(def, s.def);
        EXPECT_EQ(mainte, s.mainte);
        EXPECT_EQ(defaults, s.defaults);
        EXPECT_STREQ(info.GetMachineIndent().GetString(), "DEMO-REG") << "the register name for either side";
    }
    EXPECT_FALSE(fs::exists(MainteDir(1, true))) << "the order-entry MAINTE folder is not made";
}

TEST_F(StoreInfo, SnapshotKeepsItsStoreAndASideWithoutModelFails) {
    CUserNo user;
    ASSERT_TRUE(user.SetActiveStoreNo(2));
    // Must stand between the two calls of SetActiveStoreNo: the snapshot is taken while store 2 is
    // active and used while store 1 is.
    CKW53cmnActiveStoreInfo info;
    ASSERT_TRUE(user.SetActiveStoreNo(1));

    char def[261] = {}, mainte[261] = {}, defaults[261] = {};
    ASSERT_EQ(info.GetPathInfo(def, mainte, defaults, 0), 1) << info.GetErrorText().GetString();
    EXPECT_EQ(mainte, MainteDir(2, false)) << "the store of the snapshot, not the active one";

    // The call above filled the buffers, so the empty texts below show that a failing call clears
    // them.
    EXPECT_EQ(info.GetPathInfo(def, mainte, defaults, 1), 0);
    EXPECT_STREQ(def, "");
    EXPECT_STREQ(mainte, "");
    EXPECT_NE(info.GetErrorText().Find("no order-entry model"), -1) << info.GetErrorText().GetString();

    // The copy is made after a failed call and while store 1 is active, yet it must still answer
    // for store 2.
    CKW53cmnActiveStoreInfo copy(info);
    EXPECT_EQ(copy.GetPathInfo(def, mainte, defaults, 0), 1);
    EXPECT_EQ(mainte, MainteDir(2, false));
}

}  // namespace
}  // namespace kw53test
