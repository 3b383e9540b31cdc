// The three settings pages: CGeneralDlg1 (program file 3), CGeneralDlg2
// (file 41) and CGeneralDlg3 (file 42). They share CGeneralPage and differ
// in their tables, how many digits a loaded number shows, and what their
// number edit does when it gains or loses the focus.
#pragma once

#include "CGeneralPage.h"
#include "platform/combobox.h"

namespace kw53bs {

// Page 1: eleven settings, two number edits (items 1 and 11, padded to
// their widths W1 and W11, 4 digits when a width is 0) and the rounding
// list. The machine number edit is padded again when it loses the focus
// (a number past 32 bits is left as typed, for the update's check to refuse).
class CGeneralDlg1 : public CGeneralPage {
public:
    explicit CGeneralDlg1(CWnd* pParent);
    ~CGeneralDlg1() override;

protected:
    int PadDigits(const SettingRow& row) const override;
    void PrepareControls() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnKillFocusMachineNo();

    CComboBox m_CutOff;

    DECLARE_MESSAGE_MAP()
};

// Page 2: six settings of file 41; the number shows 6 digits and is padded
// again when its edit gains the focus (past 32 bits: left as typed).
class CGeneralDlg2 : public CGeneralPage {
public:
    explicit CGeneralDlg2(CWnd* pParent);
    ~CGeneralDlg2() override;

protected:
    int PadDigits(const SettingRow& row) const override;
    void OnSetFocusResetValue();

    DECLARE_MESSAGE_MAP()
};

// Page 3: the backlight timer (2 digits, kept between 0 and 59 when its
// edit loses the focus) and the customer display.
class CGeneralDlg3 : public CGeneralPage {
public:
    explicit CGeneralDlg3(CWnd* pParent);
    ~CGeneralDlg3() override;

protected:
    int PadDigits(const SettingRow& row) const override;
    BOOL TypedRange(const SettingRow& row, long long* pLow, long long* pHigh) const override;
    void OnKillFocusBacklight();

    DECLARE_MESSAGE_MAP()
};

}  // namespace kw53bs
