// A data root for the CSV import: the three sample models installed, store
// 1 on DEMO-REG and DEMO-OES (active), store 2 on DEMO-REG-AR, every MAINTE
// folder holding its model's default files; a temporary folder of the
// test's own, a folder for the user's CSV files, an application object and
// a scripted user.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/scopedenv.h"
#include "files/tempdir.h"
#include "KW53txt/KW53txtIds.h"
#include "platform/scripted_driver.h"
#include "platform/uidriver.h"
#include "platform/winapp.h"

namespace kw53test {

class CsvImportFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string Root() const { return m_dir.File("root"); }
    // $TMPDIR of the test; the process's own temporary folder in it (the
    // import's temporary files) and the data root's work folder (the
    // archive's intermediate files and its lock).
    std::string TmpBase() const { return m_dir.File("tmp"); }
    std::string Tmp() const { return plat::test::ProcessTempDir(); }
    std::string Work() const;
    std::string Mainte(int nStoreNo = 1, bool bOes = false) const;
    std::string PgmPath(int nFileNo, int nStoreNo = 1, bool bOes = false) const;
    std::string Pgm(int nFileNo, int nStoreNo = 1, bool bOes = false) const {
        return ReadFile(PgmPath(nFileNo, nStoreNo, bOes));
    }
    // Writes a CSV file of the user into the CSV folder; its path.
    std::string WriteCsv(const std::string& strName, const std::string& bytes) const;

    // The names in the temporary folders other than their lock files,
    // and the backups and temporary copies in a MAINTE folder: what an
    // import must not leave behind.
    std::vector<std::string> TempLeftovers() const;
    std::vector<std::string> MainteLeftovers(int nStoreNo = 1, bool bOes = false) const;

    // What the user does: picks a CSV file, a range.
    void ExpectOpen(const std::string& strPath) { m_ui.ExpectFileDialog(strPath.c_str()); }
    void ExpectRange(bool bAll) {
        m_ui.ExpectDialog(IDD_RANGE).Click(bAll ? IDC_RANGE_READALL : IDC_RANGE_READBASE).Click(IDC_RANGE_OK);
    }
    void ExpectRangeCancel() { m_ui.ExpectDialog(IDD_RANGE).Click(IDC_RANGE_CANCEL); }
    // The failure box with the key's English text and the given part of the
    // reason.
    void ExpectFailure(const char* pszKeyText, const std::string& strReason);

    static std::string ReadFile(const std::string& strPath);
    static void WriteFile(const std::string& strPath, const std::string& bytes);

    plat::test::TempDir m_dir;
    plat::test::ScopedEnv m_tmpEnv{"TMPDIR", (m_dir.Path() + "/tmp").c_str()};
    CWinApp m_app{"CsvImportTest"};
    plat::ScriptedDriver m_ui;
    plat::ScopedUiDriver m_useUi{&m_ui};
};

// English texts of the keys the import shows.
extern const char* const kTextReadDataErr;
extern const char* const kTextLayout;
extern const char* const kTextEmpty;
extern const char* const kTextOtherFile;
extern const char* const kTextNotImportable;
extern const char* const kTextFormat;
extern const char* const kTextCannotOpen;
extern const char* const kTextRestore;

// The lines of a text with their CR LF.
std::vector<std::string> Lines(const std::string& bytes);
// The values of a record or preamble line of a program file (the line
// without its CR LF), as a CSV reader gives them.
std::vector<std::string> Values(const std::string& strLine);
// A program file saved again the way a spreadsheet does: every line a row,
// quotes only where a value needs them, lines ended by strLineEnd.
std::string SpreadsheetCsv(const std::string& pgm, const std::string& strLineEnd);
// A record line of a program file from its values (the record number bare).
std::string RecordLine(const std::vector<std::string>& values);
// pgm with the value of field nField (1: the first after the number) of
// record nRecord (from 1) replaced by a value of the same width.
std::string ChangeValue(const std::string& pgm, int nRecord, int nField, const std::string& strValue);
// A value of the same width as strOld that differs in every byte, kept to
// hexadecimal digits when strOld holds only those.
std::string OtherValue(const std::string& strOld);

}  // namespace kw53test
