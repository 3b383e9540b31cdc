/*
 * Builds a throwaway data root with sample models and stores for each test, and gives tests the
 * means to locate, read, alter and rebuild it. The root set through CBasePath is shared state, so
 * SetUp points it at the test's folder before the database setup runs, and TearDown clears it.
 * Restart runs that pair again within one test, while UseRootOfLength swaps in a root of a chosen
 * length.
 */
#include "ActiveStoreFixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "KW53brc/CKW53edbSetup.h"
#include "KW53rdl/CBasePath.h"
#include "KW53rdl/CEdbConnection.h"
#include "KW53rdl/CUserNo.h"
#include "KW53txt/CKW53txtPgmFile.h"
#include "kw53test/SampleModels.h"

namespace kw53test {

namespace fs = std::filesystem;

void ActiveStoreFixture::SetUp() {
    // m_tmpEnv already names this folder as TMPDIR, so it must exist before temporary files are
    // written.
    fs::create_directories(m_root.File("tmp"));
    CBasePath::SetDataRoot(m_root.File("data").c_str());
    ASSERT_EQ(InstallSampleModels({&kDemoReg, &kDemoOes}), "");
    CKW53edbSetup setup;
    ASSERT_TRUE(setup.AddStore(1, "Demo", 101, 201)) << setup.GetLastError().GetString();
    ASSERT_TRUE(setup.AddStore(2, "Register only", 101, 0)) << setup.GetLastError().GetString();
    CUserNo user;
    ASSERT_TRUE(user.SetActiveStoreNo(1)) << user.GetLastError().GetString();
    ASSERT_EQ(CKW53txtPgmFile(1).CopyPgmFileDefaultToMainte(-1, 1), 1);
}

void ActiveStoreFixture::TearDown() { CBasePath::SetDataRoot(nullptr); }

// Removes the long root as well, since a case may have called UseRootOfLength. Files left in tmp
// stay.
void ActiveStoreFixture::Restart() {
    TearDown();
    fs::remove_all(m_root.File("data"));
    fs::remove_all(m_root.File("long"));
    SetUp();
}

std::string ActiveStoreFixture::SideDir(int nStoreNo, bool bOes) const {
    char name[32];
    std::snprintf(name, sizeof name, "/ECRDATA/STORE%04d/%s", nStoreNo, bOes ? "OES" : "REG");
    return std::string(CBasePath::GetDataRoot().GetString()) + name;
}

std::string ActiveStoreFixture::PgmName(int nFileNo) {
    char name[32];
    std::snprintf(name, sizeof name, "FILE%03dP.TXT", nFileNo);
    return name;
}

void ActiveStoreFixture::RunSql(const char* pszSql) const {
    CEdbConnection db;
    ASSERT_TRUE(db.Open(CEdbConnection::ReadWrite)) << db.GetLastError().GetString();
    // SQLite keeps this setting per connection, so it covers just the SQL run through this db.
    ASSERT_TRUE(db.Exec("PRAGMA foreign_keys = OFF")) << db.GetLastError().GetString();
    ASSERT_TRUE(db.Exec(pszSql)) << db.GetLastError().GetString();
}

void ActiveStoreFixture::UseRootOfLength(std::size_t nLength) {
    std::string root = m_root.File("long");
    // Keeps the unsigned subtraction below from wrapping and leaves room for a folder name: a base
    // of 40 characters with nLength 100 gets a slash and 59 x's.
    ASSERT_LT(root.size() + 2, nLength);
    root += "/" + std::string(nLength - root.size() - 1, 'x');
    ASSERT_EQ(root.size(), nLength);
    CBasePath::SetDataRoot(root.c_str());
    CKW53edbSetup setup;
    ASSERT_TRUE(setup.CreateDatabase()) << setup.GetLastError().GetString();
    Machine_Information info;
    info.modelNo = 9;
    info.indentName = info.rmCode = info.mcnName = info.mcnCode = "R";
    info.idCode = 9;
    ASSERT_TRUE(setup.AddModel(1, "R", info, 0, 0)) << setup.GetLastError().GetString();
    ASSERT_TRUE(setup.AddStore(1, "Long", 9, 0)) << setup.GetLastError().GetString();
    CUserNo user;
    ASSERT_TRUE(user.SetActiveStoreNo(1)) << user.GetLastError().GetString();
}

std::string ReadDiskFile(const std::string& path) {
    // Binary keeps CR LF as stored; a missing file reads like an empty one.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteDiskFile(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.good()) << path;
}

}  // namespace kw53test
