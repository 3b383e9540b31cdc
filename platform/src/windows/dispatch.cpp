// Sending and posting messages, the input queue and the message pump.

#include <cctype>

#include "platform/userinput.h"
#include "platform/window.h"
#include "wndimpl.h"

namespace plat::detail {

namespace {

// Keeps a window's record while one of its messages is being handled, so a
// handler that destroys the window never pulls the record from under the
// procedure that is still running.
class BusyGuard {
public:
    // The count goes up for each nested message, so a window with a message inside a message has
    // nBusy 2.
    explicit BusyGuard(Wnd& w) : m_hWnd(w.hWnd) { ++w.nBusy; }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;
    ~BusyGuard() {
        auto& wnds = State().wnds;
        // The record is looked up again by handle, since it may have left the table meanwhile. If
        // an inner message destroys the window, the inner guard takes nBusy from 2 to 1 and keeps
        // the record; the outer one reaches 0 and erases it.
        auto it = wnds.find(m_hWnd);
        if (it == wnds.end()) return;
        if (--it->second->nBusy == 0 && it->second->bDestroyed) wnds.erase(it);
    }

private:
    HWND m_hWnd;
};

class CurrentMsgGuard {
public:
    // Keeps the address of a message on the caller's stack, so the guard must not outlive that
    // message. Restoring the previous pointer lets an outer handler see its own message again
    // after a nested send returns.
    explicit CurrentMsgGuard(const MSG* pMsg) : m_pPrev(State().pCurrentMsg) { State().pCurrentMsg = pMsg; }
    CurrentMsgGuard(const CurrentMsgGuard&) = delete;
    CurrentMsgGuard& operator=(const CurrentMsgGuard&) = delete;
    ~CurrentMsgGuard() { State().pCurrentMsg = m_pPrev; }

private:
    const MSG* m_pPrev;
};

BOOL KeyDown(int vk) {
    return (State().keyState[vk & 0xff] & 0x80) != 0;
}

// The character TranslateMessage makes of a key-down, 0 for none.
UINT CharOfKey(UINT vk) {
    // The modifiers come from keyState, which NextInputMessage updates as events are taken out.
    // Translation must therefore happen before the modifier's release is pumped.
    BOOL bShift = KeyDown(VK_SHIFT);
    BOOL bControl = KeyDown(VK_CONTROL);
    if (vk >= 'A' && vk <= 'Z') {
        // Ctrl wins over Shift and gives the control codes: 'A' becomes 1 and 'C' becomes 3. The
        // edit control relies on code 1 to select everything.
        if (bControl) return vk - 'A' + 1;
        return bShift ? vk : static_cast<UINT>(std::tolower(static_cast<int>(vk)));
    }
    if (bControl) return 0;
    if (vk >= '0' && vk <= '9') return vk;
    switch (vk) {
        case VK_SPACE:
            return ' ';
        case VK_RETURN:
            return '\r';
        case VK_ESCAPE:
            return 0x1B;
        case VK_TAB:
            return '\t';
        case VK_BACK:
            return 0x08;
        default:
            return 0;
    }
}

UINT MouseKeyFlags() {
    UINT n = 0;
    if (KeyDown(VK_SHIFT)) n |= MK_SHIFT;
    if (KeyDown(VK_CONTROL)) n |= MK_CONTROL;
    return n;
}

// Turns queued input into the next message; FALSE when no input is left.
BOOL NextInputMessage(MSG* pMsg) {
    // Events are resolved when they are taken, not when they are queued, so focus, window state
    // and keys held are those of this moment. An event with no valid target is dropped and the
    // loop goes on to the next one.
    UiState& st = State();
    while (!st.input.empty()) {
        InputEvent ev = st.input.front();
        st.input.pop_front();
        *pMsg = MSG{nullptr, 0, 0, 0, 0, {0, 0}};
        switch (ev.kind) {
            case InputEvent::Mouse: {
                if (!AcceptsInput(ev.hWnd)) continue;
                UINT flags = MouseKeyFlags();
                if (ev.message == WM_LBUTTONDOWN || ev.message == WM_LBUTTONDBLCLK) flags |= MK_LBUTTON;
                *pMsg = MSG{ev.hWnd, ev.message, flags, MAKELPARAM(ev.pt.x, ev.pt.y), 0, ev.pt};
                return TRUE;
            }
            case InputEvent::Key: {
                BYTE& state = st.keyState[ev.nCode & 0xff];
                // The key state changes before a target is looked for, so a modifier counts even
                // when no window receives its message.
                state = ev.message == WM_KEYDOWN ? 0x80 : 0;
                HWND h = st.hWndFocus ? st.hWndFocus : ::GetActiveWindow();
                if (!Find(h)) continue;
                // A press carries a repeat count of 1. A release also sets bits 30 and 31, the
                // previous-state and transition flags of a Windows key message.
                LPARAM lParam = ev.message == WM_KEYDOWN ? 1 : static_cast<LPARAM>(0xC0000001u);
                *pMsg = MSG{h, ev.message, ev.nCode, lParam, 0, {0, 0}};
                return TRUE;
            }
            case InputEvent::Char: {
                HWND h = st.hWndFocus ? st.hWndFocus : ::GetActiveWindow();
                // A character bound to a window is dropped when another window would receive it
                // now, so text meant for one field does not spill into the next.
                if (!Find(h) || (ev.hWnd && h != ev.hWnd)) continue;
                *pMsg = MSG{h, WM_CHAR, ev.nCode, 1, 0, {0, 0}};
                return TRUE;
            }
            case InputEvent::SysCommand: {
                if (!AcceptsInput(ev.hWnd)) continue;
                *pMsg = MSG{ev.hWnd, WM_SYSCOMMAND, ev.message, 0, 0, {0, 0}};
                return TRUE;
            }
        }
    }
    return FALSE;
}

void Queue(const InputEvent& ev) {
    State().input.push_back(ev);
}

}  // namespace

// Goes straight to the class procedure, past the object routing in SendMessageA, so an object's
// WindowProc can fall back on it without being called again. It adds no BusyGuard of its own.
LRESULT CallClassProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Wnd* w = Find(hWnd);
    if (!w) return 0;
    return w->pClass->pfnProc(hWnd, message, wParam, lParam);
}

// Only marks the window and its descendants; the WM_PAINT messages are sent later by PaintPending.
void InvalidateTree(HWND hWnd, BOOL bErase) {
    Wnd* w = Find(hWnd);
    if (!w) return;
    w->bNeedsPaint = TRUE;
    if (bErase) w->bNeedsErase = TRUE;
    std::vector<HWND> kids = w->children;
    for (HWND h : kids) InvalidateTree(h, bErase);
}

namespace {

// Paints a window before its children. A hidden window ends the walk for its whole subtree and
// keeps its paint flags.
BOOL PaintTree(HWND hWnd) {
    Wnd* w = Find(hWnd);
    if (!w || !(w->dwStyle & WS_VISIBLE)) return FALSE;
    BOOL bPainted = FALSE;
    if (w->bNeedsPaint) {
        ::SendMessageA(hWnd, WM_PAINT, 0, 0);
        // A WM_PAINT handler that never validates must not make the loop
        // paint forever.
        if ((w = Find(hWnd)) != nullptr) w->bNeedsPaint = w->bNeedsErase = FALSE;
        bPainted = TRUE;
    }
    // The paint handler may have destroyed the window, so the record is fetched anew before its
    // children are read.
    if ((w = Find(hWnd)) == nullptr) return bPainted;
    std::vector<HWND> kids = w->children;
    // The list is a copy because handlers can change the children, and a child that is gone simply
    // fails Find. The |= operator calls PaintTree for each child, where || would stop after the
    // first one painted.
    for (HWND h : kids) bPainted |= PaintTree(h);
    return bPainted;
}

}  // namespace

BOOL PaintPending() {
    std::vector<HWND> tops = State().topLevels;
    BOOL bPainted = FALSE;
    for (HWND h : tops) bPainted |= PaintTree(h);
    return bPainted;
}

// The parent handles the command before this returns and may change or destroy the control, so
// callers should not count on earlier pointers afterwards.
void NotifyParentCommand(HWND hWndCtl, UINT nCode) {
    Wnd* w = Find(hWndCtl);
    if (!w || !(w->dwStyle & WS_CHILD)) return;
    ::SendMessageA(w->hWndParent, WM_COMMAND, MAKEWPARAM(w->nID, nCode), reinterpret_cast<LPARAM>(hWndCtl));
}

LRESULT NotifyParent(HWND hWndCtl, NMHDR* pHeader) {
    Wnd* w = Find(hWndCtl);
    if (!w || !(w->dwStyle & WS_CHILD)) return 0;
    // The sender fields are overwritten from the control's record, so callers need to fill only
    // the code and any data that follows the header. The header must live until the synchronous
    // send returns.
    pHeader->hwndFrom = hWndCtl;
    pHeader->idFrom = w->nID;
    return ::SendMessageA(w->hWndParent, WM_NOTIFY, w->nID, reinterpret_cast<LPARAM>(pHeader));
}

LRESULT NotifyParent(HWND hWndCtl, UINT nCode) {
    NMHDR hdr{hWndCtl, 0, nCode};
    return NotifyParent(hWndCtl, &hdr);
}

}  // namespace plat::detail

using namespace plat::detail;

LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    Wnd* w = Find(hWnd);
    if (!w) return 0;
    if (Msg == WM_PAINT) ++w->nPaintCount;
    // The guard keeps w valid for the rest of the call, even if the handler destroys the window.
    BusyGuard busy(*w);
    MSG msg{hWnd, Msg, wParam, lParam, 0, {0, 0}};
    CurrentMsgGuard current(&msg);
    // A window bound to an object gets its messages through WindowProc; others go directly to the
    // class procedure.
    if (w->bRouteToObject && w->pPermanent) return w->pPermanent->WindowProc(Msg, wParam, lParam);
    return w->pClass->pfnProc(hWnd, Msg, wParam, lParam);
}

BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    if (hWnd && !Find(hWnd)) return FALSE;
    State().posted.push_back(MSG{hWnd, Msg, wParam, lParam, 0, {0, 0}});
    return TRUE;
}

LRESULT SendDlgItemMessageA(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam) {
    return ::SendMessageA(::GetDlgItem(hDlg, nIDDlgItem), Msg, wParam, lParam);
}

BOOL PeekMessageA(LPMSG lpMsg, HWND /*hWnd*/, UINT /*wMsgFilterMin*/, UINT /*wMsgFilterMax*/, UINT wRemoveMsg) {
    UiState& st = State();
    // Posted messages come before input, and one input event is converted only when none are
    // posted. It is parked in the posted queue, so a peek without PM_REMOVE finds the same message
    // again next time.
    if (st.posted.empty()) {
        MSG msg;
        if (!NextInputMessage(&msg)) return FALSE;
        st.posted.push_front(msg);
    }
    *lpMsg = st.posted.front();
    if (wRemoveMsg & PM_REMOVE) st.posted.pop_front();
    return TRUE;
}

BOOL TranslateMessage(const MSG* lpMsg) {
    if (!lpMsg || lpMsg->message != WM_KEYDOWN) return FALSE;
    UINT ch = CharOfKey(static_cast<UINT>(lpMsg->wParam));
    if (!ch) return FALSE;
    // The character comes right after its key, ahead of anything posted later.
    State().posted.push_front(MSG{lpMsg->hwnd, WM_CHAR, ch, lpMsg->lParam, 0, {0, 0}});
    return TRUE;
}

LRESULT DispatchMessageA(const MSG* lpMsg) {
    if (!lpMsg || !lpMsg->hwnd) return 0;
    return ::SendMessageA(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

SHORT GetKeyState(int nVirtKey) {
    // The value -128 sets the high bit of the SHORT, so callers can test for a negative result.
    return (State().keyState[nVirtKey & 0xff] & 0x80) ? static_cast<SHORT>(-128) : 0;
}

namespace plat {

// Queues a press and release in client coordinates. Nothing reaches the window until PeekMessageA
// takes the events, and whether it accepts input is checked then.
void QueueClick(HWND hWnd, POINT ptClient) {
    Queue({InputEvent::Mouse, hWnd, WM_LBUTTONDOWN, ptClient, 0});
    Queue({InputEvent::Mouse, hWnd, WM_LBUTTONUP, ptClient, 0});
}

void QueueClick(HWND hWnd) {
    RECT rc{0, 0, 0, 0};
    ::GetClientRect(hWnd, &rc);
    // A client area of 100 by 30 is clicked at (50, 15).
    QueueClick(hWnd, POINT{rc.right / 2, rc.bottom / 2});
}

void QueueDoubleClick(HWND hWnd, POINT ptClient) {
    Queue({InputEvent::Mouse, hWnd, WM_LBUTTONDOWN, ptClient, 0});
    Queue({InputEvent::Mouse, hWnd, WM_LBUTTONUP, ptClient, 0});
    Queue({InputEvent::Mouse, hWnd, WM_LBUTTONDBLCLK, ptClient, 0});
    Queue({InputEvent::Mouse, hWnd, WM_LBUTTONUP, ptClient, 0});
}

// Modifiers go down before the key and up after it. With 'A' and KeyShift the queue gets Shift
// down, A down, A up, Shift up, so TranslateMessage sees Shift held and makes a capital.
void QueueKey(UINT nVirtKey, UINT fModifiers) {
    static const struct {
        UINT flag;
        UINT vk;
    } kMods[] = {{KeyShift, VK_SHIFT}, {KeyControl, VK_CONTROL}, {KeyAlt, VK_MENU}};
    for (const auto& m : kMods) {
        if (fModifiers & m.flag) Queue({InputEvent::Key, nullptr, WM_KEYDOWN, {0, 0}, m.vk});
    }
    Queue({InputEvent::Key, nullptr, WM_KEYDOWN, {0, 0}, nVirtKey});
    Queue({InputEvent::Key, nullptr, WM_KEYUP, {0, 0}, nVirtKey});
    for (const auto& m : kMods) {
        if (fModifiers & m.flag) Queue({InputEvent::Key, nullptr, WM_KEYUP, {0, 0}, m.vk});
    }
}

void QueueText(const char* pszText, HWND hWndOnlyInto) {
    for (const char* p = pszText ? pszText : ""; *p; ++p) {
        // The cast keeps bytes above 0x7F positive: 0xE9 is queued as 233, not as a huge
        // sign-extended number. No key messages accompany the characters.
        Queue({InputEvent::Char, hWndOnlyInto, WM_CHAR, {0, 0}, static_cast<unsigned char>(*p)});
    }
}

void QueueSysCommand(HWND hWnd, UINT nCommand) {
    Queue({InputEvent::SysCommand, hWnd, nCommand, {0, 0}, 0});
}

BOOL HasQueuedInput() {
    return !State().input.empty();
}

// Clears raw events only; posted messages and keyState keep their contents.
void DiscardQueuedInput() {
    State().input.clear();
}

}  // namespace plat
