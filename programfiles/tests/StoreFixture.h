// A temporary data root with a small register model (TINY-REG, number 11)
// and order-entry model (TINY-OES, number 21), store 1 on both and store 3
// on the register model alone. Tests write exactly the files they need.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "files/tempdir.h"

namespace kw53test {

class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the database of the data root in force with the two models and
    // stores; an empty text on success, else why it could not.
    static std::string CreateStores();
    // Makes the test's data root: the two models with these definitions,
    // the stores, no store active.
    void MakeRoot(const char* pszRegDefinition, const char* pszOesDefinition);

    // <root>/MODELS/REG/TINY-REG or .../OES/TINY-OES.
    std::string ModelDir(bool oes) const;
    // <root>/ECRDATA/STORE0001/REG or .../OES.
    std::string SideDir(int storeNo, bool oes) const;
    void WriteFile(const std::string& path, const std::string& bytes) const;
    std::string ReadFile(const std::string& path) const;
    bool Exists(const std::string& path) const;
    // A program file of file number fileNo: the three preamble lines and
    // records whose one char field of width 4 holds the given texts.
    static std::string ProgramFile(int fileNo, std::initializer_list<const char*> values);

    plat::test::TempDir m_root;
};

}  // namespace kw53test
