// Drawing and sizing helpers for the family's dialogs.
#pragma once

#include "KW53CmnCls/KW53CmnClsExport.h"
#include "platform/winmsg.h"
#include "platform/wintypes.h"

class CWnd;

// Paints one owner-drawn tab of the tab control pTab: the selected tab in
// the window colour, the others in the button face, the tab's text centred
// (grey when the control is disabled). Does nothing for another control's
// draw data.
KW53CMNCLS_API void TabCtrlDrawItem(CWnd* pTab, DRAWITEMSTRUCT* pDrawItem);

// Sizes the edit hEdit to hold nWidth characters of font (plus nExtra
// characters of room and the border) and, when bLimit is non-zero, limits
// typing to nWidth characters. A width below 1 changes nothing: the caller
// decides what an unknown width means. The edit keeps its place and height.
KW53CMNCLS_API void SetEditSize(HFONT font, HWND hEdit, int nExtra, int nWidth, int bLimit);
