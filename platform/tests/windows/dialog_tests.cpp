// Modal and modeless dialogs driven through the scripted driver: keyboard
// handling, radio groups, disabled controls, templates by module state,
// posted messages, child pages, help.

#include <gtest/gtest.h>

#include "test_dialogs.h"
#include "windows/scripted_ui.h"

namespace {

using namespace testdlg;

// Runs each test under the test module's state, held for the life of the fixture. The dialog
// templates are found through that state, so without it DoModal would return -1.
class DialogTest : public plat::testkit::ScriptedUiTest {
protected:
    AFX_MAINTAIN_STATE2 m_state{&TestModule()};
};

BOOL Checked(CDialog& dlg, int nID) {
    return dlg.IsDlgButtonChecked(nID) == BST_CHECKED;
}

// Gives 0 when no window has the focus, so that a comparison fails instead of using a null
// pointer.
int FocusID() {
    CWnd* p = CWnd::GetFocus();
    return p ? p->GetDlgCtrlID() : 0;
}

TEST_F(DialogTest, EnterOnAButtonIsThatButtonsCommandFromPreTranslateMessage) {
    CChoiceDlg dlg;
    // Steps are queued before DoModal and played while it runs. Choosing 5005 is what makes
    // m_nReadAll come back as 0, here and in the tests below.
    Ui().ExpectDialog(IDD_CHOICE).Click(5005).Focus(5000).PressKey(VK_RETURN);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(dlg.m_bEnterHandled);
    EXPECT_EQ(dlg.m_nReadAll, 0);
    EXPECT_EQ(dlg.Count(5000, BN_CLICKED), 1);
}

TEST_F(DialogTest, SpaceOnAButtonClicksIt) {
    CChoiceDlg dlg;
    Ui().ExpectDialog(IDD_CHOICE).Focus(5005).PressKey(VK_SPACE).Focus(5000).PressKey(VK_SPACE);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nReadAll, 0) << "Space did not check the radio button";
    // Only Enter goes through the dialog's own key filter; Space reaches the button in the normal
    // way.
    EXPECT_FALSE(dlg.m_bEnterHandled);
}

TEST_F(DialogTest, EnterOnARadioButtonIsConsumedAndDoesNothing) {
    CChoiceDlg dlg;
    Ui().ExpectDialog(IDD_CHOICE)
        .Focus(5004)
        .PressKey(VK_RETURN)
        .Run([](CDialog& d) {
            EXPECT_TRUE(::IsWindowVisible(d.m_hWnd)) << "the dialog closed";
            EXPECT_TRUE(Checked(d, 5004));
            EXPECT_EQ(FocusID(), 5004);
        })
        .Click(1035);
    // The IDCANCEL comes from the click on 1035, which many tests here use to end the dialog. The
    // zero counts below show that Enter set off neither the default command nor the button 5000.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(dlg.m_bEnterHandled);
    EXPECT_EQ(dlg.Count(IDOK, BN_CLICKED), 0);
    EXPECT_EQ(dlg.Count(5000, BN_CLICKED), 0);
}

// One key pressed with the focus on one control. With bStaysOpen set, the key does not end the
// dialog, and nResult is what the Escape added after it gives.
struct KeyCase {
    int nFocus;
    UINT nKey;
    INT_PTR nResult;
    BOOL bStaysOpen;
};

// Uses WithParamInterface because TestWithParam would bring in a second testing::Test base beside
// the one DialogTest has.
class DialogManagerKeys : public DialogTest, public ::testing::WithParamInterface<KeyCase> {};

// Without a filter of its own the dialog manager decides: Enter is the
// default command (IDOK), Escape is IDCANCEL, Enter on a push button is that
// button's command (which this dialog does not handle; Escape ends it).
TEST_P(DialogManagerKeys, GiveTheStandardCommands) {
    // A plain CDialog has no PreTranslateMessage filter of its own, unlike CChoiceDlg, so the
    // standard key handling is what gets tested.
    CDialog dlg(IDD_CHOICE);
    const KeyCase& c = GetParam();
    plat::DialogSteps& steps = Ui().ExpectDialog(IDD_CHOICE).Focus(c.nFocus).PressKey(c.nKey);
    // Without this the dialog would have no step left to end it.
    if (c.bStaysOpen) steps.PressKey(VK_ESCAPE);
    EXPECT_EQ(dlg.DoModal(), c.nResult);
}

INSTANTIATE_TEST_SUITE_P(Cases, DialogManagerKeys,
                         ::testing::Values(KeyCase{5004, VK_RETURN, IDOK, FALSE},
                                           KeyCase{5010, VK_ESCAPE, IDCANCEL, FALSE},
                                           KeyCase{5000, VK_RETURN, IDCANCEL, TRUE}));

// The buttons 5004 and 5005 form one group, 5006 and 5008 the next. Checking one clears its
// neighbour and must not touch the other group.
TEST_F(DialogTest, AutomaticRadioButtonsCheckOnlyWithinTheirGroup) {
    CChoiceDlg dlg;
    Ui().ExpectDialog(IDD_CHOICE)
        .Click(5005)
        .Run([](CDialog& d) {
            EXPECT_TRUE(Checked(d, 5005));
            EXPECT_FALSE(Checked(d, 5004));
            EXPECT_TRUE(Checked(d, 5006)) << "the other group changed";
        })
        .Click(5008)
        .Run([](CDialog& d) {
            EXPECT_TRUE(Checked(d, 5008));
            EXPECT_FALSE(Checked(d, 5006));
            EXPECT_TRUE(Checked(d, 5005)) << "the first group changed";
        })
        .Click(1035);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.Count(5005, BN_CLICKED), 1);
    EXPECT_EQ(dlg.Count(5008, BN_CLICKED), 1);
}

// The first group has two buttons, so Down goes from 5004 to 5005 and then wraps to 5004, and Up
// wraps back to 5005. Shift+Tab later returns to 5005 because it is the checked button, not
// because of its place in the group.
TEST_F(DialogTest, ArrowKeysMoveInsideTheGroupCheckingAndWrapping) {
    CChoiceDlg dlg;
    Ui().ExpectDialog(IDD_CHOICE)
        .Focus(5004)
        .PressKey(VK_DOWN)
        .Run([](CDialog& d) {
            EXPECT_EQ(FocusID(), 5005);
            EXPECT_TRUE(Checked(d, 5005));
            EXPECT_FALSE(Checked(d, 5004));
        })
        .PressKey(VK_DOWN)
        .Run([](CDialog& d) {
            EXPECT_EQ(FocusID(), 5004) << "the group did not wrap";
            EXPECT_TRUE(Checked(d, 5004));
        })
        .PressKey(VK_UP)
        .Run([](CDialog&) { EXPECT_EQ(FocusID(), 5005); })
        // Tab leaves the group for the checked button of the next one.
        .PressKey(VK_TAB)
        .Run([](CDialog& d) {
            EXPECT_EQ(FocusID(), 5006);
            EXPECT_TRUE(Checked(d, 5005)) << "Tab changed the choice";
        })
        .PressKey(VK_TAB, plat::KeyShift)
        .Run([](CDialog&) { EXPECT_EQ(FocusID(), 5005); })
        .Click(1035);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(DialogTest, DisabledControlsTakeNoInput) {
    CChoiceDlg dlg;
    Ui().ExpectDialog(IDD_CHOICE)
        .Run([](CDialog& d) {
            // Done as the first step because the controls exist only once the dialog has been
            // created.
            for (int nID : {5010, 5005, 5000}) d.GetDlgItem(nID)->EnableWindow(FALSE);
        })
        .Type(5010, "12")
        .Click(5005)
        .Click(5000)
        .Focus(5004)
        .PressKey(VK_DOWN)
        .Run([&](CDialog& d) {
            CString s;
            d.GetDlgItemText(5010, s);
            EXPECT_EQ(s, "");
            EXPECT_FALSE(Checked(d, 5005));
            // The only other button in this group is 5005, which is disabled, so Down has nowhere
            // to go and both the check and the focus stay on 5004.
            EXPECT_TRUE(Checked(d, 5004)) << "the arrow key reached the disabled radio button";
            EXPECT_EQ(FocusID(), 5004);
        })
        .Click(1035);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.Count(5000, BN_CLICKED), 0);
    EXPECT_EQ(dlg.Count(5005, BN_CLICKED), 0);
    // The typed text must not even give notifications: neither a change nor a focus message may
    // reach the dialog.
    EXPECT_EQ(dlg.Count(5010, EN_CHANGE), 0);
    EXPECT_EQ(dlg.Count(5010, EN_SETFOCUS), 0);
}

TEST_F(DialogTest, TemplatesAreFoundOnlyWhileTheirModuleStateIsCurrent) {
    {
        // The macro restores the previous module state at the end of the enclosing block, which is
        // why each of the two cases has its own braces.
        AFX_MANAGE_STATE(&OtherModule());
        CChoiceDlg dlg;
        // DoModal gives -1 when the dialog cannot be created. No dialog is announced to the
        // driver, as none may appear.
        EXPECT_EQ(dlg.DoModal(), -1);
        CDialog page;
        EXPECT_FALSE(page.Create(IDD_CHOICE));
    }
    {
        AFX_MANAGE_STATE(AfxGetAppModuleState());
        CChoiceDlg dlg;
        EXPECT_EQ(dlg.DoModal(), -1) << "the process's state has no such template";
    }
    CChoiceDlg dlg;
    Ui().ExpectDialog(IDD_CHOICE).Click(1035);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(DialogTest, CloseBoxAndEscapeCancel) {
    for (bool bCloseBox : {true, false}) {
        CChoiceDlg dlg;
        plat::DialogSteps& steps = Ui().ExpectDialog(IDD_CHOICE);
        if (bCloseBox) {
            steps.CloseBox();
        } else {
            steps.PressKey(VK_ESCAPE);
        }
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        // Both ways out arrive as one IDCANCEL command, so an override of the cancel handling sees
        // either of them.
        EXPECT_EQ(dlg.Count(IDCANCEL, BN_CLICKED), 1);
    }
}

TEST_F(DialogTest, PostedMessagesAreHandledInOrderInsideTheModalLoop) {
    CChoiceDlg dlg;
    Ui().ExpectDialog(IDD_CHOICE)
        .Run([](CDialog& d) {
            // Posting only queues the messages, so the result is looked at in the next step. The
            // steps post 1, 2 and 3; the 4 expected after them has to come from the dialog itself.
            for (WPARAM n : {1, 2, 3}) d.PostMessage(WM_APP, n);
        })
        .Run([&](CDialog&) { EXPECT_EQ(dlg.m_appMessages, (std::vector<WPARAM>{1, 2, 3, 4})); })
        // A posted IDOK ends the dialog through OnOK.
        .Run([](CDialog& d) { d.PostMessage(WM_COMMAND, IDOK); });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(DialogTest, ChildPageLivesInsideTheModalDialogAndPostsItsCommandsUp) {
    CTabsDlg dlg;
    Ui().ExpectDialog(IDD_TABS)
        .Run([&](CDialog& d) {
            // The driver announces only the outer dialog. The page is a child window inside it,
            // yet the steps reach its controls by their IDs.
            EXPECT_EQ(dlg.m_page1.GetParent(), &d);
            EXPECT_TRUE(dlg.m_page1.IsWindowVisible());
            EXPECT_FALSE(dlg.m_page2.IsWindowVisible());
            EXPECT_EQ(CWnd::GetFocus(), dlg.m_page1.GetDlgItem(23501));
        })
        .Type(23501, "7")
        .PressKey(VK_TAB)
        .Run([&](CDialog&) {
            CString s;
            dlg.m_page1.GetDlgItemText(23501, s);
            // Tab took the focus from 23501 to 23504, and on losing it the page filled the typed
            // "7" up to six digits.
            EXPECT_EQ(s, "000007") << "the page did not see the edit lose the focus";
            EXPECT_EQ(CWnd::GetFocus(), dlg.m_page1.GetDlgItem(23504));
        })
        .PickComboItem(24039, 2)
        .Run([&](CDialog&) { EXPECT_EQ(dlg.m_page1.m_cutOffChanges, std::vector<int>{2}); })
        // Enter in the page is the page's OK, which posts IDOK to the window.
        .PressKey(VK_RETURN);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_page1.m_hWnd, nullptr) << "the page went with its parent";
}

TEST_F(DialogTest, F1ReachesTheHelpOfTheTopLevelWindow) {
    CTabsDlg tabs;
    Ui().ExpectDialog(IDD_TABS).PressKey(VK_F1).CloseBox();
    EXPECT_EQ(tabs.DoModal(), IDCANCEL);
    // The focus starts inside the child page, but the help request is answered by the outer
    // dialog, with the ID of its template added to the resource base.
    EXPECT_EQ(tabs.m_help, std::vector<DWORD_PTR>{HID_BASE_RESOURCE + IDD_TABS});

    // Without an override the application's help, and so the driver, gets it.
    CChoiceDlg choice;
    Ui().ExpectDialog(IDD_CHOICE).Focus(5004).PressKey(VK_F1).Click(1035);
    EXPECT_EQ(choice.DoModal(), IDCANCEL);
    // One request in all: the first dialog answered its own F1, so only the second one's reached
    // the driver.
    ASSERT_EQ(Ui().GetHelpRequests().size(), 1u);
    EXPECT_EQ(Ui().GetHelpRequests()[0].dwData, HID_BASE_RESOURCE + IDD_CHOICE);
}

TEST_F(DialogTest, MinimisedDialogPaintsThroughItsOwnPaintHandler) {
    CChoiceDlg dlg;
    Ui().ExpectDialog(IDD_CHOICE)
        .Run([](CDialog& d) { d.PostMessage(WM_SYSCOMMAND, SC_MINIMIZE); })
        .Run([&](CDialog& d) {
            ASSERT_TRUE(d.IsIconic());
            std::vector<plat::PaintOp> log = plat::GetPaintLog(d);
            ASSERT_FALSE(log.empty());
            EXPECT_EQ(log.front().kind, plat::PaintKind::Fill) << "the icon background was not erased";
            EXPECT_EQ(log.back().kind, plat::PaintKind::Icon);
            EXPECT_EQ(log.back().hIcon, dlg.m_hIcon);
            // Centres a 32 pixel icon in an area of 300 by 200: (300 - 32 + 1) / 2 = 134 and (200
            // - 32 + 1) / 2 = 84, both rounded down.
            EXPECT_EQ(log.back().rc.TopLeft(), CPoint((300 - 32 + 1) / 2, (200 - 32 + 1) / 2));
            EXPECT_EQ(reinterpret_cast<HICON>(d.SendMessage(WM_QUERYDRAGICON)), dlg.m_hIcon);
            // Posted, so the restore is carried out after this step returns, and the next step
            // checks its effect.
            d.PostMessage(WM_SYSCOMMAND, SC_RESTORE);
        })
        .Run([](CDialog& d) { EXPECT_FALSE(d.IsIconic()); })
        .Click(1035);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(DialogTest, OwnerIsDisabledWhileTheDialogRunsAndTheDialogSitsOverIt) {
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "Host", WS_POPUP | WS_VISIBLE | WS_CAPTION, CRect(100, 100, 900, 700),
                               nullptr, 0));
    CChoiceDlg dlg;
    // The owner is set directly because the dialog is built without a parent; DoModal reads this
    // member when it creates the window.
    dlg.m_pParentWnd = &owner;
    Ui().ExpectDialog(IDD_CHOICE)
        .Run([&](CDialog& d) {
            EXPECT_FALSE(owner.IsWindowEnabled());
            EXPECT_EQ(d.GetParent(), &owner) << "a popup's parent is its owner";
            CRect rc;
            d.GetWindowRect(&rc);
            // The owner's corner is at 100, 100. A border of 3 and a caption of 23 put its client
            // area at 103, 126.
            EXPECT_EQ(rc.TopLeft(), CPoint(100 + 3, 100 + 3 + 23)) << "the template's 0, 0 is the owner's client origin";
            d.CenterWindow();
            d.GetWindowRect(&rc);
            // The owner spans 100 to 900 and 100 to 700, so its middle is 500, 400.
            EXPECT_EQ(rc.CenterPoint(), CPoint(500, 400));
        })
        .Click(1035);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // The owner must be usable again once DoModal has returned.
    EXPECT_TRUE(owner.IsWindowEnabled());
}

TEST_F(DialogTest, NestedModalDialogsEachPlayTheirOwnSteps) {
    CChoiceDlg outer;
    int nInner = 0;
    Ui().ExpectDialog(IDD_CHOICE)
        .Click(5005)
        .Run([&](CDialog&) {
            // Runs a second modal loop inside a step of the first. The outer dialog's remaining
            // click waits until this call returns.
            CListDlg inner;
            EXPECT_EQ(inner.DoModal(), IDOK);
            nInner = inner.m_nPicked;
        })
        .Click(5000);
    // The inner dialog's steps are queued second, since the outer dialog opens first, and before
    // the outer DoModal, which does not return until both have ended.
    Ui().ExpectDialog(IDD_LIST).DoubleClickItem(16003, 2);
    EXPECT_EQ(outer.DoModal(), IDOK);
    EXPECT_EQ(nInner, 92);
    EXPECT_EQ(outer.m_nReadAll, 0);
    ASSERT_EQ(Ui().GetDialogs().size(), 2u);
    // Dialogs are recorded as they end, so the inner one comes first although it was opened last.
    EXPECT_EQ(Ui().GetDialogs()[0].nTemplateID, IDD_LIST);
    EXPECT_EQ(Ui().GetDialogs()[1].nResult, IDOK);
}

TEST_F(DialogTest, DialogEndedDuringInitialisationNeverRuns) {
    struct CFailingDlg : CDialog {
        CFailingDlg() : CDialog(IDD_CHOICE) {}
        BOOL OnInitDialog() override {
            // Ending the dialog here, before its loop starts, makes DoModal return 7 without
            // playing a step, so no dialog is announced to the driver.
            EndDialog(7);
            return FALSE;
        }
    } dlg;
    EXPECT_EQ(dlg.DoModal(), 7);
    EXPECT_TRUE(Ui().GetDialogs().empty()) << "the driver was asked to play a dialog that had ended";
}

// OK runs the exchange that reads the dialog back; a DoDataExchange that
// refuses what it reads keeps the dialog open and puts the focus on the
// control it refused.
TEST_F(DialogTest, AnExchangeThatFailsKeepsTheDialogOpenWithTheFocusOnTheRefusedControl) {
    struct CNeedsDigitsDlg : CChoiceDlg {
        int m_nRefused = 0;
        void DoDataExchange(CDataExchange* pDX) override {
            // The base exchange goes first. PrepareCtrl then makes 5010 the last control prepared,
            // and that is the one Fail gives the focus to.
            CChoiceDlg::DoDataExchange(pDX);
            HWND hDigits = pDX->PrepareCtrl(5010);
            // The same function also fills the controls when the dialog opens. The digits may be
            // empty then, so they are tested only when values are read back.
            if (pDX->m_bSaveAndValidate && ::GetWindowTextLengthA(hDigits) == 0) {
                ++m_nRefused;
                // Fail throws, so the exchange stops here and OnOK does not get as far as closing
                // the dialog.
                pDX->Fail();
            }
        }
    } dlg;
    // The focus is first put on another control, so finding it on 5010 later shows that the
    // refusal moved it.
    Ui().ExpectDialog(IDD_CHOICE)
        .Focus(5004)
        .Run([](CDialog& d) { d.SendMessage(WM_COMMAND, IDOK); }, "OK with the digits empty")
        .Run([](CDialog& d) {
            EXPECT_TRUE(::IsWindowVisible(d.m_hWnd)) << "the dialog closed";
            EXPECT_EQ(FocusID(), 5010);
        })
        .Type(5010, "7")
        .Run([](CDialog& d) { d.SendMessage(WM_COMMAND, IDOK); }, "OK with a digit");
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // The second OK found a digit and passed, so the exchange refused exactly once.
    EXPECT_EQ(dlg.m_nRefused, 1);
}

}  // namespace
