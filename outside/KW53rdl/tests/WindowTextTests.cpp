/*
 * Checks how a dialog's captions are replaced by texts from a language section and how
 * right-to-left layout is applied to its windows. The fixture registers a small template and fills
 * the shared text table, and a scripted driver stands in for the user. Each test queues its script
 * first, since DoModal returns only after the script has clicked a button.
 */
#include <gtest/gtest.h>

#include "KW53rdl/CManageWnd.h"
#include "KW53rdl/LangText.h"
#include "platform/dialog.h"
#include "platform/dialogtemplate.h"
#include "platform/modulestate.h"
#include "platform/scripted_driver.h"
#include "platform/winapi.h"
#include "platform/winstyle.h"

namespace {

constexpr UINT kDialog = 910;

const plat::DialogItem kItems[] = {
    {911, "Static", "CRDC_KNOWN", WS_VISIBLE, 5, 5, 80, 10},
    {912, "Static", "CRDC_UNKNOWN", WS_VISIBLE, 5, 20, 80, 10},
    {913, "Button", "Plain text", WS_VISIBLE | BS_PUSHBUTTON, 5, 35, 80, 14},
    {IDCANCEL, "Button", "CRDC_CANCEL", WS_VISIBLE | BS_PUSHBUTTON, 90, 35, 50, 14},
};
const plat::DialogTemplate kTemplate = {kDialog, "CRDD_TITLE", DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION, 0,
                                        0, 0, 150, 60, "MS Shell Dlg", 8, kItems};

// Changes its windows before the base OnInitDialog runs, when the controls already exist. With
// m_bRtl false the layout call gets a null window, so one class serves both tests.
class CKeyDlg : public CDialog {
public:
    CKeyDlg() : CDialog(kDialog) {}
    BOOL OnInitDialog() override {
        SetWinLangXmlTextAllChildren("TestLib", this);
        CManageWnd().ChangeLayOutRTLAllChildren(m_bRtl ? GetSafeHwnd() : nullptr);
        return CDialog::OnInitDialog();
    }
    bool m_bRtl = false;
};

class WindowText : public ::testing::Test {
protected:
    void SetUp() override {
        // Turns a failure reported by the driver into a failure of the running test.
        m_ui.SetFailureSink([](const CString& failure) { ADD_FAILURE() << failure.GetString(); });
        plat::RegisterDialogTemplate(&m_lib, kTemplate);
        CLangTextTable::Current().Clear();
        CLangTextTable::Current().SetText("TestLib", "CRDC_KNOWN", "Known text");
        CLangTextTable::Current().SetText("TestLib", "CRDC_CANCEL", "Cancel");
        // The key of item 912 has a text only in this other section, so finding it would mean the
        // lookup had left "TestLib".
        CLangTextTable::Current().SetText("Other", "CRDC_UNKNOWN", "other section");
    }
    void TearDown() override {
        // A scripted step that was never reached, such as a dialog that did not open, fails the
        // test here.
        EXPECT_TRUE(m_ui.VerifyAllUsed());
        CLangTextTable::Current().Clear();
    }
    AFX_MODULE_STATE m_lib{"TestLib"};
    plat::ScriptedDriver m_ui;
    // Declared after m_ui, so it is destroyed first and never holds a pointer to a dead driver.
    plat::ScopedUiDriver m_use{&m_ui};
};

TEST_F(WindowText, KeyCaptionsOfTheSectionAreReplacedOthersStay) {
    AFX_MANAGE_STATE(&m_lib);
    CKeyDlg dlg;
    m_ui.ExpectDialog(kDialog)
        .Run([](CDialog& d) {
            CString text;
            d.GetDlgItemText(911, text);
            EXPECT_EQ(text, CString("Known text"));
            d.GetDlgItemText(912, text);
            EXPECT_EQ(text, CString("CRDC_UNKNOWN")) << "a key without a text shows the key";
            d.GetDlgItemText(913, text);
            EXPECT_EQ(text, CString("Plain text"));
            d.GetWindowText(text);
            EXPECT_EQ(text, CString("CRDD_TITLE")) << "only the children";
        })
        .Click(IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(WindowText, RightToLeftLayoutReachesEveryChild) {
    AFX_MANAGE_STATE(&m_lib);
    CKeyDlg dlg;
    dlg.m_bRtl = true;
    m_ui.ExpectDialog(kDialog)
        .Run([](CDialog& d) {
            // Unlike the captions, the layout also changes the dialog itself.
            EXPECT_TRUE(GetWindowLongA(d.GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_LAYOUTRTL);
            for (int id : {911, 912, 913, IDCANCEL}) {
                EXPECT_TRUE(GetWindowLongA(d.GetDlgItem(id)->GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_LAYOUTRTL) << id;
            }
        })
        .Click(IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    CManageWnd().ChangeLayOutRTLAllChildren(reinterpret_cast<HWND>(0x1234));  // no window: nothing happens
}

}  // namespace
