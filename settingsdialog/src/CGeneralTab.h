// CGeneralTab: the general settings window: a tab control with the three
// settings pages and the button row Help, Restore defaults, Update, Cancel.
//
// The window points its program-item handle at the register's definition
// file, MAINTE and DEFAULT folders of the active store and gives it to the
// pages. Nothing is written before the user confirms Update; the update
// writes all three program files or none (CSettingsUpdate). Cancel, Escape
// and the close box end with 2 at once and write nothing.
#pragma once

#include "CGeneralDlgs.h"
#include "KW53CmnCls/CColorButton.h"
#include "KW53CmnCls/CPgmDialog.h"
#include "KW53CmnCls/CPgmHandle.h"
#include "platform/tabctrl.h"

namespace kw53bs {

// Where the window finds its three paths: GetPathInfo's result and the
// definition file, MAINTE and DEFAULT folders in 261-byte buffers.
class CPathSource {
public:
    virtual ~CPathSource() = default;
    virtual int GetPaths(char* pszDefinition, char* pszMainte, char* pszDefault) = 0;
};

class CGeneralTab : public CPgmDialog {
public:
    explicit CGeneralTab(CWnd* pParent);
    CGeneralTab(CWnd* pParent, CPathSource& source);
    ~CGeneralTab() override;

    void SetOwnerWindow(CWnd* pOwner) { m_pOwner = pOwner; }
    BOOL HasPages() const { return m_pPage1 && m_pPage2 && m_pPage3; }
    CGeneralPage* GetPage(int nIndex) const;
    // Why the paths or the definition could not be used; empty when they could.
    const CString& GetSetupError() const { return m_strSetupError; }

    void WinHelp(DWORD_PTR dwData, UINT nCmd) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    virtual void OnBtnUpdate();

    // The update of one page (its own Update button).
    static BOOL UpdatePage(CWnd* pWindow, CGeneralPage* pPage);

protected:
    void Construct(CPathSource& source);
    int ShowMsg(const char* pszText, const char* pszCaption, UINT nType);
    void ShowPage(int nIndex);
    // Stores the pages' changes into all their files in one transaction.
    BOOL StorePages(CGeneralPage* const* ppPages, int nPages);

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    void OnBtnHelp();
    void OnBtnRestore();
    void OnBtnCancel();

    CColorButton m_btnCancel;
    CColorButton m_btnUpdate;
    CColorButton m_btnRestore;
    CColorButton m_btnHelp;
    CPgmHandle m_PgmHandle{nullptr};
    CWnd* m_pOwner = nullptr;
    HICON m_hIconBig = nullptr;
    HICON m_hIconSmall = nullptr;
    CTabCtrl* m_pTab = nullptr;
    CGeneralDlg1* m_pPage1 = nullptr;
    CGeneralDlg2* m_pPage2 = nullptr;
    CGeneralDlg3* m_pPage3 = nullptr;
    CRect m_rcPage;
    CString m_strSetupError;
    // The MAINTE folder the pages read, whose store's lock an update holds.
    CString m_strMainte;

    DECLARE_MESSAGE_MAP()
};

}  // namespace kw53bs
