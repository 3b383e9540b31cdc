// A small library built on the frame, as each of the system's libraries is:
// its own module state, application object and text section. Two copies are
// built with different sections and resources so that tests can tell whose
// frame answered.
#include "FrameTestLib.h"

#include "frame/LibraryFrame.h"
#include "platform/winapp.h"

namespace {

class CFrameTestApp : public CWinApp {
public:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CFrameTestApp, CWinApp)
END_MESSAGE_MAP()

const char kOwnDialog[] = KW53_FRAME_SECTION " dialog";

}  // namespace

KW53_IMPLEMENT_APP(CFrameTestApp)

void KW53RegisterModuleResources(AFX_MODULE_STATE& state) {
    state.AddResource(RT_DIALOG, FRAMETEST_DIALOG_ID, kOwnDialog);
}

FRAMETEST_API CString FRAMETEST_FN(LoadUiText)(const char* key) {
    return LoadUiText(key);
}

FRAMETEST_API const char* FRAMETEST_FN(FindDialogUnderOwnState)() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return static_cast<const char*>(AfxFindResourceData(FRAMETEST_DIALOG_ID, RT_DIALOG));
}

FRAMETEST_API const char* FRAMETEST_FN(FindDialogUnderCallerState)() {
    return static_cast<const char*>(AfxFindResourceData(FRAMETEST_DIALOG_ID, RT_DIALOG));
}

FRAMETEST_API AFX_MODULE_STATE* FRAMETEST_FN(ModuleState)() {
    return AfxGetStaticModuleState();
}

FRAMETEST_API const char* FRAMETEST_FN(AppName)() {
    return KW53GetAppCFrameTestApp().m_pszAppName;
}
