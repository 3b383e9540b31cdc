/*
 * Keeps one data root per process in g_pRoot and points CBasePath at it. Get builds the root on
 * the first call through Make, while Attach takes over a root that another process made. A failure
 * is stored as text in the object, and from then on IsReady is false and the methods that change
 * files give up early. Destroying the object clears the base path and removes the folder if this
 * process owns it.
 */
#include "CBenchDataRoot.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>

#include "HostCommands.h"
#include "KW53rdl/CBasePath.h"
#include "SampleData.h"
#include "KW53rdl/CKW53iniReg.h"
#include "KW53rdl/PeltPath.h"
#include "KW53txt/CKW53txtPgmFile.h"
#include "KW53txt/CKW53txtPgmFileRW.h"
#include "platform/atomicfile.h"
#include "platform/wholefile.h"
#include "platform/shellpath.h"
#include "platform/winfile.h"

namespace {

std::unique_ptr<CBenchDataRoot> g_pRoot;

}  // namespace

// A failed Make is not tried again: the object stays, and later calls return it with its error.
CBenchDataRoot& CBenchDataRoot::Get() {
    if (!g_pRoot) {
        g_pRoot.reset(new CBenchDataRoot());
        if (!g_pRoot->Make() && g_pRoot->m_strError.empty()) g_pRoot->m_strError = "cannot make the data root";
    }
    CBasePath::SetDataRoot(g_pRoot->m_strRoot.c_str());
    return *g_pRoot;
}

CBenchDataRoot& CBenchDataRoot::Attach(const std::string& strRoot) {
    g_pRoot.reset(new CBenchDataRoot());
    g_pRoot->m_strRoot = strRoot;
    g_pRoot->m_bOwned = false;
    // This has to follow the reset above, because the destructor of an earlier root sets the base
    // path to null.
    CBasePath::SetDataRoot(strRoot.c_str());
    return *g_pRoot;
}

void CBenchDataRoot::Release() {
    g_pRoot.reset();
}

CBenchDataRoot::CBenchDataRoot() = default;

CBenchDataRoot::~CBenchDataRoot() {
    CBasePath::SetDataRoot(nullptr);
    // A root that failed halfway has its path set already, so its folder is removed too. An
    // attached root is left to its owner.
    if (m_bOwned && !m_strRoot.empty() && !PeltDeleteDirectory(m_strRoot.c_str())) {
        std::fprintf(stderr, "kw53_bench: could not remove all of %s\n", m_strRoot.c_str());
    }
}

bool CBenchDataRoot::Fail(const std::string& strError) {
    m_strError = strError;
    return false;
}

bool CBenchDataRoot::Make() {
    char temp[MAX_PATH + 1] = {};
    const DWORD n = GetTempPathA(sizeof temp, temp);
    // GetTempPathA returns the length it needs when the buffer is too small, hence the second
    // test.
    if (n == 0 || n >= sizeof temp) return Fail("no temporary folder");
    // A name of our own that no other run holds: CreateDirectoryA fails on
    // an existing folder, so a folder we made is wholly ours to remove.
    for (int i = 0; i < 100 && m_strRoot.empty(); ++i) {
        char name[64];
        // Process 4711 tries kw53-bench-4711-0 first, then kw53-bench-4711-1 and so on, up to 100
        // names.
        std::snprintf(name, sizeof name, "kw53-bench-%ld-%d", static_cast<long>(getpid()), i);
        const std::string path = std::string(temp) + name;
        if (CreateDirectoryA(path.c_str(), nullptr)) m_strRoot = path;
    }
    if (m_strRoot.empty()) return Fail(std::string("cannot make a folder in ") + temp);
    // The data root of "kw53 init --sample", made by the host itself.
    std::ostringstream out;
    std::ostringstream err;
    if (kw53host::RunHost({"--data", m_strRoot, "init", "--sample"}, out, err) != 0) return Fail(err.str());
    CBasePath::SetDataRoot(m_strRoot.c_str());
    return PathFileExistsA(GetPluPath().c_str()) ? true : Fail("store 1 has no file 4");
}

std::string CBenchDataRoot::GetPluPath() const {
    return m_strRoot + "/ECRDATA/STORE0001/REG/MAINTE/FILE004P.TXT";
}

std::string CBenchDataRoot::GetDefinitionPath(const char* pszModel, bool bOes) const {
    char path[KW53_PATH_BUFFER] = {};
    CKW53iniReg(pszModel, 1, bOes ? 1 : 0).GetDbIniFilePath(path);
    return path;
}

// As the host's --plu-records grows the file: the default's records in turn.
std::uint64_t CBenchDataRoot::SetPluRecords(int nRecords) {
    if (!IsReady()) return 0;
    const std::string target = GetPluPath();
    {
        CKW53txtPgmFileRW current(target.c_str());
        // A file that already has the asked number of records is kept, which spares later
        // benchmarks of the same size the rebuilding. The block ends this reader's life before the
        // file is replaced.
        if (current.ReadPgmFile() && current.m_nRecordCount == static_cast<std::uint32_t>(nRecords)) {
            return current.m_nFileSize;
        }
    }
    char source[KW53_PATH_BUFFER] = {};
    if (CKW53txtPgmFile(1).CreateDefaultFullPath(4, source) != 1) {
        Fail("store 1 has no default file 4");
        return 0;
    }
    std::ostringstream err;
    // The default file is copied over the current one first, so growth starts from the default's
    // records, whatever the file held before.
    if (!CopyFileA(source, target.c_str(), FALSE) || !kw53host::GrowPluFile(target.c_str(), nRecords, err)) {
        Fail("cannot grow " + target + ": " + err.str());
        return 0;
    }
    CKW53txtPgmFileRW grown(target.c_str());
    return grown.ReadPgmFile() ? grown.m_nFileSize : 0;
}

std::string CBenchDataRoot::WritePluItemDefinition(int nRecords) {
    std::string text;
    if (!IsReady() || plat::ReadWholeFile(GetDefinitionPath("DEMO-REG", false).c_str(), &text) != ERROR_SUCCESS) return {};
    // [Items] is the last section of the sample definition.
    if (!text.empty() && text.back() != '\n') text += '\n';
    // With nRecords 100000 the added line is "4.1 = 100000, 401, 0, 16, text, 16". It goes into a
    // new file, so the sample definition keeps its text.
    text += "4.1 = " + std::to_string(nRecords) + ", 401, 0, 16, text, 16\n";
    const std::string path = m_strRoot + "/MODELS/DEMO-REG-PLU.ini";
    if (plat::AtomicWriteFile(path.c_str(), text.data(), text.size()) != ERROR_SUCCESS) return {};
    return path;
}
