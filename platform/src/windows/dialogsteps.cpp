// Dialog steps: what a user does, turned into input.

#include <cstring>

#include "platform/dialog.h"
#include "platform/dialogsteps.h"
#include "platform/userinput.h"
#include "wndimpl.h"

namespace plat {

namespace {

// The comparison is exact, including case. The buffer holds 31 characters, ample for the class
// names tested here.
BOOL IsClass(HWND h, const char* pszClass) {
    char buf[32];
    ::GetClassNameA(h, buf, sizeof buf);
    return std::strcmp(buf, pszClass) == 0;
}

// Searches depth first, testing a window before its children. With bVisibleOnly a hidden window is
// skipped together with everything below it.
HWND FindDescendant(HWND hParent, int nID, BOOL bVisibleOnly) {
    for (HWND h = ::GetWindow(hParent, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (bVisibleOnly && !::IsWindowVisible(h)) continue;
        if (::GetDlgCtrlID(h) == nID) return h;
        if (HWND hFound = FindDescendant(h, nID, bVisibleOnly)) return hFound;
    }
    return nullptr;
}

POINT Centre(const RECT& rc) {
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

CString Quoted(const char* psz) {
    CString s;
    s.Format("\"%s\"", psz ? psz : "");
    return s;
}

}  // namespace

ControlRef::ControlRef(int nID) : m_nID(nID) {}

// A control found by a function has no ID to show, so the name stands in for it in step names and
// problem texts.
ControlRef::ControlRef(std::function<HWND(CDialog&)> fnFind, const char* pszName)
    : m_fnFind(std::move(fnFind)), m_strName(pszName ? pszName : "control") {}

// Runs when the step is carried out, so it sees the dialog as it is then. Direct children come
// first, then visible descendants, then hidden ones; if two pages use the same ID, the visible
// page wins.
HWND ControlRef::Resolve(CDialog& dlg) const {
    if (m_fnFind) {
        HWND h = m_fnFind(dlg);
        // The function's answer is checked, so a null or stale handle is reported as a missing
        // control.
        return ::IsWindow(h) ? h : nullptr;
    }
    if (HWND h = ::GetDlgItem(dlg.m_hWnd, m_nID)) return h;
    if (HWND h = FindDescendant(dlg.m_hWnd, m_nID, TRUE)) return h;
    return FindDescendant(dlg.m_hWnd, m_nID, FALSE);
}

CString ControlRef::Describe() const {
    if (m_fnFind) return m_strName;
    CString s;
    s.Format("%d", m_nID);
    return s;
}

// Records the step without running it; fn is called later by RunStep. Returning *this lets calls
// be chained, and the steps keep the order of the calls.
DialogSteps& DialogSteps::Add(const CString& strName, std::function<BOOL(CDialog&, CString&)> fn) {
    m_steps.push_back(Step{strName, std::move(fn)});
    return *this;
}

CString DialogSteps::Describe(size_t i) const {
    return i < m_steps.size() ? m_steps[i].strName : CString();
}

// FALSE means that the step could not be done. The step then explains it in strProblem, but an
// index past the end leaves that text untouched.
BOOL DialogSteps::RunStep(size_t i, CDialog& dlg, CString& strProblem) const {
    if (i >= m_steps.size()) return FALSE;
    return m_steps[i].fn(dlg, strProblem);
}

// Resolves ctl into h, or reports that the dialog has no such control.
#define KW53_RESOLVE(ctl, h)                                  \
    HWND h = (ctl).Resolve(dlg);                              \
    if (!h) {                                                 \
        strProblem = "there is no control " + (ctl).Describe(); \
        return FALSE;                                         \
    }

DialogSteps& DialogSteps::Click(ControlRef ctl) {
    // ctl is captured by value, because the step runs after this call has returned.
    return Add("click " + ctl.Describe(), [ctl](CDialog& dlg, CString& strProblem) {
        // The macro declares h and uses the lambda's dlg and strProblem by name, so a step that
        // resolves a control has to keep those parameter names.
        KW53_RESOLVE(ctl, h);
        QueueClick(h);
        return TRUE;
    });
}

DialogSteps& DialogSteps::DoubleClick(ControlRef ctl) {
    return Add("double-click " + ctl.Describe(), [ctl](CDialog& dlg, CString& strProblem) {
        KW53_RESOLVE(ctl, h);
        RECT rc;
        ::GetClientRect(h, &rc);
        // The centre is in client coordinates, as the rectangle comes from GetClientRect.
        QueueDoubleClick(h, Centre(rc));
        return TRUE;
    });
}

DialogSteps& DialogSteps::Type(ControlRef ctl, const char* pszText) {
    // A copy is taken, since the caller's buffer need not exist any more when the step runs. Null
    // counts as empty text.
    CString strText = pszText ? pszText : "";
    return Add("type " + Quoted(strText) + " into " + ctl.Describe(),
               [ctl, strText](CDialog& dlg, CString& strProblem) {
                   KW53_RESOLVE(ctl, h);
                   // The order matters: the click goes to the control first, then Ctrl+A to select
                   // what is there, then the text that replaces it.
                   QueueClick(h);
                   QueueKey('A', KeyControl);
                   QueueText(strText, h);
                   return TRUE;
               });
}

DialogSteps& DialogSteps::TypeKeys(const char* pszText) {
    CString strText = pszText ? pszText : "";
    return Add("type " + Quoted(strText), [strText](CDialog& /*dlg*/, CString& /*strProblem*/) {
        // No control is named, so unlike Type this neither clicks nor selects anything beforehand.
        QueueText(strText);
        return TRUE;
    });
}

DialogSteps& DialogSteps::PressKey(UINT nVirtKey, UINT fModifiers) {
    CString strName;
    // The name shows the key code in hexadecimal and leaves out the modifiers: VK_RETURN gives
    // "press key 0x0D".
    strName.Format("press key 0x%02X", nVirtKey);
    return Add(strName, [nVirtKey, fModifiers](CDialog& /*dlg*/, CString& /*strProblem*/) {
        QueueKey(nVirtKey, fModifiers);
        return TRUE;
    });
}

DialogSteps& DialogSteps::Focus(ControlRef ctl) {
    return Add("focus " + ctl.Describe(), [ctl](CDialog& dlg, CString& strProblem) {
        KW53_RESOLVE(ctl, h);
        // The request goes to the dialog the control belongs to, which may be
        // a child page.
        ::PostMessageA(::GetParent(h), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(h), TRUE);
        // The message is posted, so TRUE says that the request was made, not that the focus has
        // moved. Its last argument marks wParam as a control handle rather than a direction.
        return TRUE;
    });
}

namespace {

// Finds the point to click for an item, in client coordinates, or explains in strProblem why there
// is none. Item -1 stands for the empty area of the list. May scroll the list, so the point is
// valid for the position it leaves behind.
BOOL ItemPoint(HWND h, int nItem, POINT& pt, CString& strProblem) {
    if (!IsClass(h, "SysListView32")) {
        strProblem = "the control is not a list view";
        return FALSE;
    }
    int nCount = static_cast<int>(::SendMessageA(h, LVM_GETITEMCOUNT, 0, 0));
    RECT rcClient;
    ::GetClientRect(h, &rcClient);
    if (nItem == -1) {
        // The empty area below the last item.
        if (nCount == 0) {
            // An empty list has no last item to measure from, and its whole client area is free.
            pt = Centre(rcClient);
            return TRUE;
        }
        ::SendMessageA(h, LVM_ENSUREVISIBLE, static_cast<WPARAM>(nCount - 1), FALSE);
        // LVM_GETITEMRECT reads the wanted part from rc.left and then overwrites the rectangle
        // with the result.
        RECT rc{LVIR_BOUNDS, 0, 0, 0};
        ::SendMessageA(h, LVM_GETITEMRECT, static_cast<WPARAM>(nCount - 1), reinterpret_cast<LPARAM>(&rc));
        // Two pixels below the last item: a bottom of 120 gives y = 122, which needs a client area
        // more than 122 high.
        pt = POINT{(rcClient.left + rcClient.right) / 2, rc.bottom + 2};
        if (pt.y >= rcClient.bottom) {
            strProblem = "the list has no empty area below its items";
            return FALSE;
        }
        return TRUE;
    }
    if (nItem < 0 || nItem >= nCount) {
        strProblem.Format("the list has no item %d (it has %d)", nItem, nCount);
        return FALSE;
    }
    // The user scrolls the item into view and clicks its label, or the row
    // when the label has no width.
    ::SendMessageA(h, LVM_ENSUREVISIBLE, static_cast<WPARAM>(nItem), FALSE);
    RECT rc{LVIR_LABEL, 0, 0, 0};
    ::SendMessageA(h, LVM_GETITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&rc));
    if (rc.right <= rc.left) {
        // The first call has replaced the part code with a coordinate, so it has to be set again
        // before asking for the whole row.
        rc.left = LVIR_BOUNDS;
        ::SendMessageA(h, LVM_GETITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&rc));
    }
    pt = Centre(rc);
    return TRUE;
}

}  // namespace

DialogSteps& DialogSteps::SelectItem(ControlRef list, int nItem) {
    CString strName;
    strName.Format("select item %d of %s", nItem, list.Describe().GetString());
    return Add(strName, [list, nItem](CDialog& dlg, CString& strProblem) {
        KW53_RESOLVE(list, h);
        POINT pt;
        // The point is worked out when the step runs, because items and scroll position may change
        // after the step was recorded.
        if (!ItemPoint(h, nItem, pt, strProblem)) return FALSE;
        QueueClick(h, pt);
        return TRUE;
    });
}

DialogSteps& DialogSteps::DoubleClickItem(ControlRef list, int nItem) {
    CString strName;
    strName.Format("double-click item %d of %s", nItem, list.Describe().GetString());
    return Add(strName, [list, nItem](CDialog& dlg, CString& strProblem) {
        KW53_RESOLVE(list, h);
        POINT pt;
        if (!ItemPoint(h, nItem, pt, strProblem)) return FALSE;
        QueueDoubleClick(h, pt);
        return TRUE;
    });
}

DialogSteps& DialogSteps::PickComboItem(ControlRef combo, int nIndex) {
    CString strName;
    strName.Format("pick entry %d of %s", nIndex, combo.Describe().GetString());
    return Add(strName, [combo, nIndex](CDialog& dlg, CString& strProblem) {
        KW53_RESOLVE(combo, h);
        if (!IsClass(h, "ComboBox")) {
            strProblem = "the control is not a combo box";
            return FALSE;
        }
        int nCount = static_cast<int>(::SendMessageA(h, CB_GETCOUNT, 0, 0));
        // Checked before any click, so a wrong index does not leave the list dropped down.
        if (nIndex < 0 || nIndex >= nCount) {
            strProblem.Format("the combo box has no entry %d (it has %d)", nIndex, nCount);
            return FALSE;
        }
        RECT rc;
        ::GetClientRect(h, &rc);
        int nItemHeight = static_cast<int>(::SendMessageA(h, CB_GETITEMHEIGHT, 0, 0));
        QueueClick(h, Centre(rc));
        // The first click opens the list and this one hits the entry's middle, below the control's
        // client area: with a bottom of 20, rows of 16 and index 2, y is 20 + 32 + 8 = 60.
        QueueClick(h, POINT{rc.right / 2, rc.bottom + nIndex * nItemHeight + nItemHeight / 2});
        return TRUE;
    });
}

DialogSteps& DialogSteps::PickTab(ControlRef tab, int nIndex) {
    CString strName;
    strName.Format("pick tab %d of %s", nIndex, tab.Describe().GetString());
    return Add(strName, [tab, nIndex](CDialog& dlg, CString& strProblem) {
        KW53_RESOLVE(tab, h);
        if (!IsClass(h, "SysTabControl32")) {
            strProblem = "the control is not a tab control";
            return FALSE;
        }
        RECT rc;
        // The tab control checks the index itself: it answers zero for a tab that does not exist,
        // and rc is then not used.
        if (!::SendMessageA(h, TCM_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&rc))) {
            strProblem.Format("the tab control has no tab %d", nIndex);
            return FALSE;
        }
        QueueClick(h, Centre(rc));
        return TRUE;
    });
}

DialogSteps& DialogSteps::CloseBox() {
    return Add("close box", [](CDialog& dlg, CString& strProblem) {
        // The style is tested when the step runs, so a dialog without the box reports a problem
        // instead of receiving a command its user could not give.
        if (!(dlg.GetStyle() & WS_SYSMENU)) {
            strProblem = "the dialog has no close box";
            return FALSE;
        }
        QueueSysCommand(dlg.m_hWnd, SC_CLOSE);
        return TRUE;
    });
}

DialogSteps& DialogSteps::Minimize() {
    return Add("minimise box", [](CDialog& dlg, CString& strProblem) {
        if (!(dlg.GetStyle() & WS_MINIMIZEBOX)) {
            strProblem = "the dialog has no minimise box";
            return FALSE;
        }
        QueueSysCommand(dlg.m_hWnd, SC_MINIMIZE);
        return TRUE;
    });
}

DialogSteps& DialogSteps::Run(std::function<void(CDialog&)> fn, const char* pszName) {
    return Add(pszName ? pszName : "run", [fn](CDialog& dlg, CString& /*strProblem*/) {
        // fn is called directly within the step and its outcome is not examined: the step succeeds
        // once fn returns. An empty function would throw std::bad_function_call here.
        fn(dlg);
        return TRUE;
    });
}

#undef KW53_RESOLVE

}  // namespace plat
