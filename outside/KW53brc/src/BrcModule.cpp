/*
 * Lays out the store selection dialog as constant data and ties it to this library's module state.
 * The template is registered inside the first ModuleState call, so it is known before a caller
 * gets the pointer.
 */
#include "BrcModule.h"

#include "platform/dialogtemplate.h"
#include "platform/winstyle.h"

namespace kw53brc {
namespace {

const plat::DialogItem kSelectStoreItems[] = {
    {IDC_SELECTSTORE_LABEL, "Static", "CRDS_SELECTSTORE_MSG", WS_VISIBLE | SS_LEFT | WS_GROUP, 7, 7, 226, 10},
    {IDC_SELECTSTORE_LIST, "SysListView32", "",
     WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER, 7, 20,
     226, 110},
    {IDOK, "Button", "CRDOK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 60, 138, 55, 16},
    {IDCANCEL, "Button", "CRDCANCEL", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 125, 138, 55, 16},
};

const plat::DialogTemplate kSelectStore = {
    IDD_SELECTSTORE, "CRDD_SELECTSTORE", DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 0,
    240, 160, "MS Shell Dlg", 8, kSelectStoreItems};

}  // namespace

AFX_MODULE_STATE* ModuleState() {
    // The lambda runs once, on the first call, even when threads race for it; later calls return
    // the same pointer.
    static AFX_MODULE_STATE* s = [] {
        static AFX_MODULE_STATE state("KW53brc");
        plat::RegisterDialogTemplate(&state, kSelectStore);
        return &state;
    }();
    return s;
}

}  // namespace kw53brc
