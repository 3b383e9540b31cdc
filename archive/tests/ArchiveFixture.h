// A temporary data root for the archive tests: a definition file with three
// program files (3 plain; 4 and 12 with converted character fields; archive
// list 3, 12, 4), a program folder, a temporary folder of its own, and two
// stores: store 1 on a model without conversion (active), store 2 on a model
// with Arabic conversion. The code-page library is the test's stand-in.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "files/scopedenv.h"
#include "files/tempdir.h"
#include "kw53test/OpName.h"
#include "kw53test/SampleModels.h"
#include "platform/faultyfs.h"
#include "platform/loadlib.h"
#include "platform/winerror.h"

class CKW53crpArchive;

namespace kw53test {

// Stand-in modes: 0 copies, 1 appends "!!", 3 fails.
enum { kFakeCopy = 0, kFakeAppend = 1, kFakeFail = 3 };

class ArchiveFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes store 2 (conversion on) or store 1 the active store.
    void UseConversion(bool bOn);
    void SetFakeMode(int mode) { m_setMode(mode); }

    std::string DefFile() const { return m_root.File("def/ARCH.ini"); }
    std::string PgmFolder() const { return m_root.File("pgm"); }
    std::string Pgm(const std::string& name) const { return PgmFolder() + "/" + name; }
    void WritePgm(const std::string& name, const std::string& bytes) const;
    std::string ReadPgm(const std::string& name) const { return m_root.Read("pgm/" + name); }
    // The data root's work folder, where the intermediate files are, as a
    // name below m_root.
    std::string Work() const;
    std::string PackText() const { return m_root.Read(Work() + "/PgmFile.txt"); }
    void WritePackText(const std::string& bytes) const { m_root.Write(Work() + "/PgmFile.txt", bytes); }
    std::vector<std::string> PgmNames() const { return m_root.List("pgm"); }

    // A program file: its C line, the header and file lines of the layout
    // (upper or lower case) and one record per value. File 4 carries a data
    // field after the character field.
    static std::string ProgramFile(int fileNo, bool bLower, std::initializer_list<const char*> values);
    // The file's lines from the second on, as a pack carries them.
    static std::string Tail(const std::string& file);
    static std::string Record(int fileNo, int recordNo, const char* value);

    plat::test::TempDir m_root;
    plat::test::ScopedEnv m_tmpEnv{"TMPDIR", (m_root.Path() + "/tmp").c_str()};
    plat::ScopedLibraryRedirect m_redirect{"Zirvexpc.dll", FAKE_ZIRVEX_PATH};
    HMODULE m_hFake = nullptr;
    void (*m_setMode)(int) = nullptr;
};

// The archive fixture with the sample machines in its database and the
// sample models under MODELS/, as the converter finds them, and a folder
// out/ for what the tests make.
class SampleArchiveFixture : public ArchiveFixture {
protected:
    void SetUp() override;

    static std::string Def(const SampleModel& model) { return DefinitionFile(model); }
    // The model's default program files, copied into the program folder;
    // the program folder emptied.
    void StoreDefaults(const SampleModel& model) const;
    void ClearPgmFolder() const;
};

// Runs run() once per failure point: the n-th call of each op on a path
// containing pszPathPart fails (n = 1, 2, ... until a run makes no n-th
// call), and check(op, n, result) looks at what the failed run left. run
// builds its own starting state. Gives the number of failure points.
template <class TRun, class TCheck>
int WalkFailurePoints(std::initializer_list<plat::Op> ops, const char* pszPathPart, TRun run, TCheck check) {
    int nPoints = 0;
    for (plat::Op op : ops) {
        for (unsigned n = 1;; ++n) {
            plat::FaultyFileSystem fs;
            int nResult = 0;
            {
                plat::ScopedFileSystem use(&fs);
                fs.FailNth(op, n, ERROR_DISK_FULL, pszPathPart);
                nResult = run();
            }
            if (fs.Failures(op) == 0) break;
            ++nPoints;
            SCOPED_TRACE(std::string(OpName(op)) + " " + std::to_string(n) + " fails");
            check(op, n, nResult);
        }
    }
    return nPoints;
}

}  // namespace kw53test
