// Dialogs of a test library: templates in the library's own module state,
// and small dialog classes shaped like the system's dialogs.
#pragma once

#include <ostream>
#include <utility>
#include <vector>

#include "platform/windows_all.h"

// Readable rectangles and points in test failures.
inline void PrintTo(const CRect& rc, std::ostream* os) {
    *os << "(" << rc.left << ", " << rc.top << ", " << rc.right << ", " << rc.bottom << ")";
}
inline void PrintTo(const CPoint& pt, std::ostream* os) {
    *os << "(" << pt.x << ", " << pt.y << ")";
}
inline void PrintTo(const CString& s, std::ostream* os) {
    *os << '"' << s.GetString() << '"';
}

namespace testdlg {

// Template ids.
constexpr UINT IDD_CHOICE = 901;  // a range-dialog-like choice
constexpr UINT IDD_LIST = 902;    // a file-list-like report list
constexpr UINT IDD_TABS = 903;    // a tabbed window with child pages
constexpr UINT IDD_PAGE = 904;    // a child page (WS_CHILD)
constexpr UINT IDD_GROUPS = 905;  // groups for navigation tests

// The test library's module state; holds every template above. It is not
// current unless a test makes it so.
AFX_MODULE_STATE& TestModule();
// Another library's state, which has none of them.
AFX_MODULE_STATE& OtherModule();

// A colour button: paints its face in m_clrFace.
class CFaceButton : public CButton {
public:
    COLORREF m_clrFace = RGB(240, 240, 240);
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
};

// Radio group 5004/5005, a second group 5006/5008, a digits-only edit 5010,
// owner-drawn OK (5000) and Cancel (1035). Enter on a button is that
// button's command and is always consumed, as in the range dialog.
class CChoiceDlg : public CDialog {
public:
    CChoiceDlg() : CDialog(IDD_CHOICE) {}

    CFaceButton m_BtnOk;
    CFaceButton m_BtnCancel;
    int m_nReadAll = -1;
    std::vector<std::pair<UINT, UINT>> m_notifications;  // (control id, code) of every WM_COMMAND
    std::vector<WPARAM> m_appMessages;                  // WM_APP in the order handled
    BOOL m_bEnterHandled = FALSE;
    HICON m_hIcon = ::LoadIcon(nullptr, IDI_APPLICATION);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    int Count(UINT nID, UINT nCode) const;

protected:
    void OnBtnOk();
    void OnBtnCancel();
    LRESULT OnApp(WPARAM wParam, LPARAM lParam);
    // Minimised, the dialog paints its icon in the middle of the client area.
    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    DECLARE_MESSAGE_MAP()
};

// A report list of file numbers with a hidden number column; a double
// click picks the selected item, or warns when none is.
class CListDlg : public CDialog {
public:
    CListDlg() : CDialog(IDD_LIST) {}

    CListCtrl m_List;
    BOOL m_bFullRow = TRUE;
    int m_nPicked = -1;
    std::vector<int> m_doubleClicks;  // iItem of each NM_DBLCLK

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

protected:
    void OnDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};

// A child page: a number edit 23501 that pads itself to six digits when it
// loses the focus, a radio pair 23504/23505 after label 23648, a drop-down
// list 24039 (Off, Daily, Weekly), a button.
// Enter and Escape post IDOK and IDCANCEL to the parent.
class CPageDlg : public CDialog {
public:
    CPageDlg() : CDialog(IDD_PAGE) {}

    std::vector<int> m_cutOffChanges;  // selection at each CBN_SELCHANGE of 24039

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

protected:
    void OnKillFocusNumber();
    void OnSelChangeCutOff();
    DECLARE_MESSAGE_MAP()
};

// The tab control 24049 with owner-drawn tabs and two pages inside it.
class CTabsDlg : public CDialog {
public:
    CTabsDlg() : CDialog(IDD_TABS) {}

    CPageDlg m_page1;
    CPageDlg m_page2;
    CRect m_rcPage;
    std::vector<int> m_selChanges;            // GetCurSel at each TCN_SELCHANGE
    std::vector<std::pair<int, UINT>> m_tabs;  // itemID, itemState of each tab drawn
    std::vector<DWORD_PTR> m_help;            // WinHelp calls

    BOOL OnInitDialog() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void WinHelp(DWORD_PTR dwData, UINT nCmd) override;

protected:
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDIS);
    DECLARE_MESSAGE_MAP()
};

}  // namespace testdlg
