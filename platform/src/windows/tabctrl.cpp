// The "SysTabControl32" window class and CTabCtrl.

#include <algorithm>

#include "platform/tabctrl.h"
#include "wndimpl.h"

using namespace plat::detail;

namespace {

// Implements a single-row tab control: the tab list, its selection, layout, painting and input.
// TabControlProc owns the state in a per-window TabData, and the CTabCtrl methods reach it by
// sending messages. Painting, hit testing and TCM_GETITEMRECT share the same rectangle
// calculation, so what is drawn and what is clicked agree. Mouse and arrow keys change the
// selection through SelectByUser, which asks and then tells the parent, whereas TCM_SETCURSEL
// changes it without notifying.
constexpr int kMargin = 2;
// Gap between the control's left, right and bottom edges and the page area, applied in
// TCM_ADJUSTRECT.
constexpr int kInset = 4;

struct TabItem {
    CString strText;
    LPARAM lParam = 0;
    int iImage = -1;
    DWORD dwState = 0;
};

// Both indexes are -1 when there is no such tab. They are positions in items, so inserting and
// deleting have to keep nCur on the same tab.
struct TabData : ClassData {
    std::vector<TabItem> items;
    int nCur = -1;
    int nFocus = -1;
    SIZE itemSize{96, 20};
};

int Count(TabData* d) {
    return static_cast<int>(d->items.size());
}

BOOL Valid(TabData* d, int i) {
    return i >= 0 && i < Count(d);
}

// Without TCS_FIXEDWIDTH the width is estimated from the text length at 6 pixels a character plus
// 12 of padding, so "Page" takes 4 * 6 + 12 = 36. The font is not measured. The index must be
// valid.
int TabWidth(Wnd* w, TabData* d, int i) {
    if (w->dwStyle & TCS_FIXEDWIDTH) return d->itemSize.cx;
    return d->items[static_cast<std::size_t>(i)].strText.GetLength() * 6 + 12;
}

// Adds up the widths of the tabs to the left. With widths 36 and 48 and the default height, tab 1
// spans x 38 to 86 and y 2 to 22.
CRect TabRect(Wnd* w, TabData* d, int i) {
    int x = kMargin;
    for (int k = 0; k < i; ++k) x += TabWidth(w, d, k);
    return CRect(x, kMargin, x + TabWidth(w, d, i), kMargin + d->itemSize.cy);
}

// Height of the tab row with a margin above and below: 2 + 20 + 2 = 24 by default.
int TopInset(TabData* d) {
    return kMargin + d->itemSize.cy + kMargin;
}

int HitTest(Wnd* w, TabData* d, POINT pt) {
    for (int i = 0; i < Count(d); ++i) {
        if (TabRect(w, d, i).PtInRect(pt)) return i;
    }
    return -1;
}

// The user picks tab i: the parent may refuse in TCN_SELCHANGING.
void SelectByUser(HWND hWnd, int i) {
    Wnd* w = Find(hWnd);
    auto* d = w->Data<TabData>();
    if (!Valid(d, i) || i == d->nCur) return;
    // A nonzero reply from the parent refuses the change.
    if (NotifyParent(hWnd, TCN_SELCHANGING)) return;
    // The parent's handler may have destroyed the window or removed tabs, so both are checked
    // again before the selection is stored.
    if ((w = Find(hWnd)) == nullptr || !Valid(d, i)) return;
    d->nCur = d->nFocus = i;
    w->bNeedsPaint = TRUE;
    NotifyParent(hWnd, TCN_SELCHANGE);
}

void Paint(HWND hWnd) {
    Wnd* w = Find(hWnd);
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(hWnd, &ps);
    if (!hdc || !w) return;
    auto* d = w->Data<TabData>();
    RECT rc;
    ::GetClientRect(hWnd, &rc);
    CRect rcDisplay(rc);
    // Taking the lower margin off again puts the frame's top edge level with the bottom of the
    // tabs, at 22 by default.
    rcDisplay.top += TopInset(d) - kMargin;
    ::FrameRect(hdc, &rcDisplay, ::GetSysColorBrush(COLOR_BTNSHADOW));
    BOOL bFocus = ::GetFocus() == hWnd;
    // The loop count, item data and text come from this copy, while the selection is read from the
    // live data.
    std::vector<TabItem> items = d->items;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        // Sending WM_DRAWITEM runs the parent's code in the middle of the loop, so the window is
        // looked up afresh for each tab and painting stops once it is gone.
        if ((w = Find(hWnd)) == nullptr) break;
        CRect rcTab = TabRect(w, d, i);
        if (w->dwStyle & TCS_OWNERDRAWFIXED) {
            // The focus state goes to the selected tab, and nFocus plays no part in it.
            UINT state = (i == d->nCur ? ODS_SELECTED : 0) | (bFocus && i == d->nCur ? ODS_FOCUS : 0);
            DRAWITEMSTRUCT dis{ODT_TAB, w->nID, static_cast<UINT>(i), ODA_DRAWENTIRE, state, hWnd, hdc, rcTab,
                               static_cast<ULONG_PTR>(items[static_cast<std::size_t>(i)].lParam)};
            ::SendMessageA(w->hWndParent, WM_DRAWITEM, w->nID, reinterpret_cast<LPARAM>(&dis));
        } else {
            ::FrameRect(hdc, &rcTab, ::GetSysColorBrush(COLOR_BTNSHADOW));
            ::SetBkMode(hdc, TRANSPARENT);
            const CString& s = items[static_cast<std::size_t>(i)].strText;
            ::DrawTextA(hdc, s, s.GetLength(), &rcTab, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        }
    }
    ::EndPaint(hWnd, &ps);
}

// Copies just the fields named in the mask, so TCM_SETITEM leaves the others as they were and a
// new item keeps its defaults, such as image -1.
void CopyItemIn(TabItem& t, const TCITEM* p) {
    if ((p->mask & TCIF_TEXT) && p->pszText) t.strText = p->pszText;
    if (p->mask & TCIF_PARAM) t.lParam = p->lParam;
    if (p->mask & TCIF_IMAGE) t.iImage = p->iImage;
    // State bits outside dwStateMask survive: state 6 with mask 3 and new value 1 gives 4 | 1 = 5.
    if (p->mask & TCIF_STATE) t.dwState = (t.dwState & ~p->dwStateMask) | (p->dwState & p->dwStateMask);
}

}  // namespace

namespace plat::detail {

LRESULT TabControlProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Wnd* w = Find(hWnd);
    if (!w) return 0;
    if (!w->pData) w->pData = std::make_unique<TabData>();
    auto* d = w->Data<TabData>();
    // The cast through a signed type brings a negative index back as negative, so -1 is rejected
    // instead of turning into a huge position.
    int i = static_cast<int>(static_cast<std::intptr_t>(wParam));
    switch (message) {
        case TCM_INSERTITEM: {
            auto* p = reinterpret_cast<const TCITEM*>(lParam);
            if (!p || i < 0) return -1;
            // A position past the end appends.
            i = std::min(i, Count(d));
            TabItem t;
            CopyItemIn(t, p);
            d->items.insert(d->items.begin() + i, t);
            // With nothing selected, tab 0 becomes current, wherever the new tab went. Otherwise
            // an insert at or before the selection shifts it: with nCur 1, inserting at 1 makes it
            // 2, still the same tab.
            if (d->nCur < 0) {
                d->nCur = 0;
            } else if (i <= d->nCur) {
                ++d->nCur;
            }
            w->bNeedsPaint = TRUE;
            return i;
        }
        case TCM_DELETEITEM:
            if (!Valid(d, i)) return FALSE;
            d->items.erase(d->items.begin() + i);
            // Deleting the selected tab leaves no selection, and no neighbour takes over. Deleting
            // an earlier one moves the index down, so nCur 2 becomes 1.
            if (d->nCur == i) {
                d->nCur = -1;
            } else if (d->nCur > i) {
                --d->nCur;
            }
            d->nFocus = d->nCur;
            w->bNeedsPaint = TRUE;
            return TRUE;
        case TCM_DELETEALLITEMS:
            d->items.clear();
            d->nCur = d->nFocus = -1;
            w->bNeedsPaint = TRUE;
            return TRUE;
        case TCM_GETITEMCOUNT:
            return Count(d);
        case TCM_GETCURSEL:
            return d->nCur;
        case TCM_SETCURSEL: {
            // An invalid index keeps the current selection. The -1 returned here is also what a
            // valid call returns when nothing was selected before.
            if (!Valid(d, i)) return -1;
            int nOld = d->nCur;
            d->nCur = d->nFocus = i;
            w->bNeedsPaint = TRUE;
            return nOld;
        }
        case TCM_GETCURFOCUS:
            return d->nFocus;
        case TCM_SETCURFOCUS:
            // Moves the focus index alone; the selection stays and no repaint is needed, since
            // Paint does not use nFocus.
            if (Valid(d, i)) d->nFocus = i;
            return 0;
        case TCM_GETITEM: {
            auto* p = reinterpret_cast<TCITEM*>(lParam);
            if (!p || !Valid(d, i)) return FALSE;
            const TabItem& t = d->items[static_cast<std::size_t>(i)];
            if (p->mask & TCIF_TEXT) CopyText(t.strText, p->pszText, p->cchTextMax);
            if (p->mask & TCIF_PARAM) p->lParam = t.lParam;
            if (p->mask & TCIF_IMAGE) p->iImage = t.iImage;
            if (p->mask & TCIF_STATE) p->dwState = t.dwState & p->dwStateMask;
            return TRUE;
        }
        case TCM_SETITEM: {
            auto* p = reinterpret_cast<const TCITEM*>(lParam);
            if (!p || !Valid(d, i)) return FALSE;
            CopyItemIn(d->items[static_cast<std::size_t>(i)], p);
            w->bNeedsPaint = TRUE;
            return TRUE;
        }
        case TCM_GETITEMRECT: {
            auto* prc = reinterpret_cast<RECT*>(lParam);
            if (!prc || !Valid(d, i)) return FALSE;
            *prc = TabRect(w, d, i);
            return TRUE;
        }
        case TCM_ADJUSTRECT: {
            auto* prc = reinterpret_cast<RECT*>(lParam);
            if (!prc) return 0;
            // Zero wParam turns a window rectangle into its page area, nonzero does the reverse.
            // By default (0, 0, 200, 100) becomes (4, 24, 196, 96), and the other direction
            // restores it.
            int s = wParam ? -1 : 1;
            prc->left += s * kInset;
            prc->right -= s * kInset;
            prc->bottom -= s * kInset;
            prc->top += s * TopInset(d);
            return 0;
        }
        case TCM_SETITEMSIZE: {
            // The old size is packed before it is overwritten, width in the low word and height in
            // the high word, as SetItemSize unpacks it.
            LRESULT old = MAKELONG(d->itemSize.cx, d->itemSize.cy);
            d->itemSize.cx = LOWORD(lParam);
            // A zero height keeps the current one, while a zero width is stored as given.
            if (HIWORD(lParam)) d->itemSize.cy = HIWORD(lParam);
            w->bNeedsPaint = TRUE;
            return old;
        }
        case TCM_HITTEST: {
            auto* p = reinterpret_cast<TCHITTESTINFO*>(lParam);
            if (!p) return -1;
            int nHit = HitTest(w, d, p->pt);
            p->flags = nHit < 0 ? TCHT_NOWHERE : TCHT_ONITEM;
            return nHit;
        }
        case WM_GETDLGCODE:
            // Asks the dialog manager to leave the arrow keys to this control, which the
            // WM_KEYDOWN case relies on.
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_LBUTTONDOWN: {
            int nHit = HitTest(w, d, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            if (!(w->dwStyle & TCS_FOCUSNEVER)) ::SetFocus(hWnd);
            // SetFocus can run handlers that destroy the window, and SelectByUser expects a live
            // one, so it is looked up first.
            if (Find(hWnd) && nHit >= 0) SelectByUser(hWnd, nHit);
            return 0;
        }
        case WM_KEYDOWN:
            if (wParam == VK_LEFT) {
                // Stepping past either end fails the validity check in SelectByUser, so the
                // selection does not wrap around, but the key still counts as handled.
                SelectByUser(hWnd, d->nCur - 1);
                return 0;
            }
            if (wParam == VK_RIGHT) {
                SelectByUser(hWnd, d->nCur + 1);
                return 0;
            }
            return ::DefWindowProcA(hWnd, message, wParam, lParam);
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            w->bNeedsPaint = TRUE;
            return 0;
        case WM_PAINT:
            Paint(hWnd);
            return 0;
        default:
            return ::DefWindowProcA(hWnd, message, wParam, lParam);
    }
}

}  // namespace plat::detail

CTabCtrl::~CTabCtrl() = default;

BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("SysTabControl32", nullptr, dwStyle, rect, pParentWnd, nID);
}

LONG CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem) {
    // The mask names the text alone, so the zeros for image and lParam are ignored.
    return InsertItem(TCIF_TEXT, nItem, lpszItem, 0, 0);
}

LONG CTabCtrl::InsertItem(int nItem, TCITEM* pTabCtrlItem) {
    return static_cast<LONG>(
        SendMessage(TCM_INSERTITEM, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(pTabCtrlItem)));
}

LONG CTabCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, int nImage, LPARAM lParam) {
    // The const_cast only satisfies the struct's type, because inserting reads the text and does
    // not write to it.
    TCITEM item{nMask, 0, 0, const_cast<LPSTR>(lpszItem), 0, nImage, lParam};
    return InsertItem(nItem, &item);
}

BOOL CTabCtrl::DeleteItem(int nItem) {
    return static_cast<BOOL>(SendMessage(TCM_DELETEITEM, static_cast<WPARAM>(nItem)));
}

BOOL CTabCtrl::DeleteAllItems() {
    return static_cast<BOOL>(SendMessage(TCM_DELETEALLITEMS));
}

int CTabCtrl::GetItemCount() const {
    return static_cast<int>(SendMessage(TCM_GETITEMCOUNT));
}

int CTabCtrl::GetCurSel() const {
    return static_cast<int>(SendMessage(TCM_GETCURSEL));
}

int CTabCtrl::SetCurSel(int nItem) {
    return static_cast<int>(SendMessage(TCM_SETCURSEL, static_cast<WPARAM>(nItem)));
}

BOOL CTabCtrl::GetItem(int nItem, TCITEM* pTabCtrlItem) const {
    return static_cast<BOOL>(
        SendMessage(TCM_GETITEM, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(pTabCtrlItem)));
}

BOOL CTabCtrl::SetItem(int nItem, TCITEM* pTabCtrlItem) {
    return static_cast<BOOL>(
        SendMessage(TCM_SETITEM, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(pTabCtrlItem)));
}

BOOL CTabCtrl::GetItemRect(int nItem, LPRECT lpRect) const {
    return static_cast<BOOL>(SendMessage(TCM_GETITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(lpRect)));
}

void CTabCtrl::AdjustRect(BOOL bLarger, LPRECT lpRect) {
    SendMessage(TCM_ADJUSTRECT, static_cast<WPARAM>(bLarger), reinterpret_cast<LPARAM>(lpRect));
}

CSize CTabCtrl::SetItemSize(CSize size) {
    LRESULT old = SendMessage(TCM_SETITEMSIZE, 0, MAKELPARAM(size.cx, size.cy));
    return CSize(LOWORD(old), HIWORD(old));
}

int CTabCtrl::HitTest(TCHITTESTINFO* pHitTestInfo) const {
    return static_cast<int>(SendMessage(TCM_HITTEST, 0, reinterpret_cast<LPARAM>(pHitTestInfo)));
}

int CTabCtrl::GetCurFocus() const {
    return static_cast<int>(SendMessage(TCM_GETCURFOCUS));
}

void CTabCtrl::SetCurFocus(int nItem) {
    SendMessage(TCM_SETCURFOCUS, static_cast<WPARAM>(nItem));
}

// Draws nothing, and Paint adds no frame or text to tabs with TCS_OWNERDRAWFIXED, so their look is
// up to an override.
void CTabCtrl::DrawItem(LPDRAWITEMSTRUCT /*lpDrawItemStruct*/) {}

// Takes the WM_DRAWITEM that Paint sends to the parent, once it is passed back to this control,
// and routes it to DrawItem. Returning TRUE marks it as handled; other messages go to the base
// class.
BOOL CTabCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (pResult) *pResult = TRUE;
    return TRUE;
}
