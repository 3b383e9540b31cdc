/*
 * Builds a throwaway data root with one store, which has a REG and an OES side, for tests to run
 * against. SetUp must run first, since the path helpers only join names below the temporary
 * directory, and AddRegFile rewrites a definition that must already exist. TearDown drops the
 * scripted UI and clears the global data root.
 */
#include "CsvStoreFixture.h"

#include <filesystem>
#include <sstream>

#include "KW53rdl/CBasePath.h"
#include "kw53test/TinyRoot.h"

namespace kw53test {

namespace fs = std::filesystem;

void CsvStoreFixture::SetUp() {
    fs::create_directories(m_dir.File("tmp"));
    fs::create_directories(Documents());
    TinyRootPlan plan;
    plan.samples = {&kDemoReg, &kDemoOes};
    plan.stores = {{1, "Demo", kDemoReg.nModelNo, kDemoOes.nModelNo}};
    plan.nActiveStore = 1;
    plan.defaults = {{1, false}, {1, true}};
    ASSERT_EQ(MakeTinyRoot(m_dir.File("data"), plan), "");
    m_pUi = std::make_unique<plat::testkit::ScriptedUi>();
}

void CsvStoreFixture::TearDown() {
    m_pUi.reset();
    CBasePath::SetDataRoot(nullptr);
}

// STORE0001 is fixed here and matches store 1 in the SetUp plan; after UseEmptyRoot these paths
// still lead into "data".
std::string CsvStoreFixture::Mainte(bool bOes) const {
    return m_dir.File(std::string("data/ECRDATA/STORE0001/") + (bOes ? "OES" : "REG") + "/MAINTE");
}

std::string CsvStoreFixture::MainteFile(int nFileNo, bool bOes) const {
    return Mainte(bOes) + "/" + PgmFileName(nFileNo);
}

std::string CsvStoreFixture::Folder(const std::string& strName) const {
    fs::create_directories(m_dir.File(strName));
    return m_dir.File(strName);
}

void CsvStoreFixture::AddRegFile(int nFileNo, const char* pszTitle, bool bImport, const std::string& strBytes) const {
    const std::string strDef = DefinitionFile(kDemoReg);
    std::istringstream in(ReadFile(strDef));
    std::string strOut;
    std::string strSection;
    for (std::string strLine; std::getline(in, strLine);) {
        // The CR is taken off so section names compare exactly, then put back on output to keep
        // each line's ending.
        const bool bCr = !strLine.empty() && strLine.back() == '\r';
        if (bCr) strLine.pop_back();
        if (!strLine.empty() && strLine[0] == '[') strSection = strLine;
        // A list names a file once: 92 may stand in the export list already.
        const bool bList = strLine.rfind("List =", 0) == 0 &&
                           (strLine + ",").find(" " + std::to_string(nFileNo) + ",") == std::string::npos;
        if (bList && (strSection == "[ProgramFiles]" || strSection == "[Export]" ||
                      (bImport && strSection == "[Import]")))
            strLine += ", " + std::to_string(nFileNo);
        // Every line gets a newline, even an unterminated last one, so the appended section header
        // starts on its own line.
        strOut += strLine + (bCr ? "\r\n" : "\n");
    }
    // File 92 gives [FILE092] with Field1 = 9201.
    char szSection[32];
    std::snprintf(szSection, sizeof szSection, "[FILE%03d]", nFileNo);
    strOut += std::string(szSection) + "\nTitle = " + pszTitle + "\nField1 = " + std::to_string(nFileNo * 100 + 1) +
              ", 4, char\n";
    WriteFile(strDef, strOut);
    WriteFile(MainteFile(nFileNo), strBytes);
}

void CsvStoreFixture::UseEmptyRoot() {
    TinyRootPlan plan;
    plan.bDatabase = false;
    ASSERT_EQ(MakeTinyRoot(m_dir.File("empty"), plan), "");
}

std::string CsvStoreFixture::ReadFile(const std::string& strPath) { return ReadFileBytes(strPath); }

// Returns void because ASSERT_TRUE needs that; a failure ends this function, not its caller.
void CsvStoreFixture::WriteFile(const std::string& strPath, const std::string& strBytes) {
    ASSERT_TRUE(WriteFileBytes(strPath, strBytes)) << strPath;
}

}  // namespace kw53test
