// CColorButton: the coloured push button of a dialog's button row.
//
// A CColorBtn (owner drawn, face colour m_clrFace) that can also place
// itself in the row of buttons at the foot of its parent:
//   Adjust(parent, nAnchor, nSlot, nSlots, dx, dy)
// - nAnchor 2 puts the button in the group that starts at the left edge,
//   nAnchor 1 in the group that ends at the right edge;
// - nSlot counts the button's place in its group from that edge (0 is the
//   one at the edge), among nSlots places;
// - dx, dy move it by that many pixels afterwards.
// The button keeps its size; places are the button's width plus a gap of
// 8 pixels apart, 12 pixels from the parent's edges and bottom. So Help
// (2, 0) and Restore (2, 1) form the left pair, Update (1, 1) and Cancel
// (1, 0) the right one, in that order. FALSE (and nothing moved) when the
// numbers name no place or the button or parent has no window.
#pragma once

#include "KW53CmnCls/CColorBtn.h"
#include "KW53CmnCls/KW53CmnClsExport.h"

class KW53CMNCLS_API CColorButton : public CColorBtn {
public:
    CColorButton();
    ~CColorButton() override;

    BOOL Adjust(CWnd* pParent, UINT nAnchor, int nSlot, int nSlots, int dx, int dy);

    static constexpr int kMargin = 12;
    static constexpr int kGap = 8;
};
