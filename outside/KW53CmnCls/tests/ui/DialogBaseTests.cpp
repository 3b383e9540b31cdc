// The dialog bases, value lists and control helpers of the settings pages,
// on dialogs driven by the scripted driver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KW53CmnCls/CColorButton.h"
#include "KW53CmnCls/CDataListBase.h"
#include "KW53CmnCls/CNumEdit.h"
#include "KW53CmnCls/CPgmDialog.h"
#include "KW53CmnCls/CPgmHandle.h"
#include "KW53CmnCls/CmnClsControls.h"
#include "files/tempdir.h"
#include "platform/dc.h"
#include "platform/ddx.h"
#include "platform/dialogtemplate.h"
#include "platform/edit.h"
#include "platform/gdiobject.h"
#include "platform/modulestate.h"
#include "platform/paintlog.h"
#include "platform/scripted_driver.h"
#include "platform/tabctrl.h"
#include "platform/winstyle.h"

namespace {

constexpr UINT kDialogId = 910;
constexpr int kHelp = 20001, kRestore = 20004, kUpdate = 20002, kCancel = 20006, kEdit = 23501, kTab = 24049;

const plat::DialogItem kItems[] = {
    {kTab, "SysTabControl32", "Tab1", TCS_OWNERDRAWFIXED | TCS_FIXEDWIDTH | WS_VISIBLE | WS_TABSTOP, 0, 0, 300, 100},
    {kEdit, "Edit", "", WS_BORDER | WS_VISIBLE | WS_TABSTOP, 10, 110, 28, 12},
    {kHelp, "Button", "Help", BS_OWNERDRAW | WS_VISIBLE | WS_TABSTOP, 26, 130, 64, 18},
    {kRestore, "Button", "Restore", BS_PUSHBUTTON | WS_DISABLED, 101, 130, 64, 18},
    {kUpdate, "Button", "Update", BS_OWNERDRAW | WS_VISIBLE | WS_TABSTOP, 170, 130, 64, 18},
    {kCancel, "Button", "Cancel", BS_OWNERDRAW | WS_VISIBLE | WS_TABSTOP, 240, 130, 64, 18},
};
const plat::DialogTemplate kTemplate = {kDialogId, "Bases", DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                        0, 0, 0, 320, 160, "MS Shell Dlg", 8, kItems};

// Logs each hook as it runs and whether the window still exists, so a test can compare the order
// of events as a plain list. m_bAllowClose is the answer that ConfirmChanged gives.
class CBaseTestDlg : public CPgmDialog {
public:
    CBaseTestDlg() : CPgmDialog(kDialogId) {}

    CColorButton m_btnHelp, m_btnRestore, m_btnUpdate, m_btnCancel;
    CNumEdit m_edit;
    std::vector<std::string> m_events;
    BOOL m_bAllowClose = TRUE;

    void WindowClosing(int nResult) override {
        m_events.push_back("closing " + std::to_string(nResult) + (::IsWindow(m_hWnd) ? " (window)" : " (gone)"));
    }
    void WindowClosed(INT_PTR nResult) override {
        m_events.push_back("closed " + std::to_string(nResult) + (::IsWindow(m_hWnd) ? " (window)" : " (gone)"));
    }
    BOOL ConfirmChanged() override {
        m_events.push_back("confirm");
        return m_bAllowClose;
    }

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Control(pDX, kHelp, m_btnHelp);
        DDX_Control(pDX, kRestore, m_btnRestore);
        DDX_Control(pDX, kUpdate, m_btnUpdate);
        DDX_Control(pDX, kCancel, m_btnCancel);
        DDX_Control(pDX, kEdit, m_edit);
    }
};

// Registers the template in a module state of its own and lets the scripted driver act as the
// user. A test states the dialog and its steps before it calls DoModal, and TearDown fails if some
// were not used.
class DialogBases : public ::testing::Test {
protected:
    void SetUp() override {
        m_ui.SetFailureSink([](const CString& failure) { ADD_FAILURE() << failure.GetString(); });
        plat::RegisterDialogTemplate(&m_lib, kTemplate);
    }
    void TearDown() override { EXPECT_TRUE(m_ui.VerifyAllUsed()); }

    // GetWindowRect gives screen coordinates; after the conversion the results can be compared
    // with the client area.
    static CRect RectIn(CDialog& d, int nID) {
        CRect rc;
        d.GetDlgItem(nID)->GetWindowRect(&rc);
        d.ScreenToClient(&rc);
        return rc;
    }

    // The order matters: m_use and m_state refer to the members declared before them and have to
    // be destroyed first.
    plat::ScriptedDriver m_ui;
    plat::ScopedUiDriver m_use{&m_ui};
    AFX_MODULE_STATE m_lib{"KW53test"};
    AFX_MAINTAIN_STATE2 m_state{&m_lib};
};

// EndDialog(7) ends the dialog directly, so ConfirmChanged is not asked. Escape and the close box
// arrive at OnCancel, which asks first and then ends with IDCANCEL, the 2 in the events.
// WindowClosing still finds the window; WindowClosed runs after it is gone.
TEST_F(DialogBases, ClosingHooksComeOnceEachAroundTheWindowsEnd) {
    struct Case {
        const char* name;
        std::function<void(plat::DialogSteps&)> steps;
        INT_PTR nResult;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"ended by the dialog", [](plat::DialogSteps& s) { s.Run([](CDialog& d) { d.EndDialog(7); }); }, 7,
         {"closing 7 (window)", "closed 7 (gone)"}},
        {"escape asks ConfirmChanged", [](plat::DialogSteps& s) { s.PressKey(VK_ESCAPE); }, IDCANCEL,
         {"confirm", "closing 2 (window)", "closed 2 (gone)"}},
        {"close box", [](plat::DialogSteps& s) { s.CloseBox(); }, IDCANCEL,
         {"confirm", "closing 2 (window)", "closed 2 (gone)"}},
    };
    for (const Case& c : cases) {
        CBaseTestDlg dlg;
        c.steps(m_ui.ExpectDialog(kDialogId));
        EXPECT_EQ(dlg.DoModal(), c.nResult) << c.name;
        EXPECT_EQ(dlg.m_events, c.events) << c.name;
    }
}

// The first Escape logs a confirm and nothing else, since OnCancel returns before the base can end
// the dialog. Once the answer changes, the second attempt logs confirm again and then the two
// closing events.
TEST_F(DialogBases, ConfirmChangedCanKeepTheDialogOpen) {
    CBaseTestDlg dlg;
    dlg.m_bAllowClose = FALSE;
    m_ui.ExpectDialog(kDialogId)
        .PressKey(VK_ESCAPE)
        .Run([](CDialog& d) { EXPECT_TRUE(d.IsWindowVisible()); })
        .Run([&](CDialog& d) {
            dlg.m_bAllowClose = TRUE;
            // Posted, so the command is handled after this step has returned and not inside it.
            d.PostMessage(WM_COMMAND, IDCANCEL);
        });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_events, (std::vector<std::string>{"confirm", "confirm", "closing 2 (window)", "closed 2 (gone)"}));
}

// The template is registered in m_lib and is not found while another module state is current.
// DoModal then gives -1, and as no window ever existed, only WindowClosed is called.
TEST_F(DialogBases, MissingTemplateTellsOnlyTheEnd) {
    AFX_MODULE_STATE other("Other");
    AFX_MANAGE_STATE(&other);
    CBaseTestDlg dlg;
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_EQ(dlg.m_events, std::vector<std::string>{"closed -1 (gone)"});
}

TEST_F(DialogBases, PgmDialogBindsControlsAndCarriesTheHandle) {
    CBaseTestDlg dlg;
    CPgmHandle handle(nullptr);
    EXPECT_EQ(dlg.GetPgmHandle(), nullptr);
    dlg.SetPgmHandle(&handle);
    EXPECT_EQ(dlg.GetPgmHandle(), &handle);
    m_ui.ExpectDialog(kDialogId)
        .Run([&](CDialog&) {
            EXPECT_NE(dlg.m_edit.GetSafeHwnd(), nullptr) << "OnInitDialog bound the controls";
            EXPECT_NE(dlg.m_btnUpdate.GetSafeHwnd(), nullptr);
        })
        .Type(kEdit, "1a-2 3")
        .Run([](CDialog& d) {
            // CNumEdit::OnChar dropped the letter, the minus sign and the blank.
            CString s;
            d.GetDlgItemText(kEdit, s);
            EXPECT_EQ(std::string(s), "123") << "only digits are typed into a number edit";
        })
        .PressKey(VK_ESCAPE);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

// Adjust takes the parent, an edge, a slot, the number of slots and a shift in x and y. Edge 2
// counts slots from the left and edge 1 from the right, so the row reads Help, Restore, Update,
// Cancel. Slot 0 lies kMargin from its edge, and slot 1 follows after kGap.
TEST_F(DialogBases, AdjustMakesTwoPairsOfButtonsAtTheFoot) {
    CBaseTestDlg dlg;
    m_ui.ExpectDialog(kDialogId)
        .Run([&](CDialog& d) {
            ASSERT_TRUE(dlg.m_btnHelp.Adjust(&d, 2, 0, 2, 0, 0));
            ASSERT_TRUE(dlg.m_btnRestore.Adjust(&d, 2, 1, 2, 0, 0));
            ASSERT_TRUE(dlg.m_btnUpdate.Adjust(&d, 1, 1, 2, 0, 0));
            ASSERT_TRUE(dlg.m_btnCancel.Adjust(&d, 1, 0, 2, 0, 0));
            CRect client;
            d.GetClientRect(&client);
            const CRect help = RectIn(d, kHelp), restore = RectIn(d, kRestore);
            const CRect update = RectIn(d, kUpdate), cancel = RectIn(d, kCancel);
            EXPECT_EQ(help.left, CColorButton::kMargin);
            EXPECT_EQ(restore.left, help.right + CColorButton::kGap);
            EXPECT_EQ(cancel.right, client.right - CColorButton::kMargin);
            EXPECT_EQ(update.right, cancel.left - CColorButton::kGap);
            for (const CRect& rc : {help, restore, update, cancel}) {
                EXPECT_EQ(rc.bottom, client.bottom - CColorButton::kMargin);
                // The template width is in dialog units: 64 * 6 / 4 = 96 pixels with a base unit
                // of 6.
                EXPECT_EQ(rc.Width(), MulDiv(64, 6, 4)) << "a button keeps its size";
            }
            // The last two arguments shift the button from its slot, here 3 pixels right and 4 up.
            EXPECT_TRUE(dlg.m_btnHelp.Adjust(&d, 2, 0, 2, 3, -4));
            EXPECT_EQ(RectIn(d, kHelp).TopLeft(), CPoint(help.left + 3, help.top - 4));
            // Numbers that name no place move nothing.
            for (auto [anchor, slot, slots] : {std::tuple{0u, 0, 2}, {3u, 0, 2}, {1u, 2, 2}, {1u, -1, 2}, {2u, 0, 0}}) {
                // Edges 0 and 3 name no side, slots 2 and -1 lie outside two slots, and a count of
                // 0 leaves no slot at all.
                EXPECT_FALSE(dlg.m_btnUpdate.Adjust(&d, anchor, slot, slots, 0, 0)) << anchor << " " << slot;
            }
            EXPECT_EQ(RectIn(d, kUpdate), update);
            EXPECT_FALSE(dlg.m_btnUpdate.Adjust(nullptr, 1, 0, 2, 0, 0));
        })
        .PressKey(VK_ESCAPE);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(DialogBases, SetEditSizeSizesAndLimitsOnlyForAKnownWidth) {
    CBaseTestDlg dlg;
    m_ui.ExpectDialog(kDialogId)
        .Run([&](CDialog& d) {
            CWnd* edit = d.GetDlgItem(kEdit);
            const CRect before = RectIn(d, kEdit);
            const UINT limitBefore = static_cast<CEdit*>(edit)->GetLimitText();
            // Width 0 returns before anything is measured, even with the limit flag set.
            SetEditSize(nullptr, edit->GetSafeHwnd(), 1, 0, 1);
            EXPECT_EQ(RectIn(d, kEdit), before) << "width 0 changes nothing";
            EXPECT_EQ(static_cast<CEdit*>(edit)->GetLimitText(), limitBefore);

            // Makes room for 6 + 1 characters but limits the text to 6, as the extra one only
            // widens the box.
            SetEditSize(nullptr, edit->GetSafeHwnd(), 1, 6, 1);
            const CRect six = RectIn(d, kEdit);
            EXPECT_EQ(six.TopLeft(), before.TopLeft());
            EXPECT_EQ(six.Height(), before.Height());
            EXPECT_EQ(static_cast<CEdit*>(edit)->GetLimitText(), 6u);
            // Without the limit flag the box shrinks to 2 + 1 characters while the earlier limit
            // stays, so the eight digits typed below are cut to six.
            SetEditSize(nullptr, edit->GetSafeHwnd(), 1, 2, 0);
            EXPECT_LT(RectIn(d, kEdit).Width(), six.Width());
            EXPECT_EQ(static_cast<CEdit*>(edit)->GetLimitText(), 6u) << "no limit asked for";
        })
        .Type(kEdit, "12345678")
        .Run([](CDialog& d) {
            CString s;
            d.GetDlgItemText(kEdit, s);
            EXPECT_EQ(std::string(s), "123456");
        })
        .PressKey(VK_ESCAPE);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

// Of the three calls only the first passes the guards of TabCtrlDrawItem: the second has another
// control type, and the third gives a window that is not hwndItem. A single text in the log shows
// that those two painted none.
TEST_F(DialogBases, TabCtrlDrawItemPaintsTheTabsText) {
    CBaseTestDlg dlg;
    m_ui.ExpectDialog(kDialogId)
        .Run([&](CDialog& d) {
            auto* tab = static_cast<CTabCtrl*>(d.GetDlgItem(kTab));
            tab->InsertItem(0, "Operation");
            tab->InsertItem(1, "Display");
            CClientDC dc(tab);
            DRAWITEMSTRUCT di{ODT_TAB, kTab, 1, ODA_DRAWENTIRE, 0, tab->GetSafeHwnd(), dc.GetSafeHdc(), {0, 0, 96, 20}, 0};
            TabCtrlDrawItem(tab, &di);
            DRAWITEMSTRUCT other = di;
            other.CtlType = ODT_BUTTON;
            TabCtrlDrawItem(tab, &other);
            TabCtrlDrawItem(d.GetDlgItem(kEdit), &di);  // another window's draw data
            int texts = 0;
            for (const plat::PaintOp& op : plat::GetPaintLog(tab->GetSafeHwnd())) {
                if (op.kind == plat::PaintKind::Text) {
                    ++texts;
                    EXPECT_EQ(std::string(op.strText), "Display");
                }
            }
            EXPECT_EQ(texts, 1);
        })
        .PressKey(VK_ESCAPE);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

const DWORD kOnOff[] = {1, 0};
const DWORD kOffOn[] = {0, 1};
const DWORD kOne[] = {5};
const tagINITDATA kLists[] = {{kOnOff, 2}, {kOffOn, 2}, {kOne, 1}};

// Four lists over a table of three entries leave list 3 empty. A wrong list or index gives 0 from
// GetData, which can also be a stored value, so GetDataCount is what tells the two apart.
TEST(DataListBase, ListsStartFromTheTableAndNeverReadPastTheirEnd) {
    CDataListBase lists(4, kLists, 3);
    struct Case {
        int nList, nIndex;
        DWORD dwValue;
    };
    for (const Case& c : {Case{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {1, 1, 1}, {2, 0, 5}, {2, 1, 0}, {0, -1, 0}, {0, 2, 0},
                          {3, 0, 0}, {15, 0, 0}, {-1, 0, 0}}) {
        EXPECT_EQ(lists.GetData(c.nList, c.nIndex), c.dwValue) << c.nList << "/" << c.nIndex;
    }
    EXPECT_EQ(lists.GetDataCount(0), 2);
    EXPECT_EQ(lists.GetDataCount(2), 1);
    EXPECT_EQ(lists.GetDataCount(3), 0);
    EXPECT_EQ(lists.GetDataCount(15), 0);
    // The search goes by value and gives the first index that matches: in {1, 0} the value 1 is at
    // 0. A result of -1 means no such value or no such list.
    EXPECT_EQ(lists.GetDataItemIndex(0, 1), 0);
    EXPECT_EQ(lists.GetDataItemIndex(0, 0), 1);
    EXPECT_EQ(lists.GetDataItemIndex(1, 7), -1);
    EXPECT_EQ(lists.GetDataItemIndex(15, 0), -1);
    EXPECT_EQ(lists.GetPGMItemValueData(0, 3, 1), 0) << "no handle: the list stays";
}

// Refuses new values for list 1 only: the comparison gives 1 there, and a nonzero result makes
// GetPGMItemValueData put the initial values back.
class CRefusingLists : public CDataListBase {
public:
    CRefusingLists() : CDataListBase(3, kLists, 3) {}
    int OnDataChanged(int nList) override { return nList == 1; }
};

TEST(DataListBase, DefinitionValuesReplaceAListUnlessRefused) {
    plat::test::TempDir dir;
    // Item 3.1 gives 7 and 9, item 3.2 the single value 4, and item 3.3 none. No program file is
    // written, as the value lists come from the definition.
    dir.Write("M.ini",
              "[Model]\r\nName = M\r\n[ProgramFiles]\r\nList = 3\r\n[FILE003]\r\nTitle = S\r\n"
              "Field1 = 301, 4, data\r\n[Items]\r\n3.1 = 1, 301, 0, 1, hex, 1, 7/9\r\n"
              "3.2 = 1, 301, 1, 1, hex, 1, 4\r\n3.3 = 1, 301, 2, 1, hex, 1\r\n");
    CPgmHandle handle(nullptr);
    ASSERT_NE(handle.SetIniFilePath(dir.File("M.ini").c_str()), 0) << handle.GetErrorText();
    CRefusingLists lists;
    lists.SetPgmHandle(&handle);
    EXPECT_EQ(lists.GetPGMItemValueData(0, 3, 1), 1);
    EXPECT_EQ(lists.GetData(0, 0), 7u);
    EXPECT_EQ(lists.GetData(0, 1), 9u);
    EXPECT_EQ(lists.GetPGMItemValueData(2, 3, 2), 1);
    EXPECT_EQ(lists.GetDataCount(2), 1) << "a definition may give a single value";
    EXPECT_EQ(lists.GetData(2, 1), 0u);
    EXPECT_EQ(lists.GetPGMItemValueData(1, 3, 1), 0) << "refused by OnDataChanged";
    // List 1 held 7 and 9 while OnDataChanged ran and is now back at 0 and 1.
    EXPECT_EQ(lists.GetData(1, 1), 1u);
    EXPECT_EQ(lists.GetPGMItemValueData(1, 3, 3), 0) << "no values in the definition";
    EXPECT_EQ(lists.GetPGMItemValueData(1, 3, 9), 0) << "no such item";
    EXPECT_EQ(lists.GetPGMItemValueData(5, 3, 1), 0) << "no such list";
    // The failed calls did not empty the list: without values the method returns before it
    // assigns, and list 5 fails the range check before the handle is asked.
    EXPECT_EQ(lists.GetDataCount(1), 2);
}

}  // namespace
