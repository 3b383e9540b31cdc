/*
 * Checks two libraries loaded beside one host: which text section each reads, and which dialog
 * template and application object each module state leads to. The text tests fill the shared
 * language table and read it through the libraries' exports. The state tests call the same exports
 * with and without a state switch and compare the results.
 */
#include <gtest/gtest.h>

#include "FrameTestLib.h"
#include "KW53rdl/LangText.h"
#include "platform/scripted_driver.h"
#include "platform/winmsg.h"

namespace {

class FrameTexts : public ::testing::Test {
protected:
    void SetUp() override {
        CLangTextTable& t = CLangTextTable::Current();
        // The table outlives a single test, so leftovers must go before the sections are filled.
        t.Clear();
        t.SetText("FrameA", "CRDS_BOTH", "own text of A");
        // FrameB has no CRDS_BOTH of its own, which forces its lookup into this common section.
        t.SetText("CmnCls", "CRDS_BOTH", "common text");
        t.SetText("CmnCls", "CRDS_COMMON_ONLY", "common only");
        t.SetText("FrameB", "CRDS_B_ONLY", "text of B");
    }
    void TearDown() override { CLangTextTable::Current().Clear(); }
};

struct LookupCase {
    const char* key;
    const char* textOfA;
    const char* textOfB;
};

TEST_F(FrameTexts, OwnSectionFirstThenCommonThenEmpty) {
    const LookupCase cases[] = {
        {"CRDS_BOTH", "own text of A", "common text"},
        {"CRDS_COMMON_ONLY", "common only", "common only"},
        {"CRDS_B_ONLY", "", "text of B"},
        {"CRDS_NOWHERE", "", ""},
    };
    for (const LookupCase& c : cases) {
        EXPECT_STREQ(FrameA_LoadUiText(c.key), c.textOfA) << c.key;
        EXPECT_STREQ(FrameB_LoadUiText(c.key), c.textOfB) << c.key;
    }
}

TEST(FrameModuleState, EachLibraryFindsItsOwnTemplateOnlyUnderItsOwnState) {
    // Fatal on purpose: with one shared state the checks below could not tell the libraries apart.
    ASSERT_NE(FrameA_ModuleState(), FrameB_ModuleState());
    EXPECT_STREQ(FrameA_FindDialogUnderOwnState(), "FrameA dialog");
    EXPECT_STREQ(FrameB_FindDialogUnderOwnState(), "FrameB dialog");
    // Called from the host's state without the switch, the library's own
    // template is not found.
    EXPECT_EQ(FrameA_FindDialogUnderCallerState(), nullptr);
    {
        // The switch lasts until the closing brace, so the check after the block sees the host's
        // state again.
        AFX_MANAGE_STATE(FrameB_ModuleState());
        EXPECT_STREQ(FrameA_FindDialogUnderCallerState(), "FrameB dialog");
    }
    EXPECT_EQ(AfxGetModuleState(), AfxGetAppModuleState());
}

TEST(FrameModuleState, ADialogOpensOnlyUnderItsLibrarysState) {
    plat::ScriptedDriver ui;
    plat::ScopedUiDriver use(&ui);
    ui.SetFailureSink([](const CString& failure) { ADD_FAILURE() << failure.GetString(); });
    // Scripted before the call, since a modal dialog returns only once it has been answered.
    ui.ExpectDialog(plat::DialogMatch{FRAMETEST_DIALOG_ID, "FrameB dialog"}).Click(IDCANCEL);
    EXPECT_EQ(FrameB_OpenDialog(true), IDCANCEL);
    // Without the switch the host's state is current: no template, no dialog.
    EXPECT_EQ(FrameA_OpenDialog(false), -1);
    {
        AFX_MANAGE_STATE(FrameB_ModuleState());
        ui.ExpectDialog(plat::DialogMatch{FRAMETEST_DIALOG_ID, "FrameB dialog"}).Click(IDCANCEL);
        EXPECT_EQ(FrameA_OpenDialog(false), IDCANCEL) << "another library's state finds that library's dialog";
    }
    // Catches a scripted dialog that never came up.
    EXPECT_TRUE(ui.VerifyAllUsed());
}

TEST(FrameModuleState, ApplicationObjectIsMadeAtLoadUnderTheLibrarysState) {
    EXPECT_STREQ(FrameA_AppName(), "FrameA");
    EXPECT_STREQ(FrameB_AppName(), "FrameB");
    EXPECT_NE(FrameA_ModuleState()->m_pCurrentWinApp, nullptr);
    EXPECT_NE(FrameA_ModuleState()->FindResource(RT_MANIFEST, 2), nullptr);
    // The host's own state never saw the libraries' applications.
    EXPECT_EQ(AfxGetAppModuleState()->m_pCurrentWinApp, nullptr);
}

}  // namespace
