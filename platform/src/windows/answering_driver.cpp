// The answering driver.

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/answering_driver.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"

namespace plat {

namespace {

// One line, whatever line breaks the text has.
CString OneLine(const CString& s) {
    CString r = s;
    r.Replace("\r\n", " ");
    r.Replace('\n', ' ');
    r.Replace('\r', ' ');
    return r;
}

BOOL Allows(UINT nType, int nAnswer) {
    std::vector<int> b = MessageBoxButtons(nType);
    return std::find(b.begin(), b.end(), nAnswer) != b.end();
}

}  // namespace

AnsweringDriver::AnsweringDriver()
    : m_fnOutput([](const CString& s) {
          std::fputs(s.GetString(), stderr);
          std::fputc('\n', stderr);
      }) {}

AnsweringDriver::~AnsweringDriver() = default;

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

void AnsweringDriver::SetDialogAnswer(UINT nTemplateID, DialogAnswer fnAnswer) {
    m_dialogAnswers[nTemplateID] = std::move(fnAnswer);
}

void AnsweringDriver::SetFileDialogPath(const char* pszPath) {
    CString strPath = pszPath ? pszPath : "";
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
    auto it = std::find_if(m_sessions.rbegin(), m_sessions.rend(), [&](const Session& s) { return s.pDlg == &dlg; });
    if (it == m_sessions.rend()) return FALSE;
    if (!it->bAnswered) {
        Print(DescribeDialog(dlg) + ": no answer was given for it; cancelled");
        return FALSE;
    }
    if (it->nNext >= it->steps.GetCount()) {
        Print(DescribeDialog(dlg) + ": still open after its answer; cancelled");
        return FALSE;
    }
    size_t i = it->nNext++;
    CString strProblem;
    if (!it->steps.RunStep(i, dlg, strProblem)) {
        Print(DescribeDialog(dlg) + ": cannot " + it->steps.Describe(i) + ": " + strProblem + "; cancelled");
        return FALSE;
    }
    return TRUE;
}

void AnsweringDriver::OnModalDialogEnd(CDialog& dlg, INT_PTR /*nResult*/) {
    auto it = std::find_if(m_sessions.rbegin(), m_sessions.rend(), [&](const Session& s) { return s.pDlg == &dlg; });
    if (it != m_sessions.rend()) m_sessions.erase(std::next(it).base());
}

void AnsweringDriver::OnModalRunaway(CDialog& dlg) {
    Print(DescribeDialog(dlg) + ": never waited for input; cancelled");
}

int AnsweringDriver::MessageBox(const MessageBoxRequest& request) {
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
    if (m_fnFileAnswer && m_fnFileAnswer(request, strPath) && !strPath.IsEmpty()) {
        answer.strPath = strPath;
        Print(strKind + ": " + strPath);
        return TRUE;
    }
    Print(strKind + ": no file was given; cancelled");
    return FALSE;
}

void AnsweringDriver::OnNotice(const CString& strText) { Print(OneLine(strText)); }

}  // namespace plat
