#include "CBenchDataRoot.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "KW53brc/CKW53edbModel.h"
#include "KW53brc/CKW53edbOesModel.h"
#include "KW53brc/CKW53edbSetup.h"
#include "KW53rdl/CBasePath.h"
#include "KW53rdl/CKW53iniReg.h"
#include "KW53rdl/PeltPath.h"
#include "KW53txt/CKW53txtOesPgmFile.h"
#include "KW53txt/CKW53txtPgmFile.h"
#include "KW53txt/CKW53txtPgmFileRW.h"
#include "platform/atomicfile.h"
#include "platform/shellpath.h"
#include "platform/winfile.h"

namespace {

std::unique_ptr<CBenchDataRoot> g_pRoot;

std::string Join(const std::string& a, const char* b) {
    return a + "/" + b;
}

// Copies the files of src below dst, folders included.
bool CopyTree(const std::string& src, const std::string& dst) {
    if (!PeltMakeDirectoryEx(dst.c_str())) return false;
    WIN32_FIND_DATAA found{};
    HANDLE h = FindFirstFileA(Join(src, "*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return false;
    bool ok = true;
    do {
        const char* name = found.cFileName;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            ok = CopyTree(Join(src, name), Join(dst, name)) && ok;
        } else {
            ok = CopyFileA(Join(src, name).c_str(), Join(dst, name).c_str(), TRUE) && ok;
        }
    } while (FindNextFileA(h, &found));
    FindClose(h);
    return ok;
}

bool ReadWholeFile(const std::string& path, std::string* pText) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    pText->clear();
    char chunk[65536];
    DWORD nRead = 0;
    bool ok = true;
    while ((ok = ReadFile(h, chunk, sizeof chunk, &nRead, nullptr) != FALSE) && nRead > 0) pText->append(chunk, nRead);
    CloseHandle(h);
    return ok;
}

struct SampleStore {
    int nStoreNo;
    const char* pszName;
    const char* pszRegModel;
    const char* pszOesModel;  // null: no order entry
};

// The stores of "kw53 init --sample".
const SampleStore kSampleStores[] = {
    {1, "Demo store", "DEMO-REG", "DEMO-OES"},
    {2, "Demo store (Arabic)", "DEMO-REG-AR", nullptr},
};

}  // namespace

CBenchDataRoot& CBenchDataRoot::Get() {
    if (!g_pRoot) {
        g_pRoot.reset(new CBenchDataRoot());
        if (!g_pRoot->Make() && g_pRoot->m_strError.empty()) g_pRoot->m_strError = "cannot make the data root";
    }
    CBasePath::SetDataRoot(g_pRoot->m_strRoot.c_str());
    return *g_pRoot;
}

void CBenchDataRoot::Release() {
    g_pRoot.reset();
}

CBenchDataRoot::CBenchDataRoot() = default;

CBenchDataRoot::~CBenchDataRoot() {
    CBasePath::SetDataRoot(nullptr);
    if (!m_strRoot.empty() && !PeltDeleteDirectory(m_strRoot.c_str())) {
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
    if (n == 0 || n >= sizeof temp) return Fail("no temporary folder");
    // A name of our own that no other run holds: CreateDirectoryA fails on
    // an existing folder, so a folder we made is wholly ours to remove.
    for (int i = 0; i < 100 && m_strRoot.empty(); ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "kw53-bench-%ld-%d", static_cast<long>(getpid()), i);
        const std::string path = std::string(temp) + name;
        if (CreateDirectoryA(path.c_str(), nullptr)) m_strRoot = path;
    }
    if (m_strRoot.empty()) return Fail(std::string("cannot make a folder in ") + temp);
    CBasePath::SetDataRoot(m_strRoot.c_str());

    CKW53edbSetup setup;
    if (!setup.CreateDatabase()) return Fail(setup.GetLastError().GetString());
    char regRoot[KW53_PATH_BUFFER] = {};
    char oesRoot[KW53_PATH_BUFFER] = {};
    CBasePath::GetRegisterPath(regRoot);
    CBasePath::GetOesPath(oesRoot);
    const std::string models = KW53_SAMPLE_DATA "/models";
    if (!CopyTree(models + "/REG", regRoot) || !CopyTree(models + "/OES", oesRoot)) {
        return Fail("cannot copy the sample models from " + models);
    }
    if (!setup.AddModelsFromFile((models + "/machines.xml").c_str())) return Fail(setup.GetLastError().GetString());
    for (const SampleStore& s : kSampleStores) {
        MODEL_EDB reg{};
        MODEL_EDB oes{};
        if (!CKW53edbModel().GetModelFromModelName(s.pszRegModel, &reg) ||
            (s.pszOesModel && !CKW53edbOesModel().GetModelFromModelName(s.pszOesModel, &oes))) {
            return Fail("the sample models are not in the database");
        }
        if (!setup.AddStore(s.nStoreNo, s.pszName, reg.nModelNo, s.pszOesModel ? oes.nModelNo : 0)) {
            return Fail(setup.GetLastError().GetString());
        }
        if (!CKW53txtPgmFile(s.nStoreNo).CopyPgmFileDefaultToMainte(-1, 0) ||
            (s.pszOesModel && !CKW53txtOesPgmFile(s.nStoreNo).CopyPgmFileDefaultToMainte(-1, 0))) {
            return Fail("cannot copy the default files of store " + std::to_string(s.nStoreNo));
        }
    }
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
        if (current.ReadPgmFile() && current.m_nRecordCount == static_cast<std::uint32_t>(nRecords)) {
            return current.m_nFileSize;
        }
    }
    char source[KW53_PATH_BUFFER] = {};
    if (CKW53txtPgmFile(1).CreateDefaultFullPath(4, source) != 1) {
        Fail("store 1 has no default file 4");
        return 0;
    }
    CKW53txtPgmFileRW model(source);
    if (!model.ReadPgmFile() || model.m_nRecordCount == 0) {
        Fail(std::string("cannot read ") + source);
        return 0;
    }
    const std::size_t len = model.m_nRecordLength;
    const int width = model.m_nNumberWidth;
    std::string out(model.m_pBuffer, model.m_nDataOffset);
    out.reserve(out.size() + len * static_cast<std::size_t>(nRecords));
    for (int i = 0; i < nRecords; ++i) {
        const std::size_t k = static_cast<std::size_t>(i) % model.m_nRecordCount;
        std::string line(model.m_pBuffer + model.m_nDataOffset + k * len, len);
        char number[16];
        std::snprintf(number, sizeof number, "%0*d", width, i + 1);
        if (static_cast<int>(std::strlen(number)) != width) {
            Fail(std::to_string(nRecords) + " records do not fit the record numbers");
            return 0;
        }
        line.replace(0, static_cast<std::size_t>(width), number);
        out += line;
    }
    if (plat::AtomicWriteFile(target.c_str(), out.data(), out.size()) != ERROR_SUCCESS) {
        Fail("cannot write " + target);
        return 0;
    }
    return out.size();
}

std::string CBenchDataRoot::WritePluItemDefinition(int nRecords) {
    std::string text;
    if (!IsReady() || !ReadWholeFile(GetDefinitionPath("DEMO-REG", false), &text)) return {};
    // [Items] is the last section of the sample definition.
    if (!text.empty() && text.back() != '\n') text += '\n';
    text += "4.1 = " + std::to_string(nRecords) + ", 401, 0, 16, text, 16\n";
    const std::string path = m_strRoot + "/MODELS/DEMO-REG-PLU.ini";
    if (plat::AtomicWriteFile(path.c_str(), text.data(), text.size()) != ERROR_SUCCESS) return {};
    return path;
}
