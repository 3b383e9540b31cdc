/*
 * Checks how a store gets its program files and logos from the defaults of its model, and how two
 * program files are compared before one is read over the other. The copy tests put default files
 * into the model's folders, call the copy methods with a file number or -1 for all and an
 * overwrite flag, and then read the store's files back. Faults are injected through a file system
 * that is replaced for a limited scope. The compare tests write two files, script the warning
 * expected and check both the result and the messages shown.
 */
#include <filesystem>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "KW53rdl/LangText.h"
#include "KW53txt/CKW53txtOesPgmFile.h"
#include "KW53txt/CKW53txtPgmFile.h"
#include "StoreFixture.h"
#include "platform/faultyfs.h"
#include "platform/scripted_driver.h"

namespace {

using kw53test::StoreFixture;

// Defaults exist for files 3 and 50 and for logos 1 and 2. Each holds a text of its own, so a test
// can tell a copied default from a store's own \"MINE\" or \"mine\".
class DefaultCopies : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        WriteFile(ModelDir(false) + "/DEFAULT/FILE003P.TXT", ProgramFile(3, {"DEF3"}));
        WriteFile(ModelDir(false) + "/DEFAULT/FILE050P.TXT", ProgramFile(50, {"DEF5"}));
        // File 36 has no default: it is skipped.
        for (int n : {1, 2}) WriteFile(ModelDir(false) + "/LOGO/FILE000" + std::to_string(n) + ".00" + std::to_string(n),
                                       "logo " + std::to_string(n));
    }
    // The number is padded to three digits: 3 gives FILE003P.TXT and 50 gives FILE050P.TXT.
    std::string Mainte(int fileNo) const {
        char name[32];
        std::snprintf(name, sizeof name, "/MAINTE/FILE%03dP.TXT", fileNo);
        return SideDir(1, false) + name;
    }
};

// The first call has to create the MAINTE folder as well, since SetUp writes only into the model's
// folders.
TEST_F(DefaultCopies, AllFilesIntoANewMainteFolderThenNothingWithoutOverwrite) {
    CKW53txtPgmFile reg(1);
    EXPECT_EQ(reg.CopyPgmFileDefaultToMainte(-1, 0), 1);
    EXPECT_EQ(ReadFile(Mainte(3)), ProgramFile(3, {"DEF3"}));
    EXPECT_EQ(ReadFile(Mainte(50)), ProgramFile(50, {"DEF5"}));
    EXPECT_FALSE(Exists(Mainte(36)));

    // A changed file shows what the flag does: copying all with 0 keeps \"MINE\", and copying file
    // 3 with 1 brings \"DEF3\" back.
    WriteFile(Mainte(3), ProgramFile(3, {"MINE"}));
    EXPECT_EQ(reg.CopyPgmFileDefaultToMainte(-1, 0), 1);
    EXPECT_EQ(ReadFile(Mainte(3)), ProgramFile(3, {"MINE"}));
    EXPECT_EQ(reg.CopyPgmFileDefaultToMainte(3, 1), 1);
    EXPECT_EQ(ReadFile(Mainte(3)), ProgramFile(3, {"DEF3"}));
    EXPECT_EQ(reg.CopyPgmFileDefaultToMainte(36, 1), 1) << "a missing default is skipped";
}

// Two faults at different stages: a write that fails during the copy, where the old file must
// survive, and a folder that cannot be made, where no copy can start.
TEST_F(DefaultCopies, FailedFolderGivesZeroAndFailedCopyLeavesTheOldFile) {
    CKW53txtPgmFile reg(1);
    WriteFile(Mainte(3), ProgramFile(3, {"MINE"}));
    {
        plat::FaultyFileSystem faulty;
        plat::ScopedFileSystem use(&faulty);
        // Failing every write, not just the first, means that a second try inside the copy cannot
        // succeed either.
        faulty.FailAll(plat::Op::Write, ERROR_DISK_FULL);
        EXPECT_EQ(reg.CopyPgmFileDefaultToMainte(-1, 1), 0) << "a failed copy is reported";
    }
    EXPECT_EQ(ReadFile(Mainte(3)), ProgramFile(3, {"MINE"}));
    CKW53txtPgmFile store3(3);
    plat::FaultyFileSystem faulty;
    plat::ScopedFileSystem use(&faulty);
    faulty.FailAll(plat::Op::MakeDir, ERROR_ACCESS_DENIED);
    EXPECT_EQ(store3.CopyPgmFileDefaultToMainte(-1, 0), 0);
}

// A copy that fails makes the result 0, and a copy of several files is
// one change: the other files are left as they were too. A read-only target
// refuses a copy as a fault of the copy does.
TEST_F(DefaultCopies, AFailedCopyGivesZeroAndLeavesEveryFileAsItWas) {
    // Both passes expect the same outcome, whether the copy itself fails or the target cannot be
    // overwritten.
    for (bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only target" : "copy fails");
        CKW53txtPgmFile reg(1);
        const std::string logo1 = SideDir(1, false) + "/LOGO/FILE0001.001";
        const std::string logo2 = SideDir(1, false) + "/LOGO/FILE0002.002";
        WriteFile(Mainte(3), ProgramFile(3, {"MINE"}));
        // File 50 and logo 2 meet no fault of their own. They must still keep their contents,
        // because copying with -1 either changes all files or none.
        WriteFile(Mainte(50), ProgramFile(50, {"MINE"}));
        WriteFile(logo1, "mine");
        WriteFile(logo2, "mine 2");
        plat::FaultyFileSystem faulty;
        plat::ScopedFileSystem use(&faulty);
        if (readOnly) {
            ASSERT_EQ(chmod(Mainte(3).c_str(), 0444), 0);
            ASSERT_EQ(chmod(logo1.c_str(), 0444), 0);
        } else {
            // The third argument limits the fault to paths with this text in them, which is why
            // file 50 can still be copied on its own further down.
            faulty.FailAll(plat::Op::Copy, ERROR_DISK_FULL, "FILE003P");
            faulty.FailAll(plat::Op::Copy, ERROR_DISK_FULL, "FILE0001");
        }
        EXPECT_EQ(reg.CopyPgmFileDefaultToMainte(-1, 1), 0);
        EXPECT_EQ(ReadFile(Mainte(3)), ProgramFile(3, {"MINE"}));
        EXPECT_EQ(ReadFile(Mainte(50)), ProgramFile(50, {"MINE"}));
        EXPECT_EQ(reg.CopyDefaultLogoToLogo(-1, 1), 0);
        EXPECT_EQ(ReadFile(logo1), "mine");
        EXPECT_EQ(ReadFile(logo2), "mine 2");
        // After a copy that was undone, its record must be gone from the store's folder too.
        EXPECT_FALSE(std::filesystem::exists(SideDir(1, false) + "/KW53.INT"));
        EXPECT_EQ(reg.CopyPgmFileDefaultToMainte(3, 1), 0);
        EXPECT_EQ(reg.CopyDefaultLogoToLogo(1, 1), 0);
        EXPECT_EQ(reg.CopyPgmFileDefaultToMainte(50, 1), 1) << "a copy that works still gives 1";
        // Gives write permission back, so that nothing after this pass meets a read-only file.
        chmod(Mainte(3).c_str(), 0644);
        chmod(logo1.c_str(), 0644);
    }
}

// A folder that could not be built is refused before any name is made in
// it: the names would lie at the root.
TEST_F(DefaultCopies, AnEmptyFolderIsRefused) {
    // All four members must have the same array type, as the list deduces a single type for auto.
    for (auto member : {&CKW53txtPgmFile::m_szDefaultPath, &CKW53txtPgmFile::m_szMaintePath,
                        &CKW53txtPgmFile::m_szLogoPath, &CKW53txtPgmFile::m_szDefaultLogoPath}) {
        CKW53txtPgmFile reg(1);
        (reg.*member)[0] = '\0';
        plat::FaultyFileSystem faulty;
        plat::ScopedFileSystem use(&faulty);
        // Nothing may be written anywhere, whatever the operation tries.
        faulty.FailAll(plat::Op::Copy, ERROR_ACCESS_DENIED).FailAll(plat::Op::MakeDir, ERROR_ACCESS_DENIED);
        faulty.FailAll(plat::Op::OpenForWrite, ERROR_ACCESS_DENIED);
        // Chooses the copy that uses the emptied folder: the program file copy needs the default
        // and MAINTE paths, the logo copy the two logo paths. The other copy would not notice the
        // empty one.
        const bool programFolder = member == &CKW53txtPgmFile::m_szDefaultPath || member == &CKW53txtPgmFile::m_szMaintePath;
        if (programFolder) {
            EXPECT_EQ(reg.CopyPgmFileDefaultToMainte(-1, 1), 0);
            EXPECT_EQ(reg.CopyPgmFileDefaultToMainte(3, 0), 0);
        } else {
            EXPECT_EQ(reg.CopyDefaultLogoToLogo(-1, 1), 0);
        }
        // The result 0 alone proves little, as the injected faults would give it too. A count of 0
        // shows that no copy was even tried.
        EXPECT_EQ(faulty.Count(plat::Op::Copy), 0u);
    }
}

// Logo 1 exists and is kept, logo 2 is missing and is filled in, logo 3 has no default and is
// passed over. Overwriting logo 1 by its number then replaces it.
TEST_F(DefaultCopies, LogosOnlyWhereMissingUnlessOverwrite) {
    CKW53txtPgmFile reg(1);
    const std::string logo1 = SideDir(1, false) + "/LOGO/FILE0001.001";
    WriteFile(logo1, "mine");
    EXPECT_EQ(reg.CopyDefaultLogoToLogo(-1, 0), 1) << "logo 3 has no default: not reported";
    EXPECT_EQ(ReadFile(logo1), "mine");
    EXPECT_EQ(ReadFile(SideDir(1, false) + "/LOGO/FILE0002.002"), "logo 2");
    EXPECT_FALSE(Exists(SideDir(1, false) + "/LOGO/FILE0003.003"));
    EXPECT_EQ(reg.CopyDefaultLogoToLogo(1, 1), 1);
    EXPECT_EQ(ReadFile(logo1), "logo 1");
}

// An object built without a store number has no folders to work on, so both copies give 0.
TEST_F(DefaultCopies, NoStoreOrNoLogoFolders) {
    EXPECT_EQ(CKW53txtPgmFile().CopyPgmFileDefaultToMainte(-1, 0), 0);
    EXPECT_EQ(CKW53txtPgmFile().CopyDefaultLogoToLogo(-1, 0), 0);
    // The order-entry side has no logo folders: nothing is touched.
    EXPECT_EQ(CKW53txtOesPgmFile(1).CopyDefaultLogoToLogo(-1, 1), 0);
    EXPECT_FALSE(Exists(SideDir(1, true)));
}

// Sets the warning texts itself, so the tests can match them exactly. A message box that no step
// expects goes to the failure sink and fails the test.
class Compare : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        m_ui.SetFailureSink([](const CString& failure) { ADD_FAILURE() << failure.GetString(); });
        CLangTextTable::Current().SetText("KW53txt", "CRDS_ERR_READDATA_TYPE", "The files are of different types.");
        CLangTextTable::Current().SetText("CmnCls", "CRDS_ERR_READDATA", "The file is too small to read over.");
    }
    // Has to be declared before m_useUi, which takes its address. Members are destroyed in reverse
    // order, so the driver is taken out of use before it goes away.
    plat::ScriptedDriver m_ui;
    plat::ScopedUiDriver m_useUi{&m_ui};
};

TEST_F(Compare, FirstLinesAndDataFileSizes) {
    CKW53txtPgmFile reg(1);
    std::string a = m_root.File("a.txt");
    std::string b = m_root.File("b.txt");
    struct Case {
        const char* first;
        const char* second;
        int fileNo;
        int result;
        const char* warning;  // the text shown, or null
    };
    // In order: first lines that differ only in case match; different types warn but still give 1;
    // data file 50 with one byte more in the second file gives 0; equal sizes pass in silence; for
    // file 3 a difference in size does not matter.
    const Case cases[] = {
        {"\"C\",\"n:P0003:\"\r\nXX", "\"c\",\"N:p0003:\"\r\nXX", 3, 1, nullptr},
        {"\"C\",\"n:P0003:\"\r\nXX", "\"C\",\"n:P0004:\"\r\nXX", 3, 1, "The files are of different types."},
        {"\"C\",\"n:P0050:\"\r\nXX", "\"C\",\"n:P0050:\"\r\nXXY", 50, 0, "The file is too small to read over."},
        {"\"C\",\"n:P0050:\"\r\nXXY", "\"C\",\"n:P0050:\"\r\nXXY", 50, 1, nullptr},
        {"\"C\",\"n:P0003:\"\r\nXX", "\"C\",\"n:P0003:\"\r\nXXY", 3, 1, nullptr},
    };
    for (const Case& c : cases) {
        WriteFile(a, c.first);
        WriteFile(b, c.second);
        if (c.warning) m_ui.ExpectMessageBox(IDOK).WithText(c.warning).WithType(0x10030).WithCaption("Read");
        EXPECT_EQ(reg.DiffPgmFile(c.fileNo, a.data(), b.data(), "Read"), c.result) << c.second;
        // Checked inside the loop, so a warning that did not appear is reported with its own case
        // and cannot be used up by the next one.
        EXPECT_TRUE(m_ui.VerifyAllUsed());
    }
    std::string missing = m_root.File("none.txt");
    EXPECT_EQ(reg.DiffPgmFile(3, a.data(), missing.data(), "Read"), 0);
    // The two boxes are those of the second and third case; the missing file gives 0 without
    // adding one.
    EXPECT_EQ(m_ui.GetMessageBoxes().size(), 2u) << "a missing file shows nothing";
}

// The first lines are compared over 1023 characters, no more and no less.
TEST_F(Compare, FirstLinesCountTo1023Characters) {
    CKW53txtPgmFile reg(1);
    std::string a = m_root.File("a.txt");
    std::string b = m_root.File("b.txt");
    // Indexes count from 0: 1022 is the 1023rd character, the last one compared, and 1023 is the
    // first one ignored. Lines of 1100 characters keep the line end well outside that stretch.
    for (std::size_t at : {1022u, 1023u}) {
        std::string first(1100, 'A');
        std::string second = first;
        second[at] = 'B';
        WriteFile(a, first + "\r\nXX");
        WriteFile(b, second + "\r\nXX");
        if (at == 1022) m_ui.ExpectMessageBox(IDOK).WithText("The files are of different types.");
        EXPECT_EQ(reg.DiffPgmFile(3, a.data(), b.data(), "Read"), 1);
        EXPECT_TRUE(m_ui.VerifyAllUsed()) << "character " << at + 1;
    }
    EXPECT_EQ(m_ui.GetMessageBoxes().size(), 1u) << "the 1024th character is not compared";
}

}  // namespace
