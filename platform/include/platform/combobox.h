// CComboBox: combo boxes ("ComboBox" windows), of which the system uses the
// drop-down list (CBS_DROPDOWNLIST).
//
// The window's height is that of its selection field (21 pixels); the height
// the template gives is the height of the dropped list below it, whose
// entries are 16 pixels high. The user opens the list with a click and picks
// an entry with a second click, or changes the selection with the arrow
// keys; either sends the parent CBN_SELCHANGE. Setting the selection in code
// (SetCurSel) sends nothing. The text of a drop-down list is its selected
// entry.
#pragma once

#include "platform/export.h"
#include "platform/window.h"

class PLATFORM_API CComboBox : public CWnd {
public:
    CComboBox() = default;
    ~CComboBox() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Index of the new entry (sorted in with CBS_SORT); CB_ERR on failure.
    int AddString(LPCTSTR lpszString);
    // At nIndex, or at the end for -1.
    int InsertString(int nIndex, LPCTSTR lpszString);
    int DeleteString(UINT nIndex);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    // The new selection, CB_ERR for -1 or an index out of range (which
    // clears the selection).
    int SetCurSel(int nSelect);
    void GetLBText(int nIndex, CString& rString) const;
    int GetLBTextLen(int nIndex) const;
    int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const;
    int SelectString(int nStartAfter, LPCTSTR lpszString);
    int SetItemData(int nIndex, DWORD_PTR dwItemData);
    DWORD_PTR GetItemData(int nIndex) const;
    void ShowDropDown(BOOL bShowIt = TRUE);
    BOOL GetDroppedState() const;
};
