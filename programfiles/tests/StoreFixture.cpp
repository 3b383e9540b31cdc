/*
 * Builds a small data root for the tests derived from it: a database with two models and two
 * stores, and one definition file per model. SetUp points CBasePath at the directory before
 * anything is created, and TearDown takes that back. The path helpers turn a side, with a store
 * number where needed, into a directory, and the file helpers read and write exact bytes. Store 1
 * has both sides, store 3 a register only.
 */
#include "StoreFixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "KW53brc/CKW53edbSetup.h"
#include "KW53rdl/CBasePath.h"
#include "KW53rdl/LangText.h"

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

// Item 36.1 must stay the same as in the register definition, since a test uses one locator on
// both sides.
const char kOesDefinition[] =
    "[Model]\nName = TINY-OES\n\n"
    "[ProgramFiles]\nList = 3, 36\n\n"
    "[FILE003]\nTitle = Settings\nField1 = 301, 4, char\n\n"
    "[FILE036]\nTitle = Menu\nField1 = 3601, 6, data\n\n"
    "[Items]\n36.1 = 1, 3601, 0, 6, bytes, 12\n";

Machine_Information Machine(int modelNo, const char* name, unsigned char id) {
    Machine_Information m;
    m.modelNo = modelNo;
    m.indentName = name;
    m.rmCode = name;
    m.mcnName = name;
    m.mcnCode = name;
    m.idCode = id;
    return m;
}

}  // namespace

std::string StoreFixture::CreateStores() {
    CKW53edbSetup setup;
    // The chain stops at the first failure, so GetLastError is asked right after the step that
    // failed. Models go in before the stores that name them by their numbers 11 and 21.
    const bool ok = setup.CreateDatabase() && setup.AddModel(1, "TINY-REG", Machine(11, "TINYR", 1), 0, 0) &&
                    setup.AddModel(0, "TINY-OES", Machine(21, "TINYO", 2), 0, 0) &&
                    setup.AddStore(1, "Both sides", 11, 21) && setup.AddStore(3, "Register only", 11, 0);
    return ok ? std::string() : std::string(setup.GetLastError().GetString());
}

void StoreFixture::SetUp() {
    CBasePath::SetDataRoot(m_root.Path().c_str());
    CLangTextTable::Current().Clear();
    // ASSERT_EQ works only in a function returning void, so CreateStores hands its error back as
    // text, empty on success.
    ASSERT_EQ(CreateStores(), "");
    WriteFile(ModelDir(false) + "/TINY-REG.ini", kRegDefinition);
    WriteFile(ModelDir(true) + "/TINY-OES.ini", kOesDefinition);
}

void StoreFixture::TearDown() {
    CBasePath::SetDataRoot(nullptr);
}

std::string StoreFixture::ModelDir(bool oes) const {
    return m_root.Path() + (oes ? "/MODELS/OES/TINY-OES" : "/MODELS/REG/TINY-REG");
}

std::string StoreFixture::SideDir(int storeNo, bool oes) const {
    char store[16];
    std::snprintf(store, sizeof store, "STORE%04d", storeNo);
    return m_root.Path() + "/ECRDATA/" + store + (oes ? "/OES" : "/REG");
}

void StoreFixture::WriteFile(const std::string& path, const std::string& bytes) const {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string StoreFixture::ReadFile(const std::string& path) const {
    // A file that cannot be opened gives an empty string, just like an empty file; Exists tells
    // the two apart.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool StoreFixture::Exists(const std::string& path) const {
    return std::filesystem::exists(path);
}

std::string StoreFixture::ProgramFile(int fileNo, std::initializer_list<const char*> values) {
    char head[128];
    std::snprintf(head, sizeof head, "\"C\",\"n:P0%03d:\"\r\n\"H\",\"TINY\"\r\n\"F\",\"FILE%03d\"\r\n", fileNo, fileNo);
    std::string text = head;
    int n = 0;
    for (const char* v : values) {
        char line[64];
        // Pads or cuts a value to 4 characters, which keeps the records at one length: AB gets two
        // blanks and ABCDE becomes ABCD. Numbering starts at 0001.
        std::snprintf(line, sizeof line, "%04d,\"%-4.4s\"\r\n", ++n, v);
        text += line;
    }
    return text;
}

}  // namespace kw53test
