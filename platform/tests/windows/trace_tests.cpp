// The trace of what the window model does not emulate: each (class,
// message) or (class, style) pair once, and nothing while it is off.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/button.h"
#include "platform/trace.h"
#include "platform/window.h"

namespace {

// Checks that controls and the default window procedure report what they do not emulate, one line
// per distinct case. The fixture swaps in a sink that collects the lines in m_lines, and starts
// each test with the trace off and earlier reports forgotten, because both settings outlive a
// single test. A test then switches the trace on, makes child windows or sends messages, and
// compares the collected text. As a pair is told once, the order of steps inside a test matters.
// The environment test works without the fixture, in child processes.
struct UnknownMessage {
    const char* pszClass;
    DWORD dwStyle;
    UINT message;
    // The message is printed as four hex digits: the last row's WM_USER + 0x77 is 0x0400 + 0x77 =
    // 0x0477.
    const char* pszLine;
};

// Messages of each control's own range that no control here emulates, below
// and above WM_USER.
const UnknownMessage kUnknownMessages[] = {
    {"Edit", 0, 0x00D3, "unimplemented: Edit does not emulate message 0x00D3"},  // EM_SETMARGINS
    {"Button", BS_AUTOCHECKBOX, 0x00F7, "unimplemented: Button does not emulate message 0x00F7"},  // BM_SETIMAGE
    {"Static", 0, 0x0174, "unimplemented: Static does not emulate message 0x0174"},             // STM_MSGMAX
    {"ComboBox", CBS_DROPDOWNLIST, 0x0141, "unimplemented: ComboBox does not emulate message 0x0141"},  // CB_LIMITTEXT
    {"SysListView32", LVS_REPORT, 0x1001, "unimplemented: SysListView32 does not emulate message 0x1001"},
    {"SysTabControl32", 0, 0x132B, "unimplemented: SysTabControl32 does not emulate message 0x132B"},
    {"Edit", 0, WM_USER + 0x77, "unimplemented: Edit does not emulate message 0x0477"},
};

class Trace : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures this, so it must not stay installed after the fixture is gone; the
        // sink it replaces is kept for TearDown.
        m_oldSink =
            plat::SetTraceSink([this](plat::TraceTopic, const CString& strLine) { m_lines.push_back(strLine); });
        // Without this, a pair told in an earlier test of the same process would stay silent here.
        plat::ForgetTraceReports();
        plat::SetTrace(plat::TraceTopic::Unimplemented, FALSE);  // whatever KW53_TRACE says
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "P", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
    }

    // The parent goes first, and its children with it, while the sink still has a live m_lines to
    // write to; the old sink comes back last.
    void TearDown() override {
        m_parent.DestroyWindow();
        plat::SetTrace(plat::TraceTopic::Unimplemented, FALSE);
        plat::ForgetTraceReports();
        plat::SetTraceSink(m_oldSink);
    }

    HWND Child(const char* pszClass, DWORD dwStyle) {
        return ::CreateWindowExA(0, pszClass, "", WS_CHILD | WS_VISIBLE | dwStyle, 0, 0, 200, 100, m_parent.m_hWnd,
                                 nullptr, nullptr, nullptr);
    }

    std::vector<CString> m_lines;
    CWnd m_parent;

private:
    plat::TraceSink m_oldSink;
};

// The key is class and message: neither another window nor other parameters (3, 4 instead of 1, 2)
// bring a second line.
TEST_F(Trace, AControlReportsAMessageItDoesNotEmulateOnceForAllItsWindows) {
    plat::SetTrace(plat::TraceTopic::Unimplemented, TRUE);
    for (const UnknownMessage& c : kUnknownMessages) {
        // Cleared before the windows are made, so a style reported at creation fails the
        // comparison too; the table's styles must therefore be emulated ones.
        m_lines.clear();
        HWND hFirst = Child(c.pszClass, c.dwStyle);
        HWND hSecond = Child(c.pszClass, c.dwStyle);
        ASSERT_NE(hFirst, nullptr) << c.pszClass;
        EXPECT_EQ(::SendMessageA(hFirst, c.message, 1, 2), 0) << c.pszLine;
        EXPECT_EQ(::SendMessageA(hFirst, c.message, 1, 2), 0) << c.pszLine;
        EXPECT_EQ(::SendMessageA(hSecond, c.message, 3, 4), 0) << c.pszLine;
        EXPECT_EQ(m_lines, std::vector<CString>{c.pszLine});
    }
}

TEST_F(Trace, NothingIsReportedWhileTheTraceIsOff) {
    for (const UnknownMessage& c : kUnknownMessages) {
        EXPECT_EQ(::SendMessageA(Child(c.pszClass, c.dwStyle), c.message, 1, 2), 0) << c.pszLine;
    }
    // This style does give a line when the trace is on, so the silence covers styles as well as
    // messages.
    Child("Edit", ES_MULTILINE);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(m_lines.empty()) << m_lines.front().GetString();

    // What was met while off was not taken as told.
    plat::SetTrace(plat::TraceTopic::Unimplemented, TRUE);
    ::SendMessageA(Child("Edit", 0), 0x00D3, 0, 0);
    EXPECT_EQ(m_lines, std::vector<CString>{"unimplemented: Edit does not emulate message 0x00D3"});
}

TEST_F(Trace, StylesAControlDoesNotEmulateAreReportedWhenItIsMadeOrRestyled) {
    plat::SetTrace(plat::TraceTopic::Unimplemented, TRUE);
    struct Case {
        const char* pszClass;
        DWORD dwStyle;
        // Exact lines in order, the lower style bit first: 0x0004 before 0x1000.
        std::vector<CString> lines;
    };
    // The rows depend on their order, since reports are not forgotten between them. A "style" line
    // names a single bit, while a "style type" line gives the value of a whole field: LVS_LIST is
    // told as 0x0003, not as bits 1 and 2.
    const Case cases[] = {
        {"Edit", ES_MULTILINE | ES_WANTRETURN,
         {"unimplemented: Edit does not emulate style 0x0004", "unimplemented: Edit does not emulate style 0x1000"}},
        {"Edit", ES_MULTILINE, {}},  // told once
        {"Edit", ES_AUTOHSCROLL | ES_READONLY | ES_PASSWORD, {}},
        {"Static", SS_BITMAP, {"unimplemented: Static does not emulate style type 0x000E"}},
        {"Static", SS_CENTER | SS_NOTIFY, {}},
        {"ComboBox", CBS_DROPDOWN | CBS_OWNERDRAWFIXED, {"unimplemented: ComboBox does not emulate style 0x0010"}},
        {"SysListView32", LVS_LIST | LVS_SINGLESEL,
         {"unimplemented: SysListView32 does not emulate style type 0x0003"}},
        {"SysTabControl32", TCS_BOTTOM | TCS_FIXEDWIDTH,
         {"unimplemented: SysTabControl32 does not emulate style 0x0002"}},
        {"Button", BS_DEFPUSHBUTTON | BS_NOTIFY, {}},
    };
    for (const Case& c : cases) {
        m_lines.clear();
        // The window is made even when part of its style is not emulated.
        EXPECT_NE(Child(c.pszClass, c.dwStyle), nullptr);
        EXPECT_EQ(m_lines, c.lines) << c.pszClass << " " << c.dwStyle;
    }

    // A button's style may change after it is made.
    m_lines.clear();
    // The cast holds because FromHandle gives a CButton for a window of class Button.
    CButton* pButton = static_cast<CButton*>(CWnd::FromHandle(Child("Button", BS_PUSHBUTTON)));
    // BS_PUSHBUTTON is 0, so the only new bit is BS_MULTILINE, 0x2000, which no row above has used
    // up.
    pButton->SetButtonStyle(BS_PUSHBUTTON | BS_MULTILINE);
    EXPECT_EQ(m_lines, std::vector<CString>{"unimplemented: Button does not emulate style 0x2000"});
}

TEST_F(Trace, TheDefaultProcedureReportsOnlySystemMessagesItDoesNotKnow) {
    plat::SetTrace(plat::TraceTopic::Unimplemented, TRUE);
    HWND hWnd = m_parent.m_hWnd;
    // News the default does nothing with, and an application's own message.
    ::SendMessageA(hWnd, WM_SIZE, 0, MAKELPARAM(400, 300));
    ::SendMessageA(hWnd, WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), 0);
    ::SendMessageA(hWnd, WM_USER + 5, 0, 0);
    ::SendMessageA(hWnd, WM_APP + 5, 0, 0);
    EXPECT_TRUE(m_lines.empty()) << m_lines.front().GetString();
    // On Windows the default passes WM_CONTEXTMENU to the parent; here it
    // does not.
    ::SendMessageA(hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hWnd), 0);
    // WM_CONTEXTMENU is 0x007B, below WM_USER and so a system message. The parent was created
    // without a class name and is reported as AfxWnd.
    EXPECT_EQ(m_lines, std::vector<CString>{"unimplemented: AfxWnd does not emulate message 0x007B"});
}

// The environment is read once per process, at the first report: each case
// runs in a process of its own.
TEST(TraceEnvironment, KW53TraceSwitchesTheTraceOnAndReportsGoToStandardError) {
    // This style starts the test program anew for each case, so the child has not read the
    // environment yet; a plain fork would inherit whatever this process had already read.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* pszValue;
        int nExit;  // 0: the trace is on
        // Matched as a pattern against the child's standard error. An empty pattern matches any
        // output, so the rows with the trace off rest on the exit code alone.
        const char* pszError;
    };
    const Case cases[] = {
        {"unimplemented", 0, "unimplemented: Edit does not emulate message 0x00D3"},
        {"paint,unimplemented", 0, "unimplemented: Edit does not emulate message 0x00D3"},
        {"unimplementedx", 1, ""},
        {"", 1, ""},
    };
    for (const Case& c : cases) {
        ::setenv("KW53_TRACE", c.pszValue, 1);
        // The block runs in the child only, so it makes its own windows. The message comes before
        // the exit code is worked out, so that a report has been attempted by then. A name counts
        // only as a whole item of the comma-separated list: "unimplementedx" leaves the trace off
        // and gives exit code 1.
        EXPECT_EXIT(
            {
                CWnd parent;
                parent.CreateEx(0, nullptr, "P", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0);
                HWND hEdit = ::CreateWindowExA(0, "Edit", "", WS_CHILD, 0, 0, 50, 20, parent.m_hWnd, nullptr, nullptr,
                                               nullptr);
                ::SendMessageA(hEdit, 0x00D3, 0, 0);
                std::exit(plat::IsTraceOn(plat::TraceTopic::Unimplemented) ? 0 : 1);
            },
            ::testing::ExitedWithCode(c.nExit), c.pszError)
            << c.pszValue;
    }
    ::unsetenv("KW53_TRACE");
}

}  // namespace
