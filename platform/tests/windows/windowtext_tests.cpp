// The text picture of a window, and the right-to-left layout that children
// take over from their parent.
#include <gtest/gtest.h>

#include "platform/windowtext.h"
#include "test_dialogs.h"
#include "windows/scripted_ui.h"

namespace {

using namespace testdlg;

class WindowText : public plat::testkit::ScriptedUiTest {
protected:
    // Scripted dialogs need the same current module as directly created ones, or their templates
    // are not found.
    AFX_MAINTAIN_STATE2 m_state{&TestModule()};
};

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The line of the picture that holds part; empty when none does.
std::string LineWith(const std::string& text, const std::string& part) {
    // Only the first match counts, so text that both pages show is found on page 1. For
    // "ab\ncd\nef" and "d" the match is at 4, the line begins at 3 and the result is "cd". On a
    // last line without a newline the length is oversized and substr stops at the end.
    std::size_t at = text.find(part);
    if (at == std::string::npos) return std::string();
    std::size_t begin = text.rfind('\n', at);
    begin = begin == std::string::npos ? 0 : begin + 1;
    return text.substr(begin, text.find('\n', at) - begin);
}

TEST_F(WindowText, ShowsPagesGroupsAndWhatEachControlHolds) {
    CTabsDlg dlg;
    std::string text;
    // The script is queued here and played while DoModal runs. Clicking 23505 takes the focus from
    // the edit, which pads "42" to "000042". The picture is taken inside Run because the windows
    // are gone once DoModal returns.
    Ui().ExpectDialog(IDD_TABS)
        .Type(23501, "42")
        .Click(23505)
        .PickComboItem(24039, 2)
        .Run([&](CDialog& d) {
            // Disabling the label on page 2 only lets the checks below tell it from page 1's.
            dlg.m_page2.GetDlgItem(23648)->EnableWindow(FALSE);
            text = plat::RenderWindowText(d.m_hWnd);
        })
        .CloseBox();
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(text.substr(0, text.find('\n')), "dialog \"GENERAL TAB\"");
    EXPECT_TRUE(Has(text, "\n  tabs: [One] | Two | Three\n")) << text;
    EXPECT_TRUE(Has(text, "\n  page 1 \"One\"\n")) << text;
    EXPECT_TRUE(Has(text, "\n  page 2 \"Two\" (hidden)\n")) << text;
    EXPECT_EQ(LineWith(text, "Number"), "    Number                              edit \"000042\"") << text;
    EXPECT_EQ(LineWith(text, "Subtotal"), "    Subtotal                            ( ) On  (o) Off") << text;
    EXPECT_EQ(LineWith(text, "Cut-off"), "    Cut-off                             list \"Weekly\" of Off | Daily | Weekly")
        << text;
    EXPECT_TRUE(Has(text, "    Subtotal (disabled)")) << "page 2's label" << text;
    EXPECT_TRUE(Has(text, "[Update] (out of view)")) << "the page's button lies below the page" << text;
    EXPECT_TRUE(Has(text, "  [Cancel]\n")) << text;
}

TEST_F(WindowText, RightToLeftWindowsAreMarkedAndMirrored) {
    CTabsDlg dlg;
    std::string text;
    Ui().ExpectDialog(IDD_TABS)
        .Run([&](CDialog& d) {
            // A child takes over the layout when it is created, so page 1, which already exists,
            // has to be switched separately.
            d.ModifyStyleEx(0, WS_EX_LAYOUTRTL);
            dlg.m_page1.ModifyStyleEx(0, WS_EX_LAYOUTRTL);
            text = plat::RenderWindowText(d.m_hWnd);
        })
        .CloseBox();
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    const std::string heading = text.substr(0, text.find('\n'));
    EXPECT_TRUE(Has(heading, "dialog \"GENERAL TAB\" (right to left)")) << text;
    EXPECT_EQ(heading.size(), static_cast<std::size_t>(plat::kWindowTextWidth));
    const std::string line = LineWith(text, "Subtotal");
    // Page contents are indented by two levels of two columns; mirrored, that gap is on the right,
    // so the line ends four columns short of the full width.
    EXPECT_EQ(line.size(), static_cast<std::size_t>(plat::kWindowTextWidth - 2 * 2)) << "flush right" << text;
    EXPECT_LT(line.find("( ) On"), line.find("Subtotal")) << "the label on the right" << text;
    EXPECT_TRUE(Has(text, "page 1 \"One\" (right to left)")) << text;
    EXPECT_EQ(plat::RenderWindowText(nullptr), "");
}

TEST(WindowLayout, ChildrenTakeTheirParentsRightToLeftLayout) {
    struct Case {
        DWORD dwParentEx;
        bool bChildRtl;
    };
    // WS_EX_NOINHERITLAYOUT on the parent stops the hand-down although the parent itself is right
    // to left.
    for (const Case& c : {Case{0, false}, {WS_EX_LAYOUTRTL, true}, {WS_EX_LAYOUTRTL | WS_EX_NOINHERITLAYOUT, false}}) {
        CWnd parent;
        ASSERT_TRUE(parent.CreateEx(c.dwParentEx, nullptr, "P", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
        HWND hChild = ::CreateWindowExA(0, "Button", "B", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent.m_hWnd,
                                        nullptr, nullptr, nullptr);
        // Created under the child, so it shows that the layout passes on through a further
        // generation.
        HWND hGrandChild = ::CreateWindowExA(0, "Static", "S", WS_CHILD, 0, 0, 5, 5, hChild, nullptr, nullptr, nullptr);
        EXPECT_EQ((::GetWindowLongA(hChild, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0, c.bChildRtl) << c.dwParentEx;
        EXPECT_EQ((::GetWindowLongA(hGrandChild, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0, c.bChildRtl) << c.dwParentEx;
        parent.DestroyWindow();
    }
}

}  // namespace
