// CRangeDlg: the modal question which part of each record an import takes
// over: all fields (m_nReadAll 1) or the base fields only (0).
//
// Callers switch to this library's module state (the template and the
// icon are its resources), set m_bAllOnly when the base range must not be
// offered, run DoModal and read m_nReadAll after IDOK. Return never closes
// the dialog from a radio button: it clicks only the button that has the
// focus. F1 opens the tool's manual.
#pragma once

#include "KW53CmnCls/CColorBtn.h"
#include "KW53txt/KW53txtIds.h"
#include "platform/dialog.h"

class CRangeDlg : public CDialog {
public:
    enum : UINT { IDD = IDD_RANGE };

    explicit CRangeDlg(CWnd* pParent = nullptr);
    ~CRangeDlg() override;

    CColorBtn m_BtnOk;
    CColorBtn m_BtnCancel;
    HICON m_hIcon = nullptr;
    int m_nReadAll = 1;
    int m_bAllOnly = 0;
    CString m_strTitle;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnBtnOk();
    afx_msg void OnBtnCancel();
    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();

    DECLARE_MESSAGE_MAP()

private:
    // The two buttons side by side at the bottom, at a size that does not
    // depend on the dialog font.
    void PlaceButtons();
};
