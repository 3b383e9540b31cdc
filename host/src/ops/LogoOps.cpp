/*
 * Copies a model's logo set between the store's LOGO folder and a folder of the user's, then
 * checks the outcome file by file. The names come from the model's definition, and the targets'
 * bytes are noted before the library runs. One library call does the whole copy; its answer is not
 * taken as proof, so on success source and target are compared, and on failure the targets are
 * compared with what was noted. The thermal POP logo is known only by being last in the list, so
 * the order of the list must be kept.
 */
#include "ops/LogoOps.h"

#include "ArchiveSupport.h"
#include "FileReasons.h"
#include "HostStore.h"
#include "HostText.h"
#include "KW53crp/CKW53cmnCrp.h"
#include "KW53ini/CKW53iniFILEINF.h"
#include "KW53rdl/CBasePath.h"
#include "platform/filesystem.h"
#include "platform/wholefile.h"

namespace kw53host::ops {
namespace {

struct Logo {
    std::string strName;
    std::string strBefore;  // the target's bytes before the call
    // Kept apart from strBefore, since an empty file and a missing one would both leave no bytes.
    bool bExisted = false;
};

// The model's logo set by file name, the thermal POP logo last. False with
// the failure when the definition cannot be read or a logo number is
// broken.
bool LogoSet(const OpSession& session, const StoreSide& side, std::vector<Logo>* pLogos, OpResult* pResult) {
    // The definition is looked up by model name and store number, and every use of it has to wait
    // for the IsLoaded check.
    CKW53iniFILEINF inf(side.model.szModelName, side.nStoreNo, 0);
    if (!inf.IsLoaded()) {
        pResult->Fail(side.Name() + ": the definition of model " + side.model.szModelName +
                      " cannot be read: " + LibText(session, inf.GetErrorText()));
        return false;
    }
    SideLocation location(side, true);
    for (int i = 0; i < inf.GetLogoFilesValueCount(); ++i) {
        int logoNo = 0;
        // Logo numbers start at 1. One bad entry gives up the whole set, because a shortened list
        // would make another logo the last one and so the thermal POP logo.
        if (!inf.GetLogoFilesValueFromIndex(i, &logoNo) || logoNo < 1) {
            pResult->Fail(side.Name() + ": model " + side.model.szModelName + " lists a broken logo number");
            return false;
        }
        char name[KW53_PATH_BUFFER] = {};
        location.Get().CreateLogoBinFileName(logoNo, name, 1, 0);
        pLogos->push_back(Logo{name, std::string(), false});
    }
    return true;
}

// False with the failure when folder is not a folder.
bool IsTargetFolder(const std::string& folder, OpResult* pResult) {
    // Runs for a read as well, where the folder is the source. Stat can succeed on a plain file,
    // which leaves e at 0 and gives the reason "not a folder".
    plat::FileStat st;
    const DWORD e = plat::CurrentFileSystem().Stat(folder.c_str(), &st);
    if (e == ERROR_SUCCESS && st.bDirectory) return true;
    pResult->Fail(folder + ": " + (e ? plat::DescribeError(e) : std::string("not a folder")) + "; nothing copied");
    return false;
}

void NoteTargets(const std::string& folder, std::vector<Logo>& logos) {
    // Has to run before the library call, since these bytes are all that TargetsAfterFailure can
    // compare with.
    for (Logo& logo : logos) logo.bExisted = ReadRegularFile(folder + "/" + logo.strName, &logo.strBefore).IsOk();
}

// Whether target now holds the bytes of source.
bool Copied(const std::string& source, const std::string& target) {
    std::string from;
    std::string to;
    // A file that cannot be read on either side counts as not copied, so two missing files never
    // pass as equal.
    return ReadRegularFile(source, &from) && ReadRegularFile(target, &to) && from == to;
}

// The set is copied whole or not at all: after a failure, whether every
// target is as it was.
std::string TargetsAfterFailure(const std::string& folder, const std::vector<Logo>& logos) {
    std::string changed;
    for (const Logo& logo : logos) {
        std::string now;
        const bool bThere = ReadRegularFile(folder + "/" + logo.strName, &now).IsOk();
        // A logo that appeared, vanished or holds other bytes counts as changed. With A and C
        // changed out of A, B and C, the text ends in "changed nonetheless: A, C".
        if (bThere != logo.bExisted || now != logo.strBefore) changed += (changed.empty() ? "" : ", ") + logo.strName;
    }
    return changed.empty() ? "no logo in " + folder + " was changed" : "changed nonetheless: " + changed;
}

}  // namespace

LogoCopyResult CopyLogoSet(const OpSession& session, const LogoCopyRequest& request) {
    LogoCopyResult result;
    const std::string& folder = request.strFolder;
    StoreSide side;
    if (plat::Status s = LookUpSide(session, request.nStoreNo, false, &side); !s) {
        result.Fail(s.GetWhy());
        return result;
    }
    result.strSide = side.Name();
    std::vector<Logo> logos;
    // Both checks come before anything is written, and a failure in either returns with
    // result.logos still empty.
    if (!LogoSet(session, side, &logos, &result) || !IsTargetFolder(folder, &result)) return result;
    const bool bSave = request.bSave;
    // Leaving the thermal POP logo out applies to a save only; on a read the request's flag is
    // dropped here.
    const bool bNoThermalPop = bSave && request.bNoThermalPop;
    const std::string logoFolder = SideFolder(side, "LOGO");
    const std::string& from = bSave ? logoFolder : folder;
    const std::string& to = bSave ? folder : logoFolder;
    NoteTargets(to, logos);
    // LookUpSide takes other stores too, but the copy is made for the active one only. Refuse
    // marks the request itself as bad, which Fail would not do.
    if (const std::string why = WhyNotActiveStore(side.nStoreNo); !why.empty()) {
        result.Refuse(why);
        return result;
    }
    CKW53cmnCrp crp;
    int copied = 0;
    if (bSave) {
        // The save's one question is whether the thermal POP logo left out
        // may be deleted from the folder.
        DestroyingQuestions deleting(session);
        // The second argument is 0 to leave the thermal POP logo out and 1 to take it along. The
        // guard above lives only for this block, so questions asked later are not covered by it.
        copied = crp.SaveLogoFile(CString(folder.c_str()), bNoThermalPop ? 0 : 1);
    } else {
        copied = crp.ReadLogoFile(CString(folder.c_str()));
    }
    const bool bKeptByAnswer = session.m_pUser && session.m_pUser->DestroyingAnswer() == OpUser::Answer::No;
    const char* done = bSave ? "saved" : "read";
    if (copied != 1) {
        const std::string libWhy = LibText(session, crp.GetErrorText().GetString());
        result.Fail(side.Name() + ": logos not " + done + ": " +
                    (libWhy.empty() ? "the library gives no reason" : libWhy) + "; " + TargetsAfterFailure(to, logos));
        return result;
    }
    for (std::size_t i = 0; i < logos.size(); ++i) {
        const Logo& logo = logos[i];
        const std::string source = from + "/" + logo.strName;
        const std::string target = to + "/" + logo.strName;
        const bool bPop = i + 1 == logos.size();
        LogoFile file{logo.strName, LogoState::Copied, LeftOutPop::NotThere};
        if (bPop && bNoThermalPop) {
            file.state = LogoState::LeftOut;
            // Tested in this order: not there before the call, gone now, kept because the answer
            // was No, and last still there without a No.
            file.leftOut = !logo.bExisted          ? LeftOutPop::NotThere
                           : FileSize(target) < 0 ? LeftOutPop::Deleted
                           : bKeptByAnswer        ? LeftOutPop::KeptByAnswer
                                                  : LeftOutPop::Kept;
        } else if (bPop && !bSave && !ReadRegularFile(source)) {
            // Only the last logo may be missing from the user's folder on a read; any other one
            // missing falls through to the comparison and fails.
            file.state = LogoState::NotInFolder;
        } else if (!Copied(source, target)) {
            file.state = LogoState::Failed;
            result.Fail(side.Name() + ": " + logo.strName + ": not " + done + ": the library reported the set " + done +
                        ", but " + target + " does not hold " + source);
        }
        result.logos.push_back(file);
    }
    return result;
}

}  // namespace kw53host::ops
