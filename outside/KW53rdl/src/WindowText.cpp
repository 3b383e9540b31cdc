#include "KW53rdl/LangText.h"
#include "platform/window.h"

// Captions in dialog templates are keys; a control whose key has no text
// under the section keeps showing the key, so a missing text is visible.
void SetWinLangXmlTextAllChildren(CString section, CWnd* pWnd) {
    if (!pWnd || !pWnd->GetSafeHwnd()) return;
    for (CWnd* child = pWnd->GetWindow(GW_CHILD); child; child = child->GetNextWindow(GW_HWNDNEXT)) {
        CString caption;
        child->GetWindowText(caption);
        if (caption.IsEmpty()) continue;
        CString text = LoadXmlResString(section, caption);
        if (!text.IsEmpty()) child->SetWindowText(text);
    }
}
