// The Win32 file API: creation rules, reading and writing, names, folders,
// temporary names and the current folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <set>
#include <ostream>
#include <string>

#include "files/scopedenv.h"
#include "files/tempdir.h"
#include "platform/winfile.h"
#include "platform/wintime.h"

namespace {

using plat::test::TempDir;

// Gives the error constants the unsigned type that GetLastError returns, so comparisons do not mix
// signed and unsigned values.
DWORD Err(long n) { return static_cast<DWORD>(n); }

HANDLE Open(const std::string& strPath, DWORD dwAccess, DWORD dwShare, DWORD dwDisposition) {
    return CreateFileA(strPath.c_str(), dwAccess, dwShare, nullptr, dwDisposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// One creation disposition tried on a missing or an existing file. The last error is separate from
// bOpens because a successful open may still report ERROR_ALREADY_EXISTS.
struct DispositionCase {
    const char* pszName;
    DWORD dwDisposition;
    bool bExists;
    DWORD dwLastError;       // after the call, success or not
    bool bOpens;
    const char* pszContent;  // on disk afterwards; null: no file
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name; otherwise it
// would dump the bytes of the struct.
void PrintTo(const DispositionCase& c, std::ostream* os) { *os << c.pszName; }

class CreateFileDisposition : public ::testing::TestWithParam<DispositionCase> {};

TEST_P(CreateFileDisposition, FollowsWindowsRules) {
    const DispositionCase& c = GetParam();
    TempDir dir;
    if (c.bExists) dir.Write("f", "old");
    // No case expects this value, so a row with 0 proves that a successful call resets the last
    // error and does not merely leave it alone.
    SetLastError(12345);
    HANDLE h = Open(dir.File("f"), GENERIC_READ | GENERIC_WRITE, 0, c.dwDisposition);
    EXPECT_EQ(GetLastError(), c.dwLastError);
    EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.bOpens);
    // Closed before the content is looked at, as the handle was opened with no sharing.
    if (h != INVALID_HANDLE_VALUE) {
        EXPECT_TRUE(CloseHandle(h));
    }
    EXPECT_EQ(dir.Exists("f"), c.pszContent != nullptr);
    if (c.pszContent) {
        EXPECT_EQ(dir.Read("f"), c.pszContent);
    }
}

// Five dispositions, each with the file missing and present. CREATE_ALWAYS on an existing file,
// for example, opens it, empties "old" to "" and still reports ERROR_ALREADY_EXISTS, while
// CREATE_NEW fails there and leaves "old" as it was.
INSTANTIATE_TEST_SUITE_P(
    Cases, CreateFileDisposition,
    ::testing::Values(DispositionCase{"CreateNewMissing", CREATE_NEW, false, 0, true, ""},
                      DispositionCase{"CreateNewExisting", CREATE_NEW, true, Err(ERROR_FILE_EXISTS), false, "old"},
                      DispositionCase{"CreateAlwaysMissing", CREATE_ALWAYS, false, 0, true, ""},
                      DispositionCase{"CreateAlwaysExisting", CREATE_ALWAYS, true, Err(ERROR_ALREADY_EXISTS), true, ""},
                      DispositionCase{"OpenExistingMissing", OPEN_EXISTING, false, Err(ERROR_FILE_NOT_FOUND), false,
                                      nullptr},
                      DispositionCase{"OpenExistingExisting", OPEN_EXISTING, true, 0, true, "old"},
                      DispositionCase{"OpenAlwaysMissing", OPEN_ALWAYS, false, 0, true, ""},
                      DispositionCase{"OpenAlwaysExisting", OPEN_ALWAYS, true, Err(ERROR_ALREADY_EXISTS), true, "old"},
                      DispositionCase{"TruncateMissing", TRUNCATE_EXISTING, false, Err(ERROR_FILE_NOT_FOUND), false,
                                      nullptr},
                      DispositionCase{"TruncateExisting", TRUNCATE_EXISTING, true, 0, true, ""}),
    [](const auto& info) { return std::string(info.param.pszName); });

TEST(CreateFile, TellsMissingFolderAndFolderApart) {
    TempDir dir;
    EXPECT_EQ(Open(dir.File("none/f"), GENERIC_READ, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), Err(ERROR_PATH_NOT_FOUND));
    // CREATE_ALWAYS creates the file but not the folder above it, so the error is the same as for
    // opening.
    EXPECT_EQ(Open(dir.File("none/f"), GENERIC_WRITE, 0, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), Err(ERROR_PATH_NOT_FOUND));
    // A folder opened as a file is reported as denied access, not as missing.
    EXPECT_EQ(Open(dir.Path(), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), Err(ERROR_ACCESS_DENIED));
}

TEST(FileHandle, ReadWriteSeekAndSize) {
    TempDir dir;
    HANDLE h = Open(dir.File("f"), GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    ASSERT_TRUE(WriteFile(h, "hello world", 11, &n, nullptr));
    EXPECT_EQ(n, 11u);
    // The write left the position at 11. Going back to 6 leaves five bytes, so a request for 16
    // succeeds with n = 5.
    EXPECT_EQ(SetFilePointer(h, 6, nullptr, FILE_BEGIN), 6u);
    char buf[16] = {};
    ASSERT_TRUE(ReadFile(h, buf, sizeof buf, &n, nullptr));
    EXPECT_EQ(std::string(buf, n), "world");
    ASSERT_TRUE(ReadFile(h, buf, sizeof buf, &n, nullptr));  // end of file: TRUE, nothing
    EXPECT_EQ(n, 0u);

    // A seek before the start fails and leaves the position alone.
    EXPECT_EQ(SetFilePointer(h, -20, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    // The position is 11 at this point, so moving by -20 would end at -9.
    EXPECT_EQ(GetLastError(), Err(ERROR_NEGATIVE_SEEK));
    // A move by zero from the current position is the way to ask where the position is.
    EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_CURRENT), 11u);

    // Six before the end of 11 bytes is 5. SetEndOfFile cuts at the current position, which leaves
    // "hello".
    EXPECT_EQ(SetFilePointer(h, -6, nullptr, FILE_END), 5u);
    ASSERT_TRUE(SetEndOfFile(h));
    // Starts at a wrong value, so the 0 below shows that the high part was really written.
    DWORD nHigh = 99;
    EXPECT_EQ(GetFileSize(h, &nHigh), 5u);
    EXPECT_EQ(nHigh, 0u);

    // Past 4 GiB through the high part, without writing anything there.
    LONG nMoveHigh = 1;
    // The high part 1 and the low part 16 together mean 4 GiB + 16. The return value carries just
    // the low half, and the high half comes back through the pointer.
    EXPECT_EQ(SetFilePointer(h, 16, &nMoveHigh, FILE_BEGIN), 16u);
    EXPECT_EQ(nMoveHigh, 1);
    EXPECT_TRUE(FlushFileBuffers(h));
    EXPECT_TRUE(CloseHandle(h));
    // Moving the position past the end does not lengthen the file; it is still five bytes.
    EXPECT_EQ(dir.Read("f"), "hello");

    // No handle is opened after the first close, so the old value cannot have been given out again
    // and has to be refused as invalid.
    EXPECT_FALSE(CloseHandle(h));
    EXPECT_EQ(GetLastError(), Err(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(ReadFile(h, buf, 1, &n, nullptr));
    EXPECT_EQ(GetLastError(), Err(ERROR_INVALID_HANDLE));
}

TEST(FileHandle, AccessIsWhatTheOpenAskedFor) {
    TempDir dir;
    dir.Write("f", "data");
    char buf[4];
    DWORD n = 0;
    // Both handles allow sharing for reading and writing, so they can be open together and the
    // failures below come from the access each one asked for, not from a sharing conflict.
    HANDLE hWrite = Open(dir.File("f"), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
    EXPECT_FALSE(ReadFile(hWrite, buf, sizeof buf, &n, nullptr));
    EXPECT_EQ(GetLastError(), Err(ERROR_ACCESS_DENIED));
    HANDLE hRead = Open(dir.File("f"), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
    EXPECT_FALSE(WriteFile(hRead, "x", 1, &n, nullptr));
    EXPECT_EQ(GetLastError(), Err(ERROR_ACCESS_DENIED));
    // The position is 0, so a cut that went through would empty the file; the final comparison
    // with "data" would show it.
    EXPECT_FALSE(SetEndOfFile(hRead));
    CloseHandle(hWrite);
    CloseHandle(hRead);
    EXPECT_EQ(dir.Read("f"), "data");
}

TEST(FileAttributes, ReadOnlyIsEnforcedForEveryUser) {
    TempDir dir;
    dir.Write("f", "keep");
    const std::string strPath = dir.File("f");
    EXPECT_EQ(GetFileAttributesA(strPath.c_str()), FILE_ATTRIBUTE_ARCHIVE);
    ASSERT_TRUE(SetFileAttributesA(strPath.c_str(), FILE_ATTRIBUTE_READONLY));
    // The archive bit is still reported although the call above named only the read-only bit.
    EXPECT_EQ(GetFileAttributesA(strPath.c_str()), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY);
    // Refused even when the process may write anything (as root): the
    // attribute decides, as on Windows.
    for (DWORD dwDisposition : {OPEN_EXISTING, CREATE_ALWAYS, TRUNCATE_EXISTING}) {
        EXPECT_EQ(Open(strPath, GENERIC_WRITE, 0, dwDisposition), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), Err(ERROR_ACCESS_DENIED));
    }
    EXPECT_FALSE(DeleteFileA(strPath.c_str()));
    EXPECT_EQ(GetLastError(), Err(ERROR_ACCESS_DENIED));
    dir.Write("src", "new");
    // The last argument permits replacing, so the refusal comes from the target's read-only
    // attribute and not from its existence.
    EXPECT_FALSE(CopyFileA(dir.File("src").c_str(), strPath.c_str(), FALSE));
    EXPECT_EQ(GetLastError(), Err(ERROR_ACCESS_DENIED));
    EXPECT_EQ(dir.Read("f"), "keep");
    HANDLE h = Open(strPath, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    EXPECT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    // FILE_ATTRIBUTE_NORMAL clears the read-only bit, without which the delete would be refused
    // again.
    ASSERT_TRUE(SetFileAttributesA(strPath.c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(DeleteFileA(strPath.c_str()));
}

TEST(FileAttributes, FolderMissingFileAndMissingPath) {
    TempDir dir;
    EXPECT_EQ(GetFileAttributesA(dir.Path().c_str()), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesA(dir.File("none").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), Err(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(GetFileAttributesA(dir.File("none/x").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), Err(ERROR_PATH_NOT_FOUND));
}

TEST(CopyFile, FailIfExistsLeavesTheTargetUntouched) {
    TempDir dir;
    dir.Write("src", "new content");
    dir.Write("dst", "old content");
    // The inode is compared as well as the text, because a target replaced by another file of the
    // same content would pass a check of the text alone.
    struct stat before;
    ASSERT_EQ(stat(dir.File("dst").c_str(), &before), 0);
    EXPECT_FALSE(CopyFileA(dir.File("src").c_str(), dir.File("dst").c_str(), TRUE));
    EXPECT_EQ(GetLastError(), Err(ERROR_FILE_EXISTS));
    struct stat after;
    ASSERT_EQ(stat(dir.File("dst").c_str(), &after), 0);
    EXPECT_EQ(dir.Read("dst"), "old content");
    EXPECT_EQ(after.st_ino, before.st_ino);
    // The full listing also shows that the failed copy left no extra file behind.
    EXPECT_EQ(dir.List(), (std::vector<std::string>{"dst", "src"}));
}

TEST(CopyFile, ReplacesWholeAndKeepsTheSourceTime) {
    TempDir dir;
    // 150003 bytes with a distinct ending, so a copy made in pieces that dropped or cut the last
    // one would be noticed.
    dir.Write("src", std::string(150000, 'x') + "end");
    dir.Write("dst", "old");
    HANDLE h = Open(dir.File("src"), GENERIC_WRITE, 0, OPEN_EXISTING);
    FILETIME ft{0xD8198000u, 0x01CF6ECBu};  // 2014-05-13 16:53:20 UTC
    // The null arguments leave the creation and access times alone; only the last write time is
    // set.
    ASSERT_TRUE(SetFileTime(h, nullptr, nullptr, &ft));
    // The handle shares nothing, so it has to be closed before the copy opens the same file.
    CloseHandle(h);
    ASSERT_TRUE(CopyFileA(dir.File("src").c_str(), dir.File("dst").c_str(), FALSE));
    // With no target there yet, the fail-if-exists flag has no effect and the copy goes through.
    ASSERT_TRUE(CopyFileA(dir.File("src").c_str(), dir.File("fresh").c_str(), TRUE));
    EXPECT_EQ(dir.Read("dst"), dir.Read("src"));
    EXPECT_EQ(dir.Read("fresh"), dir.Read("src"));
    h = Open(dir.File("dst"), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    FILETIME ftCopy{};
    ASSERT_TRUE(GetFileTime(h, nullptr, nullptr, &ftCopy));
    CloseHandle(h);
    EXPECT_EQ(CompareFileTime(&ft, &ftCopy), 0);
    // Lists the three expected names and nothing else, so no intermediate file remains after a
    // replacing copy either.
    EXPECT_EQ(dir.List(), (std::vector<std::string>{"dst", "fresh", "src"}));

    EXPECT_FALSE(CopyFileA(dir.File("none").c_str(), dir.File("dst").c_str(), FALSE));
    EXPECT_EQ(GetLastError(), Err(ERROR_FILE_NOT_FOUND));
}

TEST(MoveFile, NeverReplacesButMoveFileExMay) {
    TempDir dir;
    dir.Write("a", "A");
    dir.Write("b", "B");
    EXPECT_FALSE(MoveFileA(dir.File("a").c_str(), dir.File("b").c_str()));
    EXPECT_EQ(GetLastError(), Err(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(dir.Read("a"), "A");
    EXPECT_EQ(dir.Read("b"), "B");
    // Without the replace flag the extended call refuses an existing target just as MoveFileA
    // does.
    EXPECT_FALSE(MoveFileExA(dir.File("a").c_str(), dir.File("b").c_str(), 0));
    EXPECT_EQ(GetLastError(), Err(ERROR_ALREADY_EXISTS));

    ASSERT_TRUE(MoveFileExA(dir.File("a").c_str(), dir.File("b").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(dir.List(), std::vector<std::string>{"b"});
    EXPECT_EQ(dir.Read("b"), "A");

    ASSERT_TRUE(CreateDirectoryA(dir.File("sub").c_str(), nullptr));
    ASSERT_TRUE(MoveFileA(dir.File("b").c_str(), dir.File("sub/c").c_str()));
    // A folder moves with what it holds, so the file is found under the new name without being
    // moved itself.
    ASSERT_TRUE(MoveFileA(dir.File("sub").c_str(), dir.File("moved").c_str()));
    EXPECT_EQ(dir.Read("moved/c"), "A");
    EXPECT_FALSE(MoveFileA(dir.File("none").c_str(), dir.File("x").c_str()));
    EXPECT_EQ(GetLastError(), Err(ERROR_FILE_NOT_FOUND));
}

TEST(Folders, CreateRemoveAndDeleteErrors) {
    TempDir dir;
    const std::string strSub = dir.File("sub");
    ASSERT_TRUE(CreateDirectoryA(strSub.c_str(), nullptr));
    EXPECT_FALSE(CreateDirectoryA(strSub.c_str(), nullptr));
    EXPECT_EQ(GetLastError(), Err(ERROR_ALREADY_EXISTS));
    EXPECT_FALSE(CreateDirectoryA(dir.File("none/sub").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), Err(ERROR_PATH_NOT_FOUND));
    dir.Write("sub/f", "x");
    EXPECT_FALSE(RemoveDirectoryA(strSub.c_str()));
    EXPECT_EQ(GetLastError(), Err(ERROR_DIR_NOT_EMPTY));
    // The two kinds of removal are not interchangeable: removing a file as a folder gives
    // ERROR_DIRECTORY, and deleting a folder as a file gives ERROR_ACCESS_DENIED.
    EXPECT_FALSE(RemoveDirectoryA(dir.File("sub/f").c_str()));
    EXPECT_EQ(GetLastError(), Err(ERROR_DIRECTORY));
    EXPECT_FALSE(DeleteFileA(strSub.c_str()));
    EXPECT_EQ(GetLastError(), Err(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(DeleteFileA(dir.File("none").c_str()));
    EXPECT_EQ(GetLastError(), Err(ERROR_FILE_NOT_FOUND));
    // The file goes first, since the folder was refused above as not empty.
    EXPECT_TRUE(DeleteFileA(dir.File("sub/f").c_str()));
    EXPECT_TRUE(RemoveDirectoryA(strSub.c_str()));
    EXPECT_TRUE(dir.List().empty());
}

TEST(TempPath, EndsWithSeparatorAndHonoursBufferSize) {
    TempDir dir;
    // Points the temporary folder at this test's own directory, so the expected path can be worked
    // out exactly.
    plat::test::ScopedEnv tmp("TMPDIR", dir.Path().c_str());
    // The process's own folder in the user's own: never the shared one.
    const std::string strExpected =
        dir.Path() + "/kw53-" + std::to_string(geteuid()) + "/p" + std::to_string(getpid()) + "/";
    char buf[MAX_PATH + 1];
    // On success the result is the length without the terminator; when the buffer is too small it
    // is the size needed, terminator included. For a path of 40 characters that is 40 against 41.
    EXPECT_EQ(GetTempPathA(sizeof buf, buf), strExpected.size());
    EXPECT_EQ(buf, strExpected);
    // Four characters with no terminator, hence the explicit length in the comparison below, which
    // shows that a buffer too small is left untouched.
    char small[4] = {'k', 'e', 'e', 'p'};
    EXPECT_EQ(GetTempPathA(sizeof small, small), strExpected.size() + 1);  // the size needed
    EXPECT_EQ(std::string(small, 4), "keep");
    // The boundary case: a buffer of exactly the path's length has no room for the terminator and
    // is refused.
    EXPECT_EQ(GetTempPathA(static_cast<DWORD>(strExpected.size()), buf), strExpected.size() + 1);
}

TEST(TempFileName, UniqueCreatedNamesWithThePrefix) {
    TempDir dir;
    std::set<std::string> names;
    for (int i = 0; i < 20; ++i) {
        char szName[MAX_PATH];
        // The number 0 asks for an unused name and creates the file, which reserves it. Only the
        // first three characters of the prefix are used, so "kwxyz" becomes "kwx".
        UINT n = GetTempFileNameA(dir.Path().c_str(), "kwxyz", 0, szName);
        ASSERT_NE(n, 0u);
        std::string strName = szName;
        // Searching backwards from position 0 can match only at the start, so this is a "begins
        // with" test.
        EXPECT_EQ(strName.rfind(dir.Path() + "/kwx", 0), 0u) << strName;
        EXPECT_EQ(strName.substr(strName.size() - 4), ".TMP");
        EXPECT_EQ(GetFileAttributesA(strName.c_str()), FILE_ATTRIBUTE_ARCHIVE) << strName;
        names.insert(strName);
    }
    EXPECT_EQ(names.size(), 20u);
    // The folder holds one file for each name returned and nothing besides.
    EXPECT_EQ(dir.List().size(), 20u);
}

TEST(TempFileName, GivenNumberOnlyFormsTheName) {
    TempDir dir;
    char szName[MAX_PATH];
    // A number other than 0 is put into the name in hexadecimal and returned, and no file is
    // created. The slash at the end of the folder is not doubled.
    EXPECT_EQ(GetTempFileNameA((dir.Path() + "/").c_str(), "ab", 0x1A2B, szName), 0x1A2Bu);
    EXPECT_EQ(std::string(szName), dir.Path() + "/ab1A2B.TMP");
    EXPECT_TRUE(dir.List().empty());
    EXPECT_EQ(GetTempFileNameA(dir.File("none").c_str(), "ab", 0, szName), 0u);
    EXPECT_EQ(GetLastError(), Err(ERROR_PATH_NOT_FOUND));
    // With MAX_PATH at 260 this is 250 characters; a separator, "ab" and ".TMP" make 257, which
    // leaves three for the number and the terminator. No such folder exists, yet the length is
    // what gets reported.
    std::string strLong(MAX_PATH - 10, 'p');
    EXPECT_EQ(GetTempFileNameA(strLong.c_str(), "ab", 0, szName), 0u);
    EXPECT_EQ(GetLastError(), Err(ERROR_BUFFER_OVERFLOW));
}

// The current folder belongs to the whole process, so it is saved before each test and put back
// afterwards. TearDown runs before the members are destroyed, so the process has left m_dir by the
// time that object goes.
class CurrentDirectory : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(getcwd(m_szSaved, sizeof m_szSaved)); }
    void TearDown() override { ASSERT_EQ(chdir(m_szSaved), 0); }
    char m_szSaved[PATH_MAX];
    TempDir m_dir;
};

TEST_F(CurrentDirectory, SetGetAndFullPaths) {
    char szReal[PATH_MAX];
    // The current folder is reported with symbolic links resolved, so the path is resolved first;
    // otherwise the comparison would fail where the temporary folder is reached through a link.
    ASSERT_TRUE(realpath(m_dir.Path().c_str(), szReal));
    ASSERT_TRUE(SetCurrentDirectoryA(szReal));
    char buf[MAX_PATH + 1];
    EXPECT_EQ(GetCurrentDirectoryA(sizeof buf, buf), std::strlen(szReal));
    EXPECT_STREQ(buf, szReal);
    char small[2];
    // Too small a buffer gives the size needed, counting the terminator, as GetTempPathA does.
    EXPECT_EQ(GetCurrentDirectoryA(sizeof small, small), std::strlen(szReal) + 1);

    LPSTR pszPart = nullptr;
    // Worked out from the text alone, as none of these names exist: "." is dropped, ".." cancels
    // "b", and the current folder is put in front.
    EXPECT_GT(GetFullPathNameA("a/./b/../c.txt", sizeof buf, buf, &pszPart), 0u);
    EXPECT_EQ(std::string(buf), std::string(szReal) + "/a/c.txt");
    ASSERT_NE(pszPart, nullptr);
    EXPECT_STREQ(pszPart, "c.txt");
    // The slash at the end is kept, so there is no file part. The pointer still held the previous
    // result, so null proves that it was reset.
    EXPECT_GT(GetFullPathNameA("/x/y/../z/", sizeof buf, buf, &pszPart), 0u);
    EXPECT_STREQ(buf, "/x/z/");
    EXPECT_EQ(pszPart, nullptr);

    EXPECT_FALSE(SetCurrentDirectoryA(m_dir.File("none").c_str()));
    EXPECT_EQ(GetLastError(), Err(ERROR_FILE_NOT_FOUND));
    m_dir.Write("f", "");
    EXPECT_FALSE(SetCurrentDirectoryA(m_dir.File("f").c_str()));
    EXPECT_EQ(GetLastError(), Err(ERROR_DIRECTORY));
}

}  // namespace
