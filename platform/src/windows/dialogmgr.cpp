// The dialog manager: dialog windows from templates, the dialog window
// class, keyboard navigation and the group and tab order.

#include <algorithm>
#include <cstring>

#include "platform/boundedcopy.h"
#include "platform/modulestate.h"
#include "platform/window.h"
#include "wndimpl.h"

using namespace plat::detail;

namespace {

// Builds dialog windows from templates and handles their keyboard input. CreateDialogFromTemplate
// turns dialog units into pixels, creates the window and its controls, sends WM_INITDIALOG and
// shows the result last. IsDialogMessageA then takes the messages of the dialog and its children,
// asks the focused control by WM_GETDLGCODE which keys it wants, and turns the rest into focus
// moves or WM_COMMAND. DialogProc answers the default-button, focus and close messages. The
// per-window DialogData links these parts: EndDialog records the result there, and DialogEnded
// reads it back.
BOOL IsCandidate(Wnd* w) {
    return w && (w->dwStyle & WS_VISIBLE) && !(w->dwStyle & WS_DISABLED);
}

// When pMsg is given, the control sees the key in wParam and the whole message in lParam, so its
// answer can depend on the key being handled.
UINT DlgCode(HWND hWnd, const MSG* pMsg = nullptr) {
    return static_cast<UINT>(::SendMessageA(hWnd, WM_GETDLGCODE, pMsg ? pMsg->wParam : 0,
                                            reinterpret_cast<LPARAM>(pMsg)));
}

BOOL IsButtonOfType(HWND hWnd, DWORD dwType) {
    Wnd* w = Find(hWnd);
    return w && std::strcmp(w->pClass->pszName, "Button") == 0 && (w->dwStyle & BS_TYPEMASK) == dwType;
}

// The dialog's controls in tab order, with the controls of child windows
// that are control parents in place of those windows.
void FlattenTabOrder(HWND hParent, std::vector<HWND>& out) {
    Wnd* p = Find(hParent);
    if (!p) return;
    for (HWND h : p->children) {
        Wnd* c = Find(h);
        if (!c) continue;
        if (c->dwExStyle & WS_EX_CONTROLPARENT) {
            // A hidden or disabled container takes all its controls out of the order with it.
            if (IsCandidate(c)) FlattenTabOrder(h, out);
        } else {
            // Hidden and disabled controls are kept, so that a search can still start from one;
            // GetNextDlgTabItem filters them out as destinations.
            out.push_back(h);
        }
    }
}

// The checked radio button of hRadio's group, or hRadio itself.
HWND CheckedRadioOfGroup(HWND hDlg, HWND hRadio) {
    HWND h = hRadio;
    do {
        if (IsCandidate(Find(h)) && (DlgCode(h) & DLGC_RADIOBUTTON) &&
            ::SendMessageA(h, BM_GETCHECK, 0, 0) == BST_CHECKED) {
            return h;
        }
        // The group walk wraps round, so coming back to hRadio means that no checked button was
        // found.
        h = ::GetNextDlgGroupItem(hDlg, h, FALSE);
    } while (h && h != hRadio);
    return hRadio;
}

BOOL MoveInGroup(HWND hDlg, HWND hCtl, BOOL bPrevious) {
    // Statics (labels, group boxes) are members of a group but never get
    // the focus.
    HWND h = hCtl;
    // The cap bounds the walk, because GetNextDlgGroupItem passes over hidden and disabled
    // controls and so may not come back to hCtl.
    for (int i = 0; i < 256; ++i) {
        h = ::GetNextDlgGroupItem(hDlg, h, bPrevious);
        if (!h || h == hCtl) return FALSE;
        if (!(DlgCode(h) & DLGC_STATIC)) break;
    }
    DlgSetFocus(h);
    // Moving onto an automatic radio button also selects it. The click is left out when it is
    // already checked, so the parent gets no needless notification.
    if (IsButtonOfType(h, BS_AUTORADIOBUTTON) && ::SendMessageA(h, BM_GETCHECK, 0, 0) != BST_CHECKED) {
        ::SendMessageA(h, BM_CLICK, 0, 0);
    }
    return TRUE;
}

// Works out which button Return stands for: the focused push button if there is one, otherwise the
// dialog's default button. The dialog gets the same WM_COMMAND that a click would send.
void PressButtonOfKey(HWND hDlg, HWND hCtl, UINT nCode) {
    UINT nID;
    HWND hBtn;
    if (nCode & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
        hBtn = hCtl;
        nID = static_cast<UINT>(::GetDlgCtrlID(hCtl));
    } else {
        LRESULT def = ::SendMessageA(hDlg, DM_GETDEFID, 0, 0);
        // Without DC_HASDEFID in the high word the dialog has named no default, and IDOK stands
        // in.
        nID = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
        hBtn = ::GetDlgItem(hDlg, static_cast<int>(nID));
    }
    // A disabled button refuses the key with a beep. A missing button does not: the command still
    // goes out, with a null control handle, so a dialog can handle IDOK without having such a
    // button.
    if (hBtn && !::IsWindowEnabled(hBtn)) {
        ::MessageBeep(0);
        return;
    }
    ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), reinterpret_cast<LPARAM>(hBtn));
}

// The pixel size that dialog units are measured against: a horizontal unit is a quarter of cx and
// a vertical unit an eighth of cy. With a font the size grows with the point size, and the added 4
// rounds to nearest: 8 points give 52/8 = 6 by 108/8 = 13, and 10 points give 8 by 16.
SIZE BaseUnitsOf(const plat::DialogTemplate& t) {
    if (!(t.dwStyle & DS_SETFONT)) return SIZE{8, 16};
    int p = t.wPointSize;
    return SIZE{(6 * p + 4) / 8, (13 * p + 4) / 8};
}

}  // namespace

namespace plat::detail {

BOOL IsDialogWindow(HWND hWnd) {
    Wnd* w = Find(hWnd);
    return w && w->Data<DialogData>() != nullptr;
}

void DlgSetFocus(HWND hWnd) {
    // Controls that report DLGC_HASSETSEL get their whole text selected before the focus arrives,
    // so that typing replaces it.
    if (DlgCode(hWnd) & DLGC_HASSETSEL) ::SendMessageA(hWnd, EM_SETSEL, 0, -1);
    ::SetFocus(hWnd);
}

// A group runs from the nearest WS_GROUP control at or before hCtl up to, but not including, the
// next one. With A and C marked in A B C D, GroupOf(B) is A B and GroupOf(C) is C D. Hidden and
// disabled members are included, unlike in GetNextDlgGroupItem.
std::vector<HWND> GroupOf(HWND hCtl) {
    Wnd* c = Find(hCtl);
    Wnd* p = c && (c->dwStyle & WS_CHILD) ? Find(c->hWndParent) : nullptr;
    if (!p) return {};
    const std::vector<HWND>& list = p->children;
    auto it = std::find(list.begin(), list.end(), hCtl);
    auto hasGroup = [](HWND h) {
        Wnd* x = Find(h);
        return x && (x->dwStyle & WS_GROUP);
    };
    // Starting at hCtl itself makes a control that has WS_GROUP the head of its own group; the
    // search for the end starts one further on for the same reason.
    auto first = it;
    while (first != list.begin() && !hasGroup(*first)) --first;
    auto last = it + 1;
    while (last != list.end() && !hasGroup(*last)) ++last;
    return std::vector<HWND>(first, last);
}

// Tells whether EndDialog has been called for a dialog that still exists. pResult is optional and
// is left untouched when the answer is FALSE.
BOOL DialogEnded(HWND hDlg, INT_PTR* pResult) {
    Wnd* w = Find(hDlg);
    auto* d = w ? w->Data<DialogData>() : nullptr;
    if (!d || !d->bEnded) return FALSE;
    if (pResult) *pResult = d->nResult;
    return TRUE;
}

LRESULT DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Wnd* w = Find(hWnd);
    if (!w) return 0;
    // The data is made on the first message, since window creation sends messages before
    // CreateWindowExA returns a handle.
    if (!w->pData) w->pData = std::make_unique<DialogData>();
    auto* d = w->Data<DialogData>();
    switch (message) {
        case DM_GETDEFID: {
            // An identifier set by DM_SETDEFID wins over the button styles; setting 0 goes back to
            // searching the children for a BS_DEFPUSHBUTTON.
            if (d->nDefID) return MAKELONG(d->nDefID, DC_HASDEFID);
            for (HWND h : w->children) {
                if (IsButtonOfType(h, BS_DEFPUSHBUTTON)) return MAKELONG(::GetDlgCtrlID(h), DC_HASDEFID);
            }
            return 0;
        }
        case DM_SETDEFID:
            d->nDefID = static_cast<UINT>(wParam);
            return TRUE;
        case WM_NEXTDLGCTL: {
            HWND hTarget;
            // A nonzero low word of lParam means that wParam is the control's handle; otherwise
            // wParam only gives the direction, nonzero for backwards.
            if (LOWORD(lParam)) {
                hTarget = reinterpret_cast<HWND>(wParam);
            } else {
                HWND hFocus = ::GetFocus();
                // Focus outside this dialog counts as none, so the search begins at the first or
                // last tab stop.
                if (hFocus && !::IsChild(hWnd, hFocus)) hFocus = nullptr;
                hTarget = ::GetNextDlgTabItem(hWnd, hFocus, wParam != 0);
            }
            if (hTarget) DlgSetFocus(hTarget);
            return 0;
        }
        case WM_SETFOCUS: {
            HWND h = d->hWndLastFocus;
            // The remembered control may have been destroyed, moved out or disabled since; the
            // first tab stop then takes its place.
            if (!h || !::IsChild(hWnd, h) || !::IsWindowEnabled(h)) h = ::GetNextDlgTabItem(hWnd, nullptr, FALSE);
            if (h && h != hWnd) DlgSetFocus(h);
            return 0;
        }
        // Closing is passed on as the Cancel command, and the window is not destroyed here. A
        // disabled Cancel button blocks closing, while a dialog without one still gets the
        // command.
        case WM_CLOSE: {
            HWND hCancel = ::GetDlgItem(hWnd, IDCANCEL);
            if (!hCancel || ::IsWindowEnabled(hCancel)) {
                ::SendMessageA(hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(hCancel));
            }
            return 0;
        }
        case WM_INITDIALOG:
            return TRUE;
        case WM_GETDLGCODE:
            return 0;
        default:
            return ::DefWindowProcA(hWnd, message, wParam, lParam);
    }
}

HWND CreateDialogFromTemplate(const DialogTemplate& t, HWND hWndParent, LPARAM lInitParam) {
    SIZE bu = BaseUnitsOf(t);
    // The window is created hidden, so that it is not seen before its controls exist and
    // WM_INITDIALOG has run.
    DWORD dwStyle = t.dwStyle & ~static_cast<DWORD>(WS_VISIBLE);
    DWORD dwExStyle = t.dwExStyle;
    if (t.dwStyle & DS_MODALFRAME) dwExStyle |= WS_EX_DLGMODALFRAME;
    if (t.dwStyle & DS_CONTROL) dwExStyle |= WS_EX_CONTROLPARENT;
    RECT in = NonClientInsets(dwStyle, dwExStyle);
    // The template gives the client size, so the frame is added after conversion. With 6 by 13
    // base units, 200 by 100 dialog units become 300 by 163 pixels (162.5 rounded up) plus the
    // insets.
    int cx = MulDiv(t.cx, bu.cx, 4) + in.left + in.right;
    int cy = MulDiv(t.cy, bu.cy, 8) + in.top + in.bottom;
    int x = MulDiv(t.x, bu.cx, 4);
    int y = MulDiv(t.y, bu.cy, 8);
    if (!(dwStyle & WS_CHILD)) {
        HWND hOwner = hWndParent;
        while (hOwner && (::GetWindowLongA(hOwner, GWL_STYLE) & WS_CHILD)) hOwner = ::GetParent(hOwner);
        if (t.dwStyle & DS_CENTER) {
            CRect rcOver(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
            if (hOwner) ::GetWindowRect(hOwner, &rcOver);
            // Half the spare width goes on each side: an owner from 100 to 900 and a dialog 300
            // wide give 100 + (800 - 300) / 2 = 350.
            x = rcOver.left + (rcOver.Width() - cx) / 2;
            y = rcOver.top + (rcOver.Height() - cy) / 2;
        } else if (hOwner && !(t.dwStyle & DS_ABSALIGN)) {
            // Template positions count from the owner's client area unless DS_ABSALIGN makes them
            // screen positions.
            POINT o = ClientOrigin(hOwner);
            x += o.x;
            y += o.y;
        }
    }
    HWND hDlg = ::CreateWindowExA(dwExStyle, "#32770", t.pszCaption, dwStyle, x, y, cx, cy, hWndParent, nullptr,
                                  nullptr, nullptr);
    if (!hDlg) return nullptr;
    Wnd* w = Find(hDlg);
    if (!w->pData) w->pData = std::make_unique<DialogData>();
    auto* d = w->Data<DialogData>();
    // Only the address is kept, so the template has to outlive the dialog's use of it.
    d->pTemplate = &t;
    d->baseUnits = bu;
    if (t.dwStyle & DS_SETFONT) {
        LOGFONT lf{};
        // Points become pixels at 96 to the inch, and the minus sign asks for character height
        // rather than cell height: 8 points give -11.
        lf.lfHeight = -MulDiv(t.wPointSize, 96, 72);
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = DEFAULT_CHARSET;
        (void)plat::CopyCutting(lf.lfFaceName, t.pszFontName ? t.pszFontName : "MS Shell Dlg");
        d->hOwnedFont = ::CreateFontIndirectA(&lf);
        ::SendMessageA(hDlg, WM_SETFONT, reinterpret_cast<WPARAM>(d->hOwnedFont), FALSE);
    }
    HFONT hFont = d->hOwnedFont;
    for (const DialogItem& item : t.items) {
        HWND hCtl = ::CreateWindowExA(
            item.dwExStyle, item.pszClass, item.pszText, WS_CHILD | item.dwStyle, MulDiv(item.x, bu.cx, 4),
            MulDiv(item.y, bu.cy, 8), MulDiv(item.cx, bu.cx, 4), MulDiv(item.cy, bu.cy, 8), hDlg,
            reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(item.nID)), nullptr, nullptr);
        if (!hCtl) {
            // With DS_NOFAILCREATE a control that cannot be created is left out; without it one
            // failure destroys the dialog and the controls made so far.
            if (t.dwStyle & DS_NOFAILCREATE) continue;
            ::DestroyWindow(hDlg);
            return nullptr;
        }
        if (hFont) ::SendMessageA(hCtl, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
    }
    HWND hFirst = ::GetNextDlgTabItem(hDlg, nullptr, FALSE);
    LRESULT bSetFocus = ::SendMessageA(hDlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(hFirst), lInitParam);
    // The WM_INITDIALOG handler may have destroyed the dialog, so the handle is tested before
    // further use.
    if (!::IsWindow(hDlg)) return nullptr;
    // A zero answer means that the handler has placed the focus itself, and it must not be moved
    // again.
    if (bSetFocus) {
        // Initialisation may have disabled the control that was first.
        HWND hFocus = ::GetNextDlgTabItem(hDlg, nullptr, FALSE);
        if (hFocus) DlgSetFocus(hFocus);
    }
    if ((t.dwStyle & WS_VISIBLE) && ::IsWindow(hDlg)) ::ShowWindow(hDlg, SW_SHOWNORMAL);
    // Focus and show notifications can also run code that destroys the dialog, so the caller gets
    // a handle only if the window still exists.
    return ::IsWindow(hDlg) ? hDlg : nullptr;
}

}  // namespace plat::detail

HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
    if (!Find(hDlg)) return nullptr;
    Wnd* c = Find(hCtl);
    // The siblings come from the control's real parent, so groups inside child pages work too;
    // hDlg's own children are used only when hCtl is no child window.
    Wnd* p = c && (c->dwStyle & WS_CHILD) ? Find(c->hWndParent) : Find(hDlg);
    if (!p || p->children.empty()) return nullptr;
    const std::vector<HWND>& list = p->children;
    int n = static_cast<int>(list.size());
    int i = c ? static_cast<int>(std::find(list.begin(), list.end(), hCtl) - list.begin()) : 0;
    if (i >= n) return nullptr;
    auto hasGroup = [&](int k) {
        Wnd* x = Find(list[static_cast<std::size_t>(k)]);
        return x && (x->dwStyle & WS_GROUP);
    };
    int first = i;
    while (first > 0 && !hasGroup(first)) --first;
    int last = i + 1;
    while (last < n && !hasGroup(last)) ++last;
    int size = last - first;
    int j = i;
    for (int step = 1; step < size; ++step) {
        // Moves one place and wraps inside the group; going back is adding size - 1. In a group at
        // 2 to 4, next from 4 is 2 + (2 + 1) % 3 = 2, and previous from 2 is 2 + (0 + 2) % 3 = 4.
        j = first + ((j - first + (bPrevious ? size - 1 : 1)) % size);
        HWND h = list[static_cast<std::size_t>(j)];
        if (IsCandidate(Find(h))) return h;
    }
    // With no other usable member the control is its own neighbour, which lets callers detect a
    // full round.
    return c ? hCtl : nullptr;
}

HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
    std::vector<HWND> order;
    FlattenTabOrder(hDlg, order);
    auto isStop = [](HWND h) {
        Wnd* w = Find(h);
        return IsCandidate(w) && (w->dwStyle & WS_TABSTOP);
    };
    int n = static_cast<int>(order.size());
    if (n == 0) return nullptr;
    int i = -1;
    if (hCtl) {
        auto it = std::find(order.begin(), order.end(), hCtl);
        if (it != order.end()) i = static_cast<int>(it - order.begin());
    }
    // This branch also serves a control that is not in the order, such as one inside a hidden
    // page.
    if (i < 0) {
        // No starting control: the first (or last) tab stop.
        for (int k = 0; k < n; ++k) {
            HWND h = order[static_cast<std::size_t>(bPrevious ? n - 1 - k : k)];
            if (isStop(h)) return h;
        }
        return hCtl;
    }
    for (int step = 1; step < n; ++step) {
        // Adding n - step keeps the index from going negative: backwards from 0 among 5 controls,
        // the first step gives 4.
        int k = (i + (bPrevious ? n - step : step)) % n;
        HWND h = order[static_cast<std::size_t>(k)];
        if (isStop(h)) return h;
    }
    return hCtl;
}

// FALSE means the message is not for this dialog and the caller must dispatch it. TRUE means it
// has been dealt with, either as navigation or by being dispatched here, so dispatching it again
// would deliver it twice.
BOOL IsDialogMessageA(HWND hDlg, LPMSG lpMsg) {
    if (!Find(hDlg) || !lpMsg) return FALSE;
    HWND h = lpMsg->hwnd;
    if (h != hDlg && !::IsChild(hDlg, h)) return FALSE;
    if (lpMsg->message == WM_KEYDOWN) {
        UINT nCode = DlgCode(h, lpMsg);
        if (!(nCode & DLGC_WANTALLKEYS)) {
            switch (lpMsg->wParam) {
                case VK_TAB:
                    // Leaving the switch hands the key to the control through the normal dispatch
                    // below.
                    if (nCode & DLGC_WANTTAB) break;
                    {
                        HWND hNext = ::GetNextDlgTabItem(hDlg, h == hDlg ? nullptr : h, ::GetKeyState(VK_SHIFT) < 0);
                        // Tab enters a radio group at its checked button, not at whichever member
                        // has the tab stop.
                        if (hNext && (DlgCode(hNext) & DLGC_RADIOBUTTON)) hNext = CheckedRadioOfGroup(hDlg, hNext);
                        if (hNext) DlgSetFocus(hNext);
                    }
                    return TRUE;
                case VK_LEFT:
                case VK_UP:
                case VK_RIGHT:
                case VK_DOWN:
                    // An edit control answers DLGC_WANTARROWS, so its arrows move the caret
                    // instead of the focus.
                    if ((nCode & DLGC_WANTARROWS) || h == hDlg) break;
                    MoveInGroup(hDlg, h, lpMsg->wParam == VK_LEFT || lpMsg->wParam == VK_UP);
                    return TRUE;
                case VK_RETURN:
                    PressButtonOfKey(hDlg, h, nCode);
                    return TRUE;
                case VK_ESCAPE: {
                    HWND hCancel = ::GetDlgItem(hDlg, IDCANCEL);
                    if (hCancel && !::IsWindowEnabled(hCancel)) {
                        ::MessageBeep(0);
                    } else {
                        ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                                       reinterpret_cast<LPARAM>(hCancel));
                    }
                    return TRUE;
                }
                default:
                    break;
            }
        }
    } else if (lpMsg->message == WM_CHAR) {
        UINT nCode = DlgCode(h, lpMsg);
        WPARAM ch = lpMsg->wParam;
        if (ch == '\t' && !(nCode & (DLGC_WANTTAB | DLGC_WANTALLKEYS))) return TRUE;
        if ((ch == '\r' || ch == 0x1B) && !(nCode & DLGC_WANTALLKEYS)) return TRUE;
    }
    ::TranslateMessage(lpMsg);
    ::DispatchMessageA(lpMsg);
    return TRUE;
}

BOOL EndDialog(HWND hDlg, INT_PTR nResult) {
    Wnd* w = Find(hDlg);
    auto* d = w ? w->Data<DialogData>() : nullptr;
    if (!d) return FALSE;
    // The dialog is only marked and hidden. It still exists afterwards, so code running inside one
    // of its handlers can finish; a second call replaces the result.
    d->bEnded = TRUE;
    d->nResult = nResult;
    ::ShowWindow(hDlg, SW_HIDE);
    return TRUE;
}

BOOL MapDialogRect(HWND hDlg, LPRECT lpRect) {
    Wnd* w = Find(hDlg);
    auto* d = w ? w->Data<DialogData>() : nullptr;
    if (!d || !lpRect) return FALSE;
    // The same conversion as in CreateDialogFromTemplate, without the frame. With base units of 8
    // by 16, the point 4, 8 becomes 8, 16.
    lpRect->left = MulDiv(lpRect->left, d->baseUnits.cx, 4);
    lpRect->right = MulDiv(lpRect->right, d->baseUnits.cx, 4);
    lpRect->top = MulDiv(lpRect->top, d->baseUnits.cy, 8);
    lpRect->bottom = MulDiv(lpRect->bottom, d->baseUnits.cy, 8);
    return TRUE;
}

namespace plat {

// The template is registered by address. FindDialogTemplate casts the stored pointer straight
// back, so whatever is added under RT_DIALOG must be a DialogTemplate.
void RegisterDialogTemplate(AFX_MODULE_STATE* pState, const DialogTemplate& t) {
    if (pState) pState->AddResource(RT_DIALOG, t.nID, &t);
}

const DialogTemplate* FindDialogTemplate(UINT nID) {
    return static_cast<const DialogTemplate*>(AfxFindResourceData(nID, RT_DIALOG));
}

}  // namespace plat
