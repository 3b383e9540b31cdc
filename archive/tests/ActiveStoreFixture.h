// A temporary data root with the sample register and order-entry models and
// store 1 on them (active), its MAINTE folder filled with the register
// model's default program files. Store 2 has the register model alone. The
// temporary folder is the root's own, so the archive's intermediate files
// stay inside it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "files/scopedenv.h"
#include "files/tempdir.h"
#include "platform/winapp.h"

namespace kw53test {

class ActiveStoreFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // <root>/ECRDATA/STORE<n>/<REG|OES>.
    std::string SideDir(int nStoreNo, bool bOes) const;
    std::string MainteDir(int nStoreNo = 1, bool bOes = false) const { return SideDir(nStoreNo, bOes) + "/MAINTE"; }
    std::string LogoDir(int nStoreNo = 1) const { return SideDir(nStoreNo, false) + "/LOGO"; }
    static std::string PgmName(int nFileNo);

    // A fresh data root as SetUp makes it, for a test that runs several
    // cases that each break the store.
    void Restart();
    // Runs SQL on the root's database, foreign keys off, to reach states
    // the setup functions refuse.
    void RunSql(const char* pszSql) const;
    // Makes a new data root of exactly nLength characters below the test's
    // folder, with the database, a register model named "R" (number 9) and
    // store 1 on it, active.
    void UseRootOfLength(std::size_t nLength);

    plat::test::TempDir m_root;
    plat::test::ScopedEnv m_tmpEnv{"TMPDIR", (m_root.Path() + "/tmp").c_str()};
    CWinApp m_app{"ActiveStoreTest"};
};

// Reads a whole file directly from disk; empty when it is missing.
std::string ReadDiskFile(const std::string& path);
void WriteDiskFile(const std::string& path, const std::string& bytes);

}  // namespace kw53test
