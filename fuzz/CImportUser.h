// CImportUser: the user of the import harnesses.
//
// Answers the range dialog by clicking one of its radio buttons and
// then OK, every open-file dialog with one path and every message box with
// its default button, and counts what came up, so that a harness can hold
// an import to the dialogs it promises. Any other dialog is closed as the
// null driver does (IDCANCEL) and counted; a step that cannot act is
// counted too, so a cancel the harness did not mean is never taken for the
// import's. Made current for the lifetime of the object.
#pragma once

#include <string>

#include "KW53txt/KW53txtIds.h"
#include "platform/dialog.h"
#include "platform/dialogsteps.h"
#include "platform/msgbox.h"
#include "platform/uidriver.h"

class CImportUser : public plat::UiDriver {
public:
    static constexpr UINT kRangeDialog = IDD_RANGE;
    static constexpr int kOk = IDC_RANGE_OK;
    static constexpr int kReadAll = IDC_RANGE_READALL;
    static constexpr int kReadBase = IDC_RANGE_READBASE;

    CImportUser() : m_use(this) {}

    // What the user does from now on; the counts start again.
    void Answer(bool bBaseRange, const std::string& strOpenPath) {
        m_steps = plat::DialogSteps().Click(bBaseRange ? kReadBase : kReadAll).Click(kOk);
        m_strOpenPath = strOpenPath;
        m_nRangeDialogs = m_nOtherDialogs = m_nStuck = m_nMessageBoxes = m_nFileDialogs = 0;
        m_strLastBox.Empty();
    }

    int m_nRangeDialogs = 0;
    int m_nOtherDialogs = 0;
    int m_nStuck = 0;  // steps that could not act, dialogs left open after them
    int m_nMessageBoxes = 0;
    int m_nFileDialogs = 0;
    CString m_strLastBox;

    void OnModalDialog(CDialog& dlg) override {
        if (dlg.GetTemplateID() == kRangeDialog) {
            ++m_nRangeDialogs;
            m_nNext = 0;
        } else {
            ++m_nOtherDialogs;
        }
    }
    BOOL OnModalIdle(CDialog& dlg) override {
        if (dlg.GetTemplateID() != kRangeDialog) return FALSE;
        if (m_nNext >= m_steps.GetCount() || !m_steps.Perform(m_nNext++, dlg)) {
            ++m_nStuck;
            return FALSE;
        }
        return TRUE;
    }
    void OnModalRunaway(CDialog& /*dlg*/) override { ++m_nStuck; }
    int MessageBox(const plat::MessageBoxRequest& request) override {
        ++m_nMessageBoxes;
        m_strLastBox = request.strText;
        return plat::MessageBoxDefault(request.nType);
    }
    BOOL FileDialog(const plat::FileDialogRequest& request, plat::FileDialogAnswer& answer) override {
        ++m_nFileDialogs;
        if (!request.bOpenFileDialog || m_strOpenPath.empty()) return FALSE;
        answer.strPath = m_strOpenPath.c_str();
        return TRUE;
    }

private:
    plat::ScopedUiDriver m_use;
    plat::DialogSteps m_steps;
    std::size_t m_nNext = 0;
    std::string m_strOpenPath;
};
