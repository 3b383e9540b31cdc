/*
 * Builds a data root from a folder of shipped data and, on request, fills it with sample models
 * and stores. InstallDataRoot measures the paths, makes the store database and copies in the
 * language texts and the manual. InstallSample builds on that: it copies and registers the models,
 * adds the stores, gives them their default files, may grow one program file, and sees that a
 * store is active. Its caller passes on the first step's copy count. A failure does not undo
 * earlier steps, but files and stores already there are accepted, so a later run can go on from
 * them.
 */
#include "ops/InitOps.h"

#include <cstring>
#include <sstream>
#include <string>

#include "HostStore.h"
#include "HostText.h"
#include "SampleData.h"
#include "ops/DefaultOps.h"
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

// InstallSample looks these models up by name in the database and fails if one is absent, so the
// names must match what machines.xml registers. Store 1 has a special part: its file 4 may be
// grown, and it becomes active when no store is.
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
// replacement is noted. False (with the file's failure) when one failed.
bool InstallTree(const std::string& src, const std::string& dst, Existing existing, const char* pszWhat,
                 std::vector<ops::RefreshedFile>* pRefreshed, ops::OpResult* pResult, int* pnCopied) {
    // Makes dst before looking at src, so that the copies below have a folder to go to. A false
    // from here carries no failure text; InstallDataRoot and InstallSample add a general one.
    if (!PeltMakeDirectoryEx(dst.c_str())) return false;
    WIN32_FIND_DATAA found{};
    HANDLE h = FindFirstFileA(Join(src, "*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return true;
    bool ok = true;
    do {
        const char* name = found.cFileName;
        // Without this the recursion would go into the same folder again, or up into its parent.
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        const std::string from = Join(src, name);
        const std::string to = Join(dst, name);
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // The call stands before "&& ok" so that an earlier failure does not keep this folder
            // from being installed; the function goes on and gathers each failure.
            ok = InstallTree(from, to, existing, pszWhat, pRefreshed, pResult, pnCopied) && ok;
            continue;
        }
        if (!PathFileExistsA(to.c_str())) {
            // TRUE makes the copy fail if the target exists, so a file that appeared since the
            // test above is not overwritten.
            if (CopyFileA(from.c_str(), to.c_str(), TRUE)) {
                ++*pnCopied;
            } else {
                pResult->Fail("cannot install " + to);
                ok = false;
            }
            continue;
        }
        if (existing == Existing::Keep) continue;
        std::string shipped;
        std::string installed;
        if (plat::ReadWholeFile(from.c_str(), &shipped) != ERROR_SUCCESS ||
            plat::ReadWholeFile(to.c_str(), &installed) != ERROR_SUCCESS) {
            pResult->Fail("cannot compare " + to + " with " + from);
            ok = false;
            continue;
        }
        // Equal bytes leave the file alone, so a repeated run makes no .old copy and notes
        // nothing.
        if (shipped == installed) continue;
        const std::string old = to + ".old";
        // The installed file is saved first, and the shipped one is copied over it only if that
        // worked. FALSE lets both copies overwrite, so a NAME.old from an earlier refresh gives
        // way to the file replaced now.
        if (!CopyFileA(to.c_str(), old.c_str(), FALSE) || !CopyFileA(from.c_str(), to.c_str(), FALSE)) {
            pResult->Fail("cannot bring " + to + " up to date");
            ok = false;
            continue;
        }
        // A replacement goes into this list and is not added to *pnCopied.
        pRefreshed->push_back(ops::RefreshedFile{pszWhat, to, old});
    } while (FindNextFileA(h, &found));
    FindClose(h);
    return ok;
}

// The longest path among those installing the files of src below dst makes,
// into *pLongest; with pLongestName, also the longest name of a file in a
// DEFAULT or LOGO folder (the files a new store gets copies of).
void LongestInstalled(const std::string& src, const std::string& dst, std::string* pLongest,
                      std::string* pLongestName = nullptr) {
    // Walks the source as InstallTree does but writes nothing, so the two must name their targets
    // alike. The folder itself is measured too, as InstallTree makes it even when there is nothing
    // to put in it.
    if (dst.size() > pLongest->size()) *pLongest = dst;
    WIN32_FIND_DATAA found{};
    HANDLE h = FindFirstFileA(Join(src, "*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return;
    const std::size_t sep = src.find_last_of('/');
    // For a source of models/REG/DEFAULT this is DEFAULT, the folder that directly holds the
    // files; a path without a slash is taken whole.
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
// half made would fail every later command). Refused, with the longest data
// root that would fit, when it does not.
plat::Status CheckRootFits(const std::string& data, bool bSample) {
    const std::string root = CBasePath::GetDataRoot().GetString();
    // One place in the buffer goes to the terminating null.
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
    // When one of these paths cannot even be built, there is no longest path to measure, so the
    // refusal gives no length that would fit. The sample's paths are asked for only with bSample.
    if (!CBasePath::GetLangPath(lang) || !CBasePath::GetManualPath(manual) ||
        !CBasePath::GetDatabaseFilePath(database) ||
        (bSample && (!CBasePath::GetRegisterPath(reg) || !CBasePath::GetOesPath(oes) ||
                     !CBasePath::GetEcrDatasPath(ecr) || !CBasePath::CreateStoreNoDirName(1, store) ||
                     !CBasePath::CreateOesModelNoDirName(side)))) {
        return plat::Status::Failed(tooLong);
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
        // The store's folder need not exist yet, so this path is put together rather than found by
        // a walk. Its file name is the longest default or logo name of the two model trees.
        if (copy.size() > longest.size()) longest = copy;
    }
    if (longest.size() <= kLimit) return {};
    // The part below the root has a fixed length, so the room left for the root is the limit less
    // that part. With a limit of 260, a root of 100 and a longest path of 270, the part below is
    // 170 and the root may have at most 90.
    const std::size_t below = longest.size() - root.size();
    return plat::Status::Failed(tooLong + "; " + longest.substr(root.size() + 1) + " would make " +
                                std::to_string(longest.size()) + ": the data root" +
                                (bSample ? " of the sample" : "") + " may have at most " +
                                std::to_string(kLimit - below) + " characters");
}

}  // namespace

// Rewrites the file to hold exactly nRecords records, made by repeating its own in turn and
// numbering them from 1. Three records grown to five give copies of the first, second, third,
// first and second, numbered 1 to 5. A count below the present one shortens the file.
bool GrowPluFile(const char* path, int nRecords, std::ostream& err) {
    CKW53txtPgmFileRW file(path);
    // An empty file is refused because there is no record to repeat, and the remainder taken below
    // would divide by zero.
    if (!file.ReadPgmFile() || file.m_nRecordCount == 0) {
        err << "kw53: cannot read " << path << "\n";
        return false;
    }
    const std::size_t len = file.m_nRecordLength;
    const int width = file.m_nNumberWidth;
    // The bytes before the first record are carried over unchanged.
    std::string out(file.m_pBuffer, file.m_nDataOffset);
    out.reserve(out.size() + len * static_cast<std::size_t>(nRecords));
    for (int i = 0; i < nRecords; ++i) {
        const char* model = file.m_pBuffer + file.m_nDataOffset + (static_cast<std::size_t>(i) % file.m_nRecordCount) * len;
        std::string line(model, len);
        char number[16];
        std::snprintf(number, sizeof number, "%0*d", width, i + 1);
        // With a width of 4, record 7 becomes 0007, while record 10000 has five digits and is
        // refused. The file on disk is still untouched then, as it is written only after the loop.
        if (static_cast<int>(std::strlen(number)) != width) {
            err << "kw53: " << nRecords << " records do not fit " << width << "-digit record numbers\n";
            return false;
        }
        // The record number fills the first width bytes, and the replacement is just as long, so
        // the record keeps its length.
        line.replace(0, static_cast<std::size_t>(width), number);
        out += line;
    }
    // The new content takes the old file's place in one step, so a failed write does not leave a
    // half-grown file.
    return plat::AtomicWriteFile(path, out.data(), out.size()) == ERROR_SUCCESS;
}

namespace ops {
namespace {

// The default files and logos a new store lacks; false (with every file
// that failed) when one could not be copied.
bool CopyMissingDefaults(const OpSession& session, int storeNo, bool withOes, OpResult* pResult) {
    bool ok = true;
    for (const bool oes : {false, true}) {
        if (oes && !withOes) continue;
        StoreSide side;
        if (plat::Status s = LookUpSide(session, storeNo, oes, &side); !s) {
            pResult->Fail(s.GetWhy());
            // Without the side there is no folder to copy into, so this ends the work at once,
            // while a failed copy further down lets the other kinds go on.
            return false;
        }
        for (const DefaultKind kind : {DefaultKind::PgmFiles, DefaultKind::Logos}) {
            if (oes && kind == DefaultKind::Logos) continue;
            // Overwrite is off, so files the store already has are kept, and a repeated run only
            // fills gaps.
            const DefaultCopyResult copied = CopySideDefaults(session, side, kind, kAllFiles, false);
            for (const std::string& failure : copied.m_failures) pResult->Fail(failure);
            ok = copied.Ok() && ok;
        }
    }
    return ok;
}

}  // namespace

DataRootResult InstallDataRoot(const OpSession& session, const std::string& strSampleDir, bool bSample) {
    DataRootResult result;
    const std::string& data = strSampleDir;
    if (const plat::Status s = CheckRootFits(data, bSample); !s) {
        result.Fail(s.GetWhy() + "; nothing made");
        return result;
    }
    CKW53edbSetup setup;
    const int created = setup.CreateDatabase();
    // Zero is failure, EDB_ADDED means made now, and another value means the database was there
    // already.
    if (!created) {
        result.Fail(LibText(session, setup.GetErrorText().GetString()));
        return result;
    }
    result.bRootKnown = true;
    result.bMade = created == EDB_ADDED;
    result.strRoot = CBasePath::GetDataRoot().GetString();

    char langPath[261] = {};
    char manualPath[261] = {};
    CBasePath::GetLangPath(langPath);
    CBasePath::GetManualPath(manualPath);
    bool ok = InstallTree(Join(data, "lang"), langPath, Existing::Refresh, "language texts", &result.refreshed,
                          &result, &result.nCopied);
    // The manual's install stands before "&& ok", so it is tried even when the language texts
    // failed.
    ok = InstallTree(Join(data, "manual"), manualPath, Existing::Refresh, "manual", &result.refreshed, &result,
                     &result.nCopied) &&
         ok;
    // Added after the failures of the single files. The root itself stays, with bRootKnown set.
    if (!ok) result.Fail("cannot install the language texts and the manual from " + data);
    return result;
}

SampleResult InstallSample(const OpSession& session, const std::string& strSampleDir, int nPluRecords,
                           int nCopiedBefore) {
    SampleResult result;
    const std::string& data = strSampleDir;
    result.nCopied = nCopiedBefore;
    char regRoot[261] = {};
    char oesRoot[261] = {};
    CBasePath::GetRegisterPath(regRoot);
    CBasePath::GetOesPath(oesRoot);
    std::vector<RefreshedFile> none;  // the models are the user's: nothing is refreshed
    // Here the first failure ends the work: the order-entry models are not tried when the register
    // ones fail.
    if (!InstallTree(Join(data, "models/REG"), regRoot, Existing::Keep, "models", &none, &result, &result.nCopied) ||
        !InstallTree(Join(data, "models/OES"), oesRoot, Existing::Keep, "models", &none, &result, &result.nCopied)) {
        result.Fail("cannot install the sample models from " + data + "/models");
        return result;
    }
    CKW53edbSetup setup;
    if (!setup.AddModelsFromFile(Join(data, "models/machines.xml").c_str(), &result.nModelsAdded)) {
        result.Fail(LibText(session, setup.GetErrorText().GetString()));
        return result;
    }
    // Set only after the models were added without error, so a reader can tell a true count of
    // zero from one never reached.
    result.bModelsCounted = true;

    for (const SampleStore& s : kSampleStores) {
        MODEL_EDB reg{};
        MODEL_EDB oes{};
        // The table gives names, but AddStore wants model numbers. A store without order entry
        // skips the second lookup and passes 0.
        if (!CKW53edbModel().GetModelFromModelName(s.pszRegModel, &reg) ||
            (s.pszOesModel && !CKW53edbOesModel().GetModelFromModelName(s.pszOesModel, &oes))) {
            result.Fail("the sample models are not in the database");
            return result;
        }
        const int r = setup.AddStore(s.nStoreNo, s.pszName, reg.nModelNo, s.pszOesModel ? oes.nModelNo : 0);
        if (!r) {
            result.Fail(LibText(session, setup.GetErrorText().GetString()));
            return result;
        }
        char plu[261] = {};
        // Must be asked before the defaults are copied. CopyMissingDefaults puts file 4 in place,
        // and afterwards a new file could not be told from one the user already had. The path it
        // fills in is used again for the growing below.
        const bool pluWasThere = CKW53txtPgmFile(s.nStoreNo).CreateMainteFullPath(4, plu) == 1;
        // On failure the function returns before this store is listed, so result.stores holds only
        // the stores that got through this step.
        if (!CopyMissingDefaults(session, s.nStoreNo, s.pszOesModel != nullptr, &result)) return result;
        result.stores.push_back(SampleStoreDone{s.nStoreNo, s.pszName, r == EDB_ADDED, s.pszRegModel,
                                                s.pszOesModel ? s.pszOesModel : ""});
        if (s.nStoreNo == 1 && nPluRecords > 0) {
            std::ostringstream lines;
            // With 500 records asked for, a first run grows the new file to 500; the next run
            // finds the file there and leaves it as Kept.
            if (pluWasThere) {
                result.plu = PluState::Kept;
            } else if (!GrowPluFile(plu, nPluRecords, lines)) {
                result.plu = PluState::Failed;
                result.strPluLines = lines.str();
                result.Fail(result.strPluLines);
                return result;
            } else {
                result.plu = PluState::Grown;
            }
        }
    }
    int active = 0;
    // Runs after the loop, when store 1 is sure to have been added. A number below 1 counts as no
    // active store; a valid choice is left alone.
    if (!CUserNo().GetActiveStoreNo(&active) || active < 1) {
        CUserNo().SetActiveStoreNo(1);
        result.bMadeActive = true;
    }
    return result;
}

}  // namespace ops
}  // namespace kw53host
