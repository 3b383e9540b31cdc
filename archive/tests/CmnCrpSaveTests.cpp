// SaveCrpFile: the save dialog, the ".crp" rule, the overwrite question and
// paths that do not fit.
#include <gtest/gtest.h>

#include <filesystem>

#include "CmnCrpFixture.h"
#include "KW53crp/CKW53cmnCrp.h"
#include "KW53rdl/LangText.h"
#include "platform/filedialog.h"
#include "platform/msgbox.h"

namespace kw53test {
namespace {

namespace fs = std::filesystem;

// The expected bytes come straight from the archive class and not through SaveCrpFile, so the
// tests compare two separate routes to the same file. Expected() leaves expected.crp in the out
// folder.
class CmnCrpSave : public CmnCrpFixture {
protected:
    // A CRP file of store 1 as the archive makes it, to compare with.
    std::string Expected() { return ReadFile(PackStore(1, "expected.crp")); }
};

// A path from the caller skips everything the dialog route does: no ".crp" is added to "plain",
// and the older file there is replaced without a question.
TEST_F(CmnCrpSave, AGivenPathIsUsedAsItIsWithoutAQuestion) {
    const std::string strExpected = Expected();
    WriteFile(Out("plain"), "an older file");
    CKW53cmnCrp crp;
    ASSERT_EQ(crp.SaveCrpFile(Out("plain").c_str()), 1) << crp.GetErrorText().GetString();
    EXPECT_EQ(ReadFile(Out("plain")), strExpected);
    EXPECT_FALSE(fs::exists(Out("plain.crp")));
    EXPECT_EQ(CKW53cmnCrpTestAccess::CrpPath(crp), Out("plain"));
    EXPECT_TRUE(m_ui.GetFileDialogs().empty());
    EXPECT_TRUE(m_ui.GetMessageBoxes().empty());
}

// Only the last part of the path decides: "x.dir/store" has its dot in the folder and still gets
// ".crp", while the lone dot at the end of "store." is enough to keep that name unchanged.
TEST_F(CmnCrpSave, TheDialogsChoiceGetsCrpOnlyWhenItsNameHasNoDot) {
    const std::string strExpected = Expected();
    fs::create_directories(Out("x.dir"));
    const struct {
        const char* pszChosen;
        const char* pszWritten;
    } cases[] = {
        {"store", "store.crp"},
        {"store.dat", "store.dat"},
        {"store.", "store."},
        {"x.dir/store", "x.dir/store.crp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszChosen);
        m_ui.ExpectFileDialog(Out(c.pszChosen).c_str());
        CKW53cmnCrp crp;
        ASSERT_EQ(crp.SaveCrpFile(""), 1) << crp.GetErrorText().GetString();
        EXPECT_EQ(ReadFile(Out(c.pszWritten)), strExpected);
        // Where ".crp" was added, the name as chosen must not have been written as well.
        if (std::string(c.pszChosen) != c.pszWritten) {
            EXPECT_FALSE(fs::exists(Out(c.pszChosen)));
        }
    }
    ASSERT_FALSE(m_ui.GetFileDialogs().empty());
    const plat::FileDialogRequest& shown = m_ui.GetFileDialogs().front().request;
    EXPECT_FALSE(shown.bOpenFileDialog);
    EXPECT_TRUE(shown.dwFlags & OFN_HIDEREADONLY);
    // The dialog knows only the name as chosen. For "old" its own prompt would look for "old",
    // while the file at risk is "old.crp", so SaveCrpFile asks after it has completed the name.
    EXPECT_FALSE(shown.dwFlags & OFN_OVERWRITEPROMPT) << "the question is ours";
    EXPECT_EQ(shown.strDefExt, "");
    EXPECT_EQ(shown.strFileName, "");
    ASSERT_FALSE(shown.filters.empty());
    EXPECT_EQ(shown.filters.front().strPattern, "*.crp");
    EXPECT_TRUE(m_ui.GetMessageBoxes().empty());
}

// The scripted answers are used up in order. A No leads back to the file dialog and does not end
// the save; only a cancelled dialog gives 0. The same object serves all three rounds, so a
// cancelled save must not spoil the next one.
TEST_F(CmnCrpSave, AnExistingFileIsReplacedOnlyAfterTheQuestion) {
    const std::string strExpected = Expected();
    WriteFile(Out("old.crp"), "keep me");

    // No, then cancel: nothing is written.
    m_ui.ExpectFileDialog(Out("old").c_str());
    // "old" was chosen, yet the question names old.crp: the extension is added before the check
    // for an existing file.
    m_ui.ExpectMessageBox(IDNO).WithText("old.crp exists already").WithType(MB_YESNO | MB_ICONEXCLAMATION);
    m_ui.ExpectFileDialogCancel();
    CKW53cmnCrp crp;
    EXPECT_EQ(crp.SaveCrpFile(""), 0);
    EXPECT_EQ(crp.GetErrorText(), "the save was cancelled");
    EXPECT_EQ(ReadFile(Out("old.crp")), "keep me");
    ASSERT_EQ(m_ui.GetMessageBoxes().size(), 1u);

    // No, then another name: only that one is written.
    m_ui.ExpectFileDialog(Out("old.crp").c_str());
    m_ui.ExpectMessageBox(IDNO);
    m_ui.ExpectFileDialog(Out("new.crp").c_str());
    EXPECT_EQ(crp.SaveCrpFile(""), 1) << crp.GetErrorText().GetString();
    EXPECT_EQ(ReadFile(Out("old.crp")), "keep me");
    EXPECT_EQ(ReadFile(Out("new.crp")), strExpected);

    // Yes: replaced.
    m_ui.ExpectFileDialog(Out("old.crp").c_str());
    m_ui.ExpectMessageBox(IDYES);
    EXPECT_EQ(crp.SaveCrpFile(""), 1) << crp.GetErrorText().GetString();
    EXPECT_EQ(ReadFile(Out("old.crp")), strExpected);
}

// The file name goes into the text only when its one placeholder is a plain %s, with %% allowed
// beside it and shown as %. In the other cases here the text is shown untouched, with the file
// name on a line below; an empty text leaves just the name, without a line break. A translated
// text thus cannot make the formatting read arguments that were not passed.
TEST_F(CmnCrpSave, ATranslatedQuestionWithOtherPlaceholdersNeverFormatsThem) {
    WriteFile(Out("old.crp"), "keep me");
    const struct {
        const char* pszText;
        const char* pszShown;
    } cases[] = {
        {"Replace %s?", "Replace old.crp?"},
        {"100%% sure? %s", "100% sure? old.crp"},
        {"%s or %s?", "%s or %s?\nold.crp"},
        {"%d files in %s", "%d files in %s\nold.crp"},
        {"%n%s", "%n%s\nold.crp"},
        {"%-20s?", "%-20s?\nold.crp"},
        {"No placeholder", "No placeholder\nold.crp"},
        {"trailing %", "trailing %\nold.crp"},
        {"", "old.crp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszText);
        CLangTextTable::Current().SetText("KW53crp", "CRDS_PROMPT_OVERWRITE", c.pszText);
        // No and then cancel keep old.crp in place, so the question comes up again in the next
        // case.
        m_ui.ExpectFileDialog(Out("old.crp").c_str());
        m_ui.ExpectMessageBox(IDNO);
        m_ui.ExpectFileDialogCancel();
        CKW53cmnCrp crp;
        EXPECT_EQ(crp.SaveCrpFile(""), 0);
        ASSERT_FALSE(m_ui.GetMessageBoxes().empty());
        // The driver keeps the boxes of the earlier cases too, so the last one is this case's.
        EXPECT_EQ(m_ui.GetMessageBoxes().back().request.strText, c.pszShown);
    }
}

TEST_F(CmnCrpSave, APathThatDoesNotFitIsRefusedNotCut) {
    // 257 characters: the dialog takes it, ".crp" makes it 261.
    std::string strChosen = Out("");
    while (strChosen.size() < 250) strChosen += "./";
    // Each "./" lengthens the path without leaving the out folder. The loop stops at 250 or 251
    // characters, so 7 or 6 letters fill it up to 257, and as the name has no dot, ".crp" is due.
    strChosen += std::string(257 - strChosen.size(), 'n');
    ASSERT_EQ(strChosen.size(), 257u);
    m_ui.ExpectFileDialog(strChosen.c_str());
    CKW53cmnCrp crp;
    EXPECT_EQ(crp.SaveCrpFile(""), 0);
    EXPECT_NE(crp.GetErrorText().Find("longer than 260"), -1) << crp.GetErrorText().GetString();

    // A host's path of any length.
    std::string strGiven = Out("");
    while (strGiven.size() < 300) strGiven += "./";
    // The loop ends at 300 or 301 characters, so these nine give 309 or 310, well past the limit
    // even though no extension is added to a given path.
    strGiven += "given.crp";
    EXPECT_EQ(crp.SaveCrpFile(strGiven.c_str()), 0);
    EXPECT_NE(crp.GetErrorText().Find("longer than 260"), -1) << crp.GetErrorText().GetString();
    // The refused path is not kept, not even its first 260 characters.
    EXPECT_EQ(CKW53cmnCrpTestAccess::CrpPath(crp), "");
    EXPECT_EQ(Names(Out("")), std::vector<std::string>{}) << "nothing was written under any name";
}

// The store is looked up before the dialog opens, so the user is not asked for a name that could
// not be used.
TEST_F(CmnCrpSave, WithoutAStoreNothingIsAsked) {
    // A store number no database row has.
    fs::rename(Root() + "/kw53.db", Root() + "/kw53.db.away");
    CKW53cmnCrp crp;
    EXPECT_EQ(crp.SaveCrpFile(""), 0);
    EXPECT_NE(crp.GetErrorText().Find("no store is active"), -1) << crp.GetErrorText().GetString();
    EXPECT_TRUE(m_ui.GetFileDialogs().empty());
}

}  // namespace
}  // namespace kw53test
