// The store fixture with a model made for merges: file 4 with base fields
// 401 and 403 around the plain field 402, file 6 without base fields, file
// 50 a data file; on the order-entry side file 4 without and file 12 with a
// base field. Program files of file 4 are built from a tag per record, so a
// test can tell whose bytes a record holds.
#pragma once

#include <string>
#include <vector>

#include "StoreFixture.h"
#include "platform/scripted_driver.h"

namespace kw53test {

class ImportFixture : public StoreFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A record line of file 4: number, name (6), data (2 bytes: 4 digits),
    // code (3); the packed form holds name and code only.
    static std::string Line4(int nNumber, const std::string& strName, const std::string& strHex,
                             const std::string& strCode);
    static std::string Packed4(int nNumber, const std::string& strName, const std::string& strCode);
    // Lines 1..nCount with names tag01, tag02, ..., data and code as given.
    static std::vector<std::string> Lines4(const char* pszTag, int nCount, const char* pszHex, const char* pszCode);
    static std::vector<std::string> PackedLines4(const char* pszTag, int nCount, const char* pszCode);
    // The three preamble lines of fileNo and the lines.
    static std::string Program(int nFileNo, const std::vector<std::string>& lines);

    std::string Mainte(int nStoreNo, int nFileNo, bool bOes = false) const;

    plat::ScriptedDriver m_ui;
    plat::ScopedUiDriver m_useUi{&m_ui};
};

}  // namespace kw53test
