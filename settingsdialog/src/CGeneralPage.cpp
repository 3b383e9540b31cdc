/*
 * Turns the setting table of one program file into a dialog page: it finds the items, shows their
 * values in controls, reads the controls back and stores what differs. m_rows runs parallel to the
 * layout's table, so one index leads to a setting's fixed description and to its live state.
 * InitItems must locate a row before LoadItems can fill it, and LoadItems must show a value before
 * SaveItems will read the row. The value last shown and the value last read from the file are kept
 * apart, and the second decides what counts as a change.
 */
#include "CGeneralPage.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string_view>

#include "KW53BS/CKW53bsGeneralSettings.h"
#include "KW53CmnCls/CPgmHandle.h"
#include "KW53CmnCls/CmnClsControls.h"
#include "KW53CmnCls/CmnClsMessageBox.h"
#include "KW53rdl/CManageWnd.h"
#include "KW53rdl/CMdlInfo.h"
#include "KW53BS/KW53BSIds.h"
#include "frame/LibraryFrame.h"
#include "platform/boundedcopy.h"
#include "platform/button.h"
#include "platform/codepage.h"
#include "platform/combobox.h"
#include "platform/ddx.h"
#include "platform/msgbox.h"

namespace kw53bs {

namespace {

constexpr unsigned long kTextBufferSize = 1024;
constexpr UINT kTypeError = MB_OK | MB_ICONERROR;               // 0x10
constexpr UINT kTypeWarning = MB_OK | MB_ICONEXCLAMATION;       // 0x30
constexpr UINT kTypeQuestion = MB_OKCANCEL | MB_ICONQUESTION;   // 0x21
constexpr UINT kTypeWarnCancel = MB_OKCANCEL | MB_ICONEXCLAMATION;  // 0x31

// Zero counts as one digit; 9999 gives 4 and 10000 gives 5.
int DecimalDigits(unsigned long long n) {
    int digits = 1;
    while (n >= 10) {
        n /= 10;
        ++digits;
    }
    return digits;
}

// The digits an edit offers: the locator's width, within what the item can
// hold; a width of 0 (or one past the item) is what the item holds.
int EditWidthOf(const tagPGMITEMFINDDATA& locator) {
    // For an item that holds 4 digits, a width of 3 stays 3, while widths of 0 and 6 both become
    // 4. When the item reports no capacity the width is used alone, and the result is at least 1.
    const int nHolds = locator.nValueKind == PGMITEM_TEXT ? locator.nLength : PgmItemLargestDigits(locator);
    if (nHolds < 1) return locator.nWidth > 0 ? locator.nWidth : 1;
    if (locator.nWidth < 1 || locator.nWidth > nHolds) return nHolds;
    return locator.nWidth;
}

// A caption of the template (UTF-8) as the window text it becomes: in the
// ANSI code page, '?' for what that code page lacks. Key captions and the
// other plain ones are ASCII and stay as they are.
void AnsiCaptionsFromTemplate(CWnd* pDialog) {
    // Visits the direct children of the dialog only. Pure ASCII captions are skipped because they
    // read the same in both encodings.
    for (CWnd* pChild = pDialog->GetWindow(GW_CHILD); pChild; pChild = pChild->GetNextWindow()) {
        CString text;
        pChild->GetWindowText(text);
        const std::string_view bytes(text.GetString(), static_cast<std::size_t>(text.GetLength()));
        if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
            continue;
        }
        pChild->SetWindowText(plat::Utf16ToAnsi(plat::ToUtf16(CP_UTF8, bytes)).c_str());
    }
}

BOOL IsRadioButton(CWnd* pWnd) {
    if (!pWnd || !pWnd->GetSafeHwnd()) return FALSE;
    CString strClass;
    pWnd->GetClassName(strClass);
    // The low four bits of a button's style hold its type, not separate flags, so they are masked
    // out and compared as one number.
    const DWORD dwType = pWnd->GetStyle() & 0x0F;
    return strClass == "Button" && (dwType == BS_AUTORADIOBUTTON || dwType == BS_RADIOBUTTON);
}

}  // namespace

BEGIN_MESSAGE_MAP(CGeneralPage, CDialog)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_BN_CLICKED(IDC_BTN_RESTORE, OnBtnRestore)
    ON_BN_CLICKED(IDC_BTN_UPDATE, OnBtnUpdate)
END_MESSAGE_MAP()

CGeneralPage::CGeneralPage(const PageLayout& layout, CWnd* pParent)
    : CPgmDialog(layout.nTemplateId, pParent), m_layout(layout) {
    try {
        // One state for each table row, in table order; the methods below rely on the shared
        // index.
        m_rows.resize(static_cast<std::size_t>(layout.nRows));
    } catch (const std::bad_alloc&) {
        m_rows.clear();  // OnInitDialog reports it
    }
}

CGeneralPage::~CGeneralPage() = default;

BOOL CGeneralPage::Create(CWnd* pParent) {
    return CDialog::Create(m_layout.nTemplateId, pParent);
}

void CGeneralPage::DoDataExchange(CDataExchange* pDX) {
    CPgmDialog::DoDataExchange(pDX);
    DDX_Control(pDX, m_layout.nEditId, m_NumEdit);
}

BOOL CGeneralPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    return CPgmDialog::OnCommand(wParam, lParam);
}

BOOL CGeneralPage::OnInitDialog() {
    // Conversion comes first, while the captions are still the template's UTF-8 bytes. Run on text
    // already in the ANSI code page, it would misread the characters above 0x7F.
    AnsiCaptionsFromTemplate(this);
    SetUiTextAllChildren(this);
    CPgmDialog::OnInitDialog();
    // Without a handle no row gets located, so Considered refuses them all and loading or saving
    // touches nothing.
    if (!m_pPgmHandle) return TRUE;
    if (m_rows.empty()) {
        CmnClsMessageBoxEx(m_hWnd, LoadUiText("CRDS_ERR_SETREAD_FAILED"), kTypeError);
        EndDialog(2);
        return TRUE;
    }
    // The lists need the handle before InitItems asks them for values, and PrepareControls must
    // have filled the selection list before a load, because ShowValue checks an index against the
    // list's count.
    m_DataList.SetPgmHandle(m_pPgmHandle);
    PrepareControls();
    InitItems();
    // The settings window gives the focus (to page 1). A page that took it
    // here would hand it on later and run its edit's focus rules on a
    // value the user never entered.
    return FALSE;
}

// The page does not end itself: OK is posted to the parent as that window's own command and is
// handled after this call has returned. OnCancel works the same way.
void CGeneralPage::OnOK() {
    if (CWnd* pParent = GetParent()) pParent->PostMessage(WM_COMMAND, IDOK);
}

void CGeneralPage::OnCancel() {
    if (CWnd* pParent = GetParent()) pParent->PostMessage(WM_COMMAND, IDCANCEL);
}

int CGeneralPage::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    CMdlInfo info;
    if (info.GetConvertArabic() == 1 && info.GetArabicRTLReading() == 1) {
        CManageWnd().ChangeLayOutRTLAllChildren(m_hWnd);
    }
    return CPgmDialog::OnCreate(lpCreateStruct) == -1 ? -1 : 0;
}

void CGeneralPage::OnDestroy() {
    CPgmDialog::OnDestroy();
    // InitItems makes this font once for the page and shares it between the edits, so it is
    // released only when the page's window goes.
    if (m_FixFont.GetSafeHandle()) m_FixFont.DeleteObject();
}

CWnd* CGeneralPage::Control(const SettingRow& row) const {
    CWnd* p = GetDlgItem(row.nControlId);
    return p && p->GetSafeHwnd() ? p : nullptr;
}

// Looks for the other half of a radio pair. The group search wraps round, so a group of one yields
// pFirst again, which counts as no second button, as does a neighbour that is not a radio button.
CWnd* CGeneralPage::SecondButton(CWnd* pFirst) const {
    if (!pFirst) return nullptr;
    CWnd* pNext = GetNextDlgGroupItem(pFirst);
    return pNext && pNext != pFirst && IsRadioButton(pNext) ? pNext : nullptr;
}

// The common gate for loading, checking and saving: a row takes part only if its item was found
// and its control exists and is enabled. Disabling a control therefore also takes its setting out
// of the update.
BOOL CGeneralPage::Considered(int nRow) const {
    if (nRow < 0 || nRow >= static_cast<int>(m_rows.size())) return FALSE;
    const RowState& st = m_rows[nRow];
    CWnd* p = Control(m_layout.pRows[nRow]);
    return st.bLocated && st.locator.nFound != -1 && p && p->IsWindowEnabled();
}

// Locates the item of each row and prepares its control. A setting that is not found is greyed out
// and does not fail the page, so the result is 1 in every case.
int CGeneralPage::InitItems() {
    for (int i = 0; i < m_layout.nRows && i < static_cast<int>(m_rows.size()); ++i) {
        const SettingRow& row = m_layout.pRows[i];
        RowState& st = m_rows[i];
        CWnd* pControl = Control(row);
        if (!pControl) continue;
        // The font copies the size and weight of the first usable control and swaps only the face
        // name. If that control's font cannot be read, the next row tries again.
        if (!m_FixFont.GetSafeHandle()) {
            CFont* pFont = pControl->GetFont();
            LOGFONT lf{};
            if (pFont && pFont->GetSafeHandle() && pFont->GetLogFont(&lf)) {
                // The precision of 31 leaves room for the terminator in the 32-character face
                // name.
                std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%.31s", GetFixPitchFontName().GetString());
                m_FixFont.CreateFontIndirect(&lf);
            }
        }
        const int nFound = m_pPgmHandle->GetPGMItemFindData(st.locator, m_layout.nFileNo, row.nItemNo, 1);
        if (nFound == 0 || st.locator.nFound == -1) {
            pControl->EnableWindow(FALSE);
            CWnd* pStep = pControl;
            // Greys out the rest of the group, such as the second radio button. nGroupCount bounds
            // the walk, and returning to the first control ends it early.
            for (int k = 0; k < row.nGroupCount; ++k) {
                pStep = GetNextDlgGroupItem(pStep);
                if (!pStep || pStep == pControl) break;
                pStep->EnableWindow(FALSE);
            }
            if (CWnd* pLabel = GetDlgItem(row.nLabelId)) pLabel->EnableWindow(FALSE);
            // bLocated stays FALSE here, which keeps the row out of every later load and save.
            continue;
        }
        st.bLocated = TRUE;
        st.nEditWidth = EditWidthOf(st.locator);
        HFONT hFont = static_cast<HFONT>(m_FixFont.GetSafeHandle());
        // Text items are only displayed: they get the fixed font and a width, and SaveItems passes
        // over them.
        if (st.locator.nValueKind == PGMITEM_TEXT) {
            pControl->SetFont(&m_FixFont, TRUE);
            SetEditSize(hFont, pControl->GetSafeHwnd(), 1, st.nEditWidth, 1);
            continue;
        }
        // Only radio pairs and the list have value lists (lists 0 to 14).
        if (row.nKind == kKindRadio || row.nKind == kKindList) {
            m_DataList.GetPGMItemValueData(row.nValueList, m_layout.nFileNo, static_cast<UINT>(row.nItemNo));
        }
        if (row.nKind == kKindNumber || row.nKind == kKindNumber2) {
            pControl->SetFont(&m_FixFont, TRUE);
            SetEditSize(hFont, pControl->GetSafeHwnd(), 1, st.nEditWidth, 1);
        }
    }
    return 1;
}

// Shows the current or the default values, stopping at the first failure and returning 0. Rows
// after that point keep their earlier state; on a first load they stay unshown, which AllShown
// then reports to block an update.
int CGeneralPage::LoadItems(BOOL bFromDefault) {
    int result = 1;
    for (int i = 0; i < static_cast<int>(m_rows.size()) && result != 0; ++i) {
        if (!Considered(i)) continue;
        RowState& st = m_rows[i];
        const int nKind = st.locator.nValueKind;
        if (nKind == PGMITEM_TEXT) {
            unsigned char buffer[kTextBufferSize] = {};
            unsigned long size = kTextBufferSize;
            result = bFromDefault ? m_pPgmHandle->GetDefPGMItem(st.locator, st.locator.nItemArg, buffer, &size)
                                  : m_pPgmHandle->GetPGMItem(st.locator, st.locator.nItemArg, buffer, &size);
            if (result != 0) {
                // Ends the string inside the buffer before it is handled as text.
                buffer[kTextBufferSize - 1] = '\0';
                DeleteSpace(reinterpret_cast<char*>(buffer));
                Control(m_layout.pRows[i])->SetWindowText(reinterpret_cast<const char*>(buffer));
                st.bShown = TRUE;
                st.strShownText = reinterpret_cast<const char*>(buffer);
            }
        } else if (nKind == PGMITEM_HEX || nKind == PGMITEM_DEC) {
            unsigned char buffer[4] = {};
            unsigned long size = sizeof buffer;
            result = bFromDefault ? m_pPgmHandle->GetDefPGMItem(st.locator, st.locator.nItemArg, buffer, &size)
                                  : m_pPgmHandle->GetPGMItem(st.locator, st.locator.nItemArg, buffer, &size);
            if (result != 0) {
                std::uint32_t value = 0;
                // The four bytes are taken in the machine's own byte order, the same way SaveItems
                // writes them.
                std::memcpy(&value, buffer, sizeof value);
                // A default must not pass as the file's value. If the file holds 5 and the default
                // is 0, the row shows 0 while dwFile stays 5, so the next update finds a change
                // from 5 to 0.
                result = ShowValue(i, value, !bFromDefault);
            }
        }
    }
    return result;
}

CString CGeneralPage::FormatNumber(DWORD dwValue, int nDigits) const {
    CString text;
    // The width is a minimum and never cuts: with 4 digits, 42 gives "0042" and 12345 stays
    // "12345".
    text.Format("%0*lu", nDigits, static_cast<unsigned long>(dwValue));
    return text;
}

// Puts a value into the row's control and records it. A value the control cannot represent is
// marked invalid but still returns 1, so that one odd setting does not stop the load; 0 means
// there is no control or the kind is unknown.
int CGeneralPage::ShowValue(int nRow, DWORD dwValue, BOOL bFromFile) {
    const SettingRow& row = m_layout.pRows[nRow];
    RowState& st = m_rows[nRow];
    CWnd* pControl = Control(row);
    if (!pControl) return 0;
    BOOL bValid = TRUE;
    switch (row.nKind) {
    case kKindRadio: {
        // A value that is neither choice checks neither button.
        const int nIndex = m_DataList.GetDataItemIndex(row.nValueList, dwValue);
        bValid = nIndex == 0 || nIndex == 1;
        static_cast<CButton*>(pControl)->SetCheck(nIndex == 0 ? BST_CHECKED : BST_UNCHECKED);
        if (CWnd* pSecond = SecondButton(pControl)) {
            static_cast<CButton*>(pSecond)->SetCheck(nIndex == 1 ? BST_CHECKED : BST_UNCHECKED);
        }
        break;
    }
    case kKindNumber:
    case kKindNumber2: {
        const CString text = FormatNumber(dwValue, PadDigits(row));
        pControl->SetWindowText(text);
        // Kept so that ReadValue can tell an untouched edit from one the user changed.
        st.strShownText = text;
        // In an edit of 4 digits, 9999 is valid and 12345 is not. Values above the signed 32-bit
        // limit are invalid at any width.
        bValid = dwValue <= 0x7FFFFFFFu && DecimalDigits(dwValue) <= st.nEditWidth;
        break;
    }
    case kKindList: {
        auto* pList = static_cast<CComboBox*>(pControl);
        // With three entries, 0 to 2 select an entry; 3 is invalid and clears the selection.
        bValid = dwValue < static_cast<DWORD>(pList->GetCount());
        pList->SetCurSel(bValid ? static_cast<int>(dwValue) : -1);
        break;
    }
    default:
        return 0;
    }
    st.bShown = TRUE;
    st.bInvalid = !bValid;
    st.dwShown = dwValue;
    // Only a load from the file moves the base for comparison; showing defaults leaves it alone.
    if (bFromFile) {
        st.bFileKnown = TRUE;
        st.dwFile = dwValue;
    }
    return 1;
}

long long CGeneralPage::ReadLooseNumber(const CString& text) {
    return std::strtoll(text.GetString(), nullptr, 10);
}

// The reverse of ShowValue. It refuses a row that has never shown a value, since its control holds
// nothing that came from the item.
BOOL CGeneralPage::ReadValue(int nRow, DWORD* pValue) {
    const SettingRow& row = m_layout.pRows[nRow];
    const RowState& st = m_rows[nRow];
    CWnd* pControl = Control(row);
    if (!pControl || !st.bShown) return FALSE;
    switch (row.nKind) {
    case kKindRadio: {
        int nIndex = -1;
        if (static_cast<CButton*>(pControl)->GetCheck() == BST_CHECKED) {
            nIndex = 0;
        } else if (CWnd* pSecond = SecondButton(pControl);
                   pSecond && static_cast<CButton*>(pSecond)->GetCheck() == BST_CHECKED) {
            nIndex = 1;
        }
        if (nIndex < 0) {
            // Untouched: a value read that no button shows stays as it is.
            if (!st.bInvalid) return FALSE;
            *pValue = st.dwShown;
            return TRUE;
        }
        // The index must exist in the value list, or there is no value to store for the checked
        // button.
        if (nIndex >= m_DataList.GetDataCount(row.nValueList)) return FALSE;
        *pValue = m_DataList.GetData(row.nValueList, nIndex);
        return TRUE;
    }
    case kKindNumber:
    case kKindNumber2: {
        CString text;
        pControl->GetWindowText(text);
        // Unchanged text returns the loaded value without parsing. A loaded 12345 in an edit of 4
        // digits would fail the width check below, yet it must survive an update that does not
        // concern it.
        if (text == st.strShownText) {
            *pValue = st.dwShown;
            return TRUE;
        }
        // Spaces around the number are dropped; a sign or a space inside it is refused by the
        // digit test.
        text.Trim();
        unsigned long long value = 0;
        int nDigits = 0;
        for (int k = 0; k < text.GetLength(); ++k) {
            const char ch = text[k];
            if (ch < '0' || ch > '9') return FALSE;
            value = value * 10 + static_cast<unsigned>(ch - '0');
            // Leading zeros are not counted, so "00042" has two digits and fits an edit of 4.
            if (value != 0) ++nDigits;
            // Testing after each digit stops a long text before the 64-bit value could overflow,
            // and keeps the result within what the item can hold.
            if (nDigits > st.nEditWidth || value > PgmItemLargestNumber(st.locator)) return FALSE;
        }
        *pValue = static_cast<DWORD>(value);
        return TRUE;
    }
    case kKindList: {
        const int nSel = static_cast<CComboBox*>(pControl)->GetCurSel();
        if (nSel >= 0) {
            *pValue = static_cast<DWORD>(nSel);
            return TRUE;
        }
        // A list without a selection is accepted only when the load itself left it so; the value
        // read is then kept.
        if (!st.bInvalid) return FALSE;
        *pValue = st.dwShown;
        return TRUE;
    }
    default:
        return FALSE;
    }
}

void CGeneralPage::RefuseInput(CWnd* pControl) {
    CmnClsMessageBoxEx(m_hWnd, LoadUiText("CRDS_ERR_INPUT"), kTypeWarning);
    // Sent as a dialog message instead of setting the focus directly, so the dialog manager also
    // keeps its default button in step. TRUE says that the first parameter is a window handle.
    if (pControl) SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pControl->GetSafeHwnd()), TRUE);
}

// Text rows do not count, because an update never stores them.
BOOL CGeneralPage::AllShown() const {
    for (int i = 0; i < static_cast<int>(m_rows.size()); ++i) {
        const int nKind = m_rows[i].locator.nValueKind;
        if (Considered(i) && (nKind == PGMITEM_HEX || nKind == PGMITEM_DEC) && !m_rows[i].bShown) return FALSE;
    }
    return TRUE;
}

// Checks the rows in table order and rebuilds m_changes from nothing on each call. With FALSE it
// reads the controls again and stores as it goes, so a failed store leaves the earlier rows
// already passed to the handle and the failed change in the list.
int CGeneralPage::SaveItems(BOOL bCheckOnly) {
    m_changes.clear();
    int result = 1;
    for (int i = 0; i < static_cast<int>(m_rows.size()) && result != 0; ++i) {
        if (!Considered(i)) continue;
        RowState& st = m_rows[i];
        if (st.locator.nValueKind != PGMITEM_HEX && st.locator.nValueKind != PGMITEM_DEC) continue;
        // A setting whose value was never read must not be stored from
        // whatever its control holds.
        if (!st.bShown) return 0;
        DWORD dwValue = 0;
        if (!ReadValue(i, &dwValue)) {
            // The first refused row ends the check, so the user gets one message and the focus
            // lands on that control.
            RefuseInput(Control(m_layout.pRows[i]));
            return 0;
        }
        // Values are compared, not texts: "0005" equals a file value of 5. When the file's value
        // is unknown, the setting always counts as a change.
        if (st.bFileKnown && dwValue == st.dwFile) continue;
        m_changes.push_back(SettingChange{m_layout.nFileNo, m_layout.pRows[i].nItemNo, i, st.bFileKnown,
                                          static_cast<long long>(st.dwFile), static_cast<long long>(dwValue)});
        if (bCheckOnly) continue;
        unsigned char buffer[4];
        std::memcpy(buffer, &dwValue, sizeof buffer);
        result = m_pPgmHandle->SetPGMItem(st.locator, st.locator.nItemArg, buffer, sizeof buffer);
    }
    return result;
}

// To be called only after a successful store: from then on SaveItems skips these values as already
// in the file. The shown text and value stay as loaded, since ReadValue matches them as a pair.
void CGeneralPage::AcceptChanges() {
    for (const SettingChange& change : m_changes) {
        RowState& st = m_rows[change.nRow];
        st.bFileKnown = TRUE;
        st.dwFile = static_cast<DWORD>(change.nNew);
    }
}

// Fills the controls with the defaults and stores nothing; the program file changes only with a
// later update.
void CGeneralPage::OnBtnRestore() {
    if (CmnClsMessageBoxEx(m_hWnd, LoadUiText("CRDS_INITIALIZE"), kTypeWarnCancel) != IDOK) return;
    if (LoadItems(TRUE) == 0) CmnClsMessageBoxEx(m_hWnd, LoadUiText("CRDS_ERR_SETREAD_FAILED"), kTypeError);
}

void CGeneralPage::OnBtnUpdate() {
    if (!m_pPgmHandle) return;
    // Asked before SaveItems, which returns 0 without any message for a row that was never shown.
    if (!AllShown()) {
        CmnClsMessageBoxEx(m_hWnd, LoadUiText("CRDS_ERR_SETREAD_FAILED"), kTypeError);
        return;
    }
    // No message here, because RefuseInput has already told the user. The check runs before the
    // question, so only input that can be stored is put up for confirmation.
    if (SaveItems(TRUE) == 0) return;
    if (CmnClsMessageBoxEx(m_hWnd, LoadUiText("CRDS_COMFIRM_SAVE"), kTypeQuestion) != IDOK) return;
    // With a callback set, storing is left to the settings window; otherwise the page writes
    // through its own handle.
    const BOOL bStored = m_pfnUpdate ? m_pfnUpdate(m_pUpdateWindow, this) : SaveItems(FALSE) != 0;
    // The page stays as it is after a store. Ending its dialog would only
    // hide it (a modeless page has no loop to end): its tab would stay
    // selected over an empty area while the settings window goes on.
    if (!bStored) CmnClsMessageBoxEx(m_hWnd, LoadUiText("CRDS_ERR_SETWRITE_FAILED"), kTypeError);
}

// The text a value would have in this row's control, without changing the control. It is empty for
// a radio value that is neither choice, a list index past the end, or a missing control.
CString CGeneralPage::ValueText(int nRow, DWORD dwValue) const {
    const SettingRow& row = m_layout.pRows[nRow];
    CWnd* pControl = Control(row);
    CString text;
    if (!pControl) return text;
    switch (row.nKind) {
    case kKindRadio: {
        const int nIndex = m_DataList.GetDataItemIndex(row.nValueList, dwValue);
        CWnd* pButton = nIndex == 0 ? pControl : nIndex == 1 ? SecondButton(pControl) : nullptr;
        if (!pButton && nIndex == 1) {
            // The second button of a disabled pair is not a group member.
            pButton = pControl->GetNextWindow();
        }
        if (pButton) pButton->GetWindowText(text);
        break;
    }
    case kKindNumber:
    case kKindNumber2:
        text = FormatNumber(dwValue, PadDigits(row));
        break;
    case kKindList: {
        auto* pList = static_cast<CComboBox*>(pControl);
        if (dwValue < static_cast<DWORD>(pList->GetCount())) pList->GetLBText(static_cast<int>(dwValue), text);
        break;
    }
    default:
        break;
    }
    return text;
}

// Fills a cleared view with what the row shows, offers and defaults to. A disabled row is still
// described, with bOffered FALSE; a bad index or a missing control returns FALSE.
BOOL CGeneralPage::DescribeRow(int nRow, GENERALSETTINGVIEW* pView) {
    if (!pView || nRow < 0 || nRow >= static_cast<int>(m_rows.size())) return FALSE;
    *pView = GENERALSETTINGVIEW{};
    const SettingRow& row = m_layout.pRows[nRow];
    const RowState& st = m_rows[nRow];
    CWnd* pControl = Control(row);
    if (!pControl) return FALSE;
    CString text;
    if (CWnd* pLabel = GetDlgItem(row.nLabelId)) pLabel->GetWindowText(text);
    (void)plat::CopyCutting(pView->szLabel, text);
    pView->bOffered = Considered(nRow);
    pView->bShown = st.bShown;
    pView->bInvalid = st.bShown && st.bInvalid;
    pView->bFileValue = st.bFileKnown;
    pView->nFileValue = st.dwFile;

    // Found by window order, since SecondButton yields nothing for a disabled pair and both
    // captions are wanted here too.
    CWnd* pSecond = row.nKind == kKindRadio ? pControl->GetNextWindow() : nullptr;
    switch (row.nKind) {
    case kKindRadio:
        pView->nChoices = 2;
        for (int k = 0; k < 2; ++k) {
            CWnd* pButton = k == 0 ? pControl : pSecond;
            if (pButton) pButton->GetWindowText(text);
            (void)plat::CopyCutting(pView->aszChoices[k], pButton ? text : CString());
            pView->adwChoiceValues[k] = m_DataList.GetData(row.nValueList, k);
            // If neither button is checked, szValue stays empty from the clearing above.
            if (pButton && static_cast<CButton*>(pButton)->GetCheck() == BST_CHECKED) {
                (void)plat::CopyCutting(pView->szValue, text);
            }
        }
        break;
    case kKindList: {
        auto* pList = static_cast<CComboBox*>(pControl);
        // At most three choices are listed; the selected entry is still reported below if it lies
        // further down.
        pView->nChoices = pList->GetCount() < 3 ? pList->GetCount() : 3;
        for (int k = 0; k < pView->nChoices; ++k) {
            pList->GetLBText(k, text);
            (void)plat::CopyCutting(pView->aszChoices[k], text);
            pView->adwChoiceValues[k] = static_cast<DWORD>(k);
        }
        if (pList->GetCurSel() >= 0) {
            pList->GetLBText(pList->GetCurSel(), text);
            (void)plat::CopyCutting(pView->szValue, text);
        }
        break;
    }
    default: {
        pControl->GetWindowText(text);
        (void)plat::CopyCutting(pView->szValue, text);
        pView->nDigits = st.nEditWidth;
        unsigned long long high = 0;
        // Builds the largest number of that many nines: a width of 4 gives 9999. The loop stops
        // once the signed 32-bit limit is reached, and the item's own maximum then caps the
        // result.
        for (int k = 0; k < st.nEditWidth && high < 0x7FFFFFFFull; ++k) high = high * 10 + 9;
        const unsigned long largest = PgmItemLargestNumber(st.locator);
        pView->nLow = 0;
        pView->nHigh = static_cast<long long>(high < largest ? high : largest);
        long long nLow = 0, nHigh = 0;
        // A page's range can only narrow the limits: two digits allow 0 to 99, and a range of 0 to
        // 59 brings the upper end down to 59.
        if (TypedRange(row, &nLow, &nHigh)) {
            if (nLow > pView->nLow) pView->nLow = nLow;
            if (nHigh < pView->nHigh) pView->nHigh = nHigh;
        }
        break;
    }
    }
    if (st.bLocated && m_pPgmHandle &&
        (st.locator.nValueKind == PGMITEM_HEX || st.locator.nValueKind == PGMITEM_DEC)) {
        // The default is read through a copy, so the row's own locator is left as InitItems found
        // it. If the read fails, the view simply carries no default.
        tagPGMITEMFINDDATA locator = st.locator;
        unsigned char buffer[4] = {};
        unsigned long size = sizeof buffer;
        if (m_pPgmHandle->GetDefPGMItem(locator, locator.nItemArg, buffer, &size)) {
            std::uint32_t value = 0;
            std::memcpy(&value, buffer, sizeof value);
            pView->bDefault = TRUE;
            pView->nDefault = value;
            (void)plat::CopyCutting(pView->szDefault, ValueText(nRow, value));
        }
    }
    return TRUE;
}

}  // namespace kw53bs
