/*
 * Tests making and deleting folders, and the naming of temporary files, against a real folder tree
 * below the fixture's temporary root. The results are checked with std::filesystem, so the
 * functions under test do not vouch for themselves. Where an error is needed that a real disk will
 * not give on demand, a FaultyFileSystem is put in place through a ScopedFileSystem for the length
 * of a block. The temporary file test also changes TMPDIR for the whole process and puts it back
 * at its end.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "KW53rdl/CBasePath.h"
#include "KW53rdl/PeltPath.h"
#include "platform/faultyfs.h"
#include "TempRoot.h"

namespace fs = std::filesystem;

namespace {

class DirectoryTest : public TempRootTest {};

TEST_F(DirectoryTest, MakeDirectoryWithParents) {
    struct MakeCase {
        const char* pszRelative;  // made below the root; null: the root itself
        int nExpected;
    } const cases[] = {
        {"a/b/c", 1},
        {"a/b/c", 1},     // exists already
        {"a/b", 1},       // an existing parent
        {"x\\y\\z", 1},   // Windows separators inside
        {"d/e/", 1},      // trailing separator
        {"file/sub", 0},  // a file is in the way
        {"file", 0},
    };
    // The last two cases need this plain file in the way, so it is written before the loop.
    WriteFile("file", "x");
    // The order of the rows counts: the second and third find what the first one made.
    for (const MakeCase& c : cases) {
        const std::string strPath = Path(c.pszRelative);
        EXPECT_EQ(PeltMakeDirectoryEx(strPath.c_str()), c.nExpected) << c.pszRelative;
    }
    EXPECT_TRUE(fs::is_directory(Path("a/b/c")));
    EXPECT_TRUE(fs::is_directory(Path("x/y/z")));
    EXPECT_TRUE(fs::is_directory(Path("d/e")));
    EXPECT_TRUE(fs::is_regular_file(Path("file")));
    EXPECT_EQ(PeltMakeDirectoryEx(""), 0);
    EXPECT_EQ(PeltMakeDirectoryEx(nullptr), 0);
}

// A path longer than 260 characters cut to the buffer names another folder:
// here the first 261 bytes of "<folder>/sub" are <folder> itself.
TEST_F(DirectoryTest, PathsTooLongForTheBufferAreRefusedNeverCut) {
    std::string strFolder = Path("");
    while (strFolder.size() + 5 <= 255) strFolder += "/dddd";
    // Fills the path to exactly the buffer size. With 253 bytes so far and a buffer of 261, that
    // is a slash and 7 letters.
    strFolder += "/" + std::string(KW53_PATH_BUFFER - strFolder.size() - 1, 'e');
    ASSERT_EQ(strFolder.size(), static_cast<std::size_t>(KW53_PATH_BUFFER));
    // This path leaves no room for a closing zero, so PeltMakeDirectoryEx would refuse it;
    // std::filesystem has to make it.
    fs::create_directories(strFolder);
    std::ofstream(strFolder + "/keep.txt") << "x";
    ASSERT_TRUE(fs::exists(strFolder + "/keep.txt"));
    const std::string strTooLong = strFolder + "/sub";
    EXPECT_EQ(PeltDeleteDirectory(strTooLong.c_str()), 0);
    EXPECT_TRUE(fs::exists(strFolder + "/keep.txt"));
    // The parent exists, so only the length can be the reason for the 0.
    EXPECT_EQ(PeltMakeDirectoryEx(strTooLong.c_str()), 0);
    EXPECT_FALSE(fs::exists(strTooLong));
}

TEST_F(DirectoryTest, DeleteDirectoryRemovesEverythingInside) {
    WriteFile("t/one.txt", "1");
    WriteFile("t/sub/two.txt", "2");
    WriteFile("t/sub/deeper/three.txt", "3");
    WriteFile("t/ro.txt", "r");
    // Gives DeleteTree a file without write permission, the case for which it resets the
    // attributes before deleting.
    fs::permissions(Path("t/ro.txt"), fs::perms::owner_read);
    WriteFile("keep/four.txt", "4");

    // DeleteTree runs at depth 0 for t, 1 for sub and 2 for deeper.
    EXPECT_EQ(PeltDeleteDirectory(Path("t").c_str()), 1);
    EXPECT_FALSE(fs::exists(Path("t")));
    EXPECT_TRUE(fs::exists(Path("keep/four.txt")));
    // Gone already: nothing to do.
    EXPECT_EQ(PeltDeleteDirectory(Path("t").c_str()), 1);
    // A file is not a folder and stays.
    EXPECT_EQ(PeltDeleteDirectory(Path("keep/four.txt").c_str()), 0);
    EXPECT_TRUE(fs::exists(Path("keep/four.txt")));
}

TEST_F(DirectoryTest, DeleteDirectoryNeverFollowsLinks) {
    WriteFile("outside/precious.txt", "p");
    WriteFile("t/file.txt", "f");
    fs::create_directory_symlink(Path("outside"), Path("t/link"));
    // Here the link is itself the folder asked for, met at depth 0, while t/link is met as a child
    // at depth 1.
    fs::create_directory_symlink(Path("outside"), Path("toplink"));

    EXPECT_EQ(PeltDeleteDirectory(Path("t").c_str()), 1);
    EXPECT_FALSE(fs::exists(Path("t")));
    EXPECT_EQ(PeltDeleteDirectory(Path("toplink").c_str()), 1);
    // is_symlink looks at the link itself, where exists would follow it to the target.
    EXPECT_FALSE(fs::is_symlink(Path("toplink")));
    EXPECT_TRUE(fs::exists(Path("outside/precious.txt")));
}

TEST_F(DirectoryTest, FailedRemovalIsReportedAndKeepsTheRest) {
    WriteFile("t/a.txt", "a");
    WriteFile("t/b.txt", "b");
    {
        plat::FaultyFileSystem faulty;
        plat::ScopedFileSystem use(&faulty);
        // The name narrows the fault to b.txt. With that file left, the folder t cannot be removed
        // either.
        faulty.FailAll(plat::Op::Remove, ERROR_ACCESS_DENIED, "b.txt");
        EXPECT_EQ(PeltDeleteDirectory(Path("t").c_str()), 0);
        faulty.FailAll(plat::Op::MakeDir, ERROR_ACCESS_DENIED);
        EXPECT_EQ(PeltMakeDirectoryEx(Path("new/sub").c_str()), 0);
    }
    // Holds in whatever order the folder is listed, because DeleteTree goes on with the other
    // entries after a failure.
    EXPECT_FALSE(fs::exists(Path("t/a.txt")));
    EXPECT_TRUE(fs::exists(Path("t/b.txt")));
    // Folders are made from the top down, so the failure at "new" ends the call before "sub" is
    // tried.
    EXPECT_FALSE(fs::exists(Path("new")));
}

// The caller reports the last error: it must be why the folder could not be
// made, not what looking for it afterwards said.
TEST_F(DirectoryTest, AFolderThatCannotBeMadeLeavesTheReasonOfTheCreation) {
    plat::FaultyFileSystem faulty;
    plat::ScopedFileSystem use(&faulty);
    faulty.FailAll(plat::Op::MakeDir, ERROR_ACCESS_DENIED);
    EXPECT_EQ(PeltMakeDirectoryEx(Path("new/sub").c_str()), 0);
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST_F(DirectoryTest, TempFileNamesAreUniqueEmptyFilesInTheTempFolder) {
    const fs::path tmp = m_root / "tmp";
    fs::create_directories(tmp);
    const char* pszOld = std::getenv("TMPDIR");
    // The value is copied because setenv may invalidate the pointer; afterwards pszOld only tells
    // whether the variable was set.
    const std::string strOld = pszOld ? pszOld : "";
    setenv("TMPDIR", tmp.c_str(), 1);

    std::set<std::string> names;
    // Covers a prefix of three characters, a longer one, one that would climb out of the folder,
    // and none.
    for (const char* pszPrefix : {"SEC", "SEB", "SECOND", "../", ""}) {
        char sz[522];
        std::memset(sz, 0, sizeof sz);
        ASSERT_EQ(CBasePath::GetTempFileNameA(sz, pszPrefix), 1) << pszPrefix;
        // For user 1000 and process 42 the file is tmp/kw53-1000/p42/name, so three parent steps
        // lead back to tmp.
        const fs::path made(sz);
        // In the process's own folder in the user's own, not in the shared one.
        EXPECT_EQ(fs::canonical(made.parent_path().parent_path().parent_path()), fs::canonical(tmp)) << sz;
        EXPECT_EQ(made.parent_path().parent_path().filename(), "kw53-" + std::to_string(geteuid())) << sz;
        EXPECT_EQ(made.parent_path().filename(), "p" + std::to_string(getpid())) << sz;
        EXPECT_TRUE(fs::is_regular_file(made)) << sz;
        EXPECT_EQ(fs::file_size(made), 0u) << sz;
        const std::string strName = made.filename().string();
        const std::string strWant = std::string(pszPrefix).substr(0, 3);
        // A file name cannot begin with "../"; for that prefix the parent checks above show that
        // the file stayed in its folder.
        if (strWant != "../") {
            EXPECT_EQ(strName.rfind(strWant, 0), 0u) << strName;
        }
        names.insert(sz);
    }
    char szAgain[522];
    // Repeats a prefix already used: five names from the loop and this one make the six expected
    // below.
    ASSERT_EQ(CBasePath::GetTempFileNameA(szAgain, "SEC"), 1);
    names.insert(szAgain);
    EXPECT_EQ(names.size(), 6u);  // every call gave a new file

    if (pszOld) setenv("TMPDIR", strOld.c_str(), 1);
    else unsetenv("TMPDIR");
}

}  // namespace
