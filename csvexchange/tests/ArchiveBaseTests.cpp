/*
 * Tests that the archive base class only refuses to pack, while a derived class can take over the
 * work through a base pointer. The refusal is a thrown const char*, so the tests catch that type
 * and not std::exception.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "KW53csv/CKW53csvArchiveBase.h"

namespace {

// Records its arguments and returns 1, so a test can see that the call arrived unchanged.
class CRecordingArchive : public CKW53csvArchiveBase {
public:
    int PackBinFile(const char* binFile, const char* text, int fileNo) override {
        m_strBin = binFile;
        m_strText = text;
        m_nFileNo = fileNo;
        return 1;
    }
    std::string m_strBin;
    std::string m_strText;
    int m_nFileNo = 0;
};

TEST(ArchiveBase, PlainBaseRefusesWithItsTextAndWritesNothing) {
    const auto target = std::filesystem::temp_directory_path() / "kw53_archive_base_refusal.bin";
    std::filesystem::remove(target);
    // Covers both constructors, and copying too, since the list elements are copied into base.
    for (CKW53csvArchiveBase base : {CKW53csvArchiveBase(), CKW53csvArchiveBase("def.ini", "folder")}) {
        try {
            base.PackBinFile(target.c_str(), "FILE004P.TXT", 4);
            FAIL() << "PackBinFile of the base must raise";
        } catch (const char* text) {
            EXPECT_STREQ(text, "You must not use this function. Please use KW53crpArchive Class.");
        }
    }
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST(ArchiveBase, DerivedArchiveAnswersThroughBasePointer) {
    CRecordingArchive archive;
    CKW53csvArchiveBase* base = &archive;
    EXPECT_EQ(base->PackBinFile("out.bin", "in.txt", 12), 1);
    EXPECT_EQ(archive.m_strBin, "out.bin");
    EXPECT_EQ(archive.m_strText, "in.txt");
    EXPECT_EQ(archive.m_nFileNo, 12);
}

// Copying or assigning into a base object drops the derived override, so the result refuses like a
// plain base.
TEST(ArchiveBase, CopiesStayPlainBases) {
    CRecordingArchive archive;
    CKW53csvArchiveBase copy(archive);  // slices: the copy is a base again
    EXPECT_THROW(copy.PackBinFile("a", "b", 1), const char*);
    CKW53csvArchiveBase assigned;
    EXPECT_EQ(&(assigned = archive), &assigned);
    EXPECT_THROW(assigned.PackBinFile("a", "b", 1), const char*);
}

}  // namespace
