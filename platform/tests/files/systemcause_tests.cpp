#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

#include "files/tempdir.h"
#include "platform/faultyfs.h"
#include "platform/filesystem.h"
#include "platform/systemcause.h"
#include "platform/wholefile.h"
#include "platform/winfile.h"

namespace {

// Two links that point at each other: the kernel gives ELOOP for either,
// which the layer can only call a missing folder.
class LinkLoop : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(symlink(m_dir.File("b").c_str(), m_dir.File("a").c_str()), 0);
        ASSERT_EQ(symlink(m_dir.File("a").c_str(), m_dir.File("b").c_str()), 0);
    }
    std::string Loop() const { return m_dir.File("a"); }
    static std::string LoopWords(const std::string& strCall, const std::string& strPath) {
        return "no such folder (" + strCall + " " + strPath + ": " + std::strerror(ELOOP) + ")";
    }

    plat::test::TempDir m_dir;
};

TEST_F(LinkLoop, TheWordsOfTheCodeKeepWhatTheSystemSaid) {
    EXPECT_EQ(CreateFileA(Loop().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    ASSERT_EQ(GetLastError(), DWORD{ERROR_PATH_NOT_FOUND});
    EXPECT_EQ(plat::DescribeError(GetLastError()), LoopWords("stat", Loop()));

    // Calls that succeed since keep the cause of the failure being told.
    EXPECT_NE(GetFileAttributesA(m_dir.Path().c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(plat::DescribeError(ERROR_PATH_NOT_FOUND), LoopWords("stat", Loop()));

    // The layer's own callers give the same words.
    std::string text;
    ASSERT_EQ(plat::ReadWholeFile(Loop().c_str(), &text), DWORD{ERROR_PATH_NOT_FOUND});
    EXPECT_EQ(plat::DescribeError(ERROR_PATH_NOT_FOUND), LoopWords("stat", Loop()));
}

// The note is the last failing call's only: a later failure of another
// kind, one of the layer's own, or another thread's is never told with it.
TEST_F(LinkLoop, ALaterFailureIsNotToldWithAnEarlierCause) {
    const std::string strMissingFolder = m_dir.File("none/f.txt");
    struct Case {
        const char* pszName;
        void (*fail)(const std::string& strMissing);
        DWORD dwAsked;
        const char* pszWords;
    };
    const Case cases[] = {
        {"a missing folder, said by the layer",
         [](const std::string& s) { (void)GetFileAttributesA(s.c_str()); }, ERROR_PATH_NOT_FOUND, "no such folder"},
        {"another last error", [](const std::string&) { SetLastError(ERROR_ACCESS_DENIED); }, ERROR_PATH_NOT_FOUND,
         "no such folder"},
        {"the code of another failure", [](const std::string&) {}, ERROR_GEN_FAILURE,
         "the device or file system failed"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(GetFileAttributesA(Loop().c_str()), INVALID_FILE_ATTRIBUTES);
        ASSERT_EQ(plat::DescribeError(ERROR_PATH_NOT_FOUND), LoopWords("stat", Loop())) << c.pszName;
        c.fail(strMissingFolder);
        EXPECT_EQ(plat::DescribeError(c.dwAsked), c.pszWords) << c.pszName;
    }

    ASSERT_EQ(GetFileAttributesA(Loop().c_str()), INVALID_FILE_ATTRIBUTES);
    std::string strOther;
    std::thread([&] { strOther = plat::DescribeError(ERROR_PATH_NOT_FOUND); }).join();
    EXPECT_EQ(strOther, "no such folder");
}

// What the faulty file system injects is the last failing call too, with
// the errno a test gives it: the device failures keep the system's words.
TEST(SystemCause, AnInjectedFaultIsToldWithTheErrnoItStandsFor) {
    plat::test::TempDir dir;
    dir.Write("f.txt", "old");
    const std::string strPath = dir.File("f.txt");
    struct Case {
        DWORD dwError;
        int nErrno;
        std::string strWords;
    };
    const Case cases[] = {
        {ERROR_GEN_FAILURE, ENXIO,
         "the device or file system failed (write " + strPath + ": " + std::strerror(ENXIO) + ")"},
        {ERROR_WRITE_FAULT, EIO, "write error (write " + strPath + ": " + std::strerror(EIO) + ")"},
        {ERROR_DISK_FULL, EDQUOT, "disk full (write " + strPath + ": " + std::strerror(EDQUOT) + ")"},
        // The words say it already, or no errno is given: nothing is added.
        {ERROR_DISK_FULL, ENOSPC, "disk full"},
        {ERROR_GEN_FAILURE, 0, "the device or file system failed"},
    };
    for (const Case& c : cases) {
        plat::FaultyFileSystem faulty;
        plat::ScopedFileSystem use(&faulty);
        faulty.FailNth(plat::Op::Write, 1, c.dwError, nullptr, c.nErrno);
        HANDLE h = CreateFileA(strPath.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        DWORD dwWritten = 0;
        EXPECT_FALSE(WriteFile(h, "new", 3, &dwWritten, nullptr));
        EXPECT_EQ(plat::DescribeError(GetLastError()), c.strWords) << c.nErrno;
        CloseHandle(h);
    }
}

}  // namespace
