/*
 * Checks how the register and order-entry file objects turn a store number, model name and file
 * number into folders, file names and full paths. The Locations tests fix the form of each name,
 * the folders that get created, and the answers for an object without a store or for input that
 * does not fit. LongRoots then moves the data root through lengths around the 260-character limit
 * and runs one table of calls against both classes. For each length the data root must be set
 * first, then the stores created, then the objects built, because the objects work out their paths
 * when constructed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "KW53txt/CKW53txtOesPgmFile.h"
#include "KW53txt/CKW53txtPgmFile.h"
#include "KW53rdl/CBasePath.h"
#include "StoreFixture.h"

namespace {

using kw53test::StoreFixture;
namespace fs = std::filesystem;

class Locations : public StoreFixture {};

TEST_F(Locations, RegisterObjectBuildsItsFoldersAndCreatesOnlyTheLogoFolder) {
    // Constructing the object is already enough to create the LOGO folder; the MAINTE path is
    // worked out but its folder is left alone.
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
    // Not even the side folder may exist, so merely looking at an order-entry store leaves no
    // trace on disk.
    EXPECT_FALSE(Exists(SideDir(1, true)));
    EXPECT_EQ(oes.GetMachineID(), 11) << "the register model number on both sides";
}

TEST_F(Locations, FolderOperationsCreateAsTheyPromise) {
    CKW53txtPgmFile reg(1);
    char path[261] = {};
    // The result tells that the path could be built, not that the folder exists; it is 1 with and
    // without creation.
    EXPECT_EQ(reg.GetMaintePath(path, 0), 1);
    EXPECT_FALSE(Exists(path)) << "create 0 never creates";
    EXPECT_EQ(reg.GetMaintePath(path, 1), 1);
    EXPECT_TRUE(Exists(path));
    // The 7 appears nowhere in the path: the folder is the same for other values, such as the 0
    // passed in the long-root table.
    EXPECT_EQ(reg.GetXZReportPath(path, 7), 1);
    EXPECT_EQ(std::string(path), SideDir(1, false) + "/XZ");
    EXPECT_TRUE(Exists(path));
    CKW53txtOesPgmFile oes(1);
    EXPECT_EQ(oes.GetUserDataFilePath(path), 1);
    EXPECT_EQ(std::string(path), SideDir(1, true) + "/USERDATA.INI");
    // The side folder is created so that the caller can write the file straight away.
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
    // dataExt chooses between .DAT and .TXT and has no effect when withExt is 0, as the third case
    // shows.
    for (const Case& c : {Case{1, 0, 0, "FILE005P.TXT"}, Case{1, 1, 0, "FILE005P.DAT"}, Case{0, 1, 0, "FILE005P"},
                          Case{1, 0, 1, SideDir(1, false) + "/MAINTE/FILE005P.TXT"}}) {
        reg.CreatePgmFileName(5, buf, c.withExt, c.dataExt, c.withDir);
        EXPECT_EQ(std::string(buf), c.expected);
    }
    // Three digits are a minimum, not a limit: 5 becomes 005, while 1200 keeps its four digits.
    reg.CreatePgmFileName(1200, buf, 1);
    EXPECT_STREQ(buf, "FILE1200P.TXT");
    // Logo names use four digits in the name and three in the extension, so 12 gives FILE0012.012;
    // QR code names below use two digits.
    reg.CreateLogoBinFileName(12, buf, 1, 0);
    EXPECT_STREQ(buf, "FILE0012.012");
    reg.CreateDefaultLogoFullPath(12, buf);
    EXPECT_EQ(std::string(buf), ModelDir(false) + "/LOGO/FILE0012.012");
    reg.GetQRCodeFileName(3, buf);
    EXPECT_EQ(std::string(buf), SideDir(1, false) + "/LOGO/QRCode03.bmp");

    // The return value says whether the file exists, while the buffer is filled either way, so a
    // caller can use the path to create the file.
    EXPECT_EQ(reg.CreateMainteFullPath(3, buf), 0);
    EXPECT_EQ(std::string(buf), SideDir(1, false) + "/MAINTE/FILE003P.TXT") << "filled although missing";
    WriteFile(buf, ProgramFile(3, {"A"}));
    EXPECT_EQ(reg.CreateMainteFullPath(3, buf), 1);
}

// Without a store there is no folder to build from, so the calls that need one return 0 or do
// nothing and leave the buffer as it was. Pure number formatting still works.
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

    // This overload builds a bare name and needs no store, unlike the call with the flags above,
    // which left the buffer alone.
    none.CreatePgmFileName(36, buf, "any.ini", 1);
    EXPECT_STREQ(buf, "FILE036P.TXT");
    none.ConvFileNoToString(42, buf, 5);
    EXPECT_STREQ(buf, "00042");
    none.ConvFileNoToString(7, buf, 3);
    EXPECT_STREQ(buf, "007");
    none.ConvFieldNoToString(9, buf);
    EXPECT_STREQ(buf, "009");
    // Reading stops at the first character that is no digit, and the leading zero does not make it
    // octal: 036x is 36. Text without a leading number gives 0.
    EXPECT_EQ(none.ConvFileNoToInt("036x"), 36);
    EXPECT_EQ(none.ConvFieldNoToInt("abc"), 0);
}

// A number or name that does not fit its buffer is refused, never cut, and a
// name is never put in a folder that could not be built.
TEST_F(Locations, NamesThatDoNotFitAreRefused) {
    CKW53txtPgmFile none;
    char small[4] = "xx";
    // The 3 is a minimum width, so 1234 still needs four digits and a terminator, five bytes
    // against the four available.
    none.ConvFileNoToString(1234, small, 3, sizeof small);
    EXPECT_STREQ(small, "");
    char buf[261] = "x";
    none.ConvFileNoToString(7, buf, 300);
    EXPECT_STREQ(buf, "") << "300 digits do not fit a path buffer";
    // The widest number that is tried and fits: 258 zeros and the 7 make 259 digits.
    none.ConvFileNoToString(7, buf, 259);
    EXPECT_EQ(std::string(buf), std::string(258, '0') + "7");
    // Refilled so that an empty buffer afterwards proves the call cleared it and did not just
    // leave an earlier result.
    std::strcpy(buf, "x");
    none.CreateDefaultLogoFullPath(12, buf);
    EXPECT_STREQ(buf, "") << "no default LOGO folder: not a name at the root";
}

TEST_F(Locations, FileNumberFromFileName) {
    CKW53txtPgmFile none;
    struct Case {
        const char* path;
        int fileNo;
    };
    // Both kinds of slash end the folder part. Up to seven digits are taken as a number; with
    // eight the answer is 0, the same as for a name without digits.
    for (const Case& c : {Case{"FILE036P.TXT", 36}, Case{"/a/b/FILE036P.TXT", 36}, Case{"C:\\x\\FILE0001.001", 1},
                          Case{"FILE", 0}, Case{"", 0}, Case{"FILE1200P.TXT", 1200},
                          Case{"FILE1234567P.TXT", 1234567}, Case{"FILE12345678P.TXT", 0}}) {
        EXPECT_EQ(none.GetFileNoFromFileName(c.path), c.fileNo) << c.path;
    }
}

TEST_F(Locations, UnknownStoreAndUnsafeNamesStayInsideTheDataRoot) {
    // A store the database does not know: paths built from empty names.
    CKW53txtPgmFile unknown(9);
    // With an empty model name the path simply lacks that level; it does not end up with a double
    // slash.
    EXPECT_EQ(std::string(unknown.m_szDefaultPath), m_root.Path() + "/MODELS/REG/DEFAULT");
    EXPECT_EQ(std::string(unknown.m_szMaintePath), m_root.Path() + "/ECRDATA/STORE0009/REG/MAINTE");

    CKW53txtPgmFile reg(1);
    // Put straight into the loaded model record, to show that a name climbing out of the models
    // folder yields an empty path and not one outside the data root.
    std::strcpy(reg.m_Model.szModelName, "../../etc");
    char buf[261] = {};
    reg.GetDefaultPath(buf);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(reg.GetDefaultLogoPath(buf), 0);
}

TEST_F(Locations, OverlongPathsComeBackEmptyInsteadOfCut) {
    CKW53txtPgmFile reg(1);
    // 255 characters plus the 13 of "/FILE003P.TXT" make 268, over the limit, although the folder
    // by itself would fit.
    std::memset(reg.m_szMaintePath, 'x', 255);
    reg.m_szMaintePath[255] = '\0';
    char buf[261] = {};
    EXPECT_EQ(reg.CreateMainteFullPath(3, buf), 0);
    EXPECT_STREQ(buf, "");
}

// Data roots of every length around the 260-character limit: each location
// call gives its whole path or refuses with an empty one, and nothing is made
// from a path that lost its end or its root.
class LongRoots : public StoreFixture {
protected:
    // The tests run inside an empty folder, because a path that lost its root becomes relative and
    // whatever is made from it would land here, where it can be seen.
    void SetUp() override {
        StoreFixture::SetUp();
        m_base = m_root.Path() + "/long";
        m_cwd = m_root.Path() + "/cwd";
        fs::create_directories(m_cwd);
        m_oldCwd = fs::current_path();
        fs::current_path(m_cwd);
    }
    void TearDown() override {
        // The process has to leave the folder before the base class tidies up, as the current
        // directory is shared by the whole process.
        fs::current_path(m_oldCwd);
        StoreFixture::TearDown();
    }

    // A folder path of exactly n characters below m_base; not created.
    std::string RootOfLength(std::size_t n) const {
        // Adds steps of 100 characters while more than 150 are missing, then one last name for the
        // rest. From a base of 30 to n = 225: one step gives 130, then a slash and 94 letters. n
        // must exceed the length of m_base by at least 2, as the subtraction is unsigned.
        std::string root = m_base;
        while (n - root.size() > 150) root += "/" + std::string(99, 'd');
        return root + "/" + std::string(n - root.size() - 1, 'e');
    }

    // Everything below m_base lies on the way to root or inside it, and the
    // current directory is still empty.
    void ExpectNothingOutside(const std::string& root) const {
        // The iterator throws on a folder that does not exist, which is the case when no call made
        // anything for this length.
        if (!fs::exists(m_base)) fs::create_directories(m_base);
        for (const auto& entry : fs::recursive_directory_iterator(m_base)) {
            const std::string p = entry.path().string();
            // The added slash makes whole folder names count. A root that lost its last letter is
            // a prefix of the right one, but not followed by a slash there, so it is reported.
            const bool onTheWay = root.compare(0, p.size() + 1, p + "/") == 0;
            const bool inside = p == root || p.compare(0, root.size() + 1, root + "/") == 0;
            EXPECT_TRUE(onTheWay || inside) << p.size() << " characters: " << p;
        }
        // The message is evaluated only when the check fails, so the iterator is read only when
        // the folder does have an entry.
        EXPECT_TRUE(fs::is_empty(m_cwd)) << "made in the current directory: " << fs::directory_iterator(m_cwd)->path();
    }

    std::string m_base;
    std::string m_cwd;
    fs::path m_oldCwd;
};

// One row of the table: a call that fills a path buffer, and what must come of it when the path
// fits.
struct LocationCall {
    const char* name;
    // The call's result, or -1 when it has none that tells a refusal.
    std::function<int(char*)> run;
    std::string expected;
    // Set when expected is a folder that must exist after the call. GetUserDataFilePath has false
    // because its path is a file, even though it creates the folder above it.
    bool creates;
};

// The lambdas refer to loc and to nothing else in this function, so the returned table can be used
// as long as loc exists, and no longer.
template <class Location>
std::vector<LocationCall> LocationCalls(Location& loc, const std::string& side, const std::string& model, bool oes) {
    // The order-entry object has no logo paths, so names built on them are expected to be empty.
    // GetLogoPath and GetDefaultLogoPath still give a folder on that side and therefore spell it
    // out themselves.
    const std::string logo = oes ? "" : side + "/LOGO";
    const std::string defaultLogo = oes ? "" : model + "/LOGO";
    return {
        {"m_szMaintePath", [&](char* p) { std::strcpy(p, loc.m_szMaintePath); return -1; }, side + "/MAINTE", false},
        {"m_szDefaultPath", [&](char* p) { std::strcpy(p, loc.m_szDefaultPath); return -1; }, model + "/DEFAULT",
         false},
        {"m_szLogoPath", [&](char* p) { std::strcpy(p, loc.m_szLogoPath); return -1; }, logo, !oes},
        {"m_szDefaultLogoPath", [&](char* p) { std::strcpy(p, loc.m_szDefaultLogoPath); return -1; }, defaultLogo,
         false},
        {"GetMaintePath 0", [&](char* p) { return loc.GetMaintePath(p, 0); }, side + "/MAINTE", false},
        {"GetMaintePath 1", [&](char* p) { return loc.GetMaintePath(p, 1); }, side + "/MAINTE", true},
        {"GetLogoPath", [&](char* p) { return loc.GetLogoPath(p); }, side + "/LOGO", true},
        {"GetXZReportPath", [&](char* p) { return loc.GetXZReportPath(p, 0); }, side + "/XZ", true},
        {"GetUserDataFilePath", [&](char* p) { return loc.GetUserDataFilePath(p); }, side + "/USERDATA.INI", false},
        {"GetSideFolderPath", [&](char* p) { return loc.GetSideFolderPath(p, nullptr); }, side, false},
        {"GetSideFolderPath XZ", [&](char* p) { return loc.GetSideFolderPath(p, "XZ"); }, side + "/XZ", false},
        {"GetDefaultPath", [&](char* p) { loc.GetDefaultPath(p); return -1; }, model + "/DEFAULT", false},
        {"GetDefaultLogoPath", [&](char* p) { return loc.GetDefaultLogoPath(p); }, model + "/LOGO", false},
        {"CreateMainteFullPath", [&](char* p) { loc.CreateMainteFullPath(3, p); return -1; },
         side + "/MAINTE/FILE003P.TXT", false},
        {"CreateDefaultFullPath", [&](char* p) { loc.CreateDefaultFullPath(3, p); return -1; },
         model + "/DEFAULT/FILE003P.TXT", false},
        {"CreatePgmFileName", [&](char* p) { loc.CreatePgmFileName(3, p, 1, 1, 1); return -1; },
         side + "/MAINTE/FILE003P.DAT", false},
        {"CreateLogoBinFileName", [&](char* p) { loc.CreateLogoBinFileName(3, p, 1, 1); return -1; },
         oes ? "" : logo + "/FILE0003.003", false},
        {"GetQRCodeFileName", [&](char* p) { loc.GetQRCodeFileName(3, p); return -1; },
         oes ? "" : logo + "/QRCode03.bmp", false},
        {"CreateDefaultLogoFullPath", [&](char* p) { loc.CreateDefaultLogoFullPath(3, p); return -1; },
         oes ? "" : defaultLogo + "/FILE0003.003", false},
    };
}

// Builds one object for store 1 and runs the table against it. The data root must already be set
// to root, since the constructor uses it.
template <class Location>
void CheckLocationCalls(const std::string& root, bool oes, bool withModel) {
    Location loc(1);
    const std::string modelName = loc.m_Model.szModelName;
    if (withModel) { ASSERT_EQ(modelName, oes ? "TINY-OES" : "TINY-REG"); }
    const std::string side = root + (oes ? "/ECRDATA/STORE0001/OES" : "/ECRDATA/STORE0001/REG");
    // Taken from the name that was really loaded, so the expected path is also right when the
    // model is unknown and its level is missing.
    const std::string model = root + (oes ? "/MODELS/OES" : "/MODELS/REG") + (modelName.empty() ? "" : "/" + modelName);
    for (const LocationCall& call : LocationCalls(loc, side, model, oes)) {
        char path[261];
        // Filled with question marks so that a call which leaves the buffer alone, or writes no
        // terminator, cannot pass for an empty path.
        std::memset(path, '?', sizeof path - 1);
        path[260] = '\0';
        const int result = call.run(path);
        // 260 characters and the terminator just fill the buffer. With a root of 225, USERDATA.INI
        // takes 22 + 13 more and fits at exactly 260; with 226 it must be refused.
        const bool fits = call.expected.size() <= 260;
        if (fits) {
            EXPECT_EQ(std::string(path), call.expected) << call.name;
            if (result != -1) { EXPECT_EQ(result, 1) << call.name << ": " << call.expected; }
            if (call.creates) { EXPECT_TRUE(fs::is_directory(call.expected)) << call.name; }
        } else {
            EXPECT_STREQ(path, "") << call.name << " (" << call.expected.size() << " characters)";
            if (result != -1) { EXPECT_EQ(result, 0) << call.name; }
        }
    }
}

TEST_F(LongRoots, EveryPathIsWholeOrRefused) {
    // At 225 the folders fit but file names inside MAINTE do not. Growing the root then pushes one
    // path after another over the limit, and by 262 the root itself is too long.
    for (std::size_t n = 225; n <= 262; ++n) {
        SCOPED_TRACE("data root of " + std::to_string(n) + " characters");
        const std::string root = RootOfLength(n);
        ASSERT_EQ(root.size(), n);
        CBasePath::SetDataRoot(root.c_str());
        // The database needs <root>/kw53.db to fit; beyond that the store is
        // unknown and the model names are empty.
        const bool withModel = n <= 240;
        // "/kw53.db" takes 8 characters, so 252 is the last length at which it stays within 260.
        // Success is demanded only up to 240; in between, the error is ignored.
        if (n <= 252) {
            const std::string error = CreateStores();
            if (withModel) { ASSERT_EQ(error, ""); }
        }
        CheckLocationCalls<CKW53txtPgmFile>(root, false, withModel);
        CheckLocationCalls<CKW53txtOesPgmFile>(root, true, withModel);
        // Runs after both classes, so a stray folder made by either one is found before the
        // clean-up below removes it.
        ExpectNothingOutside(root);
        fs::remove_all(m_base);
        // Empty the current directory without removing it.
        for (const auto& entry : fs::directory_iterator(m_cwd)) fs::remove_all(entry.path());
    }
}

}  // namespace
