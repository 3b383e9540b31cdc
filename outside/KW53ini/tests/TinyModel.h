// A small model for the definition reader tests: its definition text and a
// temporary data root that holds it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "KW53rdl/CBasePath.h"
#include "files/tempdir.h"
#include "kw53test/TinyRoot.h"

namespace kw53ini_test {

// Program files 4, 3, 7 in that order; file 4 converts, file 7 is a data file.
inline constexpr const char kTinyDefinition[] =
    "; tiny model for the reader tests\r\n"
    "[Model]\r\n"
    "Name = TINY\r\n"
    "Side = REG\r\n"
    "Title = Tiny test model\r\n"
    "\r\n"
    "[Converter]\r\n"
    "FOLDER_AUTOPGM =\r\n"
    "Speed = fast\r\n"
    "\r\n"
    "[ProgramFiles]\r\n"
    "List = 4, 3, 7\r\n"
    "\r\n"
    "[Archive]\r\n"
    "List = 3, 4\r\n"
    "\r\n"
    "[Import]\r\n"
    "List = 4, 7\r\n"
    "\r\n"
    "[Export]\r\n"
    "List = 7, 92, 4\r\n"
    "\r\n"
    "[Logos]\r\n"
    "List = 1, 2, 7\r\n"
    "\r\n"
    "[FILE003]\r\n"
    "Title = Settings\r\n"
    "Field1 = 301, 4, char\r\n"
    "Field2 = 302, 2, data\r\n"
    "\r\n"
    "[FILE004]\r\n"
    "Title = Price look-up\r\n"
    "Convert = 1\r\n"
    "Field1 = 401, 10, char, base\r\n"
    "Field2 = 402, 4, data, base\r\n"
    "Field3 = 403, 1, data\r\n"
    "\r\n"
    "[FILE007]\r\n"
    "Title = Customers %25 points\r\n"
    "DataFile = 1\r\n"
    "Field1 = 701, 8, char, base\r\n"
    "\r\n"
    "[Items]\r\n"
    "3.1 = 1, 301, 0, 4, dec, 4\r\n"
    "3.2 = 1, 302, 1, 1, hex, 1, 1/0\r\n";

// A data root whose register model TINY (and order-entry model TINY) has the
// definition above; the data root is set for the process while it lives.
// The readers need no store database, so the root has none.
class TinyDataRoot {
public:
    TinyDataRoot() {
        kw53test::TinyRootPlan plan;
        plan.bDatabase = false;
        plan.files = {{RegDefinitionName(), kTinyDefinition}, {"MODELS/OES/TINY/TINY.ini", kTinyDefinition}};
        EXPECT_EQ(kw53test::MakeTinyRoot(m_dir.Path(), plan), "");
    }
    ~TinyDataRoot() { CBasePath::SetDataRoot(nullptr); }

    static const char* RegDefinitionName() { return "MODELS/REG/TINY/TINY.ini"; }
    std::string RegDefinitionPath() const { return m_dir.File(RegDefinitionName()); }
    const plat::test::TempDir& Dir() const { return m_dir; }

private:
    plat::test::TempDir m_dir;
};

// The text with the first occurrence of from replaced by to.
inline std::string Replaced(std::string text, std::string_view from, std::string_view to) {
    const std::size_t pos = text.find(from);
    if (pos != std::string::npos) text.replace(pos, from.size(), to);
    return text;
}

// The 1-based line on which needle starts.
inline int LineOf(const std::string& text, std::string_view needle) {
    const std::size_t pos = text.find(needle);
    if (pos == std::string::npos) return 0;
    int line = 1;
    for (std::size_t i = 0; i < pos; ++i) line += text[i] == '\n';
    return line;
}

}  // namespace kw53ini_test
