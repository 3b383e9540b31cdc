/*
 * Checks that the manual is shown only once its index.html exists, with a recording function in
 * place of the help hook. The hook is a plain function pointer, so the calls are noted in globals,
 * which SetUp resets; TearDown puts the former hook back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "EdbTestRoot.h"
#include "KW53brc/CKW53hlp.h"
#include "platform/winapp.h"

namespace {

std::string g_strShown;
int g_nCalls = 0;

void RecordHelp(const char* pszFile, UINT_PTR) {
    g_strShown = pszFile ? pszFile : "";
    ++g_nCalls;
}

class HelpTest : public EdbTestRoot {
protected:
    void SetUp() override {
        EdbTestRoot::SetUp();
        g_strShown.clear();
        g_nCalls = 0;
        m_pfnOld = AfxSetHelpHook(&RecordHelp);
    }
    void TearDown() override {
        AfxSetHelpHook(m_pfnOld);
        EdbTestRoot::TearDown();
    }
    AFX_HELP_HOOK m_pfnOld = nullptr;
};

TEST_F(HelpTest, ManualPathGoesToTheHelpHook) {
    CKW53hlp help;
    EXPECT_EQ(help.ShowHelpToolManual(nullptr), 0);  // no manual yet
    EXPECT_EQ(g_nCalls, 0);

    std::filesystem::create_directories(m_root / "MANUAL");
    // The temporary stream is closed before the next call looks for the file.
    std::ofstream(m_root / "MANUAL" / "index.html") << "<html></html>";
    EXPECT_EQ(help.ShowHelpToolManual(nullptr), 1);
    EXPECT_EQ(g_nCalls, 1);
    EXPECT_EQ(g_strShown, (m_root / "MANUAL" / "index.html").string());
}

}  // namespace
