// The window calls: relations, text, state, focus, geometry and painting.

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/window.h"
#include "wndimpl.h"

using namespace plat::detail;

namespace {

// Null for a top-level window, a null pointer or a parent that is gone, so every loop that climbs
// with it ends by itself.
Wnd* ParentOf(Wnd* w) {
    return (w && (w->dwStyle & WS_CHILD)) ? Find(w->hWndParent) : nullptr;
}

// The sibling list a window is in.
std::vector<HWND>* SiblingsOf(Wnd* w) {
    // This is the live list, which creating or destroying a window changes, so callers must finish
    // with it before they send a message.
    if (Wnd* p = ParentOf(w)) return &p->children;
    return &State().topLevels;
}

// The climb starts at the parent and goes all the way up, so with nested dialogs each enclosing
// one remembers the control, and a dialog never records itself.
void RememberFocusInDialogs(HWND hWnd) {
    for (Wnd* w = ParentOf(Find(hWnd)); w; w = ParentOf(w)) {
        if (auto* d = w->Data<DialogData>()) d->hWndLastFocus = hWnd;
    }
}

void PaintNow(HWND hWnd, BOOL bChildren) {
    Wnd* w = Find(hWnd);
    if (!w) return;
    // A hidden window keeps its marks, so it can still be painted once it is shown.
    if (w->bNeedsPaint && ::IsWindowVisible(hWnd)) {
        ::SendMessageA(hWnd, WM_PAINT, 0, 0);
        // The WM_PAINT handler may have destroyed the window, so it is looked up again. The marks
        // are cleared whether or not the handler validated the window.
        if ((w = Find(hWnd)) != nullptr) w->bNeedsPaint = w->bNeedsErase = FALSE;
    }
    if (!bChildren || (w = Find(hWnd)) == nullptr) return;
    // Painting a child can create or destroy its siblings, so the walk uses a copy of the handles;
    // one that has died meanwhile is turned away by Find on entry.
    std::vector<HWND> kids = w->children;
    for (HWND h : kids) PaintNow(h, TRUE);
}

}  // namespace

HWND GetDlgItem(HWND hDlg, int nIDDlgItem) {
    Wnd* w = Find(hDlg);
    if (!w) return nullptr;
    // Only direct children are searched. When several share an id, the first in list order wins.
    // The cast lets an id of -1 match a stored 0xFFFFFFFF.
    for (HWND h : w->children) {
        Wnd* c = Find(h);
        if (c && c->nID == static_cast<UINT>(nIDDlgItem)) return h;
    }
    return nullptr;
}

int GetDlgCtrlID(HWND hWnd) {
    Wnd* w = Find(hWnd);
    return (w && (w->dwStyle & WS_CHILD)) ? static_cast<int>(w->nID) : 0;
}

HWND GetParent(HWND hWnd) {
    Wnd* w = Find(hWnd);
    if (!w) return nullptr;
    // WS_CHILD is tested first, so it decides when both style bits are set. An overlapped window
    // gives null even if it has an owner; GW_OWNER finds that one.
    if (w->dwStyle & WS_CHILD) return w->hWndParent;
    if (w->dwStyle & WS_POPUP) return w->hWndOwner;
    return nullptr;
}

HWND SetParent(HWND hWndChild, HWND hWndNewParent) {
    Wnd* w = Find(hWndChild);
    // A descendant of the child, or the child itself, is refused as the new parent: it would close
    // the parent links into a ring, and climbing them would never end.
    if (!w || !(w->dwStyle & WS_CHILD) || !Find(hWndNewParent) || ::IsChild(hWndChild, hWndNewParent) ||
        hWndChild == hWndNewParent) {
        return nullptr;
    }
    HWND hOld = w->hWndParent;
    if (Wnd* p = Find(hOld)) std::erase(p->children, hWndChild);
    w->hWndParent = hWndNewParent;
    // The child joins at the end, so it becomes last in tab order. Its rcWindow keeps its numbers,
    // which now count from the new parent's client area.
    Find(hWndNewParent)->children.push_back(hWndChild);
    return hOld;
}

HWND GetWindow(HWND hWnd, UINT uCmd) {
    Wnd* w = Find(hWnd);
    if (!w) return nullptr;
    // GW_CHILD and GW_OWNER concern the window itself, so they are answered before the sibling
    // list is needed.
    if (uCmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
    if (uCmd == GW_OWNER) return (w->dwStyle & WS_CHILD) ? nullptr : w->hWndOwner;
    const std::vector<HWND>& sib = *SiblingsOf(w);
    auto it = std::find(sib.begin(), sib.end(), hWnd);
    // The desktop window is in no list, so the sibling commands give null for it.
    if (it == sib.end()) return nullptr;
    switch (uCmd) {
        case GW_HWNDFIRST:
            return sib.front();
        case GW_HWNDLAST:
            return sib.back();
        case GW_HWNDNEXT:
            return it + 1 == sib.end() ? nullptr : *(it + 1);
        case GW_HWNDPREV:
            return it == sib.begin() ? nullptr : *(it - 1);
        default:
            return nullptr;
    }
}

HWND GetTopWindow(HWND hWnd) {
    if (!hWnd) return State().topLevels.empty() ? nullptr : State().topLevels.front();
    return ::GetWindow(hWnd, GW_CHILD);
}

HWND GetDesktopWindow() {
    UiState& st = State();
    if (!Find(st.hWndDesktop)) {
        // Created outside the window list: it has no parent, no owner and is
        // never painted or destroyed.
        auto w = std::make_unique<Wnd>();
        // Takes its handle from the same counter as every other window, so the two can never
        // collide.
        st.nNextHandle += 2;
        w->hWnd = reinterpret_cast<HWND>(st.nNextHandle);
        w->pClass = FindClass("#32769");
        w->dwStyle = WS_POPUP | WS_VISIBLE;
        // The same size that GetSystemMetrics reports for the screen; change both together.
        w->rcWindow = CRect(0, 0, 1920, 1080);
        st.hWndDesktop = w->hWnd;
        st.wnds.emplace(w->hWnd, std::move(w));
    }
    return st.hWndDesktop;
}

BOOL IsChild(HWND hWndParent, HWND hWnd) {
    // Starting at the parent means a window is not its own child. Owner links are not followed, so
    // an owned popup is not a child of its owner.
    for (Wnd* w = ParentOf(Find(hWnd)); w; w = ParentOf(w)) {
        if (w->hWnd == hWndParent) return TRUE;
    }
    return FALSE;
}

int GetClassNameA(HWND hWnd, LPSTR lpClassName, int nMaxCount) {
    Wnd* w = Find(hWnd);
    if (!w) return 0;
    // The name comes from the class table, so a window created as "edit" reports "Edit".
    return CopyWindowText(w->pClass->pszName, lpClassName, nMaxCount);
}

BOOL SetWindowTextA(HWND hWnd, LPCSTR lpString) {
    if (!Find(hWnd)) return FALSE;
    return ::SendMessageA(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString ? lpString : "")) != 0;
}

int GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount) {
    // Emptied before the other checks, so the caller has a valid string even when the window is
    // gone. GetDlgItemInt relies on this for its uninitialised buffer.
    if (lpString && nMaxCount > 0) lpString[0] = '\0';
    if (!Find(hWnd) || !lpString || nMaxCount <= 0) return 0;
    return static_cast<int>(
        ::SendMessageA(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount), reinterpret_cast<LPARAM>(lpString)));
}

int GetWindowTextLengthA(HWND hWnd) {
    return static_cast<int>(::SendMessageA(hWnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPCSTR lpString) {
    return ::SetWindowTextA(::GetDlgItem(hDlg, nIDDlgItem), lpString);
}

UINT GetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPSTR lpString, int nMaxCount) {
    return static_cast<UINT>(::GetWindowTextA(::GetDlgItem(hDlg, nIDDlgItem), lpString, nMaxCount));
}

BOOL SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned) {
    CString s;
    // The same bits read differently: 0xFFFFFFFF is written as "-1" when signed and as
    // "4294967295" when not.
    if (bSigned) {
        s.Format("%d", static_cast<int>(uValue));
    } else {
        s.Format("%u", uValue);
    }
    return ::SetDlgItemTextA(hDlg, nIDDlgItem, s);
}

UINT GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned) {
    // Set to FALSE first, so each early return below reports failure. Without lpTranslated a
    // caller cannot tell a failed read from a real 0.
    if (lpTranslated) *lpTranslated = FALSE;
    HWND h = ::GetDlgItem(hDlg, nIDDlgItem);
    if (!h) return 0;
    char buf[64];
    ::GetWindowTextA(h, buf, sizeof buf);
    const char* p = buf;
    while (*p == ' ' || *p == '\t') ++p;
    BOOL bNegative = FALSE;
    // A sign is accepted only for a signed read; for an unsigned one, "-5" fails at the digit test
    // below. That test also rejects "--5" and "- 5", since a digit must follow the sign at once.
    if (bSigned && (*p == '-' || *p == '+')) bNegative = *p++ == '-';
    if (*p < '0' || *p > '9') return 0;
    unsigned long long v = 0;
    const auto [pStop, ec] = std::from_chars(p, p + std::strlen(p), v);
    // from_chars reports a number too big for 64 bits, and the second test cuts the range to 32
    // bits: "4294967295" passes, "4294967296" does not.
    if (ec != std::errc() || v > 0xFFFFFFFFull) return 0;
    p = pStop;
    while (*p == ' ' || *p == '\t') ++p;
    // Only blanks may follow the number, so "12 " is 12 but "12abc" fails.
    if (*p) return 0;
    // The negative side reaches one further: "-2147483648" is accepted, "2147483648" is not.
    if (bSigned && v > (bNegative ? 2147483648ull : 2147483647ull)) return 0;
    if (lpTranslated) *lpTranslated = TRUE;
    // Negated in 64 bits, where 2147483648 cannot overflow. A result of -5 is returned as
    // 0xFFFFFFFB, which the caller casts back to int.
    long long s = bNegative ? -static_cast<long long>(v) : static_cast<long long>(v);
    return static_cast<UINT>(s);
}

LONG_PTR GetWindowLongPtrA(HWND hWnd, int nIndex) {
    Wnd* w = Find(hWnd);
    if (!w) return 0;
    switch (nIndex) {
        case GWL_STYLE:
            return static_cast<LONG>(w->dwStyle);
        case GWL_EXSTYLE:
            return static_cast<LONG>(w->dwExStyle);
        case GWL_ID:
            return static_cast<LONG_PTR>(w->nID);
        case GWLP_USERDATA:
            return w->lUserData;
        case GWLP_HWNDPARENT:
            // One index serves two relations: the parent of a child, the owner of any other
            // window.
            return reinterpret_cast<LONG_PTR>((w->dwStyle & WS_CHILD) ? w->hWndParent : w->hWndOwner);
        default:
            return 0;
    }
}

LONG_PTR SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
    Wnd* w = Find(hWnd);
    if (!w) return 0;
    // Read before the switch overwrites it. A result of 0 can mean an old value of 0, a dead
    // window or an unknown index.
    LONG_PTR old = ::GetWindowLongPtrA(hWnd, nIndex);
    switch (nIndex) {
        case GWL_STYLE:
            w->dwStyle = static_cast<DWORD>(dwNewLong);
            // Changing the bits here only marks the window for painting. No WM_ENABLE or
            // WM_SHOWWINDOW is sent and the focus stays put; EnableWindow and ShowWindow do that
            // work.
            w->bNeedsPaint = TRUE;
            break;
        case GWL_EXSTYLE:
            w->dwExStyle = static_cast<DWORD>(dwNewLong);
            w->bNeedsPaint = TRUE;
            break;
        case GWL_ID:
            w->nID = static_cast<UINT>(dwNewLong);
            break;
        case GWLP_USERDATA:
            w->lUserData = dwNewLong;
            break;
        case GWLP_HWNDPARENT:
            // A child is left alone, because a new parent also means changing both parents' child
            // lists, which SetParent does.
            if (!(w->dwStyle & WS_CHILD)) w->hWndOwner = reinterpret_cast<HWND>(dwNewLong);
            break;
        default:
            return 0;
    }
    return old;
}

LONG GetWindowLongA(HWND hWnd, int nIndex) {
    return static_cast<LONG>(::GetWindowLongPtrA(hWnd, nIndex));
}

LONG SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong) {
    // A style goes through DWORD so that its top bit, WS_POPUP, is not spread as a sign. Other
    // values keep their sign, so -1 stays -1.
    LONG_PTR v = nIndex == GWL_STYLE || nIndex == GWL_EXSTYLE ? static_cast<LONG_PTR>(static_cast<DWORD>(dwNewLong))
                                                              : static_cast<LONG_PTR>(dwNewLong);
    return static_cast<LONG>(::SetWindowLongPtrA(hWnd, nIndex, v));
}

BOOL EnableWindow(HWND hWnd, BOOL bEnable) {
    Wnd* w = Find(hWnd);
    if (!w) return FALSE;
    BOOL bWasDisabled = (w->dwStyle & WS_DISABLED) != 0;
    // Already in the wanted state, so no message is sent. The result is the earlier disabled
    // state, not success.
    if (bWasDisabled == !bEnable) return bWasDisabled;
    if (bEnable) {
        w->dwStyle &= ~static_cast<DWORD>(WS_DISABLED);
    } else {
        w->dwStyle |= WS_DISABLED;
        HWND hFocus = State().hWndFocus;
        // The focus may not stay in or below a disabled window. WS_DISABLED is already set here,
        // so a WM_KILLFOCUS handler that tries to move the focus to another control inside is
        // refused by SetFocus.
        if (hFocus && (hFocus == hWnd || ::IsChild(hWnd, hFocus))) ::SetFocus(nullptr);
    }
    ::SendMessageA(hWnd, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
    if (Find(hWnd)) InvalidateTree(hWnd, TRUE);
    return bWasDisabled;
}

BOOL IsWindowEnabled(HWND hWnd) {
    Wnd* w = Find(hWnd);
    return w && !(w->dwStyle & WS_DISABLED);
}

BOOL ShowWindow(HWND hWnd, int nCmdShow) {
    Wnd* w = Find(hWnd);
    if (!w) return FALSE;
    BOOL bWasVisible = (w->dwStyle & WS_VISIBLE) != 0;
    BOOL bWasIconic = (w->dwStyle & WS_MINIMIZE) != 0;
    BOOL bShow = nCmdShow != SW_HIDE;
    // The minimized and maximized bits are settled before any message goes out, so handlers see
    // the final state. The other commands, SW_HIDE among them, leave these bits alone.
    switch (nCmdShow) {
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
        case SW_SHOWMINNOACTIVE:
            w->dwStyle = (w->dwStyle | WS_MINIMIZE) & ~static_cast<DWORD>(WS_MAXIMIZE);
            break;
        case SW_MAXIMIZE:
            w->dwStyle = (w->dwStyle | WS_MAXIMIZE) & ~static_cast<DWORD>(WS_MINIMIZE);
            break;
        case SW_SHOWNORMAL:
        case SW_RESTORE:
            w->dwStyle &= ~static_cast<DWORD>(WS_MINIMIZE | WS_MAXIMIZE);
            break;
        default:
            break;
    }
    // WM_SHOWWINDOW is sent only on a real change, and after the bit has changed. Minimizing a
    // hidden window also makes it visible, as bShow is false for SW_HIDE alone.
    if (bShow != bWasVisible) {
        if (bShow) {
            w->dwStyle |= WS_VISIBLE;
        } else {
            w->dwStyle &= ~static_cast<DWORD>(WS_VISIBLE);
        }
        ::SendMessageA(hWnd, WM_SHOWWINDOW, bShow, 0);
    }
    if ((w = Find(hWnd)) == nullptr) return bWasVisible;
    BOOL bIconic = (w->dwStyle & WS_MINIMIZE) != 0;
    // Only a flip of the minimized state sends WM_SIZE from here. rcWindow is not changed by it,
    // so the message carries the size the window already had.
    if (bIconic != bWasIconic) {
        RECT rc;
        ::GetClientRect(hWnd, &rc);
        ::SendMessageA(hWnd, WM_SIZE, bIconic ? SIZE_MINIMIZED : SIZE_RESTORED, MAKELPARAM(rc.right, rc.bottom));
    }
    if (bShow && Find(hWnd)) InvalidateTree(hWnd, TRUE);
    return bWasVisible;
}

BOOL IsWindowVisible(HWND hWnd) {
    Wnd* w = Find(hWnd);
    // Needed apart from the loop, which would otherwise run zero times for a dead handle and
    // return TRUE.
    if (!w) return FALSE;
    for (; w; w = ParentOf(w)) {
        if (!(w->dwStyle & WS_VISIBLE)) return FALSE;
    }
    return TRUE;
}

BOOL IsIconic(HWND hWnd) {
    Wnd* w = Find(hWnd);
    return w && (w->dwStyle & WS_MINIMIZE);
}

BOOL IsZoomed(HWND hWnd) {
    Wnd* w = Find(hWnd);
    return w && (w->dwStyle & WS_MAXIMIZE);
}

HWND SetFocus(HWND hWnd) {
    UiState& st = State();
    HWND hOld = st.hWndFocus;
    if (hWnd == hOld) return hOld;
    if (hWnd) {
        Wnd* w = Find(hWnd);
        if (!w) return nullptr;
        // A disabled window anywhere up the chain refuses the focus, and does so before the old
        // window is told anything.
        for (Wnd* p = w; p; p = ParentOf(p)) {
            if (p->dwStyle & WS_DISABLED) return nullptr;
        }
    }
    if (hOld && Find(hOld)) {
        ::SendMessageA(hOld, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
        // The old window's handler moved the focus itself: that wins.
        if (st.hWndFocus != hOld) return hOld;
    }
    // The WM_KILLFOCUS handler may have destroyed the window that was to get the focus; then no
    // window has it.
    if (hWnd && !Find(hWnd)) hWnd = nullptr;
    // Stored before WM_SETFOCUS is sent, so the handler sees itself as the focus and may move it
    // on with a nested SetFocus, whose result then stands.
    st.hWndFocus = hWnd;
    if (hWnd) {
        RememberFocusInDialogs(hWnd);
        ::SendMessageA(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(Find(hOld) ? hOld : nullptr), 0);
    }
    return hOld;
}

HWND GetFocus() {
    HWND h = State().hWndFocus;
    return Find(h) ? h : nullptr;
}

HWND GetActiveWindow() {
    auto& stack = State().activeStack;
    // Searched from the back, where the innermost modal dialog is, skipping any already destroyed.
    // Null when no modal dialog is left.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if (Find(*it)) return *it;
    }
    return nullptr;
}

BOOL CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck) {
    HWND h = ::GetDlgItem(hDlg, nIDButton);
    if (!h) return FALSE;
    ::SendMessageA(h, BM_SETCHECK, uCheck, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND hDlg, int nIDButton) {
    return static_cast<UINT>(::SendDlgItemMessageA(hDlg, nIDButton, BM_GETCHECK, 0, 0));
}

BOOL CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
    Wnd* w = Find(hDlg);
    if (!w) return FALSE;
    std::vector<HWND> kids = w->children;
    for (HWND h : kids) {
        int id = ::GetDlgCtrlID(h);
        // The range of ids decides, not the dialog group. With 10 to 12 and 11 to check, 10 and 12
        // are cleared; an id outside the range clears them all.
        if (id >= nIDFirstButton && id <= nIDLastButton) {
            ::SendMessageA(h, BM_SETCHECK, id == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED, 0);
        }
    }
    return TRUE;
}

BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint) {
    // SWP_NOZORDER is essential: the null insert-after handle equals HWND_TOP, so without it each
    // move would bring the window to the front.
    return ::SetWindowPos(hWnd, nullptr, X, Y, nWidth, nHeight, SWP_NOZORDER | (bRepaint ? 0 : SWP_NOREDRAW));
}

BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags) {
    Wnd* w = Find(hWnd);
    if (!w) return FALSE;
    CRect rcOld = w->rcWindow;
    CRect rc = rcOld;
    if (!(uFlags & SWP_NOMOVE)) rc.MoveToXY(X, Y);
    if (!(uFlags & SWP_NOSIZE)) {
        // The size is applied after the move, from the new corner: (10,10,60,40) moved to
        // (100,100) at 20 by 5 becomes (100,100,120,105). Negative sizes count as 0.
        rc.right = rc.left + std::max(cx, 0);
        rc.bottom = rc.top + std::max(cy, 0);
    }
    // Stored before any message, so WM_SIZE and WM_MOVE handlers read the new rectangle.
    w->rcWindow = rc;
    if (!(uFlags & SWP_NOZORDER)) {
        // The order of the sibling list is the z-order, front first, so restacking a child also
        // changes its place in the tab order.
        std::vector<HWND>& sib = *SiblingsOf(w);
        if (std::find(sib.begin(), sib.end(), hWnd) != sib.end()) {
            std::erase(sib, hWnd);
            if (hWndInsertAfter == HWND_TOP || hWndInsertAfter == HWND_TOPMOST) {
                sib.insert(sib.begin(), hWnd);
            } else if (hWndInsertAfter == HWND_BOTTOM || hWndInsertAfter == HWND_NOTOPMOST) {
                sib.push_back(hWnd);
            } else {
                auto it = std::find(sib.begin(), sib.end(), hWndInsertAfter);
                // With A, B, C, placing C after A gives A, C, B. A handle that is not a sibling
                // puts the window last.
                sib.insert(it == sib.end() ? sib.end() : it + 1, hWnd);
            }
        }
    }
    if (rc.Width() != rcOld.Width() || rc.Height() != rcOld.Height()) {
        RECT rcClient;
        ::GetClientRect(hWnd, &rcClient);
        ::SendMessageA(hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(rcClient.right, rcClient.bottom));
    }
    // The WM_SIZE handler may have destroyed the window. The test uses the local rectangles, so a
    // nested move by that handler does not affect it.
    if ((w = Find(hWnd)) != nullptr && rc.TopLeft() != rcOld.TopLeft()) {
        ::SendMessageA(hWnd, WM_MOVE, 0, MAKELPARAM(rc.left, rc.top));
    }
    if (uFlags & SWP_SHOWWINDOW) ::ShowWindow(hWnd, SW_SHOWNA);
    if (uFlags & SWP_HIDEWINDOW) ::ShowWindow(hWnd, SW_HIDE);
    if (!(uFlags & SWP_NOREDRAW) && Find(hWnd) && rc != rcOld) {
        InvalidateTree(hWnd, TRUE);
        // The area a child has left belongs to its parent, which must paint it again.
        if (Wnd* p = ParentOf(Find(hWnd))) p->bNeedsPaint = TRUE;
    }
    return TRUE;
}

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect) {
    Wnd* w = Find(hWnd);
    if (!w || !lpRect) return FALSE;
    CRect rc = w->rcWindow;
    // A child's rectangle counts from its parent's client area and is shifted to the screen here;
    // a top-level one is in screen coordinates already.
    if (Wnd* p = ParentOf(w)) {
        POINT o = ClientOrigin(p->hWnd);
        rc.OffsetRect(o.x, o.y);
    }
    *lpRect = rc;
    return TRUE;
}

BOOL GetClientRect(HWND hWnd, LPRECT lpRect) {
    Wnd* w = Find(hWnd);
    if (!w || !lpRect) return FALSE;
    // A 100 by 50 window with a plain caption loses 3 on each side, 26 at the top and 3 at the
    // bottom, leaving 94 by 21. A window smaller than its frame gives 0, not a negative size.
    RECT in = NonClientInsets(w->dwStyle, w->dwExStyle);
    *lpRect = RECT{0, 0, std::max(0, static_cast<int>(w->rcWindow.Width() - in.left - in.right)),
                   std::max(0, static_cast<int>(w->rcWindow.Height() - in.top - in.bottom))};
    return TRUE;
}

BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint) {
    if (!Find(hWnd) || !lpPoint) return FALSE;
    POINT o = ClientOrigin(hWnd);
    lpPoint->x -= o.x;
    lpPoint->y -= o.y;
    return TRUE;
}

BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint) {
    if (!Find(hWnd) || !lpPoint) return FALSE;
    POINT o = ClientOrigin(hWnd);
    lpPoint->x += o.x;
    lpPoint->y += o.y;
    return TRUE;
}

int MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints) {
    POINT from = hWndFrom ? ClientOrigin(hWndFrom) : POINT{0, 0};
    POINT to = hWndTo ? ClientOrigin(hWndTo) : POINT{0, 0};
    // A null window stands for the screen, with origin (0,0). From a client origin of (100,50) to
    // one of (30,20), each point gains (70,30), and the result packs that same offset into two
    // 16-bit halves.
    int dx = from.x - to.x;
    int dy = from.y - to.y;
    for (UINT i = 0; lpPoints && i < cPoints; ++i) {
        lpPoints[i].x += dx;
        lpPoints[i].y += dy;
    }
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

// The caption and frame sizes repeat the numbers in NonClientInsets, so change them together. An
// index not listed gives 0.
int GetSystemMetrics(int nIndex) {
    switch (nIndex) {
        case SM_CXSCREEN:
        case SM_CXFULLSCREEN:
            return 1920;
        case SM_CYSCREEN:
            return 1080;
        case SM_CYFULLSCREEN:
            return 1080 - 23;
        case SM_CXVSCROLL:
        case SM_CYHSCROLL:
            return 17;
        case SM_CYCAPTION:
            return 23;
        case SM_CXBORDER:
        case SM_CYBORDER:
            return 1;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME:
            return 3;
        case SM_CXFRAME:
        case SM_CYFRAME:
            return 4;
        case SM_CXEDGE:
        case SM_CYEDGE:
            return 2;
        case SM_CXICON:
        case SM_CYICON:
            return 32;
        case SM_CXSMICON:
        case SM_CYSMICON:
            return 16;
        case SM_CYSMCAPTION:
            return 17;
        default:
            return 0;
    }
}

BOOL InvalidateRect(HWND hWnd, const RECT* /*lpRect*/, BOOL bErase) {
    if (!hWnd) {
        // A null window marks every top-level window and its tree.
        std::vector<HWND> tops = State().topLevels;
        for (HWND h : tops) InvalidateTree(h, bErase);
        return TRUE;
    }
    Wnd* w = Find(hWnd);
    if (!w) return FALSE;
    w->bNeedsPaint = TRUE;
    // An erase asked for earlier is kept when bErase is FALSE.
    if (bErase) w->bNeedsErase = TRUE;
    return TRUE;
}

BOOL ValidateRect(HWND hWnd, const RECT* /*lpRect*/) {
    Wnd* w = Find(hWnd);
    if (!w) return FALSE;
    w->bNeedsPaint = w->bNeedsErase = FALSE;
    return TRUE;
}

BOOL UpdateWindow(HWND hWnd) {
    if (!Find(hWnd)) return FALSE;
    // Paints only this window, and only if it is marked and visible; the result is TRUE even when
    // nothing was painted.
    PaintNow(hWnd, FALSE);
    return TRUE;
}

BOOL RedrawWindow(HWND hWnd, const RECT* /*lprcUpdate*/, HRGN /*hrgnUpdate*/, UINT flags) {
    Wnd* w = Find(hWnd);
    if (!w) return FALSE;
    BOOL bChildren = (flags & RDW_ALLCHILDREN) != 0;
    // The order matters: marking comes before painting, so RDW_INVALIDATE with RDW_UPDATENOW
    // paints in the same call. RDW_VALIDATE in between clears this window's marks but not its
    // children's.
    if (flags & RDW_INVALIDATE) {
        if (bChildren) {
            InvalidateTree(hWnd, (flags & RDW_ERASE) != 0);
        } else {
            ::InvalidateRect(hWnd, nullptr, (flags & RDW_ERASE) != 0);
        }
    }
    if (flags & RDW_VALIDATE) ::ValidateRect(hWnd, nullptr);
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) PaintNow(hWnd, bChildren);
    return TRUE;
}

BOOL MessageBeep(UINT /*uType*/) {
    return TRUE;
}
