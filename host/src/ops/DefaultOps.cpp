/*
 * Copies a model's default program files or logos into one side of a store and reports file by
 * file what happened. CopyDefaults finds the side, takes its lock and hands over to
 * CopySideDefaults, which picks CopyPgmFiles or CopyLogos. Those two read the model's list of
 * numbers and wrap their own path and copy calls in a CopyKind, so that Copier can treat both
 * alike. Copier first plans each number, noting the default's bytes and the target's state, then
 * calls the library once, then checks each planned file on disk. The plan must come before the
 * copy, since the check compares against what it noted.
 */
#include "ops/DefaultOps.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "ArchiveSupport.h"
#include "FileReasons.h"
#include "HostText.h"
#include "KW53crp/CKW53cmnStoreLock.h"
#include "KW53ini/CKW53iniFILEINF.h"
#include "KW53ini/CKW53iniOesPGMFILES.h"
#include "KW53ini/CKW53iniPGMFILES.h"
#include "KW53rdl/CBasePath.h"
#include "platform/filesystem.h"

namespace kw53host::ops {
namespace {

// What one kind of default (program files, logos) needs from the library.
struct CopyKind {
    const char* pszWhat;  // "program file", "logo"
    std::function<void(int, char*)> fnDefaultPath;
    std::function<void(int, char*)> fnTargetPath;
    // Takes the number asked for, or kAllFiles, and the overwrite flag as 0 or 1. Verify counts a
    // result of 1 as success.
    std::function<int(int, int)> fnCopy;  // the library's copy of one number
};

// Copies one side's defaults file by file and keeps the result.
class Copier {
public:
    Copier(const OpSession& session, const StoreSide& side, bool bOverwrite)
        : m_session(session), m_side(side), m_bOverwrite(bOverwrite) {
        m_result.strSide = side.Name();
    }

    void Fail(const std::string& text) { m_result.Fail(m_side.Name() + ": " + text); }
    // A file that failed, and why.
    void FailFile(int n, const std::string& name, const std::string& text) {
        Fail(text);
        m_result.files.push_back(CopiedFile{n, name, CopyState::Failed});
    }
    void Done(int n, const std::string& name, CopyState state) {
        m_result.files.push_back(CopiedFile{n, name, state});
    }

    // The numbers to copy: n alone, or the model's whole list. False (with
    // the failure told) when the definition cannot be read or does not list
    // n.
    bool Numbers(const CKW53iniRegOesBase& reader, const std::vector<int>& listed, int n, const char* pszWhat,
                 std::vector<int>* pNumbers);
    // Both folders must be there: a file path built on an empty folder would
    // name a file at the root.
    bool Folders(const char* pszFrom, const char* pszTo);
    // Copies the numbers: with every number of the list (nAsked kAllFiles)
    // in one call of the library, which makes them one change of the
    // folder (all copied or none, also across a crash).
    void CopyNumbers(const CopyKind& kind, const std::vector<int>& numbers, int nAsked);
    // Public because CopyPgmFiles and CopyLogos set its folder and return it once the copy is
    // over.
    DefaultCopyResult m_result;

private:
    // One file to copy, as it was before the copy.
    struct Planned {
        int nNo = 0;
        std::string strName;
        std::string strSource;
        std::string strTarget;
        std::string strBytes;  // the default's
        bool bExisted = false;
        plat::FileStat before;
    };
    // True when n is to be copied (*pPlan filled); otherwise told.
    bool Plan(const CopyKind& kind, int n, bool bAskedByNumber, Planned* pPlan);
    void Verify(const Planned& plan, int nResult);

    // Session and side are held by reference, so both must outlive the Copier.
    const OpSession& m_session;
    const StoreSide& m_side;
    bool m_bOverwrite;
};

bool Copier::Numbers(const CKW53iniRegOesBase& reader, const std::vector<int>& listed, int n, const char* pszWhat,
                     std::vector<int>* pNumbers) {
    const std::string model(m_side.model.szModelName);
    // The caller has filled the list from this same reader, so the list means nothing until the
    // load is known to have worked.
    if (!reader.IsLoaded()) {
        Fail("the definition of model " + model + " cannot be read: " + LibText(m_session, reader.GetErrorText()));
        return false;
    }
    if (n == kAllFiles) {
        *pNumbers = listed;
        return true;
    }
    if (std::find(listed.begin(), listed.end(), n) == listed.end()) {
        Fail("no default of that number: model " + model + " has no " + pszWhat + " " + std::to_string(n));
        return false;
    }
    // With 1, 4 and 7 listed, asking for 4 leaves just 4 here, asking for 5 fails above, and
    // kAllFiles gives the three.
    pNumbers->assign(1, n);
    return true;
}

bool Copier::Folders(const char* pszFrom, const char* pszTo) {
    if (*pszFrom && *pszTo) return true;
    Fail("the folder paths cannot be made: they would be longer than 260 characters");
    return false;
}

// The order of the tests decides what is told. A missing default is told before the target is
// looked at, so such a number is NoDefault or Failed even when the store has the file. An
// unreadable default likewise fails where the target would otherwise have been kept.
bool Copier::Plan(const CopyKind& kind, int n, bool bAskedByNumber, Planned* pPlan) {
    char source[KW53_PATH_BUFFER] = {};
    char target[KW53_PATH_BUFFER] = {};
    kind.fnDefaultPath(n, source);
    kind.fnTargetPath(n, target);
    // Both buffers start zeroed, so an empty string here means that no path was made.
    if (!*source || !*target) {
        FailFile(n, "", std::string(kind.pszWhat) + " " + std::to_string(n) +
                            ": the path would be longer than 260 characters");
        return false;
    }
    const std::string name = FileName(target);
    plat::FileSystem& fs = plat::CurrentFileSystem();
    plat::FileStat st;
    const DWORD sourceState = fs.Stat(source, &st);
    // These two codes alone mean that there is no default. After another error the read below is
    // still tried, and its reason is the one reported.
    if (sourceState == ERROR_FILE_NOT_FOUND || sourceState == ERROR_PATH_NOT_FOUND) {
        if (bAskedByNumber) {
            FailFile(n, name, name + ": no default of that number (" + source + " does not exist)");
        } else {
            Done(n, name, CopyState::NoDefault);
        }
        return false;
    }
    std::string bytes;
    // The bytes stay in memory until Verify, so the target is compared with the default as it was
    // before the library ran.
    if (plat::Status s = ReadRegularFile(source, &bytes); !s) {
        FailFile(n, name, name + ": not copied: " + source + ": " + s.GetWhy());
        return false;
    }
    plat::FileStat before;
    const bool existed = fs.Stat(target, &before) == ERROR_SUCCESS;
    // Without overwrite an existing target is settled here as Kept and never reaches Verify, which
    // would take its unchanged time for a failed copy.
    if (existed && !m_bOverwrite) {
        Done(n, name, CopyState::Kept);
        return false;
    }
    *pPlan = Planned{n, name, source, target, bytes, existed, before};
    return true;
}

void Copier::Verify(const Planned& plan, int nResult) {
    // A copy puts a new file in place, whose status change time differs from
    // the old one's: a target that already held the default's bytes must
    // not pass for copied when the copy silently failed.
    plat::FileStat now;
    // A target that was absent just has to exist now. One that was there with change time 100 and
    // still shows 100 was not replaced, and fails even if its bytes match.
    const bool replaced = plat::CurrentFileSystem().Stat(plan.strTarget.c_str(), &now) == ERROR_SUCCESS &&
                          (!plan.bExisted || now.nCtimeNs != plan.before.nCtimeNs);
    std::string after;
    // The library's result, the replacement and the bytes must agree before a file is told as
    // Copied; otherwise it is Failed with the reason worked out from both paths.
    if (nResult == 1 && replaced && ReadRegularFile(plan.strTarget, &after) && after == plan.strBytes) {
        Done(plan.nNo, plan.strName, CopyState::Copied);
        return;
    }
    FailFile(plan.nNo, plan.strName, plan.strName + ": not copied: " + WhyNotWritten(plan.strTarget, plan.strSource));
}

// Take a whole list of 1, 2 and 3, where 2 has no default and 3 exists with overwrite off. Plan
// tells 2 as NoDefault and 3 as Kept, and only 1 is left to verify. The result then lists 2, 3, 1,
// so its order need not be the model's.
void Copier::CopyNumbers(const CopyKind& kind, const std::vector<int>& numbers, int nAsked) {
    std::vector<Planned> plans;
    for (int n : numbers) {
        Planned plan;
        if (Plan(kind, n, nAsked != kAllFiles, &plan)) plans.push_back(plan);
    }
    // Each number has been told by Plan already, so the library is not called when none is left to
    // copy.
    if (plans.empty()) return;
    // The library gets the number asked for, not the planned ones, and gives one result for the
    // whole call. If that is not 1, each planned file is told as failed.
    const int nResult = kind.fnCopy(nAsked, m_bOverwrite ? 1 : 0);
    for (const Planned& plan : plans) Verify(plan, nResult);
}

DefaultCopyResult CopyPgmFiles(const OpSession& session, const StoreSide& side, int fileNo, bool bOverwrite) {
    Copier copier(session, side, bOverwrite);
    SideLocation location(side, false);
    // This refers into location, and the lambdas below capture it by reference, so location must
    // live until CopyNumbers returns.
    CKW53txtRegOesPgmFile& loc = location.Get();
    std::unique_ptr<CKW53iniRegOesPGMFILES> list;
    if (side.bOes) list = std::make_unique<CKW53iniOesPGMFILES>(side.model.szModelName, side.nStoreNo, 1);
    else list = std::make_unique<CKW53iniPGMFILES>(side.model.szModelName, side.nStoreNo, 0);
    std::vector<int> listed;
    for (int i = 0, n = 0; i < list->GetValueCount(); ++i) {
        // An index whose value cannot be fetched is left out of the list, and the loop goes on.
        if (list->GetValueFromIndex(i, &n, nullptr)) listed.push_back(n);
    }
    std::vector<int> numbers;
    if (!copier.Numbers(*list, listed, fileNo, "program file", &numbers) ||
        !copier.Folders(loc.m_szDefaultPath, loc.m_szMaintePath)) {
        return copier.m_result;
    }
    copier.m_result.strFolder = loc.m_szMaintePath;
    const CopyKind kind{"program file",
                        [&](int n, char* p) { loc.CreateDefaultFullPath(n, p); },
                        [&](int n, char* p) { loc.CreateMainteFullPath(n, p); },
                        [&](int n, int overwrite) { return loc.CopyPgmFileDefaultToMainte(n, overwrite); }};
    copier.CopyNumbers(kind, numbers, fileNo);
    return copier.m_result;
}

// Runs the same course as CopyPgmFiles, with the logo list, the logo folders and the library's
// logo copy.
DefaultCopyResult CopyLogos(const OpSession& session, const StoreSide& side, int logoNo, bool bOverwrite) {
    Copier copier(session, side, bOverwrite);
    SideLocation location(side, false);
    CKW53txtRegOesPgmFile& loc = location.Get();
    CKW53iniFILEINF inf(side.model.szModelName, side.nStoreNo, 0);
    std::vector<int> listed;
    for (int i = 0, n = 0; i < inf.GetLogoFilesValueCount(); ++i) {
        if (inf.GetLogoFilesValueFromIndex(i, &n)) listed.push_back(n);
    }
    std::vector<int> numbers;
    if (!copier.Numbers(inf, listed, logoNo, "logo", &numbers) ||
        !copier.Folders(loc.m_szDefaultLogoPath, loc.m_szLogoPath)) {
        return copier.m_result;
    }
    copier.m_result.strFolder = loc.m_szLogoPath;
    const CopyKind kind{"logo",
                        [&](int n, char* p) { loc.CreateDefaultLogoFullPath(n, p); },
                        [&](int n, char* p) { loc.CreateLogoBinFileName(n, p, 1, 1); },
                        [&](int n, int overwrite) { return loc.CopyDefaultLogoToLogo(n, overwrite); }};
    copier.CopyNumbers(kind, numbers, logoNo);
    return copier.m_result;
}

}  // namespace

int DefaultCopyResult::Count(CopyState state) const {
    return static_cast<int>(
        std::count_if(files.begin(), files.end(), [&](const CopiedFile& f) { return f.state == state; }));
}

DefaultCopyResult CopySideDefaults(const OpSession& session, const StoreSide& side, DefaultKind kind, int nNo,
                                   bool bOverwrite) {
    // Takes no lock itself: CopyDefaults already holds it when it calls this.
    return kind == DefaultKind::Logos ? CopyLogos(session, side, nNo, bOverwrite)
                                      : CopyPgmFiles(session, side, nNo, bOverwrite);
}

DefaultCopyResult CopyDefaults(const OpSession& session, const DefaultCopyRequest& request) {
    // The order-entry flag counts for program files only; a logo request goes to the register side
    // whatever the flag says.
    const bool oes = request.kind == DefaultKind::PgmFiles && request.bOes;
    StoreSide side;
    if (plat::Status s = LookUpSide(session, request.nStoreNo, oes, &side); !s) {
        DefaultCopyResult result;
        result.Fail(s.GetWhy());
        return result;
    }
    // A local of this function, so it spans both the copy and the check on disk that follows it.
    CKW53cmnStoreLock lock;
    const CString strLocked = lock.Take(side.nStoreNo, SideFolder(side, "MAINTE").c_str());
    // Take answers with an empty string when the lock is held, and otherwise with the reason.
    // Nothing has been written at this point, so the message can say so.
    if (!strLocked.IsEmpty()) {
        DefaultCopyResult result;
        result.strSide = side.Name();
        result.Fail(side.Name() + ": " + LibReason(session, strLocked.GetString()) + "; nothing copied");
        return result;
    }
    return CopySideDefaults(session, side, request.kind, request.nNo, request.bOverwrite);
}

}  // namespace kw53host::ops
