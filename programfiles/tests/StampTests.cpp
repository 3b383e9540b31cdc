/*
 * Checks how CCmnUpdateInfo stamps the menu file, program file 36, on the two sides of a store.
 * The fixture gives both sides a file with a zero stamp; a test freezes the clock, calls
 * UpdateMenuDateTime and compares whole files, so a stray change elsewhere in the file shows too.
 * The failure tests spoil one side first, or make its renames fail, and then look at what became
 * of the other.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "KW53txt/CCmnUpdateInfo.h"
#include "StoreFixture.h"
#include "platform/faultyfs.h"
#include "platform/intent.h"
#include "platform/wintime.h"

namespace {

using kw53test::StoreFixture;

class Stamp : public StoreFixture {
protected:
    // The base class goes first, since it makes the data root that the paths below lie in.
    void SetUp() override {
        StoreFixture::SetUp();
        for (bool oes : {false, true}) {
            WriteFile(SideDir(1, oes) + "/MAINTE/FILE036P.TXT", Menu("000000000000"));
            WriteFile(SideDir(3, false) + "/MAINTE/FILE036P.TXT", Menu("000000000000"));
            WriteFile(ModelDir(oes) + "/DEFAULT/FILE036P.TXT", Menu("000000000000"));
        }
    }
    // Record 1 carries the stamp as 12 hex digits for 6 bytes. Record 2 stays zero, so a stamp
    // written to the wrong record breaks the comparison.
    static std::string Menu(const char* hex) {
        return std::string("\"C\",\"n:P0036:\"\r\n\"H\",\"TINY\"\r\n\"F\",\"FILE036\"\r\n0001,\"") + hex +
               "\"\r\n0002,\"000000000000\"\r\n";
    }
    std::string Menu36(int storeNo, bool oes) { return ReadFile(SideDir(storeNo, oes) + "/MAINTE/FILE036P.TXT"); }
};

struct StampCase {
    // SYSTEMTIME lists the day of the week between month and day: {2016, 7, 2, 5, 13, 45, 9, 0} is
    // 5 July 2016, 13:45:09, which packs to 09 45 13 05 07 16.
    SYSTEMTIME time;
    const char* hex;
};

TEST_F(Stamp, WritesPackedBcdOfTheLocalTimeSecondsFirst) {
    const StampCase cases[] = {
        {{2016, 7, 2, 5, 13, 45, 9, 0}, "094513050716"},
        {{2099, 12, 4, 31, 23, 59, 59, 0}, "595923311299"},
        {{2000, 1, 6, 1, 0, 0, 0, 0}, "000000010100"},
    };
    // Each case overwrites the stamp of the one before, and no two stamps are equal, so a skipped
    // write cannot pass.
    for (const StampCase& c : cases) {
        plat::ScopedFixedTime clock(c.time);
        CCmnUpdateInfo update(1);
        ASSERT_EQ(update.HasRegister(), 1);
        ASSERT_EQ(update.HasOes(), 1);
        EXPECT_NE(update.UpdateMenuDateTime(1, 1), 0);
        EXPECT_EQ(Menu36(1, false), Menu(c.hex));
        EXPECT_EQ(Menu36(1, true), Menu(c.hex));
    }
}

TEST_F(Stamp, OnlyTheRequestedSidesAndOnlySidesTheStoreHas) {
    plat::ScopedFixedTime clock({2016, 7, 2, 5, 13, 45, 9, 0});
    {
        CCmnUpdateInfo update(1);
        // Asking for neither side counts as success and leaves the zero stamp.
        EXPECT_EQ(update.UpdateMenuDateTime(0, 0), 1);
        EXPECT_EQ(Menu36(1, false), Menu("000000000000"));
        EXPECT_NE(update.UpdateMenuDateTime(1, 0), 0);
        EXPECT_EQ(Menu36(1, false), Menu("094513050716"));
        EXPECT_EQ(Menu36(1, true), Menu("000000000000"));
    }
    // Store 3 has no order-entry model, so a request for both sides stamps the register and still
    // succeeds.
    CCmnUpdateInfo registerOnly(3);
    EXPECT_EQ(registerOnly.HasOes(), 0);
    EXPECT_EQ(registerOnly.HasRegister(), 1);
    EXPECT_NE(registerOnly.UpdateMenuDateTime(1, 1), 0);
    EXPECT_EQ(Menu36(3, false), Menu("094513050716"));

    // The fixture makes no store 9: there is nothing to stamp, and that is no failure.
    CCmnUpdateInfo none(9);
    EXPECT_EQ(none.HasRegister() + none.HasOes(), 0);
    EXPECT_EQ(none.UpdateMenuDateTime(1, 1), 1);
}

TEST_F(Stamp, AFailedOrderEntrySideLeavesTheRegisterUnwritten) {
    // The register file is intact here, yet it must keep its zeros when the other side cannot be
    // written.
    std::filesystem::remove(SideDir(1, true) + "/MAINTE/FILE036P.TXT");
    CCmnUpdateInfo update(1);
    EXPECT_EQ(update.UpdateMenuDateTime(1, 1), 0);
    EXPECT_EQ(Menu36(1, false), Menu("000000000000"));
}

// Both sides or neither: whatever stops the register side, the order-entry
// side, written first, ends as it was, byte for byte.
TEST_F(Stamp, BothSidesOrNeither) {
    const std::string reg36 = SideDir(1, false) + "/MAINTE/FILE036P.TXT";
    struct Case {
        const char* name;
        // An assertion that fails inside a spoil function returns from that function only; the
        // loop goes on.
        std::function<void()> spoil;  // run on the register side's file 36
        bool failSecondWrite;
    };
    const Case cases[] = {
        {"read-only", [&] { ASSERT_EQ(chmod(reg36.c_str(), 0444), 0); }, false},
        {"missing", [&] { std::filesystem::remove(reg36); }, false},
        {"no record", [&] { WriteFile(reg36, "\"C\",\"n:P0036:\"\r\n"); }, false},
        {"the write fails", [] {}, true},
    };
    plat::ScopedFixedTime clock({2016, 7, 2, 5, 13, 45, 9, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes what the case before did to the register file, including its removal.
        WriteFile(reg36, Menu("000000000000"));
        const std::string oes36 = SideDir(1, true) + "/MAINTE/FILE036P.TXT";
        // Not what the writer would produce, so that a rewrite shows.
        const std::string oesBefore = Menu("0000000000ab");
        WriteFile(oes36, oesBefore);
        c.spoil();
        // Read after the spoiling, because the spoiled state is what must survive the failed
        // update.
        const std::string regBefore = ReadFile(reg36);
        CCmnUpdateInfo update(1);
        plat::FaultyFileSystem faulty;
        // Declared after faulty, so it is destroyed first and the file system it points to
        // outlives its use.
        plat::ScopedFileSystem use(&faulty);
        // The path limits the fault to the register side; renames on the order-entry side still go
        // through.
        if (c.failSecondWrite) faulty.FailAll(plat::Op::Rename, ERROR_DISK_FULL, "/STORE0001/REG/");
        EXPECT_EQ(update.UpdateMenuDateTime(1, 1), 0);
        if (c.failSecondWrite) {
            // Once both new files are recorded the change goes forward: a
            // rename that keeps failing (tried twice) leaves it to the next
            // holder of the store's locks, which finishes it.
            EXPECT_EQ(faulty.Failures(plat::Op::Rename), 2u) << "the register side was tried after the other";
            // Recovery has to rename the register file too, so the fault must be gone before it
            // runs.
            faulty.ClearFaults();
            // Cuts the last folder: .../STORE0001/REG becomes .../STORE0001, where the record of
            // the unfinished change lies.
            const std::string store = SideDir(1, false).substr(0, SideDir(1, false).rfind('/'));
            ASSERT_TRUE(std::filesystem::exists(store + "/KW53.INT"));
            ASSERT_EQ(plat::RecoverIntent(store.c_str()), DWORD{ERROR_SUCCESS});
            EXPECT_EQ(ReadFile(oes36), Menu("094513050716"));
            EXPECT_EQ(ReadFile(reg36), Menu("094513050716"));
            // The checks below expect unchanged files, which does not hold once recovery has
            // finished the change.
            continue;
        }
        EXPECT_EQ(ReadFile(oes36), oesBefore);
        EXPECT_EQ(ReadFile(reg36), regBefore);
        // Makes the file writable again, so that the next case can rewrite it.
        chmod(reg36.c_str(), 0644);
    }
    CCmnUpdateInfo update(1);
    EXPECT_NE(update.UpdateMenuDateTime(1, 1), 0) << "and with nothing in the way, both";
    EXPECT_EQ(Menu36(1, false), Menu("094513050716"));
    EXPECT_EQ(Menu36(1, true), Menu("094513050716"));
}

TEST_F(Stamp, HandlesPointAtTheSidesFiles) {
    CCmnUpdateInfo update(1);
    tagPGMITEMFINDDATA locator{};
    EXPECT_NE(update.GetRegPgmHandle().GetPGMItemFindData(locator, 36, 1, 1), 0);
    unsigned char value[6] = {};
    unsigned long size = sizeof value;
    // The locator came from the register side. It fits here because both model definitions
    // describe item 36.1 alike, as 6 bytes.
    EXPECT_NE(update.GetOesPgmHandle().GetDefPGMItem(locator, locator.nItemArg, value, &size), 0);
}

}  // namespace
