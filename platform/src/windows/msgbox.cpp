// Message boxes.

#include <algorithm>

#include "platform/msgbox.h"
#include "platform/uidriver.h"
#include "platform/winapi.h"
#include "platform/winapp.h"
#include "platform/window.h"

namespace plat {

// Shows message boxes through the UI driver and holds the answer to one that the box's buttons
// allow. AfxMessageBox and CWnd::MessageBox choose caption and owner, then both go through the
// global MessageBoxA, which hands a request to the driver and checks its reply against the button
// list derived from the type bits. The order of that list matters, because the default button is
// an index into it. Types without a case, MB_OK among them, get a single OK button.
std::vector<int> MessageBoxButtons(UINT nType) {
    switch (nType & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return {IDOK, IDCANCEL};
        case MB_ABORTRETRYIGNORE:
            return {IDABORT, IDRETRY, IDIGNORE};
        case MB_YESNOCANCEL:
            return {IDYES, IDNO, IDCANCEL};
        case MB_YESNO:
            return {IDYES, IDNO};
        case MB_RETRYCANCEL:
            return {IDRETRY, IDCANCEL};
        case MB_CANCELTRYCONTINUE:
            return {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
        default:
            return {IDOK};
    }
}

// The default-button bits, shifted down by 8, give a zero-based index: MB_YESNO | MB_DEFBUTTON2
// gives 1, so IDNO. An index past the end, such as MB_DEFBUTTON3 on a Yes/No box, falls back to
// the first button.
int MessageBoxDefault(UINT nType) {
    std::vector<int> buttons = MessageBoxButtons(nType);
    std::size_t i = (nType & MB_DEFMASK) >> 8;
    return i < buttons.size() ? buttons[i] : buttons.front();
}

const char* MessageBoxAnswerName(int nAnswer) {
    switch (nAnswer) {
        case IDOK:
            return "OK";
        case IDCANCEL:
            return "Cancel";
        case IDABORT:
            return "Abort";
        case IDRETRY:
            return "Retry";
        case IDIGNORE:
            return "Ignore";
        case IDYES:
            return "Yes";
        case IDNO:
            return "No";
        case IDTRYAGAIN:
            return "Try Again";
        case IDCONTINUE:
            return "Continue";
        default:
            return "?";
    }
}

}  // namespace plat

int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
    plat::MessageBoxRequest request{hWnd, lpText ? lpText : "", lpCaption ? lpCaption : "Error", uType};
    int nAnswer = plat::GetUiDriver()->MessageBox(request);
    std::vector<int> buttons = plat::MessageBoxButtons(uType);
    // A driver reply that is not among the buttons, such as IDCANCEL for MB_YESNO, becomes the
    // default answer, so callers need not handle it.
    if (std::find(buttons.begin(), buttons.end(), nAnswer) == buttons.end()) nAnswer = plat::MessageBoxDefault(uType);
    return nAnswer;
}

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT /*nIDHelp*/) {
    CWinApp* pApp = AfxGetApp();
    // Without an application name the caption is empty rather than null, so the "Error" fallback
    // in MessageBoxA does not apply here.
    const char* pszCaption = pApp && pApp->m_pszAppName ? pApp->m_pszAppName : "";
    // The framework gives a box without an icon the icon of its buttons.
    if ((nType & MB_ICONMASK) == 0) {
        switch (nType & MB_TYPEMASK) {
            case MB_OK:
            case MB_OKCANCEL:
                nType |= MB_ICONEXCLAMATION;
                break;
            case MB_YESNO:
            case MB_YESNOCANCEL:
                nType |= MB_ICONQUESTION;
                break;
            default:
                break;
        }
    }
    HWND hOwner = ::GetActiveWindow();
    if (!hOwner) {
        if (CWnd* pMain = AfxGetMainWnd()) hOwner = pMain->m_hWnd;
    }
    return ::MessageBoxA(hOwner, lpszText, pszCaption, nType);
}

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) {
    if (!lpszCaption) {
        CWinApp* pApp = AfxGetApp();
        // A caption that is still null here becomes "Error" in MessageBoxA.
        lpszCaption = pApp && pApp->m_pszAppName ? pApp->m_pszAppName : nullptr;
    }
    return ::MessageBoxA(m_hWnd, lpszText, lpszCaption, nType);
}
