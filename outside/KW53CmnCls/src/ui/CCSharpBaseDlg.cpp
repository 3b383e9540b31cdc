#include "KW53CmnCls/CCSharpBaseDlg.h"

CCSharpBaseDlg::CCSharpBaseDlg(UINT nIDTemplate, CWnd* pParentWnd) : CDialog(nIDTemplate, pParentWnd) {}

CCSharpBaseDlg::~CCSharpBaseDlg() = default;

INT_PTR CCSharpBaseDlg::DoModal() {
    m_bClosingTold = FALSE;
    const INT_PTR nResult = CDialog::DoModal();
    OnModalClosed(nResult);
    return nResult;
}

BOOL CCSharpBaseDlg::ContinueModal() {
    if (CDialog::ContinueModal()) return TRUE;
    TellClosing(m_nModalResult);
    return FALSE;
}

// Every way the framework ends a modal loop passes here, except a dialog
// ended through the window handle alone, which ContinueModal sees.
void CCSharpBaseDlg::EndModalLoop(int nResult) {
    CDialog::EndModalLoop(nResult);
    TellClosing(nResult);
}

void CCSharpBaseDlg::TellClosing(int nResult) {
    if (m_bClosingTold || !(m_nFlags & WF_MODALLOOP)) return;
    m_bClosingTold = TRUE;
    OnModalClosing(nResult);
}

void CCSharpBaseDlg::OnModalClosing(int /*nResult*/) {}

void CCSharpBaseDlg::OnModalClosed(INT_PTR /*nResult*/) {}
