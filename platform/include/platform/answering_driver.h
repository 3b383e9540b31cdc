// The answering driver: the user of the command-line host.
//
// Nobody sits at the host, so everything is answered from what the command
// line said:
//   - a message box is printed to the output (standard error by default) as
//     one line "caption: text -> Answer" and answered Yes (else OK) after
//     --yes, No (else Cancel) after --no, and with its default button when
//     neither was given or the type has no such button;
//   - a modal dialog is played from the steps that the answer function
//     registered for its template returns (the host turns its options into
//     clicks, typing and list picks); a dialog without an answer, or whose
//     steps end while it is open or cannot act, is cancelled with a line
//     saying so;
//   - a file dialog gets the path of the file answer, or is cancelled with a
//     line saying so;
//   - a notice is printed as it is, one line.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "platform/cstring.h"
#include "platform/dialog.h"
#include "platform/dialogsteps.h"
#include "platform/export.h"
#include "platform/uidriver.h"
#include "platform/wintypes.h"

namespace plat {

class PLATFORM_API AnsweringDriver : public UiDriver {
public:
    enum class Answer { Default, Yes, No };
    // The steps for a dialog that has just been initialised.
    typedef std::function<DialogSteps(CDialog&)> DialogAnswer;
    // TRUE with the path chosen, FALSE for cancel.
    typedef std::function<BOOL(const FileDialogRequest&, CString&)> FileAnswer;

    AnsweringDriver();
    ~AnsweringDriver() override;

    // Takes "--yes" and "--no"; TRUE when pszArg was one of them.
    BOOL ParseOption(const char* pszArg);
    void SetAnswer(Answer answer);
    Answer GetAnswer() const { return m_answer; }
    void SetDialogAnswer(UINT nTemplateID, DialogAnswer fnAnswer);
    // Every file dialog gets pszPath.
    void SetFileDialogPath(const char* pszPath);
    void SetFileDialogAnswer(FileAnswer fnAnswer);
    // Where the lines go; standard error by default.
    void SetOutput(std::function<void(const CString&)> fnOutput);

    void OnModalDialog(CDialog& dlg) override;
    BOOL OnModalIdle(CDialog& dlg) override;
    void OnModalDialogEnd(CDialog& dlg, INT_PTR nResult) override;
    void OnModalRunaway(CDialog& dlg) override;
    int MessageBox(const MessageBoxRequest& request) override;
    BOOL FileDialog(const FileDialogRequest& request, FileDialogAnswer& answer) override;
    void OnNotice(const CString& strText) override;

private:
    struct Session {
        CDialog* pDlg;
        DialogSteps steps;
        size_t nNext;
        BOOL bAnswered;
    };
    void Print(const CString& strLine);

    Answer m_answer = Answer::Default;
    std::map<UINT, DialogAnswer> m_dialogAnswers;
    FileAnswer m_fnFileAnswer;
    std::function<void(const CString&)> m_fnOutput;
    std::vector<Session> m_sessions;
};

}  // namespace plat
