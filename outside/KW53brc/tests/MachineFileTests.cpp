/*
 * Checks how machine files are installed into a fresh database: the shipped file, the same file
 * through a file system that returns few bytes per read, and a set of bad files. The fixture
 * creates a database without models before each test, so the counts and lists show just what
 * AddModelsFromFile added. Lookups through CMdlInfo and CKW53edbModel then confirm that the
 * entries can be found.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "EdbTestRoot.h"
#include "KW53brc/CKW53edbModel.h"
#include "KW53brc/CKW53edbSetup.h"
#include "KW53rdl/CMdlInfo.h"
#include "platform/filesystem.h"

namespace {

class MachineFileTest : public EdbTestRoot {
protected:
    void SetUp() override {
        EdbTestRoot::SetUp();
        ASSERT_EQ(m_setup.CreateDatabase(), EDB_ADDED) << m_setup.GetErrorText().GetString();
    }
    std::string Write(const char* pszName, const std::string& strBytes) {
        const std::filesystem::path path = m_root / pszName;
        std::ofstream(path, std::ios::binary) << strBytes;
        return path.string();
    }
    CKW53edbSetup m_setup;
};

TEST_F(MachineFileTest, ShippedMachinesInstallOnce) {
    const std::string strFile = std::string(KW53_SOURCE_DIR) + "/data/models/machines.xml";
    // Starts at -1, so a count that was not written cannot pass for a real one.
    int nAdded = -1;
    ASSERT_EQ(m_setup.AddModelsFromFile(strFile.c_str(), &nAdded), 1) << m_setup.GetErrorText().GetString();
    EXPECT_EQ(nAdded, 3);
    ASSERT_EQ(m_setup.AddModelsFromFile(strFile.c_str(), &nAdded), 1);
    EXPECT_EQ(nAdded, 0);

    struct SampleCase {
        int nFamily;
        const char* pszName;
        int nArabic;
    } const cases[] = {{1, "KW-R100", 0}, {1, "KW-R100AR", 1}, {0, "KW-O10", 0}};
    for (const SampleCase& c : cases) {
        // The two calls after the lookup take no model number, so the lookup on the same object is
        // what ties them to this case. The test sets no active store they could go by.
        CMdlInfo info;
        Machine_Information mi;
        EXPECT_EQ(info.GetMcnInfoForIndentName(c.nFamily, c.pszName, &mi), 1) << c.pszName;
        EXPECT_EQ(info.GetConvertArabic(), c.nArabic) << c.pszName;
        // The lowest bit of the conversion flags is expected to agree with the Arabic setting of
        // each sample.
        EXPECT_EQ(static_cast<int>(info.GetFileCommConv() & 1), c.nArabic) << c.pszName;
    }
    MODEL_EDB model;
    EXPECT_EQ(CKW53edbModel().GetModelFromModelName("DEMO-REG-AR", &model), 1);
}

// Hands out at most a few bytes a read, as a pipe or a network file may.
class ShortReadFileSystem : public plat::FileSystemWrapper {
public:
    ShortReadFileSystem() : plat::FileSystemWrapper(&plat::CurrentFileSystem()) {}
    DWORD Read(plat::FileId id, void* pBuf, std::size_t nCount, std::size_t* pRead) override {
        // A loader that took a single read for the whole file would see 7 bytes at most and fail
        // to parse them.
        return plat::FileSystemWrapper::Read(id, pBuf, nCount < 7 ? nCount : 7, pRead);
    }
};

TEST_F(MachineFileTest, ShortReadsStillGiveTheWholeFile) {
    const std::string strFile = std::string(KW53_SOURCE_DIR) + "/data/models/machines.xml";
    ShortReadFileSystem fs;
    // Declared after fs, so it is destroyed first and the file system it points to outlives its
    // use.
    plat::ScopedFileSystem use(&fs);
    int nAdded = -1;
    ASSERT_EQ(m_setup.AddModelsFromFile(strFile.c_str(), &nAdded), 1) << m_setup.GetErrorText().GetString();
    EXPECT_EQ(nAdded, 3);
}

TEST_F(MachineFileTest, BadFilesAddNothingAndSayWhy) {
    auto machine = [](const char* pszIdCode) {
        return std::string("<machine family=\"1\" name=\"A\" modelNo=\"1\" indentName=\"IA\" rmCode=\"RA\" "
                           "convFlags=\"0\" mcnName=\"a\" mcnCode=\"A\" mcnValue=\"1\" idCode=\"") +
               pszIdCode + "\" convertArabic=\"0\" rtlReading=\"0\"/>\n";
    };
    const std::string strGood = machine("1");
    struct BadCase {
        const char* pszName;
        std::string strBytes;
        const char* pszErrorPart;
    } const cases[] = {
        {"not xml", "<machines>" + strGood, "not valid XML"},
        {"wrong root", "<models>" + strGood + "</models>", "<machines>"},
        {"missing attribute", "<machines>" + strGood + "\n<machine family=\"1\" name=\"B\"/></machines>",
         "line 3: attribute modelNo is missing"},
        {"id out of range", "<machines>" + machine("300") + "</machines>", "idCode=\"300\""},
        {"number with junk", "<machines><machine family=\"1x\"/></machines>", "family=\"1x\""},
        {"no such file", "", "could not be read: no such file"},
    };
    for (const BadCase& c : cases) {
        const std::string strPath = c.strBytes.empty() ? (m_root / "none.xml").string()
                                                       : Write("bad.xml", c.strBytes);
        int nAdded = -1;
        EXPECT_EQ(m_setup.AddModelsFromFile(strPath.c_str(), &nAdded), 0) << c.pszName;
        EXPECT_EQ(nAdded, 0) << c.pszName;
        EXPECT_NE(std::string(m_setup.GetErrorText()).find(c.pszErrorPart), std::string::npos)
            << c.pszName << ": " << m_setup.GetErrorText().GetString();
    }
    std::vector<MODEL_EDB> models;
    // Family -1 lists the models of both families.
    ASSERT_EQ(m_setup.ListModels(-1, &models), 1);
    EXPECT_TRUE(models.empty());
}

}  // namespace
