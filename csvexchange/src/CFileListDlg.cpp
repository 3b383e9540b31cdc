/*
 * Fills the file list when the dialog opens and hands back the number the user picks. The store's
 * model is looked up first, because its name selects the definitions that give the allowed file
 * numbers and their titles. Each number is kept as text in column 0 of its row. The OK button, a
 * double click and Enter away from Cancel all meet in one handler, which turns that text back into
 * m_nSelectFileNo and ends the dialog. The mode, store number and m_bOes are read while the list
 * is built, so they must be set before the dialog runs.
 */
#include "CFileListDlg.h"

#include <cstdlib>
#include <memory>

#include "KW53CmnCls/CmnClsMessageBox.h"
#include "KW53brc/CKW53hlp.h"
#include "KW53ini/CKW53iniFILE_EXPORT.h"
#include "KW53ini/CKW53iniFILE_IMPORT.h"
#include "KW53ini/CKW53iniOesFILE_EXPORT.h"
#include "KW53ini/CKW53iniOesFILE_IMPORT.h"
#include "KW53ini/CKW53iniOesPGMFILES.h"
#include "KW53ini/CKW53iniPGMFILES.h"
#include "KW53txt/CKW53txtOesPgmFile.h"
#include "KW53txt/CKW53txtPgmFile.h"
#include "frame/LibraryFrame.h"
#include "platform/ddx.h"
#include "platform/winmsg.h"
#include "StoreRecords.h"

namespace {

// A COLORREF holds blue, green and red from the high byte down, so this is a light blue (red BF,
// green C9, blue FF) and the Cancel colour a light red.
constexpr COLORREF kOkFace = 0xFFC9BF;
constexpr COLORREF kCancelFace = 0xBFBFFF;
// MB_ICONEXCLAMATION | MB_SETFOREGROUND
constexpr UINT kNotSelectedStyle = 0x10030;
constexpr int kDataIntegrationFileNo = 92;
constexpr int kTitleSize = 257;
// Room for any int: the lists may hold numbers of four digits, which are
// shown whole rather than cut to the three the number column is made for.
constexpr int kNumberSize = 16;

// The file numbers of the mode's list: export or import definitions.
class CFileNumbers {
public:
    // Mode 1 makes the export reader and any other mode the import reader. Exactly one of the two
    // pointers is set, and Count and At choose by testing m_pExport.
    CFileNumbers(int nMode, const char* pszModelName, int nStoreNo, int bOes) : m_nMode(nMode) {
        if (nMode == 1) {
            if (bOes) m_pExport = std::make_unique<CKW53iniOesFILE_EXPORT>(pszModelName, nStoreNo, 1);
            else m_pExport = std::make_unique<CKW53iniFILE_EXPORT>(pszModelName, nStoreNo, 0);
        } else {
            if (bOes) m_pImport = std::make_unique<CKW53iniOesFILE_IMPORT>(pszModelName, nStoreNo, 1);
            else m_pImport = std::make_unique<CKW53iniFILE_IMPORT>(pszModelName, nStoreNo, 0);
        }
    }

    int Count() const { return m_pExport ? m_pExport->GetValueCount() : m_pImport->GetFileValueCount(); }
    int At(int nIndex, int* pnFileNo) const {
        return m_pExport ? m_pExport->GetValueFromIndex(nIndex, pnFileNo)
                         : m_pImport->GetFileValueFromIndex(nIndex, pnFileNo);
    }
    bool IsExport() const { return m_nMode == 1; }

private:
    int m_nMode;
    std::unique_ptr<CKW53iniRegOesFILE_EXPORT> m_pExport;
    std::unique_ptr<CKW53iniRegOesFILE_IMPORT> m_pImport;
};

std::unique_ptr<CKW53iniRegOesPGMFILES> NewTitleReader(const char* pszModelName, int nStoreNo, int bOes) {
    if (bOes) return std::make_unique<CKW53iniOesPGMFILES>(pszModelName, nStoreNo, 1);
    return std::make_unique<CKW53iniPGMFILES>(pszModelName, nStoreNo, 0);
}

std::unique_ptr<CKW53txtRegOesPgmFile> NewNumberFormatter(int bOes) {
    if (bOes) return std::make_unique<CKW53txtOesPgmFile>();
    return std::make_unique<CKW53txtPgmFile>();
}

}  // namespace

// The buttons have ids of their own instead of IDOK and IDCANCEL, so their clicks reach the dialog
// only through these entries.
BEGIN_MESSAGE_MAP(CFileListDlg, CDialog)
    ON_BN_CLICKED(IDC_FILELIST_OK, OnBtnOk)
    ON_BN_CLICKED(IDC_FILELIST_CANCEL, OnBtnCancel)
    ON_NOTIFY(NM_DBLCLK, IDC_FILELIST_LIST, OnDblClkList)
END_MESSAGE_MAP()

CFileListDlg::CFileListDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

CFileListDlg::~CFileListDlg() = default;

void CFileListDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FILELIST_LIST, m_List);
    DDX_Control(pDX, IDC_FILELIST_OK, m_BtnOk);
    DDX_Control(pDX, IDC_FILELIST_CANCEL, m_BtnCancel);
}

BOOL CFileListDlg::OnInitDialog() {
    // The base call runs DoDataExchange, which binds the list and button members to their windows;
    // they cannot be used before it.
    CDialog::OnInitDialog();
    m_strCaption = "CSV operation";
    // The template's caption is a key like the others: the user reads its text.
    SetWindowText(LoadUiText("CRDD_FILELIST"));
    CenterWindow();
    // Must come before BuildList, which passes m_Model.szModelName to the readers.
    LookUpModel();
    BuildList();
    SetDlgItemText(IDC_FILELIST_TITLE, LoadUiText("CRDS_FILELIST_TITLEMSG"));
    m_BtnOk.m_clrFace = kOkFace;
    m_BtnCancel.m_clrFace = kCancelFace;
    m_BtnOk.SetWindowText(LoadUiText("CRDS_LABEL_OK"));
    m_BtnCancel.SetWindowText(LoadUiText("CRDS_LABEL_CANCEL"));
    return TRUE;
}

void CFileListDlg::LookUpModel() { kw53csv::LookUpStoreModel(m_nStoreNo, m_bOes, m_Store, m_Model); }

void CFileListDlg::BuildList() {
    m_List.DeleteAllItems();
    // Column 0 carries the file number and is not shown.
    m_List.InsertColumn(0, LoadUiText("CRDS_LIST_ID"), LVCFMT_LEFT, 0);
    m_List.InsertColumn(1, LoadUiText("CRDS_LIST_TITLE"), LVCFMT_LEFT, 280);
    m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    // Clears the view type bits before setting report view, the view in which the columns are
    // shown.
    m_List.ModifyStyle(LVS_TYPEMASK, LVS_REPORT);
    // The readers are made inside the try, and an exception halfway through also drops the rows
    // already inserted, so a partial list is never shown.
    try {
        const CFileNumbers numbers(m_nMode, m_Model.szModelName, m_nStoreNo, m_bOes ? 1 : 0);
        const std::unique_ptr<CKW53iniRegOesPGMFILES> titles =
            NewTitleReader(m_Model.szModelName, m_nStoreNo, m_bOes ? 1 : 0);
        const std::unique_ptr<CKW53txtRegOesPgmFile> formatter = NewNumberFormatter(m_bOes);
        const int nCount = numbers.Count();
        // Counts the rows inserted, apart from the definition index i, so skipped entries leave no
        // gap: if the second of three gives no number, the third goes to row 1.
        int nItem = 0;
        for (int i = 0; i < nCount; ++i) {
            int nFileNo = 0;
            if (numbers.At(i, &nFileNo) != 1) continue;
            char szTitle[kTitleSize] = {};
            titles->GetValueFromFileNo(nFileNo, szTitle);
            CString strTitle = szTitle;
            // File 92 gets this fixed title in the export list only; the import list keeps the
            // title that was read.
            if (numbers.IsExport() && nFileNo == kDataIntegrationFileNo) strTitle = "Data integration format";
            char szNumber[kNumberSize] = {};
            formatter->ConvFileNoToString(nFileNo, szNumber, 3, kNumberSize);
            if (szNumber[0] == '\0') continue;
            const int nInserted = m_List.InsertItem(nItem, szNumber);
            if (nInserted < 0) continue;
            // Uses the row InsertItem returned, not the one asked for, so that title and number
            // stay in the same row.
            m_List.SetItemText(nInserted, 1, strTitle);
            ++nItem;
        }
    } catch (...) {
        // A reader that cannot be made leaves the list empty.
        m_List.DeleteAllItems();
    }
}

void CFileListDlg::OnBtnOk() {
    POSITION pos = m_List.GetFirstSelectedItemPosition();
    // With no selection pos is null and nItem becomes -1; the handler then shows the message and
    // leaves the dialog open.
    const int nItem = pos ? m_List.GetNextSelectedItem(pos) : -1;
    if (nItem < 0) {
        CmnClsMessageBox(GetSafeHwnd(), LoadUiText("CRDS_ERR_NOTSELECT"), m_strCaption, kNotSelectedStyle);
        return;
    }
    // Reads the hidden column as a decimal number, so leading zeros do no harm: 036 gives 36. It
    // is stored before EndDialog so that the caller finds it after IDOK.
    m_nSelectFileNo = std::atoi(m_List.GetItemText(nItem, 0));
    EndDialog(IDOK);
}

void CFileListDlg::OnOK() {
    OnBtnOk();
}

void CFileListDlg::OnBtnCancel() {
    // Leaves m_nSelectFileNo untouched, so callers have to check for IDOK before reading it.
    EndDialog(IDCANCEL);
}

void CFileListDlg::OnDblClkList(NMHDR* /*pNMHDR*/, LRESULT* pResult) {
    *pResult = 0;
    // A double click while no row is selected ends in the same message as OK without a selection.
    OnBtnOk();
}

BOOL CFileListDlg::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN) {
        if (pMsg->wParam == VK_RETURN) {
            // Enter anywhere but on Cancel acts as OK.
            const int nID = pMsg->hwnd == m_BtnCancel.GetSafeHwnd() ? IDC_FILELIST_CANCEL : IDC_FILELIST_OK;
            CWnd* pButton = GetDlgItem(nID);
            // Sends the command a real click would send, so the message map calls the button's
            // handler. Returning TRUE afterwards keeps the key from being handled a second time by
            // the focused control or the framework.
            SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED),
                        reinterpret_cast<LPARAM>(pButton ? pButton->GetSafeHwnd() : nullptr));
            return TRUE;
        }
        // Help opens for either key, and the message still goes on to the base class.
        if (pMsg->wParam == VK_F1 || pMsg->wParam == VK_HELP) CKW53hlp().ShowHelpToolManual(GetSafeHwnd());
    }
    return CDialog::PreTranslateMessage(pMsg);
}
