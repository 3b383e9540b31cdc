// The entry point of KW53BS: the general settings window of the active
// store's register, run as a modal dialog.
//
// hWnd is the caller's window or null. While the settings window is open
// that window is hidden; it is shown again when the settings window closes,
// and it stays the caller's: the call neither destroys it nor frees an
// object of it. Returns 1 after a successful update, 2 after Cancel, Escape
// or the close box, -1 when the window could not be made.
#pragma once

#include "KW53BS/KW53BSExport.h"
#include "platform/wintypes.h"

extern "C" KW53BS_API int DoModalGeneralTab(HWND hWnd);
