// The "SysListView32" window class (report layout) and CListCtrl.

#include <algorithm>
#include <strings.h>

#include "platform/listctrl.h"
#include "control.h"

using namespace plat::detail;

namespace {

// Implements a report-style list control: ListViewProc opens the window's ListData for each
// message and passes it to a handler, which reads or edits columns, items and scroll position and
// marks the window for repainting. Paint and HitTest use the same header and row geometry, so what
// is drawn and what is clicked agree. Selection and focus changes pass through SetState, which
// notifies the parent. That notification can destroy the window or change the items, so code that
// goes on afterwards has to check again. The CListCtrl methods pack their arguments into these
// messages.
constexpr int kRowHeight = 16;
constexpr int kHeaderHeight = 20;

struct ListColumn {
    int fmt = LVCFMT_LEFT;
    int cx = 0;
    CString strText;
};

struct ListItem {
    // May be shorter than the column list; a missing entry counts as empty text and TextOf adds it
    // on demand.
    std::vector<CString> texts;  // by subitem
    UINT state = 0;
    LPARAM lParam = 0;
};

struct ListData : ClassData {
    std::vector<ListColumn> columns;
    std::vector<ListItem> items;
    DWORD dwExStyle = 0;
    // Index of the first row drawn below the header.
    int nTop = 0;
    // Index of the item last picked by the user, or -1 for none. Inserting and deleting items
    // shifts it so that it stays on the same item.
    int nSelectionMark = -1;
    // Set between a button press and its release in this list, so that a release without a press
    // is ignored.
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
    // Counts whole rows only: a client height of 200 with a header gives (200 - 20) / 16 = 11. The
    // floor of 1 keeps the scrolling sums in EnsureVisible meaningful in a tiny window.
    return std::max(1, (rc.bottom - HeaderHeight(w)) / kRowHeight);
}

int TotalWidth(ListData* d) {
    int n = 0;
    for (const ListColumn& c : d->columns) n += c.cx;
    return n;
}

CString& TextOf(ListItem& item, int nSub) {
    // Even a read can lengthen the list, which is why items are passed as non-const. nSub must not
    // be negative, and a returned reference lasts only until the item's texts are resized again.
    if (item.texts.size() <= static_cast<std::size_t>(nSub)) item.texts.resize(static_cast<std::size_t>(nSub) + 1);
    return item.texts[static_cast<std::size_t>(nSub)];
}

CRect ItemRect(Wnd* w, ListData* d, int i, int nCode) {
    RECT rcClient;
    ::GetClientRect(w->hWnd, &rcClient);
    // Rows are placed relative to the scroll position: with a header and nTop 2, item 5 starts at
    // 20 + 3 * 16 = 68. Items above nTop get a position above the first row.
    int y = HeaderHeight(w) + (i - d->nTop) * kRowHeight;
    // With no columns the label spans the whole client width, so that items can still be clicked.
    int nCol0 = d->columns.empty() ? rcClient.right : d->columns[0].cx;
    if (nCode == LVIR_LABEL) return CRect(0, y, nCol0, y + kRowHeight);
    // Items have no icon area, so the rectangle is empty in width but keeps the row's height.
    if (nCode == LVIR_ICON) return CRect(0, y, 0, y + kRowHeight);
    return CRect(0, y, std::max(TotalWidth(d), nCol0), y + kRowHeight);
}

int HitTest(Wnd* w, ListData* d, POINT pt, UINT* pFlags) {
    if (pFlags) *pFlags = LVHT_NOWHERE;
    int y = pt.y - HeaderHeight(w);
    // Needed before the division, which rounds toward zero: a point 5 pixels above the rows would
    // otherwise give -5 / 16 = 0 and hit the first row. Clicks on the header end here too.
    if (y < 0 || pt.x < 0) return -1;
    // With a header and nTop 2, a point at y 70 gives 2 + 50 / 16 = 5.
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
    // Only bits in the mask change: old state 1 (focused) with state 2 and mask 2 (selected) gives
    // 3, leaving the focus as it was.
    UINT nNew = (nOld & ~nMask) | (nState & nMask);
    // Acts only when the item goes from unselected to selected, so selecting it again disturbs
    // nothing.
    if ((nNew & LVIS_SELECTED) && !(nOld & LVIS_SELECTED) && (w->dwStyle & LVS_SINGLESEL)) {
        for (int k = 0; k < Count(d); ++k) {
            if (k != i && (d->items[static_cast<std::size_t>(k)].state & LVIS_SELECTED)) {
                // Goes through SetState so that the parent hears of each deselection. It only
                // clears a bit, so the nested call does not recurse further.
                SetState(hWnd, k, 0, LVIS_SELECTED);
                // The parent may have destroyed the window or removed items while handling the
                // notice, so both are checked before going on.
                if ((w = Find(hWnd)) == nullptr || !Valid(d, i)) return;
            }
        }
    }
    if ((nNew & LVIS_FOCUSED) && !(nOld & LVIS_FOCUSED)) {
        // At most one item has the focus. The previous holder loses it silently; only item i is
        // reported to the parent.
        for (ListItem& other : d->items) other.state &= ~static_cast<UINT>(LVIS_FOCUSED);
    }
    if (nNew == nOld) return;
    // Stored before the notice goes out, so a parent that asks for the item's state in its handler
    // sees the new one.
    d->items[static_cast<std::size_t>(i)].state = nNew;
    w->bNeedsPaint = TRUE;
    NotifyChanged(hWnd, i, nOld, nNew, d->items[static_cast<std::size_t>(i)].lParam);
}

// The user puts the selection on item i alone (or clears it for -1).
void SelectOnly(HWND hWnd, int i) {
    Wnd* w = Find(hWnd);
    auto* d = w->Data<ListData>();
    for (int k = 0; k < Count(d); ++k) {
        // The others are cleared first, so the parent hears of deselections before the new
        // selection. Only the selected bit is cleared; for -1 the focus and the selection mark
        // stay where they were.
        if (k != i) SetState(hWnd, k, 0, LVIS_SELECTED);
    }
    if (i >= 0) {
        SetState(hWnd, i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        // The mark is moved only if the window survived the notifications.
        if (Find(hWnd)) d->nSelectionMark = i;
    }
}

void NotifyActivate(HWND hWnd, UINT nCode, int i, POINT pt) {
    NMITEMACTIVATE nm{};
    nm.hdr.code = nCode;
    // Is -1 when the click landed on no item; the parent still gets the notice with the point.
    nm.iItem = i;
    nm.ptAction = pt;
    NotifyParent(hWnd, &nm.hdr);
}

void EnsureVisible(Wnd* w, ListData* d, int i) {
    if (!Valid(d, i)) return;
    int nPage = CountPerPage(w);
    if (i < d->nTop) d->nTop = i;
    // Scrolls just far enough to make i the last full row: with 11 rows to a page and nTop 0, item
    // 15 gives nTop 15 - 11 + 1 = 5. An item already in view leaves nTop alone.
    if (i >= d->nTop + nPage) d->nTop = i - nPage + 1;
    w->bNeedsPaint = TRUE;
}

int FocusedItem(ListData* d) {
    for (int k = 0; k < Count(d); ++k) {
        if (d->items[static_cast<std::size_t>(k)].state & LVIS_FOCUSED) return k;
    }
    return -1;
}

void Paint(HWND hWnd, Wnd* w, HDC hdc, const RECT& rcClient) {
    auto* d = w->Data<ListData>();
    RECT rc = rcClient;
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
            // Advances outside the width test, in step with the cell loop below, so headings and
            // cells stay aligned.
            x += c.cx;
        }
    }
    // A list without the focus hides its selection unless LVS_SHOWSELALWAYS is set; the items'
    // state is not touched.
    BOOL bShowSel = ::GetFocus() == hWnd || (w->dwStyle & LVS_SHOWSELALWAYS);
    // Stops after the last whole row, so a row that fits only in part at the bottom is left blank.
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
}

// The report layout only, in one or more selections, sorted or not, with
// or without its header, which takes no clicks (as LVS_NOSORTHEADER asks);
// the other layouts are drawn as reports, where labels never wrap.
const ControlClass kListView{
    .pszName = "SysListView32",
    .bShowsFocus = TRUE,
    .focusNotice = FocusNotice::Notify,
    .nSetFocusCode = NM_SETFOCUS,
    .nKillFocusCode = NM_KILLFOCUS,
    .pfnPaint = &Paint,
    .dwStyleBits = LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_SORTASCENDING | LVS_SORTDESCENDING | LVS_NOLABELWRAP |
        LVS_NOCOLUMNHEADER | LVS_NOSORTHEADER,
    .dwTypeMask = LVS_TYPEMASK,
    .dwTypes = TypeBit(LVS_REPORT),
};

using List = Control<ListData>;

LRESULT Default(List& l, UINT message, WPARAM wParam, LPARAM lParam) {
    return ControlDefProc(kListView, l.hWnd, message, wParam, lParam);
}

int IndexOf(WPARAM wParam) {
    // Goes through the signed type first so that a -1 sent as WPARAM comes back as -1, which
    // several messages use for "none" or "all".
    return static_cast<int>(static_cast<std::intptr_t>(wParam));
}

BOOL ValidColumn(ListData* d, int i) {
    return i >= 0 && i < static_cast<int>(d->columns.size());
}

// The width a column asks for with a negative width: its heading's.
int HeadingWidth(const ListColumn& c) {
    // Allows 6 pixels a character plus 12 of margin, so "Name" gives 4 * 6 + 12 = 36.
    return c.strText.GetLength() * 6 + 12;
}

LRESULT OnInsertColumn(List& l, WPARAM wParam, LPARAM lParam) {
    auto* col = reinterpret_cast<const LVCOLUMN*>(lParam);
    int i = IndexOf(wParam);
    if (!col || i < 0) return -1;
    ListData* d = l.d;
    // An index past the end appends the column, and the index returned is the one actually used.
    i = std::min(i, static_cast<int>(d->columns.size()));
    ListColumn c;
    if (col->mask & LVCF_FMT) c.fmt = col->fmt;
    if ((col->mask & LVCF_TEXT) && col->pszText) c.strText = col->pszText;
    // Has to follow the text, since a negative width is worked out from the heading just stored.
    if (col->mask & LVCF_WIDTH) c.cx = col->cx >= 0 ? col->cx : HeadingWidth(c);
    d->columns.insert(d->columns.begin() + i, c);
    for (ListItem& item : d->items) {
        // Shifts the texts so each stays under its own column: inserting at 1 turns {a, b} into
        // {a, empty, b}. Items with no text at or beyond i need no change, as missing entries read
        // as empty.
        if (item.texts.size() > static_cast<std::size_t>(i)) item.texts.insert(item.texts.begin() + i, CString());
    }
    l.w->bNeedsPaint = TRUE;
    return i;
}

LRESULT OnGetColumn(List& l, WPARAM wParam, LPARAM lParam) {
    auto* col = reinterpret_cast<LVCOLUMN*>(lParam);
    int i = IndexOf(wParam);
    if (!col || !ValidColumn(l.d, i)) return FALSE;
    const ListColumn& c = l.d->columns[static_cast<std::size_t>(i)];
    if (col->mask & LVCF_FMT) col->fmt = c.fmt;
    if (col->mask & LVCF_WIDTH) col->cx = c.cx;
    if (col->mask & LVCF_TEXT) CopyWindowText(c.strText, col->pszText, col->cchTextMax);
    // A column's subitem is its position, so it changes when columns are inserted or deleted
    // before it.
    if (col->mask & LVCF_SUBITEM) col->iSubItem = i;
    return TRUE;
}

LRESULT OnSetColumn(List& l, WPARAM wParam, LPARAM lParam) {
    auto* col = reinterpret_cast<const LVCOLUMN*>(lParam);
    int i = IndexOf(wParam);
    if (!col || !ValidColumn(l.d, i)) return FALSE;
    ListColumn& c = l.d->columns[static_cast<std::size_t>(i)];
    if (col->mask & LVCF_FMT) c.fmt = col->fmt;
    if (col->mask & LVCF_WIDTH) c.cx = col->cx;
    // A null text leaves the heading unchanged, as do fields absent from the mask.
    if ((col->mask & LVCF_TEXT) && col->pszText) c.strText = col->pszText;
    l.w->bNeedsPaint = TRUE;
    return TRUE;
}

LRESULT OnDeleteColumn(List& l, WPARAM wParam) {
    int i = IndexOf(wParam);
    if (!ValidColumn(l.d, i)) return FALSE;
    l.d->columns.erase(l.d->columns.begin() + i);
    for (ListItem& item : l.d->items) {
        // Takes the column's text out of each item as well, or later texts would move under the
        // wrong heading. Deleting column 0 makes the next text the item's label.
        if (item.texts.size() > static_cast<std::size_t>(i)) item.texts.erase(item.texts.begin() + i);
    }
    l.w->bNeedsPaint = TRUE;
    return TRUE;
}

LRESULT OnGetColumnWidth(List& l, WPARAM wParam) {
    int i = IndexOf(wParam);
    // An index out of range gives 0, the same answer as a column of zero width.
    return ValidColumn(l.d, i) ? l.d->columns[static_cast<std::size_t>(i)].cx : 0;
}

LRESULT OnSetColumnWidth(List& l, WPARAM wParam, LPARAM lParam) {
    int i = IndexOf(wParam);
    if (!ValidColumn(l.d, i)) return FALSE;
    ListColumn& c = l.d->columns[static_cast<std::size_t>(i)];
    // The width arrives in the low word and is read as signed, so 0xFFFF is -1 and asks for the
    // heading's width. The largest width that can be passed is 32767.
    int cx = static_cast<int>(static_cast<short>(LOWORD(lParam)));
    c.cx = cx >= 0 ? cx : HeadingWidth(c);
    l.w->bNeedsPaint = TRUE;
    return TRUE;
}

// Where a new item goes in a sorted list: after every item that sorts
// before it or alike.
int SortedPlace(Wnd* w, ListData* d, ListItem& li) {
    // Ascending wins if both sort styles are set.
    BOOL bUp = (w->dwStyle & LVS_SORTASCENDING) != 0;
    int n = 0;
    while (n < Count(d)) {
        // Compares labels without regard to case and relies on the items being in order already.
        // Ascending, "pear" added to {apple, Pear} passes both, as the second compares equal, and
        // lands at 2.
        int c = strcasecmp(TextOf(d->items[static_cast<std::size_t>(n)], 0), TextOf(li, 0));
        if (bUp ? c > 0 : c < 0) break;
        ++n;
    }
    return n;
}

LRESULT OnInsertItem(List& l, LPARAM lParam) {
    auto* item = reinterpret_cast<const LVITEM*>(lParam);
    // Only whole items can be inserted; subitem texts are set afterwards.
    if (!item || item->iItem < 0 || item->iSubItem != 0) return -1;
    ListData* d = l.d;
    int n = std::min(item->iItem, Count(d));
    ListItem li;
    if ((item->mask & LVIF_TEXT) && item->pszText) TextOf(li, 0) = item->pszText;
    if (item->mask & LVIF_PARAM) li.lParam = item->lParam;
    // A sort style overrides the index the caller asked for, so callers must use the returned one.
    if (l.w->dwStyle & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) n = SortedPlace(l.w, d, li);
    d->items.insert(d->items.begin() + n, li);
    // Keeps the mark on the same item: a mark of 3 becomes 4 after an insertion at 1. A mark of -1
    // is never at or above n and stays.
    if (d->nSelectionMark >= n) ++d->nSelectionMark;
    l.w->bNeedsPaint = TRUE;
    // The item went in with no state, so setting it here counts as a change: the single-selection
    // rule applies and the parent is notified. It comes last because the notice can end the
    // window's life.
    if (item->mask & LVIF_STATE) SetState(l.hWnd, n, item->state, item->stateMask);
    return n;
}

LRESULT OnDeleteItem(List& l, WPARAM wParam) {
    int i = IndexOf(wParam);
    ListData* d = l.d;
    if (!Valid(d, i)) return FALSE;
    d->items.erase(d->items.begin() + i);
    // Deleting the marked item clears the mark; deleting an earlier one moves it down, so a mark
    // of 5 becomes 4 when item 2 goes.
    if (d->nSelectionMark == i) {
        d->nSelectionMark = -1;
    } else if (d->nSelectionMark > i) {
        --d->nSelectionMark;
    }
    // Keeps the top row on an existing item: with nTop 19 of 20 items, one deletion leaves 19
    // items and nTop 18. An empty list gives 0.
    d->nTop = std::clamp(d->nTop, 0, std::max(0, Count(d) - 1));
    l.w->bNeedsPaint = TRUE;
    return TRUE;
}

LRESULT OnDeleteAllItems(List& l) {
    l.d->items.clear();
    l.d->nTop = 0;
    l.d->nSelectionMark = -1;
    l.w->bNeedsPaint = TRUE;
    return TRUE;
}

LRESULT OnSetItemText(List& l, WPARAM wParam, LPARAM lParam) {
    auto* item = reinterpret_cast<const LVITEM*>(lParam);
    int i = IndexOf(wParam);
    if (!item || !Valid(l.d, i) || item->iSubItem < 0) return FALSE;
    // A null text clears the cell, unlike OnSetItem, where it leaves the text alone.
    TextOf(l.d->items[static_cast<std::size_t>(i)], item->iSubItem) = item->pszText ? item->pszText : "";
    l.w->bNeedsPaint = TRUE;
    return TRUE;
}

LRESULT OnGetItemText(List& l, WPARAM wParam, LPARAM lParam) {
    auto* item = reinterpret_cast<LVITEM*>(lParam);
    int i = IndexOf(wParam);
    if (!item) return 0;
    if (!Valid(l.d, i) || item->iSubItem < 0) {
        // Hands back an empty string for an invalid item, so the caller does not read what was in
        // its buffer before.
        CopyWindowText(CString(), item->pszText, item->cchTextMax);
        return 0;
    }
    return CopyWindowText(TextOf(l.d->items[static_cast<std::size_t>(i)], item->iSubItem), item->pszText,
                    item->cchTextMax);
}

LRESULT OnGetItem(List& l, LPARAM lParam) {
    auto* item = reinterpret_cast<LVITEM*>(lParam);
    if (!item || !Valid(l.d, item->iItem)) return FALSE;
    ListItem& li = l.d->items[static_cast<std::size_t>(item->iItem)];
    if (item->mask & LVIF_TEXT) CopyWindowText(TextOf(li, item->iSubItem), item->pszText, item->cchTextMax);
    // Only the bits asked for in stateMask are reported; the others come back as 0.
    if (item->mask & LVIF_STATE) item->state = li.state & item->stateMask;
    if (item->mask & LVIF_PARAM) item->lParam = li.lParam;
    return TRUE;
}

LRESULT OnSetItem(List& l, LPARAM lParam) {
    auto* item = reinterpret_cast<const LVITEM*>(lParam);
    if (!item || !Valid(l.d, item->iItem) || item->iSubItem < 0) return FALSE;
    ListItem& li = l.d->items[static_cast<std::size_t>(item->iItem)];
    if ((item->mask & LVIF_TEXT) && item->pszText) TextOf(li, item->iSubItem) = item->pszText;
    if (item->mask & LVIF_PARAM) li.lParam = item->lParam;
    l.w->bNeedsPaint = TRUE;
    // Left to the end because it can notify the parent, by which time the new text and lParam are
    // in place.
    if (item->mask & LVIF_STATE) SetState(l.hWnd, item->iItem, item->state, item->stateMask);
    return TRUE;
}

// Item -1 is every item.
LRESULT OnSetItemState(List& l, WPARAM wParam, LPARAM lParam) {
    auto* item = reinterpret_cast<const LVITEM*>(lParam);
    int i = IndexOf(wParam);
    if (!item) return FALSE;
    if (i == -1) {
        // With LVS_SINGLESEL, selecting every item this way deselects the previous one each time,
        // so the last item ends up selected.
        for (int k = 0; k < Count(l.d); ++k) SetState(l.hWnd, k, item->state, item->stateMask);
        return TRUE;
    }
    if (!Valid(l.d, i)) return FALSE;
    SetState(l.hWnd, i, item->state, item->stateMask);
    return TRUE;
}

LRESULT OnGetItemState(List& l, WPARAM wParam, LPARAM lParam) {
    int i = IndexOf(wParam);
    return Valid(l.d, i) ? l.d->items[static_cast<std::size_t>(i)].state & static_cast<UINT>(lParam) : 0;
}

LRESULT OnGetNextItem(List& l, WPARAM wParam, LPARAM lParam) {
    UINT flags = static_cast<UINT>(LOWORD(lParam));
    // The search starts after the given item, so -1 covers the list from item 0, and passing each
    // result back walks through all matches.
    for (int k = std::max(IndexOf(wParam) + 1, 0); k < Count(l.d); ++k) {
        UINT st = l.d->items[static_cast<std::size_t>(k)].state;
        // Flags given together must all be met; with neither flag the very next item is returned.
        if ((flags & LVNI_SELECTED) && !(st & LVIS_SELECTED)) continue;
        if ((flags & LVNI_FOCUSED) && !(st & LVIS_FOCUSED)) continue;
        return k;
    }
    return -1;
}

LRESULT OnGetSelectedCount(List& l) {
    // Counted afresh on each call, so there is no running total for the other handlers to
    // maintain.
    return std::count_if(l.d->items.begin(), l.d->items.end(),
                         [](const ListItem& li) { return (li.state & LVIS_SELECTED) != 0; });
}

LRESULT OnSetExtendedStyle(List& l, WPARAM wParam, LPARAM lParam) {
    DWORD dwOld = l.d->dwExStyle;
    // A zero mask means every bit is replaced. With old style 0x20, mask 0x1 and new value 0x1,
    // the result is 0x21.
    DWORD dwMask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFFu;
    l.d->dwExStyle = (dwOld & ~dwMask) | (static_cast<DWORD>(lParam) & dwMask);
    l.w->bNeedsPaint = TRUE;
    return dwOld;
}

LRESULT OnEnsureVisible(List& l, WPARAM wParam) {
    int i = IndexOf(wParam);
    if (!Valid(l.d, i)) return FALSE;
    EnsureVisible(l.w, l.d, i);
    return TRUE;
}

// The caller names the part of the item in the rectangle's left.
LRESULT OnGetItemRect(List& l, WPARAM wParam, LPARAM lParam) {
    auto* prc = reinterpret_cast<RECT*>(lParam);
    int i = IndexOf(wParam);
    if (!prc || !Valid(l.d, i)) return FALSE;
    *prc = ItemRect(l.w, l.d, i, prc->left);
    return TRUE;
}

LRESULT OnHitTest(List& l, LPARAM lParam) {
    auto* hit = reinterpret_cast<LVHITTESTINFO*>(lParam);
    if (!hit) return -1;
    // The index is both stored in the caller's structure and returned, -1 for a miss, with the
    // flags telling why.
    hit->iItem = HitTest(l.w, l.d, hit->pt, &hit->flags);
    hit->iSubItem = 0;
    return hit->iItem;
}

LRESULT OnSetSelectionMark(List& l, LPARAM lParam) {
    int nOld = l.d->nSelectionMark;
    l.d->nSelectionMark = static_cast<int>(lParam);
    return nOld;
}

POINT PointOf(LPARAM lParam) {
    // The coordinates are signed: a point left of or above the window is negative, and HitTest
    // turns it down.
    return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

LRESULT OnLButtonDown(List& l, LPARAM lParam) {
    ::SetFocus(l.hWnd);
    // Moving the focus runs other windows' handlers, which may have destroyed this one.
    if (!l.Alive()) return 0;
    l.d->bMouseDown = TRUE;
    // A press on empty space or on the header hits -1 and so clears the selection.
    SelectOnly(l.hWnd, HitTest(l.w, l.d, PointOf(lParam), nullptr));
    return 0;
}

LRESULT OnLButtonUp(List& l, LPARAM lParam) {
    // A double click arrives as press, release, double click, release. OnLButtonDblClk does not
    // set the flag, so the second release sends no further NM_CLICK.
    if (!l.d->bMouseDown) return 0;
    l.d->bMouseDown = FALSE;
    POINT pt = PointOf(lParam);
    NotifyActivate(l.hWnd, NM_CLICK, HitTest(l.w, l.d, pt, nullptr), pt);
    return 0;
}

LRESULT OnLButtonDblClk(List& l, LPARAM lParam) {
    POINT pt = PointOf(lParam);
    // Found before the selection changes, so the notice names the item that was under the pointer
    // even if the parent scrolls or edits the list meanwhile.
    int nHit = HitTest(l.w, l.d, pt, nullptr);
    SelectOnly(l.hWnd, nHit);
    if (Find(l.hWnd)) NotifyActivate(l.hWnd, NM_DBLCLK, nHit, pt);
    return 0;
}

// The arrows, Home and End move the focus and the selection; -2 for a key
// that does not.
int KeyTarget(ListData* d, WPARAM wParam) {
    int nFocus = FocusedItem(d);
    switch (wParam) {
        case VK_DOWN:
            // With no focused item, Down and Up both start at item 0. At either end the focus
            // stays put.
            return nFocus < 0 ? 0 : std::min(nFocus + 1, Count(d) - 1);
        case VK_UP:
            return nFocus < 0 ? 0 : std::max(nFocus - 1, 0);
        case VK_HOME:
            return 0;
        case VK_END:
            // Gives -1 for an empty list, which is why "not a movement key" needs the separate
            // value -2.
            return Count(d) - 1;
        default:
            return -2;
    }
}

LRESULT OnKeyDown(List& l, WPARAM wParam, LPARAM lParam) {
    int nNext = KeyTarget(l.d, wParam);
    if (nNext == -2) return Default(l, WM_KEYDOWN, wParam, lParam);
    // Fails only for an empty list, where the key is still taken but moves nothing.
    if (Valid(l.d, nNext)) {
        SelectOnly(l.hWnd, nNext);
        if (l.Alive()) EnsureVisible(l.w, l.d, nNext);
    }
    return 0;
}

}  // namespace

namespace plat::detail {

LRESULT ListViewProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    List l;
    // The control is looked up anew for each message, so no handler keeps pointers from an earlier
    // one.
    if (!OpenControl(hWnd, &l)) return 0;
    switch (message) {
        case LVM_INSERTCOLUMN:
            return OnInsertColumn(l, wParam, lParam);
        case LVM_GETCOLUMN:
            return OnGetColumn(l, wParam, lParam);
        case LVM_SETCOLUMN:
            return OnSetColumn(l, wParam, lParam);
        case LVM_DELETECOLUMN:
            return OnDeleteColumn(l, wParam);
        case LVM_GETCOLUMNWIDTH:
            return OnGetColumnWidth(l, wParam);
        case LVM_SETCOLUMNWIDTH:
            return OnSetColumnWidth(l, wParam, lParam);
        case LVM_INSERTITEM:
            return OnInsertItem(l, lParam);
        case LVM_DELETEITEM:
            return OnDeleteItem(l, wParam);
        case LVM_DELETEALLITEMS:
            return OnDeleteAllItems(l);
        case LVM_GETITEMCOUNT:
            return Count(l.d);
        case LVM_SETITEMTEXT:
            return OnSetItemText(l, wParam, lParam);
        case LVM_GETITEMTEXT:
            return OnGetItemText(l, wParam, lParam);
        case LVM_GETITEM:
            return OnGetItem(l, lParam);
        case LVM_SETITEM:
            return OnSetItem(l, lParam);
        case LVM_SETITEMSTATE:
            return OnSetItemState(l, wParam, lParam);
        case LVM_GETITEMSTATE:
            return OnGetItemState(l, wParam, lParam);
        case LVM_GETNEXTITEM:
            return OnGetNextItem(l, wParam, lParam);
        case LVM_GETSELECTEDCOUNT:
            return OnGetSelectedCount(l);
        case LVM_SETEXTENDEDLISTVIEWSTYLE:
            return OnSetExtendedStyle(l, wParam, lParam);
        case LVM_GETEXTENDEDLISTVIEWSTYLE:
            return l.d->dwExStyle;
        case LVM_ENSUREVISIBLE:
            return OnEnsureVisible(l, wParam);
        case LVM_GETTOPINDEX:
            return l.d->nTop;
        case LVM_GETCOUNTPERPAGE:
            return CountPerPage(l.w);
        case LVM_GETITEMRECT:
            return OnGetItemRect(l, wParam, lParam);
        case LVM_HITTEST:
            return OnHitTest(l, lParam);
        case LVM_GETSELECTIONMARK:
            return l.d->nSelectionMark;
        case LVM_SETSELECTIONMARK:
            return OnSetSelectionMark(l, lParam);
        case WM_GETDLGCODE:
            // Asks a dialog to leave the arrow keys to the list, where they move the selection
            // instead of going to the next control.
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_LBUTTONDOWN:
            return OnLButtonDown(l, lParam);
        case WM_LBUTTONUP:
            return OnLButtonUp(l, lParam);
        case WM_LBUTTONDBLCLK:
            return OnLButtonDblClk(l, lParam);
        case WM_KEYDOWN:
            return OnKeyDown(l, wParam, lParam);
        default:
            return Default(l, message, wParam, lParam);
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
    // The structure's text pointer is not const because reading a column uses it as a buffer;
    // inserting only reads it.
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
    // A negative width survives the packing: -1 becomes 0xFFFF in the low word, and
    // OnSetColumnWidth reads it back as signed.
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
    // No mask is needed, since the handler takes just the subitem and the text, and the item's
    // index from WPARAM.
    item.iSubItem = nSubItem;
    item.pszText = const_cast<LPSTR>(lpszText);
    return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
    // Grows the buffer until the text fits, as the framework does.
    for (int nLen = 256;; nLen *= 2) {
        CString s;
        // One more than nLen leaves room for the terminating null.
        int n = GetItemText(nItem, nSubItem, s.GetBuffer(nLen), nLen + 1);
        s.ReleaseBuffer(n);
        // Text that exactly fills the buffer may have been cut short, so a length of 256 goes
        // round again with 512.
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
    // Only this field is named, so the item's text and state stay as they are.
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    item.lParam = static_cast<LPARAM>(dwData);
    return static_cast<BOOL>(SendMessage(LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&item)));
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const {
    // Zeroed first, so an invalid index yields 0, the same as an item whose data is 0.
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
    // Passing -1 as nItem applies the change to every item.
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
    // A position is the index plus one, so item 0 becomes 1 and "no selection" (-1) becomes null,
    // which ends the caller's loop.
    return reinterpret_cast<POSITION>(static_cast<std::intptr_t>(i + 1));
}

int CListCtrl::GetNextSelectedItem(POSITION& pos) const {
    int i = static_cast<int>(reinterpret_cast<std::intptr_t>(pos)) - 1;
    // The next item is found before this one is returned. With items 0 and 3 selected, the first
    // call returns 0 and sets the position to 4, the second returns 3 and sets null. Deleting the
    // returned item between calls would leave the position one too high.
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
    // The zero WPARAM means no mask, so the new style replaces all the old bits; the previous
    // style is returned.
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
    // The message has no room for the part code, so it travels in left and is overwritten by the
    // result. If the item is invalid, left still holds the code.
    lpRect->left = static_cast<LONG>(nCode);
    return static_cast<BOOL>(SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(lpRect)));
}

int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const {
    LVHITTESTINFO hit{pt, 0, -1, 0};
    int i = static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    if (pFlags) *pFlags = hit.flags;
    return i;
}
