#include "ConverterRoot.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "KW53C_Cnvw_tl/Cnvw_tl.h"
#include "KW53brc/CKW53edbSetup.h"
#include "KW53ini/CKW53iniDefinition.h"
#include "KW53rdl/CBasePath.h"

namespace cnvtest {

const SampleModel kDemoReg{"REG", "DEMO-REG", 65, "KW-R100"};
const SampleModel kDemoRegAr{"REG", "DEMO-REG-AR", 66, "KW-R100AR"};
const SampleModel kDemoOes{"OES", "DEMO-OES", 97, "KW-O10"};

namespace {

std::string ReadDisk(const std::string& strPath) {
    std::ifstream in(strPath, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void PutField(char* pField, const std::string& str) {
    std::memset(pField, 0, 260);
    std::memcpy(pField, str.data(), std::min<std::size_t>(str.size(), 259));
}

}  // namespace

void ConverterRoot::SetUp() {
    CBasePath::SetDataRoot(m_root.Path().c_str());
    CKW53edbSetup setup;
    ASSERT_NE(setup.CreateDatabase(), EDB_FAILED) << setup.GetLastError().GetString();
    ASSERT_EQ(setup.AddModelsFromFile(KW53_SOURCE_DIR "/data/models/machines.xml"), 1)
        << setup.GetLastError().GetString();
    namespace fs = std::filesystem;
    for (const SampleModel* pModel : {&kDemoReg, &kDemoRegAr, &kDemoOes}) {
        const fs::path from = fs::path(KW53_SOURCE_DIR) / "data/models" / pModel->pszSide / pModel->pszName;
        const fs::path to = fs::path(m_root.Path()) / "MODELS" / pModel->pszSide / pModel->pszName;
        fs::create_directories(to);
        fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
}

void ConverterRoot::TearDown() {
    Cnv_DeleteLogFile();
    CBasePath::SetDataRoot(nullptr);
}

std::string ConverterRoot::DefFile(const SampleModel& model) const {
    return m_root.Path() + "/MODELS/" + model.pszSide + "/" + model.pszName + "/" + model.pszName + ".ini";
}

std::string ConverterRoot::DefaultFile(const SampleModel& model, int nFileNo) const {
    char szName[32];
    std::snprintf(szName, sizeof szName, "FILE%03dP.TXT", nFileNo);
    return ReadDisk(m_root.Path() + "/MODELS/" + model.pszSide + "/" + model.pszName + "/DEFAULT/" + szName);
}

std::string ConverterRoot::PackOfModel(const SampleModel& model) const {
    CKW53iniDefinition def;
    EXPECT_TRUE(def.Load(DefFile(model).c_str())) << def.GetErrorText();
    std::string pack = "\"C\",\"n:P0092:\"\r\n";
    for (int nFileNo : def.GetArchiveList()) {
        const std::string file = DefaultFile(model, nFileNo);
        const std::size_t nl = file.find('\n');
        EXPECT_NE(nl, std::string::npos) << "file " << nFileNo;
        pack += file.substr(nl + 1);
    }
    return pack;
}

int ConverterRoot::TextToData(const std::string& strDef, const std::string& strPack, const std::string& strBin) {
    CNVTEXTTODATA request{};
    PutField(request.szDefFile, strDef);
    PutField(request.szPackFile, strPack);
    PutField(request.szBinFile, strBin);
    return Cnv_TextToData(request);
}

int ConverterRoot::DataToText(const std::string& strDef, const std::string& strBin, const std::string& strPack) {
    CNVDATATOTEXT request{};
    request.nMode = 5;
    PutField(request.szDefFile, strDef);
    PutField(request.szBinFile, strBin);
    PutField(request.szPackFile, strPack);
    return Cnv_DataToText(request, 0);
}

}  // namespace cnvtest
