// The UI drivers themselves: what the scripted driver reports, how the
// answering driver answers, and what message boxes and file dialogs hand
// them.

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

#include "files/tempdir.h"
#include "platform/filedialog.h"
#include "test_dialogs.h"
#include "windows/scripted_ui.h"

namespace {

using namespace testdlg;

// A scripted driver whose failures are collected instead of failing the
// test, so that the failures themselves can be checked.
class CapturedDriver {
public:
    CapturedDriver() {
        // The sink keeps a pointer to this object, so a CapturedDriver must stay where it was
        // built; a copy or a move would leave the sink filling the failure list of the old object.
        m_ui.SetFailureSink([this](const CString& s) { m_failures.push_back(s); });
    }
    // The order of the members matters: m_use takes the address of m_ui, so it is declared after
    // it. Members are destroyed in reverse, so the driver is taken out of use before it goes away
    // itself.
    plat::ScriptedDriver m_ui;
    std::vector<CString> m_failures;
    plat::ScopedUiDriver m_use{&m_ui};
};

// One way for a script and the dialog that really comes up to disagree. The script queues its
// expectations on the driver before the dialog opens; an empty one expects nothing.
struct LeftOpenCase {
    // Becomes part of the test's name unchanged, so it may hold only letters, digits and
    // underscores and must differ from the other cases.
    const char* pszName;
    std::function<void(plat::ScriptedDriver&)> script;
    // Only a part of the failure text; the test searches for it and does not compare the whole
    // message.
    const char* pszFailure;
};

class ScriptedDriverReports : public ::testing::TestWithParam<LeftOpenCase> {
protected:
    // The dialog templates live in the test library's module state, which is not current by
    // default. As a member of the fixture it is in force before the test body runs and until the
    // fixture is destroyed.
    AFX_MAINTAIN_STATE2 m_state{&TestModule()};
};

// The driver is installed and scripted before DoModal, because the modal loop returns only when
// the driver has ended the dialog. The check for exactly one failure also shows that cancelling
// the dialog adds no second report. The size is asserted, not just expected, since the next line
// reads element 0.
TEST_P(ScriptedDriverReports, ADialogThatDoesNotFollowTheScriptFailsWithItsNameAndIsCancelled) {
    CapturedDriver d;
    GetParam().script(d.m_ui);
    CChoiceDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_EQ(d.m_failures.size(), 1u);
    EXPECT_NE(d.m_failures[0].Find(GetParam().pszFailure), -1) << d.m_failures[0].GetString();
}

// In StepsRunOut the only step clicks radio button 5005, which does not close the dialog, so it is
// still open when the script ends. OtherCaption has the right template, 901, and fails on the
// caption alone. Steps are counted from 1 in the messages. In EndsEarly, Escape is step 1 and ends
// the dialog with 2, the value of IDCANCEL, so the click in step 2 has no dialog left to act on.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptedDriverReports,
    ::testing::Values(
        LeftOpenCase{"Unexpected", [](plat::ScriptedDriver&) {}, "unexpected dialog 901 \"Select range\" came up"},
        LeftOpenCase{"StepsRunOut", [](plat::ScriptedDriver& ui) { ui.ExpectDialog(IDD_CHOICE).Click(5005); },
                     "dialog 901 \"Select range\" was left open by the script after its last step"},
        LeftOpenCase{"OtherTemplate", [](plat::ScriptedDriver& ui) { ui.ExpectDialog(IDD_LIST).Click(1035); },
                     "came up where the script expected dialog 902"},
        LeftOpenCase{"OtherCaption",
                     [](plat::ScriptedDriver& ui) { ui.ExpectDialog({IDD_CHOICE, "Import"}).Click(1035); },
                     "expected dialog 901 \"Import\""},
        LeftOpenCase{"NoSuchControl", [](plat::ScriptedDriver& ui) { ui.ExpectDialog(IDD_CHOICE).Click(4242); },
                     "step 1 (click 4242): there is no control 4242"},
        LeftOpenCase{"EndsEarly",
                     [](plat::ScriptedDriver& ui) { ui.ExpectDialog(IDD_CHOICE).PressKey(VK_ESCAPE).Click(5005); },
                     "dialog 901 \"Select range\" ended with 2 before step 2 (click 5005)"}),
    [](const auto& info) { return std::string(info.param.pszName); });

// Four boxes meet three expectations, taken in order. A box that does not match still uses up its
// expectation: "Delete it?" fails against "Replace", and the next box, "Done", is then held
// against the third expectation, not the second again.
TEST(ScriptedDriver, MessageBoxesAreCheckedRecordedAndDefaultedWhenUnexpected) {
    CapturedDriver d;
    d.m_ui.ExpectMessageBox(IDNO).WithCaption("Tool").WithText("overwrite");
    d.m_ui.ExpectMessageBox(IDYES).WithText("Replace");
    d.m_ui.ExpectMessageBox(IDYES);
    EXPECT_EQ(::MessageBoxA(nullptr, "Do you want to overwrite it?", "Tool", MB_YESNO | MB_ICONQUESTION), IDNO);
    // The default here is the second button, No, so the result also shows that the expected IDYES
    // was not handed out despite the mismatch.
    EXPECT_EQ(::MessageBoxA(nullptr, "Delete it?", "Tool", MB_YESNO | MB_DEFBUTTON2), IDNO)
        << "a box that does not match gets its default";
    EXPECT_EQ(::MessageBoxA(nullptr, "Done", "Tool", MB_OK), IDOK) << "Yes is not a button of MB_OK";
    EXPECT_EQ(::MessageBoxA(nullptr, "Again", nullptr, MB_OKCANCEL), IDOK) << "nothing left expected";
    // Queued after the last box and never used, so that VerifyAllUsed has something to report. It
    // returns false and adds the fourth failure.
    d.m_ui.ExpectFileDialogCancel();
    EXPECT_FALSE(d.m_ui.VerifyAllUsed());

    // The first box matched and left no failure. Entries 0 to 2 come from the second, third and
    // fourth box, and entry 3 from VerifyAllUsed.
    ASSERT_EQ(d.m_failures.size(), 4u);
    EXPECT_NE(d.m_failures[0].Find("\"Tool: Delete it?\""), -1);
    EXPECT_NE(d.m_failures[0].Find("text containing \"Replace\""), -1);
    EXPECT_NE(d.m_failures[1].Find("has no button Yes"), -1);
    EXPECT_NE(d.m_failures[2].Find("unexpected message box \"Error: Again\""), -1);
    EXPECT_NE(d.m_failures[3].Find("file dialog that is cancelled never came up"), -1);
    const auto& boxes = d.m_ui.GetMessageBoxes();
    // All boxes are recorded, the matching one as well as those that failed. That there are four
    // of these and four failures is a coincidence.
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].request.strText, "Do you want to overwrite it?");
    EXPECT_EQ(boxes[0].nAnswer, IDNO);
    // The fourth box was given a null caption, for which the system's title is "Error"; the record
    // holds the caption as shown.
    EXPECT_EQ(boxes[3].request.strCaption, "Error");
}

TEST(ScriptedDriver, AfxMessageBoxShowsTheApplicationNameAndTheFrameworksIcon) {
    // Must come before the application object, which registers itself with the module state that
    // is current when it is constructed. AfxMessageBox takes its caption from that application.
    AFX_MANAGE_STATE(&TestModule());
    CWinApp app("Test App");
    plat::testkit::ScriptedUi ui;
    ui->ExpectMessageBox(IDYES).WithCaption("Test App").WithType(MB_YESNO | MB_ICONQUESTION);
    // The call passes no icon, yet the expectation above asks for MB_ICONQUESTION: the framework
    // adds that icon to Yes/No boxes that name none.
    EXPECT_EQ(AfxMessageBox("Continue?", MB_YESNO), IDYES);
}

// One message box type with the answer set on the driver, the button that must come back, and the
// single line that must be printed.
struct AnswerCase {
    UINT nType;
    plat::AnsweringDriver::Answer answer;
    int nExpected;
    const char* pszLine;
};

class AnsweringDriverBoxes : public ::testing::TestWithParam<AnswerCase> {};

// The text has a "\r\n" inside, which must come out as one space so that each box takes exactly
// one line of output.
TEST_P(AnsweringDriverBoxes, AnswerByTypeAndPrintOneLine) {
    const AnswerCase& c = GetParam();
    plat::AnsweringDriver driver;
    std::vector<CString> lines;
    driver.SetOutput([&](const CString& s) { lines.push_back(s); });
    driver.SetAnswer(c.answer);
    plat::ScopedUiDriver use(&driver);
    EXPECT_EQ(::MessageBoxA(nullptr, "Disk full.\r\nTry again?", "KW53txt", c.nType), c.nExpected);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], c.pszLine);
}

using Answer = plat::AnsweringDriver::Answer;
// The low four bits of the type choose the buttons: 0 is OK alone, 1 is OK and Cancel, 4 is Yes
// and No. A set answer is translated to the buttons present: No gives Cancel for 0x31 but OK for
// 0x10, which has no other button, and Yes gives OK for 0x21. With Default the box's default
// button counts, so MB_DEFBUTTON2 turns 0x24 from Yes to No.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnsweringDriverBoxes,
    ::testing::Values(AnswerCase{0x10, Answer::Default, IDOK, "KW53txt: Disk full. Try again? -> OK"},
                      AnswerCase{0x10, Answer::No, IDOK, "KW53txt: Disk full. Try again? -> OK"},
                      AnswerCase{0x24, Answer::Default, IDYES, "KW53txt: Disk full. Try again? -> Yes"},
                      AnswerCase{0x24 | MB_DEFBUTTON2, Answer::Default, IDNO, "KW53txt: Disk full. Try again? -> No"},
                      AnswerCase{0x24, Answer::No, IDNO, "KW53txt: Disk full. Try again? -> No"},
                      AnswerCase{0x21, Answer::Yes, IDOK, "KW53txt: Disk full. Try again? -> OK"},
                      AnswerCase{0x31, Answer::No, IDCANCEL, "KW53txt: Disk full. Try again? -> Cancel"},
                      AnswerCase{0x10030, Answer::Yes, IDOK, "KW53txt: Disk full. Try again? -> OK"}));

// A question that replaces or deletes a user's file (one asked while a
// DestroyingQuestions scope lives) never takes its default button.
struct DestroyingCase {
    // May contain blanks and commas; the name generator below replaces them.
    const char* pszName;
    UINT nType;
    plat::AnsweringDriver::Answer answer;
    bool bTerminal;
    const char* pszTyped;  // the line read from the terminal; null: the input has ended
    int nExpected;
    std::vector<CString> lines;  // printed whole
    // Empty when no question may be put. The test derives the expected number of reads from it:
    // one if there is a prompt, otherwise none.
    const char* pszPrompt;       // put on the terminal, without a line end
};

class AnsweringDriverDestroying : public ::testing::TestWithParam<DestroyingCase> {};

// Output, prompt and terminal are all replaced by callbacks, so a case can check not only the
// answer but also where each text went and whether input was read at all.
TEST_P(AnsweringDriverDestroying, AsksOnATerminalAndIsNoWithoutYes) {
    const DestroyingCase& c = GetParam();
    plat::AnsweringDriver driver;
    std::vector<CString> lines;
    CString strPrompt;
    int nReads = 0;
    driver.SetOutput([&](const CString& s) { lines.push_back(s); });
    // Appends, so a question put twice would show up as a doubled prompt.
    driver.SetPrompt([&](const CString& s) { strPrompt += s; });
    driver.SetTerminal([&] { return c.bTerminal; },
                       [&](std::string& line) {
                           ++nReads;
                           // Returning false reports the end of the input. It must come before the
                           // assignment, because a std::string cannot be assigned from a null
                           // pointer.
                           if (!c.pszTyped) return false;
                           line = c.pszTyped;
                           return true;
                       });
    driver.SetAnswer(c.answer);
    plat::ScopedUiDriver use(&driver);
    // Before the first such question there is no answer to report, so the value is still Default
    // even if SetAnswer was called.
    EXPECT_EQ(driver.GetDestroyingAnswer(), plat::AnsweringDriver::Answer::Default);
    {
        // The inner block ends the scope before the last check of this test, which needs the
        // driver back in its ordinary state.
        plat::AnsweringDriver::DestroyingQuestions scope(driver);
        EXPECT_EQ(::MessageBoxA(nullptr, "plu.csv exists.\nReplace it?", "Export", c.nType), c.nExpected) << c.pszName;
    }
    EXPECT_EQ(lines, c.lines) << c.pszName;
    EXPECT_EQ(strPrompt, CString(c.pszPrompt)) << c.pszName;
    // At most one read: an unclear reply such as "yess" counts as No and is not asked about again.
    EXPECT_EQ(nReads, *c.pszPrompt ? 1 : 0) << c.pszName;
    // A box with only an OK button decides nothing, so the recorded answer is not checked for it.
    if (c.nType != MB_OK) {
        const bool bYes = c.nExpected == IDYES || c.nExpected == IDOK;
        EXPECT_EQ(driver.GetDestroyingAnswer(), bYes ? Answer::Yes : Answer::No) << c.pszName;
    }
    // Out of the scope a box takes its default again (or what --no says).
    EXPECT_EQ(::MessageBoxA(nullptr, "Replace it?", "Export", MB_YESNO), c.answer == Answer::No ? IDNO : IDYES);
}

// Caption, then the text with its line break turned into a space, then the choice. The capital N
// marks what an empty reply means.
const char kAsked[] = "Export: plu.csv exists. Replace it? (y/N)? ";
// In the first four cases the typed line contradicts the expected result, so an answer wrongly
// read from the terminal would be noticed. "end of the input" prints one empty line, which
// finishes the line the prompt was on; after "typed nothing" the user's Enter has already done so.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnsweringDriverDestroying,
    ::testing::Values(
        DestroyingCase{
            "yes", MB_YESNO, Answer::Yes, true, "n", IDYES, {"Export: plu.csv exists. Replace it? -> Yes"}, ""},
        DestroyingCase{
            "no", MB_YESNO, Answer::No, true, "y", IDNO, {"Export: plu.csv exists. Replace it? -> No"}, ""},
        DestroyingCase{"no terminal",
                       MB_YESNO,
                       Answer::Default,
                       false,
                       "y",
                       IDNO,
                       {"Export: plu.csv exists. Replace it? -> No (no terminal to ask; --yes answers Yes)"},
                       ""},
        DestroyingCase{"no terminal, OK or Cancel",
                       MB_OKCANCEL,
                       Answer::Default,
                       false,
                       "y",
                       IDCANCEL,
                       {"Export: plu.csv exists. Replace it? -> Cancel (no terminal to ask; --yes answers Yes)"},
                       ""},
        DestroyingCase{"typed y", MB_YESNO, Answer::Default, true, "y", IDYES, {}, kAsked},
        DestroyingCase{"typed Yes with blanks", MB_YESNO, Answer::Default, true, " Yes ", IDYES, {}, kAsked},
        DestroyingCase{"typed y, OK or Cancel", MB_OKCANCEL, Answer::Default, true, "y", IDOK, {}, kAsked},
        DestroyingCase{"typed n", MB_YESNO, Answer::Default, true, "n", IDNO, {}, kAsked},
        DestroyingCase{"typed nothing", MB_YESNO, Answer::Default, true, "", IDNO, {}, kAsked},
        DestroyingCase{"typed yess", MB_YESNO, Answer::Default, true, "yess", IDNO, {}, kAsked},
        DestroyingCase{"end of the input", MB_YESNO, Answer::Default, true, nullptr, IDNO, {""}, kAsked},
        // A box that only tells asks nothing.
        DestroyingCase{
            "OK only", MB_OK, Answer::Default, true, "y", IDOK, {"Export: plu.csv exists. Replace it? -> OK"}, ""}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, and must stay distinct after
        // the replacement. "typed y, OK or Cancel" becomes "typed_y__OK_or_Cancel".
        std::string name;
        for (const char* p = info.param.pszName; *p; ++p) {
            // The cast is needed because isalnum is undefined for negative values, which a plain
            // char can have.
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        }
        return name;
    });

TEST(AnsweringDriver, ASaveDialogAsksBeforeItReturnsAnExistingFile) {
    plat::test::TempDir dir;
    // The existing file has the extension, while the path given to the driver below has none. The
    // overwrite question can only arise if the check is made after the default extension was
    // added.
    dir.Write("FILE036P.CSV", "old");
    plat::AnsweringDriver driver;
    std::vector<CString> lines;
    driver.SetOutput([&](const CString& s) { lines.push_back(s); });
    // No terminal, so the question is decided as No at once and the test cannot wait for input.
    driver.SetTerminal([] { return false; }, [](std::string&) { return false; });
    plat::ScopedUiDriver use(&driver);
    driver.SetFileDialogPath(dir.File("FILE036P").c_str());
    CFileDialog kept(FALSE, "CSV", nullptr, 0x806, "CSV File (*.CSV)|*.CSV||");
    EXPECT_EQ(kept.DoModal(), IDCANCEL);
    const CString strFull = dir.File("FILE036P.CSV").c_str();
    // Two lines are expected, in this order: the overwrite question with its answer, then what
    // became of the dialog because of it.
    EXPECT_EQ(lines, (std::vector<CString>{
                         "Confirm Save As: FILE036P.CSV already exists. Do you want to replace it? -> No (no terminal "
                         "to ask; --yes answers Yes)",
                         "save file: " + strFull + ": the file exists, and the answer to the overwrite question is No; "
                                                   "cancelled"}));
    // Without the overwrite prompt, and after --yes, the dialog returns it.
    CFileDialog unasked(FALSE, "CSV", nullptr, OFN_HIDEREADONLY, "CSV File (*.CSV)|*.CSV||");
    EXPECT_EQ(unasked.DoModal(), IDOK);
    driver.SetAnswer(Answer::Yes);
    CFileDialog replaced(FALSE, "CSV", nullptr, 0x806, "CSV File (*.CSV)|*.CSV||");
    EXPECT_EQ(replaced.DoModal(), IDOK);
    EXPECT_EQ(replaced.GetPathName(), strFull);
}

// Shows that a dialog with registered steps is played silently, while one without is cancelled and
// leaves a line saying so.
TEST(AnsweringDriver, PlaysRegisteredDialogAnswersAndCancelsTheRest) {
    AFX_MANAGE_STATE(&TestModule());
    plat::AnsweringDriver driver;
    std::vector<CString> lines;
    driver.SetOutput([&](const CString& s) { lines.push_back(s); });
    EXPECT_TRUE(driver.ParseOption("--no"));
    // False means the option is not one of the driver's; the answer set by "--no" before it must
    // survive the call.
    EXPECT_FALSE(driver.ParseOption("--data"));
    EXPECT_EQ(driver.GetAnswer(), Answer::No);
    // What a host option such as "--range base" registers for the range dialog.
    driver.SetDialogAnswer(IDD_CHOICE, [](CDialog&) { return plat::DialogSteps().Click(5005).Click(5000); });
    plat::ScopedUiDriver use(&driver);

    CChoiceDlg choice;
    EXPECT_EQ(choice.DoModal(), IDOK);
    // The member starts at -1, so 0 shows that the dialog really went through its own handling
    // before it closed with IDOK.
    EXPECT_EQ(choice.m_nReadAll, 0);
    EXPECT_TRUE(lines.empty());

    CListDlg list;
    EXPECT_EQ(list.DoModal(), IDCANCEL);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "dialog 902 \"CRDD_FILELIST\": no answer was given for it; cancelled");
}

TEST(AnsweringDriver, FileDialogsGetTheRegisteredPathOrAreCancelled) {
    plat::AnsweringDriver driver;
    std::vector<CString> lines;
    driver.SetOutput([&](const CString& s) { lines.push_back(s); });
    plat::ScopedUiDriver use(&driver);

    // No path has been registered yet, so this dialog is cancelled and accounts for the first of
    // the two lines checked at the end.
    CFileDialog cancelled(TRUE, "CSV", nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, "CSV File (*.CSV)|*.CSV||");
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);

    driver.SetFileDialogPath("/exports/FILE036P");
    CFileDialog save(FALSE, "CSV", "FILE036P", 0x806, "CSV File (*.CSV)|*.CSV||");
    EXPECT_EQ(save.DoModal(), IDOK);
    EXPECT_EQ(save.GetPathName(), "/exports/FILE036P.CSV");
    // The line for the save dialog shows the path as it was registered; the default extension
    // appears only in the path the dialog returns.
    EXPECT_EQ(lines, (std::vector<CString>{"open file: no file was given; cancelled", "save file: /exports/FILE036P"}));
}

TEST(AnsweringDriver, APathThatDoesNotFitTheBufferIsNoAnswerAndNeverCut) {
    plat::AnsweringDriver driver;
    driver.SetOutput([](const CString&) {});
    plat::ScopedUiDriver use(&driver);
    // 9 characters of folder and MAX_PATH (260) of name make 269, too long even before an
    // extension is added.
    const std::string strLong = "/exports/" + std::string(MAX_PATH, 'x');
    driver.SetFileDialogPath(strLong.c_str());
    CFileDialog save(FALSE, "CSV", strLong.c_str(), 0x806, "CSV File (*.CSV)|*.CSV||");
    EXPECT_EQ(save.DoModal(), IDCANCEL);
    // The dialog was also given the long path as its initial name, so an empty result shows that
    // neither that name nor a shortened path was left in the buffer.
    EXPECT_EQ(save.GetPathName(), "");
    // Fits only without the default extension, which makes it too long.
    const std::string strEdge = "/e/" + std::string(MAX_PATH - 5, 'y');
    // 3 + 255 = 258 characters, which with the closing null fit into 260; ".CSV" raises that to
    // 262 characters.
    driver.SetFileDialogPath(strEdge.c_str());
    CFileDialog edge(FALSE, "CSV", nullptr, 0x806, "CSV File (*.CSV)|*.CSV||");
    EXPECT_EQ(edge.DoModal(), IDCANCEL);
    EXPECT_EQ(edge.GetPathName(), "");
    // A name longer than the title's buffer: the path is the answer, the
    // title stays empty rather than naming another file.
    const std::string strName = std::string(80, 'n') + ".CSV";
    // The name has 84 characters and the whole path 87, so the path fits easily and only the title
    // is affected.
    driver.SetFileDialogPath(("/e/" + strName).c_str());
    CFileDialog named(FALSE, "CSV", nullptr, 0x806, "CSV File (*.CSV)|*.CSV||");
    EXPECT_EQ(named.DoModal(), IDOK);
    EXPECT_EQ(named.GetPathName(), ("/e/" + strName).c_str());
    EXPECT_STREQ(named.m_ofn.lpstrFileTitle, "");
}

// The default extension and the chosen path go in; the other fields are what the dialog's getters
// must return for them.
struct PathCase {
    const char* pszDefExt;
    const char* pszChosen;
    const char* pszPath;
    const char* pszName;
    const char* pszExt;
    const char* pszTitle;
    const char* pszFolder;
};

class FileDialogPaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(FileDialogPaths, AddTheDefaultExtensionOnlyToANameWithoutOne) {
    const PathCase& c = GetParam();
    plat::testkit::ScriptedUi ui;
    ui->ExpectFileDialog(c.pszChosen);
    // The flags leave out the overwrite prompt, so the result depends on the path alone.
    CFileDialog dlg(FALSE, c.pszDefExt, nullptr, OFN_HIDEREADONLY);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetPathName(), c.pszPath);
    EXPECT_EQ(dlg.GetFileName(), c.pszName);
    EXPECT_EQ(dlg.GetFileExt(), c.pszExt);
    EXPECT_EQ(dlg.GetFileTitle(), c.pszTitle);
    EXPECT_EQ(dlg.GetFolderPath(), c.pszFolder);
}

// In "/d.v2/name" the dot belongs to the folder, so the name counts as having no extension and
// becomes "name.CSV". The backslash path shows that both separators are understood. With a null
// default extension "x" stays as it is. Folders come back without a closing separator.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileDialogPaths,
    ::testing::Values(PathCase{"CSV", "/d/FILE036P", "/d/FILE036P.CSV", "FILE036P.CSV", "CSV", "FILE036P", "/d"},
                      PathCase{"CSV", "/d/a.txt", "/d/a.txt", "a.txt", "txt", "a", "/d"},
                      PathCase{"CSV", "/d.v2/name", "/d.v2/name.CSV", "name.CSV", "CSV", "name", "/d.v2"},
                      PathCase{"crp", "C:\\s\\b", "C:\\s\\b.crp", "b.crp", "crp", "b", "C:\\s"},
                      PathCase{nullptr, "/d/x", "/d/x", "x", "", "x", "/d"}));

TEST(FileDialog, TheDriverSeesEverythingTheDialogWasGiven) {
    plat::testkit::ScriptedUi ui;
    ui->ExpectFileDialog("/picked.csv");
    CFileDialog dlg(FALSE, "CSV", "FILE036P", 0x806, "CSV File (*.CSV)|*.CSV|All (*.*)|*.*||");
    // Written straight into the structure after construction, as callers do for settings the
    // constructor has no parameter for. They must be set before DoModal, when the request is put
    // together.
    dlg.m_ofn.lpstrInitialDir = "/home/user/Documents/";
    dlg.m_ofn.lpstrTitle = "Export";
    ASSERT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(ui->GetFileDialogs().size(), 1u);
    const plat::FileDialogRequest& r = ui->GetFileDialogs()[0].request;
    EXPECT_FALSE(r.bOpenFileDialog);
    // Masked, because the framework may add flags of its own to those passed in.
    EXPECT_EQ(r.dwFlags & 0x806u, 0x806u);
    EXPECT_EQ(r.strDefExt, "CSV");
    EXPECT_EQ(r.strFileName, "FILE036P");
    EXPECT_EQ(r.strInitialDir, "/home/user/Documents/");
    EXPECT_EQ(r.strTitle, "Export");
    ASSERT_EQ(r.filters.size(), 2u);
    EXPECT_EQ(r.filters[1].strDescription, "All (*.*)");
    EXPECT_EQ(r.filters[1].strPattern, "*.*");
    // The filter index counts from 1, so this is the first pair, "CSV File (*.CSV)", which is
    // filters[0] in the list.
    EXPECT_EQ(r.nFilterIndex, 1);
}

}  // namespace
