// The scripted driver: the user of a test.
//
// A test says in advance what comes up and what the user does: a queue of
// expectations, used in the order things come up. Each modal dialog, message
// box and file dialog takes the next expectation; when that one is not for
// it (another kind, another template or caption, a predicate that fails), the
// mismatch is a failure, the expectation is used up, and the thing is
// handled as if unexpected:
//   - a dialog nobody expected, or one whose steps have run out while it is
//     still open, fails with the dialog's name and is closed with IDCANCEL;
//   - a dialog that ends before all its steps have run fails too;
//   - a message box nobody expected fails (unless AnswerOtherMessageBoxes
//     was set) and gets its default button;
//   - a file dialog nobody expected fails and is cancelled.
// A dialog opened while another runs (from a button handler, say) takes the
// next expectation as well, plays its own steps and then hands back to the
// outer dialog's. Nothing waits for input, so nothing hangs.
//
// Everything shown is recorded (GetMessageBoxes, GetFileDialogs,
// GetHelpRequests, GetDialogs) for the test to check afterwards. Failures go
// to the failure sink (by default only collected in GetFailures); the test
// kit's fixture sends them to the test framework. VerifyAllUsed reports the
// expectations that never came up.
//
//   plat::ScriptedDriver ui;
//   plat::ScopedUiDriver use(&ui);
//   ui.ExpectDialog(102).Click(5005).Click(5000);
//   ui.ExpectMessageBox(IDYES).WithText("overwrite");
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/cstring.h"
#include "platform/dialog.h"
#include "platform/dialogsteps.h"
#include "platform/export.h"
#include "platform/uidriver.h"
#include "platform/winmsg.h"
#include "platform/wintypes.h"

namespace plat {

// Which dialog an expectation is for: 0 / empty match any.
struct DialogMatch {
    UINT nTemplateID = 0;
    CString strCaption;
};

class MessageBoxExpectation {
public:
    // The box's text must contain pszPart.
    MessageBoxExpectation& WithText(const char* pszPart);
    MessageBoxExpectation& WithCaption(const char* pszCaption);
    MessageBoxExpectation& WithType(UINT nType);
    MessageBoxExpectation& Where(std::function<bool(const MessageBoxRequest&)> fn, const char* pszName);

private:
    friend class ScriptedDriver;
    int m_nAnswer = IDOK;
    std::vector<std::pair<CString, std::function<bool(const MessageBoxRequest&)>>> m_checks;
};

class FileDialogExpectation {
public:
    FileDialogExpectation& Where(std::function<bool(const FileDialogRequest&)> fn, const char* pszName);

private:
    friend class ScriptedDriver;
    BOOL m_bOK = TRUE;
    CString m_strPath;
    std::vector<std::pair<CString, std::function<bool(const FileDialogRequest&)>>> m_checks;
};

class ScriptedDriver : public UiDriver {
public:
    struct MessageBoxRecord {
        MessageBoxRequest request;
        int nAnswer;
    };
    struct FileDialogRecord {
        FileDialogRequest request;
        BOOL bOK;
        CString strPath;
    };
    struct DialogRecord {
        UINT nTemplateID;
        CString strCaption;
        INT_PTR nResult;
    };

    ScriptedDriver();
    ~ScriptedDriver() override;

    // The next thing to come up is this dialog; the user does the steps.
    DialogSteps& ExpectDialog(UINT nTemplateID);
    DialogSteps& ExpectDialog(const DialogMatch& match);
    // The next thing to come up is a message box, answered nAnswer.
    MessageBoxExpectation& ExpectMessageBox(int nAnswer);
    // The next thing to come up is a file dialog; the user picks pszPath.
    FileDialogExpectation& ExpectFileDialog(const char* pszPath);
    FileDialogExpectation& ExpectFileDialogCancel();
    // Message boxes that no expectation is for are answered nAnswer and are
    // not failures.
    void AnswerOtherMessageBoxes(int nAnswer);

    const std::vector<MessageBoxRecord>& GetMessageBoxes() const { return m_messageBoxes; }
    const std::vector<FileDialogRecord>& GetFileDialogs() const { return m_fileDialogs; }
    const std::vector<HelpRequest>& GetHelpRequests() const { return m_helpRequests; }
    // The notices told, in order (never a failure).
    const std::vector<CString>& GetNotices() const { return m_notices; }
    // Modal dialogs that ended, in the order they ended.
    const std::vector<DialogRecord>& GetDialogs() const { return m_dialogs; }

    void SetFailureSink(std::function<void(const CString&)> fnSink);
    const std::vector<CString>& GetFailures() const { return m_failures; }
    // Reports every expectation not used as a failure and drops them; TRUE
    // when there was none.
    BOOL VerifyAllUsed();

    void OnModalDialog(CDialog& dlg) override;
    BOOL OnModalIdle(CDialog& dlg) override;
    void OnModalDialogEnd(CDialog& dlg, INT_PTR nResult) override;
    void OnModalRunaway(CDialog& dlg) override;
    int MessageBox(const MessageBoxRequest& request) override;
    BOOL FileDialog(const FileDialogRequest& request, FileDialogAnswer& answer) override;
    void ShowHelp(const HelpRequest& request) override;
    void OnNotice(const CString& strText) override { m_notices.push_back(strText); }

private:
    struct Expectation;
    struct Session {
        CDialog* pDlg;
        const DialogSteps* pSteps;  // null: nobody expected the dialog
        size_t nNext;
    };
    void Fail(const CString& strFailure);
    std::unique_ptr<Expectation> TakeNext();
    static CString DescribeExpectation(const Expectation& e);

    std::deque<std::unique_ptr<Expectation>> m_expected;
    std::vector<std::unique_ptr<Expectation>> m_used;  // keeps the steps of running dialogs alive
    std::vector<Session> m_sessions;
    std::vector<MessageBoxRecord> m_messageBoxes;
    std::vector<FileDialogRecord> m_fileDialogs;
    std::vector<HelpRequest> m_helpRequests;
    std::vector<CString> m_notices;
    std::vector<DialogRecord> m_dialogs;
    std::vector<CString> m_failures;
    std::function<void(const CString&)> m_fnSink;
    int m_nOtherAnswer = 0;
};

}  // namespace plat
