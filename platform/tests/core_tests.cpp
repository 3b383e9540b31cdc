/*
 * Checks how message maps route commands and notifications, how the current module state is
 * switched, and how a CWinApp registers with its module. The routing tests call OnCmdMsg directly
 * on two small targets, so they need no window or message loop. The module tests make a local
 * AFX_MODULE_STATE current inside an inner scope and look again once that scope has ended.
 */
#include <gtest/gtest.h>

#include "platform/modulestate.h"
#include "platform/msgmap.h"
#include "platform/winapp.h"

namespace {

class CBaseTarget : public CCmdTarget {
public:
    int m_nBase = 0;
    int m_nRange = 0;
    void OnBase() { ++m_nBase; }
    void OnRange(UINT id) { m_nRange = static_cast<int>(id); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseTarget, CCmdTarget)
    ON_COMMAND(100, OnBase)
    ON_COMMAND(101, OnBase)
    ON_COMMAND_RANGE(200, 210, OnRange)
END_MESSAGE_MAP()

class CDerivedTarget : public CBaseTarget {
public:
    int m_nDerived = 0;
    NMHDR* m_pLastNotify = nullptr;
    void OnDerived() { ++m_nDerived; }
    void OnNotify2(NMHDR* p, LRESULT* r) {
        m_pLastNotify = p;
        *r = 7;
    }
    DECLARE_MESSAGE_MAP()
};

// ID 100 is also in the base map, so it shows which map is searched first; 101 and 200 to 210 are
// found only in the base.
BEGIN_MESSAGE_MAP(CDerivedTarget, CBaseTarget)
    ON_COMMAND(100, OnDerived)
    ON_NOTIFY(-3, 300, OnNotify2)
END_MESSAGE_MAP()

TEST(MessageMap, DerivedEntriesWinAndBaseEntriesStillRoute) {
    CDerivedTarget t;
    EXPECT_TRUE(t.OnCmdMsg(100, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(t.m_nDerived, 1);
    EXPECT_EQ(t.m_nBase, 0);
    EXPECT_TRUE(t.OnCmdMsg(101, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(t.m_nBase, 1);
    EXPECT_TRUE(t.OnCmdMsg(205, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(t.m_nRange, 205);
    EXPECT_FALSE(t.OnCmdMsg(211, CN_COMMAND, nullptr, nullptr));
    // ID 100 is mapped, but for CN_COMMAND only; another notification code must not reach it.
    EXPECT_FALSE(t.OnCmdMsg(100, BN_SETFOCUS, nullptr, nullptr));
}

TEST(MessageMap, NotificationsCarryTheirDataAndResult) {
    CDerivedTarget t;
    NMHDR hdr{nullptr, 300, static_cast<UINT>(-3)};
    LRESULT result = 0;
    AFX_NOTIFY notify{&result, &hdr};
    // The low word carries the notification code, the high word WM_NOTIFY. The handler's 7 comes
    // back through the result pointer in notify.
    EXPECT_TRUE(t.OnCmdMsg(300, MAKELONG(-3, WM_NOTIFY), &notify, nullptr));
    EXPECT_EQ(t.m_pLastNotify, &hdr);
    EXPECT_EQ(result, 7);
    EXPECT_FALSE(t.OnCmdMsg(301, MAKELONG(-3, WM_NOTIFY), &notify, nullptr));
}

TEST(ModuleState, ScopedSwitchRestoresOnEveryWayOut) {
    AFX_MODULE_STATE lib("TestLib");
    static const int kDialog = 42;
    lib.AddResource(RT_DIALOG, 7, &kDialog);
    AFX_MODULE_STATE* before = AfxGetModuleState();
    EXPECT_EQ(AfxFindResourceData(7, RT_DIALOG), nullptr);
    try {
        AFX_MANAGE_STATE(&lib);
        EXPECT_EQ(AfxGetModuleState(), &lib);
        EXPECT_EQ(AfxFindResourceData(7, RT_DIALOG), &kDialog);
        EXPECT_EQ(AfxModuleStateFromHandle(AfxGetInstanceHandle()), &lib);
        // Leaves the scope by an exception, so only a destructor can restore the state.
        throw 1;
    } catch (int) {
    }
    EXPECT_EQ(AfxGetModuleState(), before);
}

TEST(WinApp, RegistersWithCurrentModuleAndOwnsItsNames) {
    AFX_MODULE_STATE lib("KW53test");
    {
        AFX_MANAGE_STATE(&lib);
        CWinApp app;
        EXPECT_EQ(AfxGetApp(), &app);
        EXPECT_STREQ(app.m_pszAppName, "KW53test");
        CWinApp::ReplaceName(app.m_pszAppName, "Settings");
        EXPECT_STREQ(AfxGetApp()->m_pszAppName, "Settings");
    }
    // The app died with the inner scope, so the module must not point to it any longer.
    EXPECT_EQ(lib.m_pCurrentWinApp, nullptr);
}

}  // namespace
