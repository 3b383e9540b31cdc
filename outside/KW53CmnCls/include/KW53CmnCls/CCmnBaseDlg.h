// CCmnBaseDlg: the family's dialog base, a CDialog with closing hooks.
//
// What callers may rely on:
// - The modal loop is the framework's: it runs while the dialog has not
//   ended (ContinueModal) and ends with the result given to EndDialog.
// - OnModalClosing is called exactly once per DoModal, with the result,
//   while the window still exists: when the loop is ended (EndDialog, the
//   driver giving up, a runaway loop) or first finds the dialog ended.
//   OnModalClosed is called once after DoModal has destroyed the window,
//   with what DoModal returns (also -1 when the template is missing).
// - The hooks do nothing here; nothing in the base asks the user anything.
#pragma once

#include "KW53CmnCls/KW53CmnClsExport.h"
#include "platform/dialog.h"

class KW53CMNCLS_API CCmnBaseDlg : public CDialog {
public:
    explicit CCmnBaseDlg(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CCmnBaseDlg() override;

    INT_PTR DoModal() override;
    BOOL ContinueModal() override;
    void EndModalLoop(int nResult) override;

protected:
    virtual void OnModalClosing(int nResult);
    virtual void OnModalClosed(INT_PTR nResult);

private:
    void TellClosing(int nResult);

    BOOL m_bClosingTold = FALSE;
};
