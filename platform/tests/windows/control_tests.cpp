// Controls in running dialogs: the list view, the tab control, the edit.

#include <gtest/gtest.h>

#include "test_dialogs.h"
#include "windows/scripted_ui.h"

namespace {

using namespace testdlg;

class ControlTest : public plat::testkit::ScriptedUiTest {
protected:
    // Keeps the test module's state current for the whole test, because the dialog templates are
    // looked up through the current module state.
    AFX_MAINTAIN_STATE2 m_state{&TestModule()};
};

// The script is only queued here and plays inside DoModal. The lambdas hold dlg by reference and
// look at it while its window exists; the checks after DoModal read what the members kept once the
// window is gone.
TEST_F(ControlTest, ListKeepsOneSelectionAndDoubleClickNamesTheItemHit) {
    CListDlg dlg;
    Ui().ExpectDialog(IDD_LIST)
        .SelectItem(16003, 0)
        .SelectItem(16003, 2)
        .Run([&](CDialog&) {
            // The click on item 2 has replaced the selection of item 0 instead of adding to it.
            EXPECT_EQ(dlg.m_List.GetSelectedCount(), 1u);
            POSITION pos = dlg.m_List.GetFirstSelectedItemPosition();
            // GetNextSelectedItem returns the item at pos and moves pos on, so a null pos
            // afterwards means that item 2 was the last one selected.
            EXPECT_EQ(dlg.m_List.GetNextSelectedItem(pos), 2);
            EXPECT_EQ(pos, nullptr);
            EXPECT_EQ(dlg.m_List.GetItemText(2, 1), "Data integration format");
        })
        // The empty area below the items: nothing is selected any more and
        // the dialog says so and stays open.
        .DoubleClickItem(16003, -1)
        .Run([&](CDialog& d) {
            // The handler gets -1 when the double click hits no item.
            EXPECT_EQ(dlg.m_doubleClicks, std::vector<int>{-1});
            EXPECT_TRUE(d.IsWindowVisible());
        })
        .DoubleClickItem(16003, 1);
    // The box comes up in the middle of the script, at the double click on the empty area, so it
    // has to be expected before DoModal starts.
    Ui().ExpectMessageBox(IDOK).WithText("Nothing is selected").WithType(MB_ICONEXCLAMATION | MB_SETFOREGROUND);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_doubleClicks, (std::vector<int>{-1, 1}));
    EXPECT_EQ(dlg.m_nPicked, 36);
}

TEST_F(ControlTest, ListWithoutFullRowSelectionCannotBeClickedBesideItsHiddenColumn) {
    CListDlg dlg;
    // Has to be set before DoModal, which creates the window and the list.
    dlg.m_bFullRow = FALSE;
    // The scripted click on item 1 leaves the selection empty, so the next step selects the item
    // in code. Only then does Enter in the list have an item to accept and end the dialog with
    // IDOK.
    Ui().ExpectDialog(IDD_LIST)
        .SelectItem(16003, 1)
        .Run([&](CDialog&) { EXPECT_EQ(dlg.m_List.GetSelectedCount(), 0u); })
        .Run([&](CDialog&) { dlg.m_List.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED); })
        .Focus(16003)
        .PressKey(VK_RETURN);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_List.m_hWnd, nullptr);
}

// The page rectangle follows from a dialog font with base units of 6 by 13 pixels: 450 * 6 / 4 =
// 675 and 263 * 13 / 8 = 427 after rounding. The display area loses 4 pixels on the left, right
// and bottom and 24 at the top, where the tabs are.
TEST_F(ControlTest, TabControlNotifiesTheUsersPicksAndAdjustsRectangles) {
    CTabsDlg dlg;
    Ui().ExpectDialog(IDD_TABS)
        .Run([&](CDialog& d) {
            // The tab control covers 450 x 263 dialog units at the origin.
            EXPECT_EQ(dlg.m_rcPage, CRect(4, 24, 675 - 4, 427 - 4));
            auto* pTab = static_cast<CTabCtrl*>(d.GetDlgItem(24049));
            CRect rc = dlg.m_rcPage;
            // TRUE goes the other way, from a display area to the control around it, so it has to
            // undo the page rectangle exactly: 4, 24, 671, 423 becomes 0, 0, 675, 427.
            pTab->AdjustRect(TRUE, &rc);
            EXPECT_EQ(rc, CRect(0, 0, 675, 427));
            CRect rcPage;
            dlg.m_page1.GetWindowRect(&rcPage);
            // GetWindowRect gives screen coordinates, while m_rcPage is relative to the dialog's
            // client area.
            d.ScreenToClient(&rcPage);
            EXPECT_EQ(rcPage, dlg.m_rcPage);
            // Owner-drawn tabs were painted through the window, the first one
            // as selected.
            ASSERT_GE(dlg.m_tabs.size(), 3u);
            // Each entry pairs a tab index with its item state. The first is compared whole, so no
            // state but the selected one may be set.
            EXPECT_EQ(dlg.m_tabs[0], std::make_pair(0, static_cast<UINT>(ODS_SELECTED)));
            EXPECT_EQ(dlg.m_tabs[1].first, 1);
            EXPECT_EQ(dlg.m_tabs[1].second & ODS_SELECTED, 0u);
        })
        .PickTab(24049, 1)
        .Run([&](CDialog& d) {
            EXPECT_EQ(dlg.m_selChanges, std::vector<int>{1});
            EXPECT_TRUE(dlg.m_page2.IsWindowVisible());
            EXPECT_FALSE(dlg.m_page1.IsWindowVisible());
            // Moves the selection from code; the next step checks that m_selChanges did not grow.
            static_cast<CTabCtrl*>(d.GetDlgItem(24049))->SetCurSel(2);
        })
        .Run([&](CDialog&) { EXPECT_EQ(dlg.m_selChanges, std::vector<int>{1}) << "SetCurSel notified"; })
        .PickTab(24049, 0)
        .PressKey(VK_RIGHT)
        .CloseBox();
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // The user's picks only: tab 1, tab 0, then the right arrow from 0 to 1. The 2 set from code
    // is missing.
    EXPECT_EQ(dlg.m_selChanges, (std::vector<int>{1, 0, 1}));
}

TEST_F(ControlTest, NumberEditTakesDigitsOnlyUpToItsLimit) {
    CChoiceDlg dlg;
    Ui().ExpectDialog(IDD_CHOICE)
        .Type(5010, "12a3")
        .Run([](CDialog& d) {
            CString s;
            d.GetDlgItemText(5010, s);
            EXPECT_EQ(s, "123");
            // Set after the first typing, so the limit of 4 applies to the second text alone.
            static_cast<CEdit*>(d.GetDlgItem(5010))->LimitText(4);
        })
        // Typing replaces the whole text, and stops at the limit.
        .Type(5010, "98765")
        .TypeKeys("\b0")
        .Run([](CDialog& d) {
            CString s;
            d.GetDlgItemText(5010, s);
            // 98765 is cut off at 9876, the backspace leaves 987, and the 0 makes 9870. TypeKeys
            // goes on in the focused edit without replacing its text.
            EXPECT_EQ(s, "9870");
            EXPECT_EQ(d.GetDlgItemInt(5010), 9870u);
        })
        .Click(1035);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Sent for the 5 of 98765, the one digit that found the edit full.
    EXPECT_EQ(dlg.Count(5010, EN_MAXTEXT), 1);
    // The edit keeps the focus through all the typing and loses it once, to the click on 1035.
    EXPECT_EQ(dlg.Count(5010, EN_SETFOCUS), 1);
    EXPECT_EQ(dlg.Count(5010, EN_KILLFOCUS), 1);
    // 1, 2, 3; the replacing 9 and 8, 7, 6; the backspace and the 0.
    EXPECT_EQ(dlg.Count(5010, EN_CHANGE), 9);
}

TEST_F(ControlTest, ComboBoxChangesOnlyForTheUser) {
    CTabsDlg dlg;
    Ui().ExpectDialog(IDD_TABS)
        .Run([&](CDialog&) {
            // The combo box is a child of the page, not of the dialog, so it is looked up through
            // m_page1.
            auto* pCombo = static_cast<CComboBox*>(dlg.m_page1.GetDlgItem(24039));
            EXPECT_EQ(pCombo->GetCount(), 3);
            EXPECT_EQ(pCombo->GetCurSel(), 0);
            pCombo->SetCurSel(1);
            CString s;
            pCombo->GetWindowText(s);
            EXPECT_EQ(s, "Daily");
        })
        .PickComboItem(24039, 2)
        .PressKey(VK_UP)
        .CloseBox();
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // The 1 set by SetCurSel is not recorded. The user's pick of 2 is, and so is the up arrow,
    // which goes from 2 back to 1.
    EXPECT_EQ(dlg.m_page1.m_cutOffChanges, (std::vector<int>{2, 1}));
}

}  // namespace
