// CTabCtrl: tab controls ("SysTabControl32" windows).
//
// Tabs are 20 pixels high in one row starting 2 pixels from the left and top
// edges; a tab is 12 pixels wider than its text (6 pixels a character), or
// 96 pixels with TCS_FIXEDWIDTH (SetItemSize changes both). The display area
// (AdjustRect with FALSE) is the window rectangle inset by 4 pixels on the
// left, right and bottom and by 24 pixels at the top; AdjustRect with TRUE
// is the inverse.
//
// A click on another tab, or the left and right arrow keys, send the parent
// TCN_SELCHANGING (a non-zero result keeps the selection) and then, after the
// selection changed, TCN_SELCHANGE. SetCurSel sends nothing. With
// TCS_OWNERDRAWFIXED each tab is painted by WM_DRAWITEM (ODT_TAB) to the
// parent, which hands it to the tab object's DrawItem when the parent does
// not handle it.
#pragma once

#include "platform/export.h"
#include "platform/window.h"

class PLATFORM_API CTabCtrl : public CWnd {
public:
    CTabCtrl() = default;
    ~CTabCtrl() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Index of the new tab; -1 on failure. The first tab becomes selected.
    LONG InsertItem(int nItem, LPCTSTR lpszItem);
    LONG InsertItem(int nItem, TCITEM* pTabCtrlItem);
    LONG InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, int nImage, LPARAM lParam);
    BOOL DeleteItem(int nItem);
    BOOL DeleteAllItems();
    int GetItemCount() const;
    int GetCurSel() const;
    // The previous selection, -1 when there was none or nItem is invalid.
    int SetCurSel(int nItem);
    BOOL GetItem(int nItem, TCITEM* pTabCtrlItem) const;
    BOOL SetItem(int nItem, TCITEM* pTabCtrlItem);
    BOOL GetItemRect(int nItem, LPRECT lpRect) const;
    void AdjustRect(BOOL bLarger, LPRECT lpRect);
    CSize SetItemSize(CSize size);
    int HitTest(TCHITTESTINFO* pHitTestInfo) const;
    int GetCurFocus() const;
    void SetCurFocus(int nItem);

    // Paints an owner-drawn tab; the default paints nothing.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
