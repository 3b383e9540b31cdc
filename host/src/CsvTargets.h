// What the CSV export and import share: which program file the request
// names (FILENO, or the file list dialog answered by a pick), the answer to
// the file list, and why a library call gave 0.
#pragma once

#include <memory>
#include <string>

#include "DialogAnswers.h"
#include "HostStore.h"
#include "platform/cstring.h"

namespace kw53host {

// Which program file: FILENO, or the file list answered by --pick.
struct FileTarget {
    int nFileNo = -1;  // -1: the file list asks
    int nPick = 0;     // 0: no --pick
    bool bOes = false;

    // The number the command will work on, once known; -1.
    int Known() const { return nFileNo > 0 ? nFileNo : nPick > 0 ? nPick : -1; }
};

// The file list dialog (pszMode "export" or "import") is answered with
// --pick, through the session's user; without it, it has no answer and
// the command line's driver cancels it with a line.
void AnswerFileList(const ops::OpSession& session, const FileTarget& target, const char* pszMode,
                    const std::shared_ptr<DialogNote>& pNote);

// Why the library gave 0: its own reason, else what an answer met, else
// that the file list had no answer.
std::string WhyNotDone(const ops::OpSession& session, const CString& libraryWhy, const FileTarget& target,
                       const DialogNote& list, const DialogNote& file, const DialogNote& range = DialogNote());

// The side's MAINTE path of program file fileNo.
std::string MaintePath(const StoreSide& side, int fileNo);

}  // namespace kw53host
