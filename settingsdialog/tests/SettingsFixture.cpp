/*
 * Gives each test its own data root with two stores and reads back what the settings window did to
 * it. SetUp builds the root through MakeTinyRoot, which also makes it the root in force;
 * MainteFile follows that root, while DefaultFile and DefinitionFile start from m_root. The free
 * functions look at the running window: they reach a control through Page and PageItem, which give
 * null when it is not there.
 */
#include "SettingsFixture.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "KW53rdl/CBasePath.h"
#include "KW53rdl/CUserNo.h"
#include "KW53rdl/LangText.h"
#include "kw53test/TinyRoot.h"

namespace kw53test {

namespace fs = std::filesystem;

void SettingsFixture::SetUp() {
    plat::testkit::ScriptedUiTest::SetUp();
    // m_tmpEnv already points TMPDIR at this folder, but only this line makes it.
    fs::create_directories(m_root.File("tmp"));
    TinyRootPlan plan;
    plan.samples = {&kDemoReg, &kDemoRegAr, &kDemoOes};
    plan.stores = {{1, "Demo", kDemoReg.nModelNo, kDemoOes.nModelNo}, {2, "Arabic", kDemoRegAr.nModelNo, 0}};
    plan.nActiveStore = 1;
    // Register sides only: store 1 has an order-entry model too, but its MAINTE folder is not
    // filled.
    plan.defaults = {{1, false}, {2, false}};
    ASSERT_EQ(MakeTinyRoot(m_root.File("data"), plan), "");
}

void SettingsFixture::TearDown() {
    // CBasePath keeps the root beyond this fixture, while m_root goes away with it, so the setting
    // is taken back here.
    CBasePath::SetDataRoot(nullptr);
    plat::testkit::ScriptedUiTest::TearDown();
}

void SettingsFixture::UseStore(int nStoreNo) {
    CUserNo user;
    ASSERT_TRUE(user.SetActiveStoreNo(nStoreNo)) << user.GetErrorText().GetString();
}

std::string SettingsFixture::MainteFile(int nFileNo, int nStoreNo) const {
    return MainteFolder(nStoreNo) + "/" + PgmFileName(nFileNo);
}

std::string SettingsFixture::DefaultFile(int nFileNo, const char* pszModel) const {
    char name[96];
    std::snprintf(name, sizeof name, "data/MODELS/REG/%s/DEFAULT/FILE%03dP.TXT", pszModel, nFileNo);
    return m_root.File(name);
}

std::string SettingsFixture::DefinitionFile(const char* pszModel) const {
    return m_root.File(std::string("data/MODELS/REG/") + pszModel + "/" + pszModel + ".ini");
}

std::string SettingsFixture::Read(const std::string& path) { return ReadFileBytes(path); }

void SettingsFixture::Write(const std::string& path, const std::string& bytes) {
    ASSERT_TRUE(WriteFileBytes(path, bytes)) << path;
}

// A file that cannot be read still gets an entry, with empty bytes; PutSettingsFiles would then
// write it as an empty file.
std::map<int, std::string> SettingsFixture::SettingsFiles(int nStoreNo) const {
    std::map<int, std::string> files;
    for (int n : {3, 41, 42}) files[n] = Read(MainteFile(n, nStoreNo));
    return files;
}

void SettingsFixture::PutSettingsFiles(const std::map<int, std::string>& files, int nStoreNo) const {
    for (const auto& [n, bytes] : files) Write(MainteFile(n, nStoreNo), bytes);
}

// Starts at the first "0001,", so equal text in the preamble is passed over. When nothing matches,
// the expectation fails and the text comes back unchanged.
std::string SettingsFixture::WithField(std::string file, const std::string& from, const std::string& to) {
    const std::size_t at = file.find("0001," );
    const std::size_t pos = file.find(from, at);
    EXPECT_NE(pos, std::string::npos) << from;
    if (pos != std::string::npos) file.replace(pos, from.size(), to);
    return file;
}

// Changes the first match only, in the copy below the test's root. A missing text returns before
// the write, so the file stays as it was.
void SettingsFixture::EditDefinition(const std::string& from, const std::string& to, const char* pszModel) {
    std::string text = Read(DefinitionFile(pszModel));
    const std::size_t pos = text.find(from);
    ASSERT_NE(pos, std::string::npos) << from;
    text.replace(pos, from.size(), to);
    Write(DefinitionFile(pszModel), text);
}

std::vector<std::string> SettingsFixture::TempLeftovers() const {
    std::vector<std::string> names;
    // The shared folder holds the user's own alone, and that the process's
    // own (with its lock) and no other.
    for (const auto& e : fs::directory_iterator(m_root.File("tmp"))) names.push_back(e.path().filename().string());
    // For user id 1000 the single name must be kw53-1000; the search then goes one level down.
    // Anything beside it leaves the top-level names as the result.
    if (names == std::vector<std::string>{"kw53-" + std::to_string(geteuid())}) {
        names.clear();
        const std::string strProcess = plat::test::ProcessTempDir();
        for (const auto& e : fs::directory_iterator(plat::test::UserTempDir())) {
            if (e.path().string() != strProcess) names.push_back(e.path().filename().string());
        }
        for (const auto& e : fs::directory_iterator(strProcess)) {
            if (e.path().filename() != "PROCESS.LCK") names.push_back(e.path().filename().string());
        }
    }
    return names;
}

std::string SettingsFixture::Text(const char* pszKey) {
    return LoadXmlResString("KW53BS", pszKey).GetString();
}

void SettingsFixture::ExpectCancelAfterRefusedValue() {
    Ui().ExpectMessageBox(IDOK).WithType(kConfirm);
    Ui().ExpectMessageBox(IDOK).WithText(Text("CRDS_ERR_INPUT").c_str()).WithType(0x30);
    Ui().ExpectMessageBox(IDOK).WithText(Text("CRDS_ERR_SETWRITE_FAILED").c_str()).WithType(0x10);
}

// nPage starts at 0 and counts dialog children (class #32770) alone: n is raised only after the
// class matched, so other controls between the pages do not shift it.
CWnd* Page(CDialog& dlg, int nPage) {
    int n = 0;
    for (CWnd* p = dlg.GetWindow(GW_CHILD); p; p = p->GetNextWindow()) {
        CString strClass;
        p->GetClassName(strClass);
        if (strClass == "#32770" && n++ == nPage) return p;
    }
    return nullptr;
}

CWnd* PageItem(CDialog& dlg, int nPage, int nID) {
    CWnd* p = Page(dlg, nPage);
    return p ? p->GetDlgItem(nID) : nullptr;
}

std::string ItemText(CDialog& dlg, int nPage, int nID) {
    CWnd* p = PageItem(dlg, nPage, nID);
    CString s;
    if (p) p->GetWindowText(s);
    return s.GetString();
}

bool Checked(CDialog& dlg, int nPage, int nID) {
    CWnd* p = PageItem(dlg, nPage, nID);
    return p && static_cast<CButton*>(p)->GetCheck() == BST_CHECKED;
}

bool Enabled(CDialog& dlg, int nPage, int nID) {
    CWnd* p = PageItem(dlg, nPage, nID);
    return p && p->IsWindowEnabled();
}

int ComboSel(CDialog& dlg, int nPage, int nID) {
    CWnd* p = PageItem(dlg, nPage, nID);
    // -2 means no such control, as distinct from the -1 that GetCurSel gives when nothing is
    // selected.
    return p ? static_cast<CComboBox*>(p)->GetCurSel() : -2;
}

}  // namespace kw53test
