// The temporary open for Varnholm: the store's own data wait in VHTEMP
// beside MAINTE and come back exactly; calls out of order lose nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "CmnCrpFixture.h"
#include "KW53crp/CKW53cmnCrp.h"

namespace kw53test {
namespace {

namespace fs = std::filesystem;

// Sets up a store whose MAINTE differs from a CRP file packed from it, and checks which of the two
// sets of data lies where after a temporary open or close. Snapshots of both sets are taken once
// in SetUp; the tests compare MAINTE, the backup and the names beside MAINTE with them. The plain
// tests go through open and close in and out of order. The two walks repeat one operation while
// file calls fail in turn, and accept either the state before it or the finished state, nothing in
// between.
class CmnCrpVarnholm : public CmnCrpFixture {
protected:
    // The order matters: m_opened is taken between the pack and ChangeMainte, so it matches the
    // CRP file. m_side is taken last, while no backup exists, and is the list of names the folder
    // must return to.
    void SetUp() override {
        CmnCrpFixture::SetUp();
        m_strCrp = PackStore(1, "defaults.crp");
        m_opened = Take(Mainte(1));
        ChangeMainte(1);
        m_own = Take(Mainte(1));
        m_side = Names(Side(1));
    }
    void RemoveLeftovers() const {
        for (const std::string& name : Names(Side(1))) {
            // rfind with position 0 matches at the start of the name alone, so MAINTE itself,
            // which has no tilde, is kept.
            if (name.rfind("MAINTE~", 0) == 0) fs::remove_all(Side(1) + "/" + name);
        }
    }

    std::string m_strCrp;
    Snapshot m_opened;  // what the CRP file carries
    Snapshot m_own;     // the store's own data
    std::vector<std::string> m_side;
};

TEST_F(CmnCrpVarnholm, OpenThenCloseGivesTheStoreItsOwnDataBack) {
    CKW53cmnCrp crp;
    ASSERT_EQ(crp.OpenCrpFileFromVarnholm(m_strCrp.c_str()), 1) << crp.GetErrorText().GetString();
    EXPECT_TRUE(Take(Mainte(1)) == m_opened) << "MAINTE holds the CRP file alone";
    EXPECT_TRUE(Take(Backup(1)) == m_own);
    // The data root lies in a folder called MAINTE: only the last MAINTE of
    // the path names the backup.
    EXPECT_FALSE(fs::exists(m_dir.File("VHTEMP")));

    // One program file is changed and one foreign file is added. A close that just copied the
    // backup over MAINTE would leave VARNHOLM.TMP behind and fail the comparison.
    WriteFile(Mainte(1) + "/FILE003P.TXT", "Varnholm's work\r\n");
    WriteFile(Mainte(1) + "/VARNHOLM.TMP", "Varnholm's file\r\n");
    ASSERT_EQ(crp.CloseCrpFileFromVarnholm(), 1) << crp.GetErrorText().GetString();
    EXPECT_TRUE(Take(Mainte(1)) == m_own);
    EXPECT_EQ(Names(Side(1)), m_side);
}

TEST_F(CmnCrpVarnholm, CallsOutOfOrderAreRefusedAndLoseNothing) {
    CKW53cmnCrp crp;
    EXPECT_EQ(crp.CloseCrpFileFromVarnholm(), 0) << "a close without an open";
    EXPECT_NE(crp.GetErrorText().Find("no open for Varnholm"), -1) << crp.GetErrorText().GetString();
    EXPECT_TRUE(Take(Mainte(1)) == m_own);

    ASSERT_EQ(crp.OpenCrpFileFromVarnholm(m_strCrp.c_str()), 1) << crp.GetErrorText().GetString();
    WriteFile(Mainte(1) + "/VARNHOLM.TMP", "Varnholm's file\r\n");
    // Taken with VARNHOLM.TMP in place, so a refused second open that unpacked the CRP file again
    // would show as a difference.
    const Snapshot working = Take(Mainte(1));
    // A fresh object makes the second open, so the refusal cannot rest on a member of the first
    // one.
    CKW53cmnCrp second;
    EXPECT_EQ(second.OpenCrpFileFromVarnholm(m_strCrp.c_str()), 0) << "a second open";
    EXPECT_NE(second.GetErrorText().Find("opened for Varnholm already"), -1) << second.GetErrorText().GetString();
    EXPECT_TRUE(Take(Backup(1)) == m_own) << "the backup is never touched";
    EXPECT_TRUE(Take(Mainte(1)) == working);

    ASSERT_EQ(crp.CloseCrpFileFromVarnholm(), 1) << crp.GetErrorText().GetString();
    EXPECT_EQ(crp.CloseCrpFileFromVarnholm(), 0) << "a second close";
    EXPECT_TRUE(Take(Mainte(1)) == m_own);
    EXPECT_EQ(Names(Side(1)), m_side);
}

// The temporary open refuses another machine type as the open does, but
// does not take over the mismatch flag: it keeps telling about the last
// OpenCrpFile.
TEST_F(CmnCrpVarnholm, ACrpFileOfAnotherModelIsRefusedBeforeAnythingMoves) {
    const std::string strOther = PackStore(2, "store2.crp");
    CKW53cmnCrp crp;
    EXPECT_EQ(crp.OpenCrpFileFromVarnholm(strOther.c_str()), 0);
    EXPECT_NE(crp.GetErrorText().Find("another machine type"), -1) << crp.GetErrorText().GetString();
    // Still 0 although the refusal was about the machine type, because no OpenCrpFile has run on
    // this object yet.
    EXPECT_EQ(crp.IsUnmatchMachineType(), 0);
    EXPECT_TRUE(Take(Mainte(1)) == m_own);
    EXPECT_EQ(Names(Side(1)), m_side);

    EXPECT_EQ(crp.OpenCrpFile(strOther.c_str(), nullptr), 0);
    ASSERT_EQ(crp.IsUnmatchMachineType(), 1);
    // The flag is 1 from the OpenCrpFile before. The missing file makes the temporary open fail
    // for another reason, and the flag must come through that as well.
    EXPECT_EQ(crp.OpenCrpFileFromVarnholm(Out("missing.crp").c_str()), 0);
    EXPECT_EQ(crp.IsUnmatchMachineType(), 1);
    EXPECT_TRUE(Take(Mainte(1)) == m_own);
}

TEST_F(CmnCrpVarnholm, AStoreWithoutMainteGetsNoneOfTheFilesBack) {
    fs::remove_all(Mainte(1));
    CKW53cmnCrp crp;
    ASSERT_EQ(crp.OpenCrpFileFromVarnholm(m_strCrp.c_str()), 1) << crp.GetErrorText().GetString();
    EXPECT_TRUE(Take(Mainte(1)) == m_opened);
    ASSERT_EQ(crp.CloseCrpFileFromVarnholm(), 1) << crp.GetErrorText().GetString();
    // The close leaves an empty MAINTE rather than none: the store had no files to get back, and
    // those of the CRP file must not stay.
    EXPECT_TRUE(fs::is_directory(Mainte(1)));
    EXPECT_TRUE(Take(Mainte(1)).empty());
}

TEST_F(CmnCrpVarnholm, AFailureAtAnyStepOfTheOpenPutsTheStoreBack) {
    NoSyncFileSystem fast;
    plat::ScopedFileSystem use(&fast);
    const int nPoints = WalkFailurePoints(
        {plat::Op::Write, plat::Op::Rename, plat::Op::Remove, plat::Op::RemoveDir, plat::Op::Copy, plat::Op::MakeDir},
        [&] {
            // Each run has to start from the same state. A backup left by a run that succeeded
            // would make the next open refuse at once, before it reached the step under test.
            RemoveLeftovers();
            fs::remove_all(Backup(1));
            Put(Mainte(1), m_own);
        },
        [&] { return CKW53cmnCrp().OpenCrpFileFromVarnholm(m_strCrp.c_str()); },
        [&](plat::Op, unsigned, int nResult) {
            // A failed call need not fail the open. When it still reports success, MAINTE and the
            // backup must both be complete.
            if (nResult == 0) {
                EXPECT_TRUE(Take(Mainte(1)) == m_own);
                EXPECT_EQ(Names(Side(1)), m_side) << "no backup, no staging folder";
            } else {
                EXPECT_TRUE(Take(Mainte(1)) == m_opened);
                EXPECT_TRUE(Take(Backup(1)) == m_own);
            }
        });
    // Without failure points the checks above would never run and the test would pass on nothing.
    EXPECT_GT(nPoints, 10);
}

TEST_F(CmnCrpVarnholm, AFailureAtAnyStepOfTheCloseKeepsTheBackup) {
    NoSyncFileSystem fast;
    plat::ScopedFileSystem use(&fast);
    Snapshot working = m_opened;
    working["VARNHOLM.TMP"] = "Varnholm's file\r\n";
    const int nPoints = WalkFailurePoints(
        {plat::Op::Write, plat::Op::Rename, plat::Op::Remove, plat::Op::RemoveDir, plat::Op::Copy, plat::Op::MakeDir},
        [&] {
            RemoveLeftovers();
            // The backup is laid down by hand and the close runs on a new object, so no open in
            // the same object is needed for it.
            Put(Backup(1), m_own);
            Put(Mainte(1), working);
        },
        [&] { return CKW53cmnCrp().CloseCrpFileFromVarnholm(); },
        [&](plat::Op, unsigned, int nResult) {
            if (nResult == 0) {
                // After a failed close both sets are still whole, so the close can be tried again.
                EXPECT_TRUE(Take(Mainte(1)) == working);
                EXPECT_TRUE(Take(Backup(1)) == m_own);
            } else {
                EXPECT_TRUE(Take(Mainte(1)) == m_own);
                EXPECT_FALSE(fs::exists(Backup(1)));
                // What the close could not remove, the next operation does.
                CKW53cmnCrp next;
                EXPECT_EQ(next.SaveCrpFile(Out("next.crp").c_str()), 1) << next.GetErrorText().GetString();
                EXPECT_EQ(Names(Side(1)), m_side);
            }
        });
    EXPECT_GT(nPoints, 10);
}

}  // namespace
}  // namespace kw53test
