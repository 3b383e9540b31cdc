// A data root for the document operations: the sample models DEMO-REG and
// DEMO-REG-AR installed, store 1 on DEMO-REG (active) and store 2 on
// DEMO-REG-AR, each MAINTE holding its model's default files; the data root
// lies in a folder called MAINTE, a temporary folder of its own, the real
// code-page library, an application object and a scripted user.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "KW53crp/CKW53cmnCrp.h"
#include "files/scopedenv.h"
#include "files/tempdir.h"
#include "kw53test/OpName.h"
#include "platform/faultyfs.h"
#include "platform/loadlib.h"
#include "platform/scripted_driver.h"
#include "platform/uidriver.h"
#include "platform/winapp.h"

class CKW53cmnCrpTestAccess {
public:
    static int StoreNo(const CKW53cmnCrp& c) { return c.m_nStoreNo; }
    static const MODEL_EDB& Model(const CKW53cmnCrp& c) { return c.m_Model; }
    static const STORE_EDB& Store(const CKW53cmnCrp& c) { return c.m_Store; }
    static std::string CrpPath(const CKW53cmnCrp& c) { return c.m_szCrpFilePath; }
};

namespace kw53test {

// Every file and folder below a folder by its relative path ("sub/" for a
// folder), with its bytes.
using Snapshot = std::map<std::string, std::string>;

class CmnCrpFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void UseStore(int nStoreNo);
    std::string Root() const { return m_dir.File("MAINTE/data"); }
    std::string Side(int nStoreNo) const;
    std::string Mainte(int nStoreNo) const { return Side(nStoreNo) + "/MAINTE"; }
    std::string Backup(int nStoreNo) const { return Side(nStoreNo) + "/VHTEMP"; }
    std::string Out(const std::string& strName) const { return m_dir.File("out/" + strName); }
    // $TMPDIR of the test; the process's own temporary folder in it (where
    // the check files go) and the data root's work folder (the archive's
    // intermediate files and its lock).
    std::string TmpBase() const { return m_dir.File("tmp"); }
    std::string Tmp() const { return plat::test::ProcessTempDir(); }
    std::string Work() const;

    static Snapshot Take(const std::string& strFolder);
    // Makes strFolder hold exactly what the snapshot holds.
    static void Put(const std::string& strFolder, const Snapshot& snap);
    static std::vector<std::string> Names(const std::string& strFolder);
    static std::string ReadFile(const std::string& strPath);
    static void WriteFile(const std::string& strPath, const std::string& bytes);

    // Store nStoreNo's MAINTE with changes of the user's own: a changed
    // record in file 3, a file and a folder the archive does not carry.
    void ChangeMainte(int nStoreNo) const;
    // A CRP file of store nStoreNo's MAINTE as it is now (fileNo -1: the
    // archive list), made by the archive, at out/<name>.
    std::string PackStore(int nStoreNo, const std::string& strName, int nFileNo = -1) const;
    std::string Def(int nStoreNo) const;

    plat::test::TempDir m_dir;
    plat::test::ScopedEnv m_tmpEnv{"TMPDIR", (m_dir.Path() + "/tmp").c_str()};
    plat::ScopedLibraryRedirect m_zirvex{"Zirvexpc.dll", ZIRVEX_PATH};
    CWinApp m_app{"CmnCrpTest"};
    plat::ScriptedDriver m_ui;
    plat::ScopedUiDriver m_useUi{&m_ui};
};

// Writes without forcing the data to the disk, for the tests that open a
// file thousands of times: what they check does not depend on it.
class NoSyncFileSystem : public plat::FileSystemWrapper {
public:
    NoSyncFileSystem() : plat::FileSystemWrapper(&plat::CurrentFileSystem()) {}
    DWORD Flush(plat::FileId) override { return ERROR_SUCCESS; }
};

// Runs run() once per failure point of a good run: with the n-th call of op
// failing, for every op and every n up to the number of calls a good run
// makes (counted first). check(op, n, result) looks at what each run left;
// reset() makes the starting state before each run. Gives the number of
// points walked.
int WalkFailurePoints(const std::vector<plat::Op>& ops, const std::function<void()>& reset,
                      const std::function<int()>& run, const std::function<void(plat::Op, unsigned, int)>& check);

}  // namespace kw53test
