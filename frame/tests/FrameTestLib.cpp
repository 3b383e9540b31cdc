// A small library built on the frame, as each of the system's libraries is:
// its own module state, application object and text section. Two copies are
// built with different sections and resources so that tests can tell whose
// frame answered.
#include "FrameTestLib.h"

#include "frame/LibraryFrame.h"
#include "platform/dialog.h"
#include "platform/dialogtemplate.h"
#include "platform/winapp.h"
#include "platform/winstyle.h"

namespace {

class CFrameTestApp : public CWinApp {
public:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CFrameTestApp, CWinApp)
END_MESSAGE_MAP()

const plat::DialogItem kItems[] = {
    {IDCANCEL, "Button", "CRDC_BTN_CANCEL", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 10, 10, 50, 14},
};
const plat::DialogTemplate kOwnDialog = {FRAMETEST_DIALOG_ID, KW53_FRAME_SECTION " dialog",
                                         DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                         0, 0, 0, 80, 40, "MS Shell Dlg", 8, kItems};

const char* CaptionOf(const void* resource) {
    return resource ? static_cast<const plat::DialogTemplate*>(resource)->pszCaption : nullptr;
}

}  // namespace

KW53_IMPLEMENT_APP(CFrameTestApp)

void KW53RegisterModuleResources(AFX_MODULE_STATE& state) {
    plat::RegisterDialogTemplate(&state, kOwnDialog);
}

FRAMETEST_API CString FRAMETEST_FN(LoadUiText)(const char* key) {
    return LoadUiText(key);
}

FRAMETEST_API const char* FRAMETEST_FN(FindDialogUnderOwnState)() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return CaptionOf(AfxFindResourceData(FRAMETEST_DIALOG_ID, RT_DIALOG));
}

FRAMETEST_API const char* FRAMETEST_FN(FindDialogUnderCallerState)() {
    return CaptionOf(AfxFindResourceData(FRAMETEST_DIALOG_ID, RT_DIALOG));
}

// An exported operation that opens the library's dialog switches to the
// library's state, as every such operation of the system does.
FRAMETEST_API INT_PTR FRAMETEST_FN(OpenDialog)(bool bSwitch) {
    if (!bSwitch) return CDialog(FRAMETEST_DIALOG_ID).DoModal();
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return CDialog(FRAMETEST_DIALOG_ID).DoModal();
}

FRAMETEST_API AFX_MODULE_STATE* FRAMETEST_FN(ModuleState)() {
    return AfxGetStaticModuleState();
}

FRAMETEST_API const char* FRAMETEST_FN(AppName)() {
    return KW53GetAppCFrameTestApp().m_pszAppName;
}
