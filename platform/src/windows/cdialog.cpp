// CDialog.

#include "platform/dialog.h"
#include "platform/winapp.h"
#include "wndimpl.h"

using namespace plat::detail;

// Runs dialogs made from templates, either modal through DoModal or modeless through Create. Both
// paths meet in CreateDlgIndirect, which ties the new window to this object. WM_INITDIALOG then
// leads to OnInitDialog, which moves data into the controls, and OnOK moves it back before the
// dialog ends. A modal dialog keeps its owner disabled while it runs and returns the value handed
// to EndDialog. Input passes through PreTranslateMessage to the dialog manager, and unhandled
// framework commands go on to the application.
BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
END_MESSAGE_MAP()

CDialog::CDialog() = default;

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCE(nIDTemplate)), m_nIDHelp(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd) {
    // A numeric ID can arrive packed in the pointer, as MAKEINTRESOURCE makes it, and then serves
    // as the help ID too. A real string is not a number and leaves m_nIDHelp alone.
    if (IS_INTRESOURCE(lpszTemplateName)) m_nIDHelp = LOWORD(reinterpret_cast<std::uintptr_t>(lpszTemplateName));
}

CDialog::~CDialog() {
    if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

// Returns 0 for a missing or a textual template name. DoModal takes 0 as not found and returns -1.
UINT CDialog::GetTemplateID() const {
    if (!m_lpszTemplateName || !IS_INTRESOURCE(m_lpszTemplateName)) return 0;
    return LOWORD(reinterpret_cast<std::uintptr_t>(m_lpszTemplateName));
}

INT_PTR CDialog::DoModal() {
    UINT nID = GetTemplateID();
    const plat::DialogTemplate* pTemplate = nID ? plat::FindDialogTemplate(nID) : nullptr;
    if (!pTemplate) return -1;

    // The owner is the parent given, else the application's main window,
    // and always a top-level window.
    HWND hWndOwner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    // A parent object whose window does not exist yet counts as no parent, so the main window
    // takes its place.
    if (!hWndOwner) {
        if (CWnd* pMain = AfxGetMainWnd()) hWndOwner = pMain->m_hWnd;
    }
    while (hWndOwner && (::GetWindowLongA(hWndOwner, GWL_STYLE) & WS_CHILD)) hWndOwner = ::GetParent(hWndOwner);
    if (!::IsWindow(hWndOwner)) hWndOwner = nullptr;
    BOOL bEnableOwner = FALSE;
    // An owner that is already disabled, for example by an outer modal dialog, is left alone, so
    // that this dialog does not enable it too early at its end.
    if (hWndOwner && ::IsWindowEnabled(hWndOwner)) {
        ::EnableWindow(hWndOwner, FALSE);
        bEnableOwner = TRUE;
    }
    // The owner comes back on every way out.
    ScopeExit enableOwner([&] {
        if (bEnableOwner) ::EnableWindow(hWndOwner, TRUE);
    });
    HWND hWndFocusBefore = ::GetFocus();

    // Set before creation, because OnInitDialog may already call EndDialog. The result then must
    // not be overwritten, and the flag tested below tells whether the loop should start at all.
    m_nModalResult = -1;
    m_nFlags |= WF_CONTINUEMODAL;
    if (CreateDlgIndirect(*pTemplate, CWnd::FromHandle(hWndOwner))) {
        if (m_nFlags & WF_CONTINUEMODAL) RunModalLoop(MLF_SHOWONIDLE);
        if (m_hWnd) ::ShowWindow(m_hWnd, SW_HIDE);
    }
    m_nFlags &= ~WF_CONTINUEMODAL;
    // The owner is enabled before the dialog goes away, so that it can take the activation; if it
    // were still disabled, another window could come to the front. Clearing bEnableOwner keeps the
    // scope guard from doing it again.
    if (bEnableOwner) ::EnableWindow(hWndOwner, TRUE);
    bEnableOwner = FALSE;
    DestroyWindow();
    // The focus goes back to where it was only if that window still exists and nothing else has
    // taken the focus meanwhile.
    if (::IsWindow(hWndFocusBefore) && !::GetFocus()) ::SetFocus(hWndFocusBefore);
    // Held back while a modal loop is still counted, so a nested dialog leaves this to the
    // outermost one.
    if (State().nModalDepth == 0) EmptyGraveyard();
    return m_nModalResult;
}

// The template is recorded before the lookup, so GetTemplateID reports this ID even if the call
// fails.
BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
    m_lpszTemplateName = MAKEINTRESOURCE(nIDTemplate);
    m_nIDHelp = nIDTemplate;
    const plat::DialogTemplate* pTemplate = plat::FindDialogTemplate(nIDTemplate);
    if (!pTemplate) return FALSE;
    return CreateIndirect(*pTemplate, pParentWnd);
}

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd) {
    if (!IS_INTRESOURCE(lpszTemplateName)) return FALSE;
    return Create(static_cast<UINT>(LOWORD(reinterpret_cast<std::uintptr_t>(lpszTemplateName))), pParentWnd);
}

BOOL CDialog::CreateIndirect(const plat::DialogTemplate& dlgTemplate, CWnd* pParentWnd) {
    if (pParentWnd) m_pParentWnd = pParentWnd;
    // A child dialog gets no substitute parent; for other styles the main window steps in.
    // m_pParentWnd records just a parent that was given.
    if (!(dlgTemplate.dwStyle & WS_CHILD) && !pParentWnd) pParentWnd = AfxGetMainWnd();
    return CreateDlgIndirect(dlgTemplate, pParentWnd);
}

BOOL CDialog::CreateDlgIndirect(const plat::DialogTemplate& dlgTemplate, CWnd* pParentWnd) {
    if (m_hWnd) return FALSE;
    UiState& st = State();
    // The hook lets the window under creation find this object. It is cleared below if it is still
    // set, so that a failed creation does not leave it to the next window; a hook set by someone
    // else is not touched.
    st.pCreationHook = this;
    HWND hWnd = CreateDialogFromTemplate(dlgTemplate, pParentWnd ? pParentWnd->m_hWnd : nullptr, 0);
    if (st.pCreationHook == this) st.pCreationHook = nullptr;
    // Success needs the new handle to be attached to this very object, not merely a window to
    // exist.
    return hWnd != nullptr && m_hWnd == hWnd;
}

// Serves both kinds of dialog: a modal one has its loop ended with the result first, and the
// window-level call follows in either case.
void CDialog::EndDialog(int nResult) {
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL)) EndModalLoop(nResult);
    ::EndDialog(m_hWnd, nResult);
}

// With lParam 0, WM_NEXTDLGCTL reads wParam as a direction: 0 for the next control, 1 for the
// previous one. A non-zero lParam, as in GotoDlgCtrl, makes wParam the handle of the control.
void CDialog::NextDlgCtrl() const {
    SendMessage(WM_NEXTDLGCTL, 0, 0);
}

void CDialog::PrevDlgCtrl() const {
    SendMessage(WM_NEXTDLGCTL, 1, 0);
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
    if (pWndCtrl) SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->m_hWnd), 1);
}

void CDialog::SetDefID(UINT nID) {
    SendMessage(DM_SETDEFID, nID);
}

DWORD CDialog::GetDefID() const {
    return static_cast<DWORD>(SendMessage(DM_GETDEFID));
}

void CDialog::MapDialogRect(LPRECT lpRect) const {
    ::MapDialogRect(m_hWnd, lpRect);
}

// If the data cannot be moved into the controls, the dialog ends with -1, which DoModal returns.
// By the Win32 rule, TRUE lets the system set the first focus; an override that sets it itself
// returns FALSE.
BOOL CDialog::OnInitDialog() {
    if (!UpdateData(FALSE)) {
        EndDialog(-1);
        return FALSE;
    }
    return TRUE;
}

// When the exchange or validation fails, the dialog stays open so the user can correct the input.
// An override that skips this call must end the dialog itself.
void CDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
    if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
    // Keyboard and mouse input, to the dialog or one of its controls, goes to
    // the dialog manager.
    BOOL bKey = pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST;
    BOOL bMouse = pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST;
    if (!bKey && !bMouse) return FALSE;
    return IsDialogMessage(pMsg);
}

// The base class, and with it the dialog's message map, is asked first. IDs from 0x8000 to 0xEFFF
// go on to the application; an ordinary control ID such as 1000 stops here.
BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    // Commands of the framework's range (ID_HELP, ...) the dialog does not
    // handle go on to the application.
    if (nCode != CN_COMMAND || nID < 0x8000 || nID >= 0xF000) return FALSE;
    CWinApp* pApp = AfxGetApp();
    return pApp && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

LRESULT CDialog::HandleInitDialog(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    return OnInitDialog();
}
