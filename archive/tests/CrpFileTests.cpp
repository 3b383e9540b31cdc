// CRP and CRZ files through the real converter, the file helpers of the
// archive (append, split, machine ID) and the model data lookups.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <new>
#include <sstream>
#include <string>

#include "ArchiveFixture.h"
#include "ArchiveTestAccess.h"
#include "KW53crp/CKW53crpArchive.h"
#include "platform/cfile.h"
#include "platform/faultyfs.h"
#include "kw53test/SampleModels.h"
#include "platform/winapp.h"
#include "platform/winerror.h"

namespace kw53test {
namespace {

namespace fs = std::filesystem;

using Model = SampleModel;
// Packs the sample models' default program files into CRP and CRZ files with CKW53crpArchive,
// unpacks them and compares the result with the defaults byte for byte. The usual path is to store
// the defaults, pack, clear the program folder and unpack; without the clearing, the old files
// would satisfy the comparison. For failures, another file system is installed for a scope, and
// the tests then check the return value, the error text and what is left on disk. The archive's
// plain file helpers and model lookups are driven by tables of cases.
const Model& kReg = kDemoReg;
const Model& kOes = kDemoOes;

// Every test gets its own fixture object. Expected contents are read from the MODELS tree under
// m_root, so no copy of them is kept in the tests.
class CrpFile : public SampleArchiveFixture {
protected:
    std::string Default(const Model& m, const std::string& name) const {
        return m_root.Read(std::string("MODELS/") + m.pszSide + "/" + m.pszName + "/DEFAULT/" + name);
    }
    // The result is compared as a vector with PgmNames(), so the order of the names counts as well
    // as the names.
    std::vector<std::string> DefaultNames(const Model& m) const {
        return m_root.List(std::string("MODELS/") + m.pszSide + "/" + m.pszName + "/DEFAULT");
    }
    // A CRP file of the model's default files at out/<name>.crp.
    std::string PackDefaults(const Model& m) {
        // Whatever the program folder held is gone when this returns: the defaults go in here and
        // are cleared after the pack. A test that needs program files must write them after the
        // call, not before.
        StoreDefaults(m);
        const std::string crp = m_root.File(std::string("out/") + m.pszName + ".crp");
        CKW53crpArchive archive(Def(m).c_str(), PgmFolder().c_str(), 0);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns a string. After a failed pack the path is still returned.
        EXPECT_EQ(archive.PackCrpFile(crp.c_str(), m.pszIndentName, -1), 1) << m.pszName;
        ClearPgmFolder();
        return crp;
    }

    CWinApp m_app{"CrpFileTest"};
};

// Bytes that differ from block to block, so a misplaced block shows.
std::string Bytes(std::size_t n, char seed) {
    std::string s(n, '\0');
    // The pattern repeats every 251 bytes, which does not divide a block of 1024. With seed 'a',
    // byte 0 is 'a' and byte 1024 is 'a' + 20, that is 'u', so two such blocks swapped would
    // differ.
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(seed + i % 251);
    return s;
}

TEST_F(CrpFile, PackThenUnpackRoundTripsTheStoreAndTheFileIsTheBinaryData) {
    // Identification names known, unknown and empty: none changes the pack.
    for (const char* indentName : {"KW-R100", "NO-SUCH-MACHINE", ""}) {
        SCOPED_TRACE(indentName);
        StoreDefaults(kReg);
        const std::string bin = m_root.File("out/Store.bin");
        // The binary file is the reference for both packs below: the CRP file must have the same
        // bytes, whatever identification name is given.
        ASSERT_EQ(CKW53crpArchive(Def(kReg).c_str(), PgmFolder().c_str(), 0).PackBinFile(bin.c_str(), "", -1), 1);

        // A folder that does not exist yet, and an old file to replace.
        const std::string crp = m_root.File("out/new/deeper/Store.crp");
        // Removed in each round, so the pack has to make both folder levels, new and deeper, every
        // time.
        fs::remove_all(m_root.File("out/new"));
        {
            CKW53crpArchive archive(Def(kReg).c_str(), PgmFolder().c_str(), 0);
            ASSERT_EQ(archive.PackCrpFile(crp.c_str(), indentName, -1), 1);
            EXPECT_EQ(m_root.Read("out/new/deeper/Store.crp"), m_root.Read("out/Store.bin"));
            // The old content is shorter than the packed data and quite different, so a pack that
            // kept or appended to it would show. The same object packs twice, which it must allow.
            m_root.Write("out/new/deeper/Store.crp", "an old CRP file");
            ASSERT_EQ(archive.PackCrpFile(crp.c_str(), indentName, -1), 1);
            EXPECT_EQ(m_root.Read("out/new/deeper/Store.crp"), m_root.Read("out/Store.bin"));
            EXPECT_EQ(CKW53crpArchiveTestAccess::CrpPath(archive), crp);
        }
        // The archive object is already destroyed here, so the listing shows what remains for
        // good.
        EXPECT_EQ(m_root.List("out/new/deeper"), std::vector<std::string>{"Store.crp"}) << "no temporary left";

        ClearPgmFolder();
        {
            CKW53crpArchive archive(Def(kReg).c_str(), PgmFolder().c_str(), 0);
            ASSERT_EQ(archive.UnPackCrpFile(crp.c_str()), 1);
            EXPECT_EQ(archive.IsUnmatchMachineType(), 0);
        }
        EXPECT_EQ(PgmNames(), DefaultNames(kReg));
        for (const std::string& name : DefaultNames(kReg)) EXPECT_EQ(ReadPgm(name), Default(kReg, name)) << name;
        EXPECT_EQ(m_root.Read("out/new/deeper/Store.crp"), m_root.Read("out/Store.bin")) << "unpack reads only";
        ClearPgmFolder();
    }
}

// Only what outlives a pack or an unpack is flushed to disk: the CRP file
// and its folder, the restored program files and, once, theirs. The pack
// text and the binary data on the way stay in memory.
TEST_F(CrpFile, OnlyTheCrpFileAndTheRestoredProgramFilesAreFlushed) {
    StoreDefaults(kReg);
    // The folder is made before the counting starts, so the counts belong to a pack into an
    // existing folder.
    fs::create_directories(m_root.File("out"));
    const std::string crp = m_root.File("out/Store.crp");
    plat::FaultyFileSystem faulty;
    {
        // The counting layer is installed for the pack alone. Storing the defaults and clearing
        // the folder stay outside, or their own file calls could add to the counts.
        plat::ScopedFileSystem use(&faulty);
        CKW53crpArchive archive(Def(kReg).c_str(), PgmFolder().c_str(), 0);
        ASSERT_EQ(archive.PackCrpFile(crp.c_str(), "KW-R100", -1), 1);
    }
    EXPECT_EQ(faulty.Count(plat::Op::Flush), 1u);
    EXPECT_EQ(faulty.Count(plat::Op::SyncDir), 1u);
    ClearPgmFolder();
    // The counts of the pack would otherwise be added to those of the unpack.
    faulty.ResetCounts();
    {
        plat::ScopedFileSystem use(&faulty);
        ASSERT_EQ(CKW53crpArchive(Def(kReg).c_str(), PgmFolder().c_str(), 0).UnPackCrpFile(crp.c_str()), 1);
    }
    EXPECT_EQ(PgmNames(), DefaultNames(kReg));
    // One flush for each restored file, but a single sync of the folder for all of them together.
    EXPECT_EQ(faulty.Count(plat::Op::Flush), DefaultNames(kReg).size());
    EXPECT_EQ(faulty.Count(plat::Op::SyncDir), 1u);
}

// The pack text and a pack's binary data go from step to step in memory:
// no write of them can fail a pack or an unpack.
TEST_F(CrpFile, PackTextAndPackedDataNeedNoFile) {
    StoreDefaults(kReg);
    fs::create_directories(m_root.File("out"));
    const std::string crp = m_root.File("out/Store.crp");
    plat::FaultyFileSystem faulty;
    plat::ScopedFileSystem use(&faulty);
    // Any open or write of a file with this name fails as if the disk were full, so a pack that
    // succeeds cannot have depended on one.
    faulty.FailAll(plat::Op::Open, ERROR_DISK_FULL, "PgmFile.txt");
    faulty.FailAll(plat::Op::Write, ERROR_DISK_FULL, "PgmFile.txt");
    faulty.FailAll(plat::Op::Write, ERROR_DISK_FULL, "PgmFile.bin");
    CKW53crpArchive packer(Def(kReg).c_str(), PgmFolder().c_str(), 0);
    ASSERT_EQ(packer.PackCrpFile(crp.c_str(), "KW-R100", -1), 1) << packer.GetErrorText().GetString();
    ASSERT_EQ(packer.CheckPack(-1), 1) << packer.GetErrorText().GetString();
    const std::string strPacked = m_root.Read("out/Store.crp");
    ClearPgmFolder();
    // The unpack copies the CRP file once as it stands, and no more.
    faulty.ClearFaults();
    // PgmFile.bin is left out this time, because the unpack does write its one copy of the CRP
    // file. Just the pack text is still barred.
    faulty.FailAll(plat::Op::Open, ERROR_DISK_FULL, "PgmFile.txt");
    faulty.FailAll(plat::Op::Write, ERROR_DISK_FULL, "PgmFile.txt");
    CKW53crpArchive unpacker(Def(kReg).c_str(), PgmFolder().c_str(), 0);
    ASSERT_EQ(unpacker.UnPackCrpFile(crp.c_str()), 1) << unpacker.GetErrorText().GetString();
    EXPECT_EQ(PgmNames(), DefaultNames(kReg));
    EXPECT_EQ(m_root.Read("out/Store.crp"), strPacked);
}

// A program folder whose path does not fit the object is refused, not cut
// to the path of another folder that the unpack would then fill.
TEST_F(CrpFile, AFolderPathTooLongIsRefusedNotCut) {
    const std::string crp = PackDefaults(kReg);
    const std::string base = m_root.File("out/");
    // Fills the path up to kPathSize - 1 characters, the longest text that fits with its
    // terminating zero. Were kPathSize 260 and the base 30 characters long, 229 letters would be
    // added.
    const std::string cut = base + std::string(CKW53crpArchive::kPathSize - 1 - base.size(), 'a');
    fs::create_directories(cut);
    // Two characters more than fit. Cut to size, this path would be exactly the folder above it,
    // which exists, so the files would land there without any error.
    const std::string folder = cut + "/b";
    fs::create_directories(folder);
    CKW53crpArchive archive(Def(kReg).c_str(), folder.c_str(), 0);
    EXPECT_EQ(archive.UnPackCrpFile(crp.c_str()), 0);
    EXPECT_NE(archive.GetErrorText().Find("the path is too long"), -1) << archive.GetErrorText().GetString();
    // Both folders are looked at: the parent must hold nothing but b, and b must be empty.
    EXPECT_EQ(plat::test::TempDir::ListOf(cut), std::vector<std::string>{"b"});
    EXPECT_TRUE(plat::test::TempDir::ListOf(folder).empty());
    EXPECT_EQ(archive.PackCrpFile(m_root.File("out/Long.crp").c_str(), "KW-R100", -1), 0);
    EXPECT_NE(archive.GetErrorText().Find("the path is too long"), -1) << archive.GetErrorText().GetString();
}

TEST_F(CrpFile, SingleFilePackCarriesOnlyThatFile) {
    StoreDefaults(kReg);
    const std::string crp = m_root.File("out/One.crp");
    // The last argument picks the program file, here 12 for FILE012P.TXT; the -1 used elsewhere
    // packs them all. The unpack then restores this one file and makes no others.
    ASSERT_EQ(CKW53crpArchive(Def(kReg).c_str(), PgmFolder().c_str(), 0).PackCrpFile(crp.c_str(), "KW-R100", 12), 1);
    ClearPgmFolder();
    ASSERT_EQ(CKW53crpArchive(Def(kReg).c_str(), PgmFolder().c_str(), 0).UnPackCrpFile(crp.c_str()), 1);
    EXPECT_EQ(PgmNames(), std::vector<std::string>{"FILE012P.TXT"});
    EXPECT_EQ(ReadPgm("FILE012P.TXT"), Default(kReg, "FILE012P.TXT"));
}

// Throws what a step of the archive could throw, at the first look at or
// open of a file whose path holds a given text (before the file layer holds
// anything of that call).
class ThrowingFileSystem : public plat::FileSystemWrapper {
public:
    // Wraps the file system that is current at construction, so calls whose path lacks the text
    // still work as before.
    ThrowingFileSystem(std::string strPathPart, bool bFrameworkException)
        : FileSystemWrapper(&plat::CurrentFileSystem()),
          m_strPathPart(std::move(strPathPart)),
          m_bFrameworkException(bFrameworkException) {}
    DWORD Open(const char* pszPath, DWORD dwAccess, DWORD dwShare, DWORD dwDisposition, plat::FileId* pId,
               bool* pbExisted) override {
        ThrowOn(pszPath);
        return FileSystemWrapper::Open(pszPath, dwAccess, dwShare, dwDisposition, pId, pbExisted);
    }
    DWORD Stat(const char* pszPath, plat::FileStat* pStat) override {
        ThrowOn(pszPath);
        return FileSystemWrapper::Stat(pszPath, pStat);
    }

private:
    void ThrowOn(const char* pszPath) const {
        // A null path is treated as an empty text, since building a std::string from null is
        // undefined. It then matches nothing and the call goes on.
        if (std::string(pszPath ? pszPath : "").find(m_strPathPart) == std::string::npos) return;
        // Framework exceptions are thrown as a pointer to a heap object, so a handler for
        // std::exception does not catch them. That is why the test runs both kinds.
        if (m_bFrameworkException) throw new CFileException(CFileException::hardIO);
        throw std::bad_alloc();
    }

    std::string m_strPathPart;
    bool m_bFrameworkException;
};

// No exception leaves a pack: it fails with its reason, and the CRP file it
// would have replaced stays as it was.
TEST_F(CrpFile, WhatAStepThrowsIsAFailureWithItsReason) {
    const std::string crp = PackDefaults(kReg);
    const std::string strPacked = m_root.Read("out/" + std::string(kReg.pszName) + ".crp");
    // PackDefaults left the program folder empty. Without the files the pack would fail for that
    // reason before it came to the CRP file and the throw.
    StoreDefaults(kReg);
    for (const bool bFramework : {false, true}) {
        SCOPED_TRACE(bFramework ? "framework exception" : "no memory");
        const char* pszWhy = bFramework ? "an unexpected error stopped the operation" : "not enough memory";
        {
            ThrowingFileSystem throwing(".crp", bFramework);
            plat::ScopedFileSystem use(&throwing);
            CKW53crpArchive archive(Def(kReg).c_str(), PgmFolder().c_str(), 0);
            // Packs file 3 alone, while the existing CRP file holds all of them. Had it been
            // replaced after all, its bytes would differ from strPacked.
            EXPECT_EQ(archive.PackCrpFile(crp.c_str(), kReg.pszIndentName, 3), 0);
            EXPECT_EQ(archive.GetErrorText(), CString(pszWhy));
        }
        // Read after the throwing layer is gone, because this path contains .crp too.
        EXPECT_EQ(m_root.Read("out/" + std::string(kReg.pszName) + ".crp"), strPacked);
    }
}

TEST_F(CrpFile, FailedPackKeepsTheOldFileAndFailedUnpackTouchesNoProgramFile) {
    m_root.Write("out/Old.crp", "an old CRP file");
    const std::string old = m_root.File("out/Old.crp");
    // No program files: the pack fails before the CRP file is reached.
    CKW53crpArchive archive(Def(kReg).c_str(), PgmFolder().c_str(), 0);
    EXPECT_EQ(archive.PackCrpFile(old.c_str(), "KW-R100", -1), 0);
    EXPECT_EQ(archive.PackCrzFile(old.c_str(), "KW-O10", 1, 2), 0);
    EXPECT_EQ(m_root.Read("out/Old.crp"), "an old CRP file");

    // A folder in the way of the CRP file's folder.
    StoreDefaults(kReg);
    // An ordinary file stands where a folder is needed, so the path to the CRP file cannot be
    // made.
    m_root.Write("out/blocked", "a file, not a folder");
    EXPECT_EQ(archive.PackCrpFile(m_root.File("out/blocked/Store.crp").c_str(), "KW-R100", -1), 0);
    ClearPgmFolder();

    const std::string oesCrp = PackDefaults(kOes);
    // Written after PackDefaults, which clears the folder. It stands for a user's file that a
    // refused unpack must neither change nor remove.
    WritePgm("FILE003P.TXT", "kept");
    const struct {
        const char* pszName;
        std::string strCrp;
        // Only another machine type sets the flag. A missing file and one that is no CRP file
        // leave it at 0, so a caller can tell a wrong model from an unusable file.
        int nUnmatch;
        std::string strError;  // what the report says, in part
    } cases[] = {
        {"another machine type", oesCrp, 1, "holds the data of another machine type than the model of " + Def(kReg)},
        {"missing file", m_root.File("out/Missing.crp"), 0, "cannot read " + m_root.File("out/Missing.crp") + ": no such file"},
        {"not binary data", old, 0, old + " is not a CRP file: it does not begin as the register's program data do"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        // A new object for each case, so neither the flag nor the error text can come from the
        // case before.
        CKW53crpArchive reg(Def(kReg).c_str(), PgmFolder().c_str(), 0);
        EXPECT_EQ(reg.UnPackCrpFile(c.strCrp.c_str()), 0);
        EXPECT_EQ(reg.IsUnmatchMachineType(), c.nUnmatch);
        EXPECT_NE(reg.GetErrorText().Find(c.strError.c_str()), -1) << reg.GetErrorText().GetString();
        EXPECT_EQ(PgmNames(), std::vector<std::string>{"FILE003P.TXT"});
        EXPECT_EQ(ReadPgm("FILE003P.TXT"), "kept");
    }
    EXPECT_EQ(m_root.Read("out/Old.crp"), "an old CRP file");
}

TEST_F(CrpFile, FileErrorsGiveZeroAndLeaveNoPartialFile) {
    StoreDefaults(kReg);
    const std::string crp = m_root.File("out/Store.crp");
    std::string strError;
    // Every step of the final copy fails in turn: the old file survives.
    const int nCopyPoints = WalkFailurePoints(
        {plat::Op::Copy, plat::Op::Write, plat::Op::Flush, plat::Op::Rename}, "Store.crp",
        [&] {
            // Written anew before every run, so each failure point meets the same old file.
            m_root.Write("out/Store.crp", "an old CRP file");
            CKW53crpArchive archive(Def(kReg).c_str(), PgmFolder().c_str(), 0);
            const int nResult = archive.PackCrpFile(crp.c_str(), "KW-R100", -1);
            // The archive object ends with this lambda, so its text is copied out for the checks
            // that follow.
            strError = archive.GetErrorText().GetString();
            return nResult;
        },
        [&](plat::Op, unsigned, int nResult) {
            // Stricter than a walk that accepts success in spite of a failed call: each of these
            // operations on Store.crp is needed, so its failure must fail the pack.
            EXPECT_EQ(nResult, 0);
            EXPECT_EQ(m_root.Read("out/Store.crp"), "an old CRP file");
            EXPECT_EQ(m_root.List("out"), std::vector<std::string>{"Store.crp"}) << "no temporary left";
            EXPECT_NE(strError.find(crp), std::string::npos) << strError;
            EXPECT_NE(strError.find("disk full"), std::string::npos) << strError;
        });
    // Makes sure the walk really hit the file; with no matching call the checks above would not
    // run.
    EXPECT_GE(nCopyPoints, 3);

    const std::string good = PackDefaults(kReg);
    WritePgm("FILE003P.TXT", "kept");
    {
        // Reading the CRP file for the converter fails.
        plat::FaultyFileSystem fs;
        plat::ScopedFileSystem use(&fs);
        // The CRP file itself is good and was packed before the fault was set, so the failed read
        // is the one reason the unpack can give.
        fs.FailAll(plat::Op::Read, ERROR_READ_FAULT, good.c_str());
        CKW53crpArchive archive(Def(kReg).c_str(), PgmFolder().c_str(), 0);
        EXPECT_EQ(archive.UnPackCrpFile(good.c_str()), 0);
        EXPECT_NE(std::string(archive.GetErrorText()).find("cannot read " + good), std::string::npos)
            << archive.GetErrorText().GetString();
    }
    EXPECT_EQ(PgmNames(), std::vector<std::string>{"FILE003P.TXT"});
    EXPECT_EQ(ReadPgm("FILE003P.TXT"), "kept");
}

TEST_F(CrpFile, FailedAppendOrDivideLeavesTheTargetAsItWas) {
    const std::string s = m_root.File("out/S"), t = m_root.File("out/T");
    for (bool bAppend : {true, false}) {
        SCOPED_TRACE(bAppend ? "append" : "divide");
        const int nPoints = WalkFailurePoints(
            {plat::Op::Write, plat::Op::Flush, plat::Op::Rename}, "out/T",
            [&] {
                // Source and target are both rewritten for each run, as a run before it may have
                // changed them.
                m_root.Write("out/S", Bytes(3000, 'a'));
                m_root.Write("out/T", "head");
                CKW53crpArchive archive;
                // The default constructor is enough here: these helpers work on plain files and
                // need neither a model nor a program folder.
                return bAppend ? archive.AppendFile(t.c_str(), s.c_str()) : archive.DivFileFromTop(s.c_str(), 3000, t.c_str());
            },
            [&](plat::Op, unsigned, int nResult) {
                EXPECT_EQ(nResult, 0);
                // For the append this means no part of the source may stick to the target: it is
                // either the whole sum or the old four bytes.
                EXPECT_EQ(m_root.Read("out/T"), "head") << "the target keeps its old bytes";
                EXPECT_EQ(m_root.Read("out/S"), Bytes(3000, 'a')) << "the source is never changed";
                EXPECT_EQ(m_root.List("out"), (std::vector<std::string>{"S", "T"})) << "no temporary left";
            });
        EXPECT_GE(nPoints, 3);
    }
}

// The record numbers of a program file's record lines.
std::vector<int> RecordNumbers(const std::string& file) {
    std::vector<int> numbers;
    std::istringstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // A line counts as a record when it begins with a digit, and stoi stops at the first
        // character that is none: a line starting with 3, gives 3. The empty test comes first
        // because line[0] is looked at next.
        if (!line.empty() && line[0] >= '0' && line[0] <= '9') numbers.push_back(std::stoi(line));
    }
    return numbers;
}

TEST_F(CrpFile, CrzFileLimitsFileFourToTheRecordRange) {
    for (const char* indentName : {"KW-O10", "NO-SUCH-MACHINE"}) {
        SCOPED_TRACE(indentName);
        StoreDefaults(kOes);
        const std::string crz = m_root.File("out/Range.crz");
        // The range includes both ends, so 3 and 5 keep the records 3, 4 and 5. The unknown
        // identification name in the second round must give the same file.
        ASSERT_EQ(CKW53crpArchive(Def(kOes).c_str(), PgmFolder().c_str(), 0).PackCrzFile(crz.c_str(), indentName, 3, 5),
                  1);
        ClearPgmFolder();
        ASSERT_EQ(CKW53crpArchive(Def(kOes).c_str(), PgmFolder().c_str(), 0).UnPackCrpFile(crz.c_str()), 1);
        EXPECT_EQ(RecordNumbers(ReadPgm("FILE004P.TXT")), (std::vector<int>{3, 4, 5}));
        EXPECT_EQ(ReadPgm("FILE003P.TXT"), Default(kOes, "FILE003P.TXT")) << "the other files whole";
        // The limit applies to records inside one file; no program file is dropped from the CRZ
        // file.
        EXPECT_EQ(PgmNames(), DefaultNames(kOes));
        ClearPgmFolder();
    }
}

TEST_F(CrpFile, MachineIdIsTheByteAtOffset379OfALongEnoughFile) {
    // The filler differs from the byte at 379, so a read from a neighbouring offset would return
    // 0x11 and fail.
    std::string bytes(400, '\x11');
    bytes[379] = '\x5A';
    const struct {
        const char* pszName;
        // The size needed is 384, more than the offset asks for: a file of 383 bytes does contain
        // byte 379 and is refused all the same.
        std::size_t nSize;  // 0: no file
        int nResult;
        unsigned char byId;
    } cases[] = {
        {"exactly 384 bytes", 384, 1, 0x5A},
        {"longer", 400, 1, 0x5A},
        {"one byte short", 383, 0, 0},
        {"shorter than the block start", 200, 0, 0},
        {"missing", 0, 0, 0},
    };
    CKW53crpArchive archive;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Without this the file of the case before would still be there for the missing one.
        fs::remove(m_root.File("out/Id.bin"));
        if (c.nSize) m_root.Write("out/Id.bin", bytes.substr(0, c.nSize));
        // Starts as neither 0 nor the expected ID. The failing cases expect 0, which shows that a
        // failure clears the caller's byte instead of leaving it alone.
        unsigned char id = 0xEE;
        EXPECT_EQ(archive.GetNextMacID(m_root.File("out/Id.bin").c_str(), &id), c.nResult);
        EXPECT_EQ(id, c.byId);
    }
    // The converter's data carry the machine's ID byte there.
    unsigned char id = 0;
    EXPECT_EQ(archive.GetNextMacID(PackDefaults(kReg).c_str(), &id), 1);
    // The same ID that the model lookups further down give for KW-R100.
    EXPECT_EQ(id, 65);
}

TEST_F(CrpFile, AppendFileAddsTheSourceToAnExistingTarget) {
    const struct {
        const char* pszName;
        // Null and the empty text are different cases: null means there is no target and the
        // append fails, while an empty target is a file like any other and receives the source.
        const char* pszTarget;  // null: no target
        std::size_t nSource;    // 0: no source
        int nResult;
    } cases[] = {
        {"small source", "head", 10, 1},
        {"several blocks", "head", 2500, 1},
        {"empty target", "", 1024, 1},
        {"missing target", nullptr, 10, 0},
        {"missing source", "head", 0, 0},
    };
    CKW53crpArchive archive;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        fs::remove(m_root.File("out/T"));
        fs::remove(m_root.File("out/S"));
        const std::string source = Bytes(c.nSource, 'a');
        if (c.pszTarget) m_root.Write("out/T", c.pszTarget);
        if (c.nSource) m_root.Write("out/S", source);
        EXPECT_EQ(archive.AppendFile(m_root.File("out/T").c_str(), m_root.File("out/S").c_str()), c.nResult);
        if (!c.pszTarget) {
            EXPECT_FALSE(m_root.Exists("out/T")) << "a missing target is not made";
        } else {
            // On success the old bytes come first and the source after them; on failure the target
            // has its old bytes alone.
            EXPECT_EQ(m_root.Read("out/T"), c.nResult ? c.pszTarget + source : std::string(c.pszTarget));
        }
        if (c.nSource) {
            EXPECT_EQ(m_root.Read("out/S"), source);
        }
    }
}

TEST_F(CrpFile, DivFileFromTopCopiesTheFirstBytesAndDivFileFromNextMakesNothing) {
    const struct {
        std::size_t nSource;  // 0: no source
        unsigned int nLength;
        int nResult;
        // A length beyond the end of the source is no error: 1000 bytes with length 3000 give 1000
        // and a result of 1. Length 0 also succeeds and leaves an empty target.
        std::size_t nWritten;
    } cases[] = {
        {5000, 3000, 1, 3000}, {1000, 3000, 1, 1000}, {5000, 1024, 1, 1024},
        {5000, 0, 1, 0},       {1, 1, 1, 1},          {0, 10, 0, 0},
    };
    CKW53crpArchive archive;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.nSource) + " bytes, length " + std::to_string(c.nLength));
        fs::remove(m_root.File("out/S"));
        // The target exists in every case, so success must replace it, not add to it, and a
        // missing source must leave it as it is.
        m_root.Write("out/T", "an old target");
        const std::string source = Bytes(c.nSource, 'A');
        if (c.nSource) m_root.Write("out/S", source);
        EXPECT_EQ(archive.DivFileFromTop(m_root.File("out/S").c_str(), c.nLength, m_root.File("out/T").c_str()),
                  c.nResult);
        EXPECT_EQ(m_root.Read("out/T"), c.nResult ? source.substr(0, c.nWritten) : std::string("an old target"));
    }

    m_root.Write("out/S", Bytes(3000, 'A'));
    fs::remove(m_root.File("out/N"));
    // Answers 0 even though the source is there and has far more than 100 bytes.
    EXPECT_EQ(archive.DivFileFromNext(m_root.File("out/S").c_str(), 100, m_root.File("out/N").c_str()), 0);
    EXPECT_FALSE(m_root.Exists("out/N"));
    // Division records are never written: fixed answers, the file untouched.
    EXPECT_EQ(archive.AppendDivIDRec(m_root.File("out/S").c_str(), 7), 1);
    EXPECT_EQ(archive.AnalyzeDivIDRecOffset(m_root.File("out/S").c_str(), 7), 0u);
    EXPECT_EQ(archive.GetDivIDRecOffset(m_root.File("out/S").c_str()), 0u);
    EXPECT_EQ(CKW53crpArchiveTestAccess::IDCodeType(archive, m_root.File("out/S").c_str()), 0);
    EXPECT_EQ(m_root.Read("out/S"), Bytes(3000, 'A'));
}

TEST_F(CrpFile, ModelDataLookupsFillTheRecordOrLeaveItAlone) {
    // Selects which of the four lookups a case calls. The first two search by pszKey and the other
    // two by nKey; the key that is not used is left null or 0.
    enum Lookup { kRegName, kOesName, kOesId, kOesModelNo };
    const struct {
        const char* pszName;
        Lookup lookup;
        const char* pszKey;
        int nKey;
        // Doubles as the switch between the two sets of checks: 0 expects a result of 0 and an
        // unchanged record, any other number expects the record to be filled.
        int nModelNo;  // 0: not found
        const char* pszIndentName;
        const char* pszMcnCode;
        int nMcnValue;
        unsigned char byId;
    } cases[] = {
        {"register by name", kRegName, "KW-R100", 0, 101, "KW-R100", "R100", 100, 65},
        {"arabic register by name", kRegName, "KW-R100AR", 0, 102, "KW-R100AR", "R100A", 100, 66},
        {"order entry by name", kOesName, "KW-O10", 0, 201, "KW-O10", "O10", 10, 97},
        {"order entry by ID", kOesId, nullptr, 97, 201, "KW-O10", "O10", 10, 97},
        {"order entry by model number", kOesModelNo, nullptr, 201, 201, "KW-O10", "O10", 10, 97},
        {"register name among order entry", kOesName, "KW-R100", 0, 0, "", "", 0, 0},
        {"order entry name among registers", kRegName, "KW-O10", 0, 0, "", "", 0, 0},
        {"unknown name", kRegName, "NO-SUCH", 0, 0, "", "", 0, 0},
        {"register ID among order entry", kOesId, nullptr, 65, 0, "", "", 0, 0},
        {"unknown model number", kOesModelNo, nullptr, 999, 0, "", "", 0, 0},
        {"register model number among order entry", kOesModelNo, nullptr, 101, 0, "", "", 0, 0},
    };
    CKW53crpArchive archive;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        CRPMODELDATA data;
        // A pattern that no expected value consists of, so bytes the lookup did not write can be
        // recognised afterwards.
        std::memset(&data, 0xAB, sizeof data);
        CRPMODELDATA before = data;
        int result = -1;
        switch (c.lookup) {
            case kRegName: result = CKW53crpArchiveTestAccess::RegModelFromIndentName(archive, c.pszKey, &data); break;
            case kOesName: result = CKW53crpArchiveTestAccess::OesModelFromIndentName(archive, c.pszKey, &data); break;
            case kOesId: result = archive.GetOesModelFromIDCode(static_cast<unsigned char>(c.nKey), &data); break;
            case kOesModelNo: result = archive.GetOesModelFromModelNo(c.nKey, &data); break;
        }
        if (c.nModelNo == 0) {
            EXPECT_EQ(result, 0);
            // A failed lookup must not clear the record either. This also keeps register and order
            // entry models apart: KW-R100 exists, but an order entry lookup does not find it.
            EXPECT_EQ(std::memcmp(&data, &before, sizeof data), 0) << "the record is not touched";
            continue;
        }
        // Any result other than 0 counts as found; the exact value is not fixed here.
        EXPECT_NE(result, 0);
        EXPECT_EQ(data.modelNo, c.nModelNo);
        EXPECT_STREQ(data.indentName, c.pszIndentName);
        EXPECT_STREQ(data.mcnCode, c.pszMcnCode);
        EXPECT_EQ(data.mcnValue, c.nMcnValue);
        EXPECT_EQ(data.idCode, c.byId);
        // Zero-filled first: nothing of the old bytes stays behind the texts.
        EXPECT_EQ(data.indentName[sizeof data.indentName - 1], '\0');
        EXPECT_EQ(data.mcnCode[sizeof data.mcnCode - 1], '\0');
    }
    // Checked after all lookups have run on this one object, so none of them may have written to
    // its own record.
    CRPMODELDATA* own = archive.GetCrpModelData();
    EXPECT_EQ(own->modelNo, 0) << "lookups fill the caller's record, not the object's";
    EXPECT_EQ(own->indentName[0], '\0');
}

TEST_F(CrpFile, LongMachineTextsAreCutAndTerminated) {
    Machine_Information info;
    info.modelNo = 7;
    // Both texts are too long on purpose: of the 26 letters the first 20 are kept, and of the 16
    // characters of mcnCode the first 10. EXPECT_STREQ below would read on past the field if the
    // terminating zero were missing.
    info.indentName = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    info.mcnCode = "0123456789ABCDEF";
    info.mcnValue = 42;
    // Above 127, so an ID handled as a signed char would come back negative.
    info.idCode = 200;
    CRPMODELDATA data;
    std::memset(&data, 0xAB, sizeof data);
    CKW53crpArchive archive;
    CKW53crpArchiveTestAccess::ToModelData(archive, &info, &data);
    EXPECT_EQ(data.modelNo, 7);
    EXPECT_STREQ(data.indentName, "ABCDEFGHIJKLMNOPQRST");
    EXPECT_STREQ(data.mcnCode, "0123456789");
    EXPECT_EQ(data.mcnValue, 42);
    EXPECT_EQ(data.idCode, 200);
    // The padding bytes too: the record was zero-filled before the copies.
    const unsigned char* raw = reinterpret_cast<const unsigned char*>(&data);
    for (std::size_t i = offsetof(CRPMODELDATA, idCode) + 1; i < sizeof data; ++i) EXPECT_EQ(raw[i], 0) << i;
}

}  // namespace
}  // namespace kw53test
