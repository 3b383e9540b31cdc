#include "KW53rdl/LangText.h"

// Filled in with the window model: walks the children of pWnd.
void SetWinLangXmlTextAllChildren(CString /*section*/, CWnd* /*pWnd*/) {}
