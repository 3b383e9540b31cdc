// A temporary data root with the sample machines in its database and the
// sample model folders copied from data/models, for the converter and its
// runner. Builds pack texts from a model's default files the way the
// archive does and runs the converter's two calls on paths.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "files/tempdir.h"
#include "kw53test/SampleModels.h"

namespace cnvtest {

using kw53test::SampleModel;
using kw53test::kDemoReg;
using kw53test::kDemoRegAr;
using kw53test::kDemoOes;

class ConverterRoot : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // <root>/MODELS/<side>/<model>/<model>.ini
    std::string DefFile(const SampleModel& model) const;
    // The default program file of a model, as it is on disk.
    std::string DefaultFile(const SampleModel& model, int nFileNo) const;
    // "C","n:P0092:" and, for each file of the model's archive list, its
    // default program file from its second line on.
    std::string PackOfModel(const SampleModel& model) const;

    // The converter's calls with the paths put into the request records.
    static int TextToData(const std::string& strDef, const std::string& strPack, const std::string& strBin);
    static int DataToText(const std::string& strDef, const std::string& strBin, const std::string& strPack);

    std::string Path(const std::string& strName) const { return m_root.File(strName); }
    void Write(const std::string& strName, const std::string& bytes) const { m_root.Write(strName, bytes); }
    std::string Read(const std::string& strName) const { return m_root.Read(strName); }
    bool Exists(const std::string& strName) const { return m_root.Exists(strName); }

    plat::test::TempDir m_root;
};

}  // namespace cnvtest
