// The sample models' default program files go through a pack and come back
// byte for byte.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>

#include "ArchiveFixture.h"
#include "ArchiveTestAccess.h"
#include "KW53crp/CKW53crpArchive.h"
#include "KW53ini/CKW53iniOesCRPFILES.h"

namespace kw53test {
namespace {

namespace fs = std::filesystem;
using Access = CKW53crpArchiveTestAccess;

// Binary mode keeps each CR LF as it is. A file that cannot be opened gives an empty string, not
// an error, so callers must check for that.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct SampleCase {
    const char* name;
    const char* model;  // below data/models
    bool bConvert;
    const char* library;  // the code-page library
};

// Lets the test framework print a case by its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const SampleCase& c) { return os << c.name; }

class PackRoundTrip : public ArchiveFixture, public ::testing::WithParamInterface<SampleCase> {};

TEST_P(PackRoundTrip, DefaultFilesComeBackUnchanged) {
    const SampleCase& c = GetParam();
    const fs::path model = fs::path(KW53_SOURCE_DIR) / "data/models" / c.model;
    // The definition is named after its folder, so REG/DEMO-REG leads to
    // REG/DEMO-REG/DEMO-REG.ini.
    const std::string defFile = (model / (model.filename().string() + ".ini")).string();
    UseConversion(c.bConvert);
    SetFakeMode(kFakeCopy);
    plat::ScopedLibraryRedirect library("Zirvexpc.dll", c.library);

    const fs::path src = m_root.File("src");
    // The archive works on a copy, which keeps the sample models in the source tree out of its
    // reach.
    fs::create_directories(src);
    for (const auto& entry : fs::directory_iterator(model / "DEFAULT")) {
        fs::copy_file(entry.path(), src / entry.path().filename());
    }
    CKW53iniOesCRPFILES list(defFile.c_str(), 1);
    // With fewer than two files the order of the list would not be tested.
    ASSERT_GT(list.GetValueCount(), 1) << list.GetErrorText();

    CKW53crpArchive packer(defFile.c_str(), src.string().c_str(), 0);
    ASSERT_EQ(Access::Pack(packer, -1), 1);
    // The pack is the files' tails in list order, unless real code pages
    // changed the Arabic texts on the way.
    std::string plain = "\"C\",\"n:P0092:\"\r\n";
    for (int i = 0; i < list.GetValueCount(); ++i) {
        int fileNo = 0;
        ASSERT_TRUE(list.GetValueFromIndex(i, &fileNo));
        char name[32];
        // The number is padded to three digits, so file 12 is FILE012P.TXT.
        std::snprintf(name, sizeof name, "FILE%03dP.TXT", fileNo);
        plain += Tail(ReadBytes(src / name));
    }
    // False with conversion off, and also with the fake library, which in copy mode hands each
    // text back unchanged.
    const bool bRealCodePages = c.bConvert && std::string(c.library) != FAKE_ZIRVEX_PATH;
    // Works both ways: without real code pages the pack must equal the plain text, and with them
    // it must differ, or the conversion did nothing.
    EXPECT_EQ(PackText() == plain, !bRealCodePages);

    // Unpacks into another folder than the one packed, so the originals cannot pass for results.
    CKW53crpArchive unpacker(defFile.c_str(), PgmFolder().c_str(), 0);
    ASSERT_EQ(Access::Unpack(unpacker), 1);

    for (int i = 0; i < list.GetValueCount(); ++i) {
        int fileNo = 0;
        ASSERT_TRUE(list.GetValueFromIndex(i, &fileNo));
        char name[32];
        std::snprintf(name, sizeof name, "FILE%03dP.TXT", fileNo);
        const std::string original = ReadBytes(src / name);
        // A missing file also reads as empty, and two empty strings would compare equal.
        ASSERT_FALSE(original.empty()) << name;
        EXPECT_EQ(ReadPgm(name), original) << name;
    }
    EXPECT_EQ(PgmNames().size(), static_cast<std::size_t>(list.GetValueCount())) << "no intermediate file is left";
    // With conversion on, the fields really went through the stand-in.
    if (std::string(c.library) == FAKE_ZIRVEX_PATH) {
        // Setting the mode cleared the fake's list of inputs, so the count covers this test alone.
        // It must stay at zero when conversion is off.
        const auto inputCount = plat::GetProc<int (*)()>(m_hFake, "FakeZirvex_InputCount");
        EXPECT_EQ(inputCount() > 0, c.bConvert);
    }
}

// The Arabic model runs twice, first with the fake and then with real code pages. The names become
// part of the test names and so hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Samples, PackRoundTrip,
                         ::testing::Values(SampleCase{"register", "REG/DEMO-REG", false, FAKE_ZIRVEX_PATH},
                                           SampleCase{"register_arabic", "REG/DEMO-REG-AR", true, FAKE_ZIRVEX_PATH},
                                           SampleCase{"register_arabic_code_pages", "REG/DEMO-REG-AR", true,
                                                      ZIRVEX_PATH},
                                           SampleCase{"order_entry", "OES/DEMO-OES", false, FAKE_ZIRVEX_PATH}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kw53test
