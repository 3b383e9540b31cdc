/*
 * Describes the three sample models and builds their paths from the data root in force at the
 * call, so a path kept across SetDataRoot still points into the old root.
 */
#include "kw53test/SampleModels.h"

#include <cstdio>

#include "KW53rdl/CBasePath.h"

namespace kw53test {

// The extern declarations in the header give these const objects external linkage; without them
// they would be local to this file.
const SampleModel kDemoReg{"REG", "DEMO-REG", "KW-R100", 65, 101};
const SampleModel kDemoRegAr{"REG", "DEMO-REG-AR", "KW-R100AR", 66, 102};
const SampleModel kDemoOes{"OES", "DEMO-OES", "KW-O10", 97, 201};
const SampleModel* const kSampleModels[3] = {&kDemoReg, &kDemoRegAr, &kDemoOes};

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
