// Pack text reading into the program files of a folder.
#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>
#include <utility>

#include "ArchiveFixture.h"
#include "ArchiveTestAccess.h"
#include "KW53crp/CArchiveProgress.h"
#include "KW53crp/CKW53crpArchive.h"
#include "platform/faultyfs.h"

namespace kw53test {
namespace {

namespace fs = std::filesystem;
using Access = CKW53crpArchiveTestAccess;

// The first line of a pack. Its number 0092 belongs to the pack as a whole: a program file taken
// out of the pack starts with a C line carrying its own number instead, so this line never turns
// up in an expected file.
const std::string kHeader92 = "\"C\",\"n:P0092:\"\r\n";

// Tests hand a pack text to the archive and then compare the folder byte for byte. In these tests
// 1 means the whole pack was read and 0 that it was refused, but after a 0 the files completed
// before the bad place may still be there, so the folder has to be checked too.
class PackTextReader : public ArchiveFixture {
protected:
    // The archive lives only inside this call, so its error text is gone on return. Tests that
    // check the message build the archive themselves after WritePackText.
    int Unpack(const std::string& pack) {
        WritePackText(pack);
        CKW53crpArchive archive(DefFile().c_str(), PgmFolder().c_str(), 0);
        return Access::Unpack(archive);
    }
};

TEST_F(PackTextReader, UpperCaseFilesGetTheirCLineBack) {
    // File 12 comes before file 3, and file 3 has no records at all, so neither the order of the
    // numbers nor the presence of records may matter.
    const std::string pack = kHeader92 + "\"H\",\"ARCH\"\r\n\"F\",\"FILE012\",\"Dept\"\r\n0001,\"A   \"\r\n0002,\"B   \"\r\n" +
                             "\"H\",\"ARCH\"\r\n\"F\",\"FILE003\",\"Set\"\r\n";
    ASSERT_EQ(Unpack(pack), 1);
    // The C line is made from the digits of the file line: FILE012 gives both the name
    // FILE012P.TXT and the number P0012.
    EXPECT_EQ(ReadPgm("FILE012P.TXT"),
              "\"C\",\"n:P0012:\"\r\n\"H\",\"ARCH\"\r\n\"F\",\"FILE012\",\"Dept\"\r\n0001,\"A   \"\r\n0002,\"B   \"\r\n");
    EXPECT_EQ(ReadPgm("FILE003P.TXT"), "\"C\",\"n:P0003:\"\r\n\"H\",\"ARCH\"\r\n\"F\",\"FILE003\",\"Set\"\r\n");
    EXPECT_EQ(PgmNames(), (std::vector<std::string>{"FILE003P.TXT", "FILE012P.TXT"}));
}

// A lower-case "f" line may begin a new file without an "h" line before it. The reader therefore
// has to keep the last header and write it again: FILE002 gets "h",A although the pack holds that
// line once, before FILE001.
TEST_F(PackTextReader, LowerCaseFileLineReusesTheLastHeader) {
    const std::string pack = kHeader92 + "\"h\",A\r\n\"f\",\"FILE001\"\r\n0001,\"x\"\r\n" +
                             "\"f\",\"FILE002\"\r\n0001,\"y\"\r\n0002,\"z\"\r\n" +
                             "\"H\",B\r\n\"F\",\"FILE005\"\r\n\"f\",\"kept as a record\"\r\n";
    ASSERT_EQ(Unpack(pack), 1);
    EXPECT_EQ(ReadPgm("FILE001P.TXT"), "\"C\",\"n:P0001:\"\r\n\"h\",A\r\n\"f\",\"FILE001\"\r\n0001,\"x\"\r\n");
    EXPECT_EQ(ReadPgm("FILE002P.TXT"), "\"C\",\"n:P0002:\"\r\n\"h\",A\r\n\"f\",\"FILE002\"\r\n0001,\"y\"\r\n0002,\"z\"\r\n");
    // In the upper-case layout a line starting "f", is an ordinary line.
    EXPECT_EQ(ReadPgm("FILE005P.TXT"),
              "\"C\",\"n:P0005:\"\r\n\"H\",B\r\n\"F\",\"FILE005\"\r\n\"f\",\"kept as a record\"\r\n");
}

TEST_F(PackTextReader, ExistingFilesAreReplaced) {
    // Three old records against one new one: the old file is longer, so anything left of it behind
    // the new text would show in the comparison.
    WritePgm("FILE012P.TXT", ProgramFile(12, false, {"old1", "old2", "old3"}));
    ASSERT_EQ(Unpack(kHeader92 + "\"H\",\"ARCH\"\r\n\"F\",\"FILE012\"\r\n0001,\"new \"\r\n"), 1);
    EXPECT_EQ(ReadPgm("FILE012P.TXT"), "\"C\",\"n:P0012:\"\r\n\"H\",\"ARCH\"\r\n\"F\",\"FILE012\"\r\n0001,\"new \"\r\n");
}

struct RejectCase {
    const char* name;
    const char* pack;
    // Lists only what the unpack itself adds. The test puts FILE012P.TXT and FILE100P.TXT in the
    // folder beforehand and adds them to this list before comparing.
    std::vector<std::string> names;  // what the folder holds afterwards
};

// GoogleTest prints the parameter of a failed case through this operator; without it the message
// would show the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const RejectCase& c) { return os << c.name; }

class PackTextReaderRejects : public PackTextReader, public ::testing::WithParamInterface<RejectCase> {};

// A file that must never be touched: a cut name of FILE1000 or FILE0120 would
// land on it.
TEST_P(PackTextReaderRejects, RefusesAndTouchesNoOtherFile) {
    const RejectCase& c = GetParam();
    WritePgm("FILE100P.TXT", "keep 100");
    WritePgm("FILE012P.TXT", "keep 12");
    EXPECT_EQ(Unpack(c.pack), 0);
    EXPECT_EQ(ReadPgm("FILE100P.TXT"), "keep 100");
    EXPECT_EQ(ReadPgm("FILE012P.TXT"), "keep 12");
    std::vector<std::string> expected = c.names;
    // The names are compared as an ordered list, so the additions must be sorted in:
    // {FILE003P.TXT} becomes FILE003P.TXT, FILE012P.TXT, FILE100P.TXT.
    expected.insert(expected.end(), {"FILE012P.TXT", "FILE100P.TXT"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(PgmNames(), expected);
    EXPECT_FALSE(m_root.Exists("FILE012P.TXT")) << "nothing outside the folder";
}

// Two cases show where the line is drawn. In last_line_cut the text ends inside a record of
// FILE003, so that file must not appear; in bad_second_file_keeps_the_first FILE003 is complete
// when the bad name comes, so it stays although the result is 0. The case names become test names,
// where GoogleTest takes only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, PackTextReaderRejects,
    ::testing::Values(
        RejectCase{"empty_pack", "", {}},
        RejectCase{"records_before_the_first_header",
                   "\"C\",\"n:P0092:\"\r\n0001,\"lost\"\r\n\"H\",A\r\n\"F\",\"FILE003\"\r\n", {}},
        RejectCase{"four_digit_file_number", "\"C\",\"n:P0092:\"\r\n\"H\",A\r\n\"F\",\"FILE1000\"\r\n0001,\"x\"\r\n", {}},
        RejectCase{"four_digit_lower_case", "\"C\",\"n:P0092:\"\r\n\"h\",A\r\n\"f\",\"FILE0120\"\r\n", {}},
        RejectCase{"not_FILE", "\"C\",\"n:P0092:\"\r\n\"H\",A\r\n\"F\",\"FOLE012\"\r\n", {}},
        RejectCase{"letters_for_digits", "\"C\",\"n:P0092:\"\r\n\"H\",A\r\n\"F\",\"FILE1x2\"\r\n", {}},
        RejectCase{"cut_line", "\"C\",\"n:P0092:\"\r\n\"H\",A\r\n\"F\",\"FILE01\r\n", {}},
        RejectCase{"separator_after_the_name", "\"C\",\"n:P0092:\"\r\n\"H\",A\r\n\"F\",\"FILE012/../../x\"\r\n", {}},
        RejectCase{"backslash_path", "\"C\",\"n:P0092:\"\r\n\"H\",A\r\n\"F\",\"..\\FILE012\"\r\n", {}},
        RejectCase{"file_line_F_alone", "\"C\",\"n:P0092:\"\r\n\"H\",A\r\n\"F\"\r\n", {}},
        RejectCase{"file_line_f_alone", "\"C\",\"n:P0092:\"\r\n\"h\",A\r\n\"f\"\r\n", {}},
        RejectCase{"file_line_missing", "\"C\",\"n:P0092:\"\r\n\"H\",A\r\n", {}},
        RejectCase{"last_line_cut", "\"C\",\"n:P0092:\"\r\n\"H\",A\r\n\"F\",\"FILE003\"\r\n0001,\"x", {}},
        RejectCase{"bad_second_file_keeps_the_first",
                   "\"C\",\"n:P0092:\"\r\n\"H\",A\r\n\"F\",\"FILE003\"\r\n\"H\",A\r\n\"F\",\"FILE1000\"\r\n",
                   {"FILE003P.TXT"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct SampleModel {
    const char* name;
    // The last part also names the definition file: REG/DEMO-REG leads to
    // data/models/REG/DEMO-REG/DEMO-REG.ini.
    const char* model;  // below data/models
    bool bConvert;
    const char* library;  // the code-page library
};

// Every write of an unpack fails in turn: each program file then holds its
// old bytes or its complete new ones, and nothing else is in the folder.
TEST_F(PackTextReader, WriteErrorStopsAtTheFileBeingWritten) {
    for (const SampleModel& c : {SampleModel{"register", "REG/DEMO-REG", false, FAKE_ZIRVEX_PATH},
                                 SampleModel{"register_arabic", "REG/DEMO-REG-AR", true, ZIRVEX_PATH}}) {
        SCOPED_TRACE(c.name);
        UseConversion(c.bConvert);
        // Holds for one round of the loop and is set before either archive is built, so packing
        // and unpacking use the same library.
        plat::ScopedLibraryRedirect library("Zirvexpc.dll", c.library);
        const fs::path model = fs::path(KW53_SOURCE_DIR) / "data/models" / c.model;
        const std::string defFile = (model / (model.filename().string() + ".ini")).string();
        const fs::path src = m_root.File("src");
        // Both rounds use the same src folder; files of the first model must not be there when the
        // second one is packed.
        fs::remove_all(src);
        fs::create_directories(src);
        std::map<std::string, std::string> newBytes;
        for (const auto& entry : fs::directory_iterator(model / "DEFAULT")) {
            fs::copy_file(entry.path(), src / entry.path().filename());
            newBytes[entry.path().filename().string()] = m_root.Read("src/" + entry.path().filename().string());
        }
        // The map is ordered by name, so names comes out sorted and can be compared directly with
        // PgmNames().
        std::vector<std::string> names;
        for (const auto& [name, bytes] : newBytes) names.push_back(name);
        // The pack is made from the model's own files rather than written by hand. In the round
        // with conversion the text must survive the way into the pack and back, since the restored
        // files are compared with the original bytes.
        CKW53crpArchive packer(defFile.c_str(), src.string().c_str(), 0);
        ASSERT_EQ(Access::Pack(packer, -1), 1) << packer.GetErrorText().GetString();
        const std::string pack = PackText();

        // Runs once for each failure point, so it first puts every file and the pack text back to
        // the starting state. The old text contains the file's name, which makes the old content
        // of one file differ from that of another.
        const auto unpack = [&] {
            for (const std::string& name : names) WritePgm(name, "old " + name + "\r\n");
            WritePackText(pack);
            CKW53crpArchive archive(defFile.c_str(), PgmFolder().c_str(), 0);
            return Access::Unpack(archive);
        };
        // Counts the failures that left at least one new file behind. If it stayed 0, the checks
        // below would also hold for an unpack that takes everything back.
        int nMixed = 0;
        const int nPoints = WalkFailurePoints(
            {plat::Op::Write, plat::Op::Flush, plat::Op::Rename}, PgmFolder().c_str(), unpack,
            [&](plat::Op, unsigned, int nResult) {
                EXPECT_EQ(nResult, 0);
                int nNew = 0;
                for (const std::string& name : names) {
                    const std::string bytes = ReadPgm(name);
                    // The comparison counts as 1 or 0, so nNew is the number of files that already
                    // hold their new bytes.
                    nNew += bytes == newBytes[name];
                    EXPECT_TRUE(bytes == newBytes[name] || bytes == "old " + name + "\r\n") << name;
                }
                nMixed += nNew > 0;
                EXPECT_EQ(PgmNames(), names) << "no temporary or intermediate file is left";
            });
        // Each program file needs at least one write, one flush and one rename, which makes three
        // points a file; four files would give at least twelve. Fewer would mean that one of these
        // steps was skipped.
        EXPECT_GE(nPoints, static_cast<int>(3 * names.size()));
        EXPECT_GT(nMixed, 0) << "files before the failure are restored";
        // Once more with no failure set, to show that the same pack restores every file.
        ASSERT_EQ(unpack(), 1);
        for (const std::string& name : names) EXPECT_EQ(ReadPgm(name), newBytes[name]) << name;
    }
}

// WritePackText is not called here, so there is no pack to open.
TEST_F(PackTextReader, MissingPackTouchesNothing) {
    CKW53crpArchive archive(DefFile().c_str(), PgmFolder().c_str(), 0);
    EXPECT_EQ(Access::Unpack(archive), 0);
    EXPECT_TRUE(PgmNames().empty());
}

// Files 4 and 12 take conversion, file 3 does not; the stand-in appends "!!".
TEST_F(PackTextReader, LowerCaseFilesAreConvertedWhenTheNextFileBegins) {
    UseConversion(true);
    SetFakeMode(kFakeAppend);
    // Tail leaves out the C line of a program file, because in a pack the pack's first line takes
    // its place. The true selects the lower-case layout.
    const std::string file4 = Tail(ProgramFile(4, true, {"  AB"}));
    const std::string converted4 = ProgramFile(4, true, {"AB!!"});

    // The next lower-case file begins: file 4 is done before the bad line fails.
    ASSERT_EQ(Unpack(kHeader92 + file4 + "\"h\",B\r\n\"f\"\r\n"), 0);
    EXPECT_EQ(ReadPgm("FILE004P.TXT"), converted4);
    EXPECT_EQ(PgmNames(), (std::vector<std::string>{"FILE004P.TXT"}));

    // The pack ends; an upper-case file in between is never converted.
    std::remove(Pgm("FILE004P.TXT").c_str());
    const std::string upper12 = Tail(ProgramFile(12, false, {"  AB"}));
    const std::string lower3 = Tail(ProgramFile(3, true, {"  AB"}));
    // Conversion needs both a lower-case layout and a file that takes conversion. File 3 fails the
    // second condition and file 12, being upper-case here, the first, so both keep "  AB"; only
    // file 4 changes to "AB!!".
    ASSERT_EQ(Unpack(kHeader92 + lower3 + file4 + upper12), 1);
    EXPECT_EQ(ReadPgm("FILE004P.TXT"), converted4);
    EXPECT_EQ(ReadPgm("FILE012P.TXT"), ProgramFile(12, false, {"  AB"}));
    EXPECT_EQ(ReadPgm("FILE003P.TXT"), ProgramFile(3, true, {"  AB"}));
    EXPECT_EQ(PgmNames(), (std::vector<std::string>{"FILE003P.TXT", "FILE004P.TXT", "FILE012P.TXT"}));
}

// The new text must not replace the program file until its conversion has succeeded. The two cases
// fail at different places, one at a record and one at loading the library, and have to leave the
// same folder.
TEST_F(PackTextReader, FailedConversionKeepsTheOldProgramFile) {
    UseConversion(true);
    const std::string old4 = ProgramFile(4, true, {"old"});
    struct Case {
        const char* name;
        const char* library;
        int mode;
        const char* error;
    };
    for (const Case& c : {Case{"conversion fails", FAKE_ZIRVEX_PATH, kFakeFail,
                               "FILE004P.TXT record 1 field 1: the code-page library refused the text (code 7)"},
                          Case{"library missing", "", kFakeCopy,
                               "the Arabic code-page library Zirvexpc.dll cannot be loaded"}}) {
        SCOPED_TRACE(c.name);
        plat::ScopedLibraryRedirect redirect("Zirvexpc.dll", c.library);
        SetFakeMode(c.mode);
        WritePgm("FILE004P.TXT", old4);
        WritePackText(kHeader92 + Tail(ProgramFile(4, true, {"new"})));
        CKW53crpArchive archive(DefFile().c_str(), PgmFolder().c_str(), 0);
        EXPECT_EQ(Access::Unpack(archive), 0);
        EXPECT_STREQ(archive.GetErrorText().GetString(), c.error);
        EXPECT_EQ(ReadPgm("FILE004P.TXT"), old4);
        EXPECT_EQ(PgmNames(), std::vector<std::string>{"FILE004P.TXT"}) << "the intermediate copy goes too";
    }
}

// Here the pack breaks off after an upper-case header with no file line. File 4 was complete
// before that, so it must still be converted and put in place, although the result is 0.
TEST_F(PackTextReader, FailureAfterAConvertedFileStillRestoresIt) {
    UseConversion(true);
    SetFakeMode(kFakeAppend);
    const std::string pack = kHeader92 + Tail(ProgramFile(4, true, {"  AB"})) + "\"H\",X\r\n";
    EXPECT_EQ(Unpack(pack), 0);
    EXPECT_EQ(ReadPgm("FILE004P.TXT"), ProgramFile(4, true, {"AB!!"}));
    EXPECT_EQ(PgmNames(), (std::vector<std::string>{"FILE004P.TXT"}));
}

TEST_F(PackTextReader, WriteErrorInAConvertedFileKeepsTheOldProgramFile) {
    UseConversion(true);
    const std::string old4 = ProgramFile(4, true, {"old"});
    WritePgm("FILE004P.TXT", old4);
    WritePackText(kHeader92 + Tail(ProgramFile(4, true, {"new1", "new2", "new3"})));
    // Hides the namespace alias fs for the rest of this test. It is declared before the object
    // that installs it, so it is destroyed after that object has let go of it. Both come after the
    // files are prepared, which keeps the failure away from the preparation.
    plat::FaultyFileSystem fs;
    plat::ScopedFileSystem use(&fs);
    fs.FailNth(plat::Op::Write, 1, ERROR_DISK_FULL, "/FILE004P.TXT");
    CKW53crpArchive archive(DefFile().c_str(), PgmFolder().c_str(), 0);
    EXPECT_EQ(Access::Unpack(archive), 0);
    // Makes sure that the planned write error really happened and that no second write ran into
    // it.
    EXPECT_EQ(fs.Failures(plat::Op::Write), 1u);
    EXPECT_EQ(archive.GetErrorText(), CString("cannot write FILE004P.TXT: disk full"));
    EXPECT_EQ(ReadPgm("FILE004P.TXT"), old4);
    EXPECT_EQ(PgmNames(), std::vector<std::string>{"FILE004P.TXT"});
}

// The file line of file 12 contains "  AB" on purpose: a conversion that took this line for a
// record, or still applied the state of file 4, would change it.
TEST_F(PackTextReader, ConvertedFileWithoutRecordsConvertsNothing) {
    UseConversion(true);
    SetFakeMode(kFakeAppend);
    // File 12 follows a converted file with records; its own lines are no
    // records and come back as they were.
    const std::string bare12 = "\"h\",\"ARCH\",\"V1\"\r\n\"f\",\"FILE012\",\"Departments  AB list\"\r\n";
    ASSERT_EQ(Unpack(kHeader92 + Tail(ProgramFile(4, true, {"  AB"})) + bare12), 1);
    EXPECT_EQ(ReadPgm("FILE004P.TXT"), ProgramFile(4, true, {"AB!!"}));
    EXPECT_EQ(ReadPgm("FILE012P.TXT"), "\"C\",\"n:P0012:\"\r\n" + bare12);
}

}  // namespace
}  // namespace kw53test

namespace kw53test {
namespace {

// Keeps every progress report of an operation.
class CRecordedProgress : public CArchiveProgress {
public:
    // Set returns the receiver that was active before, and the destructor puts it back. Such
    // objects must therefore end in the reverse order of their creation, as local variables do.
    // The earlier receiver is only remembered, not owned.
    CRecordedProgress() : m_pBefore(CArchiveProgress::Set(this)) {}
    ~CRecordedProgress() override { CArchiveProgress::Set(m_pBefore); }
    void OnProgress(const char* pszStep, const char* pszFile, long long nDone, long long nTotal) override {
        m_reports.push_back(std::string(pszStep) + " " + pszFile + " " + std::to_string(nDone) + "/" +
                            std::to_string(nTotal));
    }
    // Hands over the reports and empties the list, so the reports of the unpack are not mixed with
    // those of the pack before it.
    std::vector<std::string> Take() { return std::exchange(m_reports, {}); }

private:
    CArchiveProgress* m_pBefore;
    std::vector<std::string> m_reports;
};

// The same callback carries two kinds of count. Files are counted as n/3 at the beginning and end
// of each file, records as n/25000 within a file. Files 3 and 12, with one record each, get no
// record report.
TEST_F(PackTextReader, PackAndUnpackReportEachFileAndEveryTenThousandRecords) {
    std::string file4 = "\"C\",\"n:P0004:\"\r\n\"H\",\"ARCH\",\"V1\"\r\n\"F\",\"FILE004\",\"T4\"\r\n";
    // 25000 is no multiple of 10000, so the last record report, 25000/25000, has to come from the
    // end of the file. A line takes 20 characters and fits the buffer with its closing zero.
    for (int i = 1; i <= 25000; ++i) {
        char line[32];
        std::snprintf(line, sizeof line, "%06d,\"rec \",\"01\"\r\n", i);
        file4 += line;
    }
    WritePgm("FILE003P.TXT", ProgramFile(3, false, {"A"}));
    WritePgm("FILE012P.TXT", ProgramFile(12, true, {"B"}));
    WritePgm("FILE004P.TXT", file4);
    CRecordedProgress progress;
    CKW53crpArchive packer(DefFile().c_str(), PgmFolder().c_str(), 0);
    ASSERT_EQ(Access::Pack(packer, -1), 1);
    EXPECT_EQ(progress.Take(), (std::vector<std::string>{
                                   "pack FILE003P.TXT 0/3", "pack FILE003P.TXT 1/3", "pack FILE012P.TXT 1/3",
                                   "pack FILE012P.TXT 2/3", "pack FILE004P.TXT 2/3", "pack FILE004P.TXT 10000/25000",
                                   "pack FILE004P.TXT 20000/25000", "pack FILE004P.TXT 25000/25000",
                                   "pack FILE004P.TXT 3/3"}));

    // Unpacks the pack text just written into an empty folder, so the comparison at the end cannot
    // find the original FILE004P.TXT by mistake.
    fs::create_directories(m_root.File("back"));
    CKW53crpArchive unpacker(DefFile().c_str(), m_root.File("back").c_str(), 0);
    ASSERT_EQ(Access::Unpack(unpacker), 1);
    EXPECT_EQ(progress.Take(),
              (std::vector<std::string>{"unpack FILE003P.TXT 0/3", "unpack FILE003P.TXT 1/3", "unpack FILE012P.TXT 1/3",
                                        "unpack FILE012P.TXT 2/3", "unpack FILE004P.TXT 2/3",
                                        "unpack FILE004P.TXT 10000/25000", "unpack FILE004P.TXT 20000/25000",
                                        "unpack FILE004P.TXT 25000/25000", "unpack FILE004P.TXT 3/3"}));
    EXPECT_EQ(m_root.Read("back/FILE004P.TXT"), file4);
}

}  // namespace
}  // namespace kw53test
