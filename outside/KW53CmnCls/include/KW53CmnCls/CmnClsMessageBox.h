// Message boxes and small text helpers of the family.
//
// The boxes are modal and go to the current UI driver like every Windows
// message box; the result is the button pressed (IDOK 1, IDYES 6, ...).
#pragma once

#include "KW53CmnCls/KW53CmnClsExport.h"
#include "platform/cstring.h"
#include "platform/wintypes.h"

// A message box with text and caption and the Windows type bits.
KW53CMNCLS_API int CmnClsMessageBox(HWND owner, const char* text, const char* caption, UINT type);
// The same with the current application's own name as caption.
KW53CMNCLS_API int CmnClsMessageBoxEx(HWND owner, const char* text, UINT type);
// The file-dialog filter for CRP files.
KW53CMNCLS_API CString GetFilterCrp();
// The face name of a fixed-pitch font, at most 31 characters.
KW53CMNCLS_API CString GetFixPitchFontName();
// Removes the blanks of text in place.
KW53CMNCLS_API void DeleteSpace(char* text);
