/*
 * Gives modal dialogs hooks around their end: OnCancel goes on only if ConfirmChanged agrees, and
 * the base's closing and closed calls reach WindowClosing and WindowClosed, which do nothing
 * unless overridden.
 */
#include "KW53CmnCls/CPgmDialog.h"

CPgmDialog::CPgmDialog(UINT nIDTemplate, CWnd* pParentWnd) : CCSharpBaseDlg(nIDTemplate, pParentWnd) {}

CPgmDialog::~CPgmDialog() = default;

BOOL CPgmDialog::OnInitDialog() {
    return CCSharpBaseDlg::OnInitDialog();
}

void CPgmDialog::OnCancel() {
    if (!ConfirmChanged()) return;
    CCSharpBaseDlg::OnCancel();
}

void CPgmDialog::WindowClosing(int /*nResult*/) {}

void CPgmDialog::WindowClosed(INT_PTR /*nResult*/) {}

BOOL CPgmDialog::ConfirmChanged() {
    return TRUE;
}

void CPgmDialog::OnModalClosing(int nResult) {
    WindowClosing(nResult);
}

void CPgmDialog::OnModalClosed(INT_PTR nResult) {
    WindowClosed(nResult);
}
