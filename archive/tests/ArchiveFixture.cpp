#include "ArchiveFixture.h"

#include <cstdio>
#include <filesystem>

#include "KW53rdl/CBasePath.h"
#include "KW53rdl/CUserNo.h"
#include "kw53test/TinyRoot.h"

namespace kw53test {
namespace {

// The two lists differ in order on purpose of the checks: a pack that followed ProgramFiles
// instead of Archive would put file 4 before file 12.
const char kDefinition[] =
    "[Model]\nName = ARCH-REG\nSide = REG\n\n"
    "[ProgramFiles]\nList = 3, 4, 12\n\n"
    "[Archive]\nList = 3, 12, 4\n\n"
    "[FILE003]\nTitle = Plain\nConvert = 0\nField1 = 301, 4, char\n\n"
    "[FILE004]\nTitle = Converted with data\nConvert = 1\nField1 = 401, 4, char\nField2 = 402, 1, data\n\n"
    "[FILE012]\nTitle = Converted\nConvert = 1\nField1 = 1201, 4, char\n";

// Store 1 on a model without conversion, store 2 on one with Arabic
// conversion; the definition kept in def/ beside the program folder.
TinyRootPlan ArchivePlan() {
    TinyRootPlan plan;
    plan.models = {TinyRegModel("PLAIN-REG", 11, "PLAIN", 1), TinyRegModel("ARAB-REG", 12, "ARAB", 2, true)};
    plan.stores = {{1, "Plain", 11, 0}, {2, "Arabic", 12, 0}};
    plan.nActiveStore = 1;
    plan.files = {{"def/ARCH.ini", kDefinition}};
    return plan;
}

}  // namespace

std::string ArchiveFixture::Work() const {
    const std::string strWork = WorkFolder();
    const std::string strRoot = m_root.Path() + "/";
    EXPECT_EQ(strWork.rfind(strRoot, 0), 0u) << strWork;
    // Makes the absolute path relative, as m_root's functions take it: below a root /t/a, the
    // folder /t/a/tmp/w becomes tmp/w.
    return strWork.substr(strRoot.size());
}

void ArchiveFixture::SetUp() {
    std::filesystem::create_directories(m_root.File("tmp"));
    std::filesystem::create_directories(PgmFolder());
    ASSERT_EQ(MakeTinyRoot(m_root.Path(), ArchivePlan()), "");

    m_hFake = LoadLibraryA(FAKE_ZIRVEX_PATH);
    ASSERT_NE(m_hFake, nullptr);
    m_setMode = plat::GetProc<void (*)(int)>(m_hFake, "FakeZirvex_SetMode");
    ASSERT_NE(m_setMode, nullptr);
    m_setMode(kFakeCopy);
}

void ArchiveFixture::TearDown() {
    // TearDown also runs when an ASSERT stopped SetUp before the library was loaded, so the handle
    // may still be null.
    if (m_hFake) FreeLibrary(m_hFake);
    CBasePath::SetDataRoot(nullptr);
}

void ArchiveFixture::UseConversion(bool bOn) {
    CUserNo user;
    ASSERT_TRUE(user.SetActiveStoreNo(bOn ? 2 : 1)) << user.GetErrorText().GetString();
}

void ArchiveFixture::WritePgm(const std::string& name, const std::string& bytes) const {
    m_root.Write("pgm/" + name, bytes);
}

void SampleArchiveFixture::SetUp() {
    ArchiveFixture::SetUp();
    TinyRootPlan plan;
    plan.samples = {&kDemoReg, &kDemoRegAr, &kDemoOes};
    // Builds into the data root that the base SetUp made current, so it cannot come before that
    // call.
    ASSERT_EQ(BuildTinyRoot(plan), "");
    std::filesystem::create_directories(m_root.File("out"));
}

void SampleArchiveFixture::StoreDefaults(const SampleModel& model) const {
    for (const auto& e : std::filesystem::directory_iterator(ModelFolder(model) + "/DEFAULT")) {
        WritePgm(e.path().filename().string(), ReadFileBytes(e.path().string()));
    }
}

void SampleArchiveFixture::ClearPgmFolder() const {
    for (const auto& e : std::filesystem::directory_iterator(PgmFolder())) std::filesystem::remove(e.path());
}

std::string ArchiveFixture::Record(int fileNo, int recordNo, const char* value) {
    char line[64];
    if (fileNo == 4) {
        // %-4.4s pads or cuts the value to the field's four characters: record 2 of file 4 with
        // "AB" becomes 0002,"AB  ","02".
        std::snprintf(line, sizeof line, "%04d,\"%-4.4s\",\"%02d\"\r\n", recordNo, value, recordNo);
    } else {
        std::snprintf(line, sizeof line, "%04d,\"%-4.4s\"\r\n", recordNo, value);
    }
    return line;
}

std::string ArchiveFixture::ProgramFile(int fileNo, bool bLower, std::initializer_list<const char*> values) {
    char head[128];
    std::snprintf(head, sizeof head, "\"C\",\"n:P0%03d:\"\r\n\"%c\",\"ARCH\",\"V1\"\r\n\"%c\",\"FILE%03d\",\"T%d\"\r\n",
                  fileNo, bLower ? 'h' : 'H', bLower ? 'f' : 'F', fileNo, fileNo);
    std::string text = head;
    int n = 0;
    for (const char* v : values) text += Record(fileNo, ++n, v);
    return text;
}

std::string ArchiveFixture::Tail(const std::string& file) {
    const std::size_t eol = file.find("\r\n");
    // The 2 skips the CR LF itself; a text without one has no second line and gives an empty
    // string.
    return eol == std::string::npos ? std::string() : file.substr(eol + 2);
}

}  // namespace kw53test
