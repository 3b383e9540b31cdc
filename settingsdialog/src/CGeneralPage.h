// CGeneralPage: what the three settings pages share. A page binds its
// setting table to program items of one program file through the window's
// program-item handle: it finds each item (a setting the model does not
// define is disabled), shows current or default values, checks what the
// controls hold and stores it.
//
// What callers (the settings window) may rely on:
// - LoadItems shows values and remembers, per setting, the value read and
//   whether it is one its control can show. A value it cannot show (a radio
//   value that is neither choice, a list index past the list, a number
//   wider than its edit) is shown without a choice and is "invalid".
// - SaveItems(TRUE) checks every setting and collects the changes: the
//   settings whose value would differ from what the program file holds.
//   An invalid setting the user did not touch keeps its value. A number
//   that is not digits, does not fit the item's digits or 32 bits, a pair
//   or list without a choice of the user's, is refused with CRDS_ERR_INPUT.
// - SaveItems(FALSE) does the same and stores each change through the
//   handle (wherever it points). Settings that did not change are not
//   written.
// - AllShown is FALSE while a setting that takes part has shown no value
//   read from a program file (its load failed): nothing may be stored then.
#pragma once

#include <vector>

#include "CDataList.h"
#include "KW53CmnCls/CNumEdit.h"
#include "KW53CmnCls/CPgmDialog.h"
#include "KW53CmnCls/PgmItemTypes.h"
#include "SettingTables.h"
#include "platform/gdiobject.h"

struct GENERALSETTINGVIEW;

namespace kw53bs {

// A change an update makes to one setting.
struct SettingChange {
    int nFileNo;
    int nItemNo;
    int nRow;
    BOOL bOldKnown;
    long long nOld;
    long long nNew;
};

class CGeneralPage : public CPgmDialog {
public:
    CGeneralPage(const PageLayout& layout, CWnd* pParent);
    ~CGeneralPage() override;

    BOOL Create(CWnd* pParent);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    int InitItems();
    int LoadItems(BOOL bFromDefault);
    int SaveItems(BOOL bCheckOnly);

    BOOL AllShown() const;
    // The changes the last SaveItems found (and, with FALSE, stored).
    const std::vector<SettingChange>& GetChanges() const { return m_changes; }
    // The stored changes are now what the program file holds.
    void AcceptChanges();
    int GetFileNo() const { return m_layout.nFileNo; }
    const PageLayout& GetLayout() const { return m_layout; }
    // What the page shows for row nRow.
    BOOL DescribeRow(int nRow, GENERALSETTINGVIEW* pView);

    // Updates from outside the window (the page's own Update) go through
    // the settings window, which owns the program files' transaction.
    typedef BOOL (*UpdateFn)(CWnd* pWindow, CGeneralPage* pPage);
    void SetUpdateFn(UpdateFn pfn, CWnd* pWindow) {
        m_pfnUpdate = pfn;
        m_pUpdateWindow = pWindow;
    }

protected:
    struct RowState {
        tagPGMITEMFINDDATA locator;
        BOOL bLocated = FALSE;  // found and defined for the model
        BOOL bShown = FALSE;    // a value read is shown
        BOOL bInvalid = FALSE;
        DWORD dwShown = 0;
        CString strShownText;   // an edit's text as the load set it
        BOOL bFileKnown = FALSE;
        DWORD dwFile = 0;
        int nEditWidth = 0;     // the edit's digits: the locator's width within what the item holds
    };

    // Digits a loaded number is padded to.
    virtual int PadDigits(const SettingRow& row) const = 0;
    // Between giving the value lists the handle and InitItems (page 1 fills
    // its selection list).
    virtual void PrepareControls() {}

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    CWnd* Control(const SettingRow& row) const;
    CWnd* SecondButton(CWnd* pFirst) const;
    BOOL Considered(int nRow) const;
    // The edit's text as the focus rules read it: a signed decimal number
    // at its start, 0 when there is none; past 64 bits it stays at the
    // 64-bit limit. A rule must not write back a number past 32 bits: it
    // would wrap.
    static long long ReadLooseNumber(const CString& text);
    // The numbers an edit row takes from the user beyond its digits (page
    // 3 keeps the backlight between 0 and 59); FALSE for no other limit.
    virtual BOOL TypedRange(const SettingRow& /*row*/, long long* /*pLow*/, long long* /*pHigh*/) const {
        return FALSE;
    }
    int ShowValue(int nRow, DWORD dwValue, BOOL bFromFile);
    // The value a control holds; FALSE when the check refuses it.
    BOOL ReadValue(int nRow, DWORD* pValue);
    void RefuseInput(CWnd* pControl);
    CString FormatNumber(DWORD dwValue, int nDigits) const;
    CString ValueText(int nRow, DWORD dwValue) const;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    void OnBtnRestore();
    void OnBtnUpdate();

    const PageLayout& m_layout;
    CDataList m_DataList;
    CFont m_FixFont;
    std::vector<RowState> m_rows;
    CNumEdit m_NumEdit;
    std::vector<SettingChange> m_changes;
    UpdateFn m_pfnUpdate = nullptr;
    CWnd* m_pUpdateWindow = nullptr;

    DECLARE_MESSAGE_MAP()
};

}  // namespace kw53bs
