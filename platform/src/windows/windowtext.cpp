// The text picture of a window (windowtext.h).

#include "platform/windowtext.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/winapi.h"
#include "platform/winmsg.h"
#include "platform/winstyle.h"

namespace plat {

namespace {

// Renders a window and its children as indented lines of text. RenderWindowText writes the heading
// and RenderChildren walks the children in sibling order, collecting plain controls into groups
// that RenderGroup turns into one line each. Child dialogs become numbered pages and are walked
// one level deeper, while a tab control supplies the titles for the pages after it. Everything is
// read through window calls and messages, and the lines gather in one Picture that is passed down
// by reference.
constexpr int kLabelWidth = 36;
constexpr int kIndent = 2;

std::string ClassOf(HWND h) {
    // The buffer is zeroed first, so a failed call yields an empty string; longer names are cut at
    // 63 characters.
    char sz[64] = {};
    ::GetClassNameA(h, sz, sizeof sz);
    return sz;
}

std::string TextOf(HWND h) {
    char sz[1024] = {};
    ::GetWindowTextA(h, sz, sizeof sz);
    return sz;
}

DWORD StyleOf(HWND h) {
    return static_cast<DWORD>(::GetWindowLongA(h, GWL_STYLE));
}

DWORD ExStyleOf(HWND h) {
    return static_cast<DWORD>(::GetWindowLongA(h, GWL_EXSTYLE));
}

// Lists the direct children only, in sibling order; deeper levels are reached through
// RenderChildren.
std::vector<HWND> ChildrenOf(HWND h) {
    std::vector<HWND> children;
    for (HWND c = ::GetWindow(h, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) children.push_back(c);
    return children;
}

// A control is never seen when it lies wholly outside its parent's client
// area (a page's own button row below the page area).
bool OutOfView(HWND h) {
    HWND hParent = ::GetParent(h);
    if (!hParent) return false;
    RECT rcParent{};
    ::GetClientRect(hParent, &rcParent);
    RECT rc{};
    ::GetWindowRect(h, &rc);
    // Brings the screen rectangle into the parent's client coordinates, so both rectangles can be
    // compared.
    POINT pts[2] = {{rc.left, rc.top}, {rc.right, rc.bottom}};
    ::MapWindowPoints(nullptr, hParent, pts, 2);
    // Touching an edge counts as outside: in a client area 200 high, a control starting at 200 is
    // out of view and one starting at 199 is not.
    return pts[0].x >= rcParent.right || pts[0].y >= rcParent.bottom || pts[1].x <= rcParent.left ||
           pts[1].y <= rcParent.top;
}

std::string Marks(HWND h) {
    std::string marks;
    const DWORD dwStyle = StyleOf(h);
    if (!(dwStyle & WS_VISIBLE)) marks += " (hidden)";
    if (dwStyle & WS_DISABLED) marks += " (disabled)";
    // A hidden window is not also reported as out of view.
    if ((dwStyle & WS_VISIBLE) && OutOfView(h)) marks += " (out of view)";
    return marks;
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// One control as a part of its group's line; empty for what shows nothing
// (an unnamed group box).
std::string ControlText(HWND h) {
    const std::string cls = ClassOf(h);
    const std::string text = TextOf(h);
    const DWORD dwStyle = StyleOf(h);
    std::string part;
    if (cls == "Button") {
        const DWORD dwType = dwStyle & BS_TYPEMASK;
        const bool bChecked = ::SendMessageA(h, BM_GETCHECK, 0, 0) == BST_CHECKED;
        if (dwType == BS_GROUPBOX) {
            if (text.empty()) return std::string();
            part = "box " + Quoted(text);
        } else if (dwType == BS_RADIOBUTTON || dwType == BS_AUTORADIOBUTTON) {
            part = std::string(bChecked ? "(o) " : "( ) ") + text;
        } else if (dwType == BS_CHECKBOX || dwType == BS_AUTOCHECKBOX) {
            part = std::string(bChecked ? "[x] " : "[ ] ") + text;
        } else {
            // Button types not named above, push buttons among them, appear as their text in
            // brackets.
            part = "[" + text + "]";
        }
    } else if (cls == "Edit") {
        part = "edit " + Quoted(text);
        const LRESULT nLimit = ::SendMessageA(h, EM_GETLIMITTEXT, 0, 0);
        // Only limits from 1 to 999 are worth a note; larger ones are left out of the picture. A
        // number edit limited to 3 that holds "1234" reads: edit "1234" (3 digits) (wider than its
        // edit).
        if (nLimit > 0 && nLimit < 1000) {
            part += " (" + std::to_string(nLimit) + ((dwStyle & ES_NUMBER) ? " digits)" : " characters)");
            if (static_cast<LRESULT>(text.size()) > nLimit) part += " (wider than its edit)";
        }
    } else if (cls == "ComboBox") {
        const LRESULT nCount = ::SendMessageA(h, CB_GETCOUNT, 0, 0);
        const LRESULT nSel = ::SendMessageA(h, CB_GETCURSEL, 0, 0);
        std::string entries;
        for (LRESULT i = 0; i < nCount; ++i) {
            char sz[256] = {};
            // The length must leave room for the terminator in the buffer. An entry of 256
            // characters or more is not fetched and shows as empty.
            if (::SendMessageA(h, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0) < static_cast<LRESULT>(sizeof sz)) {
                ::SendMessageA(h, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(sz));
            }
            entries += (i ? " | " : "") + std::string(sz);
            if (i == nSel) part = "list " + Quoted(sz);
        }
        // Without a selection nSel matches no index and part is still empty. With entries A and B
        // and B selected, the result is: list "B" of A | B.
        if (part.empty()) part = "list (none)";
        if (nCount > 0) part += " of " + entries;
    } else if (cls == "Static") {
        part = "text " + Quoted(text);
    } else {
        part = cls + " " + Quoted(text);
    }
    return part + Marks(h);
}

// Writes the tabs on one line with the current one in brackets, as in "tabs: [General] | Sound",
// and appends each text to pTabTexts for the page headings.
std::string TabsText(HWND h, std::vector<std::string>* pTabTexts) {
    const LRESULT nCount = ::SendMessageA(h, TCM_GETITEMCOUNT, 0, 0);
    const LRESULT nSel = ::SendMessageA(h, TCM_GETCURSEL, 0, 0);
    std::string line = "tabs:";
    for (LRESULT i = 0; i < nCount; ++i) {
        char sz[256] = {};
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = sz;
        item.cchTextMax = sizeof sz;
        ::SendMessageA(h, TCM_GETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        pTabTexts->push_back(sz);
        line += std::string(i ? " | " : " ") + (i == nSel ? "[" + std::string(sz) + "]" : std::string(sz));
    }
    return line + Marks(h);
}

class Picture {
public:
    void Line(int nDepth, bool bRtl, const std::vector<std::string>& parts) {
        std::string line;
        if (!bRtl) {
            for (const std::string& p : parts) line += p;
            m_text += std::string(static_cast<std::size_t>(nDepth * kIndent), ' ') + line + "\n";
            return;
        }
        // Mirrored: the parts from right to left, flush with the right edge.
        for (auto it = parts.rbegin(); it != parts.rend(); ++it) line += *it;
        // Indentation counts from the right edge in a mirrored line: 20 characters at depth 1 are
        // preceded by kWindowTextWidth - 2 - 20 blanks. A line too long for the width still gets
        // one blank, which also keeps the count from going negative.
        const int nPad = kWindowTextWidth - nDepth * kIndent - static_cast<int>(line.size());
        m_text += std::string(static_cast<std::size_t>(std::max(nPad, 1)), ' ') + line + "\n";
    }
    std::string m_text;
};

bool IsDialog(HWND h) {
    // "#32770" is the system's class name for dialog boxes.
    return ClassOf(h) == "#32770";
}

bool IsGroupStart(HWND h) {
    return (StyleOf(h) & WS_GROUP) != 0;
}

// Fills a label up to the column where the controls start: "Name:" gets 31 blanks to reach 36. A
// label that is already as wide keeps one blank between itself and the first control. In mirrored
// lines the blanks go on the left of the label.
std::string Padded(const std::string& label, bool bRtl) {
    if (static_cast<int>(label.size()) >= kLabelWidth) return bRtl ? " " + label : label + " ";
    const std::string pad(static_cast<std::size_t>(kLabelWidth - static_cast<int>(label.size())), ' ');
    return bRtl ? pad + label : label + pad;
}

void RenderChildren(Picture& pic, HWND hWnd, int nDepth);

void RenderGroup(Picture& pic, const std::vector<HWND>& group, int nDepth, bool bRtl) {
    std::vector<std::string> parts;
    std::size_t first = 0;
    // The group must not be empty; flush in RenderChildren sees to that.
    HWND hLabel = group.front();
    const DWORD dwType = StyleOf(hLabel) & SS_TYPEMASK;
    // A leading static serves as the label only if something follows it. Alone it is rendered as
    // ordinary text, and an icon is never a label.
    if (ClassOf(hLabel) == "Static" && group.size() > 1 && dwType != SS_ICON) {
        parts.push_back(Padded(TextOf(hLabel) + Marks(hLabel), bRtl));
        first = 1;
    }
    std::vector<std::string> controls;
    for (std::size_t i = first; i < group.size(); ++i) {
        const std::string part = ControlText(group[i]);
        if (!part.empty()) controls.push_back(part);
    }
    // A group of nothing but unnamed boxes gives no line, but a label is printed even if its
    // controls show nothing.
    if (controls.empty() && first == 0) return;
    // The blanks between two controls are a part of their own, so that a
    // mirrored line keeps them between the controls.
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (i) parts.push_back("  ");
        parts.push_back(controls[i]);
    }
    pic.Line(nDepth, bRtl, parts);
}

void RenderChildren(Picture& pic, HWND hWnd, int nDepth) {
    const bool bRtl = (ExStyleOf(hWnd) & WS_EX_LAYOUTRTL) != 0;
    std::vector<std::string> tabTexts;
    int nPage = 0;
    std::vector<HWND> group;
    // Ends the group collected so far. Clearing it keeps its controls from turning up again on the
    // next line.
    auto flush = [&] {
        if (!group.empty()) RenderGroup(pic, group, nDepth, bRtl);
        group.clear();
    };
    for (HWND c : ChildrenOf(hWnd)) {
        if (IsDialog(c)) {
            // Pending controls are written before the page, so the lines keep the order of the
            // windows.
            flush();
            std::string heading = "page " + std::to_string(++nPage);
            // Pages are matched to tabs by position: the second child dialog gets the second tab's
            // text. The tab control must therefore come before its pages; a page without a
            // matching text shows its number only.
            if (nPage <= static_cast<int>(tabTexts.size())) heading += " " + Quoted(tabTexts[nPage - 1]);
            if (ExStyleOf(c) & WS_EX_LAYOUTRTL) heading += " (right to left)";
            pic.Line(nDepth, bRtl, {heading + Marks(c)});
            RenderChildren(pic, c, nDepth + 1);
            continue;
        }
        if (ClassOf(c) == "SysTabControl32") {
            flush();
            pic.Line(nDepth, bRtl, {TabsText(c, &tabTexts)});
            continue;
        }
        // WS_GROUP marks the first control of a group, so the group before it is written out
        // before this control is added.
        if (IsGroupStart(c)) flush();
        group.push_back(c);
    }
    flush();
}

}  // namespace

std::string RenderWindowText(HWND hWnd) {
    // A handle that is not a window gives an empty string, without even a heading.
    if (!::IsWindow(hWnd)) return std::string();
    Picture pic;
    const bool bRtl = (ExStyleOf(hWnd) & WS_EX_LAYOUTRTL) != 0;
    std::string heading = (IsDialog(hWnd) ? "dialog " : ClassOf(hWnd) + " ") + Quoted(TextOf(hWnd));
    if (bRtl) heading += " (right to left)";
    pic.Line(0, bRtl, {heading + Marks(hWnd)});
    RenderChildren(pic, hWnd, 1);
    return pic.m_text;
}

}  // namespace plat
