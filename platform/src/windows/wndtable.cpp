// The window table: creating, finding and destroying windows.

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "platform/boundedcopy.h"
#include "platform/window.h"
#include "wndimpl.h"

namespace plat::detail {

DialogData::~DialogData() {
    // The dialog owns this font, so it goes when the window's record is freed.
    if (hOwnedFont) ::DeleteObject(hOwnedFont);
}

UiState& State() {
    // Never destroyed: windows and CWnd objects of static lifetime may still
    // talk to the table while the process exits.
    static UiState* pState = new UiState;
    return *pState;
}

Wnd* Find(HWND hWnd) {
    if (!hWnd) return nullptr;
    auto& wnds = State().wnds;
    auto it = wnds.find(hWnd);
    // A destroyed window's record can stay in the table while it is busy, so it is hidden here.
    // The pointer returned may dangle after any message is sent; callers must look the handle up
    // again.
    if (it == wnds.end() || it->second->bDestroyed) return nullptr;
    return it->second.get();
}

const WndClass* FindClass(const char* pszName) {
    static const WndClass kClasses[] = {
        {"#32770", &DialogProc, COLOR_BTNFACE},
        {"Button", &ButtonProc, COLOR_BTNFACE},
        {"Static", &StaticProc, COLOR_BTNFACE},
        {"Edit", &EditProc, COLOR_WINDOW},
        {"ComboBox", &ComboBoxProc, COLOR_WINDOW},
        {"SysListView32", &ListViewProc, COLOR_WINDOW},
        {"SysTabControl32", &TabControlProc, COLOR_BTNFACE},
        {"AfxWnd", &GenericProc, COLOR_BTNFACE},
        {"#32769", &GenericProc, COLOR_BACKGROUND},
    };
    // No class name means the generic window. Names match in any case, and an unknown one gives
    // null, which makes CreateWindowExA fail.
    if (!pszName || !*pszName) pszName = "AfxWnd";
    for (const WndClass& c : kClasses) {
        if (strcasecmp(c.pszName, pszName) == 0) return &c;
    }
    return nullptr;
}

void Bury(std::unique_ptr<CObject> pObject) {
    if (pObject) State().graveyard.push_back(std::move(pObject));
}

void EmptyGraveyard() {
    // Destructors may bury more (a CWnd's temporaries); take the list first.
    auto dead = std::move(State().graveyard);
    State().graveyard.clear();
    // The destructors run here; whatever they bury goes into the now empty list and waits for the
    // next call.
    dead.clear();
}

int CopyWindowText(const CString& str, LPSTR pszBuf, int nMax) {
    if (!pszBuf || nMax <= 0) return 0;
    (void)plat::CopyCutting(pszBuf, static_cast<std::size_t>(nMax), str);
    // Counted in the buffer, so the result is the length after cutting, not that of str.
    return static_cast<int>(strnlen(pszBuf, static_cast<std::size_t>(nMax)));
}

RECT NonClientInsets(DWORD dwStyle, DWORD dwExStyle) {
    int f = 0;
    // The widest frame wins, and the edge styles below add to it.
    if (dwStyle & WS_THICKFRAME) {
        f = 4;
    } else if ((dwStyle & WS_DLGFRAME) || (dwExStyle & WS_EX_DLGMODALFRAME)) {
        f = 3;
    } else if (dwStyle & WS_BORDER) {
        f = 1;
    }
    if (dwExStyle & WS_EX_CLIENTEDGE) f += 2;
    if (dwExStyle & WS_EX_STATICEDGE) f += 1;
    int caption = 0;
    // WS_CAPTION is two bits, one of them WS_BORDER, so both must be set. With a thick frame as
    // well, the top inset is 4 + 23 = 27.
    if ((dwStyle & WS_CAPTION) == WS_CAPTION) caption = (dwExStyle & WS_EX_TOOLWINDOW) ? 17 : 23;
    return RECT{f, f + caption, f, f};
}

POINT ClientOrigin(HWND hWnd) {
    POINT pt{0, 0};
    for (Wnd* w = Find(hWnd); w; w = (w->dwStyle & WS_CHILD) ? Find(w->hWndParent) : nullptr) {
        RECT in = NonClientInsets(w->dwStyle, w->dwExStyle);
        // Adds position and frame at each level. A dialog at (100,100) with insets 3 and 26 and a
        // frameless child at (10,10) give (113,136).
        pt.x += w->rcWindow.left + in.left;
        pt.y += w->rcWindow.top + in.top;
        if (!(w->dwStyle & WS_CHILD)) break;
    }
    return pt;
}

BOOL AcceptsInput(HWND hWnd) {
    Wnd* w = Find(hWnd);
    if (!w) return FALSE;
    for (; w; w = (w->dwStyle & WS_CHILD) ? Find(w->hWndParent) : nullptr) {
        if ((w->dwStyle & WS_DISABLED) || !(w->dwStyle & WS_VISIBLE)) return FALSE;
    }
    return TRUE;
}

namespace {

HWND NewHandle() {
    UiState& st = State();
    // Handles only count up and are not reused, so a stale one cannot find a newer window.
    st.nNextHandle += 2;
    return reinterpret_cast<HWND>(st.nNextHandle);
}

HWND TopLevelOf(HWND hWnd) {
    Wnd* w = Find(hWnd);
    while (w && (w->dwStyle & WS_CHILD)) {
        Wnd* p = Find(w->hWndParent);
        if (!p) break;
        w = p;
    }
    return w ? w->hWnd : nullptr;
}

BOOL IsInside(HWND hWnd, HWND hAncestor) {
    // Unlike IsChild, this counts the window itself, so DestroyWindow also notices focus on the
    // very window it destroys.
    for (Wnd* w = Find(hWnd); w; w = Find(w->hWndParent)) {
        if (w->hWnd == hAncestor) return TRUE;
        if (!(w->dwStyle & WS_CHILD)) break;
    }
    return FALSE;
}

void SendDestroyTree(HWND hWnd) {
    ::SendMessageA(hWnd, WM_DESTROY, 0, 0);
    // The WM_DESTROY handler may have removed the window or some children, so both are read
    // afresh, and the list is copied before the descent.
    Wnd* w = Find(hWnd);
    if (!w) return;
    std::vector<HWND> kids = w->children;
    for (HWND h : kids) SendDestroyTree(h);
}

void Unlink(Wnd& w) {
    UiState& st = State();
    if (Wnd* p = Find(w.hWndParent); p && (w.dwStyle & WS_CHILD)) {
        std::erase(p->children, w.hWnd);
    }
    std::erase(st.topLevels, w.hWnd);
}

void Finalize(HWND hWnd) {
    UiState& st = State();
    auto it = st.wnds.find(hWnd);
    if (it == st.wnds.end()) return;
    Wnd& w = *it->second;
    Unlink(w);
    if (w.pPermanent) {
        // The permanent object is not owned here: it only loses its handle. A temporary one is
        // owned, and is buried rather than deleted because callers may still hold a pointer to it.
        w.pPermanent->m_hWnd = nullptr;
        w.pPermanent = nullptr;
    }
    w.bRouteToObject = FALSE;
    if (w.pTemporary) {
        w.pTemporary->m_hWnd = nullptr;
        Bury(std::move(w.pTemporary));
    }
    ForgetWindowDCs(hWnd);
    w.bDestroyed = TRUE;
    if (st.hWndFocus == hWnd) st.hWndFocus = nullptr;
    // A record still in use stays, marked as destroyed. Erasing it ends the life of w, so this
    // comes last.
    if (w.nBusy == 0) st.wnds.erase(it);
}

void NcDestroyTree(HWND hWnd) {
    Wnd* w = Find(hWnd);
    if (!w) return;
    std::vector<HWND> kids = w->children;
    // Children go first, so each still finds its parent when it is unlinked.
    for (HWND h : kids) NcDestroyTree(h);
    ::SendMessageA(hWnd, WM_NCDESTROY, 0, 0);
    Finalize(hWnd);
}

}  // namespace

}  // namespace plat::detail

using namespace plat::detail;

HWND CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y,
                     int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam) {
    const WndClass* pClass = FindClass(lpClassName);
    if (!pClass) return nullptr;
    UiState& st = State();
    BOOL bChild = (dwStyle & WS_CHILD) != 0;
    if (bChild && !Find(hWndParent)) return nullptr;
    // A top-level window may have no owner, but one that is named must exist.
    if (!bChild && hWndParent && !Find(hWndParent)) return nullptr;

    auto rec = std::make_unique<Wnd>();
    Wnd& w = *rec;
    w.hWnd = NewHandle();
    w.pClass = pClass;
    // For a child, hMenu carries the control id.
    w.nID = bChild ? static_cast<UINT>(reinterpret_cast<std::uintptr_t>(hMenu)) : 0;
    w.dwStyle = dwStyle;
    // A child takes over its parent's right-to-left layout, as on Windows,
    // unless the parent keeps it to itself.
    if (bChild) {
        const Wnd* p = Find(hWndParent);
        if ((p->dwExStyle & WS_EX_LAYOUTRTL) && !(p->dwExStyle & WS_EX_NOINHERITLAYOUT)) dwExStyle |= WS_EX_LAYOUTRTL;
    }
    w.dwExStyle = dwExStyle;
    w.strText = lpWindowName ? lpWindowName : "";
    // Replaced before the sums below, so that the marker value never enters the rectangle.
    if (X == CW_USEDEFAULT) X = 0;
    if (Y == CW_USEDEFAULT) Y = 0;
    if (nWidth == CW_USEDEFAULT) nWidth = 0;
    if (nHeight == CW_USEDEFAULT) nHeight = 0;
    w.rcWindow = CRect(X, Y, X + std::max(nWidth, 0), Y + std::max(nHeight, 0));
    if (bChild) {
        w.hWndParent = hWndParent;
    } else {
        // The owner of a top-level window is always a top-level window.
        w.hWndOwner = TopLevelOf(hWndParent);
    }
    HWND hWnd = w.hWnd;
    // The record moves into the table but keeps its address, so w stays valid. It must be there
    // before the first message, or its handlers could not find the window.
    st.wnds.emplace(hWnd, std::move(rec));
    if (bChild) {
        Find(hWndParent)->children.push_back(hWnd);
    } else {
        st.topLevels.push_back(hWnd);
    }

    if (CWnd* pHook = st.pCreationHook) {
        // Cleared at once, so a window created inside PreSubclassWindow or WM_CREATE does not
        // attach to the same object.
        st.pCreationHook = nullptr;
        pHook->m_hWnd = hWnd;
        w.pPermanent = pHook;
        w.bRouteToObject = TRUE;
        pHook->PreSubclassWindow();
    }

    CREATESTRUCT cs{lpParam, hInstance, hMenu, hWndParent, nHeight, nWidth, Y, X,
                    static_cast<LONG>(dwStyle), lpWindowName, pClass->pszName, dwExStyle};
    // A zero from WM_NCCREATE or -1 from WM_CREATE cancels the creation; after the first,
    // WM_CREATE is not sent.
    if (!::SendMessageA(hWnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) ||
        ::SendMessageA(hWnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        ::DestroyWindow(hWnd);
        return nullptr;
    }
    if (Find(hWnd) && (dwStyle & WS_VISIBLE)) InvalidateTree(hWnd, TRUE);
    // A handler may have destroyed the window even though creation succeeded.
    return Find(hWnd) ? hWnd : nullptr;
}

BOOL DestroyWindow(HWND hWnd) {
    Wnd* w = Find(hWnd);
    // bDestroying stops a handler from destroying the same window again while this call is at
    // work.
    if (!w || w->bDestroying || hWnd == State().hWndDesktop) return FALSE;
    w->bDestroying = TRUE;
    UiState& st = State();
    // Windows it owns go first, as on Windows.
    std::vector<HWND> owned;
    for (HWND h : st.topLevels) {
        Wnd* t = Find(h);
        if (t && t->hWndOwner == hWnd) owned.push_back(h);
    }
    // Collected first, because each destruction removes an entry from topLevels.
    for (HWND h : owned) ::DestroyWindow(h);
    // The focus is dropped without a WM_KILLFOCUS.
    if (st.hWndFocus && IsInside(st.hWndFocus, hWnd)) st.hWndFocus = nullptr;
    // Two passes: WM_DESTROY goes from parent to children while the tree still stands, then
    // WM_NCDESTROY from children to parent, removing each window.
    SendDestroyTree(hWnd);
    NcDestroyTree(hWnd);
    return TRUE;
}

BOOL IsWindow(HWND hWnd) {
    // Still TRUE inside the WM_DESTROY and WM_NCDESTROY handlers.
    return Find(hWnd) != nullptr;
}
