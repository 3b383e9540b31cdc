#include "kw53test/SampleModels.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "KW53brc/CKW53edbSetup.h"
#include "KW53rdl/CBasePath.h"

namespace kw53test {

const SampleModel kDemoReg{"REG", "DEMO-REG", "KW-R100", 65, 101};
const SampleModel kDemoRegAr{"REG", "DEMO-REG-AR", "KW-R100AR", 66, 102};
const SampleModel kDemoOes{"OES", "DEMO-OES", "KW-O10", 97, 201};
const SampleModel* const kSampleModels[3] = {&kDemoReg, &kDemoRegAr, &kDemoOes};

namespace fs = std::filesystem;

std::string SampleDataDir() {
    if (const char* p = std::getenv("KW53_SAMPLE_DATA"); p && *p) return p;
    return KW53_SAMPLE_DIR;
}

std::string InstallSampleModels(const std::vector<const SampleModel*>& models) {
    CKW53edbSetup setup;
    if (setup.CreateDatabase() == EDB_FAILED) return setup.GetErrorText().GetString();
    const std::string strData = SampleDataDir();
    if (!setup.AddModelsFromFile((strData + "/models/machines.xml").c_str())) return setup.GetErrorText().GetString();
    for (const SampleModel* pModel : models) {
        const fs::path from = fs::path(strData) / "models" / pModel->pszSide / pModel->pszName;
        std::error_code ec;
        fs::create_directories(ModelFolder(*pModel), ec);
        if (!ec) {
            fs::copy(from, ModelFolder(*pModel), fs::copy_options::recursive | fs::copy_options::overwrite_existing,
                     ec);
        }
        if (ec) return "cannot install " + from.string() + ": " + ec.message();
    }
    return {};
}

std::string ModelFolder(const SampleModel& model) {
    return std::string(CBasePath::GetDataRoot().GetString()) + "/MODELS/" + model.pszSide + "/" + model.pszName;
}

std::string DefinitionFile(const SampleModel& model) {
    return ModelFolder(model) + "/" + model.pszName + ".ini";
}

std::string DefaultFilePath(const SampleModel& model, int nFileNo) {
    char szName[32];
    std::snprintf(szName, sizeof szName, "FILE%03dP.TXT", nFileNo);
    return ModelFolder(model) + "/DEFAULT/" + szName;
}

}  // namespace kw53test
