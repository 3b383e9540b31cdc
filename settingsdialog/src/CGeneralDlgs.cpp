/*
 * Gives three settings pages their number padding and their focus rules on top of CGeneralPage.
 * Each page passes its own kPages entry to the base, which does the loading, checking and storing
 * and calls back into PadDigits, PrepareControls and TypedRange. The focus handlers only rewrite
 * the text of an edit; the value reaches the program file later, through the base's update.
 */
#include "CGeneralDlgs.h"

#include "KW53BS/KW53BSIds.h"
#include "frame/LibraryFrame.h"
#include "platform/ddx.h"

namespace kw53bs {

namespace {
constexpr int kRowItem1 = 0;
constexpr int kRowItem11 = 10;
constexpr int kFallbackDigits = 4;
constexpr long long kLargestSigned32 = 0x7FFFFFFF;
constexpr long long kBacklightLowest = 0;
constexpr long long kBacklightHighest = 59;
}  // namespace

BEGIN_MESSAGE_MAP(CGeneralDlg1, CGeneralPage)
    ON_EN_KILLFOCUS(IDC_EDIT_MACHINENO, OnKillFocusMachineNo)
END_MESSAGE_MAP()

CGeneralDlg1::CGeneralDlg1(CWnd* pParent) : CGeneralPage(kPages[0], pParent) {}

CGeneralDlg1::~CGeneralDlg1() = default;

void CGeneralDlg1::DoDataExchange(CDataExchange* pDX) {
    CGeneralPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CMB_CUTOFF, m_CutOff);
}

void CGeneralDlg1::PrepareControls() {
    m_CutOff.ResetContent();
    // The order matters: the base takes the list index as the item's value, so the first entry is
    // 0 and the third is 2.
    for (const char* pszKey : {"CRDS_CMBBOX_CUTOFF_0", "CRDS_CMBBOX_CUTOFF_1", "CRDS_CMBBOX_CUTOFF_2"}) {
        m_CutOff.AddString(LoadUiText(pszKey));
    }
}

// W1 and W11 are the locators' widths as the definition gives them.
int CGeneralDlg1::PadDigits(const SettingRow& row) const {
    // Any row that is not kKindNumber2 falls back to the width of the first row.
    const int nRow = row.nKind == kKindNumber2 ? kRowItem11 : kRowItem1;
    const int nWidth = m_rows[nRow].bLocated ? m_rows[nRow].locator.nWidth : 0;
    return nWidth > 0 ? nWidth : kFallbackDigits;
}

void CGeneralDlg1::OnKillFocusMachineNo() {
    CString text;
    GetDlgItemText(IDC_EDIT_MACHINENO, text);
    const long long value = ReadLooseNumber(text);
    // A number no signed 32-bit value holds is left as typed: padding its
    // wrapped rest would show (and store) another number. The update's
    // check refuses it.
    if (value > kLargestSigned32) return;
    // A negative number becomes 0. With a width of 6, a typed 42 becomes "000042".
    SetDlgItemText(IDC_EDIT_MACHINENO,
                   FormatNumber(static_cast<DWORD>(value < 0 ? 0 : value), PadDigits(m_layout.pRows[kRowItem1])));
}

BEGIN_MESSAGE_MAP(CGeneralDlg2, CGeneralPage)
    ON_EN_SETFOCUS(IDC_EDIT_NUMBER_RESET_VAL, OnSetFocusResetValue)
END_MESSAGE_MAP()

CGeneralDlg2::CGeneralDlg2(CWnd* pParent) : CGeneralPage(kPages[1], pParent) {}

CGeneralDlg2::~CGeneralDlg2() = default;

int CGeneralDlg2::PadDigits(const SettingRow& /*row*/) const {
    return 6;
}

// Pads to the same 6 digits as PadDigits, so an untouched "000042" stays equal to the loaded text
// and ReadValue still sees it as unchanged.
void CGeneralDlg2::OnSetFocusResetValue() {
    CString text;
    GetDlgItemText(IDC_EDIT_NUMBER_RESET_VAL, text);
    const long long value = ReadLooseNumber(text);
    if (value > kLargestSigned32) return;  // left for the check, as on page 1
    SetDlgItemText(IDC_EDIT_NUMBER_RESET_VAL, FormatNumber(static_cast<DWORD>(value < 0 ? 0 : value), 6));
}

BEGIN_MESSAGE_MAP(CGeneralDlg3, CGeneralPage)
    ON_EN_KILLFOCUS(IDC_EDIT_BACKLIGHTTIMER, OnKillFocusBacklight)
END_MESSAGE_MAP()

CGeneralDlg3::CGeneralDlg3(CWnd* pParent) : CGeneralPage(kPages[2], pParent) {}

CGeneralDlg3::~CGeneralDlg3() = default;

int CGeneralDlg3::PadDigits(const SettingRow& /*row*/) const {
    return 2;
}

void CGeneralDlg3::OnKillFocusBacklight() {
    CString text;
    GetDlgItemText(IDC_EDIT_BACKLIGHTTIMER, text);
    long long value = ReadLooseNumber(text);
    // 75 becomes "59", while -3 and an empty edit both become "00".
    if (value < kBacklightLowest) value = kBacklightLowest;
    if (value > kBacklightHighest) value = kBacklightHighest;
    SetDlgItemText(IDC_EDIT_BACKLIGHTTIMER, FormatNumber(static_cast<DWORD>(value), 2));
}

// The limits are written only for the backlight row; on FALSE the caller's variables stay as they
// were.
BOOL CGeneralDlg3::TypedRange(const SettingRow& row, long long* pLow, long long* pHigh) const {
    if (row.nControlId != IDC_EDIT_BACKLIGHTTIMER) return FALSE;
    *pLow = kBacklightLowest;
    *pHigh = kBacklightHighest;
    return TRUE;
}

}  // namespace kw53bs
