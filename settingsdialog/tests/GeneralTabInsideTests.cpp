// The settings window's paths: a snapshot that says it has none opens no
// pages, whatever its buffers hold.
#include <gtest/gtest.h>

#include <cstring>

#include "CGeneralTab.h"
#include "SettingsFixture.h"
#include "frame/LibraryFrame.h"

namespace kw53test {
namespace {

class GeneralTabPaths : public SettingsFixture {};

TEST_F(GeneralTabPaths, ASnapshotWithoutPathsOpensNoPages) {
    // Switches MFC to the state of the module this code is linked into until the test returns; the
    // window is built here directly, not through DoModalGeneralTab.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const std::string definition = DefinitionFile();
    // Cut at the last slash, because the source hands out folders, not files.
    const std::string mainte = MainteFile(3).substr(0, MainteFile(3).rfind('/'));
    const std::string defaults = DefaultFile(3).substr(0, DefaultFile(3).rfind('/'));
    struct Case {
        const char* name;
        int nResult;
        bool bMainte;
        bool bPages;
    };
    // The first case has good buffers and result 0, the second result 1 and an empty folder, so
    // each condition is shown to stop the pages on its own.
    for (const Case& c : {Case{"result 0 with whole paths", 0, true, false}, {"no MAINTE folder", 1, false, false},
                          {"all there", 1, true, true}}) {
        // Keeps references only, so the strings and the case must outlive it. It fills the buffers
        // even when it returns 0.
        struct CGiven : kw53bs::CPathSource {
            const std::string &def, &mainte, &defaults;
            const Case& c;
            CGiven(const std::string& d, const std::string& m, const std::string& f, const Case& k)
                : def(d), mainte(m), defaults(f), c(k) {}
            int GetPaths(char* pszDef, char* pszMainte, char* pszDefault) override {
                std::strcpy(pszDef, def.c_str());
                std::strcpy(pszMainte, c.bMainte ? mainte.c_str() : "");
                std::strcpy(pszDefault, defaults.c_str());
                return c.nResult;
            }
        } given(definition, mainte, defaults, c);
        kw53bs::CGeneralTab dlg(nullptr, given);
        // Asked before DoModal: the constructor alone has already settled whether there are pages.
        EXPECT_EQ(dlg.HasPages(), c.bPages) << c.name;
        EXPECT_EQ(dlg.GetPgmHandle() != nullptr, c.bPages) << c.name;
        // Without pages the window says so while it initialises, then runs.
        if (!c.bPages) Ui().ExpectMessageBox(IDOK).WithText(Text("CRDS_ERR_SETREAD_FAILED").c_str()).WithType(0x10);
        plat::DialogSteps& steps = Ui().ExpectDialog(IDD_GENERALTAB);
        if (!c.bPages) {
            // Update without pages touches nothing and says why.
            steps.Click(kUpdate);
            // Queued after the box of the initialisation, in the order the window raises them.
            Ui().ExpectMessageBox(IDOK).WithText(Text("CRDS_ERR_SETREAD_FAILED").c_str());
        }
        steps.Click(kCancel);
        EXPECT_EQ(dlg.DoModal(), 2) << c.name;
    }
}

}  // namespace
}  // namespace kw53test
