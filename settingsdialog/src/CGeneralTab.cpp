/*
 * Runs the modal settings window: it gets the store's paths, shows three pages over one
 * program-item handle, and stores what they changed. Construct sets up the handle and the page
 * objects, and OnInitDialog later creates the page windows and loads their items. If Construct
 * stops early the pages stay null, so HasPages tells the other methods whether setup worked. Both
 * the window's Update and a page's own update end in StorePages, which takes the store lock, lets
 * the pages save into copies and commits them together. Results and error texts go to the
 * process-wide Outcome, where the host reads them after the window has closed.
 */
#include "CGeneralTab.h"

#include <cstring>

#include "CSettingsUpdate.h"
#include "GeneralTabOutcome.h"
#include "KW53CmnCls/CmnClsControls.h"
#include "KW53CmnCls/CmnClsMessageBox.h"
#include "KW53brc/CKW53hlp.h"
#include "KW53crp/CKW53cmnActiveStoreInfo.h"
#include "KW53crp/CKW53cmnStoreLock.h"
#include "KW53rdl/CUserNo.h"
#include "KW53rdl/CManageWnd.h"
#include "KW53rdl/CMdlInfo.h"
#include "KW53BS/KW53BSIds.h"
#include "frame/LibraryFrame.h"
#include "platform/ddx.h"
#include "platform/msgbox.h"
#include "platform/winapp.h"
#include "platform/wingdi.h"
#include "platform/winicon.h"

namespace kw53bs {

namespace {

// Size of each of the three buffers a CPathSource fills. Construct forces a terminator into the
// last byte, index 260, so a source that fills the whole buffer still leaves a bounded string.
constexpr std::size_t kPathBuffer = 261;
constexpr UINT kTypeError = MB_OK | MB_ICONERROR;
constexpr UINT kTypeQuestion = MB_OKCANCEL | MB_ICONQUESTION;
constexpr UINT kTypeWarnCancel = MB_OKCANCEL | MB_ICONEXCLAMATION;
constexpr int kTabInset = 7;
constexpr int kTabTop = 6;
constexpr int kTabAboveButtons = 12;

// The register side of the active store.
class CActiveStorePaths : public CPathSource {
public:
    int GetPaths(char* pszDefinition, char* pszMainte, char* pszDefault) override {
        CKW53cmnActiveStoreInfo info;
        return info.GetPathInfo(pszDefinition, pszMainte, pszDefault, 0);
    }
};

}  // namespace

// OnBtnUpdate is virtual, so the entry reaches an override in a derived class too. OnOK, OnCancel
// and OnNotify are virtual overrides and need no entry.
BEGIN_MESSAGE_MAP(CGeneralTab, CDialog)
    ON_BN_CLICKED(IDC_BTN_HELP, OnBtnHelp)
    ON_BN_CLICKED(IDC_BTN_UPDATE, OnBtnUpdate)
    ON_BN_CLICKED(IDC_BTN_RESTORE, OnBtnRestore)
    ON_BN_CLICKED(IDC_BTN_CANCEL, OnBtnCancel)
    ON_WM_CREATE()
    ON_WM_DRAWITEM()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CGeneralTab::CGeneralTab(CWnd* pParent) : CPgmDialog(IDD_GENERALTAB, pParent) {
    CActiveStorePaths source;
    Construct(source);
}

CGeneralTab::CGeneralTab(CWnd* pParent, CPathSource& source) : CPgmDialog(IDD_GENERALTAB, pParent) {
    Construct(source);
}

// Shared by both constructors. It returns early with m_strSetupError set and no page created, or
// goes through and creates all three, so HasPages never sees a partial set. Only the page objects
// are made here; their windows need the dialog's window and wait for OnInitDialog.
void CGeneralTab::Construct(CPathSource& source) {
    char szDefinition[kPathBuffer] = {};
    char szMainte[kPathBuffer] = {};
    char szDefault[kPathBuffer] = {};
    // A snapshot without paths opens no pages: an empty MAINTE path would
    // have the items read and written in the current directory.
    if (source.GetPaths(szDefinition, szMainte, szDefault) == 0 || szMainte[0] == '\0' || szDefault[0] == '\0') {
        m_strSetupError = "the active store's register has no definition file, MAINTE or DEFAULT folder";
        return;
    }
    szDefinition[kPathBuffer - 1] = szMainte[kPathBuffer - 1] = szDefault[kPathBuffer - 1] = '\0';
    if (m_PgmHandle.SetIniFilePath(szDefinition) == 0) {
        m_strSetupError = m_PgmHandle.GetErrorText();
        return;
    }
    m_PgmHandle.SetPgmFilePath(szMainte);
    m_strMainte = szMainte;
    m_PgmHandle.SetDefaultPgmFilePath(szDefault);
    SetPgmHandle(&m_PgmHandle);
    m_hIconBig =
        static_cast<HICON>(LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_GENERALTAB), IMAGE_ICON, 32, 32, 0));
    m_hIconSmall =
        static_cast<HICON>(LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_GENERALTAB), IMAGE_ICON, 16, 16, 0));
    m_pPage1 = new CGeneralDlg1(this);
    m_pPage2 = new CGeneralDlg2(this);
    m_pPage3 = new CGeneralDlg3(this);
}

// The pages are owned here and go while m_PgmHandle, which they point to, still exists, since
// members are destroyed after this body. After a failed setup the pointers are null and each step
// passes over them.
CGeneralTab::~CGeneralTab() {
    if (m_hIconBig) DestroyIcon(m_hIconBig);
    if (m_hIconSmall) DestroyIcon(m_hIconSmall);
    // A page's window goes before its object.
    for (CGeneralPage* pPage : {static_cast<CGeneralPage*>(m_pPage1), static_cast<CGeneralPage*>(m_pPage2),
                                static_cast<CGeneralPage*>(m_pPage3)}) {
        if (pPage && pPage->GetSafeHwnd()) pPage->DestroyWindow();
    }
    delete m_pPage1;
    delete m_pPage2;
    delete m_pPage3;
}

// Null for an index outside 0 to 2, and for every index after a failed setup.
CGeneralPage* CGeneralTab::GetPage(int nIndex) const {
    switch (nIndex) {
    case 0: return m_pPage1;
    case 1: return m_pPage2;
    case 2: return m_pPage3;
    default: return nullptr;
    }
}

// Runs from CDialog::OnInitDialog through UpdateData; until then the four button members have no
// window behind them.
void CGeneralTab::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BTN_CANCEL, m_btnCancel);
    DDX_Control(pDX, IDC_BTN_UPDATE, m_btnUpdate);
    DDX_Control(pDX, IDC_BTN_RESTORE, m_btnRestore);
    DDX_Control(pDX, IDC_BTN_HELP, m_btnHelp);
}

// Both strings are keys that LoadUiText turns into the displayed text. The result is the button
// pressed, which callers compare with IDOK.
int CGeneralTab::ShowMsg(const char* pszText, const char* pszCaption, UINT nType) {
    return CmnClsMessageBox(m_hWnd, LoadUiText(pszText), LoadUiText(pszCaption), nType);
}

int CGeneralTab::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    CMdlInfo info;
    // The children are switched to right-to-left only when Arabic conversion and RTL reading are
    // both on. A result of -1 from the base makes Windows give up creating the window.
    if (info.GetConvertArabic() == 1 && info.GetArabicRTLReading() == 1) {
        CManageWnd().ChangeLayOutRTLAllChildren(m_hWnd);
    }
    return CPgmDialog::OnCreate(lpCreateStruct) == -1 ? -1 : 0;
}

BOOL CGeneralTab::OnInitDialog() {
    SetUiTextAllChildren(this);
    if (m_pOwner) {
        // The owner stays hidden for the life of this window; OnDestroy shows it again.
        CenterWindow(m_pOwner);
        m_pOwner->ShowWindow(SW_HIDE);
    }
    CDialog::OnInitDialog();
    m_pTab = static_cast<CTabCtrl*>(GetDlgItem(IDC_GENERALTAB_TAB));
    // Without pages or tab control the window stays open but empty. Update then only repeats the
    // message, and Cancel still closes it.
    if (!HasPages() || !m_pTab) {
        ShowMsg("CRDS_ERR_SETREAD_FAILED", "CRDS_MSGBOX_TITLE8", kTypeError);
        return FALSE;
    }
    SetIcon(m_hIconBig, TRUE);
    SetIcon(m_hIconSmall, FALSE);
    // COLORREF values hold blue, green, red from the high byte down: 0xBFBFFF is red FF with green
    // and blue BF, a light red. These lines must follow CDialog::OnInitDialog, which attaches the
    // buttons.
    m_btnHelp.m_clrFace = 0xFFBFD3;
    m_btnRestore.m_clrFace = GetSysColor(COLOR_BTNFACE);
    m_btnUpdate.m_clrFace = 0xFFC9BF;
    m_btnCancel.m_clrFace = 0xBFBFFF;
    m_btnHelp.Adjust(this, 2, 0, 2, 0, 0);
    m_btnRestore.Adjust(this, 2, 1, 2, 0, 0);
    m_btnUpdate.Adjust(this, 1, 1, 2, 0, 0);
    m_btnCancel.Adjust(this, 1, 0, 2, 0, 0);

    CRect rcClient;
    GetClientRect(&rcClient);
    CRect rcCancel;
    m_btnCancel.GetWindowRect(&rcCancel);
    ScreenToClient(&rcCancel);
    // The tab control fills the space above the button row, in pixels. With a client area 700 wide
    // and Cancel's top at 420 it spans 7 to 693 across and 6 to 408 down.
    CRect rcTab(rcClient.left + kTabInset, rcClient.top + kTabTop, rcClient.right - kTabInset,
                rcCancel.top - kTabAboveButtons);
    m_pTab->MoveWindow(&rcTab, TRUE);

    const CString strTitle = LoadUiText("CRDS_MSGBOX_TITLE1");
    SetWindowText(strTitle);
    if (CWinApp* pApp = AfxGetApp()) CWinApp::ReplaceName(pApp->m_pszAppName, strTitle);

    // A blank tab stands in while the page area is measured, so that AdjustRect can take off the
    // height of the tab row. The result is mapped to the dialog's coordinates because the pages
    // are children of the dialog, not of the tab control.
    m_pTab->InsertItem(0, "");
    m_pTab->GetClientRect(&m_rcPage);
    m_pTab->AdjustRect(FALSE, &m_rcPage);
    m_pTab->MapWindowPoints(this, &m_rcPage);
    m_pTab->DeleteAllItems();

    // Each page has the handle before its window is created, and LoadItems comes last, when there
    // are both a handle to read through and controls to fill.
    for (int i = 0; i < 3; ++i) GetPage(i)->SetPgmHandle(&m_PgmHandle);
    for (int i = 0; i < 3; ++i) m_pTab->InsertItem(i, LoadUiText(kPages[i].pszTabKey));
    for (int i = 0; i < 3; ++i) {
        CGeneralPage* pPage = GetPage(i);
        pPage->SetUpdateFn(&CGeneralTab::UpdatePage, this);
        pPage->Create(this);
        if (!pPage->GetSafeHwnd()) continue;
        pPage->MoveWindow(&m_rcPage, TRUE);
        pPage->ShowWindow(i == 0 ? SW_SHOW : SW_HIDE);
        pPage->LoadItems(FALSE);
    }
    if (m_pPage1->GetSafeHwnd()) {
        m_pPage1->ShowWindow(SW_SHOW);
        m_pPage1->SetFocus();
        if (CWnd* pFirst = m_pPage1->GetNextDlgTabItem(nullptr)) {
            // WM_NEXTDLGCTL with TRUE takes a window handle in wParam and moves the focus as the
            // dialog manager does, keeping the default button in step. FALSE is returned below
            // because the focus is already set.
            m_pPage1->SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pFirst->GetSafeHwnd()), TRUE);
        }
    }
    return FALSE;
}

void CGeneralTab::OnDestroy() {
    if (m_pOwner && m_pOwner->GetSafeHwnd()) m_pOwner->ShowWindow(SW_SHOWNORMAL);
    CDialog::OnDestroy();
}

void CGeneralTab::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    CDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
    if (m_pTab && lpDrawItemStruct && lpDrawItemStruct->hwndItem == m_pTab->GetSafeHwnd()) {
        TabCtrlDrawItem(m_pTab, lpDrawItemStruct);
    }
}

BOOL CGeneralTab::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto* pHeader = reinterpret_cast<NMHDR*>(lParam);
    if (m_pTab && pHeader && pHeader->hwndFrom == m_pTab->GetSafeHwnd()) {
        const int nSel = m_pTab->GetCurSel();
        // TCN_SELCHANGE arrives after the selection has moved, so nSel is already the new page.
        if (pHeader->code == TCN_SELCHANGE) {
            m_pTab->SetFocus();
            ShowPage(nSel);
            if (pResult) *pResult = 1;
            return TRUE;
        }
    }
    return CDialog::OnNotify(wParam, lParam, pResult);
}

// All pages share the rectangle m_rcPage, so exactly one may be visible. An index such as -1,
// which GetCurSel gives when no tab is selected, changes nothing.
void CGeneralTab::ShowPage(int nIndex) {
    if (nIndex < 0 || nIndex > 2) return;
    for (int i = 0; i < 3; ++i) {
        CGeneralPage* pPage = GetPage(i);
        if (pPage && pPage->GetSafeHwnd()) pPage->ShowWindow(i == nIndex ? SW_SHOW : SW_HIDE);
    }
}

// Enter is consumed here whether or not a button has the focus, so it does not reach the dialog
// manager and cannot start the default action from an edit field. On one of the four buttons it is
// turned into that button's click.
BOOL CGeneralTab::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        for (int nID : {IDC_BTN_HELP, IDC_BTN_RESTORE, IDC_BTN_UPDATE, IDC_BTN_CANCEL}) {
            CWnd* pButton = GetDlgItem(nID);
            if (pButton && pButton->GetSafeHwnd() == pMsg->hwnd) {
                SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), reinterpret_cast<LPARAM>(pMsg->hwnd));
                break;
            }
        }
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

// The framework's help request opens the same manual as the Help button; its topic and command are
// ignored.
void CGeneralTab::WinHelp(DWORD_PTR /*dwData*/, UINT /*nCmd*/) {
    CKW53hlp().ShowHelpToolManual(m_hWnd);
}

void CGeneralTab::OnBtnHelp() {
    CKW53hlp().ShowHelpToolManual(m_hWnd);
}

void CGeneralTab::OnOK() {
    OnBtnUpdate();
}

void CGeneralTab::OnCancel() {
    // DoModalGeneralTab hands this value to the host: 2 for cancelled, against 1 after an update.
    EndDialog(2);
}

void CGeneralTab::OnBtnCancel() {
    EndDialog(2);
}

void CGeneralTab::OnBtnRestore() {
    if (ShowMsg("CRDS_INITIALIZE_TAB", "CRDS_MSGBOX_TITLE8", kTypeWarnCancel) != IDOK) return;
    // Acts on the first page alone; with another tab selected nothing is reloaded. Storing still
    // takes an Update.
    if (m_pTab && m_pTab->GetCurSel() == 0 && m_pPage1) m_pPage1->LoadItems(TRUE);
}

// Clears the previous outcome, then fills in either the changes or an error text. A FALSE leaves
// the window open and the caller to report it. A dry run returns before the lock and the copies,
// so it only lists the changes.
BOOL CGeneralTab::StorePages(CGeneralPage* const* ppPages, int nPages) {
    GeneralTabOutcome& outcome = Outcome();
    outcome.changes.clear();
    outcome.strError.Empty();
    std::vector<int> files;
    for (int i = 0; i < nPages; ++i) files.push_back(ppPages[i]->GetFileNo());
    if (outcome.bDryRun) {
        for (int i = 0; i < nPages; ++i) {
            const auto& changes = ppPages[i]->GetChanges();
            outcome.changes.insert(outcome.changes.end(), changes.begin(), changes.end());
        }
        return TRUE;
    }
    // A CRP open swaps MAINTE under the store's lock: the update holds it
    // too, so the two never mix.
    CKW53cmnStoreLock lock;
    int nStoreNo = 0;
    CUserNo().GetActiveStoreNo(&nStoreNo);
    outcome.strError = lock.Take(nStoreNo, m_strMainte);
    if (!outcome.strError.IsEmpty()) return FALSE;
    // Declared after the lock and so destroyed before it: the handle is back at MAINTE and the
    // copies are gone while the store is still locked.
    CSettingsUpdate update(m_PgmHandle);
    if (plat::Status s = update.Begin(files); !s) {
        outcome.strError = s.GetWhyText();
        return FALSE;
    }
    for (int i = 0; i < nPages; ++i) {
        // Since Begin the handle points at the copies. If the third page fails, the first two have
        // changed only copies, and Abort drops them. The error text is taken first because Abort
        // works on the same handle.
        if (ppPages[i]->SaveItems(FALSE) == 0) {
            outcome.strError = m_PgmHandle.GetErrorText();
            update.Abort();
            return FALSE;
        }
    }
    if (plat::Status s = update.Commit(); !s) {
        outcome.strError = s.GetWhyText();
        return FALSE;
    }
    for (int i = 0; i < nPages; ++i) {
        // Pages accept their changes only once Commit has succeeded, so after a failure they still
        // stand as unsaved.
        ppPages[i]->AcceptChanges();
        const auto& changes = ppPages[i]->GetChanges();
        outcome.changes.insert(outcome.changes.end(), changes.begin(), changes.end());
    }
    return TRUE;
}

// Runs in stages, each of which can stop it: pages present, user's consent, all values read, all
// values valid, then the store. The window closes with 1 only at the end, which a dry run reaches
// too; any failure leaves it open with the entries in place.
void CGeneralTab::OnBtnUpdate() {
    if (!HasPages()) {
        ShowMsg("CRDS_ERR_SETREAD_FAILED", "CRDS_MSGBOX_TITLE8", kTypeError);
        return;
    }
    if (ShowMsg("CRDS_COMFIRM_SAVE", "CRDS_MSGBOX_TITLE8", kTypeQuestion) != IDOK) return;
    CGeneralPage* const pages[3] = {m_pPage1, m_pPage2, m_pPage3};
    // Values that were never read are not stored from empty controls.
    for (CGeneralPage* pPage : pages) {
        if (!pPage->AllShown()) {
            Outcome().strError = "the settings could not be read from the program files, so none were saved";
            ShowMsg("CRDS_ERR_SETREAD_FAILED", "CRDS_MSGBOX_TITLE8", kTypeError);
            return;
        }
    }
    // Every page is checked before anything is stored.
    for (CGeneralPage* pPage : pages) {
        if (pPage->SaveItems(TRUE) == 0) {
            ShowMsg("CRDS_ERR_SETWRITE_FAILED", "CRDS_MSGBOX_TITLE8", kTypeError);
            return;
        }
    }
    if (!StorePages(pages, 3)) {
        ShowMsg("CRDS_ERR_SETWRITE_FAILED", "CRDS_MSGBOX_TITLE8", kTypeError);
        return;
    }
    EndDialog(1);
}

// The callback OnInitDialog gives to each page. It stores that page alone, neither asking nor
// closing the window, and returns the result to the page.
BOOL CGeneralTab::UpdatePage(CWnd* pWindow, CGeneralPage* pPage) {
    auto* pTab = dynamic_cast<CGeneralTab*>(pWindow);
    if (!pTab || !pPage) return FALSE;
    CGeneralPage* const pages[1] = {pPage};
    return pTab->StorePages(pages, 1);
}

}  // namespace kw53bs
