// A data root with the sample models and two stores for the settings
// window: store 1 (DEMO-REG, active) and store 2 (DEMO-REG-AR, right to
// left), each MAINTE folder filled with its model's default files. The
// window runs through DoModalGeneralTab under the scripted driver.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "KW53BS/KW53BSIds.h"
#include "files/scopedenv.h"
#include "files/tempdir.h"
#include "platform/windows_all.h"
#include "windows/scripted_ui.h"

namespace kw53test {

// Short names of the control ids the tests use.
enum : int {
    kTab = IDC_GENERALTAB_TAB, kHelp = IDC_BTN_HELP, kUpdate = IDC_BTN_UPDATE, kRestore = IDC_BTN_RESTORE,
    kCancel = IDC_BTN_CANCEL,
    kMachineNo = IDC_EDIT_MACHINENO, kScanDigits = IDC_EDIT_SCAN_PLU, kCutOff = IDC_CMB_CUTOFF,
    kSoundOn = IDC_RDO_SOUNDON, kSoundOff = IDC_RDO_SOUNDOFF, kSubOn = IDC_RDO_SUBTTLON, kSubOff = IDC_RDO_SUBTTLOFF,
    kMultOn = IDC_RDO_MULTIP_ORDER_ON, kMultOff = IDC_RDO_MULTIP_ORDER_OFF,
    kResetOn = IDC_RDO_RESETON, kResetOff = IDC_RDO_RESETOFF, kResetValue = IDC_EDIT_NUMBER_RESET_VAL,
    kEjSdXOn = IDC_RDO_EJSD_X_ON, kEjSdXOff = IDC_RDO_EJSD_X_OFF,
    kBacklight = IDC_EDIT_BACKLIGHTTIMER, kDisplayOn = IDC_RDO_CUSTOMERDISPLAYON,
    kDisplayOff = IDC_RDO_CUSTOMERDISPLAYOFF,
};

// The style of the box that asks whether to store the changes.
constexpr UINT kConfirm = 0x21;

class SettingsFixture : public plat::testkit::ScriptedUiTest {
public:
    void SetUp() override;
    void TearDown() override;

    // <root>/ECRDATA/STORE000n/REG/MAINTE/FILEnnnP.TXT
    std::string MainteFile(int nFileNo, int nStoreNo = 1) const;
    std::string DefaultFile(int nFileNo, const char* pszModel = "DEMO-REG") const;
    std::string DefinitionFile(const char* pszModel = "DEMO-REG") const;
    static std::string Read(const std::string& path);
    static void Write(const std::string& path, const std::string& bytes);
    // The three settings files of store 1 with their bytes.
    std::map<int, std::string> SettingsFiles(int nStoreNo = 1) const;
    void PutSettingsFiles(const std::map<int, std::string>& files, int nStoreNo = 1) const;
    // Replaces the value part of record 1's field (by its quoted text).
    static std::string WithField(std::string file, const std::string& from, const std::string& to);
    // Makes store nStoreNo the active one.
    void UseStore(int nStoreNo);
    // Rewrites the model's definition: replaces from by to (must be there).
    void EditDefinition(const std::string& from, const std::string& to, const char* pszModel = "DEMO-REG");
    // The names left in the temporary folder (the window's copies go there).
    std::vector<std::string> TempLeftovers() const;

    // The text of a key of the window's section.
    static std::string Text(const char* pszKey);
    // The boxes of a cancel after an update that a value refused: whether to
    // store the changes, the input error, and that nothing was written.
    void ExpectCancelAfterRefusedValue();

    plat::test::TempDir m_root;
    plat::test::ScopedEnv m_tmpEnv{"TMPDIR", (m_root.Path() + "/tmp").c_str()};
};

// Controls of the running window: the page dialogs in creation order.
CWnd* Page(CDialog& dlg, int nPage);
CWnd* PageItem(CDialog& dlg, int nPage, int nID);
std::string ItemText(CDialog& dlg, int nPage, int nID);
bool Checked(CDialog& dlg, int nPage, int nID);
bool Enabled(CDialog& dlg, int nPage, int nID);
int ComboSel(CDialog& dlg, int nPage, int nID = kCutOff);

}  // namespace kw53test
