/*
 * Supplies the dialogs that the window tests open. The templates are plain data, and TestModule
 * registers them in one long-lived module state, so that state has to be current when a dialog is
 * created. Each dialog fills its controls in OnInitDialog, after the base call has attached the
 * bound control objects. From then on the handlers mostly record what reached them in public
 * members (notifications, posted messages, selections, drawn tabs), which a test reads back.
 * CTabsDlg owns two CPageDlg children and shows or hides them as its tab selection changes.
 */
#include "test_dialogs.h"

#include <cstdlib>

namespace testdlg {

namespace {

// DS_SETFONT goes with the font name and point size at the end of each template; dialog units are
// scaled by that font.
constexpr DWORD kPopup = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kVis = WS_VISIBLE;

// Array order matters, because it is the tab order and WS_GROUP starts a group that runs to the
// next item with WS_GROUP. So 5004 and 5005 form one radio group, 5006 and 5008 the next, and the
// flag on 5010 ends the second.
const plat::DialogItem kChoiceItems[] = {
    {5007, "Static", "", SS_ICON | kVis, 7, 7, 20, 20},
    {5002, "Static", "Label", SS_LEFT | kVis | WS_GROUP, 42, 7, 142, 19},
    {5003, "Button", "Area", BS_GROUPBOX | kVis, 18, 34, 159, 52},
    {5004, "Button", "All", BS_AUTORADIOBUTTON | kVis | WS_GROUP | WS_TABSTOP, 29, 48, 60, 10},
    {5005, "Button", "Base", BS_AUTORADIOBUTTON | kVis, 29, 64, 60, 10},
    {5006, "Button", "Red", BS_AUTORADIOBUTTON | kVis | WS_GROUP | WS_TABSTOP, 100, 48, 60, 10},
    {5008, "Button", "Blue", BS_AUTORADIOBUTTON | kVis, 100, 64, 60, 10},
    {5010, "Edit", "", ES_NUMBER | ES_AUTOHSCROLL | WS_BORDER | kVis | WS_GROUP | WS_TABSTOP, 29, 80, 40, 12},
    {5000, "Button", "OK", BS_OWNERDRAW | kVis | WS_GROUP | WS_TABSTOP, 36, 98, 50, 15},
    {1035, "Button", "Cancel", BS_OWNERDRAW | kVis | WS_TABSTOP, 103, 98, 50, 15},
};
const plat::DialogTemplate kChoice{IDD_CHOICE, "Select range", kPopup, WS_EX_APPWINDOW, 0, 0, 200, 123,
                                   "MS Shell Dlg", 8, kChoiceItems};

const plat::DialogItem kListItems[] = {
    {16004, "Static", "Pick a file", kVis | WS_GROUP, 7, 9, 173, 8},
    {16003, "SysListView32", "List1",
     LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOLABELWRAP | LVS_NOCOLUMNHEADER | LVS_NOSORTHEADER |
         WS_BORDER | WS_TABSTOP | kVis,
     7, 24, 173, 92},
    {16001, "Button", "OK", BS_OWNERDRAW | WS_TABSTOP | kVis, 23, 122, 65, 20},
    {20006, "Button", "Cancel", BS_OWNERDRAW | WS_TABSTOP | kVis, 98, 122, 65, 20},
};
const plat::DialogTemplate kList{IDD_LIST, "CRDD_FILELIST", kPopup, 0, 0, 0, 187, 149, "MS Shell Dlg", 8,
                                 kListItems};

const plat::DialogItem kTabsItems[] = {
    {24049, "SysTabControl32", "Tab1", TCS_OWNERDRAWFIXED | TCS_FIXEDWIDTH | kVis | WS_TABSTOP, 0, 0, 450, 263},
    {20006, "Button", "Cancel", BS_PUSHBUTTON | kVis | WS_TABSTOP, 298, 276, 64, 18},
};
const plat::DialogTemplate kTabs{IDD_TABS, "GENERAL TAB", kPopup | WS_MINIMIZEBOX, WS_EX_APPWINDOW, 0, 0, 450, 301,
                                 "MS Shell Dlg", 8, kTabsItems};

// The radio pair carries no WS_GROUP of its own, so its group begins at label 23648 and ends
// before 23655. The Update button starts at y 267, while the tab control that the page is fitted
// into is only 263 units high, so the button falls below the page.
const plat::DialogItem kPageItems[] = {
    {23640, "Static", "Number", kVis | WS_GROUP, 14, 15, 126, 19},
    {23501, "Edit", "", ES_NUMBER | WS_BORDER | WS_TABSTOP | kVis, 143, 13, 28, 12},
    {23648, "Static", "Subtotal", kVis | WS_GROUP, 14, 33, 126, 19},
    {IDC_STATIC, "Button", "", BS_GROUPBOX | kVis, 143, 27, 123, 21},
    {23504, "Button", "On", BS_AUTORADIOBUTTON | kVis | WS_TABSTOP, 154, 33, 51, 12},
    {23505, "Button", "Off", BS_AUTORADIOBUTTON | kVis, 210, 33, 51, 12},
    {23655, "Static", "Cut-off", kVis | WS_GROUP, 14, 55, 126, 19},
    {24039, "ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | kVis, 143, 52, 93, 200},
    {20002, "Button", "Update", BS_OWNERDRAW | kVis | WS_TABSTOP | WS_GROUP, 224, 267, 64, 20},
};
// Without WS_VISIBLE a page stays hidden until CTabsDlg shows it.
const plat::DialogTemplate kPage{IDD_PAGE, "", DS_SETFONT | WS_CHILD, 0, 0, 0, 557, 290, "MS Shell Dlg", 8,
                                 kPageItems};

const plat::DialogItem kGroupsItems[] = {
    {100, "Static", "Label", kVis | WS_GROUP, 0, 0, 40, 10},
    {101, "Button", "", BS_GROUPBOX | kVis, 0, 10, 40, 30},
    {102, "Button", "A", BS_AUTORADIOBUTTON | kVis | WS_TABSTOP, 0, 12, 40, 10},
    {103, "Button", "B", BS_AUTORADIOBUTTON | kVis, 0, 24, 40, 10},
    {110, "Static", "Label2", kVis | WS_GROUP, 50, 0, 40, 10},
    {111, "Button", "C", BS_AUTORADIOBUTTON | kVis | WS_TABSTOP, 50, 12, 40, 10},
    {112, "Button", "D", BS_AUTORADIOBUTTON | kVis | WS_DISABLED, 50, 24, 40, 10},
    {113, "Button", "E", BS_AUTORADIOBUTTON | kVis, 50, 36, 40, 10},
    {120, "Edit", "", WS_GROUP | WS_TABSTOP, 100, 0, 40, 12},
    {121, "Edit", "", kVis | WS_TABSTOP, 100, 14, 40, 12},
};
const plat::DialogTemplate kGroups{IDD_GROUPS, "Groups", kPopup, 0, 0, 0, 160, 60, "MS Shell Dlg", 8,
                                   kGroupsItems};

}  // namespace

// The lambda runs once, on the first call, so the templates are registered a single time however
// many tests ask. The state is never deleted, and references to it hold until the process ends.
AFX_MODULE_STATE& TestModule() {
    static AFX_MODULE_STATE* p = [] {
        auto* s = new AFX_MODULE_STATE("TestLib");
        for (const plat::DialogTemplate* t : {&kChoice, &kList, &kTabs, &kPage, &kGroups}) {
            plat::RegisterDialogTemplate(s, *t);
        }
        return s;
    }();
    return *p;
}

AFX_MODULE_STATE& OtherModule() {
    static AFX_MODULE_STATE* p = new AFX_MODULE_STATE("OtherLib");
    return *p;
}

// The fill comes first because it would cover the caption. DT_VCENTER takes effect only together
// with DT_SINGLELINE.
void CFaceButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    pDC->FillSolidRect(&lpDIS->rcItem, m_clrFace);
    CString s;
    GetWindowText(s);
    pDC->DrawText(s, &lpDIS->rcItem, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

BEGIN_MESSAGE_MAP(CChoiceDlg, CDialog)
    ON_BN_CLICKED(5000, OnBtnOk)
    ON_BN_CLICKED(1035, OnBtnCancel)
    ON_MESSAGE(WM_APP, OnApp)
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
END_MESSAGE_MAP()

BOOL CChoiceDlg::OnInitDialog() {
    // The base call runs the data exchange, which attaches m_BtnOk and m_BtnCancel to their
    // windows.
    CDialog::OnInitDialog();
    m_BtnOk.m_clrFace = RGB(191, 201, 255);
    m_BtnCancel.m_clrFace = RGB(255, 191, 191);
    // CheckRadioButton clears the other ids of the range it is given. The second group gets a
    // plain check instead; a range from 5006 to 5008 would take in the icon 5007.
    CheckRadioButton(5004, 5005, 5004);
    CheckDlgButton(5006, BST_CHECKED);
    static_cast<CStatic*>(GetDlgItem(5007))->SetIcon(::LoadIcon(nullptr, IDI_EXCLAMATION));
    return TRUE;
}

// Runs before the message is dispatched. Returning TRUE for Enter keeps it from the dialog
// manager, which would otherwise turn it into the default button's command.
BOOL CChoiceDlg::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        m_bEnterHandled = TRUE;
        // Focus on any other control, such as edit 5010, gives 0: Enter is then swallowed and no
        // command is sent. SendMessage is synchronous, so the button's handler has finished before
        // this method returns.
        UINT nID = pMsg->hwnd == m_BtnOk.m_hWnd ? 5000 : pMsg->hwnd == m_BtnCancel.m_hWnd ? 1035 : 0;
        if (nID) SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), reinterpret_cast<LPARAM>(pMsg->hwnd));
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CChoiceDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, 5000, m_BtnOk);
    DDX_Control(pDX, 1035, m_BtnCancel);
}

// Records before the base class dispatches, so a click is counted even if its handler ends the
// dialog, and ids without a map entry are counted too.
BOOL CChoiceDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    m_notifications.emplace_back(LOWORD(wParam), HIWORD(wParam));
    return CDialog::OnCommand(wParam, lParam);
}

int CChoiceDlg::Count(UINT nID, UINT nCode) const {
    int n = 0;
    // The comparison adds 0 or 1. With 5004, 5000 and 5004 clicked, Count(5004, BN_CLICKED) is 2.
    for (const auto& [id, code] : m_notifications) n += id == nID && code == nCode;
    return n;
}

void CChoiceDlg::OnBtnOk() {
    // m_nReadAll becomes 1 for radio 5004 and 0 otherwise; it keeps its initial -1 when the dialog
    // is cancelled.
    m_nReadAll = IsDlgButtonChecked(5004) ? 1 : 0;
    EndDialog(IDOK);
}

void CChoiceDlg::OnBtnCancel() {
    EndDialog(IDCANCEL);
}

LRESULT CChoiceDlg::OnApp(WPARAM wParam, LPARAM /*lParam*/) {
    // With 1, 2 and 3 waiting, the record ends up as 1, 2, 3, 4.
    m_appMessages.push_back(wParam);
    // A handler that posts: its message comes after those already waiting.
    if (wParam == 2) PostMessage(WM_APP, 4);
    return 0;
}

void CChoiceDlg::OnPaint() {
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    // CPaintDC validates the update region; without it WM_PAINT would keep coming back.
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    CRect rc;
    GetClientRect(&rc);
    // The + 1 rounds an odd remainder up: a width of 37 and an icon of 32 give (5 + 1) / 2 = 3.
    dc.DrawIcon((rc.Width() - ::GetSystemMetrics(SM_CXICON) + 1) / 2,
                (rc.Height() - ::GetSystemMetrics(SM_CYICON) + 1) / 2, m_hIcon);
}

HCURSOR CChoiceDlg::OnQueryDragIcon() {
    return m_hIcon;
}

BEGIN_MESSAGE_MAP(CListDlg, CDialog)
    ON_NOTIFY(NM_DBLCLK, 16003, OnDblClk)
END_MESSAGE_MAP()

BOOL CListDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_List.DeleteAllItems();
    // The zero-width column keeps the number as text, which OnDblClk reads back.
    m_List.InsertColumn(0, "ID", LVCFMT_LEFT, 0);
    m_List.InsertColumn(1, "Title", LVCFMT_LEFT, 280);
    // In report view a click normally selects only on the first column, which has no width here,
    // so full-row selection is what lets a click on the title select. Set m_bFullRow before the
    // dialog is created.
    if (m_bFullRow) m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_List.ModifyStyle(0, LVS_REPORT);
    const char* kRows[][2] = {{"005", "Tax"}, {"036", "PLU"}, {"092", "Data integration format"}};
    for (int i = 0; i < 3; ++i) {
        m_List.InsertItem(i, kRows[i][0]);
        m_List.SetItemText(i, 1, kRows[i][1]);
    }
    return TRUE;
}

void CListDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, 16003, m_List);
}

void CListDlg::OnDblClk(NMHDR* pNMHDR, LRESULT* pResult) {
    // The clicked index is recorded even when nothing is selected. The pick itself goes by the
    // selection, not by iItem.
    m_doubleClicks.push_back(reinterpret_cast<NMITEMACTIVATE*>(pNMHDR)->iItem);
    *pResult = 0;
    POSITION pos = m_List.GetFirstSelectedItemPosition();
    if (!pos) {
        AfxMessageBox("Nothing is selected.", MB_ICONEXCLAMATION | MB_SETFOREGROUND);
        return;
    }
    // atoi reads decimal whatever the leading zeros, so "036" gives 36.
    m_nPicked = std::atoi(m_List.GetItemText(m_List.GetNextSelectedItem(pos), 0));
    EndDialog(IDOK);
}

BEGIN_MESSAGE_MAP(CPageDlg, CDialog)
    ON_EN_KILLFOCUS(23501, OnKillFocusNumber)
    ON_CBN_SELCHANGE(24039, OnSelChangeCutOff)
END_MESSAGE_MAP()

BOOL CPageDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(24039));
    // The list has no sort style, so the indices follow insertion: 0 Off, 1 Daily, 2 Weekly.
    // SetCurSel sends no CBN_SELCHANGE, so m_cutOffChanges starts out empty.
    pCombo->ResetContent();
    for (const char* psz : {"Off", "Daily", "Weekly"}) pCombo->AddString(psz);
    pCombo->SetCurSel(0);
    return TRUE;
}

void CPageDlg::OnSelChangeCutOff() {
    m_cutOffChanges.push_back(static_cast<CComboBox*>(GetDlgItem(24039))->GetCurSel());
}

// Does not call the base, which would end the page alone and leave the tabbed window open. The
// command is posted, so the parent acts on it after this handler has returned.
void CPageDlg::OnOK() {
    if (CWnd* pParent = GetParent()) pParent->PostMessage(WM_COMMAND, IDOK);
}

void CPageDlg::OnCancel() {
    if (CWnd* pParent = GetParent()) pParent->PostMessage(WM_COMMAND, IDCANCEL);
}

void CPageDlg::OnKillFocusNumber() {
    CString s;
    GetDlgItemText(23501, s);
    // atoi is evaluated before Format overwrites s. "42" becomes "000042", an empty edit becomes
    // "000000", and a seven-digit number keeps all its digits.
    s.Format("%06d", std::atoi(s));
    SetDlgItemText(23501, s);
}

BEGIN_MESSAGE_MAP(CTabsDlg, CDialog)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

BOOL CTabsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    auto* pTab = static_cast<CTabCtrl*>(GetDlgItem(24049));
    // A temporary tab gives the control a tab row, so that AdjustRect leaves room for it; the tab
    // is removed once the page area is known.
    pTab->InsertItem(0, "");
    CRect rc;
    pTab->GetClientRect(&rc);
    pTab->AdjustRect(FALSE, &rc);
    // The pages are children of the dialog, not of the tab control, so the area is converted to
    // the dialog's client coordinates.
    pTab->MapWindowPoints(this, &rc);
    pTab->DeleteAllItems();
    m_rcPage = rc;
    for (const char* psz : {"One", "Two", "Three"}) pTab->InsertItem(pTab->GetItemCount(), psz);
    for (CPageDlg* pPage : {&m_page1, &m_page2}) {
        pPage->Create(IDD_PAGE, this);
        pPage->MoveWindow(&m_rcPage);
        pPage->ShowWindow(pPage == &m_page1 ? SW_SHOW : SW_HIDE);
    }
    m_page1.SetFocus();
    // FALSE tells the dialog manager that the focus is already set; TRUE would move it to the
    // first tab stop.
    return FALSE;
}

BOOL CTabsDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto* pHdr = reinterpret_cast<NMHDR*>(lParam);
    if (pHdr->idFrom == 24049 && pHdr->code == TCN_SELCHANGE) {
        int nSel = static_cast<CTabCtrl*>(GetDlgItem(24049))->GetCurSel();
        m_selChanges.push_back(nSel);
        // Tab "Three" has no page: index 2 hides both.
        m_page1.ShowWindow(nSel == 0 ? SW_SHOW : SW_HIDE);
        m_page2.ShowWindow(nSel == 1 ? SW_SHOW : SW_HIDE);
        *pResult = 1;
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, pResult);
}

// The base is not called, so a help request is recorded and no viewer opens.
void CTabsDlg::WinHelp(DWORD_PTR dwData, UINT /*nCmd*/) {
    m_help.push_back(dwData);
}

void CTabsDlg::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDIS) {
    // The base passes the drawing on to the control's own object; recording follows for tabs only.
    CDialog::OnDrawItem(nIDCtl, lpDIS);
    if (lpDIS->CtlType == ODT_TAB) m_tabs.emplace_back(static_cast<int>(lpDIS->itemID), lpDIS->itemState);
}

}  // namespace testdlg
