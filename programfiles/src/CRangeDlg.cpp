#include "CRangeDlg.h"

#include "KW53brc/CKW53hlp.h"
#include "frame/LibraryFrame.h"
#include "platform/dc.h"
#include "platform/ddx.h"
#include "platform/static.h"
#include "platform/winapi.h"
#include "platform/winapp.h"
#include "platform/winicon.h"
#include "platform/winmsg.h"

namespace {

constexpr COLORREF kOkFace = RGB(191, 201, 255);
constexpr COLORREF kCancelFace = RGB(255, 191, 191);
constexpr int kButtonWidth = 112;
constexpr int kButtonHeight = 32;

}  // namespace

BEGIN_MESSAGE_MAP(CRangeDlg, CDialog)
    ON_BN_CLICKED(IDC_RANGE_OK, OnBtnOk)
    ON_BN_CLICKED(IDC_RANGE_CANCEL, OnBtnCancel)
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
END_MESSAGE_MAP()

CRangeDlg::CRangeDlg(CWnd* pParent) : CDialog(IDD, pParent) {
    if (CWinApp* pApp = AfxGetApp()) m_hIcon = pApp->LoadIcon(IDR_KW53TXT_APPICON);
}

CRangeDlg::~CRangeDlg() = default;

void CRangeDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RANGE_OK, m_BtnOk);
    DDX_Control(pDX, IDC_RANGE_CANCEL, m_BtnCancel);
}

BOOL CRangeDlg::OnInitDialog() {
    SetUiTextAllChildren(this);
    CDialog::OnInitDialog();
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    m_strTitle = LoadUiText("CRDS_TITLE_RANGE");
    SetWindowText(m_strTitle);

    m_BtnOk.m_clrFace = kOkFace;
    m_BtnCancel.m_clrFace = kCancelFace;
    PlaceButtons();
    m_BtnOk.SetWindowText(LoadUiText("CRDS_LABEL_OK"));
    m_BtnCancel.SetWindowText(LoadUiText("CRDS_LABEL_CANCEL"));

    CheckRadioButton(IDC_RANGE_READALL, IDC_RANGE_READBASE, IDC_RANGE_READALL);
    if (auto* pIcon = static_cast<CStatic*>(GetDlgItem(IDC_RANGE_ICON))) {
        pIcon->SetIcon(::LoadIcon(nullptr, IDI_EXCLAMATION));
    }
    SetDlgItemText(IDC_RANGE_LABEL, LoadUiText("CRDS_SUREMSG_READ"));
    if (m_bAllOnly != 0) {
        if (CWnd* pBase = GetDlgItem(IDC_RANGE_READBASE)) pBase->EnableWindow(FALSE);
    }
    return TRUE;
}

void CRangeDlg::PlaceButtons() {
    CRect rcWindow;
    CRect rcClient;
    GetWindowRect(&rcWindow);
    GetClientRect(&rcClient);
    // Half the width difference is one side border: a window 416 wide with a client area of 400
    // gives 8. At a client height of 300 the buttons then span 244 to 276.
    const int nFrame = (rcWindow.Width() - rcClient.Width()) / 2;
    const int nBottom = rcClient.Height() - nFrame - 16;
    const int nTop = nBottom - kButtonHeight;
    m_BtnOk.MoveWindow(rcClient.Width() / 2 - 128, nTop, kButtonWidth, kButtonHeight, TRUE);
    m_BtnCancel.MoveWindow(rcClient.Width() / 2 + 16, nTop, kButtonWidth, kButtonHeight, TRUE);
    m_BtnOk.Invalidate();
    m_BtnCancel.Invalidate();
}

// Return acts only on the two buttons and is never left to the dialog
// manager, whose default would close the dialog from a radio button.
BOOL CRangeDlg::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        UINT nID = 0;
        if (pMsg->hwnd == m_BtnOk.GetSafeHwnd()) nID = IDC_RANGE_OK;
        else if (pMsg->hwnd == m_BtnCancel.GetSafeHwnd()) nID = IDC_RANGE_CANCEL;
        if (nID != 0) SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), reinterpret_cast<LPARAM>(pMsg->hwnd));
        return TRUE;
    }
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_F1 || pMsg->wParam == VK_HELP)) {
        CKW53hlp().ShowHelpToolManual(GetSafeHwnd());
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CRangeDlg::OnBtnOk() {
    m_nReadAll = IsDlgButtonChecked(IDC_RANGE_READALL) ? 1 : 0;
    EndDialog(IDOK);
}

void CRangeDlg::OnBtnCancel() {
    EndDialog(IDCANCEL);
}

void CRangeDlg::OnPaint() {
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    CRect rc;
    GetClientRect(&rc);
    // The + 1 rounds an odd margin up: client width 37 and icon width 32 give 3.
    dc.DrawIcon((rc.Width() - ::GetSystemMetrics(SM_CXICON) + 1) / 2,
                (rc.Height() - ::GetSystemMetrics(SM_CYICON) + 1) / 2, m_hIcon);
}

HCURSOR CRangeDlg::OnQueryDragIcon() {
    return m_hIcon;
}
