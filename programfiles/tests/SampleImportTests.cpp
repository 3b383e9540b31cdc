// The database import on the sample models: file 4 of DEMO-REG (6-digit
// record numbers, base fields 401 and 402) merged between two stores.
#include <gtest/gtest.h>

#include <string>

#include "KW53rdl/CBasePath.h"
#include "KW53txt/CKW53txtDbImport.h"
#include "KW53txt/KW53txtIds.h"
#include "files/tempdir.h"
#include "kw53test/TinyRoot.h"
#include "platform/scripted_driver.h"

namespace {

using namespace kw53test;

class SampleMerge : public ::testing::Test {
protected:
    void SetUp() override {
        TinyRootPlan plan;
        plan.samples = {&kDemoReg, &kDemoOes};
        plan.stores = {{1, "Demo", kDemoReg.nModelNo, kDemoOes.nModelNo}, {2, "Other", kDemoReg.nModelNo, 0}};
        plan.nActiveStore = 1;
        plan.defaults = {{1, false}, {2, false}};
        ASSERT_EQ(MakeTinyRoot(m_root.Path(), plan), "");
        m_ui.SetFailureSink([](const CString& failure) { ADD_FAILURE() << failure.GetString(); });
    }
    void TearDown() override {
        EXPECT_TRUE(m_ui.VerifyAllUsed());
        CBasePath::SetDataRoot(nullptr);
    }
    std::string File4(int nStoreNo) const { return MainteFolder(nStoreNo) + "/" + PgmFileName(4); }

    plat::test::TempDir m_root;
    plat::ScriptedDriver m_ui;
    // Declared after m_ui, so it is set up after the driver it points to and destroyed before it.
    plat::ScopedUiDriver m_useUi{&m_ui};
};

// Record 5 of store 2 gets another name (base), price (base) and group
// (not base): the base range takes name and price only, the all range the
// whole file.
TEST_F(SampleMerge, BaseRangeTakesNameAndPriceAllRangeTheWholeFile) {
    const std::string strOriginal = m_root.Read(File4(1).substr(m_root.Path().size() + 1));
    std::string strOther = strOriginal;
    const std::size_t nRecord5 = strOther.find("\r\n000005,") + 2;
    ASSERT_NE(nRecord5, std::string::npos + 2);
    strOther.replace(nRecord5 + 8, 16, "CHANGED NAME    ");
    strOther.replace(nRecord5 + 27, 8, "00000999");
    strOther.replace(nRecord5 + 38, 2, "07");
    m_root.Write(File4(2).substr(m_root.Path().size() + 1), strOther);

    std::string strExpected = strOther;
    strExpected.replace(nRecord5 + 38, 2, strOriginal.substr(nRecord5 + 38, 2));
    for (int nRange : {IDC_RANGE_READBASE, IDC_RANGE_READALL}) {
        SCOPED_TRACE(nRange == IDC_RANGE_READBASE ? "base range" : "all range");
        m_ui.ExpectDialog(7100).SelectItem(7102, 1).Click(IDOK);
        m_ui.ExpectDialog(IDD_RANGE).Click(nRange).Click(IDC_RANGE_OK);
        CKW53txtDbImport merge(4, 0);
        ASSERT_EQ(merge.ImportExecute(), 1) << merge.GetErrorText().GetString();
        EXPECT_EQ(m_root.Read(File4(1).substr(m_root.Path().size() + 1)),
                  nRange == IDC_RANGE_READBASE ? strExpected : strOther);
    }
}

}  // namespace
