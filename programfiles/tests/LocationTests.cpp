#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "KW53txt/CKW53txtOesPgmFile.h"
#include "KW53txt/CKW53txtPgmFile.h"
#include "StoreFixture.h"

namespace {

using kw53test::StoreFixture;

class Locations : public StoreFixture {};

TEST_F(Locations, RegisterObjectBuildsItsFoldersAndCreatesOnlyTheLogoFolder) {
    CKW53txtPgmFile reg(1);
    const std::string side = SideDir(1, false);
    EXPECT_EQ(std::string(reg.m_szMaintePath), side + "/MAINTE");
    EXPECT_EQ(std::string(reg.m_szLogoPath), side + "/LOGO");
    EXPECT_EQ(std::string(reg.m_szDefaultPath), ModelDir(false) + "/DEFAULT");
    EXPECT_EQ(std::string(reg.m_szDefaultLogoPath), ModelDir(false) + "/LOGO");
    EXPECT_TRUE(Exists(side + "/LOGO"));
    EXPECT_FALSE(Exists(side + "/MAINTE"));
    EXPECT_EQ(reg.GetMachineID(), 11);
}

TEST_F(Locations, OrderEntryObjectCreatesNothingAndHasNoLogoPaths) {
    CKW53txtOesPgmFile oes(1);
    EXPECT_EQ(std::string(oes.m_szMaintePath), SideDir(1, true) + "/MAINTE");
    EXPECT_EQ(std::string(oes.m_szDefaultPath), ModelDir(true) + "/DEFAULT");
    EXPECT_STREQ(oes.m_szLogoPath, "");
    EXPECT_STREQ(oes.m_szDefaultLogoPath, "");
    EXPECT_FALSE(Exists(SideDir(1, true)));
    EXPECT_EQ(oes.GetMachineID(), 11) << "the register model number on both sides";
}

TEST_F(Locations, FolderOperationsCreateAsTheyPromise) {
    CKW53txtPgmFile reg(1);
    char path[261] = {};
    EXPECT_EQ(reg.GetMaintePath(path, 0), 1);
    EXPECT_FALSE(Exists(path)) << "create 0 never creates";
    EXPECT_EQ(reg.GetMaintePath(path, 1), 1);
    EXPECT_TRUE(Exists(path));
    EXPECT_EQ(reg.GetXZReportPath(path, 7), 1);
    EXPECT_EQ(std::string(path), SideDir(1, false) + "/XZ");
    EXPECT_TRUE(Exists(path));
    CKW53txtOesPgmFile oes(1);
    EXPECT_EQ(oes.GetUserDataFilePath(path), 1);
    EXPECT_EQ(std::string(path), SideDir(1, true) + "/USERDATA.INI");
    EXPECT_TRUE(Exists(SideDir(1, true)));
    EXPECT_FALSE(Exists(path)) << "the file itself is neither made nor tested";
}

TEST_F(Locations, NamesAndFullPaths) {
    CKW53txtPgmFile reg(1);
    char buf[261] = {};
    struct Case {
        int withExt, dataExt, withDir;
        std::string expected;
    };
    for (const Case& c : {Case{1, 0, 0, "FILE005P.TXT"}, Case{1, 1, 0, "FILE005P.DAT"}, Case{0, 1, 0, "FILE005P"},
                          Case{1, 0, 1, SideDir(1, false) + "/MAINTE/FILE005P.TXT"}}) {
        reg.CreatePgmFileName(5, buf, c.withExt, c.dataExt, c.withDir);
        EXPECT_EQ(std::string(buf), c.expected);
    }
    reg.CreatePgmFileName(1200, buf, 1);
    EXPECT_STREQ(buf, "FILE1200P.TXT");
    reg.CreateLogoBinFileName(12, buf, 1, 0);
    EXPECT_STREQ(buf, "FILE0012.012");
    reg.CreateDefaultLogoFullPath(12, buf);
    EXPECT_EQ(std::string(buf), ModelDir(false) + "/LOGO/FILE0012.012");
    reg.GetQRCodeFileName(3, buf);
    EXPECT_EQ(std::string(buf), SideDir(1, false) + "/LOGO/QRCode03.bmp");

    EXPECT_EQ(reg.CreateMainteFullPath(3, buf), 0);
    EXPECT_EQ(std::string(buf), SideDir(1, false) + "/MAINTE/FILE003P.TXT") << "filled although missing";
    WriteFile(buf, ProgramFile(3, {"A"}));
    EXPECT_EQ(reg.CreateMainteFullPath(3, buf), 1);
}

TEST_F(Locations, DefaultObjectHasNoStoreYetFormatsNumbers) {
    CKW53txtPgmFile none;
    char buf[261] = "untouched";
    EXPECT_EQ(none.GetMaintePath(buf, 1), 0);
    EXPECT_EQ(none.GetLogoPath(buf), 0);
    EXPECT_EQ(none.GetXZReportPath(buf, 0), 0);
    EXPECT_EQ(none.GetUserDataFilePath(buf), 0);
    EXPECT_EQ(none.GetDefaultLogoPath(buf), 0);
    EXPECT_EQ(none.CreateMainteFullPath(3, buf), 0);
    none.GetDefaultPath(buf);
    none.CreatePgmFileName(3, buf, 1);
    none.CreateLogoBinFileName(3, buf, 1, 1);
    none.GetQRCodeFileName(3, buf);
    EXPECT_STREQ(buf, "untouched");

    none.CreatePgmFileName(36, buf, "any.ini", 1);
    EXPECT_STREQ(buf, "FILE036P.TXT");
    none.ConvFileNoToString(42, buf, 5);
    EXPECT_STREQ(buf, "00042");
    none.ConvFileNoToString(7, buf, 3);
    EXPECT_STREQ(buf, "007");
    none.ConvFieldNoToString(9, buf);
    EXPECT_STREQ(buf, "009");
    EXPECT_EQ(none.ConvFileNoToInt("036x"), 36);
    EXPECT_EQ(none.ConvFieldNoToInt("abc"), 0);
    char small[4];
    none.ConvFileNoToString(1234, small, 3, sizeof small);
    EXPECT_STREQ(small, "123") << "the bounded form stays in its buffer";
}

TEST_F(Locations, FileNumberFromFileName) {
    CKW53txtPgmFile none;
    struct Case {
        const char* path;
        int fileNo;
    };
    for (const Case& c : {Case{"FILE036P.TXT", 36}, Case{"/a/b/FILE036P.TXT", 36}, Case{"C:\\x\\FILE0001.001", 1},
                          Case{"FILE", 0}, Case{"", 0}, Case{"FILE1200P.TXT", 1200}}) {
        EXPECT_EQ(none.GetFileNoFromFileName(c.path), c.fileNo) << c.path;
    }
}

TEST_F(Locations, UnknownStoreAndUnsafeNamesStayInsideTheDataRoot) {
    // A store the database does not know: paths built from empty names.
    CKW53txtPgmFile unknown(9);
    EXPECT_EQ(std::string(unknown.m_szDefaultPath), m_root.Path() + "/MODELS/REG/DEFAULT");
    EXPECT_EQ(std::string(unknown.m_szMaintePath), m_root.Path() + "/ECRDATA/STORE0009/REG/MAINTE");

    CKW53txtPgmFile reg(1);
    std::strcpy(reg.m_Model.szModelName, "../../etc");
    char buf[261] = {};
    reg.GetDefaultPath(buf);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(reg.GetDefaultLogoPath(buf), 0);
}

TEST_F(Locations, OverlongPathsComeBackEmptyInsteadOfCut) {
    CKW53txtPgmFile reg(1);
    std::memset(reg.m_szMaintePath, 'x', 255);
    reg.m_szMaintePath[255] = '\0';
    char buf[261] = {};
    EXPECT_EQ(reg.CreateMainteFullPath(3, buf), 0);
    EXPECT_STREQ(buf, "");
}

}  // namespace
