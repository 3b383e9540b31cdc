// CButton: push buttons, check boxes, radio buttons and group boxes
// ("Button" windows).
//
// A click (mouse, BM_CLICK, Space) on an enabled button sends its parent
// WM_COMMAND with BN_CLICKED, the button's id and handle. Automatic check
// boxes toggle first; an automatic radio button checks itself and unchecks
// the other automatic radio buttons of its dialog group. An owner-drawn
// button (BS_OWNERDRAW) paints by sending its parent WM_DRAWITEM, which the
// parent's CWnd hands to the button object's DrawItem.
#pragma once

#include "platform/export.h"
#include "platform/window.h"

class PLATFORM_API CButton : public CWnd {
public:
    CButton() = default;
    ~CButton() override;

    BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetCheck() const;
    void SetCheck(int nCheck);
    UINT GetState() const;
    void SetState(BOOL bHighlight);
    UINT GetButtonStyle() const;
    void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE);

    // Paints an owner-drawn button; the default paints nothing.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
