// The sample models of data/models as a test's data root holds them once a
// tiny root has installed them (TinyRootPlan::samples): their names,
// machines and numbers, and where their files are. Works on the data root
// in force (CBasePath::SetDataRoot).
#pragma once

#include <string>

namespace kw53test {

struct SampleModel {
    const char* pszSide;        // "REG" or "OES"
    const char* pszName;        // folder and model name
    const char* pszIndentName;  // machine identification name (machines.xml)
    unsigned char byMachineId;  // machine ID byte of its binary data
    int nModelNo;               // its number in the store database (machines.xml)
};

extern const SampleModel kDemoReg;    // register, no conversion
extern const SampleModel kDemoRegAr;  // register, Arabic texts converted
extern const SampleModel kDemoOes;    // order entry
extern const SampleModel* const kSampleModels[3];

// <root>/MODELS/<side>/<name>, its definition file, and a file of its
// DEFAULT folder, in the current data root.
std::string ModelFolder(const SampleModel& model);
std::string DefinitionFile(const SampleModel& model);
std::string DefaultFilePath(const SampleModel& model, int nFileNo);

}  // namespace kw53test
