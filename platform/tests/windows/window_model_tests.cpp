// The window model without a modal loop: geometry, groups and tab order,
// handles, painting.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/userinput.h"
#include "test_dialogs.h"

namespace {

using namespace testdlg;

// Creates dialogs from the test module's templates without running a modal loop, then checks
// layout, window objects, keyboard navigation, painting and icon lookup through ordinary framework
// calls. The fixture keeps the test module's state current for the length of a test, so that
// templates and icons are looked up there. Most expected numbers follow from converting dialog
// units to pixels or from the control order in the templates. The input queue test needs neither a
// window nor the fixture.
class WindowModel : public ::testing::Test {
protected:
    AFX_MAINTAIN_STATE2 m_state{&TestModule()};
};

TEST_F(WindowModel, CaptionedDialogIsLargerThanItsClientAreaByTheFixedFrame) {
    CChoiceDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_CHOICE));
    CRect rcWindow, rcClient;
    dlg.GetWindowRect(&rcWindow);
    dlg.GetClientRect(&rcClient);
    // 200 x 123 dialog units of "MS Shell Dlg" 8 pt (6 x 13 base units).
    EXPECT_EQ(rcClient, CRect(0, 0, 300, 200));
    // 300 client pixels plus a frame of 3 on each side. The height grows by 29, because it takes
    // in the caption as well.
    EXPECT_EQ(rcWindow.Width(), 306);
    EXPECT_EQ(rcWindow.Height(), 229);
    EXPECT_EQ((rcWindow.Width() - rcClient.Width()) / 2, 3) << "the frame the range dialog places its buttons by";

    // Control 5000 at 36, 98, 50 x 15 dialog units, in the dialog's client
    // coordinates and on the screen.
    CWnd* pOk = dlg.GetDlgItem(5000);
    CRect rcOk;
    pOk->GetWindowRect(&rcOk);
    dlg.ScreenToClient(&rcOk);
    // With base units 6 x 13, x is 36 * 6 / 4 = 54 and y is 98 * 13 / 8 = 159.25, so 159; the
    // width is 50 * 6 / 4 = 75 and the height 15 * 13 / 8 = 24.375, so 24.
    EXPECT_EQ(rcOk, CRect(54, 159, 54 + 75, 159 + 24));
    // 123 * 13 / 8 is 199.875 and must round to 200; cutting the fraction off would leave the
    // mapped rectangle one pixel short of the client area.
    CRect rcDu(0, 0, 200, 123);
    dlg.MapDialogRect(&rcDu);
    EXPECT_EQ(rcDu, rcClient);

    // MoveWindow takes the parent's client coordinates, so the button's own origin must map back
    // to (150 - 128, 149) = (22, 149).
    pOk->MoveWindow(150 - 128, 149, 112, 32);
    CPoint pt(0, 0);
    pOk->MapWindowPoints(&dlg, &pt, 1);
    EXPECT_EQ(pt, CPoint(22, 149));
}

TEST_F(WindowModel, TemporaryObjectsHaveTheFrameworkClassOfTheWindow) {
    CChoiceDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_CHOICE));
    EXPECT_NE(dynamic_cast<CButton*>(dlg.GetDlgItem(5004)), nullptr);
    EXPECT_NE(dynamic_cast<CEdit*>(dlg.GetDlgItem(5010)), nullptr);
    EXPECT_NE(dynamic_cast<CStatic*>(dlg.GetDlgItem(5007)), nullptr);
    // The bound controls give their own objects, and the same temporary comes
    // back for the same window.
    EXPECT_EQ(dlg.GetDlgItem(5000), &dlg.m_BtnOk);
    // Callers may compare these pointers: a second lookup must not make a second object.
    EXPECT_EQ(dlg.GetDlgItem(5004), dlg.GetDlgItem(5004));
    EXPECT_EQ(static_cast<CStatic*>(dlg.GetDlgItem(5007))->GetIcon(), ::LoadIcon(nullptr, IDI_EXCLAMATION));
}

TEST_F(WindowModel, DestroyedWindowsAreForgottenAndTheirObjectsDetached) {
    CChoiceDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_CHOICE));
    // The object and the handles are fetched before the destroy, because afterwards the dialog can
    // no longer look them up. pRadio is still read after it, so the temporary object has to
    // outlast its window and merely lose its handle.
    CWnd* pRadio = dlg.GetDlgItem(5004);
    HWND hRadio = pRadio->m_hWnd;
    HWND hOk = dlg.m_BtnOk.m_hWnd;
    ASSERT_TRUE(dlg.DestroyWindow());

    EXPECT_FALSE(::IsWindow(hRadio));
    EXPECT_FALSE(::IsWindow(hOk));
    EXPECT_EQ(pRadio->m_hWnd, nullptr);
    EXPECT_EQ(dlg.m_BtnOk.m_hWnd, nullptr);
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    // Filled beforehand, so the empty string below proves that the failing call still wrote a
    // terminator.
    char buf[8] = "x";
    EXPECT_EQ(::GetWindowTextA(hRadio, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(::SendMessageA(hRadio, BM_GETCHECK, 0, 0), 0);
    EXPECT_FALSE(::PostMessageA(hRadio, WM_APP, 0, 0));
    // A handle that never was one.
    EXPECT_FALSE(::IsWindow(reinterpret_cast<HWND>(&dlg)));
}

struct GroupCase {
    // The starting control may itself be disabled, as 112 is; the search then goes on from its
    // place to 113.
    int nFrom;
    BOOL bPrevious;
    int nExpected;
};

class GroupNavigation : public WindowModel, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(GroupNavigation, WrapsInsideTheGroupAndSkipsDisabledAndHidden) {
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_GROUPS));
    const GroupCase& c = GetParam();
    // Forward from 103, the last of its group, the search wraps to the label 100, and backward
    // from 100 it returns to 103. From 111 it passes the disabled 112 and gives 113. With 120
    // hidden, 121 is alone in its group and comes back as its own neighbour both ways.
    CWnd* pNext = dlg.GetNextDlgGroupItem(dlg.GetDlgItem(c.nFrom), c.bPrevious);
    ASSERT_NE(pNext, nullptr);
    EXPECT_EQ(pNext->GetDlgCtrlID(), c.nExpected);
}

// 100 label (group), 101 group box, 102, 103 | 110 label (group), 111,
// 112 disabled, 113 | 120 hidden edit (group), 121.
INSTANTIATE_TEST_SUITE_P(Cases, GroupNavigation,
                         ::testing::Values(GroupCase{102, FALSE, 103}, GroupCase{103, FALSE, 100},
                                           GroupCase{100, TRUE, 103}, GroupCase{111, FALSE, 113},
                                           GroupCase{113, FALSE, 110}, GroupCase{112, FALSE, 113},
                                           GroupCase{121, FALSE, 121}, GroupCase{121, TRUE, 121}));

TEST_F(WindowModel, TabOrderSkipsHiddenAndDisabledAndWraps) {
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_GROUPS));
    // An nFrom of 0 passes no starting control, and a result of 0 means that none was found.
    auto next = [&](int nFrom, BOOL bPrevious) {
        CWnd* p = dlg.GetNextDlgTabItem(nFrom ? dlg.GetDlgItem(nFrom) : nullptr, bPrevious);
        return p ? p->GetDlgCtrlID() : 0;
    };
    EXPECT_EQ(next(0, FALSE), 102);
    EXPECT_EQ(next(102, FALSE), 111);
    EXPECT_EQ(next(111, FALSE), 121);
    EXPECT_EQ(next(121, FALSE), 102);
    EXPECT_EQ(next(102, TRUE), 121);
    // The enabled state is looked at on each call, so the step from 102 that gave 111 above now
    // gives 121.
    dlg.GetDlgItem(111)->EnableWindow(FALSE);
    EXPECT_EQ(next(102, FALSE), 121);
}

TEST_F(WindowModel, OwnerDrawnButtonPaintsThroughItsObject) {
    CChoiceDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_CHOICE));
    dlg.ShowWindow(SW_SHOW);
    // Read after ShowWindow, so that paints caused by showing the dialog do not count.
    int nBefore = plat::GetPaintCount(dlg.m_BtnOk);
    dlg.m_BtnOk.Invalidate();
    EXPECT_EQ(plat::GetPaintCount(dlg.m_BtnOk), nBefore) << "invalidating only marks the window";
    dlg.m_BtnOk.UpdateWindow();
    EXPECT_EQ(plat::GetPaintCount(dlg.m_BtnOk), nBefore + 1);

    std::vector<plat::PaintOp> log = plat::GetPaintLog(dlg.m_BtnOk);
    auto fill = std::find_if(log.begin(), log.end(), [](const plat::PaintOp& op) {
        return op.kind == plat::PaintKind::Fill && op.clr == RGB(191, 201, 255);
    });
    // Fatal on purpose: fill is dereferenced below.
    ASSERT_NE(fill, log.end()) << "the face colour was not painted";
    CRect rcClient;
    dlg.m_BtnOk.GetClientRect(&rcClient);
    EXPECT_EQ(fill->rc, rcClient);
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const plat::PaintOp& op) {
        return op.kind == plat::PaintKind::Text && op.strText == "OK";
    }));

    // A static icon paints the icon it was given.
    CWnd* pIcon = dlg.GetDlgItem(5007);
    // Invalidates and paints in one call, so no UpdateWindow is needed before the log is read.
    pIcon->RedrawWindow();
    // Replaces the button's log, after which the iterator fill must no longer be used.
    log = plat::GetPaintLog(*pIcon);
    auto icon = std::find_if(log.begin(), log.end(), [](const plat::PaintOp& op) { return op.kind == plat::PaintKind::Icon; });
    ASSERT_NE(icon, log.end());
    EXPECT_EQ(icon->hIcon, ::LoadIcon(nullptr, IDI_EXCLAMATION));
    EXPECT_EQ(icon->rc, CRect(0, 0, 32, 32));
}

TEST_F(WindowModel, IconsComeFromTheResourceSearchChain) {
    static const plat::IconResource kIcon{"settings", {16, 32, 0}};
    plat::RegisterIcon(&TestModule(), 1, kIcon);
    // The requested size picks the image: 32 here and 16 below, from one resource, each with a
    // handle of its own that has to be destroyed separately.
    auto hBig = static_cast<HICON>(::LoadImage(AfxFindResourceHandle(1, RT_GROUP_ICON), MAKEINTRESOURCE(1),
                                               IMAGE_ICON, 32, 32, 0));
    auto hSmall = static_cast<HICON>(::LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(1), IMAGE_ICON, 16, 16, 0));
    plat::IconInfo info;
    ASSERT_TRUE(plat::DescribeIcon(hBig, &info));
    EXPECT_EQ(info.strModule, "TestLib");
    EXPECT_EQ(info.cx, 32);
    ASSERT_TRUE(plat::DescribeIcon(hSmall, &info));
    EXPECT_EQ(info.cx, 16);
    EXPECT_NE(hBig, hSmall);
    EXPECT_TRUE(::DestroyIcon(hBig));
    // With a null info the call only tells whether the handle is still known.
    EXPECT_FALSE(plat::DescribeIcon(hBig, nullptr));
    EXPECT_TRUE(::DestroyIcon(hSmall));
    {
        // The braces limit the switch of module state to this block. Icon 1 was registered for the
        // test module alone, so the search from the other module finds nothing.
        AFX_MANAGE_STATE(&OtherModule());
        EXPECT_EQ(::LoadImage(AfxFindResourceHandle(1, RT_GROUP_ICON), MAKEINTRESOURCE(1), IMAGE_ICON, 32, 32, 0),
                  nullptr);
    }
}

// A driver that waits on the user (the browser's) asks whether input is
// still queued, and drops what a closed dialog never took.
TEST(UserInput, QueuedInputIsToldAndCanBeDropped) {
    // Starts from an empty queue, whatever an earlier test in the process left behind.
    plat::DiscardQueuedInput();
    EXPECT_FALSE(plat::HasQueuedInput());
    plat::QueueKey(VK_RETURN);
    plat::QueueText("42");
    EXPECT_TRUE(plat::HasQueuedInput());
    // One call drops both the key and the text.
    plat::DiscardQueuedInput();
    EXPECT_FALSE(plat::HasQueuedInput());
}

}  // namespace
