// kw53 init: makes the data root; with --sample installs the sample models
// and stores. Running it again changes nothing that exists, except the
// language texts and the manual this kw53 ships: those are brought up to
// date, the file replaced kept beside it as NAME.old.
#include <cstring>
#include <ostream>
#include <string>

#include "ops/DefaultOps.h"
#include "HostCommands.h"
#include "HostLibraries.h"
#include "HostStore.h"
#include "HostText.h"
#include "SampleData.h"
#include "KW53brc/CKW53edbModel.h"
#include "KW53brc/CKW53edbOesModel.h"
#include "KW53brc/CKW53edbSetup.h"
#include "KW53rdl/CBasePath.h"
#include "KW53rdl/CUserNo.h"
#include "KW53rdl/PeltPath.h"
#include "KW53txt/CKW53txtPgmFile.h"
#include "KW53txt/CKW53txtPgmFileRW.h"
#include "platform/atomicfile.h"
#include "platform/shellpath.h"
#include "platform/wholefile.h"
#include "platform/winfile.h"

namespace kw53host {
namespace {

struct SampleStore {
    int nStoreNo;
    const char* pszName;
    const char* pszRegModel;
    const char* pszOesModel;  // null: no order entry
};

const SampleStore kSampleStores[] = {
    {1, "Demo store", "DEMO-REG", "DEMO-OES"},
    {2, "Demo store (Arabic)", "DEMO-REG-AR", nullptr},
};

std::string Join(const std::string& a, const char* b) {
    return a + "/" + b;
}

// What init does with a file of the installation that exists already.
enum class Existing { Keep, Refresh };

// Copies the files of src below dst, folders included, counting the copies
// into *pnCopied. A file that exists in dst is left as it is (Keep: the
// models, which are the user's), or (Refresh: the language texts and the
// manual this kw53 ships) replaced when it differs from the shipped one,
// the file it replaces kept as NAME.old so nothing is lost; each such
// replacement is told. False (with the file told) when one failed.
bool InstallTree(const std::string& src, const std::string& dst, Existing existing, const char* pszWhat,
                 std::ostream& out, std::ostream& err, int* pnCopied) {
    if (!PeltMakeDirectoryEx(dst.c_str())) return false;
    WIN32_FIND_DATAA found{};
    HANDLE h = FindFirstFileA(Join(src, "*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return true;
    bool ok = true;
    do {
        const char* name = found.cFileName;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        const std::string from = Join(src, name);
        const std::string to = Join(dst, name);
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            ok = InstallTree(from, to, existing, pszWhat, out, err, pnCopied) && ok;
            continue;
        }
        if (!PathFileExistsA(to.c_str())) {
            if (CopyFileA(from.c_str(), to.c_str(), TRUE)) {
                ++*pnCopied;
            } else {
                err << "kw53: init: cannot install " << to << "\n";
                ok = false;
            }
            continue;
        }
        if (existing == Existing::Keep) continue;
        std::string shipped;
        std::string installed;
        if (plat::ReadWholeFile(from.c_str(), &shipped) != ERROR_SUCCESS ||
            plat::ReadWholeFile(to.c_str(), &installed) != ERROR_SUCCESS) {
            err << "kw53: init: cannot compare " << to << " with " << from << "\n";
            ok = false;
            continue;
        }
        if (shipped == installed) continue;
        const std::string old = to + ".old";
        if (!CopyFileA(to.c_str(), old.c_str(), FALSE) || !CopyFileA(from.c_str(), to.c_str(), FALSE)) {
            err << "kw53: init: cannot bring " << to << " up to date\n";
            ok = false;
            continue;
        }
        out << pszWhat << ": " << to << " brought up to date (the file it replaced is kept as " << old << ")\n";
    } while (FindNextFileA(h, &found));
    FindClose(h);
    return ok;
}

// The longest path among those installing the files of src below dst makes,
// into *pLongest; with pLongestName, also the longest name of a file in a
// DEFAULT or LOGO folder (the files a new store gets copies of).
void LongestInstalled(const std::string& src, const std::string& dst, std::string* pLongest,
                      std::string* pLongestName = nullptr) {
    if (dst.size() > pLongest->size()) *pLongest = dst;
    WIN32_FIND_DATAA found{};
    HANDLE h = FindFirstFileA(Join(src, "*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return;
    const std::size_t sep = src.find_last_of('/');
    const std::string folder = sep == std::string::npos ? src : src.substr(sep + 1);
    do {
        const std::string name = found.cFileName;
        if (name == "." || name == "..") continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            LongestInstalled(Join(src, name.c_str()), Join(dst, name.c_str()), pLongest, pLongestName);
            continue;
        }
        const std::string to = Join(dst, name.c_str());
        if (to.size() > pLongest->size()) *pLongest = to;
        if (pLongestName && (folder == "DEFAULT" || folder == "LOGO") && name.size() > pLongestName->size()) {
            *pLongestName = name;
        }
    } while (FindNextFileA(h, &found));
    FindClose(h);
}

// Every path init makes must fit the libraries' path buffers. Checked before
// anything is made, so that a root too long leaves nothing behind (a root
// half made would fail every later command). Empty when it fits, else why
// not, with the longest data root that would fit.
std::string WhyRootTooLong(const std::string& data, bool bSample) {
    const std::string root = CBasePath::GetDataRoot().GetString();
    constexpr std::size_t kLimit = KW53_PATH_BUFFER - 1;
    const std::string tooLong = "the data root " + root + " has " + std::to_string(root.size()) +
                                " characters, and a path below it may have at most " + std::to_string(kLimit);
    char lang[KW53_PATH_BUFFER] = {};
    char manual[KW53_PATH_BUFFER] = {};
    char database[KW53_PATH_BUFFER] = {};
    char reg[KW53_PATH_BUFFER] = {};
    char oes[KW53_PATH_BUFFER] = {};
    char ecr[KW53_PATH_BUFFER] = {};
    char store[KW53_PATH_BUFFER] = {};
    char side[KW53_PATH_BUFFER] = {};
    if (!CBasePath::GetLangPath(lang) || !CBasePath::GetManualPath(manual) ||
        !CBasePath::GetDatabaseFilePath(database) ||
        (bSample && (!CBasePath::GetRegisterPath(reg) || !CBasePath::GetOesPath(oes) ||
                     !CBasePath::GetEcrDatasPath(ecr) || !CBasePath::CreateStoreNoDirName(1, store) ||
                     !CBasePath::CreateOesModelNoDirName(side)))) {
        return tooLong;
    }
    std::string longest = database;
    LongestInstalled(Join(data, "lang"), lang, &longest);
    LongestInstalled(Join(data, "manual"), manual, &longest);
    if (bSample) {
        std::string name;
        LongestInstalled(Join(data, "models/REG"), reg, &longest, &name);
        LongestInstalled(Join(data, "models/OES"), oes, &longest, &name);
        // A store's program files and logos are copies of its models'.
        const std::string copy = std::string(ecr) + "/" + store + "/" + side + "/MAINTE/" + name;
        if (copy.size() > longest.size()) longest = copy;
    }
    if (longest.size() <= kLimit) return std::string();
    const std::size_t below = longest.size() - root.size();
    return tooLong + "; " + longest.substr(root.size() + 1) + " would make " + std::to_string(longest.size()) +
           ": the data root" + (bSample ? " of the sample" : "") + " may have at most " +
           std::to_string(kLimit - below) + " characters";
}

}  // namespace

bool GrowPluFile(const char* path, int nRecords, std::ostream& err) {
    CKW53txtPgmFileRW file(path);
    if (!file.ReadPgmFile() || file.m_nRecordCount == 0) {
        err << "kw53: cannot read " << path << "\n";
        return false;
    }
    const std::size_t len = file.m_nRecordLength;
    const int width = file.m_nNumberWidth;
    std::string out(file.m_pBuffer, file.m_nDataOffset);
    out.reserve(out.size() + len * static_cast<std::size_t>(nRecords));
    for (int i = 0; i < nRecords; ++i) {
        const char* model = file.m_pBuffer + file.m_nDataOffset + (static_cast<std::size_t>(i) % file.m_nRecordCount) * len;
        std::string line(model, len);
        char number[16];
        std::snprintf(number, sizeof number, "%0*d", width, i + 1);
        if (static_cast<int>(std::strlen(number)) != width) {
            err << "kw53: " << nRecords << " records do not fit " << width << "-digit record numbers\n";
            return false;
        }
        line.replace(0, static_cast<std::size_t>(width), number);
        out += line;
    }
    return plat::AtomicWriteFile(path, out.data(), out.size()) == ERROR_SUCCESS;
}

namespace {

// The default files and logos a new store lacks; false (with every file
// that failed told) when one could not be copied.
bool CopyMissingDefaults(const HostContext& ctx, int storeNo, bool withOes) {
    bool ok = true;
    for (const bool oes : {false, true}) {
        if (oes && !withOes) continue;
        StoreSide side;
        if (!FindStoreSide(ctx, storeNo, oes, &side)) return false;
        for (const ops::DefaultKind kind : {ops::DefaultKind::PgmFiles, ops::DefaultKind::Logos}) {
            if (oes && kind == ops::DefaultKind::Logos) continue;
            const ops::DefaultCopyResult copied = ops::CopySideDefaults(ctx, side, kind, ops::kAllFiles, false);
            ok = PrintFailures(ctx, copied) == kExitSuccess && ok;
        }
    }
    return ok;
}

int RunInit(HostContext& ctx, const CommandArgs& argsIn) {
    CommandArgs args(argsIn);
    const bool sample = TakeFlag(args, "--sample");
    std::string plu;
    int pluRecords = 0;
    if (TakeOption(args, "--plu-records", plu)) {
        pluRecords = ParseNumber(plu, "--plu-records", 1, 999999);
        if (!sample) throw UsageError{"--plu-records needs --sample"};
    }
    ExpectNoMore(args);
    std::ostream& out = *ctx.m_pOut;
    std::ostream& err = *ctx.m_pErr;
    const std::string data = SampleDataDir();
    if (const std::string why = WhyRootTooLong(data, sample); !why.empty()) {
        return PrintFailure(ctx, why + "; nothing made");
    }

    CKW53edbSetup setup;
    const int created = setup.CreateDatabase();
    if (!created) {
        return PrintFailure(ctx, LibText(ctx, setup.GetLastError().GetString()));
    }
    out << (created == EDB_ADDED ? "made" : "kept") << " data root " << CBasePath::GetDataRoot().GetString() << "\n";

    char langPath[261] = {};
    char manualPath[261] = {};
    CBasePath::GetLangPath(langPath);
    CBasePath::GetManualPath(manualPath);
    int copied = 0;
    bool ok = InstallTree(Join(data, "lang"), langPath, Existing::Refresh, "language texts", out, err, &copied);
    ok = InstallTree(Join(data, "manual"), manualPath, Existing::Refresh, "manual", out, err, &copied) && ok;
    if (!ok) return PrintFailure(ctx, "cannot install the language texts and the manual from " + data);
    LoadLanguage(ctx);
    if (!sample) return kExitSuccess;

    char regRoot[261] = {};
    char oesRoot[261] = {};
    CBasePath::GetRegisterPath(regRoot);
    CBasePath::GetOesPath(oesRoot);
    if (!InstallTree(Join(data, "models/REG"), regRoot, Existing::Keep, "models", out, err, &copied) ||
        !InstallTree(Join(data, "models/OES"), oesRoot, Existing::Keep, "models", out, err, &copied)) {
        return PrintFailure(ctx, "cannot install the sample models from " + data + "/models");
    }
    int added = 0;
    if (!setup.AddModelsFromFile(Join(data, "models/machines.xml").c_str(), &added)) {
        return PrintFailure(ctx, LibText(ctx, setup.GetLastError().GetString()));
    }
    out << "models: " << added << " added, " << copied << " files installed\n";

    for (const SampleStore& s : kSampleStores) {
        MODEL_EDB reg{};
        MODEL_EDB oes{};
        if (!CKW53edbModel().GetModelFromModelName(s.pszRegModel, &reg) ||
            (s.pszOesModel && !CKW53edbOesModel().GetModelFromModelName(s.pszOesModel, &oes))) {
            return PrintFailure(ctx, "the sample models are not in the database");
        }
        const int r = setup.AddStore(s.nStoreNo, s.pszName, reg.nModelNo, s.pszOesModel ? oes.nModelNo : 0);
        if (!r) return PrintFailure(ctx, LibText(ctx, setup.GetLastError().GetString()));
        char plu[261] = {};
        const bool pluWasThere = CKW53txtPgmFile(s.nStoreNo).CreateMainteFullPath(4, plu) == 1;
        if (!CopyMissingDefaults(ctx, s.nStoreNo, s.pszOesModel != nullptr)) return kExitFailure;
        out << "store " << s.nStoreNo << " (" << s.pszName << "): " << (r == EDB_ADDED ? "added" : "kept")
            << ", " << s.pszRegModel << (s.pszOesModel ? std::string(" + ") + s.pszOesModel : std::string()) << "\n";
        if (s.nStoreNo == 1 && pluRecords > 0) {
            if (pluWasThere) {
                out << "store 1 file 4 exists: left as it is (--plu-records applies to a new store)\n";
            } else if (!GrowPluFile(plu, pluRecords, err)) {
                return kExitFailure;
            } else {
                out << "store 1 file 4: " << pluRecords << " records\n";
            }
        }
    }
    int active = 0;
    if (!CUserNo().GetActiveStoreNo(&active) || active < 1) {
        CUserNo().SetActiveStoreNo(1);
        out << "active store: 1\n";
    }
    return kExitSuccess;
}

KW53_HOST_COMMAND(HostCommand{
    "init", "[--sample] [--plu-records N]", "make the data root; --sample installs the sample models and stores 1 and 2",
    "Makes the data root with its store database, language texts and manual.\n"
    "--sample installs the models DEMO-REG, DEMO-REG-AR and DEMO-OES and the\n"
    "stores 1 (DEMO-REG with DEMO-OES) and 2 (DEMO-REG-AR), copies the default\n"
    "files and logos a store lacks, and makes store 1 active when no store is.\n"
    "--plu-records N (1 to 999999) gives a new store 1 a price look-up file 4\n"
    "of N records. A second run changes nothing that exists, except the\n"
    "language texts and the manual, which are brought up to date (the file\n"
    "replaced is kept as NAME.old).\n",
    RunInit});

}  // namespace
}  // namespace kw53host
