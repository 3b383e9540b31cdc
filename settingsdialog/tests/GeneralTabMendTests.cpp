// Faults of the settings window that are mended, each shown against what
// the window did before, and the update's all-or-nothing over every write
// and rename it makes.
#include <gtest/gtest.h>

#include "KW53BS/DoModalGeneralTab.h"
#include "KW53BS/CKW53bsGeneralSettings.h"
#include "SettingsFixture.h"
#include "files/scopedenv.h"
#include "platform/faultyfs.h"

namespace kw53test {
namespace {

class GeneralTabMends : public SettingsFixture {};

TEST_F(GeneralTabMends, TheCallersWindowSurvivesTheCall) {
    // A window with an object of the caller's, and one without (which the
    // framework wraps in a temporary object).
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "Host", WS_POPUP | WS_VISIBLE | WS_CAPTION, CRect(0, 0, 800, 600),
                               nullptr, 0));
    HWND hBare = ::CreateWindowExA(0, "#32770", "Bare", WS_POPUP | WS_VISIBLE | WS_CAPTION, 0, 0, 640, 480, nullptr,
                                   nullptr, nullptr, nullptr);
    ASSERT_NE(hBare, nullptr);
    for (HWND hOwner : {owner.GetSafeHwnd(), hBare}) {
        Ui().ExpectDialog(IDD_GENERALTAB)
            .Run([&](CDialog&) { EXPECT_FALSE(::IsWindowVisible(hOwner)) << "the owner is hidden while it runs"; })
            .Click(kCancel);
        EXPECT_EQ(DoModalGeneralTab(hOwner), 2);
        EXPECT_TRUE(::IsWindow(hOwner));
        EXPECT_TRUE(::IsWindowVisible(hOwner)) << "shown again";
    }
    EXPECT_EQ(CWnd::FromHandlePermanent(owner.GetSafeHwnd()), &owner);
    ::DestroyWindow(hBare);
}

// Item 11 cannot be read: its edit stays empty, and an update must not
// store 0 from it.
TEST_F(GeneralTabMends, AFailedLoadStoresNothing) {
    const auto files = [&] {
        auto f = SettingsFiles();
        f[3] = WithField(f[3], "\"0D\"", "\"ZZ\"");
        return f;
    }();
    PutSettingsFiles(files);
    Ui().ExpectDialog(IDD_GENERALTAB)
        .Run([](CDialog& d) { EXPECT_EQ(ItemText(d, 0, kScanDigits), ""); })
        .Click(kSoundOff)
        .Click(kUpdate)
        .Click(kCancel);
    Ui().ExpectMessageBox(IDOK).WithType(kConfirm);
    Ui().ExpectMessageBox(IDOK).WithText(Text("CRDS_ERR_SETREAD_FAILED").c_str()).WithType(0x10);
    EXPECT_EQ(DoModalGeneralTab(nullptr), 2);
    EXPECT_EQ(SettingsFiles(), files);
}

// A definition that gives a radio setting a single value: its second
// button has no value to store.
TEST_F(GeneralTabMends, AValueListShorterThanThePairRefusesItsSecondButton) {
    EditDefinition("3.3 = 1, 302, 1, 1, hex, 1, 0/1", "3.3 = 1, 302, 1, 1, hex, 1, 0");
    const auto before = SettingsFiles();
    Ui().ExpectDialog(IDD_GENERALTAB).Click(kSoundOff).Click(kUpdate).Click(kCancel);
    Ui().ExpectMessageBox(IDOK).WithType(kConfirm);
    Ui().ExpectMessageBox(IDOK).WithText(Text("CRDS_ERR_INPUT").c_str());
    Ui().ExpectMessageBox(IDOK).WithText(Text("CRDS_ERR_SETWRITE_FAILED").c_str());
    EXPECT_EQ(DoModalGeneralTab(nullptr), 2);
    EXPECT_EQ(SettingsFiles(), before);
}

// A width of 0 in the definition: the edit takes what the field holds.
TEST_F(GeneralTabMends, AnEditWidthOfZeroIsWhatTheFieldHolds) {
    EditDefinition("3.1 = 1, 301, 0, 4, dec, 4", "3.1 = 1, 301, 0, 4, dec, 0");
    EditDefinition("3.11 = 1, 303, 0, 1, hex, 2", "3.11 = 1, 303, 0, 1, hex, 0");
    Ui().ExpectDialog(IDD_GENERALTAB)
        .Run([](CDialog& d) {
            EXPECT_EQ(static_cast<CEdit*>(PageItem(d, 0, kMachineNo))->GetLimitText(), 4u);
            EXPECT_EQ(static_cast<CEdit*>(PageItem(d, 0, kScanDigits))->GetLimitText(), 3u);
            EXPECT_EQ(ItemText(d, 0, kScanDigits), "0013") << "a width of 0 shows 4 digits";
        })
        .Type(kScanDigits, "2555")
        .Run([](CDialog& d) { EXPECT_EQ(ItemText(d, 0, kScanDigits), "255"); })
        .Click(kCancel);
    EXPECT_EQ(DoModalGeneralTab(nullptr), 2);
}

// A number past 32 bits in the edit of page 1 (leaving it) or page 2
// (entering it): the focus rule once wrote back its wrapped rest
// (9999999999 became 1410065407). It stays as typed, and the update
// refuses it and stores nothing.
TEST_F(GeneralTabMends, ANumberPast32BitsIsRefusedNotWrapped) {
    struct Case {
        int nPage, nID;
        const char* pszText;
    };
    const auto before = SettingsFiles();
    for (const Case& c : {Case{0, kMachineNo, "9999999999"}, {0, kMachineNo, "4294967296"},
                          {1, kResetValue, "9999999999"}, {1, kResetValue, "99999999999999999999999"}}) {
        const int nOther = c.nPage == 0 ? kSoundOff : kEjSdXOn;
        Ui().ExpectDialog(IDD_GENERALTAB)
            .PickTab(kTab, c.nPage)
            .Run([&](CDialog& d) { PageItem(d, c.nPage, c.nID)->SetWindowText(c.pszText); })
            .Focus(c.nID)
            .Focus(nOther)
            .Focus(c.nID)
            .Run([&](CDialog& d) { EXPECT_EQ(ItemText(d, c.nPage, c.nID), c.pszText) << "left as typed"; })
            .Click(kUpdate)
            .Run([&](CDialog& d) {
                EXPECT_EQ(CWnd::GetFocus(), PageItem(d, c.nPage, c.nID)) << c.pszText;
                EXPECT_EQ(ItemText(d, c.nPage, c.nID), c.pszText);
            })
            .Click(kCancel);
        ExpectCancelAfterRefusedValue();
        EXPECT_EQ(DoModalGeneralTab(nullptr), 2) << c.pszText;
        EXPECT_EQ(SettingsFiles(), before) << c.pszText;
    }
}

// Page 1's controls in template order (the window order, which is the
// order of Tab and of the dialog groups): setting 8's hidden group comes
// before setting 9, the page's button row after it, then the two other
// hidden groups, item 11 and the explanation.
TEST_F(GeneralTabMends, PageOneKeepsItsTemplateOrder) {
    const std::vector<int> expected = {
        IDC_LABEL_LVMACHINNO2, IDC_EDIT_MACHINENO,                                                    // 1
        IDC_LABEL_LVMULTIP_ORDER, IDC_STATIC, IDC_RDO_MULTIP_ORDER_ON, IDC_RDO_MULTIP_ORDER_OFF,      // 4
        IDC_LABEL_LVCUTOFF_10, kCutOff,                                                               // 5
        IDC_LABEL_LVKEY_00_000, IDC_STATIC, IDC_RDO_KEY_00, IDC_RDO_KEY_000,                          // 6
        IDC_LABEL_LVSOUND, IDC_STATIC, IDC_RDO_SOUNDON, IDC_RDO_SOUNDOFF,                             // 3
        IDC_LABEL_LVSUB, IDC_STATIC, IDC_RDO_SUBTTLON, IDC_RDO_SUBTTLOFF,                             // 2
        IDC_LABEL_LVUSE_BREAKKEY, IDC_STATIC, IDC_RDO_USE_BREAKKEYON, IDC_RDO_USE_BREAKKEYOFF,        // 7
        IDC_LABEL_TOTALLINE, IDC_STATIC, IDC_RDO_TOTALLINE_YES, IDC_RDO_TOTALLINE_NO,                 // 8 (hidden)
        IDC_LABEL_LVRFMODE_REGINUS, IDC_STATIC, IDC_RDO_RFMODE_REGINUSON, IDC_RDO_RFMODE_REGINUSOFF,  // 9
        // the page's button row
        kHelp, kRestore, kUpdate, kCancel,
        // the unbound hidden group
        IDC_LABEL_EJNOTIFY, IDC_STATIC, IDC_RDO_EJNOTIFY_YES, IDC_RDO_EJNOTIFY_NO,
        IDC_LABEL_LINKPLU, IDC_STATIC, IDC_RDO_LINKPLU_YES, IDC_RDO_LINKPLU_NO,                       // 10 (hidden)
        IDC_LABEL_LVSCAN_PLU, kScanDigits,                                                            // 11
        IDC_LABEL_SETBASE_EXPLAIN,                                                                    // the explanation
    };
    Ui().ExpectDialog(IDD_GENERALTAB)
        .Run([&](CDialog& d) {
            std::vector<int> ids;
            for (CWnd* p = Page(d, 0)->GetWindow(GW_CHILD); p; p = p->GetNextWindow()) ids.push_back(p->GetDlgCtrlID());
            EXPECT_EQ(ids, expected);
            CWnd* pAfterBreakKey = PageItem(d, 0, IDC_RDO_USE_BREAKKEYOFF)->GetNextWindow();
            EXPECT_EQ(pAfterBreakKey, PageItem(d, 0, IDC_LABEL_TOTALLINE)) << "setting 8's label follows setting 7";
        })
        .Click(kCancel);
    EXPECT_EQ(DoModalGeneralTab(nullptr), 2);
}

// The hidden Japanese captions are UTF-8 in the template; as window texts
// they are in the ANSI code page like every other text (they were UTF-8
// bytes, which an ANSI reader took for other characters).
TEST_F(GeneralTabMends, PlainCaptionsAreInTheAnsiCodePage) {
    struct Case {
        const char* pszCodePage;
        const char* pszLabel;
        const char* pszYes;
    };
    const Case cases[] = {
        {"932", "\x97\x61\x82\xA9\x82\xE8\x8E\x9E\x82\xC9\x8D\x87\x8C\x76\x8D\x73\x82\xF0\x88\xF3\x8E\x9A\x82\xB7\x82\xE9",
         "\x82\xCD\x82\xA2"},
        {"1252", "?????????????", "??"},
    };
    for (const Case& c : cases) {
        plat::test::ScopedEnv codePage("KW53_ANSI_CODEPAGE", c.pszCodePage);
        Ui().ExpectDialog(IDD_GENERALTAB)
            .Run([&](CDialog& d) {
                EXPECT_EQ(ItemText(d, 0, IDC_LABEL_TOTALLINE), c.pszLabel) << c.pszCodePage;
                EXPECT_EQ(ItemText(d, 0, IDC_RDO_TOTALLINE_YES), c.pszYes) << c.pszCodePage;
                EXPECT_EQ(ItemText(d, 0, IDC_LABEL_EJNOTIFY), "Notify of EJ FULL and EJ warning");
                EXPECT_EQ(ItemText(d, 0, IDC_LABEL_LVSOUND), Text("CRDC_LABEL_LVSOUND"));
            })
            .Click(kCancel);
        EXPECT_EQ(DoModalGeneralTab(nullptr), 2) << c.pszCodePage;
    }
}

// The n-th write (then rename) of an update fails, for every n until the
// update runs through: the three files are all as before or all updated.
TEST_F(GeneralTabMends, EveryFailingWriteOrRenameLeavesAllOrNothing) {
    const auto before = SettingsFiles();
    const auto after = [&] {
        auto f = before;
        f[3] = WithField(f[3], "\"01000101", "\"01010101");
        f[41] = WithField(f[41], "\"0100010100\"", "\"0100000100\"");
        f[42] = WithField(f[42], "\"1E\"", "\"2D\"");
        return f;
    }();
    for (plat::Op op : {plat::Op::Write, plat::Op::Rename, plat::Op::OpenForWrite}) {
        bool bThrough = false;
        for (unsigned n = 1; !bThrough && n < 200; ++n) {
            PutSettingsFiles(before);
            plat::FaultyFileSystem fs;
            int nResult = 0;
            Ui().ExpectDialog(IDD_GENERALTAB)
                .Click(kSoundOff)
                .PickTab(kTab, 1)
                .Click(kEjSdXOn)
                .PickTab(kTab, 2)
                .Type(kBacklight, "45")
                .Focus(kDisplayOn)
                .Run([&](CDialog&) { fs.FailNth(op, n, ERROR_DISK_FULL); })
                .Run([&](CDialog& d) {
                    plat::ScopedFileSystem use(&fs);
                    d.SendMessage(WM_COMMAND, MAKEWPARAM(kUpdate, BN_CLICKED),
                                  reinterpret_cast<LPARAM>(d.GetDlgItem(kUpdate)->m_hWnd));
                    nResult = ::IsWindowVisible(d.m_hWnd) ? 0 : 1;
                    if (nResult == 0) d.PostMessage(WM_COMMAND, IDCANCEL);
                });
            Ui().ExpectMessageBox(IDOK).WithType(kConfirm);
            if (true) Ui().AnswerOtherMessageBoxes(IDOK);
            const int nModal = DoModalGeneralTab(nullptr);
            Ui().VerifyAllUsed();
            const auto now = SettingsFiles();
            bThrough = fs.Failures(op) == 0;
            if (nModal == 1) {
                EXPECT_EQ(now, after) << "n = " << n;
                EXPECT_TRUE(bThrough || nResult == 1) << "n = " << n;
            } else {
                EXPECT_EQ(now, before) << "n = " << n;
                EXPECT_FALSE(bThrough) << "n = " << n << ": failed without a fault";
                char why[512];
                EXPECT_GT(CKW53bsGeneralSettings::GetLastError(why, sizeof why), 0) << "n = " << n;
            }
            EXPECT_TRUE(TempLeftovers().empty()) << "n = " << n;
        }
        EXPECT_TRUE(bThrough) << "the update never ran through";
    }
}

}  // namespace
}  // namespace kw53test
