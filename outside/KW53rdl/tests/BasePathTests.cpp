/*
 * Checks the path functions: folders below the data root, the default root from the environment,
 * definition file names and the joins of PeltAddPath. Several tests walk a table, so a new case is
 * one more row. The data root and the environment belong to the whole process, which is why the
 * fixture resets the root after each of its tests and the environment test puts back the variables
 * it changed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "KW53rdl/CBasePath.h"
#include "KW53rdl/CKW53iniReg.h"
#include "KW53rdl/PeltPath.h"

namespace {

class BasePathTest : public ::testing::Test {
protected:
    void SetUp() override { CBasePath::SetDataRoot("/data/root"); }
    // Null drops the root set above, so a later test falls back to the environment instead of
    // finding "/data/root".
    void TearDown() override { CBasePath::SetDataRoot(nullptr); }
};

using PathFn = int (*)(char*);

struct RootCase {
    const char* pszName;
    PathFn pfn;
    const char* pszExpected;
};

TEST_F(BasePathTest, RootsFollowTheDataRoot) {
    const RootCase cases[] = {
        {"ecrdata", &CBasePath::GetEcrDatasPath, "/data/root/ECRDATA"},
        {"register", &CBasePath::GetRegisterPath, "/data/root/MODELS/REG"},
        {"oes", &CBasePath::GetOesPath, "/data/root/MODELS/OES"},
        {"database", &CBasePath::GetDatabaseFilePath, "/data/root/kw53.db"},
        {"lang", &CBasePath::GetLangPath, "/data/root/LANG"},
        {"manual", &CBasePath::GetManualPath, "/data/root/MANUAL"},
        {"pelt", &PeltGetKW53EcrDatasPath, "/data/root/ECRDATA"},
    };
    for (const RootCase& c : cases) {
        char sz[KW53_PATH_BUFFER];
        EXPECT_EQ(c.pfn(sz), 1) << c.pszName;
        EXPECT_STREQ(sz, c.pszExpected) << c.pszName;
    }
}

TEST_F(BasePathTest, FolderNames) {
    char sz[KW53_PATH_BUFFER];
    // The number is padded to at least four digits and a longer one is kept whole, so 12345 is not
    // cut.
    CBasePath::CreateStoreNoDirName(1, sz);
    EXPECT_STREQ(sz, "STORE0001");
    CBasePath::CreateStoreNoDirName(12345, sz);
    EXPECT_STREQ(sz, "STORE12345");
    CBasePath::CreateModelNoDirName(sz);
    EXPECT_STREQ(sz, "REG");
    CBasePath::CreateOesModelNoDirName(sz);
    EXPECT_STREQ(sz, "OES");
}

TEST_F(BasePathTest, DataRootSettingAndTooLongRoot) {
    CBasePath::SetDataRoot("/x/y//");
    EXPECT_STREQ(CBasePath::GetDataRoot(), "/x/y");

    // A root that leaves no room is refused, never cut to another folder.
    const std::string strLong = "/" + std::string(255, 'a');
    // This root has 256 characters. With "/ECRDATA" it would come to 264, beyond the 260 that a
    // buffer holds beside its zero. The fill with 'z' below shows that the refusal itself writes
    // the empty text.
    CBasePath::SetDataRoot(strLong.c_str());
    char sz[KW53_PATH_BUFFER];
    std::memset(sz, 'z', sizeof sz);
    EXPECT_EQ(CBasePath::GetEcrDatasPath(sz), 0);
    EXPECT_STREQ(sz, "");
}

TEST(BasePathDefault, DefaultRootFromEnvironment) {
    // With no root set, GetDataRoot follows the environment as it is at each call, so the loop
    // below need not reset the root between cases.
    CBasePath::SetDataRoot(nullptr);
    struct EnvCase {
        const char* pszKw53Data;
        const char* pszXdg;
        const char* pszHome;
        const char* pszExpected;
    } const cases[] = {
        {"/k", "/x", "/h", "/k"},
        {nullptr, "/x", "/h", "/x/kw53"},
        {"", "/x/", "/h", "/x/kw53"},
        {nullptr, nullptr, "/h", "/h/.local/share/kw53"},
    };
    auto setEnv = [](const char* pszName, const char* pszValue) {
        if (pszValue) setenv(pszName, pszValue, 1);
        else unsetenv(pszName);
    };
    const char* const names[] = {"KW53_DATA", "XDG_DATA_HOME", "HOME"};
    std::string saved[3];
    // Tells an unset variable from an empty one, so that the last loop can restore either exactly.
    bool had[3];
    for (int i = 0; i < 3; ++i) {
        const char* psz = std::getenv(names[i]);
        had[i] = psz != nullptr;
        saved[i] = psz ? psz : "";
    }
    // An empty KW53_DATA counts as unset, and the slash ending "/x/" is not doubled in the result.
    for (const EnvCase& c : cases) {
        setEnv("KW53_DATA", c.pszKw53Data);
        setEnv("XDG_DATA_HOME", c.pszXdg);
        setEnv("HOME", c.pszHome);
        EXPECT_STREQ(CBasePath::GetDataRoot(), c.pszExpected) << c.pszExpected;
    }
    for (int i = 0; i < 3; ++i) setEnv(names[i], had[i] ? saved[i].c_str() : nullptr);
}

TEST_F(BasePathTest, DefinitionFilePath) {
    struct IniCase {
        const char* pszModel;
        int isOes;
        int nResult;
        const char* pszExpected;
    } const cases[] = {
        {"DEMO-REG", 0, 1, "/data/root/MODELS/REG/DEMO-REG/DEMO-REG.ini"},
        {"DEMO-OES", 1, 1, "/data/root/MODELS/OES/DEMO-OES/DEMO-OES.ini"},
        {"DEMO-OES", 7, 1, "/data/root/MODELS/OES/DEMO-OES/DEMO-OES.ini"},
        {"", 0, 0, ""},
        {nullptr, 0, 0, ""},
        {".", 0, 0, ""},
        {"..", 1, 0, ""},
        {"../etc", 0, 0, ""},
        {"a\\b", 0, 0, ""},
    };
    // Any isOes but zero selects the OES folder, 7 as well as 1. Model names that are missing,
    // empty, dots or hold a separator are refused, and the refusal must also clear "old" from the
    // buffer.
    for (const IniCase& c : cases) {
        char sz[KW53_PATH_BUFFER] = "old";
        EXPECT_EQ(CKW53iniReg(c.pszModel, 1, c.isOes).GetDbIniFilePath(sz), c.nResult) << c.pszExpected;
        EXPECT_STREQ(sz, c.pszExpected);
    }
}

TEST(PeltAddPathTest, JoinsWithOneSeparator) {
    struct AddCase {
        const char* pszPath;
        const char* pszPart;
        const char* pszExpected;
    } const cases[] = {
        {"/a", "b", "/a/b"},
        {"/a/", "b", "/a/b"},
        {"/a\\", "b", "/a/b"},
        {"/a", "/b", "/a/b"},
        {"/a", "\\b", "/a/b"},
        {"/a//", "//b", "/a/b"},
        {"/a", "b\\c", "/a/b/c"},
        {"", "b", "b"},
        {"/", "b", "/b"},
        {"/a", "", "/a"},
    };
    for (const AddCase& c : cases) {
        char sz[KW53_PATH_BUFFER];
        std::strcpy(sz, c.pszPath);
        EXPECT_EQ(PeltAddPath(sz, c.pszPart), 1) << c.pszPath << " + " << c.pszPart;
        EXPECT_STREQ(sz, c.pszExpected) << c.pszPath << " + " << c.pszPart;
    }
}

TEST(PeltAddPathTest, ResultBoundedTo260Characters) {
    char sz[KW53_PATH_BUFFER];
    const std::string strBase(250, 'a');
    std::strcpy(sz, strBase.c_str());
    // 250 + '/' + 9 = 260 fits exactly.
    EXPECT_EQ(PeltAddPath(sz, "123456789"), 1);
    EXPECT_EQ(std::strlen(sz), 260u);

    // The first join changed the buffer, so the base goes in again. Now 250 + '/' + 10 = 261
    // characters leave no room for the zero, and the path must stay as it was.
    std::strcpy(sz, strBase.c_str());
    EXPECT_EQ(PeltAddPath(sz, "1234567890"), 0);
    EXPECT_EQ(std::string(sz), strBase);
}

}  // namespace
