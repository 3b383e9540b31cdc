/*
 * Turns a TinyRootPlan into folders, files and store database entries below one data root.
 * MakeTinyRoot makes the folder and puts it in force, then BuildTinyRoot runs the steps; each step
 * returns an empty text or the reason it failed, and the first reason ends the build. The root is
 * held by CBasePath and read again whenever a path is built, so SetDataRoot has to come before the
 * other calls. A failed build leaves behind what the earlier steps wrote.
 */
#include "kw53test/TinyRoot.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "KW53brc/CKW53edbSetup.h"
#include "KW53rdl/CBasePath.h"
#include "KW53rdl/CUserNo.h"
#include "KW53rdl/Machine_Information.h"

namespace kw53test {

namespace fs = std::filesystem;

namespace {

Machine_Information MachineOf(const TinyModel& model) {
    Machine_Information info;
    info.modelNo = model.nModelNo;
    info.indentName = model.pszMachine;
    info.rmCode = model.pszMachine;
    info.mcnName = model.pszMachine;
    info.mcnCode = model.pszMachine;
    info.convFlags = model.bArabic ? 1 : 0;
    info.idCode = model.byMachineId;
    return info;
}

std::string DataRoot() { return CBasePath::GetDataRoot().GetString(); }

// The sample data folder: data/ of the source tree, or $KW53_SAMPLE_DATA
// as the host has it.
std::string SampleDataDir() {
    // A variable that is set but empty counts as not set.
    if (const char* p = std::getenv("KW53_SAMPLE_DATA"); p && *p) return p;
    return KW53_SAMPLE_DIR;
}

// Every machine of the sample machine file, and the given models' folders
// copied into <root>/MODELS/<side>/<name>.
std::string InstallSamples(const std::vector<const SampleModel*>& samples) {
    CKW53edbSetup setup;
    const std::string strData = SampleDataDir();
    if (!setup.AddModelsFromFile((strData + "/models/machines.xml").c_str())) return setup.GetErrorText().GetString();
    for (const SampleModel* pModel : samples) {
        const fs::path from = fs::path(strData) / "models" / pModel->pszSide / pModel->pszName;
        std::error_code ec;
        fs::create_directories(ModelFolder(*pModel), ec);
        // The copy runs only without an error so far, since a successful copy would clear ec and
        // hide the failed folder. As the target folder exists by now, the contents of the model
        // folder land directly in it, not in a subfolder.
        if (!ec) {
            fs::copy(from, ModelFolder(*pModel), fs::copy_options::recursive | fs::copy_options::overwrite_existing,
                     ec);
        }
        if (ec) return "cannot install " + from.string() + ": " + ec.message();
    }
    return {};
}

std::string AddModels(const std::vector<TinyModel>& models) {
    CKW53edbSetup setup;
    for (const TinyModel& model : models) {
        const int bArabic = model.bArabic ? 1 : 0;
        // Family 1 is the register side, 0 the order-entry side.
        if (!setup.AddModel(model.bOes ? 0 : 1, model.pszName, MachineOf(model), bArabic, bArabic)) {
            return std::string("model ") + model.pszName + ": " + setup.GetErrorText().GetString();
        }
        // Without a definition nothing is written, so the model's folder is not made either; the
        // plan's files may still put one there.
        if (!model.strDefinition.empty() && !WriteFileBytes(TinyDefinitionFile(model), model.strDefinition)) {
            return "cannot write " + TinyDefinitionFile(model);
        }
    }
    return {};
}

// Runs before CopyDefaults, so a plan can supply a tiny model's defaults itself:
// MODELS/REG/TINY-REG/DEFAULT/FILE003P.TXT given here reaches store 1's MAINTE folder when the
// plan lists {1, false} under defaults.
std::string WriteFiles(const std::vector<std::pair<std::string, std::string>>& files) {
    for (const auto& [strName, bytes] : files) {
        const std::string strPath = DataRoot() + "/" + strName;
        if (!WriteFileBytes(strPath, bytes)) return "cannot write " + strPath;
    }
    return {};
}

std::string AddStores(const std::vector<TinyStore>& stores, int nActiveStore) {
    CKW53edbSetup setup;
    for (const TinyStore& store : stores) {
        if (!setup.AddStore(store.nStoreNo, store.pszName, store.nRegModelNo, store.nOesModelNo)) {
            return "store " + std::to_string(store.nStoreNo) + ": " + setup.GetErrorText().GetString();
        }
    }
    // The active store is chosen after the loop, so it may be any store of the plan, whatever its
    // place in the list.
    if (nActiveStore == 0) return {};
    CUserNo user;
    if (!user.SetActiveStoreNo(nActiveStore)) return user.GetErrorText().GetString();
    return {};
}

// The model folder of a store's side: a model of the plan or a sample
// model, by the side's model number; empty when the plan has none.
std::string ModelFolderOf(const TinyRootPlan& plan, const TinySide& side) {
    // Looks in the plan alone, not in the database, so a side listed under defaults needs its
    // store and model in the same plan. For the side {1, false} and a store 1 with register model
    // 101, the number becomes 101, no tiny model matches, and kDemoReg gives MODELS/REG/DEMO-REG.
    int nModelNo = 0;
    for (const TinyStore& store : plan.stores) {
        if (store.nStoreNo == side.nStoreNo) nModelNo = side.bOes ? store.nOesModelNo : store.nRegModelNo;
    }
    if (nModelNo == 0) return {};
    for (const TinyModel& model : plan.models) {
        // Side and number must both match, as the two sides are looked up by separate numbers. A
        // tiny model wins over a sample with the same pair.
        if (model.bOes == side.bOes && model.nModelNo == nModelNo) return TinyModelFolder(model);
    }
    for (const SampleModel* pSample : plan.samples) {
        if ((std::string(pSample->pszSide) == "OES") == side.bOes && pSample->nModelNo == nModelNo) {
            return ModelFolder(*pSample);
        }
    }
    return {};
}

std::string CopyDefaults(const TinyRootPlan& plan) {
    for (const TinySide& side : plan.defaults) {
        const std::string strModel = ModelFolderOf(plan, side);
        if (strModel.empty()) return "store " + std::to_string(side.nStoreNo) + " has no model on that side";
        const fs::path mainte = MainteFolder(side.nStoreNo, side.bOes);
        std::error_code ec;
        fs::create_directories(mainte, ec);
        // A register side set up from its model has its logo folder too.
        if (!side.bOes && !ec) fs::create_directories(SideFolder(side.nStoreNo, false) + "/LOGO", ec);
        // A model without a DEFAULT folder sets ec here, which skips the loop and is reported
        // below.
        for (fs::directory_iterator it(strModel + "/DEFAULT", ec), end; !ec && it != end; it.increment(ec)) {
            // Kept apart from ec so that an entry whose kind cannot be read is skipped like a
            // subfolder, without ending the copy.
            std::error_code ecKind;
            if (!it->is_regular_file(ecKind)) continue;
            if (!fs::copy_file(it->path(), mainte / it->path().filename(), fs::copy_options::overwrite_existing, ec)) {
                // Leaves at once because it.increment would overwrite ec and lose the reason.
                break;
            }
        }
        if (ec) return "cannot copy the defaults of " + strModel + ": " + ec.message();
    }
    return {};
}

}  // namespace

TinyModel TinyRegModel(const char* pszName, int nModelNo, const char* pszMachine, unsigned char byMachineId,
                       bool bArabic) {
    TinyModel model;
    model.pszName = pszName;
    model.nModelNo = nModelNo;
    model.pszMachine = pszMachine;
    model.byMachineId = byMachineId;
    model.bArabic = bArabic;
    return model;
}

TinyModel TinyReg(std::string strDefinition) {
    TinyModel model = TinyRegModel("TINY-REG", 11, "TINYR", 1);
    model.strDefinition = std::move(strDefinition);
    return model;
}

TinyModel TinyOes(std::string strDefinition) {
    TinyModel model = TinyRegModel("TINY-OES", 21, "TINYO", 2);
    // This flag alone moves the model to the order-entry side: family 0 in AddModels and
    // MODELS/OES in TinyModelFolder.
    model.bOes = true;
    model.strDefinition = std::move(strDefinition);
    return model;
}

std::string MakeTinyRoot(const std::string& strRoot, const TinyRootPlan& plan) {
    std::error_code ec;
    fs::create_directories(strRoot, ec);
    if (ec) return "cannot make " + strRoot + ": " + ec.message();
    // Stays in force even when the build fails; taking it back is up to the caller.
    CBasePath::SetDataRoot(strRoot.c_str());
    return BuildTinyRoot(plan);
}

std::string BuildTinyRoot(const TinyRootPlan& plan) {
    if (!plan.bDatabase) {
        // Refused before anything is written. Without a database the plan's defaults and active
        // store are not looked at.
        const bool bInDatabase = !plan.samples.empty() || !plan.models.empty() || !plan.stores.empty();
        return bInDatabase ? "models and stores need the database" : WriteFiles(plan.files);
    }
    CKW53edbSetup setup;
    if (setup.CreateDatabase() == EDB_FAILED) return setup.GetErrorText().GetString();
    // InstallSamples loads the whole sample machine file even for an empty list, so a plan without
    // samples must not call it.
    if (!plan.samples.empty()) {
        if (std::string strWhy = InstallSamples(plan.samples); !strWhy.empty()) return strWhy;
    }
    if (std::string strWhy = AddModels(plan.models); !strWhy.empty()) return strWhy;
    if (std::string strWhy = WriteFiles(plan.files); !strWhy.empty()) return strWhy;
    if (std::string strWhy = AddStores(plan.stores, plan.nActiveStore); !strWhy.empty()) return strWhy;
    // Last, because it reads the DEFAULT files that InstallSamples and WriteFiles put in place. A
    // default replaces a file of the same name that the plan wrote to the MAINTE folder.
    return CopyDefaults(plan);
}

std::string TinyModelFolder(const TinyModel& model) {
    return DataRoot() + "/MODELS/" + (model.bOes ? "OES/" : "REG/") + model.pszName;
}

std::string TinyDefinitionFile(const TinyModel& model) {
    return TinyModelFolder(model) + "/" + model.pszName + ".ini";
}

// Only builds the path and makes no folder. Store 2 on the register side gives
// ECRDATA/STORE0002/REG below the root.
std::string SideFolder(int nStoreNo, bool bOes) {
    char szName[40];
    std::snprintf(szName, sizeof szName, "/ECRDATA/STORE%04d/%s", nStoreNo, bOes ? "OES" : "REG");
    return DataRoot() + szName;
}

std::string MainteFolder(int nStoreNo, bool bOes) { return SideFolder(nStoreNo, bOes) + "/MAINTE"; }

std::string WorkFolder() {
    char szWork[KW53_PATH_BUFFER] = {};
    return CBasePath::MakeWorkPath(szWork) ? szWork : "";
}

// Three digits are the least, not the most: 3 gives FILE003P.TXT and 1000 gives FILE1000P.TXT.
// DefaultFilePath formats the same name on its own, so the two must change together.
std::string PgmFileName(int nFileNo) {
    char szName[32];
    std::snprintf(szName, sizeof szName, "FILE%03dP.TXT", nFileNo);
    return szName;
}

// For file 3 the first line reads "C","n:P0003:" and the last "F","FILE003". The CR LF ends are
// spelled out because the files are written in binary mode.
std::string TinyPreamble(int nFileNo) {
    char szHead[128];
    std::snprintf(szHead, sizeof szHead, "\"C\",\"n:P0%03d:\"\r\n\"H\",\"TINY\"\r\n\"F\",\"FILE%03d\"\r\n", nFileNo,
                  nFileNo);
    return szHead;
}

// Adds no line ends, so each record has to bring its own CR LF, as those of TinyRecords do.
std::string TinyProgramFile(int nFileNo, const std::vector<std::string>& lines) {
    std::string text = TinyPreamble(nFileNo);
    for (const std::string& line : lines) text += line;
    return text;
}

std::vector<std::string> TinyRecords(std::initializer_list<const char*> values) {
    std::vector<std::string> lines;
    int n = 0;
    for (const char* pszValue : values) {
        char szLine[64];
        // The width pads and the precision cuts: "AB" as first value gives 0001,"AB  " and
        // "ABCDEF" as second gives 0002,"ABCD".
        std::snprintf(szLine, sizeof szLine, "%04d,\"%-4.4s\"\r\n", ++n, pszValue);
        lines.push_back(szLine);
    }
    return lines;
}

// A stream that failed to open yields no characters, so a missing file and an empty one look alike
// to the caller.
std::string ReadFileBytes(const std::string& strPath) {
    std::ifstream in(strPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteFileBytes(const std::string& strPath, const std::string& bytes) {
    std::error_code ec;
    fs::create_directories(fs::path(strPath).parent_path(), ec);
    std::ofstream out(strPath, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Closed before the check, so that a failure to write out the buffered rest still shows in
    // good().
    out.close();
    return !ec && out.good();
}

}  // namespace kw53test
