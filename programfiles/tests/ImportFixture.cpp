/*
 * Lays down a small store with two models, one for the register and one for order entry, and
 * builds the text of program files record by record. SetUp makes the store and then hooks the
 * scripted dialog driver to the test's failures; TearDown checks that script before the store is
 * taken down. Single records come from Line4 and Packed4, runs of them from Lines4 and
 * PackedLines4, and Program puts the preamble in front.
 */
#include "ImportFixture.h"

#include <cstdio>

#include "kw53test/TinyRoot.h"

namespace kw53test {
namespace {

const char kRegDefinition[] =
    "[Model]\nName = TINY-REG\n\n"
    "[ProgramFiles]\nList = 4, 6, 50\n\n"
    "[Import]\nList = 4, 6, 50\n\n"
    "[FILE004]\nTitle = Items\n"
    "Field1 = 401, 6, char, base\nField2 = 402, 2, data\nField3 = 403, 3, char, base\n\n"
    "[FILE006]\nTitle = Rates\nField1 = 601, 4, char\n\n"
    "[FILE050]\nTitle = Customers\nDataFile = 1\nField1 = 5001, 4, char\n";

const char kOesDefinition[] =
    "[Model]\nName = TINY-OES\n\n"
    "[ProgramFiles]\nList = 4, 12\n\n"
    "[Import]\nList = 4, 12\n\n"
    "[FILE004]\nTitle = Items\nField1 = 4401, 6, char\nField2 = 4402, 2, data\n\n"
    "[FILE012]\nTitle = Groups\nField1 = 1201, 4, char, base\n";

}  // namespace

void ImportFixture::SetUp() {
    MakeRoot(kRegDefinition, kOesDefinition);
    m_ui.SetFailureSink([](const CString& failure) { ADD_FAILURE() << failure.GetString(); });
}

void ImportFixture::TearDown() {
    // Fails a test whose queued dialogs were not used up, so one that never came up does not pass
    // unnoticed.
    EXPECT_TRUE(m_ui.VerifyAllUsed());
    StoreFixture::TearDown();
}

std::string ImportFixture::Line4(int nNumber, const std::string& strName, const std::string& strHex,
                                 const std::string& strCode) {
    char line[64];
    // Each value is padded and cut to its width, so for numbers up to 9999 a record has 4 + 1 + 8
    // + 1 + 6 + 1 + 5 + 2 = 28 bytes, CR LF included.
    std::snprintf(line, sizeof line, "%04d,\"%-6.6s\",\"%-4.4s\",\"%-3.3s\"\r\n", nNumber, strName.c_str(),
                  strHex.c_str(), strCode.c_str());
    return line;
}

std::string ImportFixture::Packed4(int nNumber, const std::string& strName, const std::string& strCode) {
    char line[64];
    // 21 bytes: the 28 of Line4 less the quoted data value and its comma.
    std::snprintf(line, sizeof line, "%04d,\"%-6.6s\",\"%-3.3s\"\r\n", nNumber, strName.c_str(), strCode.c_str());
    return line;
}

std::vector<std::string> ImportFixture::Lines4(const char* pszTag, int nCount, const char* pszHex,
                                               const char* pszCode) {
    std::vector<std::string> lines;
    for (int n = 1; n <= nCount; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "%s%02d", pszTag, n);
        lines.push_back(Line4(n, name, pszHex, pszCode));
    }
    return lines;
}

std::vector<std::string> ImportFixture::PackedLines4(const char* pszTag, int nCount, const char* pszCode) {
    std::vector<std::string> lines;
    for (int n = 1; n <= nCount; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "%s%02d", pszTag, n);
        lines.push_back(Packed4(n, name, pszCode));
    }
    return lines;
}

std::string ImportFixture::Program(int nFileNo, const std::vector<std::string>& lines) {
    return TinyProgramFile(nFileNo, lines);
}

std::string ImportFixture::Mainte(int nStoreNo, int nFileNo, bool bOes) const {
    return MainteFolder(nStoreNo, bOes) + "/" + PgmFileName(nFileNo);
}

}  // namespace kw53test
