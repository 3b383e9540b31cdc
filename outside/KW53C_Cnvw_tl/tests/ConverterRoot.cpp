/*
 * Gives each test a data root of its own, pack texts joined from the models' default files, and
 * the converter's two calls with their request records filled in. SetUp must have run before a
 * definition or default file is asked for, and TearDown drops the log and the data root setting.
 */
#include "ConverterRoot.h"

#include <cstring>

#include "KW53C_Cnvw_tl/Cnvw_tl.h"
#include "KW53ini/CKW53iniDefinition.h"
#include "KW53rdl/CBasePath.h"
#include "kw53test/TinyRoot.h"

namespace cnvtest {

namespace {

void PutField(char* pField, const std::string& str) {
    // The field is cleared first and takes at most 259 bytes, so a terminating zero remains; a
    // longer path is cut.
    std::memset(pField, 0, 260);
    std::memcpy(pField, str.data(), std::min<std::size_t>(str.size(), 259));
}

}  // namespace

void ConverterRoot::SetUp() {
    kw53test::TinyRootPlan plan;
    plan.samples = {&kDemoReg, &kDemoRegAr, &kDemoOes};
    ASSERT_EQ(kw53test::MakeTinyRoot(m_root.Path(), plan), "");
}

void ConverterRoot::TearDown() {
    Cnv_DeleteLogFile();
    CBasePath::SetDataRoot(nullptr);
}

std::string ConverterRoot::DefFile(const SampleModel& model) const { return kw53test::DefinitionFile(model); }

std::string ConverterRoot::DefaultFile(const SampleModel& model, int nFileNo) const {
    return kw53test::ReadFileBytes(kw53test::DefaultFilePath(model, nFileNo));
}

std::string ConverterRoot::PackOfModel(const SampleModel& model) const {
    CKW53iniDefinition def;
    // EXPECT rather than ASSERT, which needs a function returning void.
    EXPECT_TRUE(def.Load(DefFile(model).c_str())) << def.GetErrorText();
    std::string pack = "\"C\",\"n:P0092:\"\r\n";
    for (int nFileNo : def.GetArchiveList()) {
        const std::string file = DefaultFile(model, nFileNo);
        const std::size_t nl = file.find('\n');
        EXPECT_NE(nl, std::string::npos) << "file " << nFileNo;
        // The file's own first line is dropped, since the pack header above stands for it.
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
