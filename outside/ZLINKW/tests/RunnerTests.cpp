// The runner as the archive uses it: loaded by name, run with a request
// string in the working folder, leaving ECR.LOG there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ConverterRoot.h"
#include "KW53C_Cnvw_tl/CnvResult.h"
#include "ZLINKW/InitZLINKW.h"
#include "platform/loadlib.h"
#include "platform/winfile.h"

namespace cnvtest {
namespace {

using PFN_InitZLINKW = int (*)(const char*, int);

// Each test runs in a subfolder whose name holds a blank, so an unquoted full path to a file there
// would split into two arguments.
class RunnerTest : public ConverterRoot {
protected:
    void SetUp() override {
        ConverterRoot::SetUp();
        std::filesystem::create_directories(Path("my work"));
        char szSaved[261] = {};
        // Read before the change below, because TearDown has to put this folder back.
        GetCurrentDirectoryA(sizeof szSaved, szSaved);
        m_strSaved = szSaved;
        // The working folder must be set before any request runs, since bare file names and
        // ECR.LOG are resolved against it.
        ASSERT_TRUE(SetCurrentDirectoryA(Path("my work").c_str()));
        m_hModule = LoadLibraryA("ZLINKW.DLL");
        ASSERT_NE(m_hModule, nullptr);
        m_pfnInit = plat::GetProc<PFN_InitZLINKW>(m_hModule, "InitZLINKW");
        ASSERT_NE(m_pfnInit, nullptr);
    }
    void TearDown() override {
        // googletest runs TearDown even after a failed ASSERT in SetUp, so the module may still be
        // null here.
        if (m_hModule) FreeLibrary(m_hModule);
        // The working folder belongs to the whole process; left unchanged, it would carry over
        // into later tests.
        SetCurrentDirectoryA(m_strSaved.c_str());
        ConverterRoot::TearDown();
    }

    static std::string Quoted(const std::string& s) { return "\"" + s + "\""; }
    // Reads the file anew on every call, so each check sees the log as the latest request left it.
    std::string Log() const { return Read("my work/ECR.LOG"); }

    HMODULE m_hModule = nullptr;
    PFN_InitZLINKW m_pfnInit = nullptr;
    std::string m_strSaved;
};

TEST_F(RunnerTest, ConvertsBothWaysAndChecksLeavingEcrLogInTheWorkingFolder) {
    const std::string pack = PackOfModel(kDemoOes);
    Write("my work/PgmFile.txt", pack);
    const std::string def = Quoted(DefFile(kDemoOes));
    const std::string bin = Quoted(Path("my work/PgmFile.bin"));

    ASSERT_EQ(m_pfnInit(("CONVERT TEXT2BIN " + def + " " + Quoted(Path("my work/PgmFile.txt")) + " " + bin).c_str(), 0),
              0) << Log();
    EXPECT_NE(Log().find("Cnv_TextToData: result 0"), std::string::npos) << Log();
    EXPECT_NE(Log().find("ZLINKW: result 0"), std::string::npos);

    // Lower-case request words must work like the upper-case ones above. The output goes outside
    // the working folder, so the full path has to be honoured.
    ASSERT_EQ(m_pfnInit(("convert bin2text " + def + " " + bin + " " + Quoted(Path("Back.txt"))).c_str(), 0), 0)
        << Log();
    EXPECT_EQ(Read("Back.txt"), pack);
    // Looks in the parent folder, beside Back.txt; the runner's log is the one in my work.
    EXPECT_FALSE(Exists("ECR.LOG")) << "the converter's own log is folded into the runner's";

    ASSERT_EQ(m_pfnInit(("CHECK " + def + " " + bin).c_str(), 0), 0) << Log();
    EXPECT_NE(Log().find("Cnv_CheckData: result 0"), std::string::npos) << Log();
}

TEST_F(RunnerTest, ConverterFailuresComeBackWithTheConverterCodeAndItsLog) {
    Write("my work/PgmFile.txt", PackOfModel(kDemoRegAr));
    const std::string bin = Quoted(Path("my work/Ar.bin"));
    // PgmFile.txt is passed as a bare name and is found only through the working folder.
    ASSERT_EQ(m_pfnInit(("CONVERT TEXT2BIN " + Quoted(DefFile(kDemoRegAr)) + " PgmFile.txt " + bin).c_str(), 0), 0)
        << Log();
    // The file was built with the kDemoRegAr definition, so checking it against kDemoReg must be
    // refused.
    EXPECT_EQ(m_pfnInit(("CHECK " + Quoted(DefFile(kDemoReg)) + " " + bin).c_str(), 0), CNV_ERR_OTHER_MACHINE);
    EXPECT_NE(Log().find("machine ID 66"), std::string::npos) << Log();
    EXPECT_EQ(m_pfnInit(("CONVERT TEXT2BIN " + Quoted(DefFile(kDemoReg)) + " None.txt Out.bin").c_str(), 0),
              CNV_ERR_PACK_MISSING);
    EXPECT_NE(Log().find("ZLINKW: result " + std::to_string(CNV_ERR_PACK_MISSING)), std::string::npos) << Log();
    EXPECT_FALSE(Exists("my work/Out.bin"));
}

TEST_F(RunnerTest, RequestsItCannotReadHaveTheirOwnCodes) {
    struct Case {
        const char* pszRequest;
        int nCode;
    };
    // CONVERT takes three arguments after its direction and CHECK takes two. SIDEWAYS comes with
    // three, so only the direction can be at fault. The last two cases are an unclosed quote and
    // text directly after a closing quote.
    const Case cases[] = {
        {nullptr, ZLINKW_ERR_NO_REQUEST},
        {"", ZLINKW_ERR_NO_REQUEST},
        {"   ", ZLINKW_ERR_NO_REQUEST},
        {"FORMAT C:", ZLINKW_ERR_UNKNOWN_REQUEST},
        {"CONVERT SIDEWAYS a b c", ZLINKW_ERR_UNKNOWN_REQUEST},
        {"CONVERT TEXT2BIN a b", ZLINKW_ERR_ARGUMENTS},
        {"CONVERT BIN2TEXT a b c d", ZLINKW_ERR_ARGUMENTS},
        {"CHECK a", ZLINKW_ERR_ARGUMENTS},
        {"CHECK \"a b", ZLINKW_ERR_ARGUMENTS},
        {"CHECK \"a\"b c", ZLINKW_ERR_ARGUMENTS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszRequest ? c.pszRequest : "(null)");
        EXPECT_EQ(m_pfnInit(c.pszRequest, 0), c.nCode);
        EXPECT_NE(Log().find("ZLINKW: result " + std::to_string(c.nCode)), std::string::npos) << Log();
    }
}

}  // namespace
}  // namespace cnvtest
