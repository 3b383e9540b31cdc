#include "KW53CmnCls/CPgmDialog.h"

CPgmDialog::CPgmDialog(UINT nIDTemplate, CWnd* pParentWnd) : CCmnBaseDlg(nIDTemplate, pParentWnd) {}

CPgmDialog::~CPgmDialog() = default;

BOOL CPgmDialog::OnInitDialog() {
    return CCmnBaseDlg::OnInitDialog();
}

void CPgmDialog::OnCancel() {
    if (!ConfirmChanged()) return;
    CCmnBaseDlg::OnCancel();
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
