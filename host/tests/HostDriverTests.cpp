// The host's answer to a file dialog checks what the real dialog checks
// before it closes, and returns a full path with the default extension.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "HostDriver.h"
#include "files/tempdir.h"
#include "platform/filedialog.h"
#include "platform/winfile.h"

namespace {

using kw53host::DialogNote;

// Runs a CFileDialog under a HostDriver that holds one prepared answer, then compares the dialog's
// result, the note and the error text. Each test goes through Show, which builds a fresh driver
// and note and leaves its results in m_strChosen, m_pNote and m_err. Those describe the last call
// only, so a test has to check them before it calls Show again.
class HostFileAnswer : public ::testing::Test {
protected:
    // A save (or open) dialog as the export (or import) shows it: default
    // extension CSV, proposed name, initial folder.
    INT_PTR Show(bool bOpen, const std::string& given, const char* pszInitialDir, const char* pszName = nullptr,
                 kw53host::Answer answer = kw53host::Answer::Default, const std::string& fallback = "") {
        m_err.str("");
        m_ctx.m_pErr = &m_err;
        m_ctx.m_answer = answer;
        kw53host::HostDriver driver(m_ctx);
        // Declared after driver, so it is destroyed first and never refers to a driver that is
        // gone.
        plat::ScopedUiDriver use(&driver);
        m_pNote = std::make_shared<DialogNote>();
        driver.AnswerFileDialogAs(given, fallback, m_pNote);
        CFileDialog dlg(bOpen ? TRUE : FALSE, "CSV", pszName,
                        bOpen ? OFN_FILEMUSTEXIST | OFN_HIDEREADONLY
                              : OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY,
                        "CSV File (*.CSV)|*.CSV||");
        dlg.m_ofn.lpstrInitialDir = pszInitialDir;
        const INT_PTR result = dlg.DoModal();
        m_strChosen = result == IDOK ? dlg.GetPathName().GetString() : "";
        // A second dialog of the same operation has no answer.
        CFileDialog again(TRUE, "CSV", nullptr, OFN_FILEMUSTEXIST);
        // Checked on every call, after an accepted dialog and a refused one alike. Callers read
        // the note after this, so it must still tell of the first dialog.
        EXPECT_EQ(again.DoModal(), IDCANCEL);
        return result;
    }

    plat::test::TempDir m_dir;
    kw53host::HostContext m_ctx;
    std::ostringstream m_err;
    // Shared with the driver, which is gone when Show returns; this reference keeps the note
    // readable.
    std::shared_ptr<DialogNote> m_pNote;
    std::string m_strChosen;
};

TEST_F(HostFileAnswer, ASaveDialogGetsAFullPathWithItsExtension) {
    char cwd[MAX_PATH + 1] = {};
    ASSERT_GT(GetCurrentDirectoryA(sizeof cwd, cwd), 0u);
    // A bare name with no initial folder is completed from the current directory, so the test
    // moves the whole process there.
    ASSERT_TRUE(SetCurrentDirectoryA(m_dir.Path().c_str()));
    struct Case {
        std::string given;
        const char* initialDir;
        const char* name;
        std::string chosen;
    };
    // plu gains .CSV, while plu.csv keeps its own extension and case. An empty answer takes the
    // proposed name: /tmp and /tmp/ both give /tmp/FILE004P.CSV, and an empty initial folder
    // counts as none, so FILE012P lands in the current directory.
    for (const Case& c : std::vector<Case>{
             {"plu", nullptr, "FILE004P", m_dir.File("plu.CSV")},
             {m_dir.File("plu.csv"), nullptr, "FILE004P", m_dir.File("plu.csv")},
             {"", "/tmp", "FILE004P", "/tmp/FILE004P.CSV"},
             {"", "/tmp/", "FILE004P", "/tmp/FILE004P.CSV"},
             {"", "", "FILE012P", m_dir.File("FILE012P.CSV")},
         }) {
        EXPECT_EQ(Show(false, c.given, c.initialDir, c.name), IDOK) << c.given << ": " << m_err.str();
        EXPECT_EQ(m_strChosen, c.chosen);
        EXPECT_EQ(m_pNote->strPath, c.chosen);
        EXPECT_EQ(m_pNote->strRefusal, "");
    }
    // The checks in the loop are non-fatal, so a failed case still gets here and later tests keep
    // their directory.
    EXPECT_TRUE(SetCurrentDirectoryA(cwd));
}

TEST_F(HostFileAnswer, AnExistingFileIsReplacedOnlyAfterTheQuestion) {
    m_dir.Write("plu.csv", "old");
    const std::string path = m_dir.File("plu.csv");
    EXPECT_EQ(Show(false, path, nullptr, nullptr, kw53host::Answer::No), IDCANCEL);
    EXPECT_NE(m_err.str().find("Confirm Save As: plu.csv already exists. Do you want to replace it? -> No"),
              std::string::npos)
        << m_err.str();
    // The question shows the bare file name; the refusal in the note carries the full path.
    EXPECT_EQ(m_pNote->strRefusal, path + ": the file exists, and the answer to the overwrite question is No");
    EXPECT_EQ(Show(false, path, nullptr, nullptr, kw53host::Answer::Yes), IDOK);
    EXPECT_NE(m_err.str().find("-> Yes"), std::string::npos) << m_err.str();
    // Nobody said Yes, and there is no terminal to ask: the file stays.
    EXPECT_EQ(Show(false, path, nullptr), IDCANCEL);
    EXPECT_NE(m_err.str().find("-> No (no terminal to ask; --yes answers Yes)"), std::string::npos) << m_err.str();
    EXPECT_EQ(m_pNote->strRefusal, path + ": the file exists, and the answer to the overwrite question is No");
}

TEST_F(HostFileAnswer, WhatTheDialogWouldRefuseIsCancelledWithTheReason) {
    struct Case {
        bool bOpen;
        std::string given;
        std::string fallback;
        std::string refusal;
    };
    m_dir.Write("here.CSV", "a");
    // With an empty answer the fallback is used: FILE004P becomes FILE004P.CSV in the initial
    // folder and is then looked for. The save case fails on its missing folder, not on the missing
    // file.
    for (const Case& c : std::vector<Case>{
             {true, m_dir.File("missing.csv"), "", m_dir.File("missing.csv") + ": no such file"},
             {true, m_dir.Path(), "", m_dir.Path() + ": is a folder"},
             {false, m_dir.File("no/such/x.csv"), "", m_dir.File("no/such/x.csv") + ": there is no folder " +
                                                          m_dir.File("no/such")},
             {true, "", "FILE004P", m_dir.File("FILE004P.CSV") + ": no such file"},
         }) {
        EXPECT_EQ(Show(c.bOpen, c.given, m_dir.Path().c_str(), nullptr, kw53host::Answer::Default, c.fallback),
                  IDCANCEL)
            << c.refusal;
        EXPECT_EQ(m_pNote->strRefusal, c.refusal);
        EXPECT_NE(m_err.str().find(c.refusal + "; cancelled"), std::string::npos) << m_err.str();
    }
    EXPECT_EQ(Show(true, "", m_dir.Path().c_str(), nullptr, kw53host::Answer::Default, "here"), IDOK);
    EXPECT_EQ(m_strChosen, m_dir.File("here.CSV"));
}

}  // namespace
