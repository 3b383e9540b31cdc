// The sample models of data/models: every definition loads, every program
// file it lists is in DEFAULT and has the record lines its fields describe,
// the logo set is there, and every settings-page item locates and reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "KW53CmnCls/CPgmHandle.h"
#include "KW53ini/CKW53iniDefinition.h"
#include "KW53ini/CKW53iniOesFILEINF.h"

namespace {

// The name is used three times: as the model's folder, as the name of the .ini file in it and as
// the model name the definition must report, so the three have to be spelled alike.
struct SampleModel {
    const char* side;
    const char* name;
    // Selects the expectations: logos, a data file and the settings pages are asked of register
    // models alone.
    bool bRegister;
    int nCodePage;  // of its texts
};

const SampleModel kModels[] = {
    {"REG", "DEMO-REG", true, 1252},
    {"REG", "DEMO-REG-AR", true, 1256},
    {"OES", "DEMO-OES", false, 1252},
};

std::string ModelFolder(const SampleModel& m) { return std::string(KW53_SAMPLE_MODELS) + "/" + m.side + "/" + m.name; }

// Returns false when the file cannot be opened; an empty file gives true and an empty string.
// Binary mode keeps CR LF pairs on Windows, where text mode would drop the CR and make
// CheckProgramFile fail.
bool ReadBytes(const std::string& path, std::string* pBytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    *pBytes = ss.str();
    return true;
}

// The format must hold exactly one int conversion; a result past 63 characters would be cut
// without notice.
std::string Format(const char* format, int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, n);
    return buf;
}

// Lower-case a to f do not pass, so a data field holding 0a is reported.
bool IsUpperHex(char ch) { return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F'); }

// What is wrong with a program file against its definition; empty when
// nothing is.
std::string CheckProgramFile(const std::string& bytes, const CKW53iniDefinition::FileDef& file) {
    // The loop below relies on this: with an LF as the last byte, find cannot return npos from any
    // start position.
    if (bytes.size() < 2 || bytes.compare(bytes.size() - 2, 2, "\r\n") != 0) return "does not end with CR LF";
    std::vector<std::string> lines;
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t nl = bytes.find('\n', pos);
        // An LF that opens a line has the previous LF before it, or nothing when nl is 0. Both are
        // refused here, so nl - 1 - pos cannot drop below zero. For "ab\r\n" at pos 0, nl is 3 and
        // two characters are kept.
        if (nl == 0 || bytes[nl - 1] != '\r') return "a line ends without CR";
        lines.push_back(bytes.substr(pos, nl - 1 - pos));
        pos = nl + 1;
    }
    // Three head lines come before the records, so four lines are the least a file can have.
    if (lines.size() < 4) return "no record line";
    if (lines[0] != Format("\"C\",\"n:P0%03d:\"", file.nFileNo)) return "C line is " + lines[0];
    if (lines[1].rfind("\"H\",", 0) != 0 && lines[1].rfind("\"h\",", 0) != 0) return "no header line";
    // The size is tested first because substr throws when it starts past the end; 12 is the offset
    // 5 plus the 7 characters of a name such as FILE003.
    if (lines[2].size() < 12 || lines[2].substr(5, 7) != Format("FILE%03d", file.nFileNo)) return "file line is " + lines[2];
    // Digits of the record number: file 4 starts with 000001, the others with 0001. The record
    // length and the field columns are asked for with the same width.
    const int width = file.nFileNo == 4 ? 6 : 4;
    bool bNonAscii = false;
    for (std::size_t i = 3; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // Line index 3 is record 1, so the numbers must run up from 1 without a gap or a repeat.
        const int recordNo = static_cast<int>(i) - 2;
        const std::string where = "record " + std::to_string(recordNo) + ": ";
        // GetRecordLength counts the CR LF that was cut off above, hence the 2. This comes before
        // the field checks, which index the line at columns taken from the definition.
        if (line.size() + 2 != static_cast<std::size_t>(file.GetRecordLength(width))) return where + "wrong length";
        char number[16];
        std::snprintf(number, sizeof number, "%0*d", width, recordNo);
        if (line.compare(0, static_cast<std::size_t>(width), number) != 0) return where + "wrong number";
        for (std::size_t k = 0; k < file.fields.size(); ++k) {
            const std::size_t column = static_cast<std::size_t>(file.GetFieldColumn(k, width));
            const std::size_t lineWidth = static_cast<std::size_t>(file.fields[k].GetLineWidth());
            // A column points at the first character inside the quotes, so a comma and a quote
            // stand just before it and the closing quote follows the field's width.
            if (line.compare(column - 2, 2, ",\"") != 0 || line[column + lineWidth] != '"') {
                return where + "field " + std::to_string(file.fields[k].nFieldNo) + " not at its column";
            }
            for (std::size_t j = column; j < column + lineWidth; ++j) {
                if (file.fields[k].nKind == CKW53iniDefinition::FIELD_DATA && !IsUpperHex(line[j])) {
                    return where + "field " + std::to_string(file.fields[k].nFieldNo) + " is not hexadecimal";
                }
                // Where char is signed, byte 0xC7 would compare as -57 and never reach 0x80
                // without the cast.
                bNonAscii |= static_cast<unsigned char>(line[j]) >= 0x80;
            }
        }
    }
    if (bNonAscii && !file.bConvert) return "holds non-ASCII text without code-page conversion";
    return {};
}

TEST(SampleModelTest, ProgramFilesMatchTheirDefinitions) {
    for (const SampleModel& m : kModels) {
        const std::string folder = ModelFolder(m);
        CKW53iniDefinition def;
        // A failed ASSERT leaves the whole test, so the models after the faulty one are not
        // checked in that run.
        ASSERT_TRUE(def.Load((folder + "/" + m.name + ".ini").c_str())) << def.GetErrorText();
        EXPECT_EQ(def.GetModelName(), m.name);
        EXPECT_EQ(def.GetCodePage(), m.nCodePage) << m.name;
        EXPECT_EQ(CKW53iniOesFILEINF((folder + "/" + m.name + ".ini").c_str(), 1).IsLoaded(), 1);
        bool bDataFile = false;
        for (const CKW53iniDefinition::FileDef& file : def.GetFiles()) {
            std::string bytes;
            const std::string path = folder + "/DEFAULT/" + Format("FILE%03dP.TXT", file.nFileNo);
            ASSERT_TRUE(ReadBytes(path, &bytes)) << path;
            // Comparing with an empty string, not just testing for one, prints the fault that was
            // found.
            EXPECT_EQ(CheckProgramFile(bytes, file), "") << path;
            bDataFile |= file.bDataFile;
        }
        // Register models have a data file; the order-entry model has none.
        EXPECT_EQ(bDataFile, m.bRegister) << m.name;
        const std::vector<int>& exports = def.GetExportList();
        EXPECT_NE(std::find(exports.begin(), exports.end(), 92), exports.end()) << m.name;
        EXPECT_FALSE(def.GetArchiveList().empty()) << m.name;
        EXPECT_FALSE(def.GetImportList().empty()) << m.name;
    }
}

TEST(SampleModelTest, RegisterModelsHaveThreeLogosEndingWithTheThermalPop) {
    for (const SampleModel& m : kModels) {
        CKW53iniDefinition def;
        ASSERT_TRUE(def.Load((ModelFolder(m) + "/" + m.name + ".ini").c_str())) << def.GetErrorText();
        if (!m.bRegister) {
            EXPECT_TRUE(def.GetLogoList().empty()) << m.name;
            continue;
        }
        // The order counts too. The outer parentheses keep the macro from splitting its argument
        // at the commas inside the braces.
        EXPECT_EQ(def.GetLogoList(), (std::vector<int>{1, 2, 3})) << m.name;
        for (int logo : def.GetLogoList()) {
            std::string bytes;
            char name[32];
            // The number fills both name and extension: logo 2 is /LOGO/FILE0002.002.
            std::snprintf(name, sizeof name, "/LOGO/FILE%04d.%03d", logo, logo);
            ASSERT_TRUE(ReadBytes(ModelFolder(m) + name, &bytes)) << m.name << name;
            // BM opens a Windows bitmap. For an empty file substr gives an empty string, so the
            // check fails and does not throw.
            EXPECT_EQ(bytes.substr(0, 2), "BM") << m.name << name;
        }
    }
}

TEST(SampleModelTest, SettingsItemsAndTheStampLocateAndRead) {
    struct Page {
        int fileNo;
        int items;
    };
    // Items count from 1 on each page, so a register model gets 11 + 6 + 2 = 19 lookups.
    const Page pages[] = {{3, 11}, {41, 6}, {42, 2}};
    for (const SampleModel& m : kModels) {
        const std::string folder = ModelFolder(m);
        CPgmHandle handle(nullptr);
        ASSERT_NE(handle.SetIniFilePath((folder + "/" + m.name + ".ini").c_str()), 0) << handle.GetErrorText();
        handle.SetPgmFilePath((folder + "/DEFAULT").c_str());
        handle.SetDefaultPgmFilePath((folder + "/DEFAULT").c_str());

        // Gaps are collected and compared once at the end, which catches a new gap as well as an
        // expected one that has gone.
        std::vector<std::string> undefined;
        for (const Page& page : pages) {
            if (!m.bRegister) break;
            for (int item = 1; item <= page.items; ++item) {
                const std::string name = std::to_string(page.fileNo) + "." + std::to_string(item);
                tagPGMITEMFINDDATA locator;
                ASSERT_EQ(handle.GetPGMItemFindData(locator, page.fileNo, item, 1), 1) << m.name << " " << name;
                // A return value of 1 does not mean that the model has the item; nFound tells, and
                // nothing is read for an item marked -1.
                if (locator.nFound == -1) {
                    undefined.push_back(name);
                    continue;
                }
                EXPECT_TRUE(locator.nValueKind == PGMITEM_HEX || locator.nValueKind == PGMITEM_DEC) << name;
                unsigned char value[4] = {};
                unsigned long size = sizeof value;
                EXPECT_NE(handle.GetPGMItem(locator, locator.nItemArg, value, &size), 0)
                    << m.name << " " << name << ": " << handle.GetErrorText();
                // The size went to the first read by pointer, so it is set to the full buffer
                // again.
                size = sizeof value;
                EXPECT_NE(handle.GetDefPGMItem(locator, locator.nItemArg, value, &size), 0) << m.name << " " << name;
            }
        }
        // The order-entry model leaves the page loop at once, so its list is empty here.
        EXPECT_EQ(undefined, std::string(m.name) == "DEMO-REG-AR" ? std::vector<std::string>{"3.4"}
                                                                  : std::vector<std::string>{})
            << m.name;

        tagPGMITEMFINDDATA stamp;
        ASSERT_EQ(handle.GetPGMItemFindData(stamp, 36, 1, 1), 1) << m.name;
        EXPECT_EQ(stamp.nValueKind, PGMITEM_BYTES) << m.name;
        unsigned char bytes[6] = {};
        unsigned long size = sizeof bytes;
        // The stamp is read with nSetItemArg, where the settings items above use nItemArg.
        EXPECT_NE(handle.GetPGMItem(stamp, stamp.nSetItemArg, bytes, &size), 0) << m.name << handle.GetErrorText();
        EXPECT_EQ(size, 6u) << m.name;
    }
}

}  // namespace
