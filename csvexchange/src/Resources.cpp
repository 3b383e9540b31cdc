// The dialog templates of KW53csv, registered in its module state.
#include "KW53csv/KW53csvIds.h"
#include "frame/LibraryFrame.h"
#include "platform/dialogtemplate.h"
#include "platform/winstyle.h"

namespace {

// Positions and sizes are in dialog units: the list ends at 7 + 173 = 180, which in the dialog's
// width of 187 leaves the same margin of 7 on the right as on the left.
const plat::DialogItem kFileListItems[] = {
    {IDC_FILELIST_TITLE, "Static", "Static", WS_VISIBLE | WS_GROUP, 7, 9, 173, 8},
    {IDC_FILELIST_LIST, "SysListView32", "List1",
     WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOLABELWRAP | LVS_NOCOLUMNHEADER |
         LVS_NOSORTHEADER | WS_BORDER | WS_TABSTOP,
     7, 24, 173, 92},
    {IDC_FILELIST_OK, "Button", "CRDC_BTN_OK", WS_VISIBLE | BS_OWNERDRAW | WS_TABSTOP, 23, 122, 65, 20},
    {IDC_FILELIST_CANCEL, "Button", "CRDC_BTN_CANCEL", WS_VISIBLE | BS_OWNERDRAW | WS_TABSTOP, 98, 122, 65, 20},
};

const plat::DialogTemplate kFileList = {
    IDD_FILELIST, "CRDD_FILELIST", DS_SHELLFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 0,
    187, 149, "MS Shell Dlg", 8, kFileListItems};

}  // namespace

// The template is registered under the address of state; it has static storage, so it outlives
// this call.
void KW53RegisterModuleResources(AFX_MODULE_STATE& state) {
    plat::RegisterDialogTemplate(&state, kFileList);
}
