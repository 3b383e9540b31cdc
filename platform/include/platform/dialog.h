// CDialog: modal and modeless dialogs made from templates.
//
// DoModal finds the template through the current module state (see
// dialogtemplate.h), creates the dialog window and its controls, sends
// WM_INITDIALOG (OnInitDialog) and, unless OnInitDialog returned FALSE,
// gives the focus to the first tab stop; then it runs the modal loop, in
// which the current UI driver plays the user, and destroys the window. It
// returns what EndDialog was given, or -1 when the template is missing.
// While the dialog runs, its owner (the parent given, else the
// application's main window) is disabled.
//
// Create makes a modeless dialog, typically a child page (a WS_CHILD
// template) inside another dialog; FALSE when the template is missing.
//
// The dialog manager's defaults: Enter gives the command of the focused push
// button, else of the default push button (DM_GETDEFID), else IDOK; Escape
// and the close box give IDCANCEL; OnOK reads the controls back
// (UpdateData(TRUE)) and ends with IDOK, OnCancel ends with IDCANCEL.
// Commands that the dialog's map does not handle go on to the application.
#pragma once

#include "platform/dialogtemplate.h"
#include "platform/export.h"
#include "platform/window.h"
#include "platform/wintypes.h"

class PLATFORM_API CDialog : public CWnd {
public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    virtual INT_PTR DoModal();
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    // A modeless dialog from a template the caller holds.
    BOOL CreateIndirect(const plat::DialogTemplate& dlgTemplate, CWnd* pParentWnd = nullptr);
    // Ends the modal loop with nResult (a modal dialog) and hides the window.
    void EndDialog(int nResult);

    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void SetDefID(UINT nID);
    DWORD GetDefID() const;
    void MapDialogRect(LPRECT lpRect) const;

    // The template id the dialog was made with (0 for a named template).
    UINT GetTemplateID() const;

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

    LPCTSTR m_lpszTemplateName = nullptr;
    UINT m_nIDHelp = 0;
    CWnd* m_pParentWnd = nullptr;

protected:
    afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
    // Creates the window from the template as a child or popup of pParentWnd.
    BOOL CreateDlgIndirect(const plat::DialogTemplate& dlgTemplate, CWnd* pParentWnd);

    DECLARE_MESSAGE_MAP()
};
