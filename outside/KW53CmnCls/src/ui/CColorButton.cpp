/*
 * Places a button in a row of equal slots along the bottom of its parent, keeping its current
 * size; both windows must already exist.
 */
#include "KW53CmnCls/CColorButton.h"

CColorButton::CColorButton() = default;

CColorButton::~CColorButton() = default;

BOOL CColorButton::Adjust(CWnd* pParent, UINT nAnchor, int nSlot, int nSlots, int dx, int dy) {
    if (!pParent || !pParent->GetSafeHwnd() || !GetSafeHwnd()) return FALSE;
    if ((nAnchor != 1 && nAnchor != 2) || nSlots < 1 || nSlot < 0 || nSlot >= nSlots) return FALSE;
    CRect rcParent;
    pParent->GetClientRect(&rcParent);
    CRect rc;
    GetWindowRect(&rc);
    pParent->ScreenToClient(&rc);
    const int cx = rc.Width();
    const int cy = rc.Height();
    const int step = cx + kGap;
    // Anchor 2 counts slots from the left edge, anchor 1 from the right. A button 80 wide in slot
    // 2 sits 2 * (80 + kGap) further in than slot 0.
    int x = nAnchor == 2 ? rcParent.left + kMargin + nSlot * step : rcParent.right - kMargin - cx - nSlot * step;
    int y = rcParent.bottom - kMargin - cy;
    MoveWindow(x + dx, y + dy, cx, cy, TRUE);
    return TRUE;
}
