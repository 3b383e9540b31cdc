// The sample models of data/models installed into a test's data root: the
// one way every test program (converter, runner, archive, fuzz harnesses)
// gets a data root whose database knows the sample machines and whose
// MODELS folder holds their definition files, defaults and logos.
//
// Works on the data root in force (CBasePath::SetDataRoot); writes nothing
// outside it and reads the sample data only from the source tree (or from
// $KW53_SAMPLE_DATA when it is set, as the host does).
#pragma once

#include <string>
#include <vector>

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

// The sample data folder (data/ of the source tree, or $KW53_SAMPLE_DATA).
std::string SampleDataDir();

// Makes the database of the current data root (when missing), adds every
// machine of the sample machine file and copies the given models' folders
// into <root>/MODELS/<side>/<name>. An empty text on success, else what
// failed.
std::string InstallSampleModels(const std::vector<const SampleModel*>& models = {&kDemoReg, &kDemoRegAr,
                                                                                  &kDemoOes});

// <root>/MODELS/<side>/<name>, its definition file, and a file of its
// DEFAULT folder, in the current data root.
std::string ModelFolder(const SampleModel& model);
std::string DefinitionFile(const SampleModel& model);
std::string DefaultFilePath(const SampleModel& model, int nFileNo);

}  // namespace kw53test
