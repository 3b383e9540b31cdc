// The scripted driver.

#include <algorithm>

#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/scripted_driver.h"

namespace plat {

// One queue entry of any kind: kind tells whether match and steps, box or file is in use, and the
// others keep their defaults. Entries live on the heap behind unique_ptr, so the references given
// out by the Expect methods survive growth of the queue and the move to m_used.
struct ScriptedDriver::Expectation {
    enum Kind { Dialog, MessageBox, FileDialog } kind;
    DialogMatch match;
    DialogSteps steps;
    MessageBoxExpectation box;
    FileDialogExpectation file;
};

namespace {

CString DescribeBox(const MessageBoxRequest& r) {
    CString s;
    s.Format("message box \"%s: %s\" (type 0x%X)", r.strCaption.GetString(), r.strText.GetString(), r.nType);
    return s;
}

CString DescribeFileDialog(const FileDialogRequest& r) {
    CString s;
    s.Format("%s file dialog", r.bOpenFileDialog ? "open" : "save");
    if (!r.strTitle.IsEmpty()) s.AppendFormat(" \"%s\"", r.strTitle.GetString());
    return s;
}

}  // namespace

MessageBoxExpectation& MessageBoxExpectation::WithText(const char* pszPart) {
    CString strPart = pszPart ? pszPart : "";
    // The text is captured by value because the check runs when a box comes up, long after pszPart
    // may be gone.
    return Where([strPart](const MessageBoxRequest& r) { return r.strText.Find(strPart) >= 0; },
                 "text containing \"" + strPart + "\"");
}

MessageBoxExpectation& MessageBoxExpectation::WithCaption(const char* pszCaption) {
    CString strCaption = pszCaption ? pszCaption : "";
    // Unlike WithText, this compares the whole caption.
    return Where([strCaption](const MessageBoxRequest& r) { return r.strCaption == strCaption; },
                 "caption \"" + strCaption + "\"");
}

MessageBoxExpectation& MessageBoxExpectation::WithType(UINT nType) {
    CString strName;
    strName.Format("type 0x%X", nType);
    return Where([nType](const MessageBoxRequest& r) { return r.nType == nType; }, strName);
}

MessageBoxExpectation& MessageBoxExpectation::Where(std::function<bool(const MessageBoxRequest&)> fn,
                                                    const char* pszName) {
    // Checks run in the order they were added, and the name is what the failure message shows for
    // the one that did not hold.
    m_checks.emplace_back(pszName ? pszName : "condition", std::move(fn));
    return *this;
}

FileDialogExpectation& FileDialogExpectation::Where(std::function<bool(const FileDialogRequest&)> fn,
                                                    const char* pszName) {
    m_checks.emplace_back(pszName ? pszName : "condition", std::move(fn));
    return *this;
}

ScriptedDriver::ScriptedDriver() = default;

ScriptedDriver::~ScriptedDriver() = default;

DialogSteps& ScriptedDriver::ExpectDialog(UINT nTemplateID) {
    return ExpectDialog(DialogMatch{nTemplateID, CString()});
}

DialogSteps& ScriptedDriver::ExpectDialog(const DialogMatch& match) {
    auto e = std::make_unique<Expectation>();
    e->kind = Expectation::Dialog;
    e->match = match;
    m_expected.push_back(std::move(e));
    // e is empty after the move, so the entry is reached through the queue. The reference ends
    // with the entry, which is destroyed on a mismatch or by VerifyAllUsed.
    return m_expected.back()->steps;
}

MessageBoxExpectation& ScriptedDriver::ExpectMessageBox(int nAnswer) {
    auto e = std::make_unique<Expectation>();
    e->kind = Expectation::MessageBox;
    e->box.m_nAnswer = nAnswer;
    m_expected.push_back(std::move(e));
    return m_expected.back()->box;
}

FileDialogExpectation& ScriptedDriver::ExpectFileDialog(const char* pszPath) {
    auto e = std::make_unique<Expectation>();
    e->kind = Expectation::FileDialog;
    e->file.m_strPath = pszPath ? pszPath : "";
    m_expected.push_back(std::move(e));
    return m_expected.back()->file;
}

FileDialogExpectation& ScriptedDriver::ExpectFileDialogCancel() {
    FileDialogExpectation& f = ExpectFileDialog(nullptr);
    // With FALSE here the empty path from the null argument is not copied into the answer.
    f.m_bOK = FALSE;
    return f;
}

void ScriptedDriver::AnswerOtherMessageBoxes(int nAnswer) {
    // Zero means "not set" to MessageBox, so passing 0 makes stray boxes failures again.
    m_nOtherAnswer = nAnswer;
}

void ScriptedDriver::SetFailureSink(std::function<void(const CString&)> fnSink) {
    m_fnSink = std::move(fnSink);
}

void ScriptedDriver::Fail(const CString& strFailure) {
    // Stored before the sink runs, so the list has the failure even if the sink throws.
    m_failures.push_back(strFailure);
    if (m_fnSink) m_fnSink(strFailure);
}

std::unique_ptr<ScriptedDriver::Expectation> ScriptedDriver::TakeNext() {
    // Ownership goes to the caller. Unless the caller keeps the entry, it is destroyed when the
    // handling ends, which is how a mismatch uses up an expectation.
    if (m_expected.empty()) return nullptr;
    std::unique_ptr<Expectation> e = std::move(m_expected.front());
    m_expected.pop_front();
    return e;
}

CString ScriptedDriver::DescribeExpectation(const Expectation& e) {
    CString s;
    switch (e.kind) {
        case Expectation::Dialog:
            if (e.match.nTemplateID) {
                s.Format("dialog %u", e.match.nTemplateID);
            } else {
                s = "a dialog";
            }
            if (!e.match.strCaption.IsEmpty()) s.AppendFormat(" \"%s\"", e.match.strCaption.GetString());
            return s;
        case Expectation::MessageBox:
            s.Format("a message box answered %s", MessageBoxAnswerName(e.box.m_nAnswer));
            return s;
        case Expectation::FileDialog:
            if (e.file.m_bOK) {
                s.Format("a file dialog answered \"%s\"", e.file.m_strPath.GetString());
            } else {
                s = "a file dialog that is cancelled";
            }
            return s;
    }
    return s;
}

BOOL ScriptedDriver::VerifyAllUsed() {
    // Read before the loop below empties the queue; a second call therefore returns TRUE.
    BOOL bAllUsed = m_expected.empty();
    while (auto e = TakeNext()) Fail("expected " + DescribeExpectation(*e) + " never came up");
    return bAllUsed;
}

void ScriptedDriver::OnModalDialog(CDialog& dlg) {
    CString strName = DescribeDialog(dlg);
    // A session is pushed for unexpected dialogs too, with null steps. OnModalIdle then returns
    // FALSE at once, and OnModalDialogEnd still finds an entry to remove.
    Session session{&dlg, nullptr, 0};
    std::unique_ptr<Expectation> e = TakeNext();
    if (!e) {
        Fail("unexpected " + strName + " came up; it was closed with IDCANCEL");
    } else if (e->kind != Expectation::Dialog ||
               (e->match.nTemplateID && e->match.nTemplateID != dlg.GetTemplateID())) {
        Fail(strName + " came up where the script expected " + DescribeExpectation(*e) +
             "; it was closed with IDCANCEL");
    } else {
        CString strCaption;
        dlg.GetWindowText(strCaption);
        // The caption is looked at only after kind and template fit, and it must be equal, not
        // just contained.
        if (!e->match.strCaption.IsEmpty() && e->match.strCaption != strCaption) {
            Fail(strName + " came up where the script expected " + DescribeExpectation(*e) +
                 "; it was closed with IDCANCEL");
        } else {
            // The pointer is taken before e is moved away. Moving the unique_ptr leaves the
            // Expectation where it is, so pSteps stays valid while m_used holds it.
            session.pSteps = &e->steps;
            m_used.push_back(std::move(e));
        }
    }
    m_sessions.push_back(session);
}

BOOL ScriptedDriver::OnModalIdle(CDialog& dlg) {
    // Searched from the newest session back. Each running dialog has its own position, so an outer
    // dialog resumes at its own next step after an inner one ends.
    auto it = std::find_if(m_sessions.rbegin(), m_sessions.rend(), [&](const Session& s) { return s.pDlg == &dlg; });
    // No failure is added for null steps, since OnModalDialog has reported that dialog already.
    if (it == m_sessions.rend() || !it->pSteps) return FALSE;
    const DialogSteps& steps = *it->pSteps;
    if (it->nNext >= steps.GetCount()) {
        Fail(DescribeDialog(dlg) + " was left open by the script after its last step; it was closed with IDCANCEL");
        return FALSE;
    }
    // Advanced before the step runs, because Perform may open another dialog, and the push to
    // m_sessions can then invalidate it; only i and steps are used afterwards. It also keeps the
    // end check right: if the second of two steps closes the dialog, nNext is already 2 and
    // OnModalDialogEnd sees no step left over.
    size_t i = it->nNext++;
    if (const Status status = steps.Perform(i, dlg); !status) {
        CString s;
        s.Format("%s: step %u (%s): %s; the dialog was closed with IDCANCEL", DescribeDialog(dlg).GetString(),
                 static_cast<unsigned>(i + 1), steps.Describe(i).GetString(), status.GetWhy().c_str());
        Fail(s);
        return FALSE;
    }
    return TRUE;
}

void ScriptedDriver::OnModalDialogEnd(CDialog& dlg, INT_PTR nResult) {
    CString strCaption;
    // The window may be destroyed by now; the caption is then recorded as empty.
    if (::IsWindow(dlg.m_hWnd)) dlg.GetWindowText(strCaption);
    m_dialogs.push_back(DialogRecord{dlg.GetTemplateID(), strCaption, nResult});
    auto it = std::find_if(m_sessions.rbegin(), m_sessions.rend(), [&](const Session& s) { return s.pDlg == &dlg; });
    if (it == m_sessions.rend()) return;
    // A dialog that closes before the script is through did something the
    // test did not expect.
    if (it->pSteps && it->nNext < it->pSteps->GetCount()) {
        CString s;
        s.Format("%s ended with %d before step %u (%s) of its script", DescribeDialog(dlg).GetString(),
                 static_cast<int>(nResult), static_cast<unsigned>(it->nNext + 1),
                 it->pSteps->Describe(it->nNext).GetString());
        Fail(s);
    }
    // erase needs a forward iterator, and base() of a reverse iterator points one element further
    // on. With sessions A and B and it at B, it.base() is end() while std::next(it).base() is B.
    m_sessions.erase(std::next(it).base());
}

void ScriptedDriver::OnModalRunaway(CDialog& dlg) {
    Fail(DescribeDialog(dlg) + " kept handling messages without ever waiting for input; it was closed with IDCANCEL");
}

int ScriptedDriver::MessageBox(const MessageBoxRequest& request) {
    // The fallback for every failure below; only a fully matching expectation or the answer for
    // other boxes replaces it.
    int nAnswer = MessageBoxDefault(request.nType);
    // Looks at the front without taking it. With IDNO set for other boxes and a dialog queued, a
    // stray box gets IDNO and the dialog's expectation stays in place; without such an answer the
    // box uses that expectation up and fails.
    BOOL bForBox = !m_expected.empty() && m_expected.front()->kind == Expectation::MessageBox;
    if (!bForBox && m_nOtherAnswer) {
        nAnswer = m_nOtherAnswer;
    } else if (std::unique_ptr<Expectation> e = TakeNext(); !e) {
        Fail("unexpected " + DescribeBox(request) + "; answered " + MessageBoxAnswerName(nAnswer));
    } else if (!bForBox) {
        Fail(DescribeBox(request) + " came up where the script expected " + DescribeExpectation(*e) + "; answered " +
             MessageBoxAnswerName(nAnswer));
    } else {
        BOOL bMatch = TRUE;
        for (const auto& [strName, fn] : e->box.m_checks) {
            if (!fn(request)) {
                Fail(DescribeBox(request) + " came up where the script expected one with " + strName + "; answered " +
                     MessageBoxAnswerName(nAnswer));
                bMatch = FALSE;
                // One failure per box is enough: later checks are not run once one has not held.
                break;
            }
        }
        // The scripted answer must be a button this type of box has. IDYES for an MB_OK box is a
        // failure, and the default button is answered.
        std::vector<int> buttons = MessageBoxButtons(request.nType);
        if (bMatch && std::find(buttons.begin(), buttons.end(), e->box.m_nAnswer) == buttons.end()) {
            Fail(DescribeBox(request) + " has no button " + MessageBoxAnswerName(e->box.m_nAnswer) + "; answered " +
                 MessageBoxAnswerName(nAnswer));
        } else if (bMatch) {
            nAnswer = e->box.m_nAnswer;
        }
    }
    // Records the answer really given, which after a failure differs from the scripted one if that
    // was not the default.
    m_messageBoxes.push_back(MessageBoxRecord{request, nAnswer});
    return nAnswer;
}

BOOL ScriptedDriver::FileDialog(const FileDialogRequest& request, FileDialogAnswer& answer) {
    // Stays FALSE for a missing expectation or one of another kind, so both cancel the file
    // dialog.
    BOOL bOK = FALSE;
    std::unique_ptr<Expectation> e = TakeNext();
    if (!e) {
        Fail("unexpected " + DescribeFileDialog(request) + "; it was cancelled");
    } else if (e->kind != Expectation::FileDialog) {
        Fail(DescribeFileDialog(request) + " came up where the script expected " + DescribeExpectation(*e) +
             "; it was cancelled");
    } else {
        bOK = e->file.m_bOK;
        for (const auto& [strName, fn] : e->file.m_checks) {
            if (!fn(request)) {
                Fail(DescribeFileDialog(request) + " came up where the script expected one with " + strName +
                     "; it was cancelled");
                bOK = FALSE;
                break;
            }
        }
        // Written only on acceptance. After a cancel the caller's answer is left as it was, and
        // the record gets an empty path.
        if (bOK) answer.strPath = e->file.m_strPath;
    }
    m_fileDialogs.push_back(FileDialogRecord{request, bOK, bOK ? answer.strPath : CString()});
    return bOK;
}

void ScriptedDriver::ShowHelp(const HelpRequest& request) {
    m_helpRequests.push_back(request);
}

}  // namespace plat
