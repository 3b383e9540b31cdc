// What a user is told when a command cannot do its work: the limit or the
// system's reason in words, never a bare number, and nothing half made.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "HostCommands.h"
#include "files/tempdir.h"
#include "platform/faultyfs.h"

namespace {

namespace fs = std::filesystem;

class HostMessages : public ::testing::Test {
protected:
    int Run(const std::string& root, std::vector<std::string> args) {
        args.insert(args.begin(), {"--data", root});
        m_out.str("");
        m_err.str("");
        return kw53host::RunHost(args, m_out, m_err);
    }
    // A data root of exactly nLength characters inside the test's folder.
    std::string RootOfLength(std::size_t nLength) const {
        const std::string base = m_dir.Path() + "/";
        return base + std::string(nLength - base.size(), 'r');
    }

    plat::test::TempDir m_dir;
    std::ostringstream m_out;
    std::ostringstream m_err;
};

// A root too long for the sample's paths is refused before anything is
// made, with the longest root that fits; that one takes the sample.
TEST_F(HostMessages, InitOnARootTooLongNamesTheLimitAndMakesNothing) {
    const std::string root = RootOfLength(239);
    EXPECT_EQ(Run(root, {"init", "--sample"}), 1);
    const std::string err = m_err.str();
    EXPECT_NE(err.find("has 239 characters, and a path below it may have at most 260"), std::string::npos) << err;
    EXPECT_NE(err.find("nothing made"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(root));

    const std::string marker = "may have at most ";
    const std::size_t at = err.find(marker, err.find("the data root of the sample"));
    ASSERT_NE(at, std::string::npos) << err;
    const std::size_t nFits = std::stoul(err.substr(at + marker.size()));
    ASSERT_GT(nFits, m_dir.Path().size() + 1);
    EXPECT_EQ(Run(RootOfLength(nFits + 1), {"init", "--sample"}), 1) << m_err.str();
    EXPECT_FALSE(fs::exists(RootOfLength(nFits + 1)));
    EXPECT_EQ(Run(RootOfLength(nFits), {"init", "--sample"}), 0) << m_err.str();
    EXPECT_EQ(Run(RootOfLength(nFits), {"store", "list"}), 0) << m_err.str();
}

// The system's reason for a failed write of the stamp, in words.
TEST_F(HostMessages, StampSaysWhyInWords) {
    const std::string root = m_dir.File("root");
    ASSERT_EQ(Run(root, {"init", "--sample"}), 0) << m_err.str();
    struct Case {
        plat::Op op;
        DWORD dwError;
        const char* pszWords;
    };
    for (const Case& c : {Case{plat::Op::OpenForWrite, ERROR_ACCESS_DENIED, "permission denied"},
                          Case{plat::Op::Write, ERROR_DISK_FULL, "disk full"},
                          Case{plat::Op::Flush, ERROR_WRITE_FAULT, "write error"}}) {
        plat::FaultyFileSystem faulty;
        faulty.FailAll(c.op, c.dwError, "FILE036P");
        int status = 0;
        {
            plat::ScopedFileSystem use(&faulty);
            status = Run(root, {"stamp", "--reg"});
        }
        const std::string err = m_err.str();
        EXPECT_EQ(status, 1) << c.pszWords;
        EXPECT_NE(err.find("FILE036P.TXT: not stamped: "), std::string::npos) << err;
        EXPECT_NE(err.find(std::string(": ") + c.pszWords), std::string::npos) << err;
        EXPECT_EQ(err.find("error " + std::to_string(c.dwError)), std::string::npos) << err;
    }
}

}  // namespace
