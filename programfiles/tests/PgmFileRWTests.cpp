/*
 * Checks how CKW53txtPgmFileRW loads a file of numbered records into one buffer, works out its
 * layout and writes the buffer back. The fixture gives a test its own directory, where Write lays
 * down exact bytes and Read fetches what is on disk afterwards. The usual path is to construct
 * with a path, call ReadPgmFile, look at or change the m_ fields, then call WritePgmFile. A write
 * needs an earlier successful read, so many cases spoil the read and expect WritePgmFile to return
 * 0 with the file unchanged.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "KW53txt/CKW53txtPgmFileRW.h"
#include "platform/cfile.h"
#include "platform/faultyfs.h"
#include "platform/winfile.h"

namespace {

namespace fs = std::filesystem;

class PgmFileRW : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name keeps the directories apart. For a parameterized test it holds a slash, as
        // in FindsTheLayout/Empty, so create_directories has two levels to make.
        m_dir = fs::temp_directory_path() /
                ("kw53_pgmrw_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string Write(const std::string& bytes, const char* name = "FILE012P.TXT") {
        const fs::path p = m_dir / name;
        // Binary mode keeps CR LF as two bytes, which the lengths below count on. The unnamed
        // stream closes at the end of this statement, so the bytes are written before the path is
        // returned.
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path m_dir;
};

// Three lines of 16, 14 and 15 bytes with their CR LF, so a record after them starts at offset 45.
const std::string kPreamble = "\"C\",\"n:P0012:\"\r\n\"H\",\"layout\"\r\n\"F\",\"FILE012\"\r\n";

// One input and the layout expected from it; with ok 0 the other numbers are not compared.
// recordLength includes the CR LF and fields counts the record number: 000001,"AB" gives 6 + 1 + 4
// + 2 = 13 bytes, 2 fields and width 6.
struct LayoutCase {
    const char* name;
    std::string bytes;
    int ok;
    int preamble;
    unsigned offset;
    unsigned recordLength;
    unsigned count;
    int fields;
    int width;
};

class PgmFileLayout : public PgmFileRW, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(PgmFileLayout, FindsTheLayout) {
    const LayoutCase& c = GetParam();
    CKW53txtPgmFileRW file(Write(c.bytes).c_str());
    ASSERT_EQ(file.ReadPgmFile(), c.ok);
    if (!c.ok) return;
    EXPECT_EQ(file.m_nPreambleLines, c.preamble);
    EXPECT_EQ(file.m_nDataOffset, c.offset);
    EXPECT_EQ(file.m_nRecordLength, c.recordLength);
    EXPECT_EQ(file.m_nRecordCount, c.count);
    EXPECT_EQ(file.m_nFieldCount, c.fields);
    EXPECT_EQ(file.m_nNumberWidth, c.width);
    EXPECT_EQ(file.m_nFileSize, c.bytes.size());
    EXPECT_EQ(file.m_pBuffer[file.m_nFileSize], '\0');
}

const std::string kLong = [] {
    std::string line = "0001";
    for (int i = 0; i < 400; ++i) line += ",\"x\"";
    return line + "\r\n";
}();

// The count starts from the bytes after the preamble divided by the record length: EndLine has 27
// / 11 = 2 and a rest of 5, LastRecordUnterminated 20 / 11 = 1. FullLengthRest has 33 / 11 = 3,
// but its third line fails the number check, which leaves 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, PgmFileLayout,
    ::testing::Values(
        LayoutCase{"SixDigitsNoPreamble", "000001,\"AB\"\r\n000002,\"CD\"\r\n", 1, 0, 0, 13, 2, 2, 6},
        LayoutCase{"ArchivePreamble", kPreamble + "0001,\"AB\",\"C\"\r\n0002,\"DE\",\"F\"\r\n", 1, 3,
                   static_cast<unsigned>(kPreamble.size()), 15, 2, 3, 4},
        LayoutCase{"FiveDigits", kPreamble + "00001,\"A\"\r\n00002,\"B\"\r\n", 1, 3,
                   static_cast<unsigned>(kPreamble.size()), 11, 2, 2, 5},
        LayoutCase{"SixDigitsAfterPreamble", kPreamble + "000001,\"A\"\r\n", 1, 3,
                   static_cast<unsigned>(kPreamble.size()), 12, 1, 2, 6},
        // A short rest after the records is not a record.
        LayoutCase{"EndLine", "0001,\"AB\"\r\n0002,\"CD\"\r\nEND\r\n", 1, 0, 0, 11, 2, 2, 4},
        // A rest of a full record length that does not carry the number
        // it would have is not a record either.
        LayoutCase{"FullLengthRest", "0001,\"AB\"\r\n0002,\"CD\"\r\nxxxxxxxxx\r\n", 1, 0, 0, 11, 2, 2, 4},
        // The last record without its CR LF is dropped by the division.
        LayoutCase{"LastRecordUnterminated", "0001,\"AB\"\r\n0002,\"CD\"", 1, 0, 0, 11, 1, 2, 4},
        // A record line of 1024 bytes or more is counted whole.
        LayoutCase{"LongRecordLine", kLong, 1, 0, 0, static_cast<unsigned>(kLong.size()), 1, 401, 4},
        LayoutCase{"Empty", "", 0, 0, 0, 0, 0, 0, 0},
        // The file ends inside its first record: no complete record.
        LayoutCase{"OnePartialRecord", "0001,\"AB\"", 0, 0, 0, 0, 0, 0, 0},
        LayoutCase{"NoLineEnds", "\"C\",\"n:P0012:\"", 0, 0, 0, 0, 0, 0, 0},
        LayoutCase{"PreambleOnly", kPreamble, 0, 0, 0, 0, 0, 0, 0},
        // Prefixes that run past the end of the file do not match.
        LayoutCase{"TruncatedNumber", "x\r\n000", 0, 0, 0, 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The 0 of the second call means refused, not empty: the buffer and counts of the first read stay
// valid, and a pointer taken from m_pBuffer still holds.
TEST_F(PgmFileRW, ReadsOnlyOnceAndKeepsTheFirstResult) {
    CKW53txtPgmFileRW file(Write("0001,\"AB\"\r\n").c_str());
    ASSERT_EQ(file.ReadPgmFile(), 1);
    const char* buffer = file.m_pBuffer;
    EXPECT_EQ(file.ReadPgmFile(), 0);
    EXPECT_EQ(file.m_pBuffer, buffer);
    EXPECT_EQ(file.m_nRecordCount, 1u);
}

TEST_F(PgmFileRW, MissingFileAndWriteWithoutRead) {
    CKW53txtPgmFileRW missing((m_dir / "FILE099P.TXT").c_str());
    EXPECT_EQ(missing.ReadPgmFile(), 0);
    CKW53txtPgmFileRW unread(Write("0001,\"AB\"\r\n").c_str());
    EXPECT_EQ(unread.WritePgmFile(), 0);
}

TEST_F(PgmFileRW, BufferOfAFailedReadIsNeverWritten) {
    // A file without a record line: the read allocates, finds nothing, fails.
    const std::string path = Write("\"C\",\"n:P0012:\"\r\nno records\r\n");
    CKW53txtPgmFileRW file(path.c_str());
    EXPECT_EQ(file.ReadPgmFile(), 0);
    // A failed read can leave its buffer allocated, so a non-null m_pBuffer does not prove that a
    // file was loaded. The write has to go by something else, and a copy has to take that along.
    ASSERT_NE(file.m_pBuffer, nullptr);
    EXPECT_EQ(file.WritePgmFile(), 0);
    EXPECT_EQ(CKW53txtPgmFileRW(file).WritePgmFile(), 0) << "nor by a copy";
    EXPECT_EQ(Read(path), "\"C\",\"n:P0012:\"\r\nno records\r\n");

    // A file held exclusively by another handle cannot be read; the zeroed
    // buffer must not replace it either.
    const std::string held = Write("0001,\"AB\"\r\n", "FILE013P.TXT");
    HANDLE h = CreateFileA(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CKW53txtPgmFileRW locked(held.c_str());
    EXPECT_EQ(locked.ReadPgmFile(), 0);
    // Closed before the write, so that the 0 below comes from the failed read and not from the
    // lock.
    CloseHandle(h);
    EXPECT_EQ(locked.WritePgmFile(), 0);
    EXPECT_EQ(Read(held), "0001,\"AB\"\r\n");
}

TEST_F(PgmFileRW, WriteAfterReadRewritesByteForByteAndChangesInPlace) {
    const std::string bytes = kPreamble + "0001,\"AB\",\"C\"\r\n0002,\"DE\",\"F\"\r\nEND\r\n";
    const std::string path = Write(bytes);
    CKW53txtPgmFileRW file(path.c_str());
    ASSERT_EQ(file.ReadPgmFile(), 1);
    // With the file gone, the bytes found after the write must come from the buffer.
    fs::remove(path);
    ASSERT_EQ(file.WritePgmFile(), 1);
    EXPECT_EQ(Read(path), bytes);

    // 45 + 15 + 6 = 66 is the D of the second record, behind 0002,". The expected string below
    // uses plain numbers instead of the object's fields, so a wrong offset would show.
    file.m_pBuffer[file.m_nDataOffset + file.m_nRecordLength + 6] = 'Z';
    ASSERT_EQ(file.WritePgmFile(), 1);
    std::string changed = bytes;
    changed[kPreamble.size() + 15 + 6] = 'Z';
    EXPECT_EQ(Read(path), changed);
}

TEST_F(PgmFileRW, LargeFileIsReadWholeAndAFailedReadInsideItFails) {
    // More than the 1 MiB blocks a large file is read in, and not a whole
    // number of them.
    std::string bytes = kPreamble;
    // A line is 28 bytes, so the file has 45 + 60000 * 28 + 5 = 1680050 bytes: one block of
    // 1048576 and a rest of 631474.
    for (int i = 1; i <= 60000; ++i) {
        char line[40];
        std::snprintf(line, sizeof line, "%06d,\"name %05d\",\"%04X\"\r\n", i, i % 100000, i & 0xFFFF);
        bytes += line;
    }
    bytes += "END\r\n";
    const std::string path = Write(bytes);
    CKW53txtPgmFileRW file(path.c_str());
    ASSERT_EQ(file.ReadPgmFile(), 1);
    EXPECT_EQ(file.m_nFileSize, bytes.size());
    EXPECT_EQ(file.m_nRecordCount, 60000u);
    EXPECT_EQ(std::string(file.m_pBuffer, file.m_nFileSize), bytes);
    EXPECT_EQ(file.m_pBuffer[file.m_nFileSize], '\0');

    // Every read of the file fails in turn.
    unsigned n = 1;
    // Round n lets n - 1 reads pass and fails the next one. Once n is beyond the reads the file
    // takes, no failure is counted and the loop ends, so n finishes one above the number of reads.
    for (;; ++n) {
        plat::FaultyFileSystem fs;
        plat::ScopedFileSystem use(&fs);
        fs.FailNth(plat::Op::Read, n, ERROR_READ_FAULT);
        CKW53txtPgmFileRW failed(path.c_str());
        const int result = failed.ReadPgmFile();
        if (fs.Failures(plat::Op::Read) == 0) break;
        EXPECT_EQ(result, 0) << "read " << n;
        EXPECT_EQ(failed.WritePgmFile(), 0) << "read " << n;
        // From the second round on an earlier read had succeeded, so the zero shows that bytes
        // read before the failure do not stay in the buffer.
        EXPECT_EQ(failed.m_pBuffer[0], '\0') << "read " << n;
    }
    EXPECT_GE(n, 3u) << "the file takes more than one read";
    EXPECT_EQ(Read(path), bytes);
}

TEST_F(PgmFileRW, CopiesOwnTheirBuffers) {
    CKW53txtPgmFileRW file(Write("0001,\"AB\"\r\n").c_str());
    ASSERT_EQ(file.ReadPgmFile(), 1);
    CKW53txtPgmFileRW copy(file);
    ASSERT_NE(copy.m_pBuffer, file.m_pBuffer);
    copy.m_pBuffer[6] = 'Q';
    EXPECT_EQ(file.m_pBuffer[6], 'A');
    CKW53txtPgmFileRW assigned("other");
    assigned = copy;
    EXPECT_STREQ(assigned.m_szPath, file.m_szPath);
    EXPECT_EQ(assigned.m_pBuffer[6], 'Q');
    EXPECT_EQ(assigned.m_nRecordLength, file.m_nRecordLength);
}

TEST_F(PgmFileRW, FailedWriteLeavesTheOldFileWhole) {
    const std::string bytes = "0001,\"AB\"\r\n0002,\"CD\"\r\n";
    const std::string path = Write(bytes);
    CKW53txtPgmFileRW file(path.c_str());
    ASSERT_EQ(file.ReadPgmFile(), 1);
    file.m_pBuffer[6] = 'X';
    // The new content goes to a temporary file that is renamed over the old one, so a failure in
    // any of these three steps comes before the old file is replaced. The X in the buffer would
    // show if it were.
    for (plat::Op op : {plat::Op::Write, plat::Op::Rename, plat::Op::OpenForWrite}) {
        plat::FaultyFileSystem faulty;
        plat::ScopedFileSystem use(&faulty);
        faulty.FailAll(op, ERROR_DISK_FULL);
        EXPECT_EQ(file.WritePgmFile(), 0);
        EXPECT_EQ(Read(path), bytes);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1) << "no temporary left";
}

TEST_F(PgmFileRW, APathTooLongIsRefusedAndTheCutNameNeverTouched) {
    // A path of 260 characters that names a real file ("." parts make it
    // long), and the same path with one more character.
    std::string cut = (m_dir / "").string();
    const std::string name = "FILE012P.TXT";
    // The filler grows by two characters, so an odd gap first takes one extra slash. A directory
    // part of 51 characters leaves 260 - 51 - 12 = 197; the slash makes it 196, filled by 98 times
    // "./".
    if ((260 - cut.size() - name.size()) % 2 != 0) cut += "/";
    while (cut.size() + name.size() < 260) cut += "./";
    cut += name;
    ASSERT_EQ(cut.size(), 260u);
    const std::string bytes = "0001,\"AB\"\r\n";
    Write(bytes, name.c_str());
    // Rewriting the same bytes would not show in the content, so the time is compared as well.
    const auto written = fs::last_write_time(m_dir / name);

    // Cut to 260 characters, this path of 261 would name the real file. The object keeps an empty
    // path instead, and reading and writing then return 0.
    CKW53txtPgmFileRW file((cut + "X").c_str());
    EXPECT_STREQ(file.m_szPath, "");
    EXPECT_EQ(file.ReadPgmFile(), 0);
    EXPECT_EQ(file.m_pBuffer, nullptr);
    EXPECT_EQ(file.WritePgmFile(), 0);
    EXPECT_EQ(CKW53txtPgmFileRW(file).ReadPgmFile(), 0) << "nor by a copy";
    EXPECT_EQ(Read((m_dir / name).string()), bytes);
    EXPECT_EQ(fs::last_write_time(m_dir / name), written);

    CKW53txtPgmFileRW whole(cut.c_str());
    EXPECT_EQ(whole.ReadPgmFile(), 1) << "260 characters still fit";
}

// Limits this process's address space to what it uses now and a little
// more, so that a large allocation fails without needing the memory.
void LimitAddressSpace() {
    // The first number in statm is the size of the address space in pages, to which the limit adds
    // 256 MiB. The hard limit is lowered too, and an ordinary process cannot raise it again, so
    // call this only in the child of an EXPECT_EXIT.
    std::ifstream statm("/proc/self/statm");
    unsigned long pages = 0;
    statm >> pages;
    const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (256u << 20);
    const rlimit r{limit, limit};
    if (setrlimit(RLIMIT_AS, &r) != 0) std::_Exit(3);
}

TEST_F(PgmFileRW, NoMemoryForTheFileIsAFailedRead) {
    // 3 GB that hold no block on disk.
    const std::string path = Write("0001,\"AB\"\r\n");
    fs::resize_file(path, 3ull << 30);
    EXPECT_EXIT(
        {
            LimitAddressSpace();
            CKW53txtPgmFileRW file(path.c_str());
            const int result = file.ReadPgmFile();
            std::_Exit(result == 0 && file.m_pBuffer == nullptr ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(PgmFileRW, ACopyWithoutMemoryReadsAndWritesNothing) {
    const std::string bytes = "0001,\"AB\"\r\n";
    const std::string path = Write(bytes);
    // The 1 GB buffer is allocated before the limit is set and so counts as in use, while a second
    // one exceeds the 256 MiB left. The assigned object reads a file first, to show that its old
    // buffer does not survive the failed assignment. Exit code 2 means the preparation failed, 3
    // that the limit could not be set.
    EXPECT_EXIT(
        {
            CKW53txtPgmFileRW file(path.c_str());
            if (file.ReadPgmFile() != 1) std::_Exit(2);
            // A loaded buffer of 1 GB whose pages are never touched.
            constexpr std::uint32_t kBig = 1u << 30;
            char* big = new char[kBig + 1];
            std::memcpy(big, file.m_pBuffer, bytes.size() + 1);
            delete[] file.m_pBuffer;
            file.m_pBuffer = big;
            file.m_nFileSize = kBig;
            LimitAddressSpace();

            CKW53txtPgmFileRW copy(file);
            CKW53txtPgmFileRW assigned(path.c_str());
            if (assigned.ReadPgmFile() != 1) std::_Exit(2);
            assigned = file;
            bool ok = true;
            for (CKW53txtPgmFileRW* p : {&copy, &assigned}) {
                // A copy that got no memory refuses ReadPgmFile too, although its source's path
                // names a readable file: it does not act as a fresh object.
                ok = ok && p->m_pBuffer == nullptr && p->WritePgmFile() == 0 && p->ReadPgmFile() == 0;
            }
            std::_Exit(ok && Read(path) == bytes ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(PgmFileRW, AFifoIsRefusedAtOnce) {
    const std::string fifo = (m_dir / "FILE012P.TXT").string();
    // Death by the alarm is a signal, not an exit, so ExitedWithCode(0) does not match it.
    // GetStatus runs under the same alarm, as it must not wait either.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Nothing writes to the FIFO: a reader that opened it would wait for
    // good, so the alarm ends the child then.
    EXPECT_EXIT(
        {
            alarm(1);
            CFileStatus status;
            CFile::GetStatus(fifo.c_str(), status);
            CKW53txtPgmFileRW file(fifo.c_str());
            std::_Exit(file.ReadPgmFile() == 0 && file.WritePgmFile() == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
