/*
 * Checks reading a whole file into a string, the refusal of paths that are not regular files, the
 * wording of error codes, and the scoped owners that close handles and files. The file tests work
 * on real files in a temporary folder of their own. Where a real disk would not give a short read
 * or a failing one, a substitute file system is put in front through a ScopedFileSystem. The
 * substitute is declared before that scope object, so it is destroyed after it and is never left
 * installed when already gone.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "files/tempdir.h"
#include "platform/cfile.h"
#include "platform/faultyfs.h"
#include "platform/scoped.h"
#include "platform/wholefile.h"
#include "platform/winfile.h"

namespace {

// Hands out at most one byte per read, as a pipe or a network file may.
class TrickleFileSystem : public plat::FileSystemWrapper {
public:
    // Takes the file system current at construction; that is where the calls still go once this
    // object has been installed itself.
    TrickleFileSystem() : FileSystemWrapper(&plat::CurrentFileSystem()) {}
    DWORD Read(plat::FileId id, void* pBuf, std::size_t nCount, std::size_t* pRead) override {
        // A request for zero bytes stays zero and a larger one becomes one byte, so the nine bytes
        // below need at least nine reads.
        return FileSystemWrapper::Read(id, pBuf, nCount ? 1 : 0, pRead);
    }
};

TEST(WholeFile, ReadsEveryByteAlsoWhenReadsComeShort) {
    plat::test::TempDir dir;
    // The length is given because the constructor would otherwise stop at the NUL after "a". The
    // literal is split because "e" is a hex digit and would be read as part of the \x1a escape.
    const std::string bytes("a\0b\r\n\x1a" "end", 9);
    dir.Write("f.bin", bytes);
    std::string text;
    ASSERT_EQ(plat::ReadWholeFile(dir.File("f.bin").c_str(), &text), DWORD{ERROR_SUCCESS});
    EXPECT_EQ(text, bytes);

    TrickleFileSystem trickle;
    plat::ScopedFileSystem use(&trickle);
    // The string still holds the first result, so equality also shows that a read replaces the old
    // text and does not append to it.
    ASSERT_EQ(plat::ReadWholeFile(dir.File("f.bin").c_str(), &text), DWORD{ERROR_SUCCESS});
    EXPECT_EQ(text, bytes);
}

TEST(WholeFile, EachRefusalHasItsOwnErrorAndLeavesNothing) {
    plat::test::TempDir dir;
    dir.Write("big.txt", std::string(100, 'x'));
    ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
    struct Case {
        std::string strPath;
        std::size_t nMax;
        DWORD dwExpected;
    };
    // The two missing paths differ in whether the folder exists. The file of 100 bytes meets a
    // limit of 99, one byte too few.
    for (const Case& c : {Case{dir.File("missing.txt"), plat::kNoSizeLimit, ERROR_FILE_NOT_FOUND},
                          Case{dir.File("no/such.txt"), plat::kNoSizeLimit, ERROR_PATH_NOT_FOUND},
                          Case{dir.Path(), plat::kNoSizeLimit, ERROR_ACCESS_DENIED},
                          Case{dir.File("fifo"), plat::kNoSizeLimit, ERROR_BAD_FILE_TYPE},
                          Case{"/dev/zero", plat::kNoSizeLimit, ERROR_BAD_FILE_TYPE},
                          Case{dir.File("big.txt"), 99, ERROR_FILE_TOO_LARGE}}) {
        // Starts non-empty, so that an empty string afterwards proves the refusal cleared it.
        std::string text = "old";
        // A plain POSIX open of a FIFO for reading waits for a writer, and /dev/zero has no end,
        // so a prompt answer is part of what is checked.
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(plat::ReadWholeFile(c.strPath.c_str(), &text, c.nMax), c.dwExpected) << c.strPath;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << c.strPath;
        EXPECT_TRUE(text.empty()) << c.strPath;
    }
    EXPECT_EQ(plat::ReadWholeFile(dir.File("big.txt").c_str(), nullptr), DWORD{ERROR_INVALID_PARAMETER});

    plat::FaultyFileSystem fs;
    plat::ScopedFileSystem use(&fs);
    fs.FailNth(plat::Op::Read, 1, ERROR_READ_FAULT);
    std::string text;
    EXPECT_EQ(plat::ReadWholeFile(dir.File("big.txt").c_str(), &text), DWORD{ERROR_READ_FAULT});
    EXPECT_TRUE(text.empty());
}

TEST(WholeFile, EveryOpenRefusesAFifoAtOnce) {
    plat::test::TempDir dir;
    ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
    const std::string fifo = dir.File("fifo");
    HANDLE h = CreateFileA(fifo.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_BAD_FILE_TYPE});
    // Opening for writing is tried as well, since a plain POSIX open would wait there for a
    // reader.
    h = CreateFileA(fifo.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
    EXPECT_EQ(h, INVALID_HANDLE_VALUE);
    CFile file;
    EXPECT_FALSE(file.Open(fifo.c_str(), CFile::modeRead));
    plat::FileStat st;
    // Stat succeeds on the same path: opening is what gets refused, not asking about the file.
    ASSERT_EQ(plat::CurrentFileSystem().Stat(fifo.c_str(), &st), DWORD{ERROR_SUCCESS});
    EXPECT_TRUE(st.bOther);
    EXPECT_EQ(plat::DescribeError(ERROR_BAD_FILE_TYPE), "not a regular file");
    EXPECT_EQ(plat::DescribeError(ERROR_ACCESS_DENIED), "permission denied");
}

// Every code the file layer gives reaches a user in words, never as "error N".
TEST(DescribeError, EveryCodeOfTheLayerIsWords) {
    for (DWORD dwErr : {ERROR_INVALID_FUNCTION, ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_TOO_MANY_OPEN_FILES,
                        ERROR_ACCESS_DENIED, ERROR_INVALID_HANDLE, ERROR_NOT_ENOUGH_MEMORY, ERROR_CURRENT_DIRECTORY,
                        ERROR_NOT_SAME_DEVICE, ERROR_NO_MORE_FILES, ERROR_SEEK, ERROR_WRITE_FAULT, ERROR_READ_FAULT,
                        ERROR_GEN_FAILURE, ERROR_SHARING_VIOLATION, ERROR_LOCK_VIOLATION, ERROR_HANDLE_EOF,
                        ERROR_HANDLE_DISK_FULL, ERROR_NOT_SUPPORTED, ERROR_FILE_EXISTS, ERROR_INVALID_PARAMETER,
                        ERROR_BUFFER_OVERFLOW, ERROR_DISK_FULL, ERROR_INSUFFICIENT_BUFFER, ERROR_INVALID_NAME,
                        ERROR_MOD_NOT_FOUND, ERROR_PROC_NOT_FOUND, ERROR_NEGATIVE_SEEK, ERROR_DIR_NOT_EMPTY,
                        ERROR_BAD_PATHNAME, ERROR_BUSY, ERROR_ALREADY_EXISTS, ERROR_FILENAME_EXCED_RANGE,
                        ERROR_BAD_FILE_TYPE, ERROR_FILE_TOO_LARGE, ERROR_DIRECTORY, ERROR_INVALID_FLAGS,
                        ERROR_NO_UNICODE_TRANSLATION}) {
        const std::string words = plat::DescribeError(dwErr);
        // Any digit counts as a sign of the numeric fallback, so an error text must not contain
        // numbers at all.
        EXPECT_EQ(words.find_first_of("0123456789"), std::string::npos) << dwErr << ": " << words;
    }
    EXPECT_EQ(plat::DescribeError(ERROR_DISK_FULL), "disk full");
}

TEST(ScopedFiles, HandleAndFileAreClosedOnEveryWayOut) {
    plat::test::TempDir dir;
    dir.Write("f.txt", "x");
    const std::string path = dir.File("f.txt");
    {
        plat::ScopedHandle h(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(h.IsValid());
        // Held exclusively: a second open is refused while the owner lives.
        EXPECT_EQ(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr),
                  INVALID_HANDLE_VALUE);
    }
    // Asks for exclusive use again, which can succeed only if the end of the block closed the
    // first handle.
    plat::ScopedHandle again(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_TRUE(again.IsValid());
    EXPECT_TRUE(again.Close());
    EXPECT_FALSE(again.IsValid());
    // Closing an owner that holds nothing counts as success.
    EXPECT_TRUE(plat::ScopedHandle().Close());

    CFile file;
    try {
        ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead | CFile::shareExclusive));
        plat::CFileGuard guard(file);
        // The exception leaves the try block before Release, so the guard's destructor runs during
        // unwinding, ahead of the handler.
        file.Seek(-5, CFile::begin);  // throws
        guard.Release();
    } catch (CFileException* e) {
        // MFC throws exceptions by pointer, and the handler that ends one must delete it.
        e->Delete();
    }
    // The CFile object knows it is closed; the exclusive open below shows that the file itself was
    // let go too.
    EXPECT_EQ(file.m_hFile, CFile::hFileNull);
    CFile other;
    EXPECT_TRUE(other.Open(path.c_str(), CFile::modeRead | CFile::shareExclusive));
}

}  // namespace
