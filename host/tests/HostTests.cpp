/*
 * Runs whole kw53 commands in the test's process on a temporary data root and checks the exit
 * status, both output streams and the files left on disk. No data is prepared beforehand: a test
 * that needs stores runs init --sample itself, which lets init be tested too, also under write
 * faults. Run empties both streams before each command, so output must be checked before the next
 * one. Commands share state only through the data root, as when store use decides what a later
 * path prints.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "HostCommands.h"
#include "files/tempdir.h"
#include "platform/faultyfs.h"
#include "platform/filesystem.h"
#include "platform/wintime.h"

namespace {

namespace fs = std::filesystem;

class Host : public ::testing::Test {
protected:
    // Puts --data and the temporary root before the given arguments, so even an empty list reaches
    // kw53 with a data root but without a command.
    int Run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--data", m_root.Path()});
        m_out.str("");
        m_err.str("");
        return kw53host::RunHost(args, m_out, m_err);
    }
    // A missing file reads as an empty string, so where existence matters it is checked with
    // fs::exists.
    std::string Read(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string Side(const char* side) const { return m_root.Path() + "/ECRDATA/STORE0001/" + side + "/MAINTE/"; }
    std::string Default(const char* folder) const { return m_root.Path() + "/MODELS/" + folder + "/DEFAULT/"; }

    plat::test::TempDir m_root;
    std::ostringstream m_out;
    std::ostringstream m_err;
};

// Covers a missing or unknown command, an unknown option, an argument too many or too few, --yes
// together with --no, and --plu-records without --sample. Each must exit with 2 and say something
// on standard error.
TEST_F(Host, UsageErrorsExitTwoWithAMessage) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {}, {"no-such-command"}, {"--bogus"}, {"version", "extra"}, {"--yes", "--no", "version"},
             {"name", "x"}, {"store"}, {"init", "--plu-records", "5"}}) {
        EXPECT_EQ(Run(args), 2) << (args.empty() ? "(none)" : args.front());
        EXPECT_FALSE(m_err.str().empty());
    }
    EXPECT_EQ(Run({"--help"}), 0);
    EXPECT_NE(m_out.str().find("stamp"), std::string::npos);
    EXPECT_EQ(Run({"version"}), 0);
}

// A new store starts with byte-for-byte copies of its model's default files, and running init
// again must not overwrite what the user has changed since.
TEST_F(Host, SampleInitIsCompleteAndASecondRunChangesNothing) {
    ASSERT_EQ(Run({"init", "--sample"}), 0) << m_err.str();
    for (const char* f : {"FILE003P.TXT", "FILE004P.TXT", "FILE036P.TXT", "FILE041P.TXT", "FILE042P.TXT"}) {
        EXPECT_EQ(Read(Side("REG") + f), Read(Default("REG/DEMO-REG") + f)) << f;
    }
    EXPECT_EQ(Read(Side("OES") + "FILE036P.TXT"), Read(Default("OES/DEMO-OES") + "FILE036P.TXT"));
    EXPECT_TRUE(fs::exists(m_root.Path() + "/ECRDATA/STORE0001/REG/LOGO/FILE0003.003"));
    EXPECT_TRUE(fs::exists(m_root.Path() + "/ECRDATA/STORE0002/REG/MAINTE/FILE004P.TXT"));

    const std::string changed = Side("REG") + "FILE003P.TXT";
    // The text is no valid program file, so any rewrite by the second init would show. The
    // temporary stream closes at the end of the statement, so the file is complete before the
    // command runs.
    std::ofstream(changed, std::ios::binary) << "kept";
    ASSERT_EQ(Run({"init", "--sample"}), 0) << m_err.str();
    EXPECT_EQ(Read(changed), "kept");

    ASSERT_EQ(Run({"store", "list"}), 0);
    // The star marks the selected store.
    EXPECT_NE(m_out.str().find("*    1"), std::string::npos) << m_out.str();
    ASSERT_EQ(Run({"path", "mainte", "--oes"}), 0);
    EXPECT_EQ(m_out.str(), m_root.Path() + "/ECRDATA/STORE0001/OES/MAINTE\n");
    ASSERT_EQ(Run({"pgm", "info", Side("REG") + "FILE004P.TXT"}), 0);
    EXPECT_NE(m_out.str().find("number width    6"), std::string::npos) << m_out.str();
}

// An older installation's language file lacks texts this kw53 uses: every
// command warns and says what to do, and init brings the file up to date
// while keeping the old one.
TEST_F(Host, InitBringsAnOlderLanguageFileUpToDateAndKeepsTheOldOne) {
    ASSERT_EQ(Run({"init", "--sample"}), 0) << m_err.str();
    const std::string lang = m_root.Path() + "/LANG/en.xml";
    const std::string shipped = Read(lang);
    const std::string key = "CRDS_ERR_CSVEMPTY";
    const std::size_t at = shipped.find(key);
    ASSERT_NE(at, std::string::npos);
    // Cuts out the line of one text: from the opening bracket before the key up to and including
    // the line break. The rest stays a well-formed language file that lacks just this text.
    const std::size_t from = shipped.rfind('<', at);
    const std::size_t to = shipped.find('\n', at);
    const std::string older = shipped.substr(0, from) + shipped.substr(to + 1);
    std::ofstream(lang, std::ios::binary) << older;

    // An outdated language file causes a warning, not a failure: the command still exits with 0.
    ASSERT_EQ(Run({"store", "list"}), 0);
    EXPECT_NE(m_err.str().find(key), std::string::npos) << m_err.str();
    EXPECT_NE(m_err.str().find("Run kw53 init to bring it up to date."), std::string::npos) << m_err.str();

    ASSERT_EQ(Run({"init"}), 0) << m_err.str();
    EXPECT_NE(m_out.str().find("brought up to date"), std::string::npos) << m_out.str();
    EXPECT_EQ(Read(lang), shipped);
    EXPECT_EQ(Read(lang + ".old"), older);
    // Once the file is up to date the warning is gone, and a further init finds nothing to update
    // and does not report it again.
    ASSERT_EQ(Run({"store", "list"}), 0);
    EXPECT_EQ(m_err.str(), "");
    ASSERT_EQ(Run({"init"}), 0);
    EXPECT_EQ(m_out.str().find("brought up to date"), std::string::npos) << m_out.str();
}

// The default files of a new store are checked on disk: a copy that failed
// fails init and names the file.
TEST_F(Host, SampleInitFailsWhenADefaultFileCannotBeCopied) {
    plat::FaultyFileSystem faulty;
    // The path limits the fault to store 1's order entry folder; writes elsewhere go through.
    faulty.FailAll(plat::Op::OpenForWrite, ERROR_DISK_FULL, "/ECRDATA/STORE0001/OES/");
    {
        plat::ScopedFileSystem use(&faulty);
        EXPECT_EQ(Run({"init", "--sample"}), 1);
    }
    EXPECT_NE(m_err.str().find("kw53: init: store 1 order entry: FILE003P.TXT: not copied: disk full"),
              std::string::npos)
        << m_err.str();
    // No partial file may stay behind. Init keeps files that exist, so a leftover would stop the
    // next run from copying the default.
    EXPECT_FALSE(fs::exists(Side("OES") + "FILE003P.TXT"));
    ASSERT_EQ(Run({"init", "--sample"}), 0) << m_err.str();
    EXPECT_EQ(Read(Side("OES") + "FILE003P.TXT"), Read(Default("OES/DEMO-OES") + "FILE003P.TXT"));
}

TEST_F(Host, StampWritesBothSidesAndDefaultsBringTheFilesBack) {
    ASSERT_EQ(Run({"init", "--sample"}), 0) << m_err.str();
    {
        // SYSTEMTIME holds year, month, weekday, day, hour, minute, second and milliseconds, so
        // this is Tuesday 5 July 2016, 13:45:09.
        plat::ScopedFixedTime clock(SYSTEMTIME{2016, 7, 2, 5, 13, 45, 9, 0});
        ASSERT_EQ(Run({"stamp"}), 0) << m_err.str();
    }
    for (const char* side : {"REG", "OES"}) {
        const std::string stamped = Read(Side(side) + "FILE036P.TXT");
        const std::size_t record = stamped.find("\r\n0001,\"");
        ASSERT_NE(record, std::string::npos);
        // The searched text is 8 characters long, so record + 8 is the first character inside the
        // quotes. The stamp runs from seconds to year in two digits each: 09 45 13 05 07 16.
        EXPECT_EQ(stamped.substr(record + 8, 12), "094513050716") << side;
    }
    // Defaults works on one side at a time, so order entry needs a run of its own.
    ASSERT_EQ(Run({"defaults", "all", "--overwrite"}), 0) << m_err.str();
    ASSERT_EQ(Run({"defaults", "all", "--overwrite", "--oes"}), 0) << m_err.str();
    EXPECT_EQ(Read(Side("REG") + "FILE036P.TXT"), Read(Default("REG/DEMO-REG") + "FILE036P.TXT"));
    EXPECT_EQ(Read(Side("OES") + "FILE036P.TXT"), Read(Default("OES/DEMO-OES") + "FILE036P.TXT"));
}

TEST_F(Host, QuestionsAndWarningsGoToStandardError) {
    ASSERT_EQ(Run({"init", "--sample"}), 0) << m_err.str();
    // A program file whose first line is another file's.
    const std::string other = m_root.Path() + "/other.txt";
    std::string bytes = Read(Side("REG") + "FILE036P.TXT");
    // Only the text before the first line break is replaced. The file now claims to be number 12
    // while diff is asked for 36, which brings up a message box.
    bytes.replace(0, bytes.find("\r\n"), "\"C\",\"n:P0012:\"");
    std::ofstream(other, std::ios::binary) << bytes;
    EXPECT_EQ(Run({"diff", "36", Side("REG") + "FILE036P.TXT", other}), 0);
    // The box's text and the answer given to it go to standard error, and the comparison still
    // ends with 0.
    EXPECT_NE(m_err.str().find("kw53: "), std::string::npos) << m_err.str();
    EXPECT_NE(m_err.str().find("-> OK"), std::string::npos) << m_err.str();
}

TEST_F(Host, LargeStoreAndStoreManagement) {
    ASSERT_EQ(Run({"init", "--sample", "--plu-records", "5000"}), 0) << m_err.str();
    ASSERT_EQ(Run({"pgm", "info", Side("REG") + "FILE004P.TXT"}), 0);
    EXPECT_NE(m_out.str().find("record count    5000"), std::string::npos) << m_out.str();

    // The quotes and the semicolon must be stored as plain text: store list below has to print the
    // name unchanged.
    EXPECT_EQ(Run({"store", "add", "7", "--name", "Shop \"7\"; DROP TABLE store", "--model", "DEMO-REG"}), 0)
        << m_err.str();
    EXPECT_EQ(Run({"store", "add", "8", "--name", "x", "--model", "NO-SUCH"}), 1);
    EXPECT_EQ(Run({"store", "use", "7"}), 0);
    // Selecting a store that does not exist fails and leaves store 7 selected, as the list and the
    // path below confirm.
    EXPECT_EQ(Run({"store", "use", "99"}), 1);
    ASSERT_EQ(Run({"store", "list"}), 0);
    EXPECT_NE(m_out.str().find("*    7  Shop \"7\"; DROP TABLE store"), std::string::npos) << m_out.str();
    EXPECT_EQ(Run({"path", "logo"}), 0);
    // The path follows the selected store, with its number padded to four digits.
    EXPECT_EQ(m_out.str(), m_root.Path() + "/ECRDATA/STORE0007/REG/LOGO\n");
}

}  // namespace
