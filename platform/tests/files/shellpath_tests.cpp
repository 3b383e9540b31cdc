// The shell path functions: both separators, bounds, special folders.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "files/scopedenv.h"
#include "files/tempdir.h"
#include "platform/shellpath.h"

namespace {

// A MAX_PATH buffer holding a text, as callers of these functions have.
struct PathBuf {
    // At most 259 characters are copied and no terminator with them. The array is zeroed by its
    // member initializer before this body runs, so the text ends properly, and a longer one is cut
    // without notice.
    explicit PathBuf(const char* psz) { std::memcpy(sz, psz, strnlen(psz, MAX_PATH - 1)); }
    char sz[MAX_PATH] = {};
};

struct QueryCase {
    const char* pszPath;
    const char* pszExpected;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the type it prints. Without it a failure would show the raw bytes of the two pointers instead
// of the path.
void PrintTo(const QueryCase& c, std::ostream* os) { *os << c.pszPath; }

class FindFileName : public ::testing::TestWithParam<QueryCase> {};
TEST_P(FindFileName, PointsAtTheLastComponent) {
    // The functions return a pointer into the given path, and comparing the text from there to the
    // terminator checks exactly where that pointer lands.
    EXPECT_STREQ(PathFindFileNameA(GetParam().pszPath), GetParam().pszExpected);
}
// A separator at the very end does not start a new component, so "a/b/" gives "b/" and not an
// empty name. A path that is only a separator gives itself.
INSTANTIATE_TEST_SUITE_P(Table, FindFileName,
                         ::testing::Values(QueryCase{"a/b/c.txt", "c.txt"}, QueryCase{"a\\b\\c.txt", "c.txt"},
                                           QueryCase{"a/b\\c.txt", "c.txt"}, QueryCase{"c.txt", "c.txt"},
                                           QueryCase{"a/b/", "b/"}, QueryCase{"a\\b\\", "b\\"}, QueryCase{"/", "/"},
                                           QueryCase{"", ""}));

class FindExtension : public ::testing::TestWithParam<QueryCase> {};
TEST_P(FindExtension, PointsAtTheDotOrTheEnd) {
    EXPECT_STREQ(PathFindExtensionA(GetParam().pszPath), GetParam().pszExpected);
}
// Only a dot after the last separator of either kind counts, so "dir.x/file" gives the empty text
// at the end of the path. The last dot wins in "x.tar.gz", and a space after the dot means there
// is no extension, as in "file.a b".
INSTANTIATE_TEST_SUITE_P(Table, FindExtension,
                         ::testing::Values(QueryCase{"a/b.txt", ".txt"}, QueryCase{"x.tar.gz", ".gz"},
                                           QueryCase{"dir.x/file", ""}, QueryCase{"dir.x\\file", ""},
                                           QueryCase{"name.", "."}, QueryCase{"file.a b", ""},
                                           QueryCase{"FILE036P.CRP", ".CRP"}));

// An in-place edit: the text before, the function's result, the text after.
struct EditCase {
    // Selects the call in RunEdit and also starts the generated test name, so it may hold only
    // letters and digits.
    const char* pszName;
    const char* pszBefore;
    // Null for the functions that take nothing but the buffer.
    const char* pszArg;
    bool bResult;
    const char* pszAfter;
};

// Brings functions with different return types to one BOOL: a returned pointer counts as success
// when it is not null, and PathStripPathA, which reports nothing, counts as TRUE. A new name in
// the table needs its own line here.
BOOL RunEdit(const std::string& strName, char* psz, const char* pszArg) {
    if (strName == "RemoveFileSpec") return PathRemoveFileSpecA(psz);
    if (strName == "AddBackslash") return PathAddBackslashA(psz) != nullptr;
    if (strName == "RemoveBackslash") return PathRemoveBackslashA(psz) != nullptr;
    if (strName == "Append") return PathAppendA(psz, pszArg);
    if (strName == "RenameExtension") return PathRenameExtensionA(psz, pszArg);
    if (strName == "StripPath") {
        PathStripPathA(psz);
        return TRUE;
    }
    // A misspelt name in the table must fail the test by itself, because the FALSE below could
    // otherwise match a row that expects false.
    ADD_FAILURE() << strName;
    return FALSE;
}

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.pszName << "(" << c.pszBefore << ")"; }

class PathEdit : public ::testing::TestWithParam<EditCase> {};
TEST_P(PathEdit, ChangesTheTextInPlace) {
    PathBuf buf(GetParam().pszBefore);
    // BOOL is an int in which any non-zero value means success, so it is turned into a bool before
    // the comparison.
    EXPECT_EQ(RunEdit(GetParam().pszName, buf.sz, GetParam().pszArg) != FALSE, GetParam().bResult);
    EXPECT_STREQ(buf.sz, GetParam().pszAfter);
}
// The root survives: "/c.txt" is cut to "/", and "/" alone gives false because nothing was
// removed. A join puts in "/" unless the first part already ends in a separator, which is then
// kept. Append drops a leading separator of the added part, where PathCombineA takes such a part
// as absolute. Function names repeat among the rows, so the row index is added to keep the test
// names unique, as in RemoveFileSpec0.
INSTANTIATE_TEST_SUITE_P(
    Table, PathEdit,
    ::testing::Values(EditCase{"RemoveFileSpec", "a/b/c.txt", nullptr, true, "a/b"},
                      EditCase{"RemoveFileSpec", "a\\b\\c.txt", nullptr, true, "a\\b"},
                      EditCase{"RemoveFileSpec", "/c.txt", nullptr, true, "/"},
                      EditCase{"RemoveFileSpec", "\\c.txt", nullptr, true, "\\"},
                      EditCase{"RemoveFileSpec", "c.txt", nullptr, true, ""},
                      EditCase{"RemoveFileSpec", "a/b/", nullptr, true, "a/b"},
                      EditCase{"RemoveFileSpec", "/", nullptr, false, "/"},
                      EditCase{"AddBackslash", "a", nullptr, true, "a/"},
                      EditCase{"AddBackslash", "a/", nullptr, true, "a/"},
                      EditCase{"AddBackslash", "a\\", nullptr, true, "a\\"},
                      EditCase{"AddBackslash", "", nullptr, true, ""},
                      EditCase{"RemoveBackslash", "a/", nullptr, true, "a"},
                      EditCase{"RemoveBackslash", "a\\", nullptr, true, "a"},
                      EditCase{"RemoveBackslash", "/", nullptr, true, "/"},
                      EditCase{"Append", "a", "b", true, "a/b"}, EditCase{"Append", "a/", "b", true, "a/b"},
                      EditCase{"Append", "a\\", "b", true, "a\\b"}, EditCase{"Append", "a", "/b", true, "a/b"},
                      EditCase{"Append", "a", "\\b", true, "a/b"}, EditCase{"Append", "a/b", "../c", true, "a/c"},
                      EditCase{"Append", "a\\b", "..\\c", true, "a\\c"}, EditCase{"Append", "/x", "./y", true, "/x/y"},
                      EditCase{"RenameExtension", "a/b.txt", ".csv", true, "a/b.csv"},
                      EditCase{"RenameExtension", "a\\b", ".csv", true, "a\\b.csv"},
                      EditCase{"RenameExtension", "a.b/c", ".x", true, "a.b/c.x"},
                      EditCase{"StripPath", "a/b/c", nullptr, true, "c"},
                      EditCase{"StripPath", "a\\b\\c", nullptr, true, "c"}),
    [](const auto& info) { return std::string(info.param.pszName) + std::to_string(info.index); });

TEST(PathCombine, JoinsResolvesAndTakesAbsoluteFiles) {
    char sz[MAX_PATH];
    EXPECT_STREQ(PathCombineA(sz, "a", "b"), "a/b");
    EXPECT_STREQ(PathCombineA(sz, "a\\", "b"), "a\\b");
    EXPECT_STREQ(PathCombineA(sz, "a", "/b"), "/b");
    EXPECT_STREQ(PathCombineA(sz, nullptr, "b"), "b");
    EXPECT_STREQ(PathCombineA(sz, "/a/b/", "../c"), "/a/c");
    std::strcpy(sz, "dir");
    EXPECT_STREQ(PathCombineA(sz, sz, "file"), "dir/file");  // the output may be an input
    // With neither a folder nor a file there is nothing to join, and the result is null instead of
    // an empty text.
    EXPECT_EQ(PathCombineA(sz, nullptr, nullptr), nullptr);
}

TEST(PathBounds, TooLongResultsFailWithoutOverrun) {
    const std::string strLong(MAX_PATH - 2, 'x');  // 258 characters: room for one more
    PathBuf full(strLong.c_str());
    // 258 characters, a separator and "yy" make 261, and the buffer holds 259 before its
    // terminator. The old text has to stay whole, since the calls further down go on using it.
    EXPECT_FALSE(PathAppendA(full.sz, "yy"));
    EXPECT_EQ(std::string(full.sz), strLong);
    EXPECT_FALSE(PathRenameExtensionA(full.sz, ".ext"));
    EXPECT_EQ(std::string(full.sz), strLong);
    char szDest[MAX_PATH];
    EXPECT_EQ(PathCombineA(szDest, full.sz, "name"), nullptr);
    // Unlike the in-place edits, a failed combine empties its output. The array starts
    // uninitialized, so the empty text must come from the call.
    EXPECT_STREQ(szDest, "");
    PathBuf add((strLong + "x").c_str());  // 259: no room for the separator
    EXPECT_EQ(PathAddBackslashA(add.sz), nullptr);
    EXPECT_EQ(std::strlen(add.sz), MAX_PATH - 1u);
    // The failed calls left 258 characters here, so the separator just fits and makes 259, the
    // longest text possible.
    EXPECT_NE(PathAddBackslashA(full.sz), nullptr);
    EXPECT_EQ(std::strlen(full.sz), MAX_PATH - 1u);
}

TEST(PathExists, FilesAndFolders) {
    plat::test::TempDir dir;
    dir.Write("f", "");
    EXPECT_TRUE(PathFileExistsA(dir.File("f").c_str()));
    EXPECT_TRUE(PathFileExistsA(dir.Path().c_str()));
    EXPECT_FALSE(PathFileExistsA(dir.File("none").c_str()));
    EXPECT_TRUE(PathIsDirectoryA(dir.Path().c_str()));
    EXPECT_FALSE(PathIsDirectoryA(dir.File("f").c_str()));
}

TEST(SpecialFolder, DocumentsFromXdgThenHomeAndCreatedOnRequest) {
    plat::test::TempDir dir;
    char sz[MAX_PATH];
    {
        plat::test::ScopedEnv docs("XDG_DOCUMENTS_DIR", dir.File("docs").c_str());
        // The folder does not exist yet and creation is not asked for, so the call fails. The same
        // call with TRUE then makes it.
        EXPECT_FALSE(SHGetSpecialFolderPathA(nullptr, sz, CSIDL_PERSONAL, FALSE));
        EXPECT_TRUE(SHGetSpecialFolderPathA(nullptr, sz, CSIDL_PERSONAL, TRUE));
        EXPECT_EQ(std::string(sz), dir.File("docs"));
        EXPECT_TRUE(PathIsDirectoryA(sz));
    }
    plat::test::ScopedEnv noDocs("XDG_DOCUMENTS_DIR", nullptr);
    plat::test::ScopedEnv home("HOME", dir.File("home").c_str());
    // The flag inside the folder number asks for creation by itself, although the last argument is
    // FALSE.
    EXPECT_TRUE(SHGetSpecialFolderPathA(nullptr, sz, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, FALSE));
    EXPECT_EQ(std::string(sz), dir.File("home/Documents"));
    plat::test::ScopedEnv noConfig("XDG_CONFIG_HOME", nullptr);
    EXPECT_TRUE(SHGetSpecialFolderPathA(nullptr, sz, CSIDL_APPDATA, TRUE));
    EXPECT_EQ(std::string(sz), dir.File("home/.config"));
    plat::test::ScopedEnv data("XDG_DATA_HOME", dir.File("data").c_str());
    EXPECT_TRUE(SHGetSpecialFolderPathA(nullptr, sz, CSIDL_LOCAL_APPDATA, TRUE));
    EXPECT_EQ(std::string(sz), dir.File("data"));
    EXPECT_FALSE(SHGetSpecialFolderPathA(nullptr, sz, 0x7777, TRUE));
}

TEST(CreateDirectoryEx, MakesEveryMissingLevel) {
    plat::test::TempDir dir;
    EXPECT_EQ(SHCreateDirectoryExA(nullptr, dir.File("a/b/c").c_str(), nullptr), ERROR_SUCCESS);
    EXPECT_TRUE(PathIsDirectoryA(dir.File("a/b/c").c_str()));
    // A folder that is already there is reported as an error of its own, so callers that only want
    // it to exist must accept this code too.
    EXPECT_EQ(SHCreateDirectoryExA(nullptr, dir.File("a/b").c_str(), nullptr), ERROR_ALREADY_EXISTS);
    dir.Write("file", "");
    // A plain file stands where a parent folder is needed, so the level below it cannot be made.
    EXPECT_EQ(SHCreateDirectoryExA(nullptr, dir.File("file/x").c_str(), nullptr), ERROR_PATH_NOT_FOUND);
}

}  // namespace
