// Dialog templates as data.
//
// A library describes each of its dialogs as a plat::DialogTemplate (static
// data of the library) and registers it as a RT_DIALOG resource of its
// module state. CDialog finds a template through the current module state's
// search chain (AfxFindResourceData: the current module, then the
// process's), so a dialog opens only while the library that owns it is
// current. Positions and sizes are dialog units of the template's font;
// the dialog's cx, cy are the size of its client area.
//
// Dialog units become pixels with the base units of the font: a point size p
// gives base units (6 * p + 4) / 8 by (13 * p + 4) / 8, so "MS Shell Dlg" 8
// pt has 6 x 13, and x pixels = MulDiv(x, 6, 4), y pixels = MulDiv(y, 13, 8).
// A template without DS_SETFONT uses the system font's 8 x 16.
#pragma once

#include <span>

#include "platform/export.h"
#include "platform/winmsg.h"
#include "platform/winstyle.h"
#include "platform/wintypes.h"

class AFX_MODULE_STATE;

namespace plat {

struct DialogItem {
    int nID;              // control id (IDC_STATIC for none)
    const char* pszClass; // "Button", "Static", "Edit", "ComboBox", "SysListView32", "SysTabControl32"
    const char* pszText;  // caption; for an SS_ICON static the icon resource ("#128") or empty
    DWORD dwStyle;        // WS_CHILD is implied; WS_VISIBLE as given
    short x, y, cx, cy;   // dialog units
    DWORD dwExStyle = 0;
};

struct DialogTemplate {
    UINT nID;
    const char* pszCaption;
    DWORD dwStyle;  // DS_ and WS_ styles of the dialog window
    DWORD dwExStyle;
    short x, y, cx, cy;  // dialog units; x, y relative to the owner's client area (popups)
    const char* pszFontName;
    WORD wPointSize;
    std::span<const DialogItem> items;
};

// Registers t as the RT_DIALOG resource t.nID of the module (t must outlive
// the state).
PLATFORM_API void RegisterDialogTemplate(AFX_MODULE_STATE* pState, const DialogTemplate& t);
// The template nID along the current module state's search chain; null
// when no module in the chain has it.
PLATFORM_API const DialogTemplate* FindDialogTemplate(UINT nID);

}  // namespace plat
