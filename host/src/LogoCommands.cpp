// kw53 logo save|read: the register side's logo set between its LOGO folder
// and a folder of the user's.
//
// The library copies the set whole or not at all and answers 1 or 0; the
// host compares every logo afterwards and tells per file what happened: a
// logo counts as saved (read) only when the target holds the source's
// bytes, and after a failure it checks that the targets are as they were.
#include <ostream>
#include <string>
#include <vector>

#include "ArchiveSupport.h"
#include "FileReasons.h"
#include "HostCommands.h"
#include "HostDriver.h"
#include "HostStore.h"
#include "HostText.h"
#include "KW53crp/CKW53cmnCrp.h"
#include "KW53ini/CKW53iniFILEINF.h"
#include "KW53rdl/CBasePath.h"
#include "platform/filesystem.h"
#include "platform/wholefile.h"

namespace kw53host {
namespace {

struct Logo {
    std::string strName;
    std::string strBefore;  // the target's bytes before the call
    bool bExisted = false;
};

// The model's logo set by file name, the thermal POP logo last. False with
// the failure told when the definition cannot be read or a logo number is
// broken.
bool LogoSet(const HostContext& ctx, const StoreSide& side, std::vector<Logo>* pLogos) {
    CKW53iniFILEINF inf(side.model.szModelName, side.nStoreNo, 0);
    if (!inf.IsLoaded()) {
        PrintFailure(ctx, side.Name() + ": the definition of model " + side.model.szModelName +
                              " cannot be read: " + LibText(ctx, inf.GetErrorText()));
        return false;
    }
    SideLocation location(side, true);
    for (int i = 0; i < inf.GetLogoFilesValueCount(); ++i) {
        int logoNo = 0;
        if (!inf.GetLogoFilesValueFromIndex(i, &logoNo) || logoNo < 1) {
            PrintFailure(ctx, side.Name() + ": model " + side.model.szModelName + " lists a broken logo number");
            return false;
        }
        char name[KW53_PATH_BUFFER] = {};
        location.Get().CreateLogoBinFileName(logoNo, name, 1, 0);
        pLogos->push_back(Logo{name, std::string(), false});
    }
    return true;
}

// False with the failure told when folder is not a folder.
bool IsFolder(const HostContext& ctx, const std::string& folder) {
    plat::FileStat st;
    const DWORD e = plat::CurrentFileSystem().Stat(folder.c_str(), &st);
    if (e == ERROR_SUCCESS && st.bDirectory) return true;
    PrintFailure(ctx, folder + ": " + (e ? plat::DescribeError(e) : std::string("not a folder")) + "; nothing copied");
    return false;
}

void NoteTargets(const std::string& folder, std::vector<Logo>& logos) {
    for (Logo& logo : logos) logo.bExisted = WhyUnreadable(folder + "/" + logo.strName, &logo.strBefore).empty();
}

// Whether target now holds the bytes of source.
bool Copied(const std::string& source, const std::string& target) {
    std::string from;
    std::string to;
    return WhyUnreadable(source, &from).empty() && WhyUnreadable(target, &to).empty() && from == to;
}

// The set is copied whole or not at all: after a failure, whether every
// target is as it was.
std::string TargetsAfterFailure(const std::string& folder, const std::vector<Logo>& logos) {
    std::string changed;
    for (const Logo& logo : logos) {
        std::string now;
        const bool bThere = WhyUnreadable(folder + "/" + logo.strName, &now).empty();
        if (bThere != logo.bExisted || now != logo.strBefore) changed += (changed.empty() ? "" : ", ") + logo.strName;
    }
    return changed.empty() ? "no logo in " + folder + " was changed" : "changed nonetheless: " + changed;
}

// Runs one copy of the set (bSave: LOGO to folder, else folder to LOGO) and
// tells per logo what it did.
int CopyLogoSet(HostContext& ctx, CommandArgs& args, bool bSave) {
    const bool bNoThermalPop = bSave && TakeFlag(args, "--no-thermal-pop");
    const int storeNo = TakeStoreNo(args);
    const CommandArgs words = TakeWords(args);
    if (words.size() != 1) throw UsageError{std::string(bSave ? "logo save" : "logo read") + " needs one folder"};
    const std::string& folder = words[0];
    StoreSide side;
    ActiveStoreScope scope(ctx);
    std::vector<Logo> logos;
    if (!FindStoreSide(ctx, storeNo, false, &side) || !LogoSet(ctx, side, &logos) || !IsFolder(ctx, folder)) {
        return kExitFailure;
    }
    const std::string logoFolder = SideFolder(side, "LOGO");
    const std::string& from = bSave ? logoFolder : folder;
    const std::string& to = bSave ? folder : logoFolder;
    NoteTargets(to, logos);
    if (!scope.Use(side.nStoreNo)) return kExitFailure;
    CKW53cmnCrp crp;
    int result = 0;
    if (bSave) {
        // The save's one question is whether the thermal POP logo left out
        // may be deleted from the folder.
        plat::AnsweringDriver::DestroyingQuestions deleting(*ctx.m_pDriver);
        result = crp.SaveLogoFile(CString(folder.c_str()), bNoThermalPop ? 0 : 1);
    } else {
        result = crp.ReadLogoFile(CString(folder.c_str()));
    }
    const bool bKeptByAnswer = ctx.m_pDriver->GetDestroyingAnswer() == plat::AnsweringDriver::Answer::No;
    bool bAll = true;
    const char* done = bSave ? "saved" : "read";
    if (result != 1) {
        const std::string why = LibText(ctx, crp.GetLastError().GetString());
        return PrintFailure(ctx, side.Name() + ": logos not " + done + ": " +
                                     (why.empty() ? "the library gives no reason" : why) + "; " +
                                     TargetsAfterFailure(to, logos));
    }
    for (std::size_t i = 0; i < logos.size(); ++i) {
        const Logo& logo = logos[i];
        const std::string source = from + "/" + logo.strName;
        const std::string target = to + "/" + logo.strName;
        const bool bPop = i + 1 == logos.size();
        std::string line;
        if (bPop && bNoThermalPop) {
            line = std::string("left out (the thermal POP logo)") +
                   (!logo.bExisted           ? ""
                    : FileSize(target) < 0   ? "; the one in the folder was deleted"
                    : bKeptByAnswer          ? "; the one in the folder is kept: the answer to the delete question is "
                                               "No (--yes deletes it)"
                                             : "; the one in the folder is kept");
        } else if (bPop && !bSave && !WhyUnreadable(source).empty()) {
            line = "not in the folder; the thermal POP logo may be left out";
        } else if (Copied(source, target)) {
            line = done;
        } else {
            PrintFailure(ctx, side.Name() + ": " + logo.strName + ": not " + done + ": the library reported the set " +
                                  done + ", but " + target + " does not hold " + source);
            bAll = false;
            continue;
        }
        *ctx.m_pOut << "  " << logo.strName << ": " << line << "\n";
    }
    return bAll ? kExitSuccess : kExitFailure;
}

int LogoSave(HostContext& ctx, CommandArgs& args) {
    return CopyLogoSet(ctx, args, true);
}

int LogoRead(HostContext& ctx, CommandArgs& args) {
    return CopyLogoSet(ctx, args, false);
}

int RunLogo(HostContext& ctx, const CommandArgs& argsIn) {
    CommandArgs args(argsIn);
    const char* usage = "logo needs save DIR or read DIR";
    if (args.empty() || args.front() == "--") throw UsageError{usage};
    const std::string verb = args.front();
    args.erase(args.begin());
    ctx.m_strCommand = "logo " + verb;
    if (verb == "save") return LogoSave(ctx, args);
    if (verb == "read") return LogoRead(ctx, args);
    throw UsageError{std::string(usage) + ", not " + verb};
}

KW53_HOST_COMMAND(HostCommand{
    "logo", "save DIR [--no-thermal-pop] | read DIR [--store NO]",
    "copy the store's logo set to a folder, or from a folder into the store",
    "logo save DIR: copies every logo of the model's logo set from the\n"
    "  register side's LOGO folder into the folder DIR, which must exist.\n"
    "  --no-thermal-pop leaves the last logo (the thermal POP logo) out; one\n"
    "  in DIR already is deleted after the question: --yes deletes it, --no\n"
    "  keeps it; with neither it is asked on a terminal (y/N) and kept\n"
    "  without one.\n"
    "logo read DIR: copies the logo set from DIR into the LOGO folder; a\n"
    "  missing thermal POP logo is only warned about.\n"
    "The set is copied whole or not at all; each logo gets one line. Fails (1)\n"
    "when the set is not copied, with the reason. It works on the active\n"
    "store; --store NO may only name it (kw53 store use NO chooses another).\n",
    RunLogo});

}  // namespace
}  // namespace kw53host
