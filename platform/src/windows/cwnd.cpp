// CWnd: attaching objects to windows, creation, message routing and the
// modal loop.

#include "platform/dc.h"
#include "platform/ddx.h"
#include "platform/dialog.h"
#include "platform/modulestate.h"
#include "platform/uidriver.h"
#include "platform/winapp.h"
#include "wndimpl.h"

using namespace plat::detail;

namespace {

// A loop that has handled this many messages without ever becoming idle is
// taken to be posting to itself for ever.
constexpr long kRunawayMessages = 1000000;

// Restores a stored handler pointer to its real signature F. The call is only correct when F is
// the type the handler was declared with, so each case in OnWndMsg pairs one signature code with
// one F.
template <class F>
F As(AFX_PMSG pfn) {
    return AfxPmsgTo<F>(pfn);
}

}  // namespace

// WM_NCDESTROY has to stay mapped here: OnNcDestroy is where the object lets go of its handle and
// PostNcDestroy runs. A derived class that maps the message itself must call the base handler.
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_DRAWITEM()
    ON_WM_NCDESTROY()
    ON_WM_HELPINFO()
END_MESSAGE_MAP()

CWnd::CWnd() = default;

// Destroys the window only if this object is its permanent one, however it was attached. Call
// Detach first to let the window outlive the object. Temporary wrappers hold a handle but are not
// registered as permanent, so deleting one leaves its window alone.
CWnd::~CWnd() {
    Wnd* w = Find(m_hWnd);
    if (w && w->pPermanent == this) {
        // The window goes with its object.
        CWnd::DestroyWindow();
    }
    // Looked up again because DestroyWindow normally leads to OnNcDestroy, which clears m_hWnd,
    // and the first record may be gone by now. If the window still points here, the link is cut so
    // that no message reaches a dead object.
    if ((w = Find(m_hWnd)) != nullptr && w->pPermanent == this) {
        w->pPermanent = nullptr;
        w->bRouteToObject = FALSE;
    }
    // The hook must not outlive the object it points to.
    if (State().pCreationHook == this) State().pCreationHook = nullptr;
}

// Returns the permanent object if there is one, otherwise a temporary wrapper. The wrapper is made
// on the first call and kept in the window's record, so later calls return the same object and the
// caller must not delete it. An unknown handle gives null.
CWnd* CWnd::FromHandle(HWND hWnd) {
    Wnd* w = Find(hWnd);
    if (!w) return nullptr;
    if (w->pPermanent) return w->pPermanent;
    if (!w->pTemporary) {
        w->pTemporary = MakeTemporaryWindow(w->pClass->pszName);
        // The handle is set directly and not through Attach, so that pPermanent stays empty and a
        // real object can still be attached later.
        w->pTemporary->m_hWnd = hWnd;
    }
    return w->pTemporary.get();
}

// Never makes a wrapper: a window that only has a temporary object gives null. Reflection and
// PreTranslateMessage use this lookup, so they only reach objects the program attached itself.
CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
    Wnd* w = Find(hWnd);
    return w ? w->pPermanent : nullptr;
}

// Keeps the pairing one to one: it refuses an unknown window, an object that already has a window,
// and a window that already has an object. It does not turn on message routing; SubclassWindow
// does that.
BOOL CWnd::Attach(HWND hWndNew) {
    Wnd* w = Find(hWndNew);
    if (!w || m_hWnd || w->pPermanent) return FALSE;
    w->pPermanent = this;
    m_hWnd = hWndNew;
    return TRUE;
}

// Cuts the link on both sides but leaves the window alive, and returns the handle so that the
// caller can go on using it.
HWND CWnd::Detach() {
    HWND h = m_hWnd;
    if (Wnd* w = Find(h); w && w->pPermanent == this) {
        w->pPermanent = nullptr;
        w->bRouteToObject = FALSE;
    }
    m_hWnd = nullptr;
    return h;
}

// The order matters: PreSubclassWindow runs when m_hWnd is already valid, but before messages are
// routed to the object.
BOOL CWnd::SubclassWindow(HWND hWnd) {
    if (!Attach(hWnd)) return FALSE;
    PreSubclassWindow();
    // Looked up again because an override of PreSubclassWindow can run any code, including code
    // that destroys the window.
    if (Wnd* w = Find(hWnd)) w->bRouteToObject = TRUE;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    if (!pParent) return FALSE;
    return SubclassWindow(::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID)));
}

HWND CWnd::UnsubclassWindow() {
    return Detach();
}

void CWnd::PreSubclassWindow() {}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, void* /*pContext*/) {
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

// Turns the corners into a position and a size: a rect of (10, 20, 110, 70) gives x 10, y 20,
// width 100 and height 50. The ID travels in the menu argument, which Windows reads as a control
// ID only for WS_CHILD windows.
BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(nID)), lpParam);
}

// This function never sets m_hWnd itself. It publishes the object as the creation hook and relies
// on the attachment happening while the window is being created. That is why success needs both a
// handle and a matching m_hWnd.
BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
    if (m_hWnd) return FALSE;
    CREATESTRUCT cs{lpParam,     AfxGetInstanceHandle(), nIDorHMenu, hWndParent, nHeight, nWidth,
                    y,           x,                      static_cast<LONG>(dwStyle), lpszWindowName,
                    lpszClassName, dwExStyle};
    // An override may edit cs in place or cancel by returning FALSE. The call below reads all its
    // arguments back from cs, so such edits take effect.
    if (!PreCreateWindow(cs)) return FALSE;
    State().pCreationHook = this;
    HWND hWnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x,
                                  cs.y, cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    // Clears the hook if nothing has taken it, or the next window created could be tied to this
    // object. The test leaves alone a hook that another object has set in the meantime.
    if (State().pCreationHook == this) State().pCreationHook = nullptr;
    return hWnd != nullptr && m_hWnd == hWnd;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& /*cs*/) {
    return TRUE;
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd) return FALSE;
    return ::DestroyWindow(m_hWnd);
}

// The last step of OnNcDestroy, which touches no member afterwards, so an override may delete the
// object here. When the window is destroyed from the CWnd destructor, virtual dispatch no longer
// reaches derived overrides and this empty version runs.
void CWnd::PostNcDestroy() {}

int CWnd::GetDlgCtrlID() const {
    return ::GetDlgCtrlID(m_hWnd);
}

int CWnd::SetDlgCtrlID(int nID) {
    return static_cast<int>(::SetWindowLongA(m_hWnd, GWL_ID, nID));
}

CWnd* CWnd::GetParent() const {
    return FromHandle(::GetParent(m_hWnd));
}

CWnd* CWnd::SetParent(CWnd* pWndNewParent) {
    return FromHandle(::SetParent(m_hWnd, pWndNewParent ? pWndNewParent->m_hWnd : nullptr));
}

// Falls back to the parent while no owner is set. The owner is kept as a handle, so its object is
// looked up afresh on each call.
CWnd* CWnd::GetOwner() const {
    return m_hWndOwner ? FromHandle(m_hWndOwner) : GetParent();
}

void CWnd::SetOwner(CWnd* pOwnerWnd) {
    m_hWndOwner = pOwnerWnd ? pOwnerWnd->m_hWnd : nullptr;
}

// Win32 GetParent returns the owner for an owned popup, so the climb goes through owners as well
// as parents and ends at the window that has neither.
CWnd* CWnd::GetTopLevelParent() const {
    HWND h = m_hWnd;
    if (!::IsWindow(h)) return nullptr;
    for (HWND p = ::GetParent(h); p; p = ::GetParent(p)) h = p;
    return FromHandle(h);
}

CWnd* CWnd::GetDlgItem(int nID) const {
    return FromHandle(::GetDlgItem(m_hWnd, nID));
}

void CWnd::GetDlgItem(int nID, HWND* phWnd) const {
    if (phWnd) *phWnd = ::GetDlgItem(m_hWnd, nID);
}

CWnd* CWnd::GetWindow(UINT nCmd) const {
    return FromHandle(::GetWindow(m_hWnd, nCmd));
}

CWnd* CWnd::GetTopWindow() const {
    return FromHandle(::GetTopWindow(m_hWnd));
}

CWnd* CWnd::GetNextWindow(UINT nFlag) const {
    return FromHandle(::GetWindow(m_hWnd, nFlag));
}

CWnd* CWnd::GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious) const {
    return FromHandle(::GetNextDlgGroupItem(m_hWnd, pWndCtl ? pWndCtl->m_hWnd : nullptr, bPrevious));
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const {
    return FromHandle(::GetNextDlgTabItem(m_hWnd, pWndCtl ? pWndCtl->m_hWnd : nullptr, bPrevious));
}

BOOL CWnd::IsChild(const CWnd* pWnd) const {
    return pWnd && ::IsChild(m_hWnd, pWnd->m_hWnd);
}

CWnd* CWnd::GetFocus() {
    return FromHandle(::GetFocus());
}

CWnd* CWnd::SetFocus() {
    return FromHandle(::SetFocus(m_hWnd));
}

CWnd* CWnd::GetActiveWindow() {
    return FromHandle(::GetActiveWindow());
}

CWnd* CWnd::GetDesktopWindow() {
    return FromHandle(::GetDesktopWindow());
}

void CWnd::GetClassName(CString& strClass) const {
    char buf[64];
    ::GetClassNameA(m_hWnd, buf, sizeof buf);
    strClass = buf;
}

void CWnd::SetWindowText(LPCTSTR lpszString) {
    ::SetWindowTextA(m_hWnd, lpszString);
}

int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const {
    return ::GetWindowTextA(m_hWnd, lpszStringBuf, nMaxCount);
}

// The count passed to GetWindowTextA includes the terminator, hence n + 1. The reported length can
// be larger than the text really copied, so the string is cut to nGot and not to n.
void CWnd::GetWindowText(CString& rString) const {
    int n = ::GetWindowTextLengthA(m_hWnd);
    char* p = rString.GetBufferSetLength(n);
    int nGot = ::GetWindowTextA(m_hWnd, p, n + 1);
    rString.ReleaseBuffer(nGot);
}

int CWnd::GetWindowTextLength() const {
    return ::GetWindowTextLengthA(m_hWnd);
}

void CWnd::SetDlgItemText(int nID, LPCTSTR lpszString) {
    ::SetDlgItemTextA(m_hWnd, nID, lpszString);
}

int CWnd::GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const {
    return static_cast<int>(::GetDlgItemTextA(m_hWnd, nID, lpStr, nMaxCount));
}

// The string is emptied first, so a missing control leaves it empty and returns 0, the same result
// as a control without text.
int CWnd::GetDlgItemText(int nID, CString& rString) const {
    rString.Empty();
    HWND h = ::GetDlgItem(m_hWnd, nID);
    if (!h) return 0;
    FromHandle(h)->GetWindowText(rString);
    return rString.GetLength();
}

void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned) {
    ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned);
}

UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const {
    return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned);
}

BOOL CWnd::EnableWindow(BOOL bEnable) {
    return ::EnableWindow(m_hWnd, bEnable);
}

BOOL CWnd::IsWindowEnabled() const {
    return ::IsWindowEnabled(m_hWnd);
}

BOOL CWnd::ShowWindow(int nCmdShow) {
    return ::ShowWindow(m_hWnd, nCmdShow);
}

BOOL CWnd::IsWindowVisible() const {
    return ::IsWindowVisible(m_hWnd);
}

BOOL CWnd::IsIconic() const {
    return ::IsIconic(m_hWnd);
}

BOOL CWnd::IsZoomed() const {
    return ::IsZoomed(m_hWnd);
}

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck) {
    ::CheckDlgButton(m_hWnd, nIDButton, nCheck);
}

UINT CWnd::IsDlgButtonChecked(int nIDButton) const {
    return ::IsDlgButtonChecked(m_hWnd, nIDButton);
}

void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
    ::CheckRadioButton(m_hWnd, nIDFirstButton, nIDLastButton, nIDCheckButton);
}

// Tests the IDs from first to last, both included, and returns the first one that is checked. With
// 101 to 103 and only 102 checked the result is 102; with none checked it is 0.
int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) {
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id) {
        if (::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED) return id;
    }
    return 0;
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint) {
    if (lpRect) {
        ::MoveWindow(m_hWnd, lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
                     bRepaint);
    }
}

// A null pWndInsertAfter means HWND_TOP, so the window is raised unless the caller passes
// SWP_NOZORDER.
BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
    return ::SetWindowPos(m_hWnd, pWndInsertAfter ? pWndInsertAfter->m_hWnd : HWND_TOP, x, y, cx, cy, nFlags);
}

void CWnd::GetWindowRect(LPRECT lpRect) const {
    ::GetWindowRect(m_hWnd, lpRect);
}

void CWnd::GetClientRect(LPRECT lpRect) const {
    ::GetClientRect(m_hWnd, lpRect);
}

void CWnd::ScreenToClient(LPPOINT lpPoint) const {
    ::ScreenToClient(m_hWnd, lpPoint);
}

// Left and top, then right and bottom, lie next to each other in RECT, so each pair can be
// converted as a POINT.
void CWnd::ScreenToClient(LPRECT lpRect) const {
    if (!lpRect) return;
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->right));
}

void CWnd::ClientToScreen(LPPOINT lpPoint) const {
    ::ClientToScreen(m_hWnd, lpPoint);
}

void CWnd::ClientToScreen(LPRECT lpRect) const {
    if (!lpRect) return;
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->left));
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->right));
}

// The rectangle is passed as two points. A null pwndTo maps to screen coordinates.
void CWnd::MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const {
    ::MapWindowPoints(m_hWnd, pwndTo ? pwndTo->m_hWnd : nullptr, reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CWnd::MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const {
    ::MapWindowPoints(m_hWnd, pwndTo ? pwndTo->m_hWnd : nullptr, lpPoint, nCount);
}

// Centres on the alternate owner if given, else on the parent for a child window or the owner for
// a top-level one. A child is placed in its parent's client coordinates, a top-level window in
// screen coordinates, so rcArea and rcCenter must both be in the system that applies.
void CWnd::CenterWindow(CWnd* pAlternateOwner) {
    DWORD dwStyle = GetStyle();
    HWND hCenter = pAlternateOwner ? pAlternateOwner->m_hWnd
                   : (dwStyle & WS_CHILD) ? ::GetParent(m_hWnd)
                                          : ::GetWindow(m_hWnd, GW_OWNER);
    CRect rcDlg;
    GetWindowRect(&rcDlg);
    CRect rcArea;
    CRect rcCenter;
    if (dwStyle & WS_CHILD) {
        HWND hParent = ::GetParent(m_hWnd);
        ::GetClientRect(hParent, &rcArea);
        rcCenter = rcArea;
        // Another window's rectangle comes in screen coordinates and has to be mapped to the
        // parent's client area, because a child's position is relative to that.
        if (hCenter && hCenter != hParent) {
            ::GetWindowRect(hCenter, &rcCenter);
            ::MapWindowPoints(nullptr, hParent, reinterpret_cast<LPPOINT>(&rcCenter), 2);
        }
    } else {
        rcArea.SetRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
        // A hidden or minimised owner gives no useful place to centre on, so the screen is used
        // instead.
        if (hCenter && ::IsWindowVisible(hCenter) && !::IsIconic(hCenter)) {
            ::GetWindowRect(hCenter, &rcCenter);
        } else {
            rcCenter = rcArea;
        }
    }
    // With a centre rectangle from 100 to 500 and a window 200 wide, x is 300 - 100 = 200.
    int x = (rcCenter.left + rcCenter.right) / 2 - rcDlg.Width() / 2;
    int y = (rcCenter.top + rcCenter.bottom) / 2 - rcDlg.Height() / 2;
    // Keep the window inside the area.
    if (x + rcDlg.Width() > rcArea.right) x = rcArea.right - rcDlg.Width();
    // The left edge is checked after the right one so that it wins when the window does not fit.
    // In an area from 0 to 800, centred there, a width of 1000 gives x = -100, the right check
    // makes it -200 and this line makes it 0.
    if (x < rcArea.left) x = rcArea.left;
    if (y + rcDlg.Height() > rcArea.bottom) y = rcArea.bottom - rcDlg.Height();
    if (y < rcArea.top) y = rcArea.top;
    // The size of -1 by -1 is ignored because of SWP_NOSIZE, as is the null insert position
    // because of SWP_NOZORDER.
    SetWindowPos(nullptr, x, y, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::Invalidate(BOOL bErase) {
    ::InvalidateRect(m_hWnd, nullptr, bErase);
}

void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) {
    ::InvalidateRect(m_hWnd, lpRect, bErase);
}

void CWnd::ValidateRect(LPCRECT lpRect) {
    ::ValidateRect(m_hWnd, lpRect);
}

void CWnd::UpdateWindow() {
    ::UpdateWindow(m_hWnd);
}

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, void* /*prgnUpdate*/, UINT flags) {
    return ::RedrawWindow(m_hWnd, lpRectUpdate, nullptr, flags);
}

// Pair each call with ReleaseDC on the same window.
CDC* CWnd::GetDC() {
    return CDC::FromHandle(::GetDC(m_hWnd));
}

int CWnd::ReleaseDC(CDC* pDC) {
    return pDC ? ::ReleaseDC(m_hWnd, pDC->m_hDC) : 0;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessageA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    // Windows takes a post to a null handle as a message for the calling thread, so an object
    // without a window returns FALSE instead.
    return m_hWnd ? ::PostMessageA(m_hWnd, message, wParam, lParam) : FALSE;
}

LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendDlgItemMessageA(m_hWnd, nID, message, wParam, lParam);
}

// Returns the icon that was set before, as WM_SETICON reports it.
HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) {
    return reinterpret_cast<HICON>(
        SendMessage(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(hIcon)));
}

HICON CWnd::GetIcon(BOOL bBigIcon) const {
    return reinterpret_cast<HICON>(SendMessage(WM_GETICON, bBigIcon ? ICON_BIG : ICON_SMALL));
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw) {
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont ? pFont->m_hObject : nullptr), bRedraw);
}

CFont* CWnd::GetFont() const {
    return CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
}

DWORD CWnd::GetStyle() const {
    return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE));
}

DWORD CWnd::GetExStyle() const {
    return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_EXSTYLE));
}

// Bits are removed before others are added, so a bit in both masks ends up set: style 5 with
// remove 1 and add 2 becomes 6. FALSE means that nothing changed, which includes a style that was
// already as wanted.
BOOL CWnd::ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    if (!::IsWindow(hWnd)) return FALSE;
    DWORD dwStyle = static_cast<DWORD>(::GetWindowLongA(hWnd, GWL_STYLE));
    DWORD dwNew = (dwStyle & ~dwRemove) | dwAdd;
    if (dwNew == dwStyle) return FALSE;
    ::SetWindowLongA(hWnd, GWL_STYLE, static_cast<LONG>(dwNew));
    // Windows caches some frame data, so a style that affects the frame only shows after a
    // SetWindowPos with SWP_FRAMECHANGED, which the caller passes in nFlags. Size, position and
    // z-order stay as they are.
    if (nFlags) ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | nFlags);
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    if (!::IsWindow(hWnd)) return FALSE;
    DWORD dwStyle = static_cast<DWORD>(::GetWindowLongA(hWnd, GWL_EXSTYLE));
    DWORD dwNew = (dwStyle & ~dwRemove) | dwAdd;
    if (dwNew == dwStyle) return FALSE;
    ::SetWindowLongA(hWnd, GWL_EXSTYLE, static_cast<LONG>(dwNew));
    if (nFlags) ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | nFlags);
    return TRUE;
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return ModifyStyle(m_hWnd, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return ModifyStyleEx(m_hWnd, dwRemove, dwAdd, nFlags);
}

// DoDataExchange reports a failed check by throwing CUserException, which becomes FALSE here;
// other exceptions pass through. Fields exchanged before the throw are not rolled back.
BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const CUserException&) {
        return FALSE;
    }
    return TRUE;
}

void CWnd::DoDataExchange(CDataExchange* /*pDX*/) {}

void CWnd::WinHelp(DWORD_PTR dwData, UINT nCmd) {
    if (CWinApp* pApp = AfxGetApp()) {
        pApp->WinHelp(dwData, nCmd);
    } else {
        ::WinHelpA(m_hWnd, nullptr, nCmd, dwData);
    }
}

// Runs until the window is gone, EndModalLoop clears the continue flag, the dialog has ended, the
// message limit is passed, or the idle step gives up. The handle is copied because m_hWnd becomes
// null when the window is destroyed inside the loop. The object itself must survive the loop,
// since its members are used afterwards.
int CWnd::RunModalLoop(DWORD /*dwFlags*/) {
    UiState& st = State();
    HWND hWnd = m_hWnd;
    m_nFlags |= WF_MODALLOOP | WF_CONTINUEMODAL;
    st.activeStack.push_back(hWnd);
    ++st.nModalDepth;
    // Leaves the active windows as they were, also when a handler throws.
    ScopeExit restore([&st, hWnd] {
        // Searched from the top, so that the latest entry for this window is removed even if
        // others were pushed above it.
        for (auto it = st.activeStack.rbegin(); it != st.activeStack.rend(); ++it) {
            if (*it == hWnd) {
                // The base of a reverse iterator points one place past its element, so it is
                // advanced first. In a stack of A and B with it at B, it.base() is the end and
                // std::next(it).base() is B.
                st.activeStack.erase(std::next(it).base());
                break;
            }
        }
        --st.nModalDepth;
    });
    CDialog* pDlg = dynamic_cast<CDialog*>(this);
    plat::UiDriver* pDriver = plat::GetUiDriver();
    if (::IsWindow(hWnd) && !(GetStyle() & WS_VISIBLE)) ::ShowWindow(hWnd, SW_SHOWNORMAL);
    if (pDlg) pDriver->OnModalDialog(*pDlg);
    long nBusy = 0;
    for (;;) {
        INT_PTR nEnded = 0;
        // Tested again on every turn, because the message just dispatched may have destroyed the
        // window or called EndModalLoop.
        if (!::IsWindow(hWnd) || !ContinueModal()) break;
        if (DialogEnded(hWnd, &nEnded)) {
            m_nModalResult = static_cast<int>(nEnded);
            break;
        }
        MSG msg{};
        BOOL bGotMessage = ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
        // A pending paint counts as work even if the peek returned no message, so the loop goes
        // round again instead of turning idle.
        if (bGotMessage || PaintPending()) {
            // The first 1000000 busy turns pass and the next one ends the loop as cancelled. The
            // message that was just taken from the queue is then not dispatched.
            if (++nBusy > kRunawayMessages) {
                EndModalLoop(IDCANCEL);
                if (pDlg) pDriver->OnModalRunaway(*pDlg);
                break;
            }
            // PreTranslateMessage of the window chain first, then dispatch.
            if (bGotMessage && msg.hwnd && !WalkPreTranslateTree(nullptr, &msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
            continue;
        }
        // Only an unbroken run of busy turns counts towards the limit.
        nBusy = 0;
        // For a dialog the driver decides, and true means another turn. A window that is not a
        // CDialog has no such step and ends at its first idle moment.
        if (!pDlg || !pDriver->OnModalIdle(*pDlg)) {
            // Nobody is left to close the dialog: it ends as cancelled.
            if (::IsWindow(hWnd) && ContinueModal() && !DialogEnded(hWnd, nullptr)) EndModalLoop(IDCANCEL);
            break;
        }
    }
    m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
    if (pDlg) pDriver->OnModalDialogEnd(*pDlg, m_nModalResult);
    return m_nModalResult;
}

BOOL CWnd::ContinueModal() {
    return (m_nFlags & WF_CONTINUEMODAL) != 0;
}

// The loop sees the cleared flag at the top of its next turn, so the rest of the current handler
// still runs. WM_NULL has no effect of its own and only puts a message in the queue. A second call
// replaces the result but posts nothing.
void CWnd::EndModalLoop(int nResult) {
    m_nModalResult = nResult;
    if (m_nFlags & WF_CONTINUEMODAL) {
        m_nFlags &= ~WF_CONTINUEMODAL;
        PostMessage(WM_NULL);
    }
}

// FALSE lets WalkPreTranslateTree go on to the parent; TRUE uses the message up, so it is not
// dispatched.
BOOL CWnd::PreTranslateMessage(MSG* /*pMsg*/) {
    return FALSE;
}

// The message map comes first, and default processing runs only if no handler took the message. A
// handler that wants both calls Default itself.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT lResult = 0;
    if (!OnWndMsg(message, wParam, lParam, &lResult)) lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

// Returns TRUE if a handler took the message. WM_COMMAND and WM_NOTIFY branch off first because
// they are routed by control ID and notification code, while the rest are looked up by message
// number alone.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    LRESULT lResult = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam)) return FALSE;
        if (pResult) *pResult = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        auto* pHdr = reinterpret_cast<NMHDR*>(lParam);
        if (!pHdr || !pHdr->hwndFrom || !OnNotify(wParam, lParam, &lResult)) return FALSE;
        if (pResult) *pResult = lResult;
        return TRUE;
    }
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(GetMessageMap(), message, 0, 0);
    if (!e) return FALSE;
    AFX_PMSG pfn = e->pfn;
    // The signature code decides how wParam and lParam are unpacked. A new signature needs its own
    // case, since an unknown one falls to the default and the message counts as unhandled. Void
    // handlers leave the result at 0, except for owner drawing, which reports TRUE.
    switch (e->nSig) {
        case AfxSig_vv:
            (this->*pfn)();
            break;
        case AfxSig_is:
            lResult = (this->*As<int (CCmdTarget::*)(LPCREATESTRUCT)>(pfn))(reinterpret_cast<LPCREATESTRUCT>(lParam));
            break;
        case AfxSig_vwl:
            (this->*As<void (CCmdTarget::*)(UINT, LPARAM)>(pfn))(static_cast<UINT>(wParam), lParam);
            break;
        case AfxSig_hv:
            lResult = reinterpret_cast<LRESULT>((this->*As<HCURSOR (CCmdTarget::*)()>(pfn))());
            break;
        case AfxSig_vOWNER:
            (this->*As<void (CCmdTarget::*)(int, LPDRAWITEMSTRUCT)>(pfn))(static_cast<int>(wParam),
                                                                          reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
            lResult = TRUE;
            break;
        case AfxSig_vW:
            (this->*As<void (CCmdTarget::*)(CWnd*)>(pfn))(FromHandle(reinterpret_cast<HWND>(wParam)));
            break;
        case AfxSig_bHELPINFO:
            lResult = (this->*As<BOOL (CCmdTarget::*)(HELPINFO*)>(pfn))(reinterpret_cast<HELPINFO*>(lParam));
            break;
        case AfxSig_lwl:
            lResult = (this->*As<LRESULT (CCmdTarget::*)(WPARAM, LPARAM)>(pfn))(wParam, lParam);
            break;
        case AfxSig_vwww:
            (this->*As<void (CCmdTarget::*)(UINT, UINT, UINT)>(pfn))(static_cast<UINT>(wParam), LOWORD(lParam),
                                                                     HIWORD(lParam));
            break;
        // Unlike LOWORD and HIWORD, these macros keep the sign: a low word of 0xFFF6 becomes -10
        // and not 65526. Mouse coordinates can be negative, so the point case below depends on
        // this too.
        case AfxSig_vwii:
            (this->*As<void (CCmdTarget::*)(UINT, int, int)>(pfn))(static_cast<UINT>(wParam), GET_X_LPARAM(lParam),
                                                                   GET_Y_LPARAM(lParam));
            break;
        case AfxSig_bD:
            lResult = (this->*As<BOOL (CCmdTarget::*)(CDC*)>(pfn))(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
            break;
        case AfxSig_vwp:
            (this->*As<void (CCmdTarget::*)(UINT, CPoint)>(pfn))(static_cast<UINT>(wParam),
                                                                 CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
            break;
        case AfxSig_wv:
            lResult = static_cast<LRESULT>((this->*As<UINT (CCmdTarget::*)()>(pfn))());
            break;
        case AfxSig_vbw:
            (this->*As<void (CCmdTarget::*)(BOOL, UINT)>(pfn))(static_cast<BOOL>(wParam), static_cast<UINT>(lParam));
            break;
        case AfxSig_vb:
            (this->*As<void (CCmdTarget::*)(BOOL)>(pfn))(static_cast<BOOL>(wParam));
            break;
        default:
            return FALSE;
    }
    if (pResult) *pResult = lResult;
    return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return CallClassProc(m_hWnd, message, wParam, lParam);
}

// Splits a command into ID and code, offers it to the control's own object and then routes it
// through this window's OnCmdMsg. FALSE sends the message on to default processing.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT nID = LOWORD(wParam);
    auto hWndCtrl = reinterpret_cast<HWND>(lParam);
    int nCode = HIWORD(wParam);
    // The high word is 0 for a menu and 1 for an accelerator; both become CN_COMMAND, so one map
    // entry serves both.
    if (!hWndCtrl) {
        // A command without a control (a menu, an accelerator, a posted IDOK).
        nCode = CN_COMMAND;
    } else {
        // The control's own object has the first go.
        CWnd* pChild = FromHandlePermanent(hWndCtrl);
        if (pChild && pChild != this && pChild->OnChildNotify(WM_COMMAND, wParam, lParam, nullptr)) return TRUE;
        // Without an ID there is nothing to match in this window's map, so only the control's own
        // object could have handled it.
        if (nID == 0) return FALSE;
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

// The ID is read from the sending window, not from wParam. The control's object is asked first,
// and if it handles the notification this window's map is not consulted.
BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto* pHdr = reinterpret_cast<NMHDR*>(lParam);
    if (!pHdr) return FALSE;
    HWND hWndCtrl = pHdr->hwndFrom;
    UINT nID = static_cast<UINT>(::GetDlgCtrlID(hWndCtrl));
    CWnd* pChild = FromHandlePermanent(hWndCtrl);
    if (pChild && pChild != this && pChild->OnChildNotify(WM_NOTIFY, wParam, lParam, pResult)) return TRUE;
    AFX_NOTIFY notify{pResult, pHdr};
    // The low word holds the notification code and the high word marks it as WM_NOTIFY. NM_CLICK,
    // which is -2, gives 0x004EFFFE.
    return OnCmdMsg(nID, MAKELONG(pHdr->code, WM_NOTIFY), &notify, nullptr);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

// Sends a notification back to the control that caused it, using ID 0 and a message number raised
// by WM_REFLECT_BASE so that it cannot match the entries for ordinary child notifications. Other
// messages, such as the WM_DRAWITEM that OnDrawItem passes on, return FALSE, so a control that
// draws itself must override OnChildNotify.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    switch (message) {
        case WM_COMMAND:
            if (OnCmdMsg(0, MAKELONG(HIWORD(wParam), WM_REFLECT_BASE + WM_COMMAND), nullptr, nullptr)) {
                if (pResult) *pResult = 1;
                return TRUE;
            }
            return FALSE;
        case WM_NOTIFY: {
            auto* pHdr = reinterpret_cast<NMHDR*>(lParam);
            // Gives the handler a place to write its result when the caller wants none.
            LRESULT dummy = 0;
            AFX_NOTIFY notify{pResult ? pResult : &dummy, pHdr};
            return OnCmdMsg(0, MAKELONG(pHdr->code, WM_REFLECT_BASE + WM_NOTIFY), &notify, nullptr);
        }
        default:
            return FALSE;
    }
}

// Works from the message being handled at the moment, so outside message handling it returns
// FALSE.
BOOL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult) {
    CWnd* pChild = FromHandlePermanent(hWndChild);
    const MSG* pMsg = State().pCurrentMsg;
    if (!pChild || !pMsg) return FALSE;
    return pChild->OnChildNotify(pMsg->message, pMsg->wParam, pMsg->lParam, pResult);
}

BOOL CWnd::IsDialogMessage(LPMSG lpMsg) {
    return ::IsDialogMessageA(m_hWnd, lpMsg);
}

// Passes on the current message with its original parameters. A handler that changes its own
// arguments does not affect what default processing sees. With no current message the result is 0.
LRESULT CWnd::Default() {
    const MSG* pMsg = State().pCurrentMsg;
    if (!pMsg) return 0;
    return DefWindowProc(pMsg->message, pMsg->wParam, pMsg->lParam);
}

// Starts at the target window and climbs through its parents until one uses the message. The stop
// window is still asked before the walk ends. A window without WS_CHILD also ends it, so owners
// are not asked. RunModalLoop passes null and thus climbs to the first non-child window.
BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
    for (HWND h = pMsg->hwnd; h;) {
        if (CWnd* pWnd = FromHandlePermanent(h)) {
            if (pWnd->PreTranslateMessage(pMsg)) return TRUE;
        }
        if (h == hWndStop || !(::GetWindowLongA(h, GWL_STYLE) & WS_CHILD)) break;
        h = ::GetParent(h);
    }
    return FALSE;
}

// The value becomes the result of WM_CREATE, where -1 makes Windows abandon the creation.
int CWnd::OnCreate(LPCREATESTRUCT /*lpCreateStruct*/) {
    return static_cast<int>(Default());
}

void CWnd::OnDestroy() {
    Default();
}

// Default comes first because it needs m_hWnd, which Detach clears. PostNcDestroy comes last
// because an override may delete the object.
void CWnd::OnNcDestroy() {
    Default();
    Detach();
    PostNcDestroy();
}

void CWnd::OnClose() {
    Default();
}

void CWnd::OnPaint() {
    Default();
}

void CWnd::OnSysCommand(UINT /*nID*/, LPARAM /*lParam*/) {
    Default();
}

HCURSOR CWnd::OnQueryDragIcon() {
    return reinterpret_cast<HCURSOR>(Default());
}

// A control with its own object may draw itself through OnChildNotify; default processing runs
// only if it declines.
void CWnd::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (lpDrawItemStruct) {
        CWnd* pChild = FromHandlePermanent(lpDrawItemStruct->hwndItem);
        if (pChild && pChild != this &&
            pChild->OnChildNotify(WM_DRAWITEM, static_cast<WPARAM>(nIDCtl), reinterpret_cast<LPARAM>(lpDrawItemStruct),
                                  nullptr)) {
            return;
        }
    }
    Default();
}

void CWnd::OnSetFocus(CWnd* /*pOldWnd*/) {
    Default();
}

void CWnd::OnKillFocus(CWnd* /*pNewWnd*/) {
    Default();
}

// Default processing hands WM_HELP from a child to its parent, so the request climbs until a
// non-child window answers it. There the context ID from the message wins, and a dialog without
// one uses its own help ID moved up by HID_BASE_RESOURCE.
BOOL CWnd::OnHelpInfo(HELPINFO* pHelpInfo) {
    if (GetStyle() & WS_CHILD) return static_cast<BOOL>(Default());
    DWORD_PTR dwData = pHelpInfo ? pHelpInfo->dwContextId : 0;
    if (!dwData) {
        if (auto* pDlg = dynamic_cast<CDialog*>(this); pDlg && pDlg->m_nIDHelp) dwData = HID_BASE_RESOURCE + pDlg->m_nIDHelp;
    }
    WinHelp(dwData, HELP_CONTEXT);
    return TRUE;
}

void CWnd::OnKeyDown(UINT /*nChar*/, UINT /*nRepCnt*/, UINT /*nFlags*/) {
    Default();
}

void CWnd::OnKeyUp(UINT /*nChar*/, UINT /*nRepCnt*/, UINT /*nFlags*/) {
    Default();
}

void CWnd::OnChar(UINT /*nChar*/, UINT /*nRepCnt*/, UINT /*nFlags*/) {
    Default();
}

void CWnd::OnSize(UINT /*nType*/, int /*cx*/, int /*cy*/) {
    Default();
}

// A nonzero result tells Windows that the background has been erased.
BOOL CWnd::OnEraseBkgnd(CDC* /*pDC*/) {
    return static_cast<BOOL>(Default());
}

void CWnd::OnLButtonDown(UINT /*nFlags*/, CPoint /*point*/) {
    Default();
}

void CWnd::OnLButtonUp(UINT /*nFlags*/, CPoint /*point*/) {
    Default();
}

void CWnd::OnLButtonDblClk(UINT /*nFlags*/, CPoint /*point*/) {
    Default();
}

UINT CWnd::OnGetDlgCode() {
    return static_cast<UINT>(Default());
}

void CWnd::OnShowWindow(BOOL /*bShow*/, UINT /*nStatus*/) {
    Default();
}

void CWnd::OnEnable(BOOL /*bEnable*/) {
    Default();
}
