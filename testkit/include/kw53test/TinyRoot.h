// A tiny data root for a test or a fuzz harness: a store database with the
// few models (tiny or sample ones) and stores the test asks for, their
// definition files, MAINTE folders filled with their models' defaults, and
// any other files it names (program files, a definition kept elsewhere).
// The one way the test programs build such a root; each says what it needs
// and writes nothing more.
//
// Free of any test framework, so the fuzz harnesses use it too: every
// builder gives an empty text on success, else what failed. It works on
// the data root in force (CBasePath::SetDataRoot) once MakeTinyRoot has set
// it; the temporary folder ($TMPDIR) stays the caller's to choose.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "kw53test/SampleModels.h"

namespace kw53test {

// One model of the root's database.
struct TinyModel {
    const char* pszName = "";  // model name and folder name below MODELS/<side>
    bool bOes = false;         // an order-entry model (else a register)
    int nModelNo = 0;
    const char* pszMachine = "";  // identification name, RM code, machine name and code alike
    unsigned char byMachineId = 0;
    bool bArabic = false;  // converts Arabic texts and reads right to left
    // Written to MODELS/<side>/<name>/<name>.ini when not empty.
    std::string strDefinition;
};

// A register model with no definition file of its own (set bOes for the
// order-entry side); its machine is pszMachine in every name.
TinyModel TinyRegModel(const char* pszName, int nModelNo, const char* pszMachine, unsigned char byMachineId,
                       bool bArabic = false);

// The small register and order-entry models most tests share: TINY-REG
// (number 11, machine TINYR, ID 1) and TINY-OES (number 21, TINYO, ID 2).
TinyModel TinyReg(std::string strDefinition = {});
TinyModel TinyOes(std::string strDefinition = {});

// One store; a model number 0 leaves that side out.
struct TinyStore {
    int nStoreNo = 0;
    const char* pszName = "";
    int nRegModelNo = 0;
    int nOesModelNo = 0;
};

// One side of a store.
struct TinySide {
    int nStoreNo = 0;
    bool bOes = false;
};

// What a tiny root holds.
struct TinyRootPlan {
    std::vector<const SampleModel*> samples;  // sample models installed besides (with the sample machines)
    std::vector<TinyModel> models;
    std::vector<TinyStore> stores;
    int nActiveStore = 0;  // the active store; 0 chooses none
    // Further files by their path below the root, with their bytes.
    std::vector<std::pair<std::string, std::string>> files;
    // Sides whose MAINTE folder starts with every file of their model's
    // DEFAULT folder, as a store set up from its model's defaults has it
    // (a register side with its LOGO folder beside).
    std::vector<TinySide> defaults;
    // False: a root of files alone, with no store database (nor samples,
    // models or stores, which live in it).
    bool bDatabase = true;
};

// Makes strRoot (and its parents) the data root in force and builds the
// plan in it.
std::string MakeTinyRoot(const std::string& strRoot, const TinyRootPlan& plan);

// Builds the plan in the data root in force: its database (when missing),
// the sample models, the models with their definition files, the files,
// the stores, the active store and the defaults, in that order. Stops at
// the first step that fails; makes no folder the plan does not need.
std::string BuildTinyRoot(const TinyRootPlan& plan);

// <root>/MODELS/<side>/<name> and its definition file, in the data root in
// force.
std::string TinyModelFolder(const TinyModel& model);
std::string TinyDefinitionFile(const TinyModel& model);
// <root>/ECRDATA/STORE<nnnn>/<REG|OES> and its MAINTE folder, of the data
// root in force.
std::string SideFolder(int nStoreNo, bool bOes);
std::string MainteFolder(int nStoreNo, bool bOes = false);
// The work folder of the data root in force (made when missing); empty
// when there is none to be had.
std::string WorkFolder();
// FILE<nnn>P.TXT, the name of a program file.
std::string PgmFileName(int nFileNo);

// The three preamble lines of a tiny program file ("C", "H" TINY, "F"
// FILE<nnn>) and a whole file of them followed by the record lines.
std::string TinyPreamble(int nFileNo);
std::string TinyProgramFile(int nFileNo, const std::vector<std::string>& lines);
// Records numbered 0001, 0002, ... whose one char field of width 4 holds
// the given texts (cut or padded with spaces).
std::vector<std::string> TinyRecords(std::initializer_list<const char*> values);

// The bytes of a file, empty when it cannot be read; writing makes the
// folders on the way and tells whether every byte was written.
std::string ReadFileBytes(const std::string& strPath);
bool WriteFileBytes(const std::string& strPath, const std::string& bytes);

}  // namespace kw53test
