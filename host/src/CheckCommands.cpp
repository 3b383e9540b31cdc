// kw53 diff and kw53 pgm info: the check before one program file is read
// over another, and what the program file reader finds in a file.
#include <memory>
#include <ostream>
#include <string>

#include "HostCommands.h"
#include "HostStore.h"
#include "HostText.h"
#include "PgmFileCheck.h"
#include "KW53ini/CKW53iniFILEINF.h"
#include "KW53ini/CKW53iniOesFILEINF.h"
#include "KW53ini/CKW53iniOesPGMFILES.h"
#include "KW53ini/CKW53iniPGMFILES.h"

namespace kw53host {
namespace {

// The direction, said the same way in the help, the README and the output.
std::string ReadOver(const std::string& second, const std::string& first, bool bMay) {
    return second + (bMay ? " may" : " may not") + " be read over " + first;
}

// The file must have been read before, because the buffer and its size come from the reader. Text
// without a CR LF is returned whole, as the search then gives npos and substr takes everything.
std::string FirstLine(const CKW53txtPgmFileRW& file) {
    const std::string text(file.m_pBuffer, file.m_nFileSize);
    return text.substr(0, text.find("\r\n"));
}

// Why the library refused: the one refusal it makes is a data file whose
// store file is smaller than the file to read.
std::string WhyRefused(const StoreSide& side, int fileNo, const CKW53txtPgmFileRW& first,
                       const CKW53txtPgmFileRW& second) {
    // Register and order entry have their own definition classes; the shared base lets the
    // question below be asked once for both.
    std::unique_ptr<CKW53iniRegOesFILEINF> inf;
    if (side.bOes) inf = std::make_unique<CKW53iniOesFILEINF>(side.model.szModelName, side.nStoreNo, 1);
    else inf = std::make_unique<CKW53iniFILEINF>(side.model.szModelName, side.nStoreNo, 0);
    // The reason is worked out again here, since the compare call is used only as a yes or no.
    // With a store file of 100 bytes and 120 bytes to read, a data file gets the size message; at
    // equal sizes the general text below is given.
    if (inf->IsDataFile(fileNo) == 1 && first.m_nFileSize < second.m_nFileSize) {
        return "file " + std::to_string(fileNo) + " is a data file, and the file to read is larger (" +
               std::to_string(second.m_nFileSize) + " bytes) than the store's (" + std::to_string(first.m_nFileSize) +
               " bytes)";
    }
    return "the compare check refused it";
}

// False (with the failure told) when the model has no program file fileNo.
bool ModelHasFile(const HostContext& ctx, const StoreSide& side, int fileNo) {
    std::unique_ptr<CKW53iniRegOesPGMFILES> list;
    if (side.bOes) list = std::make_unique<CKW53iniOesPGMFILES>(side.model.szModelName, side.nStoreNo, 1);
    else list = std::make_unique<CKW53iniPGMFILES>(side.model.szModelName, side.nStoreNo, 0);
    const std::string model(side.model.szModelName);
    // A definition that did not load is told apart from a missing number, so the user is not told
    // that the model lacks the file when nobody could look.
    if (!list->IsLoaded()) {
        PrintFailure(ctx, side.Name() + ": the definition of model " + model +
                              " cannot be read: " + LibText(ctx, list->GetErrorText()));
        return false;
    }
    // The title only gives the lookup a place to write; the return value alone decides.
    char title[257] = {};
    if (list->GetValueFromFileNo(fileNo, title)) return true;
    PrintFailure(ctx, side.Name() + ": model " + model + " has no program file " + std::to_string(fileNo));
    return false;
}

// The usage is checked first, then the store side and file number, then both files, and only then
// is the library asked. Each step relies on the one before: the model check needs the side that
// FindStoreSide fills in, and the first-line comparison needs both files read.
int RunDiff(HostContext& ctx, const CommandArgs& argsIn) {
    CommandArgs args(argsIn);
    const bool oes = TakeFlag(args, "--oes");
    const int storeNo = TakeStoreNo(args);
    CommandArgs words = TakeWords(args);
    if (words.size() != 3) throw UsageError{"diff needs FILENO FIRST SECOND"};
    const int fileNo = ParseNumber(words[0], "file number", 1, kMaxFileNo);
    // These copies are not const, so that data() further down hands the library writable
    // characters.
    std::string first = words[1];
    std::string second = words[2];
    StoreSide side;
    if (!FindStoreSide(ctx, storeNo, oes, &side) || !ModelHasFile(ctx, side, fileNo)) return kExitFailure;

    // Both must be program files, by the verdict pgm info gives.
    CKW53txtPgmFileRW firstFile(first.c_str());
    CKW53txtPgmFileRW secondFile(second.c_str());
    std::string why;
    bool readable = true;
    // The loop does not stop at the first bad file, so when both are unreadable one run reports
    // both.
    for (auto [path, file] : {std::pair{&first, &firstFile}, std::pair{&second, &secondFile}}) {
        if (!ReadProgramFile(*path, *file, &why)) {
            PrintFailure(ctx, *path + ": " + why);
            readable = false;
        }
    }
    if (!readable) return kExitFailure;

    // The first lines are compared without regard to case, so a difference in capitals alone is no
    // difference. The result is kept because it is needed after the library's check, both for the
    // refusal under No and for the note in the output.
    const bool headersDiffer = CString(FirstLine(firstFile).c_str()).CompareNoCase(FirstLine(secondFile).c_str()) != 0;
    SideLocation location(side, true);
    // The order of the two paths matters: the store's file goes first and the file to read over it
    // second, the same order in which WhyRefused compares their sizes.
    if (!location.Get().DiffPgmFile(fileNo, first.data(), second.data(), "kw53")) {
        return PrintFailure(ctx, ReadOver(second, first, false) + ": " + WhyRefused(side, fileNo, firstFile, secondFile));
    }
    // The library only warns about different first lines; the answer No
    // makes the warning a refusal.
    if (headersDiffer && ctx.m_answer == Answer::No) {
        // Reached only when the library has accepted the pair. With another answer the command
        // succeeds and the difference is just noted in brackets.
        return PrintFailure(ctx, ReadOver(second, first, false) + ": their first lines differ, and the answer is No");
    }
    *ctx.m_pOut << ReadOver(second, first, true) << (headersDiffer ? " (their first lines differ)" : "") << "\n";
    return kExitSuccess;
}

int RunPgm(HostContext& ctx, const CommandArgs& argsIn) {
    CommandArgs args(argsIn);
    const CommandArgs words = TakeWords(args);
    if (words.size() != 2 || words[0] != "info") throw UsageError{"pgm needs info PATH"};
    ctx.m_strCommand = "pgm info";
    const std::string& path = words[1];
    CKW53txtPgmFileRW file(path.c_str());
    std::string why;
    // The layout is printed only after a successful read, so a refused file gives its reason and
    // no half-filled figures.
    if (!ReadProgramFile(path, file, &why)) return PrintFailure(ctx, path + ": " + why);
    *ctx.m_pOut << "file size       " << file.m_nFileSize << "\n"
                << "preamble lines  " << file.m_nPreambleLines << "\n"
                << "data offset     " << file.m_nDataOffset << "\n"
                << "record length   " << file.m_nRecordLength << "\n"
                << "record count    " << file.m_nRecordCount << "\n"
                << "field count     " << file.m_nFieldCount << "\n"
                << "number width    " << file.m_nNumberWidth << "\n";
    return kExitSuccess;
}

// The help text restates by hand what RunDiff checks and which exit code follows, so a change of
// rule there has to be made here too.
KW53_HOST_COMMAND(HostCommand{
    "diff", "FILENO FIRST SECOND [--oes] [--store NO]", "check that SECOND may be read over FIRST",
    "FIRST is the store's program file FILENO (1 to 999), SECOND the file to read\n"
    "over it. Prints \"SECOND may be read over FIRST\" (0), or fails (1) when\n"
    "either is not a readable program file (the verdict of pgm info), the model\n"
    "has no program file FILENO, or the check refuses: FILENO is a data file and\n"
    "SECOND is larger than FIRST. When the first lines of the two differ, a\n"
    "warning is shown; with --no that is a refusal too (1).\n",
    RunDiff});
KW53_HOST_COMMAND(HostCommand{
    "pgm", "info PATH", "show the layout the program file reader finds",
    "Prints the layout of the program file PATH. Fails (1) with the reason when\n"
    "PATH is missing, a folder, not a regular file (a FIFO, a device), cannot be\n"
    "read, or is not a program file (empty, no CR LF, lines that end in LF\n"
    "only, no record line, a file that ends inside its first record, a zero\n"
    "byte, a line longer than 1023 bytes).\n",
    RunPgm});

}  // namespace
}  // namespace kw53host
