// The answering driver.

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/answering_driver.h"
#include "platform/dialog.h"
#include "platform/filedialog.h"
#include "platform/filesystem.h"
#include "platform/msgbox.h"

namespace plat {

namespace {

// One line, whatever line breaks the text has.
CString OneLine(const CString& s) {
    CString r = s;
    // The pair goes first; otherwise "\r\n" would turn into two blanks instead of one.
    r.Replace("\r\n", " ");
    r.Replace('\n', ' ');
    r.Replace('\r', ' ');
    return r;
}

// Tells whether a box of this type has the button, so that no caller gets an answer its box could
// not have given.
BOOL Allows(UINT nType, int nAnswer) {
    std::vector<int> b = MessageBoxButtons(nType);
    return std::find(b.begin(), b.end(), nAnswer) != b.end();
}

// "y" or "yes" in any case, blanks around allowed.
bool IsYes(const std::string& line) {
    std::string word;
    for (char ch : line) {
        const unsigned char uch = static_cast<unsigned char>(ch);
        // " Yes " becomes "yes"; an empty line leaves an empty word, which is not a yes.
        if (!std::isspace(uch)) word += static_cast<char>(std::tolower(uch));
    }
    return word == "y" || word == "yes";
}

// fgets brings at most 255 characters at a time, so a longer line is put together over several
// rounds. A last line without a line break still counts as read; false means that the input ended
// before any character came. An empty line gives true and an empty string.
bool ReadStandardInputLine(std::string& line) {
    line.clear();
    char buffer[256];
    bool bRead = false;
    while (std::fgets(buffer, sizeof buffer, stdin)) {
        bRead = true;
        line += buffer;
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
            break;
        }
    }
    return bRead;
}

// The component after the last / or \.
CString FileNameOf(const CString& strPath) {
    // ReverseFind gives -1 when there is no such character, so a bare name starts at 0 and is
    // returned whole.
    const int nSlash = std::max(strPath.ReverseFind('/'), strPath.ReverseFind('\\'));
    return strPath.Mid(nSlash + 1);
}

bool IsExistingFile(const CString& strPath) {
    FileStat st;
    // A folder, or a path that Stat cannot read, counts as no existing file.
    return CurrentFileSystem().Stat(strPath.GetString(), &st) == ERROR_SUCCESS && !st.bDirectory;
}

}  // namespace

// Sets up the console defaults. A terminal is needed at both ends because questions go to stderr
// and replies come from stdin; with either one redirected nobody is asked.
AnsweringDriver::AnsweringDriver()
    : m_fnIsTerminal([] { return isatty(STDIN_FILENO) == 1 && isatty(STDERR_FILENO) == 1; }),
      m_fnReadLine(ReadStandardInputLine),
      m_fnPrompt([](const CString& s) {
          std::fputs(s.GetString(), stderr);
          std::fflush(stderr);
      }),
      m_fnOutput([](const CString& s) {
          std::fputs(s.GetString(), stderr);
          std::fputc('\n', stderr);
      }) {}

AnsweringDriver::~AnsweringDriver() = default;

// TRUE means the argument was one of the driver's own. When both options are given, the later one
// wins.
BOOL AnsweringDriver::ParseOption(const char* pszArg) {
    if (!pszArg) return FALSE;
    if (std::strcmp(pszArg, "--yes") == 0) {
        m_answer = Answer::Yes;
        return TRUE;
    }
    if (std::strcmp(pszArg, "--no") == 0) {
        m_answer = Answer::No;
        return TRUE;
    }
    return FALSE;
}

void AnsweringDriver::SetAnswer(Answer answer) {
    m_answer = answer;
}

// One answer is kept for each template: a second call replaces the first, and an empty function
// counts as no answer.
void AnsweringDriver::SetDialogAnswer(UINT nTemplateID, DialogAnswer fnAnswer) {
    m_dialogAnswers[nTemplateID] = std::move(fnAnswer);
}

void AnsweringDriver::SetFileDialogPath(const char* pszPath) {
    CString strPath = pszPath ? pszPath : "";
    // The path is captured by value, so the caller's string need not outlive this call. A null or
    // empty path makes the function return false, and the file dialog is cancelled.
    m_fnFileAnswer = [strPath](const FileDialogRequest&, CString& strOut) {
        strOut = strPath;
        return !strPath.IsEmpty();
    };
}

void AnsweringDriver::SetFileDialogAnswer(FileAnswer fnAnswer) {
    m_fnFileAnswer = std::move(fnAnswer);
}

void AnsweringDriver::SetOutput(std::function<void(const CString&)> fnOutput) {
    m_fnOutput = std::move(fnOutput);
}

void AnsweringDriver::Print(const CString& strLine) {
    if (m_fnOutput) m_fnOutput(strLine);
}

// A count rather than a flag, so that scopes can nest: the inner one's end leaves the outer one in
// force.
AnsweringDriver::DestroyingQuestions::DestroyingQuestions(AnsweringDriver& driver) : m_driver(driver) {
    ++m_driver.m_nDestroyingScopes;
}

AnsweringDriver::DestroyingQuestions::~DestroyingQuestions() { --m_driver.m_nDestroyingScopes; }

void AnsweringDriver::SetTerminal(std::function<bool()> fnIsTerminal, std::function<bool(std::string&)> fnReadLine) {
    m_fnIsTerminal = std::move(fnIsTerminal);
    m_fnReadLine = std::move(fnReadLine);
}

void AnsweringDriver::SetPrompt(std::function<void(const CString&)> fnPrompt) { m_fnPrompt = std::move(fnPrompt); }

BOOL AnsweringDriver::AskToReplace(const CString& strPath) {
    // The box has no default-button flag, which in Windows makes Yes the default. The scope sends
    // the question, when it reaches MessageBox here, to AnswerDestroying instead.
    DestroyingQuestions scope(*this);
    const CString strText = FileNameOf(strPath) + " already exists.\nDo you want to replace it?";
    return ::MessageBoxA(nullptr, strText, "Confirm Save As", MB_YESNO | MB_ICONWARNING) == IDYES;
}

// The default button of such a question is never taken: a user who said
// nothing has not agreed to lose a file.
int AnsweringDriver::AnswerDestroying(const MessageBoxRequest& request) {
    const CString strQuestion = OneLine(request.strCaption) + ": " + OneLine(request.strText);
    // An answer set beforehand settles the matter without a prompt; only Answer::Default goes on
    // to ask at the terminal.
    bool bYes = m_answer == Answer::Yes;
    CString strHow;
    if (m_answer == Answer::Default) {
        if (m_fnIsTerminal && m_fnIsTerminal()) {
            if (m_fnPrompt) m_fnPrompt(strQuestion + " (y/N)? ");
            std::string line;
            const bool bRead = m_fnReadLine && m_fnReadLine(line);
            // The end of the input counts as No, and so does anything other than "y" or "yes".
            bYes = bRead && IsYes(line);
            // At the end of the input the prompt's line is still open.
            if (!bRead) Print("");
        } else {
            strHow = " (no terminal to ask; --yes answers Yes)";
        }
    }
    int nAnswer = MessageBoxDefault(request.nType);
    // Yes is preferred to OK and No to Cancel: a refusal gives IDNO for MB_YESNOCANCEL but
    // IDCANCEL for MB_OKCANCEL.
    if (bYes && Allows(request.nType, IDYES)) nAnswer = IDYES;
    else if (bYes && Allows(request.nType, IDOK)) nAnswer = IDOK;
    else if (!bYes && Allows(request.nType, IDNO)) nAnswer = IDNO;
    else if (!bYes && Allows(request.nType, IDCANCEL)) nAnswer = IDCANCEL;
    m_destroyingAnswer = nAnswer == IDYES || nAnswer == IDOK ? Answer::Yes : Answer::No;
    // On a terminal the user's own line stands for the answer.
    if (m_answer != Answer::Default || !strHow.IsEmpty()) {
        Print(strQuestion + " -> " + MessageBoxAnswerName(nAnswer) + strHow);
    }
    return nAnswer;
}

// Opens a session that OnModalIdle works through and OnModalDialogEnd removes. The answer function
// runs once, here, and its steps are kept for later. Without one the session is still recorded,
// with bAnswered FALSE, so that the first idle call can report it.
void AnsweringDriver::OnModalDialog(CDialog& dlg) {
    Session s{&dlg, DialogSteps(), 0, FALSE};
    auto it = m_dialogAnswers.find(dlg.GetTemplateID());
    if (it != m_dialogAnswers.end() && it->second) {
        s.steps = it->second(dlg);
        s.bAnswered = TRUE;
    }
    m_sessions.push_back(std::move(s));
}

BOOL AnsweringDriver::OnModalIdle(CDialog& dlg) {
    // Searched from the back, so the newest session of this dialog is found when dialogs are
    // nested.
    auto it = std::find_if(m_sessions.rbegin(), m_sessions.rend(), [&](const Session& s) { return s.pDlg == &dlg; });
    if (it == m_sessions.rend()) return FALSE;
    if (!it->bAnswered) {
        Print(DescribeDialog(dlg) + ": no answer was given for it; cancelled");
        return FALSE;
    }
    // Also reached at once when the answer function returned no steps at all.
    if (it->nNext >= it->steps.GetCount()) {
        Print(DescribeDialog(dlg) + ": still open after its answer; cancelled");
        return FALSE;
    }
    // One step is done for each idle call. The index moves on before the step runs, so an idle
    // call for the same dialog from within the step does not repeat it.
    size_t i = it->nNext++;
    if (const Status s = it->steps.Perform(i, dlg); !s) {
        Print(DescribeDialog(dlg) + ": cannot " + it->steps.Describe(i) + ": " + s.GetWhyText() + "; cancelled");
        return FALSE;
    }
    return TRUE;
}

void AnsweringDriver::OnModalDialogEnd(CDialog& dlg, INT_PTR /*nResult*/) {
    auto it = std::find_if(m_sessions.rbegin(), m_sessions.rend(), [&](const Session& s) { return s.pDlg == &dlg; });
    // A reverse iterator's base() is the element after it, hence the step on by one to erase the
    // session that was found.
    if (it != m_sessions.rend()) m_sessions.erase(std::next(it).base());
}

void AnsweringDriver::OnModalRunaway(CDialog& dlg) {
    Print(DescribeDialog(dlg) + ": never waited for input; cancelled");
}

int AnsweringDriver::MessageBox(const MessageBoxRequest& request) {
    // A box with a single button leaves nothing to decide, so even within a scope it takes the
    // ordinary way below.
    if (m_nDestroyingScopes > 0 && MessageBoxButtons(request.nType).size() > 1) return AnswerDestroying(request);
    // The default button stands unless the set answer has a matching one: with Answer::No an
    // MB_OKCANCEL box gives IDCANCEL, while a plain MB_OK box keeps its default.
    int nAnswer = MessageBoxDefault(request.nType);
    if (m_answer == Answer::Yes) {
        if (Allows(request.nType, IDYES)) {
            nAnswer = IDYES;
        } else if (Allows(request.nType, IDOK)) {
            nAnswer = IDOK;
        }
    } else if (m_answer == Answer::No) {
        if (Allows(request.nType, IDNO)) {
            nAnswer = IDNO;
        } else if (Allows(request.nType, IDCANCEL)) {
            nAnswer = IDCANCEL;
        }
    }
    Print(OneLine(request.strCaption) + ": " + OneLine(request.strText) + " -> " + MessageBoxAnswerName(nAnswer));
    return nAnswer;
}

BOOL AnsweringDriver::FileDialog(const FileDialogRequest& request, FileDialogAnswer& answer) {
    CString strKind = request.bOpenFileDialog ? "open file" : "save file";
    CString strPath;
    // The last test also turns away a function that reports success but leaves the path empty.
    if (m_fnFileAnswer && m_fnFileAnswer(request, strPath) && !strPath.IsEmpty()) {
        // The dialog's own overwrite prompt, on the name it will return.
        CString strFull = strPath;
        // With the default extension "txt", "report" is checked as "report.txt"; a name that has a
        // dot is left alone. Only the check and its message use this form: the answer gets the
        // path as it was given.
        if (!request.strDefExt.IsEmpty() && FileNameOf(strFull).Find('.') < 0) strFull += "." + request.strDefExt;
        // The question stands last so that it is put only when saving, with the prompt flag set,
        // over a file that exists.
        if (!request.bOpenFileDialog && (request.dwFlags & OFN_OVERWRITEPROMPT) != 0 && IsExistingFile(strFull) &&
            !AskToReplace(strFull)) {
            Print(strKind + ": " + strFull +
                  ": the file exists, and the answer to the overwrite question is No; cancelled");
            return FALSE;
        }
        answer.strPath = strPath;
        Print(strKind + ": " + strPath);
        return TRUE;
    }
    Print(strKind + ": no file was given; cancelled");
    return FALSE;
}

void AnsweringDriver::OnNotice(const CString& strText) { Print(OneLine(strText)); }

}  // namespace plat
