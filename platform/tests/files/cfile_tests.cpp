// CFile, CStdioFile and CFileException.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "files/tempdir.h"
#include "platform/atomicfile.h"
#include "platform/cfile.h"
#include "platform/faultyfs.h"
#include "platform/winfile.h"

namespace {

using plat::test::TempDir;

// Runs f and gives the cause of the CFileException* it throws (-1 if none).
template <class F>
int CauseOf(F f, CString* pFileName = nullptr, LONG* pOsError = nullptr) {
    try {
        f();
    } catch (CFileException* e) {
        // Copied out before Delete, after which the exception must not be touched.
        int nCause = e->m_cause;
        if (pFileName) *pFileName = e->m_strFileName;
        if (pOsError) *pOsError = e->m_lOsError;
        e->Delete();
        return nCause;
    }
    return -1;
}

TEST(StdioFile, TextModeWritesCrLfAndReadsItBack) {
    TempDir dir;
    {
        CStdioFile f(dir.File("t.txt").c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        f.WriteString("first\nsecond\n\nlast");
        f.Close();
    }
    // Each "\n" goes to disk as CR LF. The empty line and the last line without an end both have
    // to survive the way back.
    EXPECT_EQ(dir.Read("t.txt"), "first\r\nsecond\r\n\r\nlast");
    CStdioFile f(dir.File("t.txt").c_str(), CFile::modeRead);  // text is the default
    CString str;
    std::string strLines;
    while (f.ReadString(str)) strLines += std::string(str) + "|";
    EXPECT_EQ(strLines, "first|second||last|");
    // At the end of the file the call fails and also empties the string.
    EXPECT_FALSE(f.ReadString(str));
    EXPECT_TRUE(str.IsEmpty());

    f.SeekToBegin();
    char buf[MAX_PATH + 1];
    ASSERT_NE(f.ReadString(buf, sizeof buf), nullptr);
    EXPECT_STREQ(buf, "first\n");  // the char* form keeps the line end
    EXPECT_EQ(f.GetPosition(), 7u);  // on-disk offset, after CR LF
}

TEST(StdioFile, TextModeKeepsLoneCrAndStopsAtCtrlZ) {
    TempDir dir;
    // The literal is split because a hex escape takes in every hex digit that follows: unsplit,
    // the "af" of "after" would become part of it.
    dir.Write("t", "a\rb\r\nc\x1a" "after");
    CStdioFile f(dir.File("t").c_str(), CFile::modeRead | CFile::typeText);
    char buf[32];
    // Five bytes: a, the lone CR, b, one LF for the CR LF pair, and c. Reading ends at the Ctrl-Z,
    // so "after" is not seen.
    EXPECT_EQ(f.Read(buf, sizeof buf), 5u);
    EXPECT_EQ(std::string(buf, 5), "a\rb\nc");
}

TEST(StdioFile, BinaryModeIsByteExact) {
    TempDir dir;
    // Length 10 takes in the nine bytes written here and the literal's terminating zero, so a zero
    // byte makes the trip too.
    const std::string strBytes("a\nb\r\nc\r\x1a\xff", 10);
    {
        CStdioFile f(dir.File("b").c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        f.WriteString("a\nb\r\n");
        // The first five bytes went out as a string; the other five need Write with a length,
        // because the last of them is zero.
        f.Write(strBytes.data() + 5, 5);
    }
    EXPECT_EQ(dir.Read("b"), strBytes);
    CStdioFile f(dir.File("b").c_str(), CFile::modeRead | CFile::typeBinary);
    CString str;
    ASSERT_TRUE(f.ReadString(str));
    EXPECT_STREQ(str, "a");
    ASSERT_TRUE(f.ReadString(str));
    EXPECT_STREQ(str, "b\r");  // only "\n" ends a line in binary mode
    char buf[16];
    EXPECT_EQ(f.Read(buf, sizeof buf), 5u);
    EXPECT_EQ(std::string(buf, 5), strBytes.substr(5));
}

TEST(StdioFile, LinesAcrossTheReadBufferAndSmallBuffers) {
    TempDir dir;
    // The CR LF sits exactly on the 16 KiB boundary of the read buffer.
    dir.Write("big", std::string(16383, 'x') + "\r\nabcdefgh\r\n");
    CStdioFile f(dir.File("big").c_str(), CFile::modeRead);
    CString str;
    ASSERT_TRUE(f.ReadString(str));
    EXPECT_EQ(str.GetLength(), 16383);
    // Room for three characters and the zero, so "abcdefgh" and its line end arrive as "abc",
    // "def" and "gh\n".
    char small[4];
    ASSERT_NE(f.ReadString(small, sizeof small), nullptr);
    EXPECT_STREQ(small, "abc");  // nMax - 1 bytes, zero-terminated
    ASSERT_NE(f.ReadString(small, sizeof small), nullptr);
    EXPECT_STREQ(small, "def");
    ASSERT_NE(f.ReadString(small, sizeof small), nullptr);
    EXPECT_STREQ(small, "gh\n");
    EXPECT_EQ(f.ReadString(small, sizeof small), nullptr);
}

TEST(StdioFile, WriteAfterReadGoesToTheReadPosition) {
    TempDir dir;
    dir.Write("t", "one\r\ntwo\r\n");
    CStdioFile f(dir.File("t").c_str(), CFile::modeReadWrite);
    CString str;
    ASSERT_TRUE(f.ReadString(str));
    // Read-ahead may have moved the system's file position past the first line. The write has to
    // start at offset 5, just after "one\r\n", where the caller has read to.
    f.WriteString("TWO\n");
    f.Close();
    EXPECT_EQ(dir.Read("t"), "one\r\nTWO\r\n");
}

TEST(StdioFile, WritesGoOutInBlocksAndFlushDoesNotForceTheDisk) {
    TempDir dir;
    plat::FaultyFileSystem fs;
    // Declared before the file, and so destroyed after it: the file's last writes still go through
    // fs.
    plat::ScopedFileSystem use(&fs);
    CStdioFile f(dir.File("t").c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
    std::string strExpected;
    for (int i = 0; i < 1000; ++i) {
        f.WriteString("0123456789\n");
        strExpected += "0123456789\r\n";
    }
    // The 1000 lines make 12000 bytes on disk, all still in the buffer. Position and length count
    // them even so.
    EXPECT_EQ(fs.Count(plat::Op::Write), 0u);
    EXPECT_EQ(f.GetPosition(), strExpected.size());
    EXPECT_EQ(f.GetLength(), strExpected.size());
    f.Flush();  // handed to the system, not forced to the disk
    EXPECT_EQ(fs.Count(plat::Op::Write), 1u);
    EXPECT_EQ(fs.Count(plat::Op::Flush), 0u);
    EXPECT_EQ(dir.Read("t"), strExpected);
    // The qualified call skips the CStdioFile version and reaches the base class.
    f.CFile::Flush();  // the flush to disk
    EXPECT_EQ(fs.Count(plat::Op::Flush), 1u);
    // More than a buffer's worth in one call goes out whole.
    const std::string strBig(200 * 1024, 'b');
    // The second and last write: Close adds none, since nothing is left in the buffer.
    f.WriteString(strBig.c_str());
    f.Close();
    EXPECT_EQ(fs.Count(plat::Op::Write), 2u);
    EXPECT_EQ(dir.Read("t"), strExpected + strBig);
}

TEST(StdioFile, ReadsSeeWhatWasJustWritten) {
    TempDir dir;
    dir.Write("t", "0123456789");
    CStdioFile f(dir.File("t").c_str(), CFile::modeReadWrite | CFile::typeBinary);
    f.Seek(8, CFile::begin);
    // Overwrites 8 and 9 and adds two bytes, so the length is 12 before anything has reached the
    // disk.
    f.Write("abcd", 4);  // past the end, still buffered
    EXPECT_EQ(f.GetLength(), 12u);
    EXPECT_EQ(f.GetPosition(), 12u);
    f.SeekToBegin();
    CString str;
    ASSERT_TRUE(f.ReadString(str));
    EXPECT_STREQ(str, "01234567abcd");
    f.Seek(2, CFile::begin);
    // Replaces the 2 and leaves the position at 3, where the read goes on with "345". buf is
    // zeroed and one byte larger than the read, so it ends as a string.
    f.Write("X", 1);
    char buf[4] = {};
    EXPECT_EQ(f.Read(buf, 3), 3u);  // after the byte written
    EXPECT_STREQ(buf, "345");
    // Cuts "01X34567abcd" down to its first five bytes.
    f.SetLength(5);
    f.Close();
    EXPECT_EQ(dir.Read("t"), "01X34");
}

TEST(StdioFile, AbortAndTheDestructorWriteWhatIsBufferedAndThrowNothing) {
    TempDir dir;
    {
        CStdioFile f(dir.File("a").c_str(), CFile::modeCreate | CFile::modeWrite);
        f.WriteString("aborted\n");
        f.Abort();
    }
    EXPECT_EQ(dir.Read("a"), "aborted\r\n");
    plat::FaultyFileSystem fs;
    plat::ScopedFileSystem use(&fs);
    // The destructor has to write the buffered line and fails. An exception leaving a destructor
    // would end the program, so reaching the next check is part of the test.
    fs.FailAll(plat::Op::Write, ERROR_DISK_FULL);
    {
        CStdioFile f(dir.File("b").c_str(), CFile::modeCreate | CFile::modeWrite);
        f.WriteString("lost\n");
    }
    // Opening had already created the file; only its content is lost.
    EXPECT_EQ(dir.Read("b"), "");
}

TEST(StdioFile, LongLinesAndLineEndsAcrossTheReadBuffer) {
    TempDir dir;
    // A line longer than the buffer, a CR LF split by the buffer's end (64
    // KiB), a lone CR, a last line without its end.
    const std::string strLong(70000, 'l');
    // Places the second CR LF across a block boundary: 70000 % 65536 is 4464, so the fill is 61069
    // long. With the 70002 bytes before it, the CR lands at offset 131071, the last byte of the
    // second 64 KiB block, and the LF at 131072.
    const std::string strFill(65536 - 70000 % 65536 - 3, 'f');
    dir.Write("t", strLong + "\r\n" + strFill + "\r\n" + "a\rb\r\n" + "end");
    for (const bool bText : {true, false}) {
        CStdioFile f(dir.File("t").c_str(), CFile::modeRead | (bText ? CFile::typeText : CFile::typeBinary));
        std::string strLines;
        CString str;
        while (f.ReadString(str)) strLines += std::to_string(str.GetLength()) + "|";
        // Binary mode keeps the CR before each LF, so every line but the last is one longer:
        // "a\rb" counts 3 in text mode and 4 in binary. "end" has no line end and counts 3 in
        // both.
        EXPECT_EQ(strLines, bText ? "70000|" + std::to_string(strFill.size()) + "|3|3|"
                                  : "70001|" + std::to_string(strFill.size() + 1) + "|4|3|")
            << (bText ? "text" : "binary");
    }
}

TEST(File, CreateTruncatesUnlessNoTruncate) {
    TempDir dir;
    dir.Write("f", "old content");
    {
        // modeNoTruncate keeps the 11 bytes that are there; modeCreate alone, further down,
        // empties the file.
        CFile f(dir.File("f").c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite);
        EXPECT_EQ(f.GetLength(), 11u);
        EXPECT_EQ(f.SeekToEnd(), 11u);
        f.Write("!", 1);
    }
    EXPECT_EQ(dir.Read("f"), "old content!");
    {
        CFile f(dir.File("f").c_str(), CFile::modeCreate | CFile::modeWrite);
        EXPECT_EQ(f.GetLength(), 0u);
        f.Write("new", 3);
    }
    EXPECT_EQ(dir.Read("f"), "new");
}

TEST(File, SeekLengthAndPosition) {
    TempDir dir;
    CFile f(dir.File("f").c_str(), CFile::modeCreate | CFile::modeReadWrite);
    f.Write("0123456789", 10);
    // Three back from the end of 10 bytes is offset 7.
    EXPECT_EQ(f.Seek(-3, CFile::end), 7u);
    char buf[8] = {};
    // Asks for 8 bytes with 3 left: a short count is no error, and at the end of the file the
    // count is 0.
    EXPECT_EQ(f.Read(buf, sizeof buf), 3u);
    EXPECT_STREQ(buf, "789");
    EXPECT_EQ(f.Read(buf, sizeof buf), 0u);
    f.SetLength(4);
    EXPECT_EQ(f.GetLength(), 4u);
    // The position was 10; cutting the file to 4 bytes brings it back to the new end.
    EXPECT_EQ(f.GetPosition(), 4u);
    // 4 - 5 would lie before the start of the file. The seek throws and the position stays as it
    // was.
    EXPECT_EQ(CauseOf([&] { f.Seek(-5, CFile::current); }), CFileException::badSeek);
    EXPECT_EQ(f.GetPosition(), 4u);
    EXPECT_EQ(f.GetFileName(), "f");
    EXPECT_EQ(f.GetFilePath(), dir.File("f").c_str());
}

TEST(File, OpenFailuresReportCauseErrorAndName) {
    TempDir dir;
    CFile f;
    CFileException e;
    EXPECT_FALSE(f.Open(dir.File("none").c_str(), CFile::modeRead, &e));
    EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(e.m_lOsError, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(e.m_strFileName, dir.File("none").c_str());
    // Here the folder "none" is missing, not just the file, which gives badPath in place of
    // fileNotFound.
    EXPECT_FALSE(f.Open(dir.File("none/x").c_str(), CFile::modeCreate | CFile::modeWrite, &e));
    EXPECT_EQ(e.m_cause, CFileException::badPath);

    dir.Write("held", "");
    CFile holder(dir.File("held").c_str(), CFile::modeRead | CFile::shareExclusive);
    CString strName;
    // The second open would share everything, but the holder allows no sharing. The constructor
    // throws where Open returns FALSE.
    EXPECT_EQ(CauseOf([&] { CFile again(dir.File("held").c_str(), CFile::modeRead | CFile::shareDenyNone); },
                      &strName),
              CFileException::sharingViolation);
    EXPECT_EQ(strName, dir.File("held").c_str());
    holder.Close();
    // The same open succeeds once the holder is closed; a throw here would fail the test.
    CFile again(dir.File("held").c_str(), CFile::modeRead | CFile::shareDenyNone);
}

TEST(File, ExceptionsAreCaughtThroughTheBase) {
    TempDir dir;
    try {
        CFile::Remove(dir.File("none").c_str());
        ADD_FAILURE() << "no exception";
    } catch (CException* e) {
        // Too small for the message on purpose: 11 characters and the zero fit.
        char sz[12];
        EXPECT_TRUE(e->GetErrorMessage(sz, sizeof sz));
        EXPECT_EQ(std::strlen(sz), sizeof sz - 1);  // bounded by the buffer
        auto* pFile = dynamic_cast<CFileException*>(e);
        ASSERT_NE(pFile, nullptr);
        EXPECT_EQ(pFile->m_cause, CFileException::fileNotFound);
        e->Delete();
    }
}

TEST(File, RenameNeverReplaces) {
    TempDir dir;
    dir.Write("a", "A");
    dir.Write("b", "B");
    // The target exists, so the call fails and both files stay. The rename to the free name "c"
    // then works.
    EXPECT_EQ(CauseOf([&] { CFile::Rename(dir.File("a").c_str(), dir.File("b").c_str()); }),
              CFileException::accessDenied);
    EXPECT_EQ(dir.Read("b"), "B");
    CFile::Rename(dir.File("a").c_str(), dir.File("c").c_str());
    EXPECT_EQ(dir.List(), (std::vector<std::string>{"b", "c"}));
}

struct WriteFaultCase {
    DWORD dwError;
    int nCause;
};

// GoogleTest finds this by argument lookup and prints the error number for a failing case in place
// of the raw bytes.
void PrintTo(const WriteFaultCase& c, std::ostream* os) { *os << "error " << c.dwError; }

class FileWriteFault : public ::testing::TestWithParam<WriteFaultCase> {};

TEST_P(FileWriteFault, FailedWriteThrowsWithTheCause) {
    TempDir dir;
    plat::FaultyFileSystem fs;
    plat::ScopedFileSystem use(&fs);
    CStdioFile f(dir.File("f").c_str(), CFile::modeCreate | CFile::modeWrite);
    f.WriteString("kept\n");
    f.Flush();
    // Armed after the flush, so "kept" is already on disk and the next write is the one that
    // fails.
    fs.FailNth(plat::Op::Write, 1, GetParam().dwError);
    // Buffered: the failure comes with the call that hands the bytes over,
    // at the latest Close, which closes the file all the same.
    f.WriteString("lost\n");
    LONG nOsError = 0;
    EXPECT_EQ(CauseOf([&] { f.Close(); }, nullptr, &nOsError), GetParam().nCause);
    EXPECT_EQ(nOsError, static_cast<LONG>(GetParam().dwError));
    // The handle is given up although Close threw, so the destructor has no open file left.
    EXPECT_EQ(f.m_hFile, CFile::hFileNull);
    EXPECT_EQ(dir.Read("f"), "kept\r\n");
}

INSTANTIATE_TEST_SUITE_P(Causes, FileWriteFault,
                         ::testing::Values(WriteFaultCase{ERROR_DISK_FULL, CFileException::diskFull},
                                           WriteFaultCase{ERROR_WRITE_FAULT, CFileException::hardIO},
                                           WriteFaultCase{ERROR_ACCESS_DENIED, CFileException::accessDenied}),
                         [](const auto& info) { return "OsError" + std::to_string(info.param.dwError); });

// The writer fills the temporary file, and only Commit would put it in the place of out.txt. The
// failing Close throws before Commit is reached, so the old content must survive.
TEST(File, TextWriterOnAnAtomicFileLeavesNoPartialFile) {
    TempDir dir;
    dir.Write("out.txt", "old\r\n");
    plat::FaultyFileSystem fs;
    plat::ScopedFileSystem use(&fs);
    fs.FailNth(plat::Op::Write, 1, ERROR_DISK_FULL);
    int nCause = CauseOf([&] {
        plat::AtomicFile file(dir.File("out.txt").c_str());
        // A failed ASSERT only returns from the lambda; CauseOf then gives -1 and the check on
        // nCause fails as well.
        ASSERT_EQ(file.Begin(false), static_cast<DWORD>(ERROR_SUCCESS));
        // Declared after file, so on the way out it is closed before the AtomicFile is destroyed.
        CStdioFile out(file.GetTempPath().c_str(), CFile::modeCreate | CFile::modeWrite);
        out.WriteString("line 1\n");
        out.WriteString("line 2\n");
        out.Close();  // the buffer goes out here, onto a full disk
        file.Commit();
    });
    EXPECT_EQ(nCause, CFileException::diskFull);
    EXPECT_EQ(dir.Read("out.txt"), "old\r\n");
    // The temporary file must be gone too, not just left unused.
    EXPECT_EQ(dir.List(), std::vector<std::string>{"out.txt"});
}

TEST(File, StatusOfFilesAndFolders) {
    TempDir dir;
    dir.Write("f", "12345");
    // Setting a file time needs a handle with write access. The read-only attribute therefore
    // comes last, as it would make this open fail.
    HANDLE h = CreateFileA(dir.File("f").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    FILETIME ft{0x256D4000u, 0x01BF53EBu};  // 2000-01-01 00:00:00 UTC
    ASSERT_TRUE(SetFileTime(h, nullptr, nullptr, &ft));
    CloseHandle(h);
    SetFileAttributesA(dir.File("f").c_str(), FILE_ATTRIBUTE_READONLY);

    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(dir.File("f").c_str(), status));
    EXPECT_EQ(status.m_size, 5u);
    EXPECT_EQ(status.m_attribute, CFile::readOnly | CFile::archive);
    // The same instant in seconds since 1970: 10957 days of 86400 seconds.
    EXPECT_EQ(status.m_mtime.GetTime(), 946684800);
    EXPECT_STREQ(status.m_szFullName, dir.File("f").c_str());

    ASSERT_TRUE(CFile::GetStatus(dir.Path().c_str(), status));
    EXPECT_EQ(status.m_attribute, CFile::directory);
    EXPECT_FALSE(CFile::GetStatus(dir.File("none").c_str(), status));

    CFile f(dir.File("f").c_str(), CFile::modeRead);
    // The member form asks the open file, the static one above a path.
    ASSERT_TRUE(f.GetStatus(status));
    EXPECT_EQ(status.m_size, 5u);
}

}  // namespace
