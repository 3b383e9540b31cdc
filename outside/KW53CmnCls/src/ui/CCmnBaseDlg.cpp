#include "KW53CmnCls/CCmnBaseDlg.h"

CCmnBaseDlg::CCmnBaseDlg(UINT nIDTemplate, CWnd* pParentWnd) : CDialog(nIDTemplate, pParentWnd) {}

CCmnBaseDlg::~CCmnBaseDlg() = default;

INT_PTR CCmnBaseDlg::DoModal() {
    m_bClosingTold = FALSE;
    const INT_PTR nResult = CDialog::DoModal();
    OnModalClosed(nResult);
    return nResult;
}

BOOL CCmnBaseDlg::ContinueModal() {
    if (CDialog::ContinueModal()) return TRUE;
    TellClosing(m_nModalResult);
    return FALSE;
}

// Every way the framework ends a modal loop passes here, except a dialog
// ended through the window handle alone, which ContinueModal sees.
void CCmnBaseDlg::EndModalLoop(int nResult) {
    CDialog::EndModalLoop(nResult);
    TellClosing(nResult);
}

void CCmnBaseDlg::TellClosing(int nResult) {
    if (m_bClosingTold || !(m_nFlags & WF_MODALLOOP)) return;
    m_bClosingTold = TRUE;
    OnModalClosing(nResult);
}

void CCmnBaseDlg::OnModalClosing(int /*nResult*/) {}

void CCmnBaseDlg::OnModalClosed(INT_PTR /*nResult*/) {}
