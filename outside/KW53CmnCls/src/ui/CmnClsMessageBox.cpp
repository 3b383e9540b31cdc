/*
 * Shows message boxes and supplies small text helpers.
 */
#include "KW53CmnCls/CmnClsMessageBox.h"

#include <algorithm>
#include <cstring>

#include "platform/msgbox.h"
#include "platform/winapp.h"

int CmnClsMessageBox(HWND owner, const char* text, const char* caption, UINT type) {
    return MessageBoxA(owner, text ? text : "", caption ? caption : "", type);
}

int CmnClsMessageBoxEx(HWND owner, const char* text, UINT type) {
    // The caption is the name of the current module's application, or empty without one.
    CWinApp* app = AfxGetApp();
    return CmnClsMessageBox(owner, text, app && app->m_pszAppName ? app->m_pszAppName : "", type);
}

CString GetFilterCrp() {
    return "CRP files (*.crp)|*.crp|All files (*.*)|*.*||";
}

CString GetFixPitchFontName() {
    return "Courier New";
}

void DeleteSpace(char* text) {
    if (!text) return;
    // remove moves the kept characters forward; the new terminator cuts off what is left behind
    // them.
    char* end = std::remove(text, text + std::strlen(text), ' ');
    *end = '\0';
}
