// CColorBtn: an owner-drawn push button that paints its face in a colour of
// the dialog's choice. Bind it to an owner-drawn button control (DDX_Control
// or SubclassDlgItem) and set m_clrFace before the button is drawn.
#pragma once

#include "KW53CmnCls/KW53CmnClsExport.h"
#include "platform/button.h"

class KW53CMNCLS_API CColorBtn : public CButton {
public:
    CColorBtn();
    ~CColorBtn() override;

    // Paints the face in m_clrFace, the caption centred on it, a sunken frame
    // while pressed and a focus frame while focused; a disabled button shows
    // its caption in grey.
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    COLORREF m_clrFace;
};
