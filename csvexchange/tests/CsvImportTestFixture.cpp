/*
 * Prepares a data root, a scripted user and English texts around a CSV import test, and supplies
 * the text tools from which the tests derive the program files they expect. SetUp makes the
 * folders before MakeTinyRoot fills the root; TearDown checks that the scripted answers were used
 * up, then clears the language table and the data root, which are global state. Lines and Values
 * take a program file apart and RecordLine builds a line again; ChangeValue runs through these
 * three to change a single value. The leftover lists name what an import left in its folders.
 */
#include "CsvImportTestFixture.h"

#include <algorithm>
#include <filesystem>

#include "KW53rdl/CBasePath.h"
#include "KW53rdl/LangText.h"
#include "kw53test/TinyRoot.h"

namespace kw53test {

namespace fs = std::filesystem;

// ExpectFailure looks for these texts in the message box, and SetUp selects "en", so they have to
// change together with the English language table.
const char* const kTextReadDataErr = "The CSV data could not be read. The program file was left as it was.";
const char* const kTextLayout = "The CSV file does not fit the record layout of the program file";
const char* const kTextEmpty = "The CSV file holds no records";
const char* const kTextOtherFile = "The CSV file is of another model or program file";
const char* const kTextNotImportable = "This program file cannot be read from a CSV file.";
const char* const kTextFormat = "The CSV file is not in the expected format.";
const char* const kTextCannotOpen = "The CSV file could not be opened.";
const char* const kTextRestore = "The program file could not be put back as it was.";

// An empty name fails the test here, before a caller such as TempLeftovers walks a folder that
// does not exist.
std::string CsvImportFixture::Work() const {
    const std::string strWork = WorkFolder();
    EXPECT_NE(strWork, "");
    return strWork;
}

void CsvImportFixture::SetUp() {
    // m_tmpEnv has pointed TMPDIR at this folder since the fixture was constructed; the folder
    // itself is made here, before the import needs it.
    fs::create_directories(TmpBase());
    fs::create_directories(m_dir.File("csv"));
    // Turns what the scripted driver reports as a failure into a failure of the running test.
    m_ui.SetFailureSink([](const CString& failure) { ADD_FAILURE() << failure.GetString(); });
    CLangTextTable::Current().SetLanguage("en");
    TinyRootPlan plan;
    plan.samples = {&kDemoReg, &kDemoRegAr, &kDemoOes};
    plan.stores = {{1, "Demo", kDemoReg.nModelNo, kDemoOes.nModelNo}, {2, "Arabic", kDemoRegAr.nModelNo, 0}};
    plan.nActiveStore = 1;
    plan.defaults = {{1, false}, {1, true}, {2, false}};
    ASSERT_EQ(MakeTinyRoot(Root(), plan), "");
}

void CsvImportFixture::TearDown() {
    m_ui.VerifyAllUsed();
    CLangTextTable::Current().Clear();
    CBasePath::SetDataRoot(nullptr);
}

std::string CsvImportFixture::Mainte(int nStoreNo, bool bOes) const { return MainteFolder(nStoreNo, bOes); }

std::string CsvImportFixture::PgmPath(int nFileNo, int nStoreNo, bool bOes) const {
    return Mainte(nStoreNo, bOes) + "/" + PgmFileName(nFileNo);
}

std::string CsvImportFixture::WriteCsv(const std::string& strName, const std::string& bytes) const {
    const std::string strPath = m_dir.File("csv/" + strName);
    WriteFile(strPath, bytes);
    return strPath;
}

std::vector<std::string> CsvImportFixture::TempLeftovers() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Tmp())) {
        const std::string strName = entry.path().filename().string();
        if (strName != "PROCESS.LCK") names.push_back(strName);
    }
    for (const auto& entry : fs::directory_iterator(Work())) {
        const std::string strName = entry.path().filename().string();
        if (strName != "KW53crp.LCK") names.push_back(strName);
    }
    // directory_iterator promises no order; sorting makes the list the same from run to run.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> CsvImportFixture::MainteLeftovers(int nStoreNo, bool bOes) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Mainte(nStoreNo, bOes))) {
        // FILE004P.TXT has 4 + 3 + 5 = 12 characters. The length is tested first, so substr(7) is
        // not reached with a name too short for it. FILE004P.TXT.BAK has 16 characters and is
        // listed.
        const std::string strName = entry.path().filename().string();
        // Program files are FILEnnnP.TXT; anything else is a backup or a
        // writer's temporary copy.
        if (strName.size() != 12 || strName.rfind("FILE", 0) != 0 || strName.substr(7) != "P.TXT") {
            names.push_back(strName);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

void CsvImportFixture::ExpectFailure(const char* pszKeyText, const std::string& strReason) {
    m_ui.ExpectMessageBox(IDOK).WithText(pszKeyText).WithText(strReason.c_str());
}

std::string CsvImportFixture::ReadFile(const std::string& strPath) { return ReadFileBytes(strPath); }

void CsvImportFixture::WriteFile(const std::string& strPath, const std::string& bytes) {
    WriteFileBytes(strPath, bytes);
}

// Splits at CR LF alone, so a bare LF stays inside its line. A last piece without CR LF is kept as
// it stands; joining the lines therefore gives the text back byte for byte.
std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t nStart = 0;
    while (nStart < bytes.size()) {
        const std::size_t nEnd = bytes.find("\r\n", nStart);
        const std::size_t nNext = nEnd == std::string::npos ? bytes.size() : nEnd + 2;
        lines.push_back(bytes.substr(nStart, nNext - nStart));
        nStart = nNext;
    }
    return lines;
}

// Starts with one value, so an empty line gives one empty value and a line with n separating
// commas gives n + 1.
std::vector<std::string> Values(const std::string& strLine) {
    std::vector<std::string> values(1);
    bool bQuoted = false;
    for (std::size_t i = 0; i < strLine.size(); ++i) {
        const char ch = strLine[i];
        // Within quotes two quotation marks stand for one: "A""B" gives A"B. The second is
        // skipped, or it would end the quoted part.
        if (bQuoted && ch == '"' && i + 1 < strLine.size() && strLine[i + 1] == '"') {
            values.back() += '"';
            ++i;
        } else if (ch == '"') {
            bQuoted = !bQuoted;
        } else if (ch == ',' && !bQuoted) {
            values.emplace_back();
        } else if (ch != '\r' && ch != '\n') {
            values.back() += ch;
        }
    }
    return values;
}

std::string SpreadsheetCsv(const std::string& pgm, const std::string& strLineEnd) {
    std::string csv;
    for (const std::string& strLine : Lines(pgm)) {
        const std::vector<std::string> values = Values(strLine);
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i) csv += ',';
            const std::string& v = values[i];
            if (v.find_first_of(",\"\r\n") == std::string::npos) {
                csv += v;
            } else {
                csv += '"';
                for (char ch : v) csv += ch == '"' ? std::string("\"\"") : std::string(1, ch);
                csv += '"';
            }
        }
        csv += strLineEnd;
    }
    return csv;
}

// Quotation marks inside a value are not doubled here, so the values must hold none.
std::string RecordLine(const std::vector<std::string>& values) {
    std::string strLine = values.empty() ? std::string() : values[0];
    for (std::size_t i = 1; i < values.size(); ++i) strLine += ",\"" + values[i] + "\"";
    return strLine + "\r\n";
}

// Records are counted from the first line that starts with a digit: after three preamble lines,
// record 3 is lines[3 + 3 - 1], the sixth line. A record or field past the end throws from at().
std::string ChangeValue(const std::string& pgm, int nRecord, int nField, const std::string& strValue) {
    std::vector<std::string> lines = Lines(pgm);
    std::size_t nFirst = 0;
    while (nFirst < lines.size() && !(lines[nFirst][0] >= '0' && lines[nFirst][0] <= '9')) ++nFirst;
    std::string& strLine = lines.at(nFirst + static_cast<std::size_t>(nRecord) - 1);
    std::vector<std::string> values = Values(strLine);
    EXPECT_EQ(values.at(static_cast<std::size_t>(nField)).size(), strValue.size());
    values.at(static_cast<std::size_t>(nField)) = strValue;
    strLine = RecordLine(values);
    std::string out;
    for (const std::string& s : lines) out += s;
    return out;
}

// 000004D2 becomes AAAAAAAA and WHITE becomes XXXXX. An old A turns into B, and an old X into Y,
// so that these bytes differ as well.
std::string OtherValue(const std::string& strOld) {
    const bool bHex = strOld.find_first_not_of("0123456789ABCDEF") == std::string::npos;
    std::string strNew = strOld;
    for (char& ch : strNew) {
        if (bHex) {
            ch = ch == 'A' ? 'B' : 'A';
        } else {
            ch = ch == 'X' ? 'Y' : 'X';
        }
    }
    return strNew;
}

}  // namespace kw53test
