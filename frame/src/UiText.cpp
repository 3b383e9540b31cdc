/*
 * Finds user-interface texts by key; an empty text in the library's own section counts as missing,
 * so the common one is used.
 */
#include "KW53rdl/LangText.h"
#include "frame/LibraryFrame.h"

namespace {
const char kCommonSection[] = "CmnCls";
}

CString LoadUiText(CString key) {
    CString text = LoadXmlResString(KW53FrameSection(), key);
    if (text.IsEmpty()) text = LoadXmlResString(kCommonSection, key);
    return text;
}

#ifdef KW53_FRAME_WINDOW_TEXT
void SetUiTextAllChildren(CWnd* pWnd) {
    SetWinLangXmlTextAllChildren(KW53FrameSection(), pWnd);
}
#endif
