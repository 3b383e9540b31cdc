// CFileListDlg: the modal list in which the user picks the program file to
// export or import when the host named none.
//
// It lists, for the store's register or order-entry model, the file numbers
// the model's definitions allow for CSV export (mode 1) or import (mode 0),
// each with its title, in definition order. Callers switch to this
// library's module state, set m_nMode, m_nStoreNo and m_bOes, run DoModal
// and read m_nSelectFileNo after IDOK. A file number of more than three
// digits is listed whole (never cut to three) and returned as it is.
#pragma once

#include "KW53brc/MODEL_EDB.h"
#include "KW53brc/STORE_EDB.h"
#include "KW53CmnCls/CColorBtn.h"
#include "KW53csv/KW53csvIds.h"
#include "platform/dialog.h"
#include "platform/listctrl.h"

class CFileListDlg : public CDialog {
public:
    enum : UINT { IDD = IDD_FILELIST };

    explicit CFileListDlg(CWnd* pParent = nullptr);
    ~CFileListDlg() override;

    CListCtrl m_List;
    CColorBtn m_BtnOk;
    CColorBtn m_BtnCancel;
    int m_nMode = 0;
    int m_nStoreNo = 0;
    int m_nSelectFileNo = -1;
    int m_bOes = 0;
    CString m_strCaption;
    STORE_EDB m_Store{};
    MODEL_EDB m_Model{};

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Enter reaches the OK handler, never the framework's OnOK: the dialog
    // ends with OK only with a file number picked.
    void OnOK() override;

    void OnBtnOk();
    void OnBtnCancel();
    void OnDblClkList(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()

private:
    void LookUpModel();
    void BuildList();
};
