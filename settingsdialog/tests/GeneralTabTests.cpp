// The settings window through DoModalGeneralTab: what it shows, switching
// pages, the update, cancel and restore flows, the page checks, and stored
// values the controls cannot show.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "KW53BS/DoModalGeneralTab.h"
#include "KW53BS/CKW53bsGeneralSettings.h"
#include "SettingsFixture.h"

namespace kw53test {
namespace {

// The tests queue the steps of the window and the answers to its message boxes first;
// DoModalGeneralTab then plays them. An expectation added after that call would come too late. The
// result is 1 when the window's own Update went through and 2 when it was left by cancelling.
class GeneralTab : public SettingsFixture {};

// The three sample files with these field values changed in record 1.
struct Edit {
    int nFileNo;
    // The quote marks are part of the text. With both, it names a whole field; with the opening
    // one only, the start of a field, so "01000101 to "01010101 changes the second byte and leaves
    // the rest of the field alone.
    const char* pszFrom;
    const char* pszTo;
};
// The edits run in order, each on the result of the one before, so several may name the same file.
// The map is taken by value, and the caller's copy stays as it was. A file number missing from the
// map would add an empty entry.
std::map<int, std::string> Changed(std::map<int, std::string> files, std::initializer_list<Edit> edits) {
    for (const Edit& e : edits) files[e.nFileNo] = SettingsFixture::WithField(files[e.nFileNo], e.pszFrom, e.pszTo);
    return files;
}

TEST_F(GeneralTab, OpensOnPageOneShowingTheStoredValues) {
    struct Shown {
        int nPage, nID;
        const char* pszText;  // an edit's text, or null for a radio button that must be checked
    };
    // The radio rows follow the bytes of the options field of file 3, "01000101000000010100",
    // which start at item 2. Subtotal is 01 and its list starts with 1, so the first button is on;
    // sound is 00 and its list starts with 0, so again the first; multiply order is 01, so the
    // second. The edits show decimal: 0D is 13 and 1E is 30.
    const Shown shown[] = {
        {0, kMachineNo, "0001"},
        {0, kSubOn, nullptr},
        {0, kSoundOn, nullptr},
        {0, kMultOff, nullptr},
        {0, IDC_RDO_KEY_00, nullptr},
        {0, IDC_RDO_USE_BREAKKEYON, nullptr},
        {0, IDC_RDO_RFMODE_REGINUSOFF, nullptr},
        {0, kScanDigits, "13"},
        {1, kResetOn, nullptr},
        {1, kResetValue, "000001"},
        {1, IDC_RDO_EJERASEON, nullptr},
        {1, kEjSdXOff, nullptr},
        {1, IDC_RDO_EJSD_Z_OFF, nullptr},
        {1, IDC_RDO_NO_RESET_RYOUSHUSHOON_YES, nullptr},
        {2, kBacklight, "30"},
        {2, kDisplayOn, nullptr},
    };
    Ui().ExpectDialog(IDD_GENERALTAB)
        .Run([&](CDialog& d) {
            CString title;
            d.GetWindowText(title);
            EXPECT_EQ(std::string(title), Text("CRDS_MSGBOX_TITLE1"));
            auto* tab = static_cast<CTabCtrl*>(d.GetDlgItem(kTab));
            // A failed ASSERT leaves this lambda only, not the test.
            ASSERT_EQ(tab->GetItemCount(), 3);
            EXPECT_EQ(tab->GetCurSel(), 0);
            EXPECT_TRUE(Page(d, 0)->IsWindowVisible());
            EXPECT_FALSE(Page(d, 1)->IsWindowVisible());
            EXPECT_FALSE(Page(d, 2)->IsWindowVisible());
            EXPECT_EQ(ItemText(d, 0, IDC_LABEL_LVSOUND), Text("CRDC_LABEL_LVSOUND"))
                << "captions are the texts of their keys";
            EXPECT_EQ(CWnd::GetFocus(), PageItem(d, 0, kMachineNo)) << "the first tab stop of page 1";
            for (const Shown& s : shown) {
                if (s.pszText) {
                    EXPECT_EQ(ItemText(d, s.nPage, s.nID), s.pszText) << s.nID;
                } else {
                    EXPECT_TRUE(Checked(d, s.nPage, s.nID)) << s.nID;
                }
            }
            // The fourth options byte is 01, and the list shows it as index 1.
            EXPECT_EQ(ComboSel(d, 0), 1);
            EXPECT_FALSE(PageItem(d, 0, IDC_RDO_TOTALLINE_YES)->IsWindowVisible()) << "the hidden settings stay hidden";
            CWnd* restore = d.GetDlgItem(kRestore);
            // Hidden and disabled, so no click or key reaches it; the restore test sends its
            // command instead.
            EXPECT_FALSE(restore->IsWindowVisible());
            EXPECT_FALSE(restore->IsWindowEnabled());
        })
        .PickTab(kTab, 2)
        .Run([](CDialog& d) {
            EXPECT_FALSE(Page(d, 0)->IsWindowVisible());
            EXPECT_TRUE(Page(d, 2)->IsWindowVisible());
            // Picking a tab leaves the focus on the tabs, not on the first control of the new
            // page.
            EXPECT_EQ(CWnd::GetFocus(), d.GetDlgItem(kTab));
        })
        .Click(kCancel);
    EXPECT_EQ(DoModalGeneralTab(nullptr), 2);
}

TEST_F(GeneralTab, UpdateChangesExactlyTheEditedItems) {
    const auto before = SettingsFiles();
    Ui().ExpectDialog(IDD_GENERALTAB)
        .Type(kMachineNo, "7")
        .Click(kSoundOff)
        .Run([](CDialog& d) { EXPECT_EQ(ItemText(d, 0, kMachineNo), "0007") << "padded when it lost the focus"; })
        .PickComboItem(kCutOff, 2)
        .PickTab(kTab, 1)
        .Click(kEjSdXOn)
        .PickTab(kTab, 2)
        .Type(kBacklight, "45")
        .Click(kUpdate);
    Ui().ExpectMessageBox(IDOK).WithText(Text("CRDS_COMFIRM_SAVE").c_str()).WithType(kConfirm);
    EXPECT_EQ(DoModalGeneralTab(nullptr), 1);
    // Sound and rounding share one field, so five changes need only four edits. Sound off stores
    // 01 in the second byte and list index 2 stores 02 in the fourth. EJ SD X on turns the third
    // byte of file 41 from 01 to 00, because its first button stands for 0. Backlight 45 is 2D in
    // hex.
    EXPECT_EQ(SettingsFiles(), Changed(before, {{3, "\"0001\"", "\"0007\""},
                                                {3, "\"01000101000000010100\"", "\"01010102000000010100\""},
                                                {41, "\"0100010100\"", "\"0100000100\""},
                                                {42, "\"1E\"", "\"2D\""}}));
    EXPECT_TRUE(TempLeftovers().empty());
    // Counted by setting, not by field or file: machine-no, key-sound, rounding, ej-sd-x and
    // backlight.
    ASSERT_EQ(CKW53bsGeneralSettings::GetChangeCount(), 5);
    GENERALSETTINGCHANGE change{};
    ASSERT_TRUE(CKW53bsGeneralSettings::GetChange(0, &change));
    EXPECT_STREQ(CKW53bsGeneralSettings::Get(change.nSetting)->pszName, "machine-no");
    // The change carries numbers, not the edit's text: 0001 and 0007 arrive as 1 and 7.
    EXPECT_EQ(change.nOld, 1);
    EXPECT_EQ(change.nNew, 7);
}

TEST_F(GeneralTab, UnchangedUpdateStillAsksAndReplacesNothing) {
    const auto before = SettingsFiles();
    Ui().ExpectDialog(IDD_GENERALTAB).Click(kUpdate);
    Ui().ExpectMessageBox(IDOK).WithType(kConfirm);
    // An update with nothing to change still counts as done and returns 1, not 2.
    EXPECT_EQ(DoModalGeneralTab(nullptr), 1);
    EXPECT_EQ(SettingsFiles(), before);
    EXPECT_EQ(CKW53bsGeneralSettings::GetChangeCount(), 0);
}

TEST_F(GeneralTab, UpdateAnsweredCancelStoresNothingAndStaysOpen) {
    const auto before = SettingsFiles();
    Ui().ExpectDialog(IDD_GENERALTAB)
        .Click(kSoundOff)
        .Click(kUpdate)
        .Run([](CDialog& d) { EXPECT_TRUE(d.IsWindowVisible()); })
        .Click(kCancel);
    // This answers the confirmation, not the window. The window stays open, and only the later
    // click on Cancel ends it with 2.
    Ui().ExpectMessageBox(IDCANCEL).WithType(kConfirm);
    EXPECT_EQ(DoModalGeneralTab(nullptr), 2);
    EXPECT_EQ(SettingsFiles(), before);
}

TEST_F(GeneralTab, CancelEscapeAndCloseWriteNothingAndAskNothing) {
    const auto before = SettingsFiles();
    for (int way = 0; way < 3; ++way) {
        // Two settings are edited first, so that leaving has something to throw away. The steps
        // are held by reference: the way of leaving is added to the same list.
        plat::DialogSteps& steps = Ui().ExpectDialog(IDD_GENERALTAB).Click(kSoundOff).Type(kMachineNo, "9");
        if (way == 0) steps.Click(kCancel);
        if (way == 1) steps.PressKey(VK_ESCAPE);
        if (way == 2) steps.CloseBox();
        EXPECT_EQ(DoModalGeneralTab(nullptr), 2) << way;
        EXPECT_EQ(SettingsFiles(), before) << way;
    }
    EXPECT_TRUE(Ui().GetMessageBoxes().empty());
    EXPECT_TRUE(TempLeftovers().empty());
}

TEST_F(GeneralTab, EnterInAPageIsUpdateAndEnterOnTheTabsDoesNothing) {
    // Enter depends on the focus: with the tabs focused nothing happens, and after the click on a
    // radio button of the page it starts the update. Had the first Enter updated, the sound change
    // would be missing from the file.
    Ui().ExpectDialog(IDD_GENERALTAB)
        .Focus(kTab)
        .PressKey(VK_RETURN)
        .Run([](CDialog& d) { EXPECT_TRUE(d.IsWindowVisible()); })
        .Click(kSoundOff)
        .PressKey(VK_RETURN);
    Ui().ExpectMessageBox(IDOK).WithType(kConfirm);
    EXPECT_EQ(DoModalGeneralTab(nullptr), 1);
    EXPECT_NE(Read(MainteFile(3)).find("\"01010101000000010100\""), std::string::npos);
}

// A page's own Update (its button row lies below the page, reached with
// the keyboard) stores that page alone, and the window stays open.
TEST_F(GeneralTab, APagesOwnUpdateStoresThatPageAlone) {
    const auto before = SettingsFiles();
    // The window and its pages use the same id kUpdate, so the id alone would not say which button
    // is meant. The handle is looked up by a function because the window does not exist yet while
    // the steps are queued.
    const plat::ControlRef pageUpdate([](CDialog& d) { return PageItem(d, 0, kUpdate)->GetSafeHwnd(); }, "page update");
    Ui().ExpectDialog(IDD_GENERALTAB)
        .Click(kSoundOff)
        .PickTab(kTab, 2)
        .Click(kDisplayOff)
        .PickTab(kTab, 0)
        .Focus(pageUpdate)
        .PressKey(VK_SPACE)
        .Run([](CDialog& d) {
            EXPECT_TRUE(d.IsWindowVisible());
            EXPECT_TRUE(Page(d, 0)->IsWindowVisible()) << "the page stays shown";
        })
        .Click(kCancel);
    Ui().ExpectMessageBox(IDOK).WithText(Text("CRDS_COMFIRM_SAVE").c_str()).WithType(kConfirm);
    // The result is that of the window, which was cancelled, although page 1 has been stored by
    // then. A caller can't take 2 to mean that no file changed.
    EXPECT_EQ(DoModalGeneralTab(nullptr), 2);
    // Display off on page 3 was edited too and is absent here: file 42 keeps its value.
    EXPECT_EQ(SettingsFiles(), Changed(before, {{3, "\"01000101", "\"01010101"}}));
}

TEST_F(GeneralTab, HelpButtonAndF1OpenTheManual) {
    std::filesystem::create_directories(m_root.File("data/MANUAL"));
    Write(m_root.File("data/MANUAL/index.html"), "<html></html>");
    Ui().ExpectDialog(IDD_GENERALTAB).Click(kHelp).Focus(kHelp).PressKey(VK_RETURN).PressKey(VK_F1).Click(kCancel);
    EXPECT_EQ(DoModalGeneralTab(nullptr), 2);
    // One request each for the click, Enter on the focused button and F1.
    EXPECT_EQ(Ui().GetHelpRequests().size(), 3u);
}

// Restore defaults has no visible button: the command comes from outside.
void PressRestore(CDialog& d) {
    // The same message a clicked button sends to its parent. SendMessage returns only when the
    // command has been handled, so the next step already sees the refilled page.
    d.SendMessage(WM_COMMAND, MAKEWPARAM(kRestore, BN_CLICKED), reinterpret_cast<LPARAM>(d.GetDlgItem(kRestore)->m_hWnd));
}

TEST_F(GeneralTab, RestoreRefillsPageOneFromTheDefaultsOnly) {
    // All three values differ from the defaults, so the test can tell a restored item from one
    // left alone.
    const auto changed = Changed(SettingsFiles(), {{3, "\"0001\"", "\"0042\""},
                                                   {3, "\"01000101000000010100\"", "\"01010101000000010100\""},
                                                   {41, "\"000001\"", "\"000099\""}});
    PutSettingsFiles(changed);
    Ui().ExpectDialog(IDD_GENERALTAB)
        .Run([](CDialog& d) {
            EXPECT_EQ(ItemText(d, 0, kMachineNo), "0042");
            EXPECT_TRUE(Checked(d, 0, kSoundOff));
        })
        .PickTab(kTab, 1)
        .Run(PressRestore)
        .Run([](CDialog& d) { EXPECT_EQ(ItemText(d, 1, kResetValue), "000099") << "page 2 is not restored"; })
        .PickTab(kTab, 0)
        .Run(PressRestore)
        .Run([](CDialog& d) {
            EXPECT_EQ(ItemText(d, 0, kMachineNo), "0001");
            EXPECT_TRUE(Checked(d, 0, kSoundOn));
            EXPECT_FALSE(Checked(d, 0, kSoundOff));
        })
        .Click(kCancel);
    // Both commands ask, the one on page 2 as well. It is answered OK there too, so 000099 stays
    // because of the page, not because of the answer.
    Ui().ExpectMessageBox(IDOK).WithText(Text("CRDS_INITIALIZE_TAB").c_str()).WithType(0x31);
    Ui().ExpectMessageBox(IDOK).WithType(0x31);
    EXPECT_EQ(DoModalGeneralTab(nullptr), 2);
    EXPECT_EQ(SettingsFiles(), changed) << "nothing is stored until Update";
}

// Numbers the check refuses: too many digits for the item, more than 32
// bits, no number at all. Nothing is stored, the focus is on the edit.
TEST_F(GeneralTab, NumbersTheItemCannotHoldAreRefusedByThePage) {
    struct Case {
        int nPage, nID;
        const char* pszText;
    };
    const auto before = SettingsFiles();
    // The backlight is one byte, at most 255, so 300 does not fit; 99999 is a digit too long for
    // the four of the machine number and 1234567 for the six of the reset value. 99999999999 is
    // past 32 bits, and 12a and -5 are not plain digits.
    for (const Case& c : {Case{2, kBacklight, "300"}, {0, kMachineNo, "99999"}, {0, kMachineNo, "12a"},
                          {1, kResetValue, "1234567"}, {0, kScanDigits, "99999999999"}, {1, kResetValue, "-5"}}) {
        // SetWindowText is not held to an edit's length limit, which applies to typing, so the
        // text reaches the check whole. Sound off is a valid change made beforehand: it must not
        // be stored either when another value is refused.
        Ui().ExpectDialog(IDD_GENERALTAB)
            .Click(kSoundOff)
            .PickTab(kTab, c.nPage)
            .Run([&](CDialog& d) { PageItem(d, c.nPage, c.nID)->SetWindowText(c.pszText); })
            .Click(kUpdate)
            .Run([&](CDialog& d) {
                EXPECT_EQ(CWnd::GetFocus(), PageItem(d, c.nPage, c.nID)) << c.pszText;
                // The page with the refused number is the one shown, so the focused edit is
                // visible.
                EXPECT_EQ(static_cast<CTabCtrl*>(d.GetDlgItem(kTab))->GetCurSel(), c.nPage);
            })
            .Click(kCancel);
        ExpectCancelAfterRefusedValue();
        EXPECT_EQ(DoModalGeneralTab(nullptr), 2) << c.pszText;
        EXPECT_EQ(SettingsFiles(), before) << c.pszText;
    }
}

// Stored values as the pages show them, and what an update that does not
// touch them leaves in the file.
TEST_F(GeneralTab, StoredValuesTheControlsCannotShowAreKept) {
    struct Case {
        const char* name;
        Edit edit;
        std::function<void(CDialog&)> check;
    };
    // 07 is not in the list {0, 1}, so neither button is checked, and index 5 selects nothing,
    // which the combo box reports as -1. FF shows as 255 although the edit takes two digits, and
    // 4B as 75 although leaving the edit would cut it to 59: loading does not apply the focus
    // rule. The last case has equal texts on purpose; it only checks which button a stored 01
    // means.
    const Case cases[] = {
        {"radio value 7", {3, "\"01000101", "\"01070101"},
         [](CDialog& d) { EXPECT_FALSE(Checked(d, 0, kSoundOn) || Checked(d, 0, kSoundOff)); }},
        {"list index 5", {3, "\"01000101", "\"01000105"}, [](CDialog& d) { EXPECT_EQ(ComboSel(d, 0), -1); }},
        {"255 in a two-digit edit", {3, "\"0D\"", "\"FF\""},
         [](CDialog& d) { EXPECT_EQ(ItemText(d, 0, kScanDigits), "255"); }},
        {"backlight 75", {42, "\"1E\"", "\"4B\""}, [](CDialog& d) { EXPECT_EQ(ItemText(d, 2, kBacklight), "75"); }},
        {"list 0 and 9 store 1 for the first button", {41, "\"0100010100\"", "\"0100010100\""},
         [](CDialog& d) {
             EXPECT_TRUE(Checked(d, 0, kSubOn));
             EXPECT_TRUE(Checked(d, 1, kResetOn));
         }},
    };
    const auto original = SettingsFiles();
    for (const Case& c : cases) {
        // Starts from the original files each time, so the edits of the cases do not add up.
        const auto files = Changed(original, {c.edit});
        PutSettingsFiles(files);
        Ui().ExpectDialog(IDD_GENERALTAB).Run(c.check).Click(kUpdate);
        Ui().ExpectMessageBox(IDOK).WithType(kConfirm);
        EXPECT_EQ(DoModalGeneralTab(nullptr), 1) << c.name;
        // The update succeeds and still leaves the odd value in place: a control that shows no
        // choice must not be stored as 0 or -1.
        EXPECT_EQ(SettingsFiles(), files) << c.name;
    }
}

TEST_F(GeneralTab, PickingAChoiceReplacesAValueThatCouldNotBeShown) {
    const auto files = Changed(SettingsFiles(), {{3, "\"01000101", "\"01070105"}});
    PutSettingsFiles(files);
    Ui().ExpectDialog(IDD_GENERALTAB).Click(kSoundOff).PickComboItem(kCutOff, 0).Click(kUpdate);
    Ui().ExpectMessageBox(IDOK).WithType(kConfirm);
    EXPECT_EQ(DoModalGeneralTab(nullptr), 1);
    // Only the two picked bytes change: 07 becomes 01 for sound off and 05 becomes 00 for the
    // first list entry. Subtotal and multiply order around them stay 01.
    EXPECT_EQ(SettingsFiles(), Changed(files, {{3, "\"01070105", "\"01010100"}}));
}

TEST_F(GeneralTab, AnEmptyNumberEditStoresZero) {
    const auto before = SettingsFiles();
    Ui().ExpectDialog(IDD_GENERALTAB)
        .Run([](CDialog& d) { PageItem(d, 0, kScanDigits)->SetWindowText(""); })
        .Click(kUpdate);
    Ui().ExpectMessageBox(IDOK).WithType(kConfirm);
    EXPECT_EQ(DoModalGeneralTab(nullptr), 1);
    // Empty text counts as 0, while text such as 12a is refused. This holds for an item that was
    // read; an edit left empty by a failed load makes the update fail instead.
    EXPECT_EQ(SettingsFiles(), Changed(before, {{3, "\"0D\"", "\"00\""}}));
}

TEST_F(GeneralTab, FocusRulesOfTheNumberEdits) {
    // The pages differ. Page 1 pads its machine number when the edit loses the focus, page 2 pads
    // on gaining it, so 5 stays 5 until the edit is entered again. Page 3 acts on losing it, and
    // also limits the value: 75 becomes 59 and 0 becomes 00.
    Ui().ExpectDialog(IDD_GENERALTAB)
        .PickTab(kTab, 1)
        .Type(kResetValue, "5")
        .Click(kEjSdXOn)
        .Run([](CDialog& d) { EXPECT_EQ(ItemText(d, 1, kResetValue), "5") << "page 2 pads when the edit gains the focus"; })
        .Focus(kResetValue)
        .Run([](CDialog& d) { EXPECT_EQ(ItemText(d, 1, kResetValue), "000005"); })
        .PickTab(kTab, 2)
        .Type(kBacklight, "75")
        .Focus(kDisplayOff)
        .Run([](CDialog& d) { EXPECT_EQ(ItemText(d, 2, kBacklight), "59"); })
        .Type(kBacklight, "0")
        .Focus(kDisplayOff)
        .Run([](CDialog& d) { EXPECT_EQ(ItemText(d, 2, kBacklight), "00"); })
        .Click(kCancel);
    EXPECT_EQ(DoModalGeneralTab(nullptr), 2);
}

TEST_F(GeneralTab, ASettingTheModelLacksIsDisabledAndUntouched) {
    // The store has to be chosen before its files are read and before the window opens.
    UseStore(2);
    const auto before = SettingsFiles(2);
    Ui().ExpectDialog(IDD_GENERALTAB)
        .Run([](CDialog& d) {
            for (int id : std::initializer_list<int>{kMultOn, kMultOff, IDC_LABEL_LVMULTIP_ORDER}) {
                EXPECT_FALSE(Enabled(d, 0, id)) << id;
            }
            EXPECT_TRUE(Enabled(d, 0, kSoundOn));
            // Neither button is checked, although the file holds a byte for the setting.
            EXPECT_FALSE(Checked(d, 0, kMultOn) || Checked(d, 0, kMultOff));
        })
        .Click(kMultOn)
        .Click(kSoundOff)
        .Click(kUpdate);
    Ui().ExpectMessageBox(IDOK).WithType(kConfirm);
    EXPECT_EQ(DoModalGeneralTab(nullptr), 1);
    // The third byte stays 01. Had the click on the disabled button counted, it would be 00, since
    // the first button of multiply order stands for 0.
    EXPECT_EQ(SettingsFiles(2), Changed(before, {{3, "\"01000101", "\"01010101"}}));
}

TEST_F(GeneralTab, ADefinitionWithoutFile41StillOpens) {
    std::string def = Read(DefinitionFile());
    // Three cuts keep the definition consistent: the number in the list of files, the section up
    // to the next opening bracket, and the item lines of file 41.
    def = std::regex_replace(def, std::regex("36, 41, 42"), "36, 42");
    def = std::regex_replace(def, std::regex("\\[FILE041\\][^\\[]*"), "");
    def = std::regex_replace(def, std::regex("41\\.[0-9] = [^\\n]*\\n"), "");
    Write(DefinitionFile(), def);
    std::remove(MainteFile(41).c_str());
    // Read after the file is removed, so that its absence is part of the expected state.
    const auto before = SettingsFiles();
    Ui().ExpectDialog(IDD_GENERALTAB)
        .PickTab(kTab, 1)
        .Run([](CDialog& d) {
            // The page can still be opened; its settings are disabled, the labels along with the
            // controls.
            for (int id : std::initializer_list<int>{kResetOn, kResetOff, kResetValue, IDC_LABEL_LVRESET,
                                                     IDC_LABEL_LVNUMBER_RESET_VAL, kEjSdXOn}) {
                EXPECT_FALSE(Enabled(d, 1, id)) << id;
            }
        })
        .PickTab(kTab, 2)
        .Click(kDisplayOff)
        .Click(kUpdate);
    Ui().ExpectMessageBox(IDOK).WithType(kConfirm);
    EXPECT_EQ(DoModalGeneralTab(nullptr), 1);
    // One missing file does not block the others: display off is stored as 01 in file 42.
    EXPECT_EQ(SettingsFiles(), Changed(before, {{42, "\"00\"", "\"01\""}}));
}

TEST_F(GeneralTab, ArabicStoreLaysOutRightToLeft) {
    UseStore(2);
    Ui().ExpectDialog(IDD_GENERALTAB)
        .Run([](CDialog& d) {
            EXPECT_TRUE(d.GetExStyle() & WS_EX_LAYOUTRTL);
            // Window, pages, buttons and tabs are separate windows with their own style bits, so
            // each is checked.
            for (int page = 0; page < 3; ++page) {
                EXPECT_TRUE(Page(d, page)->GetExStyle() & WS_EX_LAYOUTRTL) << page;
                EXPECT_TRUE(PageItem(d, page, kUpdate)->GetExStyle() & WS_EX_LAYOUTRTL) << page;
            }
            EXPECT_TRUE(d.GetDlgItem(kTab)->GetExStyle() & WS_EX_LAYOUTRTL);
        })
        .Click(kCancel);
    EXPECT_EQ(DoModalGeneralTab(nullptr), 2);
    // A second run in the same process: the right-to-left layout must not carry over from the
    // first window.
    UseStore(1);
    Ui().ExpectDialog(IDD_GENERALTAB)
        .Run([](CDialog& d) { EXPECT_FALSE(d.GetExStyle() & WS_EX_LAYOUTRTL); })
        .Click(kCancel);
    EXPECT_EQ(DoModalGeneralTab(nullptr), 2);
}

}  // namespace
}  // namespace kw53test
