// Message boxes.
//
// A message box is answered by the current UI driver (uidriver.h), which
// sees the owner, text, caption and type. The answer is always one of the
// buttons the type shows; a driver answer the type does not allow is
// replaced by the type's default button. The type bits are the Windows ones.
#pragma once

#include <vector>

#include "platform/export.h"
#include "platform/winmsg.h"
#include "platform/wintypes.h"

// Buttons.
#define MB_OK 0x00000000L
#define MB_OKCANCEL 0x00000001L
#define MB_ABORTRETRYIGNORE 0x00000002L
#define MB_YESNOCANCEL 0x00000003L
#define MB_YESNO 0x00000004L
#define MB_RETRYCANCEL 0x00000005L
#define MB_CANCELTRYCONTINUE 0x00000006L
// Icons.
#define MB_ICONHAND 0x00000010L
#define MB_ICONQUESTION 0x00000020L
#define MB_ICONEXCLAMATION 0x00000030L
#define MB_ICONASTERISK 0x00000040L
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONINFORMATION MB_ICONASTERISK
// Default button.
#define MB_DEFBUTTON1 0x00000000L
#define MB_DEFBUTTON2 0x00000100L
#define MB_DEFBUTTON3 0x00000200L
#define MB_DEFBUTTON4 0x00000300L
// Modality and placement.
#define MB_APPLMODAL 0x00000000L
#define MB_SYSTEMMODAL 0x00001000L
#define MB_TASKMODAL 0x00002000L
#define MB_HELP 0x00004000L
#define MB_SETFOREGROUND 0x00010000L
#define MB_TOPMOST 0x00040000L
#define MB_RIGHT 0x00080000L
#define MB_RTLREADING 0x00100000L
#define MB_TYPEMASK 0x0000000FL
#define MB_ICONMASK 0x000000F0L
#define MB_DEFMASK 0x00000F00L

// Shows a message box through the UI driver; the button pressed (IDOK, ...).
// A null caption is "Error", as on Windows.
PLATFORM_API int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);
inline int MessageBox(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
    return MessageBoxA(hWnd, lpText, lpCaption, uType);
}
// The framework's message box: the caption is the current application's
// name (AfxGetApp()->m_pszAppName), the owner the active window or else the
// application's main window. A type without an icon gets the framework's:
// exclamation for MB_OK and MB_OKCANCEL, question for MB_YESNO and
// MB_YESNOCANCEL.
PLATFORM_API int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);

namespace plat {

// The buttons a message box of nType shows, left to right.
PLATFORM_API std::vector<int> MessageBoxButtons(UINT nType);
// The button Enter presses (MB_DEFBUTTONn; the first when out of range).
PLATFORM_API int MessageBoxDefault(UINT nType);
// The name of an answer: "OK", "Cancel", "Yes", ...
PLATFORM_API const char* MessageBoxAnswerName(int nAnswer);

}  // namespace plat
