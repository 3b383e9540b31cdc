/*
 * Checks the message box helpers, the text helpers and the painting of a colour button. A scripted
 * driver takes the user's place: a test first states which box or dialog it expects and how that
 * is answered, then makes the call that opens it. A mismatch reaches the failure sink as a test
 * failure, and TearDown fails if an expectation was left unused.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "KW53CmnCls/CColorBtn.h"
#include "KW53CmnCls/CmnClsMessageBox.h"
#include "platform/ddx.h"
#include "platform/dialog.h"
#include "platform/dialogtemplate.h"
#include "platform/modulestate.h"
#include "platform/paintlog.h"
#include "platform/scripted_driver.h"
#include "platform/winapp.h"
#include "platform/winstyle.h"

namespace {

class CmnClsUi : public ::testing::Test {
protected:
    void SetUp() override {
        m_ui.SetFailureSink([](const CString& failure) { ADD_FAILURE() << failure.GetString(); });
    }
    void TearDown() override { EXPECT_TRUE(m_ui.VerifyAllUsed()); }
    plat::ScriptedDriver m_ui;
    // Holds the address of m_ui, so it has to be declared after it and is destroyed first.
    plat::ScopedUiDriver m_use{&m_ui};
};

TEST_F(CmnClsUi, MessageBoxesCarryTheirCaptionOrTheApplicationName) {
    m_ui.ExpectMessageBox(IDYES).WithText("Replace the file?").WithCaption("Save").WithType(0x24);
    EXPECT_EQ(CmnClsMessageBox(nullptr, "Replace the file?", "Save", 0x24), IDYES);

    // The module state must be current before the CWinApp is built, because the application
    // registers itself there and CmnClsMessageBoxEx finds it through AfxGetApp.
    AFX_MODULE_STATE lib("KW53test");
    AFX_MANAGE_STATE(&lib);
    CWinApp app;
    CWinApp::ReplaceName(app.m_pszAppName, "General settings");
    m_ui.ExpectMessageBox(IDOK).WithText("Stored.").WithCaption("General settings").WithType(0x30);
    EXPECT_EQ(CmnClsMessageBoxEx(nullptr, "Stored.", 0x30), IDOK);
}

TEST(CmnClsText, DeleteSpaceAndFixedFontAndFilter) {
    struct Case {
        const char* in;
        const char* out;
    };
    for (const Case& c : {Case{"  A B  C ", "ABC"}, Case{"", ""}, Case{"   ", ""}, Case{"ABC", "ABC"}}) {
        char buf[32];
        std::strcpy(buf, c.in);
        DeleteSpace(buf);
        EXPECT_STREQ(buf, c.out) << '"' << c.in << '"';
    }
    DeleteSpace(nullptr);
    EXPECT_FALSE(GetFixPitchFontName().IsEmpty());
    // A LOGFONT face name has room for 32 characters, one of them the terminator.
    EXPECT_LE(GetFixPitchFontName().GetLength(), 31);
    EXPECT_NE(GetFilterCrp().Find("*.crp"), -1);
}

constexpr UINT kDialogId = 900;
constexpr UINT kButtonId = 901;

const plat::DialogItem kItems[] = {
    {kButtonId, "Button", "Colour", WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, 10, 10, 60, 16},
    {IDCANCEL, "Button", "Cancel", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 80, 10, 60, 16},
};
const plat::DialogTemplate kTemplate = {kDialogId, "Colours", DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                        0, 0, 0, 150, 40, "MS Shell Dlg", 8, kItems};

class CColourDlg : public CDialog {
public:
    CColourDlg() : CDialog(kDialogId) {}
    CColorBtn m_btn;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, kButtonId, m_btn); }
    BOOL OnInitDialog() override {
        // The base call runs DoDataExchange, which binds m_btn to its window.
        CDialog::OnInitDialog();
        m_btn.m_clrFace = RGB(191, 201, 255);
        return TRUE;
    }
};

TEST_F(CmnClsUi, ColourButtonPaintsItsFaceAndCaption) {
    AFX_MODULE_STATE lib("KW53test");
    plat::RegisterDialogTemplate(&lib, kTemplate);
    AFX_MANAGE_STATE(&lib);
    CColourDlg dlg;
    m_ui.ExpectDialog(kDialogId)
        .Run(
            [](CDialog& d) {
                CWnd* btn = d.GetDlgItem(kButtonId);
                ASSERT_NE(btn, nullptr);
                btn->Invalidate();
                // Forces the paint at once, so that the log is filled before it is read.
                btn->UpdateWindow();
                bool face = false;
                bool caption = false;
                for (const plat::PaintOp& op : plat::GetPaintLog(btn->GetSafeHwnd())) {
                    // A COLORREF keeps red in the low byte, so RGB(191, 201, 255) is 0xFFC9BF. The
                    // flags are or-ed because the log may hold other operations too.
                    face |= op.kind == plat::PaintKind::Fill && op.clr == 0xFFC9BF;
                    caption |= op.kind == plat::PaintKind::Text && op.strText == "Colour";
                }
                EXPECT_TRUE(face) << "the face is painted in the dialog's colour";
                EXPECT_TRUE(caption);
            },
            "check the paint")
        .Click(IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

}  // namespace
