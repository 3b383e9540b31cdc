// The answering driver: the user of the command-line host.
//
// Nobody sits at the host, so everything is answered from what the command
// line said:
//   - a message box is printed to the output (standard error by default) as
//     one line "caption: text -> Answer" and answered Yes (else OK) after
//     --yes, No (else Cancel) after --no, and with its default button when
//     neither was given or the type has no such button;
//   - a question that replaces or deletes a user's file is never answered by
//     its default: Yes (OK) after --yes, No (Cancel) after --no; with
//     neither, on a terminal (standard input and standard error both are
//     one) it is put as "caption: text (y/N)? " and a line is read from
//     standard input, "y" or "yes" being Yes and anything else No; without a
//     terminal the answer is No. Such questions are the ones asked while a
//     DestroyingQuestions scope lives: the host opens one around a library
//     call whose every question is of that kind (the CRP save's overwrite
//     question, the logo save's delete question), and the overwrite
//     question of a save dialog (OFN_OVERWRITEPROMPT, an existing file) is
//     asked in one by the driver itself. Telling them apart by their texts
//     would break with every language file;
//   - a modal dialog is played from the steps that the answer function
//     registered for its template returns (the host turns its options into
//     clicks, typing and list picks); a dialog without an answer, or whose
//     steps end while it is open or cannot act, is cancelled with a line
//     saying so;
//   - a file dialog gets the path of the file answer, or is cancelled with a
//     line saying so; a save dialog with the overwrite prompt asks before it
//     returns an existing file, and is cancelled after No;
//   - a notice is printed as it is, one line.
#pragma once

#include <functional>
#include <map>
#include <string>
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

    // While one lives, every message box that asks (it has more than one
    // button) is a question that replaces or deletes a user's file.
    class PLATFORM_API DestroyingQuestions {
    public:
        explicit DestroyingQuestions(AnsweringDriver& driver);
        DestroyingQuestions(const DestroyingQuestions&) = delete;
        DestroyingQuestions& operator=(const DestroyingQuestions&) = delete;
        ~DestroyingQuestions();

    private:
        AnsweringDriver& m_driver;
    };
    // Whether there is a terminal to ask (by default: standard input and
    // standard error are terminals), and one line read from it without its
    // line end (false at the end of the input; by default from standard
    // input).
    void SetTerminal(std::function<bool()> fnIsTerminal, std::function<bool(std::string&)> fnReadLine);
    // Where a question asked on the terminal goes, without a line end, so
    // that the answer is typed after it; standard error by default.
    void SetPrompt(std::function<void(const CString&)> fnPrompt);
    // How the last question that replaces or deletes a user's file was
    // answered: Default while none was asked.
    Answer GetDestroyingAnswer() const { return m_destroyingAnswer; }
    // The overwrite question of a save dialog for the existing file
    // strPath, asked as a question that replaces a user's file; TRUE for Yes.
    BOOL AskToReplace(const CString& strPath);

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
    int AnswerDestroying(const MessageBoxRequest& request);

    Answer m_answer = Answer::Default;
    int m_nDestroyingScopes = 0;
    Answer m_destroyingAnswer = Answer::Default;
    std::function<bool()> m_fnIsTerminal;
    std::function<bool(std::string&)> m_fnReadLine;
    std::function<void(const CString&)> m_fnPrompt;
    std::map<UINT, DialogAnswer> m_dialogAnswers;
    FileAnswer m_fnFileAnswer;
    std::function<void(const CString&)> m_fnOutput;
    std::vector<Session> m_sessions;
};

}  // namespace plat
