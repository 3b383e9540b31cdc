// Dialog data exchange.

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <stdexcept>

#include "platform/ddx.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "wndimpl.h"

// Moves values between a dialog's controls and program variables, in the direction given by
// m_bSaveAndValidate: true reads the controls, false fills them. The DDX functions have
// PrepareCtrl or PrepareEditCtrl look up the control and remember it, and a DDV function then
// checks the value just read. A rejected value ends in Fail, which puts the focus on the
// remembered control and throws CUserException. A DDV call therefore has to come directly after
// the DDX call for its control.
CUserException::~CUserException() = default;

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

CDataExchange::~CDataExchange() = default;

// A missing control or a null dialog throws std::logic_error, which keeps a wrong ID apart from
// the CUserException that reports bad input.
HWND CDataExchange::PrepareCtrl(int nIDC) {
    HWND h = m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC) : nullptr;
    if (!h) {
        CString s;
        s.Format("data exchange: the dialog has no control %d", nIDC);
        throw std::logic_error(s.GetString());
    }
    m_hWndLastControl = h;
    // Reset for each control, so that an edit control prepared earlier does not make Fail send
    // EM_SETSEL to a later control of another kind.
    m_bEditLastControl = FALSE;
    return h;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
    HWND h = PrepareCtrl(nIDC);
    m_bEditLastControl = TRUE;
    return h;
}

void CDataExchange::Fail() {
    if (m_bSaveAndValidate && m_hWndLastControl) {
        // The range 0 to -1 selects the whole text, so the user can type over the rejected entry.
        if (m_bEditLastControl) ::SendMessageA(m_hWndLastControl, EM_SETSEL, 0, -1);
        ::SetFocus(m_hWndLastControl);
    }
    throw CUserException();
}

namespace {

CString TextOf(HWND h) {
    CString s;
    CWnd::FromHandle(h)->GetWindowText(s);
    return s;
}

// Sets the text only when it differs, so that showing an unchanged value
// sends no change notification.
void SetTextIfChanged(HWND h, const char* psz) {
    if (TextOf(h) != psz) ::SetWindowTextA(h, psz);
}

// Reads a whole decimal number with optional blanks around it.
BOOL ParseNumber(const CString& s, BOOL bSigned, long long& value) {
    const char* p = s.GetString();
    while (*p == ' ' || *p == '\t') ++p;
    // Blank text is refused here, and so is a minus sign for an unsigned target, which strtoll
    // would accept.
    if (!*p || (!bSigned && *p == '-')) return FALSE;
    char* end = nullptr;
    // strtoll signals overflow through errno and does not clear it on success, so an old error
    // would look like a new one.
    errno = 0;
    value = std::strtoll(p, &end, 10);
    if (errno != 0 || end == p) return FALSE;
    while (*end == ' ' || *end == '\t') ++end;
    // Only blanks may follow the digits: "42 " gives 42, while "42x" and "4 2" fail.
    return *end == '\0';
}

void FailNumber(CDataExchange* pDX, const char* pszWhat) {
    // The message has to come first, because Fail throws.
    AfxMessageBox(pszWhat, MB_ICONEXCLAMATION);
    pDX->Fail();
}

template <class T>
void TextNumber(CDataExchange* pDX, int nIDC, T& value, BOOL bSigned, long long nMin, long long nMax) {
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        long long v = 0;
        // Parsing as long long lets the limits be checked before the cast: 3000000000 parses, then
        // fails against INT_MAX but passes against UINT_MAX.
        if (!ParseNumber(TextOf(h), bSigned, v) || v < nMin || v > nMax) {
            FailNumber(pDX, bSigned ? "Please enter an integer." : "Please enter a positive integer.");
        }
        // Not reached on bad input, since FailNumber leaves by exception; value then keeps its old
        // contents.
        value = static_cast<T>(v);
    } else {
        CString s;
        if (bSigned) {
            s.Format("%lld", static_cast<long long>(value));
        } else {
            s.Format("%llu", static_cast<unsigned long long>(value));
        }
        SetTextIfChanged(h, s);
    }
}

}  // namespace

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    // An object that already has a window is left alone, so repeated exchanges in either direction
    // attach it just once.
    if (rControl.m_hWnd) return;
    HWND h = pDX->PrepareCtrl(nIDC);
    if (!rControl.SubclassWindow(h)) {
        CString s;
        s.Format("data exchange: control %d already has an object", nIDC);
        throw std::logic_error(s.GetString());
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = TextOf(h);
    } else {
        SetTextIfChanged(h, value);
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
    TextNumber(pDX, nIDC, value, TRUE, INT_MIN, INT_MAX);
}

void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) {
    TextNumber(pDX, nIDC, value, FALSE, 0, UINT_MAX);
}

void DDX_Text(CDataExchange* pDX, int nIDC, long& value) {
    TextNumber(pDX, nIDC, value, TRUE, LONG_MIN, LONG_MAX);
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
    HWND hFirst = pDX->PrepareCtrl(nIDC);
    // Stays -1 when no button is checked. When showing, -1 matches no index and so clears the
    // whole group.
    if (pDX->m_bSaveAndValidate) value = -1;
    int nIndex = 0;
    for (HWND h = hFirst; h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        // The group runs from the first button through its siblings up to the next WS_GROUP. The
        // first is exempt from the test, as it usually carries that style itself.
        if (h != hFirst && (::GetWindowLongA(h, GWL_STYLE) & WS_GROUP)) break;
        // Other controls in the group take no index: in radio, label, radio, the second radio
        // button has index 1.
        if (!(::SendMessageA(h, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) continue;
        if (pDX->m_bSaveAndValidate) {
            if (::SendMessageA(h, BM_GETCHECK, 0, 0) == BST_CHECKED) value = nIndex;
        } else {
            ::SendMessageA(h, BM_SETCHECK, nIndex == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        ++nIndex;
    }
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = static_cast<int>(::SendMessageA(h, BM_GETCHECK, 0, 0));
    } else {
        ::SendMessageA(h, BM_SETCHECK, static_cast<WPARAM>(value), 0);
    }
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        index = static_cast<int>(::SendMessageA(h, CB_GETCURSEL, 0, 0));
    } else {
        ::SendMessageA(h, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) {
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = TextOf(h);
    } else if (::SendMessageA(h, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString())) ==
               CB_ERR) {
        ::SetWindowTextA(h, value);
    }
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
    if (pDX->m_bSaveAndValidate) {
        if (value.GetLength() > nChars) {
            CString s;
            s.Format("Enter no more than %d characters.", nChars);
            AfxMessageBox(s, MB_ICONEXCLAMATION);
            pDX->Fail();
        }
    }
}

// Both limits are valid values. Nothing is checked while showing, so a variable outside the range
// still reaches the control.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal)) {
        CString s;
        s.Format("Please enter an integer between %d and %d.", minVal, maxVal);
        AfxMessageBox(s, MB_ICONEXCLAMATION);
        pDX->Fail();
    }
}
