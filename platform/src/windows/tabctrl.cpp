// The "SysTabControl32" window class and CTabCtrl.

#include <algorithm>

#include "platform/tabctrl.h"
#include "control.h"

using namespace plat::detail;

namespace {

// Implements a single row of tabs as the "SysTabControl32" class, and CTabCtrl as a wrapper that
// turns each call into a TCM_ message. TabControlProc opens the control's TabData and passes the
// message to a handler; tab rectangles are not stored but worked out from the items whenever
// painting or hit testing needs them. Clicks and arrow keys go through SelectByUser, which asks
// and tells the parent, while TCM_SETCURSEL changes the selection silently. Handlers that change
// what is drawn set bNeedsPaint and leave the drawing to Paint.
constexpr int kMargin = 2;
constexpr int kInset = 4;

struct TabItem {
    CString strText;
    LPARAM lParam = 0;
    int iImage = -1;
    DWORD dwState = 0;
};

// Both indices refer to positions in items, with -1 for none, so code that inserts or erases items
// must adjust them too.
struct TabData : ClassData {
    std::vector<TabItem> items;
    int nCur = -1;
    int nFocus = -1;
    // The width counts only under TCS_FIXEDWIDTH; the height applies to every tab.
    SIZE itemSize{96, 20};
};

int Count(TabData* d) {
    return static_cast<int>(d->items.size());
}

BOOL Valid(TabData* d, int i) {
    return i >= 0 && i < Count(d);
}

int TabWidth(Wnd* w, TabData* d, int i) {
    if (w->dwStyle & TCS_FIXEDWIDTH) return d->itemSize.cx;
    // Estimates the width from the text length, not from font metrics: "General" has 7 characters
    // and gets 7 * 6 + 12 = 54 pixels. The index must be valid, as it is not checked here.
    return d->items[static_cast<std::size_t>(i)].strText.GetLength() * 6 + 12;
}

// Adds up the widths of the tabs before i. With fixed tabs of 96 by 20, tab 2 starts at 2 + 96 +
// 96 = 194 and covers 194 to 290 across and 2 to 22 down.
CRect TabRect(Wnd* w, TabData* d, int i) {
    int x = kMargin;
    for (int k = 0; k < i; ++k) x += TabWidth(w, d, k);
    return CRect(x, kMargin, x + TabWidth(w, d, i), kMargin + d->itemSize.cy);
}

// Height taken by the tab row with a margin above and below: 2 + 20 + 2 = 24 at the default size.
int TopInset(TabData* d) {
    return kMargin + d->itemSize.cy + kMargin;
}

int HitTest(Wnd* w, TabData* d, POINT pt) {
    for (int i = 0; i < Count(d); ++i) {
        // PtInRect leaves out the right and bottom edges, so a point on the border between two
        // tabs belongs to the right one only.
        if (TabRect(w, d, i).PtInRect(pt)) return i;
    }
    return -1;
}

// The user picks tab i: the parent may refuse in TCN_SELCHANGING.
void SelectByUser(HWND hWnd, int i) {
    Wnd* w = Find(hWnd);
    auto* d = w->Data<TabData>();
    // Choosing the current tab again sends no notices. Indices out of range are dropped here, so
    // callers may pass a neighbour's index unchecked.
    if (!Valid(d, i) || i == d->nCur) return;
    // Sent while nCur still holds the old tab, so the parent can read the page it is about to
    // leave. A nonzero answer keeps the selection.
    if (NotifyParent(hWnd, TCN_SELCHANGING)) return;
    // The parent's handler may have destroyed the window or removed tabs. Find must come first,
    // because d may only be read while the window still exists.
    if ((w = Find(hWnd)) == nullptr || !Valid(d, i)) return;
    d->nCur = d->nFocus = i;
    w->bNeedsPaint = TRUE;
    NotifyParent(hWnd, TCN_SELCHANGE);
}

void Paint(HWND hWnd, Wnd* w, HDC hdc, const RECT& rc) {
    auto* d = w->Data<TabData>();
    CRect rcDisplay(rc);
    // Moves the top of the page frame to the bottom edge of the tabs: 24 - 2 = 22 at the default
    // size.
    rcDisplay.top += TopInset(d) - kMargin;
    ::FrameRect(hdc, &rcDisplay, ::GetSysColorBrush(COLOR_BTNSHADOW));
    BOOL bFocus = ::GetFocus() == hWnd;
    // Drawing by the owner runs the parent's code in the middle of the loop, so the count, texts
    // and item data come from a copy.
    std::vector<TabItem> items = d->items;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        // Looks the window up again for each tab, as the WM_DRAWITEM handler of the tab before may
        // have destroyed it.
        if ((w = Find(hWnd)) == nullptr) break;
        CRect rcTab = TabRect(w, d, i);
        if (w->dwStyle & TCS_OWNERDRAWFIXED) {
            UINT state = (i == d->nCur ? ODS_SELECTED : 0) | (bFocus && i == d->nCur ? ODS_FOCUS : 0);
            // The tab's own lParam travels as the item data, which lets the owner recognise the
            // tab without asking for it.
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
}

// Copies only the fields named in the mask and leaves the others as they were; a null text pointer
// also keeps the old text.
void CopyItemIn(TabItem& t, const TCITEM* p) {
    if ((p->mask & TCIF_TEXT) && p->pszText) t.strText = p->pszText;
    if (p->mask & TCIF_PARAM) t.lParam = p->lParam;
    if (p->mask & TCIF_IMAGE) t.iImage = p->iImage;
    // Replaces only the state bits under dwStateMask: old state 5 with mask 3 and new state 2
    // gives (5 & ~3) | 2 = 6.
    if (p->mask & TCIF_STATE) t.dwState = (t.dwState & ~p->dwStateMask) | (p->dwState & p->dwStateMask);
}


// One row of tabs along the top, drawn by the control or its owner; the
// focus is shown, not told.
const ControlClass kTabControl{
    .pszName = "SysTabControl32",
    .bShowsFocus = TRUE,
    .focusNotice = FocusNotice::None,
    .pfnPaint = &Paint,
    .dwStyleBits = TCS_FIXEDWIDTH | TCS_OWNERDRAWFIXED | TCS_FOCUSNEVER,
};

using Tabs = Control<TabData>;

LRESULT Default(Tabs& t, UINT message, WPARAM wParam, LPARAM lParam) {
    return ControlDefProc(kTabControl, t.hWnd, message, wParam, lParam);
}

int IndexOf(WPARAM wParam) {
    // Goes through the signed type so that a -1 which the wrappers cast to WPARAM comes back as -1
    // and fails the range checks.
    return static_cast<int>(static_cast<std::intptr_t>(wParam));
}

LRESULT OnInsertItem(Tabs& t, WPARAM wParam, LPARAM lParam) {
    auto* p = reinterpret_cast<const TCITEM*>(lParam);
    int i = IndexOf(wParam);
    if (!p || i < 0) return -1;
    TabData* d = t.d;
    // An index past the end appends; negative ones were refused above.
    i = std::min(i, Count(d));
    TabItem item;
    CopyItemIn(item, p);
    d->items.insert(d->items.begin() + i, item);
    // With nothing selected, tab 0 becomes current, whatever position the new item took.
    if (d->nCur < 0) {
        d->nCur = 0;
    } else if (i <= d->nCur) {
        // Keeps the same tab selected after the shift: with tab 1 current, an insertion at 0 or 1
        // makes it tab 2.
        ++d->nCur;
    }
    t.w->bNeedsPaint = TRUE;
    return i;
}

LRESULT OnDeleteItem(Tabs& t, WPARAM wParam) {
    int i = IndexOf(wParam);
    TabData* d = t.d;
    if (!Valid(d, i)) return FALSE;
    d->items.erase(d->items.begin() + i);
    // Deleting the current tab leaves no selection and sends no notice; choosing another is up to
    // the caller. A tab further right moves down by one with its index.
    if (d->nCur == i) {
        d->nCur = -1;
    } else if (d->nCur > i) {
        --d->nCur;
    }
    d->nFocus = d->nCur;
    t.w->bNeedsPaint = TRUE;
    return TRUE;
}

LRESULT OnDeleteAllItems(Tabs& t) {
    t.d->items.clear();
    t.d->nCur = t.d->nFocus = -1;
    t.w->bNeedsPaint = TRUE;
    return TRUE;
}

// Returns the tab selected before, or -1 if there was none or the index is out of range. The
// parent gets neither TCN_SELCHANGING nor TCN_SELCHANGE.
LRESULT OnSetCurSel(Tabs& t, WPARAM wParam) {
    int i = IndexOf(wParam);
    if (!Valid(t.d, i)) return -1;
    int nOld = t.d->nCur;
    t.d->nCur = t.d->nFocus = i;
    t.w->bNeedsPaint = TRUE;
    return nOld;
}

LRESULT OnSetCurFocus(Tabs& t, WPARAM wParam) {
    int i = IndexOf(wParam);
    // Needs no repaint, as Paint marks the focus on nCur and does not read nFocus.
    if (Valid(t.d, i)) t.d->nFocus = i;
    return 0;
}

LRESULT OnGetItem(Tabs& t, WPARAM wParam, LPARAM lParam) {
    auto* p = reinterpret_cast<TCITEM*>(lParam);
    int i = IndexOf(wParam);
    if (!p || !Valid(t.d, i)) return FALSE;
    const TabItem& item = t.d->items[static_cast<std::size_t>(i)];
    // The caller provides the text buffer and its size; the other fields are filled only if their
    // mask bit is set.
    if (p->mask & TCIF_TEXT) CopyWindowText(item.strText, p->pszText, p->cchTextMax);
    if (p->mask & TCIF_PARAM) p->lParam = item.lParam;
    if (p->mask & TCIF_IMAGE) p->iImage = item.iImage;
    if (p->mask & TCIF_STATE) p->dwState = item.dwState & p->dwStateMask;
    return TRUE;
}

LRESULT OnSetItem(Tabs& t, WPARAM wParam, LPARAM lParam) {
    auto* p = reinterpret_cast<const TCITEM*>(lParam);
    int i = IndexOf(wParam);
    if (!p || !Valid(t.d, i)) return FALSE;
    CopyItemIn(t.d->items[static_cast<std::size_t>(i)], p);
    t.w->bNeedsPaint = TRUE;
    return TRUE;
}

LRESULT OnGetItemRect(Tabs& t, WPARAM wParam, LPARAM lParam) {
    auto* prc = reinterpret_cast<RECT*>(lParam);
    int i = IndexOf(wParam);
    if (!prc || !Valid(t.d, i)) return FALSE;
    *prc = TabRect(t.w, t.d, i);
    return TRUE;
}

// Converts between the window rectangle and the page area inside it. With wParam zero, (0, 0, 200,
// 100) shrinks to (4, 24, 196, 96) at the default tab height; with wParam nonzero the signs turn
// round and the same steps grow it back.
LRESULT OnAdjustRect(Tabs& t, WPARAM wParam, LPARAM lParam) {
    auto* prc = reinterpret_cast<RECT*>(lParam);
    if (!prc) return 0;
    int s = wParam ? -1 : 1;
    prc->left += s * kInset;
    prc->right -= s * kInset;
    prc->bottom -= s * kInset;
    prc->top += s * TopInset(t.d);
    return 0;
}

LRESULT OnSetItemSize(Tabs& t, LPARAM lParam) {
    SIZE& size = t.d->itemSize;
    // Must be packed before the assignments below, because size refers to the stored value itself.
    LRESULT old = MAKELONG(size.cx, size.cy);
    size.cx = LOWORD(lParam);
    // A height of zero keeps the present one, while the width is taken as given.
    if (HIWORD(lParam)) size.cy = HIWORD(lParam);
    t.w->bNeedsPaint = TRUE;
    return old;
}

LRESULT OnHitTest(Tabs& t, LPARAM lParam) {
    auto* p = reinterpret_cast<TCHITTESTINFO*>(lParam);
    if (!p) return -1;
    int nHit = HitTest(t.w, t.d, p->pt);
    p->flags = nHit < 0 ? TCHT_NOWHERE : TCHT_ONITEM;
    return nHit;
}

LRESULT OnLButtonDown(Tabs& t, LPARAM lParam) {
    // The hit is worked out before SetFocus, whose focus messages can run code that destroys the
    // window. After that only the handle is used, and Find confirms that it is still alive.
    int nHit = HitTest(t.w, t.d, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    if (!(t.w->dwStyle & TCS_FOCUSNEVER)) ::SetFocus(t.hWnd);
    if (Find(t.hWnd) && nHit >= 0) SelectByUser(t.hWnd, nHit);
    return 0;
}

LRESULT OnKeyDown(Tabs& t, WPARAM wParam, LPARAM lParam) {
    switch (wParam) {
        case VK_LEFT:
            // Stepping past either end gives -1 or the item count, which SelectByUser ignores, so
            // the selection does not wrap round.
            SelectByUser(t.hWnd, t.d->nCur - 1);
            return 0;
        case VK_RIGHT:
            SelectByUser(t.hWnd, t.d->nCur + 1);
            return 0;
        default:
            return Default(t, WM_KEYDOWN, wParam, lParam);
    }
}

}  // namespace

namespace plat::detail {

LRESULT TabControlProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Tabs t;
    if (!OpenControl(hWnd, &t)) return 0;
    switch (message) {
        case TCM_INSERTITEM:
            return OnInsertItem(t, wParam, lParam);
        case TCM_DELETEITEM:
            return OnDeleteItem(t, wParam);
        case TCM_DELETEALLITEMS:
            return OnDeleteAllItems(t);
        case TCM_GETITEMCOUNT:
            return Count(t.d);
        case TCM_GETCURSEL:
            return t.d->nCur;
        case TCM_SETCURSEL:
            return OnSetCurSel(t, wParam);
        case TCM_GETCURFOCUS:
            return t.d->nFocus;
        case TCM_SETCURFOCUS:
            return OnSetCurFocus(t, wParam);
        case TCM_GETITEM:
            return OnGetItem(t, wParam, lParam);
        case TCM_SETITEM:
            return OnSetItem(t, wParam, lParam);
        case TCM_GETITEMRECT:
            return OnGetItemRect(t, wParam, lParam);
        case TCM_ADJUSTRECT:
            return OnAdjustRect(t, wParam, lParam);
        case TCM_SETITEMSIZE:
            return OnSetItemSize(t, lParam);
        case TCM_HITTEST:
            return OnHitTest(t, lParam);
        case WM_GETDLGCODE:
            // Claims the arrow keys, which a dialog would otherwise use to move between its
            // controls.
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_LBUTTONDOWN:
            return OnLButtonDown(t, lParam);
        case WM_KEYDOWN:
            return OnKeyDown(t, wParam, lParam);
        default:
            return Default(t, message, wParam, lParam);
    }
}

}  // namespace plat::detail

CTabCtrl::~CTabCtrl() = default;

BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("SysTabControl32", nullptr, dwStyle, rect, pParentWnd, nID);
}

LONG CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem) {
    // Only the text bit is set, so the new item keeps its defaults of no image (-1) and a zero
    // lParam.
    return InsertItem(TCIF_TEXT, nItem, lpszItem, 0, 0);
}

LONG CTabCtrl::InsertItem(int nItem, TCITEM* pTabCtrlItem) {
    return static_cast<LONG>(
        SendMessage(TCM_INSERTITEM, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(pTabCtrlItem)));
}

LONG CTabCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, int nImage, LPARAM lParam) {
    // The cast only satisfies the field's type; the insert handler reads the item through a const
    // pointer and copies the text.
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
    // Width and height share one LPARAM, so each is cut to 16 bits; the former size comes back
    // packed in the same way.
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

// Draws nothing by itself; OnChildNotify calls it for each tab the owner is asked to draw.
void CTabCtrl::DrawItem(LPDRAWITEMSTRUCT /*lpDrawItemStruct*/) {}

// Takes the WM_DRAWITEM meant for the parent and lets the control draw itself. Returning TRUE
// reports the message as handled; the others go on to CWnd.
BOOL CTabCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (pResult) *pResult = TRUE;
    return TRUE;
}
