/*
 * Builds on disk the data root the document operation tests run against, and gives them tools to
 * compare folders and to walk failures. SetUp makes the temporary folders, then the root with its
 * two stores, and makes store 1 active; TearDown undoes the state that outlives a test, the
 * language table and the data root. Take and Put turn a folder into a map and back, so a test can
 * compare or restore a whole MAINTE. WalkFailurePoints needs no fixture object and reaches the
 * code under test only through its callbacks.
 */
#include "CmnCrpFixture.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "KW53crp/CKW53crpArchive.h"
#include "KW53rdl/CBasePath.h"
#include "KW53rdl/CUserNo.h"
#include "KW53rdl/LangText.h"
#include "kw53test/TinyRoot.h"

namespace kw53test {

namespace fs = std::filesystem;

std::string CmnCrpFixture::Work() const {
    const std::string strWork = WorkFolder();
    EXPECT_NE(strWork, "");
    return strWork;
}

void CmnCrpFixture::SetUp() {
    // TMPDIR already names this folder, since a member of the fixture set it at construction, but
    // the folder itself exists only from here on.
    fs::create_directories(TmpBase());
    fs::create_directories(m_dir.File("out"));
    m_ui.SetFailureSink([](const CString& failure) { ADD_FAILURE() << failure.GetString(); });
    CLangTextTable::Current().SetLanguage("en");
    TinyRootPlan plan;
    plan.samples = {&kDemoReg, &kDemoRegAr};
    plan.stores = {{1, kDemoReg.pszName, kDemoReg.nModelNo, 0}, {2, kDemoRegAr.pszName, kDemoRegAr.nModelNo, 0}};
    plan.defaults = {{1, false}, {2, false}};
    // As every operation before has left them.
    plan.files = {{"ECRDATA/STORE0001/REG/KW53.LCK", ""}, {"ECRDATA/STORE0002/REG/KW53.LCK", ""}};
    ASSERT_EQ(MakeTinyRoot(Root(), plan), "");
    WriteFile(Work() + "/KW53crp.LCK", "");
    UseStore(1);
}

void CmnCrpFixture::TearDown() {
    m_ui.VerifyAllUsed();
    CLangTextTable::Current().Clear();
    CBasePath::SetDataRoot(nullptr);
}

// The ASSERT leaves only this function: a caller runs on after a failed switch, with the failure
// recorded.
void CmnCrpFixture::UseStore(int nStoreNo) {
    CUserNo user;
    ASSERT_TRUE(user.SetActiveStoreNo(nStoreNo)) << user.GetErrorText().GetString();
}

std::string CmnCrpFixture::Side(int nStoreNo) const { return SideFolder(nStoreNo, false); }

std::string CmnCrpFixture::Def(int nStoreNo) const { return DefinitionFile(nStoreNo == 1 ? kDemoReg : kDemoRegAr); }

// Folders get an entry of their own, so an empty one counts in a comparison: "old/" maps to "" and
// "old/FILE003P.TXT" to its bytes. A missing folder gives the same empty map as an empty one.
Snapshot CmnCrpFixture::Take(const std::string& strFolder) {
    Snapshot snap;
    if (!fs::exists(strFolder)) return snap;
    for (const auto& entry : fs::recursive_directory_iterator(strFolder)) {
        const std::string strName = fs::relative(entry.path(), strFolder).string();
        if (entry.is_directory()) {
            snap[strName + "/"] = "";
        } else {
            snap[strName] = ReadFile(entry.path().string());
        }
    }
    return snap;
}

void CmnCrpFixture::Put(const std::string& strFolder, const Snapshot& snap) {
    fs::remove_all(strFolder);
    fs::create_directories(strFolder);
    // The map is sorted, so "old/" comes before "old/FILE003P.TXT" and a folder is made before its
    // files.
    for (const auto& [strName, bytes] : snap) {
        if (!strName.empty() && strName.back() == '/') {
            fs::create_directories(strFolder + "/" + strName);
        } else {
            WriteFile(strFolder + "/" + strName, bytes);
        }
    }
}

std::vector<std::string> CmnCrpFixture::Names(const std::string& strFolder) {
    std::vector<std::string> names;
    if (!fs::exists(strFolder)) return names;
    for (const auto& entry : fs::directory_iterator(strFolder)) names.push_back(entry.path().filename().string());
    // The directory iterator promises no order; sorting lets tests compare the lists directly.
    std::sort(names.begin(), names.end());
    return names;
}

std::string CmnCrpFixture::ReadFile(const std::string& strPath) { return ReadFileBytes(strPath); }

void CmnCrpFixture::WriteFile(const std::string& strPath, const std::string& bytes) { WriteFileBytes(strPath, bytes); }

void CmnCrpFixture::ChangeMainte(int nStoreNo) const {
    const std::string strFile3 = Mainte(nStoreNo) + "/FILE003P.TXT";
    std::string bytes = ReadFile(strFile3);
    const std::size_t nAt = bytes.rfind("\"\r\n");
    ASSERT_NE(nAt, std::string::npos);
    // Changes the last character of the file's last quoted field, so the length and the record
    // layout stay: "AB" becomes "AX", and "AX" becomes "AY".
    bytes[nAt - 1] = bytes[nAt - 1] == 'X' ? 'Y' : 'X';
    WriteFile(strFile3, bytes);
    WriteFile(Mainte(nStoreNo) + "/NOTES.TXT", "the user's own notes\r\n");
    WriteFile(Mainte(nStoreNo) + "/old/FILE003P.TXT", "an older copy\r\n");
}

std::string CmnCrpFixture::PackStore(int nStoreNo, const std::string& strName, int nFileNo) const {
    const std::string strCrp = Out(strName);
    CKW53crpArchive archive(Def(nStoreNo).c_str(), Mainte(nStoreNo).c_str(), 0);
    // EXPECT, because ASSERT cannot be used in a function that returns a value; the path comes
    // back even when packing failed.
    EXPECT_EQ(archive.PackCrpFile(strCrp.c_str(), "", nFileNo), 1) << archive.GetErrorText().GetString();
    return strCrp;
}

int WalkFailurePoints(const std::vector<plat::Op>& ops, const std::function<void()>& reset,
                      const std::function<int()>& run, const std::function<void(plat::Op, unsigned, int)>& check) {
    std::map<plat::Op, unsigned> counts;
    {
        reset();
        plat::FaultyFileSystem fs;
        // Put in place after reset(), so the calls that reset() makes are not counted.
        plat::ScopedFileSystem use(&fs);
        EXPECT_EQ(run(), 1) << "the good run";
        for (plat::Op op : ops) counts[op] = fs.Count(op);
    }
    int nPoints = 0;
    for (plat::Op op : ops) {
        // With 3 calls of one op and 2 of another, this walks 5 points; an op the good run never
        // calls adds none.
        for (unsigned n = 1; n <= counts[op]; ++n) {
            reset();
            int nResult = 0;
            {
                plat::FaultyFileSystem fs;
                plat::ScopedFileSystem use(&fs);
                fs.FailNth(op, n, ERROR_DISK_FULL);
                nResult = run();
                // Fails when the run no longer reaches its n-th call, as then the point tested
                // nothing.
                EXPECT_EQ(fs.Failures(op), 1u) << OpName(op) << " " << n << " was never made";
            }
            SCOPED_TRACE(std::string(OpName(op)) + " " + std::to_string(n) + " fails");
            // The faulty file system is gone by now, so check() reads the disk through the usual
            // one.
            check(op, n, nResult);
            ++nPoints;
        }
    }
    return nPoints;
}

}  // namespace kw53test
