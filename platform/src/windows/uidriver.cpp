// The current UI driver and the null driver.

#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/uidriver.h"
#include "platform/winapp.h"

#include <utility>

namespace plat {

namespace {

// Plays a user who walks away: every dialog is cancelled, every message box
// gets its default button, every file dialog is cancelled.
class NullDriver final : public UiDriver {
public:
    void OnModalDialog(CDialog& /*dlg*/) override {}
    BOOL OnModalIdle(CDialog& /*dlg*/) override { return FALSE; }
    int MessageBox(const MessageBoxRequest& request) override { return MessageBoxDefault(request.nType); }
    BOOL FileDialog(const FileDialogRequest& /*request*/, FileDialogAnswer& /*answer*/) override { return FALSE; }
};

NullDriver& TheNullDriver() {
    static NullDriver* p = new NullDriver;
    return *p;
}

UiDriver*& Current() {
    static UiDriver* p = nullptr;
    return p;
}

// Help asked of an application goes to the driver.
void HelpToDriver(const char* pszHelpFile, UINT_PTR dwData) {
    GetUiDriver()->ShowHelp(HelpRequest{nullptr, pszHelpFile ? pszHelpFile : "", HELP_CONTEXT, dwData});
}

struct InstallHelpHook {
    InstallHelpHook() {
        AFX_HELP_HOOK prev = AfxSetHelpHook(&HelpToDriver);
        if (prev) AfxSetHelpHook(prev);
    }
} g_installHelpHook;

}  // namespace

UiDriver::~UiDriver() = default;

void UiDriver::OnModalDialogEnd(CDialog& /*dlg*/, INT_PTR /*nResult*/) {}

void UiDriver::OnModalRunaway(CDialog& /*dlg*/) {}

void UiDriver::ShowHelp(const HelpRequest& /*request*/) {}

void UiDriver::OnNotice(const CString& /*strText*/) {}

void Notify(const CString& strText) { GetUiDriver()->OnNotice(strText); }

UiDriver* GetUiDriver() {
    UiDriver* p = Current();
    return p ? p : &TheNullDriver();
}

UiDriver* SetUiDriver(UiDriver* pDriver) {
    return std::exchange(Current(), pDriver);
}

ScopedUiDriver::ScopedUiDriver(UiDriver* pDriver) : m_pPrevious(SetUiDriver(pDriver)) {}

ScopedUiDriver::~ScopedUiDriver() {
    SetUiDriver(m_pPrevious);
}

CString DescribeDialog(CDialog& dlg) {
    CString strCaption;
    if (::IsWindow(dlg.m_hWnd)) dlg.GetWindowText(strCaption);
    CString s;
    s.Format("dialog %u \"%s\"", dlg.GetTemplateID(), strCaption.GetString());
    return s;
}

}  // namespace plat

BOOL WinHelpA(HWND hWndMain, LPCSTR lpszHelp, UINT uCommand, ULONG_PTR dwData) {
    plat::GetUiDriver()->ShowHelp(plat::HelpRequest{hWndMain, lpszHelp ? lpszHelp : "", uCommand, dwData});
    return TRUE;
}
