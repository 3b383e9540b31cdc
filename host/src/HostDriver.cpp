/*
 * Stands in for the user when the libraries show a message, ask a question or open a file dialog,
 * and writes what happens to the context's error stream. The constructor hands the base class
 * callbacks that use m_ctx, so the context must outlive the driver. FileDialog lets the base class
 * answer until AnswerFileDialogAs has stored a choice; from then on AnswerWithChoice decides. Its
 * outcome goes two ways: to the library through answer and the return value, and to the command
 * through the shared DialogNote.
 */
#include "HostDriver.h"

#include <unistd.h>

#include <iostream>
#include <memory>
#include <ostream>
#include <string>

#include "FileReasons.h"
#include "HostText.h"
#include "ProgressLine.h"
#include "platform/filedialog.h"
#include "platform/filesystem.h"
#include "platform/msgbox.h"

namespace kw53host {

HostDriver::HostDriver(HostContext& ctx) : m_ctx(ctx) {
    using Given = kw53host::Answer;
    using Taken = plat::AnsweringDriver::Answer;
    SetAnswer(ctx.m_answer == Given::Yes ? Taken::Yes : ctx.m_answer == Given::No ? Taken::No : Taken::Default);
    // Captions and texts of message boxes come from the libraries.
    SetOutput([this](const CString& line) {
        // The progress line sits on the same stream without a finished line, so it is cleared
        // first; otherwise the message would run on behind it.
        if (m_ctx.m_pProgress) m_ctx.m_pProgress->Clear();
        *m_ctx.m_pErr << LibText(m_ctx, line.GetString()) << "\n";
    });
    // A question that would replace or delete a file is asked only where
    // somebody can answer it: the run's error stream and standard input are
    // both terminals.
    SetTerminal([this] { return m_ctx.m_bErrIsTerminal && isatty(STDIN_FILENO) == 1; },
                [](std::string& line) { return static_cast<bool>(std::getline(std::cin, line)); });
    // A prompt ends without a newline and its answer is read from the same terminal, so it is
    // flushed to be visible before the read blocks.
    SetPrompt([this](const CString& text) {
        if (m_ctx.m_pProgress) m_ctx.m_pProgress->Clear();
        *m_ctx.m_pErr << LibText(m_ctx, text.GetString()) << std::flush;
    });
}

void HostDriver::ShowHelp(const plat::HelpRequest& request) {
    *m_ctx.m_pErr << "help: the manual is "
                  << (request.strHelpFile.IsEmpty() ? "not installed" : request.strHelpFile.GetString()) << "\n";
}

void HostDriver::AnswerFileDialogOnce(const std::string& path) {
    // The flag is shared because the lambda cannot change its own captures and may be copied:
    // whichever copy runs, the one answer is spent for all of them.
    auto pAnswered = std::make_shared<bool>(false);
    SetFileDialogAnswer([path, pAnswered](const plat::FileDialogRequest&, CString& strPath) -> BOOL {
        if (*pAnswered) return FALSE;
        *pAnswered = true;
        strPath = path.c_str();
        return TRUE;
    });
}

void HostDriver::AnswerFileDialogAs(const std::string& given, const std::string& fallbackName,
                                    std::shared_ptr<DialogNote> pNote) {
    // A new choice starts unused, so a second call allows one more dialog. pNote must not be null,
    // because AnswerWithChoice dereferences it unchecked.
    m_pChoice = std::make_unique<FileChoice>();
    m_pChoice->strGiven = given;
    m_pChoice->strFallbackName = fallbackName;
    m_pChoice->pNote = std::move(pNote);
}

BOOL HostDriver::FileDialog(const plat::FileDialogRequest& request, plat::FileDialogAnswer& answer) {
    if (!m_pChoice) return plat::AnsweringDriver::FileDialog(request, answer);
    return AnswerWithChoice(request, answer);
}

void HostDriver::PrintLine(const std::string& line) {
    if (m_ctx.m_pProgress) m_ctx.m_pProgress->Clear();
    *m_ctx.m_pErr << line << "\n";
}

namespace {

// The last component of a path, after the last / or \.
std::string LastComponent(const std::string& path) {
    const std::size_t sep = path.find_last_of("/\\");
    return sep == std::string::npos ? path : path.substr(sep + 1);
}

// "a.txt" gives ".", "/a.txt" gives "/", and "/d/a.txt" gives "/d", so the result can be tested as
// a folder in each case.
std::string FolderOf(const std::string& path) {
    const std::size_t sep = path.find_last_of("/\\");
    if (sep == std::string::npos) return ".";
    return sep == 0 ? "/" : path.substr(0, sep);
}

// The dialog's proposal: its initial folder and name.
std::string Proposal(const plat::FileDialogRequest& request, const std::string& fallbackName) {
    std::string name = request.strFileName.GetString();
    if (name.empty()) name = fallbackName;
    std::string folder = request.strInitialDir.GetString();
    // Without a name the result is empty even if a folder is known, and AnswerWithChoice takes
    // that as a refusal. Folder "/d" and name "a.txt" give "/d/a.txt"; "/d/" gives the same,
    // without a doubled separator.
    if (folder.empty() || name.empty()) return name;
    const char last = folder.back();
    return last == '/' || last == '\\' ? folder + name : folder + "/" + name;
}

// A dialog returns a full path: a relative one is taken in the current folder.
std::string FullPath(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    std::string cwd;
    if (plat::CurrentFileSystem().GetCurrentDir(&cwd) != ERROR_SUCCESS || cwd.empty()) return path;
    return cwd.back() == '/' ? cwd + path : cwd + "/" + path;
}

}  // namespace

BOOL HostDriver::AnswerWithChoice(const plat::FileDialogRequest& request, plat::FileDialogAnswer& answer) {
    FileChoice& choice = *m_pChoice;
    DialogNote& note = *choice.pNote;
    const std::string kind = request.bOpenFileDialog ? "open file" : "save file";
    // Set before anything can be refused, so the caller can tell a cancelled dialog from one that
    // never came.
    note.bShown = true;
    if (choice.bUsed) {
        PrintLine(kind + ": no file was given; cancelled");
        return FALSE;
    }
    // Spent before the checks, so a refused path is not tried again if the library reopens the
    // dialog.
    choice.bUsed = true;
    const std::string proposal = choice.strGiven.empty() ? Proposal(request, choice.strFallbackName) : choice.strGiven;
    if (proposal.empty()) {
        note.strRefusal = "the dialog proposes no file name: give --file PATH";
        PrintLine(kind + ": no file was given; cancelled");
        return FALSE;
    }
    const std::string path = FullPath(proposal);
    // As the dialog adds it before it returns.
    std::string full = path;
    // With extension "txt", "/w/list" becomes "/w/list.txt" and "/w/list.dat" stays. Only the last
    // component is searched, so the dot in "/w.d/list" does not count as an extension.
    if (!request.strDefExt.IsEmpty() && LastComponent(path).find('.') == std::string::npos) {
        full += std::string(".") + request.strDefExt.GetString();
        // The open dialog takes the name as typed when only that file exists.
        if (request.bOpenFileDialog && !IsFile(full) && IsFile(path)) full = path;
    }
    std::string refusal;
    // One branch at most applies. A file that must exist needs no separate folder check, and the
    // overwrite question is reached only when no folder is required or the folder is there, so
    // nobody is asked about a path that would be refused anyway.
    if ((request.dwFlags & OFN_FILEMUSTEXIST) != 0) {
        if (plat::Status s = ReadRegularFile(full); !s) refusal = full + ": " + s.GetWhy();
    } else if ((request.dwFlags & OFN_PATHMUSTEXIST) != 0 && !IsFolder(FolderOf(full))) {
        refusal = full + ": there is no folder " + FolderOf(full);
    } else if ((request.dwFlags & OFN_OVERWRITEPROMPT) != 0 && IsFile(full)) {
        if (!AskToReplace(full.c_str())) {
            refusal = full + ": the file exists, and the answer to the overwrite question is No";
        }
    }
    if (!refusal.empty()) {
        note.strRefusal = refusal;
        PrintLine(kind + ": " + refusal + "; cancelled");
        return FALSE;
    }
    // The two results differ when an extension was added: for "/w/list" and "txt" the note holds
    // "/w/list.txt", while the library and the printed line get "/w/list".
    note.strPath = full;
    PrintLine(kind + ": " + path);
    answer.strPath = path.c_str();
    return TRUE;
}

}  // namespace kw53host
