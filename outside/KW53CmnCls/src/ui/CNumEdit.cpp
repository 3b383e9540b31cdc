/*
 * Passes typed digits and control characters such as backspace to the edit, dropping others.
 */
#include "KW53CmnCls/CNumEdit.h"

BEGIN_MESSAGE_MAP(CNumEdit, CEdit)
    ON_WM_CHAR()
END_MESSAGE_MAP()

CNumEdit::CNumEdit() = default;

CNumEdit::~CNumEdit() = default;

void CNumEdit::OnChar(UINT nChar, UINT /*nRepCnt*/, UINT /*nFlags*/) {
    if (nChar < 0x20 || (nChar >= '0' && nChar <= '9')) Default();
}
