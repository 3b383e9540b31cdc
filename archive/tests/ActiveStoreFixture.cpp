/*
 * Builds a small data root on disk with an active store, and lets a test damage it, rebuild it or
 * swap it for another. SetUp makes the temporary folder before the root in data. Restart deletes
 * both possible roots, data and long, between a TearDown and a new SetUp. UseRootOfLength points
 * the current data root at a second one in long, and TearDown takes the setting back.
 */
#include "ActiveStoreFixture.h"

#include <filesystem>

#include "KW53rdl/CBasePath.h"
#include "KW53rdl/CEdbConnection.h"
#include "kw53test/TinyRoot.h"

namespace kw53test {

namespace fs = std::filesystem;

void ActiveStoreFixture::SetUp() {
    fs::create_directories(m_root.File("tmp"));
    TinyRootPlan plan;
    plan.samples = {&kDemoReg, &kDemoOes};
    plan.stores = {{1, "Demo", kDemoReg.nModelNo, kDemoOes.nModelNo}, {2, "Register only", kDemoReg.nModelNo, 0}};
    plan.nActiveStore = 1;
    plan.defaults = {{1, false}};
    ASSERT_EQ(MakeTinyRoot(m_root.File("data"), plan), "");
}

void ActiveStoreFixture::TearDown() { CBasePath::SetDataRoot(nullptr); }

void ActiveStoreFixture::Restart() {
    TearDown();
    fs::remove_all(m_root.File("data"));
    fs::remove_all(m_root.File("long"));
    SetUp();
}

std::string ActiveStoreFixture::SideDir(int nStoreNo, bool bOes) const { return SideFolder(nStoreNo, bOes); }

std::string ActiveStoreFixture::PgmName(int nFileNo) { return PgmFileName(nFileNo); }

void ActiveStoreFixture::RunSql(const char* pszSql) const {
    CEdbConnection db;
    ASSERT_TRUE(db.Open(CEdbConnection::ReadWrite)) << db.GetErrorText().GetString();
    ASSERT_TRUE(db.Exec("PRAGMA foreign_keys = OFF")) << db.GetErrorText().GetString();
    ASSERT_TRUE(db.Exec(pszSql)) << db.GetErrorText().GetString();
}

void ActiveStoreFixture::UseRootOfLength(std::size_t nLength) {
    std::string root = m_root.File("long");
    ASSERT_LT(root.size() + 2, nLength);
    // Adds a slash and enough letters to fill up: a 40-character folder asked to become 100 gets
    // "/" and 59 letters, 40 + 1 + 59.
    root += "/" + std::string(nLength - root.size() - 1, 'x');
    ASSERT_EQ(root.size(), nLength);
    TinyRootPlan plan;
    plan.models = {TinyRegModel("R", 9, "R", 9)};
    plan.stores = {{1, "Long", 9, 0}};
    plan.nActiveStore = 1;
    CBasePath::SetDataRoot(root.c_str());
    ASSERT_EQ(BuildTinyRoot(plan), "");
}

std::string ReadDiskFile(const std::string& path) { return ReadFileBytes(path); }

void WriteDiskFile(const std::string& path, const std::string& bytes) {
    ASSERT_TRUE(WriteFileBytes(path, bytes)) << path;
}

}  // namespace kw53test
