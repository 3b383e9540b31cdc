// CNumEdit: an edit control for whole numbers, bound to a dialog's edit
// control (DDX_Control). Typed characters other than the digits are refused
// (control keys such as Backspace pass), whatever the control's own style;
// text set by the program is taken as it is.
#pragma once

#include "KW53CmnCls/KW53CmnClsExport.h"
#include "platform/edit.h"

class KW53CMNCLS_API CNumEdit : public CEdit {
public:
    CNumEdit();
    ~CNumEdit() override;

protected:
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()
};
