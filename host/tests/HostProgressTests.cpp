// The progress line of long archive operations: one line rewritten in
// place on a terminal, wiped before other output, nothing elsewhere.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "HostDriver.h"
#include "ProgressLine.h"

namespace {

using kw53host::ProgressLine;

struct Report {
    const char* step;
    const char* file;
    long long done;
    long long total;
};

const Report kPack[] = {
    {"pack", "FILE003P.TXT", 0, 8},       {"pack", "FILE003P.TXT", 1, 8},
    {"pack", "FILE004P.TXT", 1, 8},       {"pack", "FILE004P.TXT", 3000, 100000},
    {"pack", "FILE004P.TXT", 6000, 100000}, {"pack", "FILE004P.TXT", 2, 8},
};

std::string Play(bool bTerminal) {
    std::ostringstream err;
    {
        ProgressLine line(err, bTerminal);
        for (const Report& r : kPack) line.OnProgress(r.step, r.file, r.done, r.total);
    }
    return err.str();
}

TEST(HostProgress, OneLineIsRewrittenWithFilesAndRecordsAndWipedAtTheEnd) {
    const std::string a = "pack: 0 of 8 files, FILE003P.TXT";
    const std::string b = "pack: 1 of 8 files, FILE003P.TXT";
    const std::string c = "pack: 1 of 8 files, FILE004P.TXT";
    const std::string d = "pack: 1 of 8 files, FILE004P.TXT 3000 of 100000 records";
    const std::string e = "pack: 1 of 8 files, FILE004P.TXT 6000 of 100000 records";
    const std::string f = "pack: 2 of 8 files, FILE004P.TXT";
    // A shorter line blanks out the rest of the longer one before it.
    const std::string expected = "\r" + a + "\r" + b + "\r" + c + "\r" + d + "\r" + e + "\r" + f +
                                 std::string(e.size() - f.size(), ' ') + "\r" + std::string(f.size(), ' ') + "\r";
    EXPECT_EQ(Play(true), expected);
}

TEST(HostProgress, NothingIsWrittenWhenStandardErrorIsNoTerminal) {
    EXPECT_EQ(Play(false), "");
}

TEST(HostProgress, ALineNeverWrapsAndUnknownTotalsAreLeftOut) {
    std::ostringstream err;
    ProgressLine line(err, true);
    line.OnProgress("unpack", std::string(200, 'F').c_str(), 0, 0);
    const std::string shown = err.str();
    EXPECT_EQ(shown.size(), 1 + ProgressLine::kMaxWidth);
    line.OnProgress("unpack", "", 3, 0);
    EXPECT_EQ(line.Text(), "unpack: 3 files");
    line.Clear();
    const std::string wiped = err.str();
    const std::string wipe = "\r" + std::string(std::string("unpack: 3 files").size(), ' ') + "\r";
    EXPECT_EQ(wiped.substr(wiped.size() - wipe.size()), wipe);
    line.Clear();  // nothing is shown: nothing more is written
    EXPECT_EQ(err.str(), wiped);
}

// A message box shown while the line is up starts at the left margin.
TEST(HostProgress, AMessageBoxWipesTheLineFirst) {
    std::ostringstream err;
    kw53host::HostContext ctx;
    ctx.m_pErr = &err;
    ctx.m_bErrIsTerminal = true;
    kw53host::HostDriver driver(ctx);
    {
        kw53host::ProgressScope progress(ctx);
        CArchiveProgress::Report("pack", "FILE003P.TXT", 0, 8);
        driver.MessageBox(plat::MessageBoxRequest{nullptr, "Replace it?", "KW53crp", 0x24});
    }
    const std::string line = "pack: 0 of 8 files, FILE003P.TXT";
    EXPECT_EQ(err.str(), "\r" + line + "\r" + std::string(line.size(), ' ') + "\rKW53crp: Replace it? -> Yes\n");
    // The receiver goes with the scope.
    CArchiveProgress::Report("pack", "FILE004P.TXT", 1, 8);
    EXPECT_EQ(err.str().find("FILE004P"), std::string::npos);
}

}  // namespace
