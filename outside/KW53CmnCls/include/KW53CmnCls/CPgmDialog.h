// CPgmDialog: a dialog that works on program items through a program-item
// handle (CPgmHandle) that its owner gives it.
//
// What callers may rely on:
// - SetPgmHandle only remembers the pointer: the handle belongs to the
//   caller and must outlive the dialog's use of it. GetPgmHandle is null
//   until a handle is given.
// - OnInitDialog is the ordinary dialog initialisation, control binding
//   (DoDataExchange) included.
// - WindowClosing (once, window still there) and WindowClosed (once, after
//   the window is gone) follow the closing hooks of CCmnBaseDlg; they do
//   nothing by default.
// - ConfirmChanged is asked by the default OnCancel before the dialog ends
//   with IDCANCEL; by default it asks nothing and allows the close. A
//   derived dialog that overrides OnCancel decides for itself.
#pragma once

#include "KW53CmnCls/CCmnBaseDlg.h"
#include "KW53CmnCls/KW53CmnClsExport.h"

class CPgmHandle;

class KW53CMNCLS_API CPgmDialog : public CCmnBaseDlg {
public:
    explicit CPgmDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CPgmDialog() override;

    void SetPgmHandle(CPgmHandle* pHandle) { m_pPgmHandle = pHandle; }
    CPgmHandle* GetPgmHandle() const { return m_pPgmHandle; }

    BOOL OnInitDialog() override;
    void OnCancel() override;

    virtual void WindowClosing(int nResult);
    virtual void WindowClosed(INT_PTR nResult);
    // TRUE when the dialog may close although values may have changed.
    virtual BOOL ConfirmChanged();

protected:
    void OnModalClosing(int nResult) override;
    void OnModalClosed(INT_PTR nResult) override;

    CPgmHandle* m_pPgmHandle = nullptr;
};
