// Dialog steps: what a user does, turned into input.

#include <cstring>
#include <string>

#include "platform/dialog.h"
#include "platform/dialogsteps.h"
#include "platform/userinput.h"
#include "wndimpl.h"

namespace plat {

namespace {

// Records user actions as named steps and later turns each into queued input for a dialog. The
// builder methods check nothing about the dialog; they store a name and a function through Add and
// return the same object, so calls can be chained. Perform runs one stored function, which finds
// its control at that moment, queues clicks or keys and returns a Status. Success therefore
// usually means that the input was queued, not that the dialog has processed it.
BOOL IsClass(HWND h, const char* pszClass) {
    char buf[32];
    ::GetClassNameA(h, buf, sizeof buf);
    return std::strcmp(buf, pszClass) == 0;
}

HWND FindDescendant(HWND hParent, int nID, BOOL bVisibleOnly) {
    for (HWND h = ::GetWindow(hParent, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        // Skipping a hidden window also skips its descendants, which keeps the controls of a
        // hidden page out of the result.
        if (bVisibleOnly && !::IsWindowVisible(h)) continue;
        if (::GetDlgCtrlID(h) == nID) return h;
        // The search goes depth first: a window's descendants are looked at before its next
        // sibling.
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

ControlRef::ControlRef(std::function<HWND(CDialog&)> fnFind, const char* pszName)
    : m_fnFind(std::move(fnFind)), m_strName(pszName ? pszName : "control") {}

// Finds the control anew on each call, so a step can name a control that an earlier step brings
// into being. Returns null when there is none.
HWND ControlRef::Resolve(CDialog& dlg) const {
    if (m_fnFind) {
        HWND h = m_fnFind(dlg);
        // The finder's answer may be null or refer to a destroyed window; both count as not found.
        return ::IsWindow(h) ? h : nullptr;
    }
    if (HWND h = ::GetDlgItem(dlg.m_hWnd, m_nID)) return h;
    // Several pages may use the same identifier. The dialog's own child wins, then a visible
    // descendant, and a hidden one is the last resort.
    if (HWND h = FindDescendant(dlg.m_hWnd, m_nID, TRUE)) return h;
    return FindDescendant(dlg.m_hWnd, m_nID, FALSE);
}

CString ControlRef::Describe() const {
    // The name given with the finder is used, since m_nID has no meaning for this kind of
    // reference.
    if (m_fnFind) return m_strName;
    CString s;
    s.Format("%d", m_nID);
    return s;
}

DialogSteps& DialogSteps::Add(const CString& strName, std::function<Status(CDialog&)> fn) {
    m_steps.push_back(Step{strName, std::move(fn)});
    return *this;
}

CString DialogSteps::Describe(size_t i) const {
    return i < m_steps.size() ? m_steps[i].strName : CString();
}

// Steps are not used up, so the same list can be performed again or on another dialog. An index
// past the end is reported as a failure, while Describe answers it with an empty string.
Status DialogSteps::Perform(size_t i, CDialog& dlg) const {
    if (i >= m_steps.size()) return Status::Failed("there is no such step");
    return m_steps[i].fn(dlg);
}

// Resolves ctl into h, or reports that the dialog has no such control.
#define KW53_RESOLVE(ctl, h)                                              \
    HWND h = (ctl).Resolve(dlg);                                          \
    if (!h) {                                                             \
        return Status::Failed("there is no control " + (ctl).Describe()); \
    }

DialogSteps& DialogSteps::Click(ControlRef ctl) {
    return Add("click " + ctl.Describe(), [ctl](CDialog& dlg) -> Status {
        // The macro declares h, needs a variable called dlg in scope, and returns from the lambda
        // itself when the control is missing.
        KW53_RESOLVE(ctl, h);
        QueueClick(h);
        return {};
    });
}

DialogSteps& DialogSteps::DoubleClick(ControlRef ctl) {
    return Add("double-click " + ctl.Describe(), [ctl](CDialog& dlg) -> Status {
        KW53_RESOLVE(ctl, h);
        RECT rc;
        ::GetClientRect(h, &rc);
        // The point is in the control's client coordinates, which is why the client rectangle is
        // measured first.
        QueueDoubleClick(h, Centre(rc));
        return {};
    });
}

DialogSteps& DialogSteps::Type(ControlRef ctl, const char* pszText) {
    // The text is copied because the step runs later, when the caller's buffer may be gone.
    CString strText = pszText ? pszText : "";
    return Add("type " + Quoted(strText) + " into " + ctl.Describe(),
               [ctl, strText](CDialog& dlg) -> Status {
                   KW53_RESOLVE(ctl, h);
                   // The click gives the control the focus, Ctrl+A selects what it holds, and the
                   // first typed character then replaces it. In another order the new text would
                   // be added to the old.
                   QueueClick(h);
                   QueueKey('A', KeyControl);
                   QueueText(strText, h);
                   return {};
               });
}

// Types without clicking or selecting first, and no control is looked up, so this step does not
// fail for want of one.
DialogSteps& DialogSteps::TypeKeys(const char* pszText) {
    CString strText = pszText ? pszText : "";
    return Add("type " + Quoted(strText), [strText](CDialog& /*dlg*/) -> Status {
        QueueText(strText);
        return {};
    });
}

DialogSteps& DialogSteps::PressKey(UINT nVirtKey, UINT fModifiers) {
    CString strName;
    // The name shows the key code in hexadecimal, so Return (13) reads as 0x0D; the modifiers do
    // not appear in it.
    strName.Format("press key 0x%02X", nVirtKey);
    return Add(strName, [nVirtKey, fModifiers](CDialog& /*dlg*/) -> Status {
        QueueKey(nVirtKey, fModifiers);
        return {};
    });
}

DialogSteps& DialogSteps::Focus(ControlRef ctl) {
    return Add("focus " + ctl.Describe(), [ctl](CDialog& dlg) -> Status {
        KW53_RESOLVE(ctl, h);
        // The request goes to the dialog the control belongs to, which may be
        // a child page.
        ::PostMessageA(::GetParent(h), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(h), TRUE);
        return {};
    });
}

namespace {

// Finds where to click for an item, in the list's client coordinates; -1 stands for the empty
// area. pt is to be used only when the returned Status is good.
Status ItemPoint(HWND h, int nItem, POINT& pt) {
    if (!IsClass(h, "SysListView32")) {
        return Status::Failed("the control is not a list view");
    }
    int nCount = static_cast<int>(::SendMessageA(h, LVM_GETITEMCOUNT, 0, 0));
    RECT rcClient;
    ::GetClientRect(h, &rcClient);
    if (nItem == -1) {
        // The empty area below the last item.
        if (nCount == 0) {
            pt = Centre(rcClient);
            return {};
        }
        ::SendMessageA(h, LVM_ENSUREVISIBLE, static_cast<WPARAM>(nCount - 1), FALSE);
        // On input the left field says which rectangle is wanted; the list view then overwrites
        // the whole structure.
        RECT rc{LVIR_BOUNDS, 0, 0, 0};
        ::SendMessageA(h, LVM_GETITEMRECT, static_cast<WPARAM>(nCount - 1), reinterpret_cast<LPARAM>(&rc));
        // Two pixels below the last row. In a client area 200 high, a row ending at 197 gives 199,
        // which is usable; one ending at 198 gives 200, already outside.
        pt = POINT{(rcClient.left + rcClient.right) / 2, rc.bottom + 2};
        if (pt.y >= rcClient.bottom) {
            return Status::Failed("the list has no empty area below its items");
        }
        return {};
    }
    if (nItem < 0 || nItem >= nCount) {
        return Status::Failed("the list has no item " + std::to_string(nItem) + " (it has " + std::to_string(nCount) +
                              ")");
    }
    // The user scrolls the item into view and clicks its label, or the row
    // when the label has no width.
    ::SendMessageA(h, LVM_ENSUREVISIBLE, static_cast<WPARAM>(nItem), FALSE);
    RECT rc{LVIR_LABEL, 0, 0, 0};
    ::SendMessageA(h, LVM_GETITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&rc));
    if (rc.right <= rc.left) {
        // The previous call overwrote the field, so the request code has to be set again.
        rc.left = LVIR_BOUNDS;
        ::SendMessageA(h, LVM_GETITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&rc));
    }
    pt = Centre(rc);
    return {};
}

}  // namespace

DialogSteps& DialogSteps::SelectItem(ControlRef list, int nItem) {
    CString strName;
    strName.Format("select item %d of %s", nItem, list.Describe().GetString());
    return Add(strName, [list, nItem](CDialog& dlg) -> Status {
        KW53_RESOLVE(list, h);
        POINT pt;
        // ItemPoint scrolls the list at once through sent messages, so the queued click meets the
        // item where it was measured.
        if (Status s = ItemPoint(h, nItem, pt); !s) return s;
        QueueClick(h, pt);
        return {};
    });
}

DialogSteps& DialogSteps::DoubleClickItem(ControlRef list, int nItem) {
    CString strName;
    strName.Format("double-click item %d of %s", nItem, list.Describe().GetString());
    return Add(strName, [list, nItem](CDialog& dlg) -> Status {
        KW53_RESOLVE(list, h);
        POINT pt;
        if (Status s = ItemPoint(h, nItem, pt); !s) return s;
        QueueDoubleClick(h, pt);
        return {};
    });
}

DialogSteps& DialogSteps::PickComboItem(ControlRef combo, int nIndex) {
    CString strName;
    strName.Format("pick entry %d of %s", nIndex, combo.Describe().GetString());
    return Add(strName, [combo, nIndex](CDialog& dlg) -> Status {
        KW53_RESOLVE(combo, h);
        if (!IsClass(h, "ComboBox")) {
            return Status::Failed("the control is not a combo box");
        }
        int nCount = static_cast<int>(::SendMessageA(h, CB_GETCOUNT, 0, 0));
        // The click position below is pure arithmetic and would give a point for a wrong index
        // too, so the range is checked here.
        if (nIndex < 0 || nIndex >= nCount) {
            return Status::Failed("the combo box has no entry " + std::to_string(nIndex) + " (it has " +
                                  std::to_string(nCount) + ")");
        }
        RECT rc;
        ::GetClientRect(h, &rc);
        int nItemHeight = static_cast<int>(::SendMessageA(h, CB_GETITEMHEIGHT, 0, 0));
        QueueClick(h, Centre(rc));
        // The first click opens the list, and this one aims at the middle of the entry's row below
        // the box. With a client bottom of 24 and rows of 16, entry 2 gives 24 + 32 + 8 = 64.
        QueueClick(h, POINT{rc.right / 2, rc.bottom + nIndex * nItemHeight + nItemHeight / 2});
        return {};
    });
}

DialogSteps& DialogSteps::PickTab(ControlRef tab, int nIndex) {
    CString strName;
    strName.Format("pick tab %d of %s", nIndex, tab.Describe().GetString());
    return Add(strName, [tab, nIndex](CDialog& dlg) -> Status {
        KW53_RESOLVE(tab, h);
        if (!IsClass(h, "SysTabControl32")) {
            return Status::Failed("the control is not a tab control");
        }
        RECT rc;
        // A zero answer doubles as the range check, so the tabs need not be counted.
        if (!::SendMessageA(h, TCM_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&rc))) {
            return Status::Failed("the tab control has no tab " + std::to_string(nIndex));
        }
        QueueClick(h, Centre(rc));
        return {};
    });
}

DialogSteps& DialogSteps::CloseBox() {
    return Add("close box", [](CDialog& dlg) -> Status {
        // The system command could be queued without a close box, but a user could not have
        // clicked one, so the step fails instead.
        if (!(dlg.GetStyle() & WS_SYSMENU)) {
            return Status::Failed("the dialog has no close box");
        }
        QueueSysCommand(dlg.m_hWnd, SC_CLOSE);
        return {};
    });
}

DialogSteps& DialogSteps::Minimize() {
    return Add("minimise box", [](CDialog& dlg) -> Status {
        if (!(dlg.GetStyle() & WS_MINIMIZEBOX)) {
            return Status::Failed("the dialog has no minimise box");
        }
        QueueSysCommand(dlg.m_hWnd, SC_MINIMIZE);
        return {};
    });
}

// Unlike the input steps, fn acts immediately inside Perform, and the step reports success
// whatever fn does. fn must hold a callable.
DialogSteps& DialogSteps::Run(std::function<void(CDialog&)> fn, const char* pszName) {
    return Add(pszName ? pszName : "run", [fn](CDialog& dlg) -> Status {
        fn(dlg);
        return {};
    });
}

#undef KW53_RESOLVE

}  // namespace plat
