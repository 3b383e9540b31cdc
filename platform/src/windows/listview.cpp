// The "SysListView32" window class (report layout) and CListCtrl.

#include <algorithm>
#include <strings.h>

#include "platform/listctrl.h"
#include "wndimpl.h"

using namespace plat::detail;

namespace {

constexpr int kRowHeight = 16;
constexpr int kHeaderHeight = 20;

struct ListColumn {
    int fmt = LVCFMT_LEFT;
    int cx = 0;
    CString strText;
};

struct ListItem {
    std::vector<CString> texts;  // by subitem
    UINT state = 0;
    LPARAM lParam = 0;
};

struct ListData : ClassData {
    std::vector<ListColumn> columns;
    std::vector<ListItem> items;
    DWORD dwExStyle = 0;
    int nTop = 0;
    int nSelectionMark = -1;
    BOOL bMouseDown = FALSE;
};

int Count(ListData* d) {
    return static_cast<int>(d->items.size());
}

BOOL Valid(ListData* d, int i) {
    return i >= 0 && i < Count(d);
}

int HeaderHeight(Wnd* w) {
    if ((w->dwStyle & LVS_TYPEMASK) != LVS_REPORT || (w->dwStyle & LVS_NOCOLUMNHEADER)) return 0;
    return kHeaderHeight;
}

int CountPerPage(Wnd* w) {
    RECT rc;
    ::GetClientRect(w->hWnd, &rc);
    return std::max(1, (rc.bottom - HeaderHeight(w)) / kRowHeight);
}

int TotalWidth(ListData* d) {
    int n = 0;
    for (const ListColumn& c : d->columns) n += c.cx;
    return n;
}

CString& TextOf(ListItem& item, int nSub) {
    if (item.texts.size() <= static_cast<std::size_t>(nSub)) item.texts.resize(static_cast<std::size_t>(nSub) + 1);
    return item.texts[static_cast<std::size_t>(nSub)];
}

CRect ItemRect(Wnd* w, ListData* d, int i, int nCode) {
    RECT rcClient;
    ::GetClientRect(w->hWnd, &rcClient);
    int y = HeaderHeight(w) + (i - d->nTop) * kRowHeight;
    int nCol0 = d->columns.empty() ? rcClient.right : d->columns[0].cx;
    if (nCode == LVIR_LABEL) return CRect(0, y, nCol0, y + kRowHeight);
    if (nCode == LVIR_ICON) return CRect(0, y, 0, y + kRowHeight);
    return CRect(0, y, std::max(TotalWidth(d), nCol0), y + kRowHeight);
}

int HitTest(Wnd* w, ListData* d, POINT pt, UINT* pFlags) {
    if (pFlags) *pFlags = LVHT_NOWHERE;
    int y = pt.y - HeaderHeight(w);
    if (y < 0 || pt.x < 0) return -1;
    int i = d->nTop + y / kRowHeight;
    if (!Valid(d, i)) return -1;
    // Without full-row selection only the first column of a row is the item.
    int nRight = (d->dwExStyle & LVS_EX_FULLROWSELECT) ? TotalWidth(d) : ItemRect(w, d, i, LVIR_LABEL).right;
    if (pt.x >= nRight) return -1;
    if (pFlags) *pFlags = LVHT_ONITEMLABEL;
    return i;
}

void NotifyChanged(HWND hWnd, int i, UINT nOld, UINT nNew, LPARAM lParam) {
    NMLISTVIEW nm{};
    nm.hdr.code = LVN_ITEMCHANGED;
    nm.iItem = i;
    nm.uOldState = nOld;
    nm.uNewState = nNew;
    nm.uChanged = LVIF_STATE;
    nm.lParam = lParam;
    NotifyParent(hWnd, &nm.hdr);
}

// Sets the state bits of item i; with LVS_SINGLESEL selecting one item
// deselects the others.
void SetState(HWND hWnd, int i, UINT nState, UINT nMask) {
    Wnd* w = Find(hWnd);
    if (!w) return;
    auto* d = w->Data<ListData>();
    if (!Valid(d, i)) return;
    UINT nOld = d->items[static_cast<std::size_t>(i)].state;
    UINT nNew = (nOld & ~nMask) | (nState & nMask);
    if ((nNew & LVIS_SELECTED) && !(nOld & LVIS_SELECTED) && (w->dwStyle & LVS_SINGLESEL)) {
        for (int k = 0; k < Count(d); ++k) {
            if (k != i && (d->items[static_cast<std::size_t>(k)].state & LVIS_SELECTED)) {
                SetState(hWnd, k, 0, LVIS_SELECTED);
                if ((w = Find(hWnd)) == nullptr || !Valid(d, i)) return;
            }
        }
    }
    if ((nNew & LVIS_FOCUSED) && !(nOld & LVIS_FOCUSED)) {
        for (ListItem& other : d->items) other.state &= ~static_cast<UINT>(LVIS_FOCUSED);
    }
    if (nNew == nOld) return;
    d->items[static_cast<std::size_t>(i)].state = nNew;
    w->bNeedsPaint = TRUE;
    NotifyChanged(hWnd, i, nOld, nNew, d->items[static_cast<std::size_t>(i)].lParam);
}

// The user puts the selection on item i alone (or clears it for -1).
void SelectOnly(HWND hWnd, int i) {
    Wnd* w = Find(hWnd);
    auto* d = w->Data<ListData>();
    for (int k = 0; k < Count(d); ++k) {
        if (k != i) SetState(hWnd, k, 0, LVIS_SELECTED);
    }
    if (i >= 0) {
        SetState(hWnd, i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        if (Find(hWnd)) d->nSelectionMark = i;
    }
}

void NotifyActivate(HWND hWnd, UINT nCode, int i, POINT pt) {
    NMITEMACTIVATE nm{};
    nm.hdr.code = nCode;
    nm.iItem = i;
    nm.ptAction = pt;
    NotifyParent(hWnd, &nm.hdr);
}

void EnsureVisible(Wnd* w, ListData* d, int i) {
    if (!Valid(d, i)) return;
    int nPage = CountPerPage(w);
    if (i < d->nTop) d->nTop = i;
    if (i >= d->nTop + nPage) d->nTop = i - nPage + 1;
    w->bNeedsPaint = TRUE;
}

int FocusedItem(ListData* d) {
    for (int k = 0; k < Count(d); ++k) {
        if (d->items[static_cast<std::size_t>(k)].state & LVIS_FOCUSED) return k;
    }
    return -1;
}

void Paint(HWND hWnd) {
    Wnd* w = Find(hWnd);
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(hWnd, &ps);
    if (!hdc || !w) return;
    auto* d = w->Data<ListData>();
    RECT rc;
    ::GetClientRect(hWnd, &rc);
    ::FillRect(hdc, &rc, ::GetSysColorBrush(COLOR_WINDOW));
    ::SetBkMode(hdc, TRANSPARENT);
    int x = 0;
    if (HeaderHeight(w)) {
        for (const ListColumn& c : d->columns) {
            if (c.cx > 0) {
                CRect rcHead(x, 0, x + c.cx, kHeaderHeight);
                ::SetTextColor(hdc, ::GetSysColor(COLOR_BTNTEXT));
                ::DrawTextA(hdc, c.strText, c.strText.GetLength(), &rcHead, DT_SINGLELINE | DT_VCENTER);
            }
            x += c.cx;
        }
    }
    BOOL bShowSel = ::GetFocus() == hWnd || (w->dwStyle & LVS_SHOWSELALWAYS);
    for (int i = d->nTop; i < Count(d) && i < d->nTop + CountPerPage(w); ++i) {
        ListItem& item = d->items[static_cast<std::size_t>(i)];
        BOOL bSelected = bShowSel && (item.state & LVIS_SELECTED);
        CRect rcRow = ItemRect(w, d, i, LVIR_BOUNDS);
        if (bSelected) ::FillRect(hdc, &rcRow, ::GetSysColorBrush(COLOR_HIGHLIGHT));
        ::SetTextColor(hdc, ::GetSysColor(bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        x = 0;
        for (std::size_t c = 0; c < d->columns.size(); ++c) {
            int cx = d->columns[c].cx;
            if (cx > 0) {
                CRect rcCell(x, rcRow.top, x + cx, rcRow.bottom);
                const CString& s = TextOf(item, static_cast<int>(c));
                ::DrawTextA(hdc, s, s.GetLength(), &rcCell, DT_SINGLELINE | DT_VCENTER);
            }
            x += cx;
        }
    }
    ::EndPaint(hWnd, &ps);
}

}  // namespace

namespace plat::detail {

LRESULT ListViewProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Wnd* w = Find(hWnd);
    if (!w) return 0;
    if (!w->pData) w->pData = std::make_unique<ListData>();
    auto* d = w->Data<ListData>();
    int i = static_cast<int>(static_cast<std::intptr_t>(wParam));
    switch (message) {
        case LVM_INSERTCOLUMN: {
            auto* col = reinterpret_cast<const LVCOLUMN*>(lParam);
            if (!col || i < 0) return -1;
            i = std::min(i, static_cast<int>(d->columns.size()));
            ListColumn c;
            if (col->mask & LVCF_FMT) c.fmt = col->fmt;
            if ((col->mask & LVCF_TEXT) && col->pszText) c.strText = col->pszText;
            if (col->mask & LVCF_WIDTH) c.cx = col->cx >= 0 ? col->cx : c.strText.GetLength() * 6 + 12;
            d->columns.insert(d->columns.begin() + i, c);
            for (ListItem& item : d->items) {
                if (item.texts.size() > static_cast<std::size_t>(i)) {
                    item.texts.insert(item.texts.begin() + i, CString());
                }
            }
            w->bNeedsPaint = TRUE;
            return i;
        }
        case LVM_GETCOLUMN: {
            auto* col = reinterpret_cast<LVCOLUMN*>(lParam);
            if (!col || i < 0 || i >= static_cast<int>(d->columns.size())) return FALSE;
            const ListColumn& c = d->columns[static_cast<std::size_t>(i)];
            if (col->mask & LVCF_FMT) col->fmt = c.fmt;
            if (col->mask & LVCF_WIDTH) col->cx = c.cx;
            if (col->mask & LVCF_TEXT) CopyText(c.strText, col->pszText, col->cchTextMax);
            if (col->mask & LVCF_SUBITEM) col->iSubItem = i;
            return TRUE;
        }
        case LVM_SETCOLUMN: {
            auto* col = reinterpret_cast<const LVCOLUMN*>(lParam);
            if (!col || i < 0 || i >= static_cast<int>(d->columns.size())) return FALSE;
            ListColumn& c = d->columns[static_cast<std::size_t>(i)];
            if (col->mask & LVCF_FMT) c.fmt = col->fmt;
            if (col->mask & LVCF_WIDTH) c.cx = col->cx;
            if ((col->mask & LVCF_TEXT) && col->pszText) c.strText = col->pszText;
            w->bNeedsPaint = TRUE;
            return TRUE;
        }
        case LVM_DELETECOLUMN:
            if (i < 0 || i >= static_cast<int>(d->columns.size())) return FALSE;
            d->columns.erase(d->columns.begin() + i);
            for (ListItem& item : d->items) {
                if (item.texts.size() > static_cast<std::size_t>(i)) item.texts.erase(item.texts.begin() + i);
            }
            w->bNeedsPaint = TRUE;
            return TRUE;
        case LVM_GETCOLUMNWIDTH:
            if (i < 0 || i >= static_cast<int>(d->columns.size())) return 0;
            return d->columns[static_cast<std::size_t>(i)].cx;
        case LVM_SETCOLUMNWIDTH: {
            if (i < 0 || i >= static_cast<int>(d->columns.size())) return FALSE;
            ListColumn& c = d->columns[static_cast<std::size_t>(i)];
            int cx = static_cast<int>(static_cast<short>(LOWORD(lParam)));
            c.cx = cx >= 0 ? cx : c.strText.GetLength() * 6 + 12;
            w->bNeedsPaint = TRUE;
            return TRUE;
        }
        case LVM_INSERTITEM: {
            auto* item = reinterpret_cast<const LVITEM*>(lParam);
            if (!item || item->iItem < 0 || item->iSubItem != 0) return -1;
            int n = std::min(item->iItem, Count(d));
            ListItem li;
            if ((item->mask & LVIF_TEXT) && item->pszText) TextOf(li, 0) = item->pszText;
            if (item->mask & LVIF_PARAM) li.lParam = item->lParam;
            if (w->dwStyle & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) {
                BOOL bUp = (w->dwStyle & LVS_SORTASCENDING) != 0;
                n = 0;
                while (n < Count(d)) {
                    int c = strcasecmp(TextOf(d->items[static_cast<std::size_t>(n)], 0), TextOf(li, 0));
                    if (bUp ? c > 0 : c < 0) break;
                    ++n;
                }
            }
            d->items.insert(d->items.begin() + n, li);
            if (d->nSelectionMark >= n) ++d->nSelectionMark;
            w->bNeedsPaint = TRUE;
            if (item->mask & LVIF_STATE) SetState(hWnd, n, item->state, item->stateMask);
            return n;
        }
        case LVM_DELETEITEM:
            if (!Valid(d, i)) return FALSE;
            d->items.erase(d->items.begin() + i);
            if (d->nSelectionMark == i) {
                d->nSelectionMark = -1;
            } else if (d->nSelectionMark > i) {
                --d->nSelectionMark;
            }
            d->nTop = std::clamp(d->nTop, 0, std::max(0, Count(d) - 1));
            w->bNeedsPaint = TRUE;
            return TRUE;
        case LVM_DELETEALLITEMS:
            d->items.clear();
            d->nTop = 0;
            d->nSelectionMark = -1;
            w->bNeedsPaint = TRUE;
            return TRUE;
        case LVM_GETITEMCOUNT:
            return Count(d);
        case LVM_SETITEMTEXT: {
            auto* item = reinterpret_cast<const LVITEM*>(lParam);
            if (!item || !Valid(d, i) || item->iSubItem < 0) return FALSE;
            TextOf(d->items[static_cast<std::size_t>(i)], item->iSubItem) = item->pszText ? item->pszText : "";
            w->bNeedsPaint = TRUE;
            return TRUE;
        }
        case LVM_GETITEMTEXT: {
            auto* item = reinterpret_cast<LVITEM*>(lParam);
            if (!item) return 0;
            if (!Valid(d, i) || item->iSubItem < 0) {
                CopyText(CString(), item->pszText, item->cchTextMax);
                return 0;
            }
            return CopyText(TextOf(d->items[static_cast<std::size_t>(i)], item->iSubItem), item->pszText,
                            item->cchTextMax);
        }
        case LVM_GETITEM: {
            auto* item = reinterpret_cast<LVITEM*>(lParam);
            if (!item || !Valid(d, item->iItem)) return FALSE;
            ListItem& li = d->items[static_cast<std::size_t>(item->iItem)];
            if (item->mask & LVIF_TEXT) CopyText(TextOf(li, item->iSubItem), item->pszText, item->cchTextMax);
            if (item->mask & LVIF_STATE) item->state = li.state & item->stateMask;
            if (item->mask & LVIF_PARAM) item->lParam = li.lParam;
            return TRUE;
        }
        case LVM_SETITEM: {
            auto* item = reinterpret_cast<const LVITEM*>(lParam);
            if (!item || !Valid(d, item->iItem) || item->iSubItem < 0) return FALSE;
            ListItem& li = d->items[static_cast<std::size_t>(item->iItem)];
            if ((item->mask & LVIF_TEXT) && item->pszText) TextOf(li, item->iSubItem) = item->pszText;
            if (item->mask & LVIF_PARAM) li.lParam = item->lParam;
            w->bNeedsPaint = TRUE;
            if (item->mask & LVIF_STATE) SetState(hWnd, item->iItem, item->state, item->stateMask);
            return TRUE;
        }
        case LVM_SETITEMSTATE: {
            auto* item = reinterpret_cast<const LVITEM*>(lParam);
            if (!item) return FALSE;
            if (i == -1) {
                for (int k = 0; k < Count(d); ++k) SetState(hWnd, k, item->state, item->stateMask);
                return TRUE;
            }
            if (!Valid(d, i)) return FALSE;
            SetState(hWnd, i, item->state, item->stateMask);
            return TRUE;
        }
        case LVM_GETITEMSTATE:
            return Valid(d, i) ? d->items[static_cast<std::size_t>(i)].state & static_cast<UINT>(lParam) : 0;
        case LVM_GETNEXTITEM: {
            UINT flags = static_cast<UINT>(LOWORD(lParam));
            for (int k = std::max(i + 1, 0); k < Count(d); ++k) {
                UINT st = d->items[static_cast<std::size_t>(k)].state;
                if ((flags & LVNI_SELECTED) && !(st & LVIS_SELECTED)) continue;
                if ((flags & LVNI_FOCUSED) && !(st & LVIS_FOCUSED)) continue;
                return k;
            }
            return -1;
        }
        case LVM_GETSELECTEDCOUNT:
            return std::count_if(d->items.begin(), d->items.end(),
                                 [](const ListItem& li) { return (li.state & LVIS_SELECTED) != 0; });
        case LVM_SETEXTENDEDLISTVIEWSTYLE: {
            DWORD dwOld = d->dwExStyle;
            DWORD dwMask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFFu;
            d->dwExStyle = (dwOld & ~dwMask) | (static_cast<DWORD>(lParam) & dwMask);
            w->bNeedsPaint = TRUE;
            return dwOld;
        }
        case LVM_GETEXTENDEDLISTVIEWSTYLE:
            return d->dwExStyle;
        case LVM_ENSUREVISIBLE:
            if (!Valid(d, i)) return FALSE;
            EnsureVisible(w, d, i);
            return TRUE;
        case LVM_GETTOPINDEX:
            return d->nTop;
        case LVM_GETCOUNTPERPAGE:
            return CountPerPage(w);
        case LVM_GETITEMRECT: {
            auto* prc = reinterpret_cast<RECT*>(lParam);
            if (!prc || !Valid(d, i)) return FALSE;
            *prc = ItemRect(w, d, i, prc->left);
            return TRUE;
        }
        case LVM_HITTEST: {
            auto* hit = reinterpret_cast<LVHITTESTINFO*>(lParam);
            if (!hit) return -1;
            hit->iItem = HitTest(w, d, hit->pt, &hit->flags);
            hit->iSubItem = 0;
            return hit->iItem;
        }
        case LVM_GETSELECTIONMARK:
            return d->nSelectionMark;
        case LVM_SETSELECTIONMARK: {
            int nOld = d->nSelectionMark;
            d->nSelectionMark = static_cast<int>(lParam);
            return nOld;
        }
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_LBUTTONDOWN: {
            ::SetFocus(hWnd);
            if ((w = Find(hWnd)) == nullptr) return 0;
            d->bMouseDown = TRUE;
            SelectOnly(hWnd, HitTest(w, d, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, nullptr));
            return 0;
        }
        case WM_LBUTTONUP: {
            if (!d->bMouseDown) return 0;
            d->bMouseDown = FALSE;
            POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            NotifyActivate(hWnd, NM_CLICK, HitTest(w, d, pt, nullptr), pt);
            return 0;
        }
        case WM_LBUTTONDBLCLK: {
            POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            int nHit = HitTest(w, d, pt, nullptr);
            SelectOnly(hWnd, nHit);
            if (Find(hWnd)) NotifyActivate(hWnd, NM_DBLCLK, nHit, pt);
            return 0;
        }
        case WM_KEYDOWN: {
            int nFocus = FocusedItem(d);
            int nNext = -2;
            switch (wParam) {
                case VK_DOWN:
                    nNext = nFocus < 0 ? 0 : std::min(nFocus + 1, Count(d) - 1);
                    break;
                case VK_UP:
                    nNext = nFocus < 0 ? 0 : std::max(nFocus - 1, 0);
                    break;
                case VK_HOME:
                    nNext = 0;
                    break;
                case VK_END:
                    nNext = Count(d) - 1;
                    break;
                default:
                    return ::DefWindowProcA(hWnd, message, wParam, lParam);
            }
            if (Valid(d, nNext)) {
                SelectOnly(hWnd, nNext);
                if ((w = Find(hWnd)) != nullptr) EnsureVisible(w, d, nNext);
            }
            return 0;
        }
        case WM_SETFOCUS:
            w->bNeedsPaint = TRUE;
            NotifyParent(hWnd, NM_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            w->bNeedsPaint = TRUE;
            NotifyParent(hWnd, NM_KILLFOCUS);
            return 0;
        case WM_PAINT:
            Paint(hWnd);
            return 0;
        default:
            return ::DefWindowProcA(hWnd, message, wParam, lParam);
    }
}

}  // namespace plat::detail

CListCtrl::~CListCtrl() = default;

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("SysListView32", nullptr, dwStyle, rect, pParentWnd, nID);
}

int CListCtrl::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem) {
    LVCOLUMN col{};
    col.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH;
    col.fmt = nFormat;
    col.pszText = const_cast<LPSTR>(lpszColumnHeading);
    col.cx = nWidth;
    if (nSubItem != -1) {
        col.mask |= LVCF_SUBITEM;
        col.iSubItem = nSubItem;
    }
    return InsertColumn(nCol, &col);
}

int CListCtrl::InsertColumn(int nCol, const LVCOLUMN* pColumn) {
    return static_cast<int>(SendMessage(LVM_INSERTCOLUMN, static_cast<WPARAM>(nCol), reinterpret_cast<LPARAM>(pColumn)));
}

BOOL CListCtrl::DeleteColumn(int nCol) {
    return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, static_cast<WPARAM>(nCol)));
}

int CListCtrl::GetColumnWidth(int nCol) const {
    return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(nCol)));
}

BOOL CListCtrl::SetColumnWidth(int nCol, int cx) {
    return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(nCol), MAKELPARAM(cx, 0)));
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem) {
    return InsertItem(LVIF_TEXT, nItem, lpszItem, 0, 0, 0, 0);
}

int CListCtrl::InsertItem(const LVITEM* pItem) {
    return static_cast<int>(SendMessage(LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(pItem)));
}

int CListCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage,
                          LPARAM lParam) {
    LVITEM item{nMask, nItem, 0, nState, nStateMask, const_cast<LPSTR>(lpszItem), 0, nImage, lParam};
    return InsertItem(&item);
}

BOOL CListCtrl::DeleteItem(int nItem) {
    return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(nItem)));
}

BOOL CListCtrl::DeleteAllItems() {
    return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS));
}

int CListCtrl::GetItemCount() const {
    return static_cast<int>(SendMessage(LVM_GETITEMCOUNT));
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText) {
    LVITEM item{};
    item.iSubItem = nSubItem;
    item.pszText = const_cast<LPSTR>(lpszText);
    return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
    // Grows the buffer until the text fits, as the framework does.
    for (int nLen = 256;; nLen *= 2) {
        CString s;
        int n = GetItemText(nItem, nSubItem, s.GetBuffer(nLen), nLen + 1);
        s.ReleaseBuffer(n);
        if (n < nLen) return s;
    }
}

int CListCtrl::GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const {
    LVITEM item{};
    item.iSubItem = nSubItem;
    item.pszText = lpszText;
    item.cchTextMax = nLen;
    return static_cast<int>(SendMessage(LVM_GETITEMTEXT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData) {
    LVITEM item{};
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    item.lParam = static_cast<LPARAM>(dwData);
    return static_cast<BOOL>(SendMessage(LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&item)));
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const {
    LVITEM item{};
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    SendMessage(LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
    return static_cast<DWORD_PTR>(item.lParam);
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
    LVITEM item{};
    item.state = nState;
    item.stateMask = nMask;
    return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
}

UINT CListCtrl::GetItemState(int nItem, UINT nMask) const {
    return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(nItem), static_cast<LPARAM>(nMask)));
}

UINT CListCtrl::GetSelectedCount() const {
    return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT));
}

int CListCtrl::GetNextItem(int nItem, int nFlags) const {
    return static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(nItem), MAKELPARAM(nFlags, 0)));
}

POSITION CListCtrl::GetFirstSelectedItemPosition() const {
    int i = GetNextItem(-1, LVNI_SELECTED);
    return reinterpret_cast<POSITION>(static_cast<std::intptr_t>(i + 1));
}

int CListCtrl::GetNextSelectedItem(POSITION& pos) const {
    int i = static_cast<int>(reinterpret_cast<std::intptr_t>(pos)) - 1;
    int nNext = GetNextItem(i, LVNI_SELECTED);
    pos = reinterpret_cast<POSITION>(static_cast<std::intptr_t>(nNext + 1));
    return i;
}

int CListCtrl::GetSelectionMark() const {
    return static_cast<int>(SendMessage(LVM_GETSELECTIONMARK));
}

int CListCtrl::SetSelectionMark(int iIndex) {
    return static_cast<int>(SendMessage(LVM_SETSELECTIONMARK, 0, iIndex));
}

DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle) {
    return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(dwNewStyle)));
}

DWORD CListCtrl::GetExtendedStyle() const {
    return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE));
}

BOOL CListCtrl::EnsureVisible(int nItem, BOOL bPartialOK) {
    return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(nItem), bPartialOK));
}

int CListCtrl::GetTopIndex() const {
    return static_cast<int>(SendMessage(LVM_GETTOPINDEX));
}

int CListCtrl::GetCountPerPage() const {
    return static_cast<int>(SendMessage(LVM_GETCOUNTPERPAGE));
}

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const {
    if (!lpRect) return FALSE;
    lpRect->left = static_cast<LONG>(nCode);
    return static_cast<BOOL>(SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(lpRect)));
}

int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const {
    LVHITTESTINFO hit{pt, 0, -1, 0};
    int i = static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    if (pFlags) *pFlags = hit.flags;
    return i;
}
