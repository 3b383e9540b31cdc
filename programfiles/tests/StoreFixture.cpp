/*
 * Builds the small data root that the store tests run on and turns a store number and side into
 * paths. SetUp passes the two model definitions below to MakeRoot, which hands them on in a plan
 * to MakeTinyRoot. The path and file helpers only make sense after that, while the data root is in
 * force.
 */
#include "StoreFixture.h"

#include <filesystem>

#include "KW53rdl/CBasePath.h"
#include "KW53rdl/LangText.h"
#include "kw53test/TinyRoot.h"

namespace kw53test {
namespace {

// Files 3 and 36 carry items (36.1 the 6-byte stamp); file 50 is a data
// file; logos 1 to 3.
const char kRegDefinition[] =
    "[Model]\nName = TINY-REG\n\n"
    "[ProgramFiles]\nList = 3, 36, 50\n\n"
    "[Logos]\nList = 1, 2, 3\n\n"
    "[FILE003]\nTitle = Settings\nField1 = 301, 4, char\n\n"
    "[FILE036]\nTitle = Menu\nField1 = 3601, 6, data\n\n"
    "[FILE050]\nTitle = Data\nDataFile = 1\nField1 = 5001, 4, char\n\n"
    "[Items]\n36.1 = 1, 3601, 0, 6, bytes, 12\n";

// The item line for 36.1 equals the register's, so a locator found on one side serves the other.
// File 50 and the logos exist on the register only.
const char kOesDefinition[] =
    "[Model]\nName = TINY-OES\n\n"
    "[ProgramFiles]\nList = 3, 36\n\n"
    "[FILE003]\nTitle = Settings\nField1 = 301, 4, char\n\n"
    "[FILE036]\nTitle = Menu\nField1 = 3601, 6, data\n\n"
    "[Items]\n36.1 = 1, 3601, 0, 6, bytes, 12\n";

// TINY-REG and TINY-OES, store 1 on both and store 3 on the register
// model alone; the definitions when given.
TinyRootPlan StorePlan(const char* pszRegDefinition, const char* pszOesDefinition) {
    TinyRootPlan plan;
    plan.models = {TinyReg(pszRegDefinition), TinyOes(pszOesDefinition)};
    // The last two numbers are the register and order-entry models; 0 leaves store 3 without an
    // order-entry side.
    plan.stores = {{1, "Both sides", 11, 21}, {3, "Register only", 11, 0}};
    return plan;
}

}  // namespace

std::string StoreFixture::CreateStores() { return BuildTinyRoot(StorePlan("", "")); }

void StoreFixture::SetUp() { MakeRoot(kRegDefinition, kOesDefinition); }

void StoreFixture::MakeRoot(const char* pszRegDefinition, const char* pszOesDefinition) {
    // The table is shared, so texts loaded under an earlier root would otherwise carry over.
    CLangTextTable::Current().Clear();
    ASSERT_EQ(MakeTinyRoot(m_root.Path(), StorePlan(pszRegDefinition, pszOesDefinition)), "");
}

void StoreFixture::TearDown() {
    // Runs before m_root is destroyed, so the data root stops naming the folder before it goes.
    CBasePath::SetDataRoot(nullptr);
}

std::string StoreFixture::ModelDir(bool oes) const { return TinyModelFolder(oes ? TinyOes() : TinyReg()); }

std::string StoreFixture::SideDir(int storeNo, bool oes) const { return SideFolder(storeNo, oes); }

void StoreFixture::WriteFile(const std::string& path, const std::string& bytes) const {
    WriteFileBytes(path, bytes);
}

std::string StoreFixture::ReadFile(const std::string& path) const { return ReadFileBytes(path); }

bool StoreFixture::Exists(const std::string& path) const {
    return std::filesystem::exists(path);
}

std::string StoreFixture::ProgramFile(int fileNo, std::initializer_list<const char*> values) {
    return TinyProgramFile(fileNo, TinyRecords(values));
}

}  // namespace kw53test
