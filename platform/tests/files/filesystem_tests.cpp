// The replaceable file system, fault injection and atomic replacement.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "files/tempdir.h"
#include "platform/atomicfile.h"
#include "platform/faultyfs.h"
#include "platform/filesystem.h"
#include "platform/winfile.h"

namespace {

using plat::Op;

// Replacements nest like a stack: each scope puts back what was current before it. A single stat
// shows the chain at work, since inner counts it, passes it on, and outer counts it too.
TEST(FileSystem, ScopedReplacementRestoresThePreviousOne) {
    plat::FileSystem* pDefault = &plat::CurrentFileSystem();
    EXPECT_EQ(pDefault, &plat::DefaultFileSystem());
    {
        plat::FaultyFileSystem outer;
        // Declared after outer and therefore destroyed before it, so the file system in use is
        // never one that is already gone.
        plat::ScopedFileSystem useOuter(&outer);
        {
            plat::FaultyFileSystem inner;  // wraps outer, which is current now
            plat::ScopedFileSystem useInner(&inner);
            EXPECT_EQ(&plat::CurrentFileSystem(), &inner);
            EXPECT_EQ(inner.GetTarget(), &outer);
            EXPECT_EQ(GetFileAttributesA("/"), FILE_ATTRIBUTE_DIRECTORY);
            EXPECT_EQ(inner.Count(Op::Stat), 1u);
            EXPECT_EQ(outer.Count(Op::Stat), 1u);
        }
        EXPECT_EQ(&plat::CurrentFileSystem(), &outer);
    }
    EXPECT_EQ(&plat::CurrentFileSystem(), pDefault);
    plat::FaultyFileSystem fs;
    // SetFileSystem hands back the one it replaced, and null selects the default again. That has
    // to happen before fs goes out of scope.
    EXPECT_EQ(plat::SetFileSystem(&fs), pDefault);
    EXPECT_EQ(plat::SetFileSystem(nullptr), &fs);
    EXPECT_EQ(&plat::CurrentFileSystem(), pDefault);
}

// Supplies a fresh folder and a fault-injecting file system that isn't installed yet. Each test
// installs m_fs through a local ScopedFileSystem, which ends with the test body and so before the
// fixture's members are destroyed.
class FaultInjection : public ::testing::Test {
protected:
    plat::test::TempDir m_dir;
    plat::FaultyFileSystem m_fs;
};

// Writes "abc" one byte per WriteFile; the results of the three calls.
std::string WriteThreeBytes(const std::string& strPath) {
    HANDLE h = CreateFileA(strPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    std::string strResults;
    for (char ch : std::string("abc")) {
        DWORD n = 0;
        // The loop goes on after a failure, so the string shows whether later calls recover: "yny"
        // for a single fault, "ynn" for a lasting one.
        strResults += WriteFile(h, &ch, 1, &n, nullptr) ? 'y' : 'n';
    }
    CloseHandle(h);
    return strResults;
}

TEST_F(FaultInjection, NthAndFromRulesCountCallsAfterTheyAreSet) {
    plat::ScopedFileSystem use(&m_fs);
    m_fs.FailNth(Op::Write, 2, ERROR_DISK_FULL);
    EXPECT_EQ(WriteThreeBytes(m_dir.File("nth")), "yny");
    EXPECT_EQ(m_dir.Read("nth"), "ac");  // the failed call wrote nothing

    m_fs.ClearFaults();
    // Without the reset the tallies below would include the first run; they are meant to show
    // three writes, two of them failed, and one open.
    m_fs.ResetCounts();
    m_fs.FailFrom(Op::Write, 2, ERROR_WRITE_FAULT);
    EXPECT_EQ(WriteThreeBytes(m_dir.File("from")), "ynn");
    // The error of the last write is still there because the CloseHandle in WriteThreeBytes
    // succeeded and left it alone.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_WRITE_FAULT));
    EXPECT_EQ(m_fs.Count(Op::Write), 3u);
    EXPECT_EQ(m_fs.Failures(Op::Write), 2u);
    EXPECT_EQ(m_fs.Count(Op::OpenForWrite), 1u);
}

TEST_F(FaultInjection, PathRuleOnlyHitsMatchingFiles) {
    plat::ScopedFileSystem use(&m_fs);
    m_fs.FailAll(Op::Write, ERROR_DISK_FULL, "victim");
    EXPECT_EQ(WriteThreeBytes(m_dir.File("bystander")), "yyy");
    EXPECT_EQ(WriteThreeBytes(m_dir.File("victim.txt")), "nnn");
    // Only calls on matching paths use up the count. The bystander is removed first and succeeds,
    // yet the victim's removal still counts as number 1 and fails.
    m_fs.FailNth(Op::Remove, 1, ERROR_ACCESS_DENIED, "victim");
    EXPECT_TRUE(DeleteFileA(m_dir.File("bystander").c_str()));
    EXPECT_FALSE(DeleteFileA(m_dir.File("victim.txt").c_str()));
    EXPECT_TRUE(m_dir.Exists("victim.txt"));
}

// Each name operation under a failing rule reports the injected error and
// changes nothing on disk.
struct NameOpCase {
    const char* pszName;
    Op op;
    // Runs one Win32 call in the prepared folder and returns its success as a BOOL. The
    // OpenForWrite row gets a handle instead and compares it with INVALID_HANDLE_VALUE.
    std::function<BOOL(const plat::test::TempDir&)> call;
};

void PrintTo(const NameOpCase& c, std::ostream* os) { *os << c.pszName; }

// The parameter comes in through WithParamInterface because FaultInjection already derives from
// ::testing::Test; TestWithParam would bring in that base a second time.
class FailingNameOp : public FaultInjection, public ::testing::WithParamInterface<NameOpCase> {};

TEST_P(FailingNameOp, ReportsTheErrorAndChangesNothing) {
    m_dir.Write("old", "old bytes");
    m_dir.Write("other", "other bytes");
    // The baseline is taken before the fault is in place; a file added or lost by the failing call
    // shows up as a difference.
    const auto before = m_dir.List();
    plat::ScopedFileSystem use(&m_fs);
    m_fs.FailNth(GetParam().op, 1, ERROR_ACCESS_DENIED);
    // Cleared so that an error left from earlier can't satisfy the check.
    SetLastError(0);
    EXPECT_FALSE(GetParam().call(m_dir));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(m_dir.List(), before);
    // The listing holds names only, so the contents are compared too; a file that was truncated or
    // partly overwritten would otherwise go unnoticed.
    EXPECT_EQ(m_dir.Read("old"), "old bytes");
    EXPECT_EQ(m_dir.Read("other"), "other bytes");
}

// Copy aims at the existing "other" with overwriting allowed, which puts its contents at stake.
// Rename and OpenForWrite aim at the free name "new", where a stray file would appear in the
// listing.
INSTANTIATE_TEST_SUITE_P(
    Ops, FailingNameOp,
    ::testing::Values(
        NameOpCase{"Copy", Op::Copy,
                   [](const auto& d) { return CopyFileA(d.File("old").c_str(), d.File("other").c_str(), FALSE); }},
        NameOpCase{"Rename", Op::Rename,
                   [](const auto& d) { return MoveFileA(d.File("old").c_str(), d.File("new").c_str()); }},
        NameOpCase{"Remove", Op::Remove, [](const auto& d) { return DeleteFileA(d.File("old").c_str()); }},
        NameOpCase{"MakeDir", Op::MakeDir,
                   [](const auto& d) { return CreateDirectoryA(d.File("dir").c_str(), nullptr); }},
        NameOpCase{"OpenForWrite", Op::OpenForWrite,
                   [](const auto& d) {
                       return CreateFileA(d.File("new").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr) !=
                              INVALID_HANDLE_VALUE;
                   }}),
    [](const auto& info) { return std::string(info.param.pszName); });

// A replacing write that fails at any step leaves the old target whole and
// no temporary file behind; both the atomic writer and CopyFileA.
struct StepCase {
    const char* pszName;
    Op op;
    DWORD dwError;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.pszName; }

// Each step runs against both ways of replacing a file, and both must end in the state that
// ExpectOldTargetOnly describes.
class FailingReplace : public FaultInjection, public ::testing::WithParamInterface<StepCase> {
protected:
    // Compares the whole listing, so a left-over temporary file fails it. Since "source" is part
    // of that listing, the atomic write test has to create one although it never reads it.
    void ExpectOldTargetOnly() {
        // Compared inside EXPECT_TRUE, a mismatch doesn't print the contents, which could be
        // 200000 bytes after a bad copy.
        EXPECT_TRUE(m_dir.Read("target") == "old target");
        EXPECT_EQ(m_dir.List(), (std::vector<std::string>{"source", "target"}));
    }
};

TEST_P(FailingReplace, AtomicWriteKeepsOldTarget) {
    m_dir.Write("source", "unused");
    m_dir.Write("target", "old target");
    // Installed after both files are prepared, so setting them up can't use up the fault.
    plat::ScopedFileSystem use(&m_fs);
    m_fs.FailNth(GetParam().op, 1, GetParam().dwError, "target");
    // AtomicWriteFile returns the error code itself, whereas CopyFileA below returns FALSE and
    // leaves the code in GetLastError.
    EXPECT_EQ(plat::AtomicWriteFile(m_dir.File("target").c_str(), "new", 3), GetParam().dwError);
    ExpectOldTargetOnly();
}

TEST_P(FailingReplace, CopyKeepsOldTarget) {
    m_dir.Write("source", std::string(200000, 's'));  // several chunks
    m_dir.Write("target", "old target");
    plat::ScopedFileSystem use(&m_fs);
    // On the target side only (the temporary file is named after it): a
    // failure on the source is no threat to the target.
    m_fs.FailNth(GetParam().op, 1, GetParam().dwError, "target");
    // FALSE allows overwriting; with TRUE the existing target would make the copy fail before any
    // of the steps under test.
    EXPECT_FALSE(CopyFileA(m_dir.File("source").c_str(), m_dir.File("target").c_str(), FALSE));
    EXPECT_EQ(GetLastError(), GetParam().dwError);
    ExpectOldTargetOnly();
}

// The rows follow a replacing write from creating the temporary file to renaming it over the
// target. Both writers must go through every step on the target side, flush included, or the
// injected error would never be reported.
INSTANTIATE_TEST_SUITE_P(Steps, FailingReplace,
                         ::testing::Values(StepCase{"Create", Op::OpenForWrite, ERROR_ACCESS_DENIED},
                                           StepCase{"Write", Op::Write, ERROR_DISK_FULL},
                                           StepCase{"Flush", Op::Flush, ERROR_WRITE_FAULT},
                                           StepCase{"Close", Op::Close, ERROR_WRITE_FAULT},
                                           StepCase{"Rename", Op::Rename, ERROR_ACCESS_DENIED}),
                         [](const auto& info) { return std::string(info.param.pszName); });

TEST_F(FaultInjection, ThirdWriteOfAnAtomicFileFailsTheCommit) {
    m_dir.Write("target", "old target");
    plat::ScopedFileSystem use(&m_fs);
    m_fs.FailNth(Op::Write, 3, ERROR_DISK_FULL);
    plat::AtomicFile file(m_dir.File("target").c_str());
    ASSERT_EQ(file.Begin(), static_cast<DWORD>(ERROR_SUCCESS));
    // The results of Write are ignored on purpose of the test: the object remembers the first
    // error and Commit returns it. Chunks 1 and 2 go through, chunk 3 fails, and chunks 4 and 5 no
    // longer reach the file system.
    for (int i = 0; i < 5; ++i) file.Write("chunk", 5);
    EXPECT_EQ(file.Commit(), static_cast<DWORD>(ERROR_DISK_FULL));
    EXPECT_EQ(m_dir.Read("target"), "old target");
    // The file object is still in scope here, so it is the failed Commit, not the destructor, that
    // removed the temporary file.
    EXPECT_EQ(m_dir.List(), std::vector<std::string>{"target"});
    // Once a write failed the file goes no further.
    EXPECT_EQ(m_fs.Count(Op::Write), 3u);
}

TEST(AtomicFile, ReplacesOrCreatesAndCleansUpWhenDiscarded) {
    plat::test::TempDir dir;
    dir.Write("target", "old");
    // The "\r\n" must arrive unchanged: 5 bytes in, 5 bytes in the file.
    EXPECT_EQ(plat::AtomicWriteFile(dir.File("target").c_str(), "new\r\n", 5), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(dir.Read("target"), "new\r\n");
    // No data is valid input and still creates the file.
    EXPECT_EQ(plat::AtomicWriteFile(dir.File("fresh").c_str(), "", 0), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(dir.List(), (std::vector<std::string>{"fresh", "target"}));
    {
        plat::AtomicFile file(dir.File("target").c_str());
        ASSERT_EQ(file.Begin(), static_cast<DWORD>(ERROR_SUCCESS));
        // There is no Commit in this scope, so the destructor has to discard the temporary file
        // and leave the target alone.
        file.Write("abandoned", 9);
        EXPECT_EQ(dir.List().size(), 3u);  // the temporary file sits beside the target
    }
    EXPECT_EQ(dir.Read("target"), "new\r\n");
    EXPECT_EQ(dir.List(), (std::vector<std::string>{"fresh", "target"}));
}

TEST(AtomicFile, CallerMayWriteTheTemporaryFileItself) {
    plat::test::TempDir dir;
    dir.Write("target", "old");
    plat::AtomicFile file(dir.File("target").c_str());
    // With false the writing is left to the caller, whose open below shares nothing and must still
    // succeed.
    ASSERT_EQ(file.Begin(false), static_cast<DWORD>(ERROR_SUCCESS));
    HANDLE h = CreateFileA(file.GetTempPath().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    ASSERT_TRUE(WriteFile(h, "written by caller", 17, &n, nullptr));
    // Closed before Commit, because a file held open without delete sharing can't be renamed.
    CloseHandle(h);
    // The caller's bytes are only in the temporary file so far; the target changes at Commit.
    EXPECT_EQ(dir.Read("target"), "old");
    EXPECT_EQ(file.Commit(), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(dir.Read("target"), "written by caller");
    EXPECT_EQ(dir.List(), std::vector<std::string>{"target"});
}

}  // namespace
