// Pack text writing from the program files of a folder.
#include <filesystem>
#include <fstream>
#include <ostream>
#include <vector>

#include "ArchiveFixture.h"
#include "ArchiveTestAccess.h"
#include "KW53crp/CKW53crpArchive.h"
#include "platform/cfile.h"
#include "platform/faultyfs.h"

namespace kw53test {
namespace {

using Access = CKW53crpArchiveTestAccess;

// First line of a pack made from the whole list, also when a record range limits one of the files.
// A pack of a single file carries that file's number instead.
const std::string kHeader92 = "\"C\",\"n:P0092:\"\r\n";

// Every test starts with the same three program files and compares the pack text with their
// contents. The list order is 3, 12, 4, so an expected pack is the header line followed by the
// Tail of each file in that order.
class PackTextWriter : public ArchiveFixture {
protected:
    // Carries the error text from the run function of a failure walk to its check function,
    // because the archive that held it is gone by then.
    std::string m_strError;
    // The base class has to be set up before WritePgm is used. The texts are members with
    // initializers, so they exist before SetUp runs.
    void SetUp() override {
        ArchiveFixture::SetUp();
        WritePgm("FILE003P.TXT", m_file3);
        WritePgm("FILE004P.TXT", m_file4);
        WritePgm("FILE012P.TXT", m_file12);
    }
    // Returns a temporary directly, so from C++17 on the caller's variable is built in place and
    // no archive is copied or moved.
    CKW53crpArchive Archive() { return CKW53crpArchive(DefFile().c_str(), PgmFolder().c_str(), 0); }

    const std::string m_file3 = ProgramFile(3, false, {"A", "B"});
    // Each value names its own record number, so a wrong range shows at once in the pack text.
    const std::string m_file4 = ProgramFile(4, false, {"r1", "r2", "r3", "r4", "r5", "r6", "r7"});
    const std::string m_file12 = ProgramFile(12, false, {"  AB", "  X"});
};

TEST_F(PackTextWriter, OneFileOrTheWholeListInListOrder) {
    CKW53crpArchive archive = Archive();
    ASSERT_EQ(Access::Pack(archive, 12), 1);
    EXPECT_EQ(PackText(), "\"C\",\"n:P0012:\"\r\n" + Tail(m_file12));

    // The same archive packs a second time; the text of the first pack must be replaced, not
    // continued.
    ASSERT_EQ(Access::Pack(archive, -1), 1);
    EXPECT_EQ(PackText(), kHeader92 + Tail(m_file3) + Tail(m_file12) + Tail(m_file4));
    // The program files themselves are only read.
    EXPECT_EQ(ReadPgm("FILE012P.TXT"), m_file12);
}

struct ShapeCase {
    const char* name;
    const char* file;  // FILE003P.TXT; null: missing
    int result;
    const char* packed;  // what follows the header line
};

std::ostream& operator<<(std::ostream& os, const ShapeCase& c) { return os << c.name; }

class PackTextWriterShapes : public PackTextWriter, public ::testing::WithParamInterface<ShapeCase> {};

// Each shape is packed once into the pack text file and once into memory, and both ways must give
// the same result and the same bytes. The header line is expected even where the result is 0.
TEST_P(PackTextWriterShapes, PackOfFile3) {
    const ShapeCase& c = GetParam();
    if (c.file) {
        WritePgm("FILE003P.TXT", c.file);
    } else {
        // SetUp has already written this file, so the missing case has to delete it.
        std::remove(Pgm("FILE003P.TXT").c_str());
    }
    CKW53crpArchive archive = Archive();
    EXPECT_EQ(Access::Pack(archive, 3), c.result);
    EXPECT_EQ(PackText(), std::string("\"C\",\"n:P0003:\"\r\n") + c.packed);
    std::string inMemory;
    EXPECT_EQ(Access::PackInMemory(archive, &inMemory, 3), c.result);
    EXPECT_EQ(inMemory, std::string("\"C\",\"n:P0003:\"\r\n") + c.packed);
}

// The file's first line is dropped whatever it says: the last case begins with a bare "C" and
// still packs as "C","n:P0003:". An empty file fails, but one with only its first line succeeds
// and adds nothing. A last line without a line end gets one in the pack.
INSTANTIATE_TEST_SUITE_P(
    Cases, PackTextWriterShapes,
    ::testing::Values(ShapeCase{"empty", "", 0, ""}, ShapeCase{"missing", nullptr, 0, ""},
                      ShapeCase{"one_line", "\"C\",\"n:P0003:\"\r\n", 1, ""},
                      ShapeCase{"two_lines", "\"C\",\"n:P0003:\"\r\n\"H\",\"ARCH\"\r\n", 1, "\"H\",\"ARCH\"\r\n"},
                      ShapeCase{"last_line_without_line_end", "\"C\"\r\n\"H\",\"A\"\r\n\"F\",\"FILE003\"", 1,
                                "\"H\",\"A\"\r\n\"F\",\"FILE003\"\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// File 12 is second in the list, so the pack stops there. File 4 is not reached although it
// exists, and the text of file 3 stays in the pack.
TEST_F(PackTextWriter, MissingFileInTheListEndsThePackAfterThePreviousFile) {
    std::remove(Pgm("FILE012P.TXT").c_str());
    CKW53crpArchive archive = Archive();
    EXPECT_EQ(Access::Pack(archive, -1), 0);
    EXPECT_EQ(PackText(), kHeader92 + Tail(m_file3));
}

struct RangeCase {
    const char* name;
    int first;
    int last;
    std::vector<int> records;  // of file 4
};

std::ostream& operator<<(std::ostream& os, const RangeCase& c) { return os << c.name; }

class PackTextWriterRange : public PackTextWriter, public ::testing::WithParamInterface<RangeCase> {};

// With the last argument 1 the file number no longer selects a single file. The whole list is
// packed, and the number only says which file the range applies to.
TEST_P(PackTextWriterRange, LimitsOnlyTheTargetFile) {
    const RangeCase& c = GetParam();
    CKW53crpArchive archive = Archive();
    ASSERT_EQ(Access::Pack(archive, 4, c.first, c.last, 1), 1);
    const char* const values[] = {"r1", "r2", "r3", "r4", "r5", "r6", "r7"};
    std::string file4 = "\"H\",\"ARCH\",\"V1\"\r\n\"F\",\"FILE004\",\"T4\"\r\n";
    // Packed records keep their own numbers and are not counted anew: the range 3 to 5 gives
    // records 3, 4 and 5 with r3, r4 and r5. Numbers start at 1, hence the index no - 1.
    for (int no : c.records) file4 += Record(4, no, values[no - 1]);
    EXPECT_EQ(PackText(), kHeader92 + Tail(m_file3) + Tail(m_file12) + file4);
    std::string inMemory;
    ASSERT_EQ(Access::PackInMemory(archive, &inMemory, 4, c.first, c.last, 1), 1);
    EXPECT_EQ(inMemory, kHeader92 + Tail(m_file3) + Tail(m_file12) + file4);
}

// A last number beyond the end is cut to what is there, so 6 to 99 gives 6 and 7. A first number
// below 1 is not raised to 1: 0 to 5 gives no records at all, as does a reversed range. The pack
// still succeeds, with the two heading lines of file 4.
INSTANTIATE_TEST_SUITE_P(Cases, PackTextWriterRange,
                         ::testing::Values(RangeCase{"three_to_five", 3, 5, {3, 4, 5}},
                                           RangeCase{"six_to_beyond_the_end", 6, 99, {6, 7}},
                                           RangeCase{"zero_to_five", 0, 5, {}},
                                           RangeCase{"minus_one_to_five", -1, 5, {}},
                                           RangeCase{"reversed", 5, 3, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PackTextWriter, RangeModeWithoutAFileNumberPacksEverythingWhole) {
    CKW53crpArchive archive = Archive();
    // No file is the target, so the range 3 to 5 has nothing to apply to and all seven records of
    // file 4 are packed.
    ASSERT_EQ(Access::Pack(archive, -1, 3, 5, 1), 1);
    EXPECT_EQ(PackText(), kHeader92 + Tail(m_file3) + Tail(m_file12) + Tail(m_file4));
    // File 0 alone names no program file; a four-digit number could not be
    // restored under its own name.
    EXPECT_EQ(Access::Pack(archive, 0), 0);
    // The file is really there, so the refusal comes from the number and not from a missing file.
    // The header line is written first all the same, with 1000 behind the fixed P0.
    WritePgm("FILE1000P.TXT", ProgramFile(1000, false, {"A"}));
    EXPECT_EQ(Access::Pack(archive, 1000), 0);
    EXPECT_EQ(PackText(), "\"C\",\"n:P01000:\"\r\n");
}

TEST_F(PackTextWriter, ConvertedFilesArePackedFromTheirConvertedCopy) {
    UseConversion(true);
    SetFakeMode(kFakeAppend);  // "  AB" becomes "AB!!": leading blanks make room
    WritePgm("FILE004P.TXT", ProgramFile(4, false, {"  AB"}));
    CKW53crpArchive archive = Archive();
    ASSERT_EQ(Access::Pack(archive, -1), 1);
    // File 3 takes no conversion and goes in unchanged. "  X" becomes "X !!": the leading blanks
    // go, while the blank that fills the field to four characters stays in front of the marks.
    EXPECT_EQ(PackText(), kHeader92 + Tail(m_file3) + Tail(ProgramFile(12, false, {"AB!!", "X !!"})) +
                              Tail(ProgramFile(4, false, {"AB!!"})));
    EXPECT_EQ(ReadPgm("FILE012P.TXT"), m_file12);
    EXPECT_EQ(PgmNames(), (std::vector<std::string>{"FILE003P.TXT", "FILE004P.TXT", "FILE012P.TXT"}));

    // Without conversion the same files go in as they are.
    UseConversion(false);
    CKW53crpArchive plain = Archive();
    ASSERT_EQ(Access::Pack(plain, 12), 1);
    EXPECT_EQ(PackText(), "\"C\",\"n:P0012:\"\r\n" + Tail(m_file12));
}

TEST_F(PackTextWriter, FailedConversionStopsAtTheFirstConvertedFile) {
    UseConversion(true);
    struct Case {
        const char* name;
        const char* library;
        int mode;
    };
    for (const Case& c : {Case{"conversion fails", FAKE_ZIRVEX_PATH, kFakeFail}, Case{"library missing", "", kFakeCopy}}) {
        plat::ScopedLibraryRedirect redirect("Zirvexpc.dll", c.library);
        SetFakeMode(c.mode);
        // The converted copy lives in the temporary folder, never among the
        // program files; a stale one from an earlier run does not survive.
        std::ofstream(plat::test::ProcessTempDir() + "/S_FILE012P.TXT") << "stale";
        // The stream that wrote the stale copy was a temporary and closed at the end of its
        // statement, so that file is complete on disk before the pack starts.
        CKW53crpArchive archive = Archive();
        EXPECT_EQ(Access::Pack(archive, -1), 0) << c.name;
        EXPECT_EQ(PackText(), kHeader92 + Tail(m_file3)) << c.name;
        EXPECT_EQ(PgmNames(), (std::vector<std::string>{"FILE003P.TXT", "FILE004P.TXT", "FILE012P.TXT"}))
            << c.name;
        EXPECT_FALSE(std::filesystem::exists(plat::test::ProcessTempDir() + "/S_FILE012P.TXT")) << c.name;
    }
}

// A file with '#' in a field, the '#' then turned into ch.
std::string WithByte(std::string file, char ch) {
    // Changes the copy passed in, one byte for one, so the field widths stay as they were. It also
    // gets a zero byte into a value, which a plain string literal could not carry, as its text
    // would end there.
    for (char& c : file) {
        if (c == '#') c = ch;
    }
    return file;
}

TEST_F(PackTextWriter, CtrlZAndZeroBytesArePackedLikeAnyOtherByte) {
    const struct {
        const char* name;
        bool bConvert;
        const char* library;
        int fileNo;     // the file that carries the byte
        char chStored;  // in the program file
        char chPacked;  // in the pack
    } cases[] = {
        {"Ctrl-Z in a plain file", false, FAKE_ZIRVEX_PATH, 3, '\x1A', '\x1A'},
        {"zero byte in a plain file", false, FAKE_ZIRVEX_PATH, 3, '\0', '\0'},
        {"Ctrl-Z in a converted file", true, FAKE_ZIRVEX_PATH, 12, '\x1A', '\x1A'},
        // IBM 864 keeps the Windows-1256 control 0x1C at 0x1A.
        {"Ctrl-Z made by the code pages", true, ZIRVEX_PATH, 12, '\x1C', '\x1A'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseConversion(c.bConvert);
        plat::ScopedLibraryRedirect library("Zirvexpc.dll", c.library);
        std::string file3 = m_file3, file12 = m_file12;
        std::string& changed = c.fileNo == 3 ? file3 : file12;
        // The special byte is in the middle one of three records. If reading stopped at it, the
        // rest of that record and the record with D would be missing from the pack.
        changed = ProgramFile(c.fileNo, false, {"A", "B#C", "D"});
        WritePgm("FILE003P.TXT", WithByte(file3, c.chStored));
        WritePgm("FILE012P.TXT", WithByte(file12, c.chStored));
        CKW53crpArchive archive = Archive();
        EXPECT_EQ(Access::Pack(archive, -1), 1) << archive.GetErrorText().GetString();
        EXPECT_EQ(PackText(), kHeader92 + Tail(WithByte(file3, c.chPacked)) + Tail(WithByte(file12, c.chPacked)) +
                                  Tail(m_file4));
    }
}

TEST_F(PackTextWriter, TextTheCodePagesCannotCarryFailsThePackAndSaysWhere) {
    UseConversion(true);
    plat::ScopedLibraryRedirect library("Zirvexpc.dll", ZIRVEX_PATH);
    const struct {
        const char* name;
        int fileNo;
        // In the first two cases the first byte can be converted and the second is refused. The
        // third counts columns from 1 over the whole line: in 0002,"A the number takes four, then
        // come the comma, the quote and A, so the zero byte is in column 8.
        const char* value;  // record 2's value; '#' stands for a zero byte
        const char* error;
    } cases[] = {
        {"alef with hamza below", 12, "\xC7\xC5", "FILE012P.TXT record 2 field 1: U+0625 ARABIC LETTER ALEF WITH HAMZA BELOW "
                                                  "cannot be written in IBM 864"},
        {"fatha", 4, "\xE3\xF3", "FILE004P.TXT record 2 field 1: U+064E ARABIC FATHA cannot be written in IBM 864"},
        {"zero byte", 12, "A#", "FILE012P.TXT record 2: a zero byte in column 8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files are put back for each case. File 12 comes before file 4 in the list, so a bad
        // file 12 left from the first case would stop the second before it reached file 4.
        WritePgm("FILE004P.TXT", m_file4);
        WritePgm("FILE012P.TXT", m_file12);
        const std::string file = WithByte(ProgramFile(c.fileNo, false, {"A", c.value, "B"}), '\0');
        WritePgm(c.fileNo == 4 ? "FILE004P.TXT" : "FILE012P.TXT", file);
        CKW53crpArchive archive = Archive();
        EXPECT_EQ(Access::Pack(archive, -1), 0);
        EXPECT_STREQ(archive.GetErrorText().GetString(), c.error);
        EXPECT_EQ(ReadPgm(c.fileNo == 4 ? "FILE004P.TXT" : "FILE012P.TXT"), file) << "the user's text is not changed";
        EXPECT_EQ(PgmNames(), (std::vector<std::string>{"FILE003P.TXT", "FILE004P.TXT", "FILE012P.TXT"}));
    }
    std::remove(Pgm("FILE003P.TXT").c_str());
    CKW53crpArchive archive = Archive();
    EXPECT_EQ(Access::Pack(archive, -1), 0);
    EXPECT_STREQ(archive.GetErrorText().GetString(), "cannot read FILE003P.TXT: no such file");
}

TEST_F(PackTextWriter, ProgramFileHeldByAnotherOpenFails) {
    CFile holder;
    // This open denies others nothing, yet the pack must fail: its own open of a program file does
    // not put up with another one. Only the header line is in the pack by then.
    ASSERT_TRUE(holder.Open(Pgm("FILE003P.TXT").c_str(), CFile::modeRead | CFile::shareDenyNone));
    CKW53crpArchive archive = Archive();
    EXPECT_EQ(Access::Pack(archive, 3), 0);
    EXPECT_EQ(PackText(), "\"C\",\"n:P0003:\"\r\n");
}

}  // namespace
}  // namespace kw53test

namespace kw53test {
namespace {

TEST_F(PackTextWriter, WriteErrorsStopThePackWhereverTheyHappen) {
    // A file 4 that takes several buffers of the pack's stream.
    std::string file4 = ProgramFile(4, false, {});
    for (int i = 1; i <= 9999; ++i) file4 += Record(4, i, "rec");
    WritePgm("FILE004P.TXT", file4);
    const std::string full = kHeader92 + Tail(m_file3) + Tail(m_file12) + Tail(file4);
    // Packs again for each failing write or close of the pack text file. The program files are
    // only read, so nothing has to be put back between the runs.
    const int nPoints = WalkFailurePoints(
        {plat::Op::Write, plat::Op::Close}, "PgmFile.txt",
        [&] {
            CKW53crpArchive archive = Archive();
            const int result = Access::Pack(archive, -1);
            m_strError = archive.GetErrorText().GetString();
            return result;
        },
        [&](plat::Op, unsigned, int result) {
            EXPECT_EQ(result, 0);
            EXPECT_NE(m_strError.find("cannot write the pack text file"), std::string::npos) << m_strError;
            EXPECT_NE(m_strError.find("disk full"), std::string::npos) << m_strError;
            // What was handed over before the failure, and nothing after it.
            const std::string packed = PackText();
            // Strictly shorter and equal from the start: the pack may end early, but must not
            // contain a gap, a repeated part or anything written after the failure.
            EXPECT_LT(packed.size(), full.size());
            EXPECT_EQ(full.compare(0, packed.size(), packed), 0);
        });
    // Guards the test itself: with a file 4 too small to fill several buffers there would be fewer
    // points, and failures in the middle of the pack would no longer be tried.
    EXPECT_GE(nPoints, 4);
}

TEST_F(PackTextWriter, LinesGoToTheSystemABufferAtATimeAndNeverForceTheDisk) {
    std::string file4 = ProgramFile(4, false, {});
    for (int i = 1; i <= 9999; ++i) file4 += Record(4, i, "rec");
    WritePgm("FILE004P.TXT", file4);
    // Installed after FILE004P.TXT is written, so the counts below cover the pack and not the
    // preparation.
    plat::FaultyFileSystem fs;
    plat::ScopedFileSystem use(&fs);
    CKW53crpArchive archive = Archive();
    ASSERT_EQ(Access::Pack(archive, -1), 1);
    EXPECT_EQ(PackText(), kHeader92 + Tail(m_file3) + Tail(m_file12) + Tail(file4));
    // Ten thousand lines: a flush to disk or a write per line would show.
    EXPECT_EQ(fs.Count(plat::Op::Flush), 0u);
    // The limit covers every write of the pack. With 9999 records in file 4 alone, eight writes
    // mean that one carries more than 1200 lines on average.
    EXPECT_LE(fs.Count(plat::Op::Write), 8u);
}

}  // namespace
}  // namespace kw53test
