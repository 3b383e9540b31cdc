// A data root for the CSV exchange: the sample models DEMO-REG and DEMO-OES,
// store 1 on both (active) with the models' default files in its MAINTE
// folders, a Documents folder, a temporary folder of the test's own, an
// application object and a scripted user whose failures fail the test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "files/scopedenv.h"
#include "files/tempdir.h"
#include "platform/scripted_driver.h"
#include "platform/winapp.h"
#include "windows/scripted_ui.h"

namespace kw53test {

class CsvStoreFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    plat::ScriptedDriver& Ui() { return **m_pUi; }

    std::string Mainte(bool bOes = false) const;
    std::string MainteFile(int nFileNo, bool bOes = false) const;
    std::string Documents() const { return m_dir.File("Documents"); }
    // A folder below the test's own, made when missing.
    std::string Folder(const std::string& strName) const;
    // Makes nFileNo a program file of DEMO-REG with that title, offered for
    // export and, with bImport, for import; its MAINTE file holds strBytes.
    void AddRegFile(int nFileNo, const char* pszTitle, bool bImport, const std::string& strBytes) const;
    // A data root with no database: no store is active.
    void UseEmptyRoot();

    static std::string ReadFile(const std::string& strPath);
    static void WriteFile(const std::string& strPath, const std::string& strBytes);

    plat::test::TempDir m_dir;
    plat::test::ScopedEnv m_tmpEnv{"TMPDIR", m_dir.File("tmp").c_str()};
    plat::test::ScopedEnv m_docsEnv{"XDG_DOCUMENTS_DIR", m_dir.File("Documents").c_str()};
    plat::test::ScopedEnv m_ansiEnv{"KW53_ANSI_CODEPAGE", "1252"};
    CWinApp m_app{"CsvExchangeTest"};

private:
    std::unique_ptr<plat::testkit::ScriptedUi> m_pUi;
};

}  // namespace kw53test
