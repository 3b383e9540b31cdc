// Faults of the settings window that are mended, each shown against what
// the window did before, and the update's all-or-nothing over every write
// and rename it makes.
#include <gtest/gtest.h>

#include "KW53BS/DoModalGeneralTab.h"
#include "KW53BS/CKW53bsGeneralSettings.h"
#include "SettingsFixture.h"
#include "platform/faultyfs.h"

namespace kw53test {
namespace {

class GeneralTabMends : public SettingsFixture {};

constexpr UINT kConfirm = 0x21;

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
        Ui().ExpectDialog(3500)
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
    Ui().ExpectDialog(3500)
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
    Ui().ExpectDialog(3500).Click(kSoundOff).Click(kUpdate).Click(kCancel);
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
    Ui().ExpectDialog(3500)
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
            Ui().ExpectDialog(3500)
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
