#include "CsvStoreFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "KW53brc/CKW53edbSetup.h"
#include "KW53rdl/CBasePath.h"
#include "KW53rdl/CUserNo.h"
#include "KW53txt/CKW53txtOesPgmFile.h"
#include "KW53txt/CKW53txtPgmFile.h"
#include "kw53test/SampleModels.h"

namespace kw53test {

namespace fs = std::filesystem;

void CsvStoreFixture::SetUp() {
    fs::create_directories(m_dir.File("tmp"));
    fs::create_directories(Documents());
    CBasePath::SetDataRoot(m_dir.File("data").c_str());
    ASSERT_EQ(InstallSampleModels({&kDemoReg, &kDemoOes}), "");
    CKW53edbSetup setup;
    ASSERT_TRUE(setup.AddStore(1, "Demo", 101, 201)) << setup.GetErrorText().GetString();
    CUserNo user;
    ASSERT_TRUE(user.SetActiveStoreNo(1)) << user.GetErrorText().GetString();
    ASSERT_EQ(CKW53txtPgmFile(1).CopyPgmFileDefaultToMainte(-1, 1), 1);
    ASSERT_EQ(CKW53txtOesPgmFile(1).CopyPgmFileDefaultToMainte(-1, 1), 1);
    m_pUi = std::make_unique<plat::testkit::ScriptedUi>();
}

void CsvStoreFixture::TearDown() {
    m_pUi.reset();
    CBasePath::SetDataRoot(nullptr);
}

std::string CsvStoreFixture::Mainte(bool bOes) const {
    return m_dir.File(std::string("data/ECRDATA/STORE0001/") + (bOes ? "OES" : "REG") + "/MAINTE");
}

std::string CsvStoreFixture::MainteFile(int nFileNo, bool bOes) const {
    char szName[32];
    std::snprintf(szName, sizeof szName, "/FILE%03dP.TXT", nFileNo);
    return Mainte(bOes) + szName;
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
        const bool bCr = !strLine.empty() && strLine.back() == '\r';
        if (bCr) strLine.pop_back();
        if (!strLine.empty() && strLine[0] == '[') strSection = strLine;
        // A list names a file once: 92 may stand in the export list already.
        const bool bList = strLine.rfind("List =", 0) == 0 &&
                           (strLine + ",").find(" " + std::to_string(nFileNo) + ",") == std::string::npos;
        if (bList && (strSection == "[ProgramFiles]" || strSection == "[Export]" ||
                      (bImport && strSection == "[Import]")))
            strLine += ", " + std::to_string(nFileNo);
        strOut += strLine + (bCr ? "\r\n" : "\n");
    }
    char szSection[32];
    std::snprintf(szSection, sizeof szSection, "[FILE%03d]", nFileNo);
    strOut += std::string(szSection) + "\nTitle = " + pszTitle + "\nField1 = " + std::to_string(nFileNo * 100 + 1) +
              ", 4, char\n";
    WriteFile(strDef, strOut);
    WriteFile(MainteFile(nFileNo), strBytes);
}

void CsvStoreFixture::UseEmptyRoot() {
    fs::create_directories(m_dir.File("empty"));
    CBasePath::SetDataRoot(m_dir.File("empty").c_str());
}

std::string CsvStoreFixture::ReadFile(const std::string& strPath) {
    std::ifstream in(strPath, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void CsvStoreFixture::WriteFile(const std::string& strPath, const std::string& strBytes) {
    fs::create_directories(fs::path(strPath).parent_path());
    std::ofstream out(strPath, std::ios::binary | std::ios::trunc);
    out << strBytes;
    ASSERT_TRUE(out.good()) << strPath;
}

}  // namespace kw53test
