/*
 * Paints an owner-drawn tab and sizes an edit control for a number of characters.
 */
#include "KW53CmnCls/CmnClsControls.h"

#include "platform/dc.h"
#include "platform/gdiobject.h"
#include "platform/tabctrl.h"
#include "platform/window.h"
#include "platform/wingdi.h"

void TabCtrlDrawItem(CWnd* pTab, DRAWITEMSTRUCT* pDrawItem) {
    // Draw data for another control type or another window is ignored.
    if (!pTab || !pDrawItem || pDrawItem->CtlType != ODT_TAB || pDrawItem->hwndItem != pTab->GetSafeHwnd()) return;
    CDC* pDC = CDC::FromHandle(pDrawItem->hDC);
    if (!pDC) return;
    char szText[256] = {};
    TCITEM item{};
    item.mask = TCIF_TEXT;
    item.pszText = szText;
    item.cchTextMax = sizeof szText;
    if (!static_cast<CTabCtrl*>(pTab)->GetItem(static_cast<int>(pDrawItem->itemID), &item)) return;
    RECT rc = pDrawItem->rcItem;
    const BOOL bSelected = (pDrawItem->itemState & ODS_SELECTED) != 0;
    pDC->FillSolidRect(&rc, GetSysColor(bSelected ? COLOR_WINDOW : COLOR_BTNFACE));
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(GetSysColor(pTab->IsWindowEnabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    pDC->DrawText(szText, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void SetEditSize(HFONT font, HWND hEdit, int nExtra, int nWidth, int bLimit) {
    CWnd* pEdit = CWnd::FromHandle(hEdit);
    if (!pEdit || nWidth < 1) return;
    if (nExtra < 0) nExtra = 0;
    int nCharWidth = 8;
    {
        CClientDC dc(pEdit);
        // With a null font the DC keeps its own, and pOld stays null so that nothing is selected
        // back.
        CFont* pOld = font ? dc.SelectObject(CFont::FromHandle(font)) : nullptr;
        TEXTMETRIC tm{};
        if (dc.GetTextMetrics(&tm) && tm.tmAveCharWidth > 0) nCharWidth = tm.tmAveCharWidth;
        if (pOld) dc.SelectObject(pOld);
    }
    CRect rc;
    pEdit->GetWindowRect(&rc);
    // MoveWindow takes parent coordinates for a child window, so the screen rectangle is converted
    // first.
    if (CWnd* pParent = pEdit->GetParent()) pParent->ScreenToClient(&rc);
    // Two pixels of border and margin on each side.
    const int cx = (nWidth + nExtra) * nCharWidth + 8;
    // With nWidth 6, nExtra 1 and characters 8 pixels wide, cx is 7 * 8 + 8 = 64.
    pEdit->MoveWindow(rc.left, rc.top, cx, rc.Height(), TRUE);
    // nExtra widens the box but does not raise the limit.
    if (bLimit) pEdit->SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(nWidth));
}
