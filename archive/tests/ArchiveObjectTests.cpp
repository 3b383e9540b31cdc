// The archive object: construction, copying, the intermediate file names and
// their clean-up.
#include <unistd.h>

#include <cstring>
#include <string>

#include "ArchiveFixture.h"
#include "ArchiveTestAccess.h"
#include "KW53crp/CKW53crpArchive.h"

namespace kw53test {
namespace {

using Access = CKW53crpArchiveTestAccess;

class ArchiveObject : public ArchiveFixture {};

TEST_F(ArchiveObject, ConstructionKeepsThePathsAndClearsTheRest) {
    CKW53crpArchive archive(DefFile().c_str(), PgmFolder().c_str(), 1);
    EXPECT_EQ(Access::DefPath(archive), DefFile());
    EXPECT_EQ(Access::PgmFolder(archive), PgmFolder());
    EXPECT_EQ(Access::Kind(archive), 1);
    EXPECT_EQ(Access::CrpPath(archive), "");
    EXPECT_EQ(Access::BinPath(archive), "");
    EXPECT_EQ(Access::PackPath(archive), "");
    EXPECT_EQ(Access::MdlCode(archive), nullptr);
    EXPECT_EQ(archive.IsUnmatchMachineType(), 0);
    const CRPMODELDATA zero{};
    // Compares the whole structure byte by byte, so a member added to it later is covered without
    // a change here.
    EXPECT_EQ(std::memcmp(archive.GetCrpModelData(), &zero, sizeof zero), 0);

    // A path longer than the buffer is refused, never cut nor overrun.
    const std::string longPath(400, 'x');
    // The null program folder is part of the case: it has to end up as an empty path, just like
    // the definition path that does not fit.
    CKW53crpArchive refused(longPath.c_str(), nullptr, 0);
    EXPECT_EQ(Access::DefPath(refused), "");
    EXPECT_EQ(Access::PgmFolder(refused), "");
}

TEST_F(ArchiveObject, CopyAndAssignmentCopyEveryMember) {
    static const char kCode[] = "R100";
    CKW53crpArchive archive(DefFile().c_str(), PgmFolder().c_str(), 1);
    archive.SetMdlCode(kCode);
    Access::SetCrpPath(archive, "/some/file.crp");
    Access::SetUnmatch(archive, 1);
    archive.GetCrpModelData()->modelNo = 7;
    std::strcpy(archive.GetCrpModelData()->indentName, "KW-R100");

    auto expectSame = [&](const CKW53crpArchive& copy) {
        EXPECT_EQ(Access::DefPath(copy), DefFile());
        EXPECT_EQ(Access::PgmFolder(copy), PgmFolder());
        EXPECT_EQ(Access::CrpPath(copy), "/some/file.crp");
        EXPECT_EQ(Access::Kind(copy), 1);
        // Both sides are char pointers, so this compares addresses: a copy shares the caller's
        // code text and does not duplicate it. The text therefore has to outlive every copy, which
        // the static kCode does.
        EXPECT_EQ(Access::MdlCode(copy), kCode);
        EXPECT_EQ(const_cast<CKW53crpArchive&>(copy).IsUnmatchMachineType(), 1);
        EXPECT_EQ(const_cast<CKW53crpArchive&>(copy).GetCrpModelData()->modelNo, 7);
        EXPECT_STREQ(const_cast<CKW53crpArchive&>(copy).GetCrpModelData()->indentName, "KW-R100");
    };
    CKW53crpArchive copied(archive);
    expectSame(copied);
    CKW53crpArchive assigned;
    assigned = archive;
    // Assignment goes over an object that was built empty, so every value checked here must have
    // come from the assignment itself.
    expectSame(assigned);
}

TEST_F(ArchiveObject, IntermediateFilesAreInTheWorkFolderAndGoWithTheObject) {
    // In the data root's own work folder, inside the user's own temporary
    // folder, never in the shared one.
    EXPECT_EQ(Work().rfind("tmp/kw53-" + std::to_string(geteuid()) + "/root-", 0), 0u) << Work();
    CKW53crpArchive archive(DefFile().c_str(), PgmFolder().c_str(), 0);
    // The access helpers write the path into a buffer of their own and not into the archive's
    // members. This archive therefore still names no file, and neither its end nor that of a copy
    // would delete anything until SetIntermediatePaths is called.
    EXPECT_EQ(Access::TextPackPath(archive), m_root.File(Work() + "/PgmFile.txt"));
    EXPECT_EQ(Access::BinaryPath(archive), m_root.File(Work() + "/PgmFile.bin"));

    m_root.Write(Work() + "/PgmFile.txt", "pack");
    m_root.Write(Work() + "/PgmFile.bin", "bin");
    {
        // The paths are set before twin is copied, so both objects name the two files. Locals are
        // destroyed in reverse order: twin goes first and deletes them, then owner finds them gone
        // and must get through that quietly.
        CKW53crpArchive owner(archive);
        Access::SetIntermediatePaths(owner);
        CKW53crpArchive twin(owner);  // deletes the same files; the second delete simply fails
    }
    EXPECT_FALSE(m_root.Exists(Work() + "/PgmFile.txt"));
    EXPECT_FALSE(m_root.Exists(Work() + "/PgmFile.bin"));

    // An object that names no file deletes nothing, also when never assigned.
    m_root.Write(Work() + "/PgmFile.txt", "pack");
    { CKW53crpArchive empty; }
    { CKW53crpArchive plain(DefFile().c_str(), PgmFolder().c_str(), 0); }
    EXPECT_TRUE(m_root.Exists(Work() + "/PgmFile.txt"));
}

TEST_F(ArchiveObject, NoTemporaryFolderGivesNoPath) {
    // One folder name of 300 characters is longer than the 255 that common file systems allow, so
    // no work folder can be made there. The path has to stay empty and Pack has to report 0
    // instead of writing somewhere else.
    const std::string deep = m_root.Path() + "/" + std::string(300, 'd');
    plat::test::ScopedEnv tmp("TMPDIR", deep.c_str());
    CKW53crpArchive archive(DefFile().c_str(), PgmFolder().c_str(), 0);
    EXPECT_EQ(Access::TextPackPath(archive), "");
    EXPECT_EQ(Access::Pack(archive, 3), 0);
}

}  // namespace
}  // namespace kw53test
