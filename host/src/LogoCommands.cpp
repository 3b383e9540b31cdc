// kw53 logo save|read: the command line of the copy of the register
// side's logo set between its LOGO folder and a folder of the user's
// (ops/LogoOps.h).
#include <ostream>
#include <string>
#include <vector>

#include "HostCommands.h"
#include "HostStore.h"
#include "ops/LogoOps.h"

namespace kw53host {
namespace {

// Builds the text after the logo's name. Copied takes the caller's word ("saved" or "read"), while
// LeftOut leaves the first switch and goes on to the second, which adds what became of an older
// file in the folder. Failed has no text: CopyLogoSet skips such a logo before it would call this.
std::string LogoLine(const ops::LogoFile& logo, const char* pszDone) {
    switch (logo.state) {
    case ops::LogoState::Copied: return pszDone;
    case ops::LogoState::NotInFolder: return "not in the folder; the thermal POP logo may be left out";
    case ops::LogoState::LeftOut: break;
    case ops::LogoState::Failed: return std::string();
    }
    const char* what = "";
    switch (logo.leftOut) {
    // With no older file in the folder the suffix stays empty and the line ends after "(the
    // thermal POP logo)".
    case ops::LeftOutPop::NotThere: break;
    case ops::LeftOutPop::Deleted: what = "; the one in the folder was deleted"; break;
    // Told apart from Kept so that the line can name the option that would have deleted the file.
    case ops::LeftOutPop::KeptByAnswer:
        what = "; the one in the folder is kept: the answer to the delete question is No (--yes deletes it)";
        break;
    case ops::LeftOutPop::Kept: what = "; the one in the folder is kept"; break;
    }
    return std::string("left out (the thermal POP logo)") + what;
}

// Runs one copy of the set and prints per logo what it did.
int CopyLogoSet(HostContext& ctx, CommandArgs& args, bool bSave) {
    ops::LogoCopyRequest request;
    request.bSave = bSave;
    // The flag is looked for when saving; on a read the && stops before TakeFlag, so bNoThermalPop
    // is false and the word stays among the arguments.
    request.bNoThermalPop = bSave && TakeFlag(args, "--no-thermal-pop");
    request.nStoreNo = TakeStoreNo(args);
    // The folder comes after the flag and the store number have been taken, and the error text
    // names the verb in use.
    request.strFolder = TakeWord(args, std::string(bSave ? "logo save" : "logo read") + " needs one folder");
    const ops::LogoCopyResult result = ops::CopyLogoSet(ctx, request);
    for (const ops::LogoFile& logo : result.logos) {
        // A failed logo gets no line here; the reasons come from PrintFailures after the loop. The
        // other logos are still listed, even when the result as a whole is a failure.
        if (logo.state == ops::LogoState::Failed) continue;
        *ctx.m_pOut << "  " << logo.strName << ": " << LogoLine(logo, bSave ? "saved" : "read") << "\n";
    }
    // Supplies the exit code for success and failure alike, so it runs even when every logo was
    // copied.
    return PrintFailures(ctx, result);
}

int LogoSave(HostContext& ctx, CommandArgs& args) {
    return CopyLogoSet(ctx, args, true);
}

int LogoRead(HostContext& ctx, CommandArgs& args) {
    return CopyLogoSet(ctx, args, false);
}

KW53_HOST_VERB(HostVerb{"logo", "save", LogoSave});
KW53_HOST_VERB(HostVerb{"logo", "read", LogoRead});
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
    RunVerb("logo needs save DIR or read DIR")});

}  // namespace
}  // namespace kw53host
