/*
 * Copies a model's default program files or logos into a store side's folders and checks each copy
 * on disk instead of relying on the library's result alone. The two public functions differ in the
 * definition they read and in the CopyKind they fill with library calls; the Copier does the rest
 * for both. It settles the numbers, then checks the folders, then handles one number at a time, so
 * a failure on one file does not stop the next. The tally is shared by all these steps and is
 * returned even when a run ends early.
 */
#include "DefaultCopy.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "FileReasons.h"
#include "HostText.h"
#include "KW53ini/CKW53iniFILEINF.h"
#include "KW53ini/CKW53iniOesPGMFILES.h"
#include "KW53ini/CKW53iniPGMFILES.h"
#include "KW53rdl/CBasePath.h"
#include "platform/filesystem.h"

namespace kw53host {
namespace {

// What one kind of default (program files, logos) needs from the library.
struct CopyKind {
    const char* pszWhat;  // "program file", "logo"
    // The path functions write into a buffer of KW53_PATH_BUFFER characters supplied by CopyOne,
    // which takes an empty result as a path that did not fit.
    std::function<void(int, char*)> fnDefaultPath;
    std::function<void(int, char*)> fnTargetPath;
    // Takes the number and 1 or 0 for overwrite. A result of 1 is needed for success but is not
    // sufficient; CopyOne also compares the files.
    std::function<int(int, int)> fnCopy;  // the library's copy of one number
};

// Copies one side's defaults file by file and keeps the tally.
class Copier {
public:
    Copier(const HostContext& ctx, const StoreSide& side, bool bOverwrite, bool bListDone)
        : m_ctx(ctx), m_side(side), m_bOverwrite(bOverwrite), m_bListDone(bListDone) {}

    // Failures are printed even when bListDone is false, and each call counts as one failure.
    void Fail(const std::string& text) {
        PrintFailure(m_ctx, m_side.Name() + ": " + text);
        ++m_tally.nFailed;
    }
    // Only prints; the caller raises the matching counter, so the tally is right with the listing
    // off as well.
    void Done(const std::string& name, const std::string& what) {
        if (m_bListDone) *m_ctx.m_pOut << "  " << name << ": " << what << "\n";
    }

    // The numbers to copy: n alone, or the model's whole list. False (with
    // the failure told) when the definition cannot be read or does not list
    // n.
    bool Numbers(const CKW53iniRegOesBase& reader, const std::vector<int>& listed, int n, const char* pszWhat,
                 std::vector<int>* pNumbers);
    // Both folders must be there: a file path built on an empty folder would
    // name a file at the root.
    bool Folders(const char* pszFrom, const char* pszTo);
    void CopyOne(const CopyKind& kind, int n, bool bAskedByNumber);
    CopyTally m_tally;

private:
    // Context and side are held by reference and must outlive the Copier.
    const HostContext& m_ctx;
    const StoreSide& m_side;
    bool m_bOverwrite;
    bool m_bListDone;
};

bool Copier::Numbers(const CKW53iniRegOesBase& reader, const std::vector<int>& listed, int n, const char* pszWhat,
                     std::vector<int>* pNumbers) {
    const std::string model(m_side.model.szModelName);
    // Checked before the list is used: a definition that did not load could give an empty list,
    // and "all" would then pass as a run with nothing to do.
    if (!reader.IsLoaded()) {
        Fail("the definition of model " + model + " cannot be read: " + LibText(m_ctx, reader.GetErrorText()));
        return false;
    }
    if (n == kAllFiles) {
        *pNumbers = listed;
        return true;
    }
    // With 1, 2 and 5 listed, asking for 5 yields just 5, while asking for 3 is told as a failure
    // and nothing is copied.
    if (std::find(listed.begin(), listed.end(), n) == listed.end()) {
        Fail("no default of that number: model " + model + " has no " + pszWhat + " " + std::to_string(n));
        return false;
    }
    pNumbers->assign(1, n);
    return true;
}

bool Copier::Folders(const char* pszFrom, const char* pszTo) {
    if (*pszFrom && *pszTo) return true;
    Fail("the folder paths cannot be made: they would be longer than 260 characters");
    return false;
}

// Each call ends in exactly one outcome: copied, kept, no default or failed. The default is
// examined before the target, so an unreadable default is a failure even where an existing target
// would have been kept.
void Copier::CopyOne(const CopyKind& kind, int n, bool bAskedByNumber) {
    char source[KW53_PATH_BUFFER] = {};
    char target[KW53_PATH_BUFFER] = {};
    kind.fnDefaultPath(n, source);
    kind.fnTargetPath(n, target);
    if (!*source || !*target) {
        Fail(std::string(kind.pszWhat) + " " + std::to_string(n) + ": the path would be longer than 260 characters");
        return;
    }
    const std::string name = FileName(target);
    plat::FileSystem& fs = plat::CurrentFileSystem();
    plat::FileStat st;
    const DWORD sourceState = fs.Stat(source, &st);
    // Just these two codes mean that there is no default. Other errors fall through to the read
    // below, which reports the reason.
    if (sourceState == ERROR_FILE_NOT_FOUND || sourceState == ERROR_PATH_NOT_FOUND) {
        // A missing default is a failure if the user named the number, but an ordinary result when
        // the whole list is being worked through.
        if (bAskedByNumber) {
            Fail(name + ": no default of that number (" + source + " does not exist)");
        } else {
            Done(name, "no default file; nothing copied");
            ++m_tally.nNoDefault;
        }
        return;
    }
    std::string bytes;
    // The default's bytes are kept from before the copy, to be compared with what the target holds
    // afterwards.
    if (std::string why = WhyUnreadable(source, &bytes); !why.empty()) {
        Fail(name + ": not copied: " + source + ": " + why);
        return;
    }
    plat::FileStat before;
    const bool existed = fs.Stat(target, &before) == ERROR_SUCCESS;
    if (existed && !m_bOverwrite) {
        Done(name, "left as it is (it exists; --overwrite replaces it)");
        ++m_tally.nKept;
        return;
    }
    const int result = kind.fnCopy(n, m_bOverwrite ? 1 : 0);
    // A copy puts a new file in place, whose status change time differs from
    // the old one's: a target that already held the default's bytes must
    // not pass for copied when the copy silently failed.
    plat::FileStat now;
    // For a target that did not exist, being there now is enough. The old change time is compared
    // only if the first Stat succeeded, as "before" is not filled in otherwise.
    const bool replaced = fs.Stat(target, &now) == ERROR_SUCCESS && (!existed || now.nCtimeNs != before.nCtimeNs);
    std::string after;
    // All four must hold: the library answered 1, the target is new, it can be read, and its bytes
    // equal the default's. A result of 1 with a shortened target therefore ends as a failure.
    if (result == 1 && replaced && WhyUnreadable(target, &after).empty() && after == bytes) {
        Done(name, "copied");
        ++m_tally.nCopied;
        return;
    }
    Fail(name + ": not copied: " + WhyNotWritten(target, source));
}

}  // namespace

CopyTally CopyDefaultPgmFiles(const HostContext& ctx, const StoreSide& side, int fileNo, bool bOverwrite,
                              bool bListDone) {
    Copier copier(ctx, side, bOverwrite, bListDone);
    SideLocation location(side, false);
    CKW53txtRegOesPgmFile& loc = location.Get();
    std::unique_ptr<CKW53iniRegOesPGMFILES> list;
    // The side chooses the reader class and the matching last argument, 1 for order entry and 0
    // for the register.
    if (side.bOes) list = std::make_unique<CKW53iniOesPGMFILES>(side.model.szModelName, side.nStoreNo, 1);
    else list = std::make_unique<CKW53iniPGMFILES>(side.model.szModelName, side.nStoreNo, 0);
    std::vector<int> listed;
    for (int i = 0, n = 0; i < list->GetValueCount(); ++i) {
        // An entry the reader does not deliver is left out, so asking for that number is answered
        // as not listed.
        if (list->GetValueFromIndex(i, &n, nullptr)) listed.push_back(n);
    }
    std::vector<int> numbers;
    // The folders are checked only once the numbers are settled, so an early end leaves exactly
    // one failure in the tally.
    if (!copier.Numbers(*list, listed, fileNo, "program file", &numbers) ||
        !copier.Folders(loc.m_szDefaultPath, loc.m_szMaintePath)) {
        return copier.m_tally;
    }
    if (bListDone) *ctx.m_pOut << side.Name() << ": default program files into " << loc.m_szMaintePath << "\n";
    // The lambdas refer to loc, which belongs to location; the kind must not be used beyond this
    // function.
    const CopyKind kind{"program file",
                        [&](int n, char* p) { loc.CreateDefaultFullPath(n, p); },
                        [&](int n, char* p) { loc.CreateMainteFullPath(n, p); },
                        [&](int n, int overwrite) { return loc.CopyPgmFileDefaultToMainte(n, overwrite); }};
    for (int n : numbers) copier.CopyOne(kind, n, fileNo != kAllFiles);
    return copier.m_tally;
}

CopyTally CopyDefaultLogos(const HostContext& ctx, const StoreSide& side, int logoNo, bool bOverwrite,
                           bool bListDone) {
    Copier copier(ctx, side, bOverwrite, bListDone);
    SideLocation location(side, false);
    CKW53txtRegOesPgmFile& loc = location.Get();
    // The logo list is read with a fixed 0 for the side, while the folders come from the side
    // passed in, so callers should pass the register side.
    CKW53iniFILEINF inf(side.model.szModelName, side.nStoreNo, 0);
    std::vector<int> listed;
    for (int i = 0, n = 0; i < inf.GetLogoFilesValueCount(); ++i) {
        if (inf.GetLogoFilesValueFromIndex(i, &n)) listed.push_back(n);
    }
    std::vector<int> numbers;
    if (!copier.Numbers(inf, listed, logoNo, "logo", &numbers) ||
        !copier.Folders(loc.m_szDefaultLogoPath, loc.m_szLogoPath)) {
        return copier.m_tally;
    }
    if (bListDone) *ctx.m_pOut << side.Name() << ": default logos into " << loc.m_szLogoPath << "\n";
    const CopyKind kind{"logo",
                        [&](int n, char* p) { loc.CreateDefaultLogoFullPath(n, p); },
                        [&](int n, char* p) { loc.CreateLogoBinFileName(n, p, 1, 1); },
                        [&](int n, int overwrite) { return loc.CopyDefaultLogoToLogo(n, overwrite); }};
    // A number given by the user makes a missing default a failure; under kAllFiles it is only
    // counted.
    for (int n : numbers) copier.CopyOne(kind, n, logoNo != kAllFiles);
    return copier.m_tally;
}

}  // namespace kw53host
