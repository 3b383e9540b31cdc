/*
 * Paints an owner-drawn button with its own face colour, a raised or pressed edge, the window text
 * centred on one line and a focus frame. The face starts in the system's button colour.
 */
#include "KW53CmnCls/CColorBtn.h"

#include "platform/dc.h"
#include "platform/wingdi.h"

CColorBtn::CColorBtn() : m_clrFace(GetSysColor(COLOR_BTNFACE)) {}

CColorBtn::~CColorBtn() = default;

void CColorBtn::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (!lpDrawItemStruct) return;
    CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    if (!dc) return;
    RECT rc = lpDrawItemStruct->rcItem;
    const UINT state = lpDrawItemStruct->itemState;
    dc->FillSolidRect(&rc, m_clrFace);
    // A pressed button swaps the light and dark edge colours, which makes it look sunken.
    dc->Draw3dRect(&rc, (state & ODS_SELECTED) ? GetSysColor(COLOR_3DSHADOW) : GetSysColor(COLOR_BTNHIGHLIGHT),
                   (state & ODS_SELECTED) ? GetSysColor(COLOR_BTNHIGHLIGHT) : GetSysColor(COLOR_3DSHADOW));
    CString caption;
    GetWindowText(caption);
    // Without this the text would paint its own background over the face colour.
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor((state & ODS_DISABLED) ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(COLOR_BTNTEXT));
    dc->DrawText(caption, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (state & ODS_FOCUS) {
        RECT focus{rc.left + 3, rc.top + 3, rc.right - 3, rc.bottom - 3};
        dc->DrawFocusRect(&focus);
    }
}
