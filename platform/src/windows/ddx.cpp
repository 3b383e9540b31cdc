// Dialog data exchange.

#include <stdexcept>

#include "platform/ddx.h"
#include "platform/window.h"
#include "wndimpl.h"

// Links dialog controls to their objects: PrepareCtrl finds and remembers a control, DDX_Control
// attaches an object to it, and Fail abandons the exchange by throwing.
CUserException::~CUserException() = default;

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

CDataExchange::~CDataExchange() = default;

HWND CDataExchange::PrepareCtrl(int nIDC) {
    HWND h = m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC) : nullptr;
    if (!h) {
        CString s;
        s.Format("data exchange: the dialog has no control %d", nIDC);
        throw std::logic_error(s.GetString());
    }
    // Remembered so that Fail can put the focus on the control handled last.
    m_hWndLastControl = h;
    return h;
}

void CDataExchange::Fail() {
    // Only when saving does the user have an entry to correct, so only then does the focus move.
    if (m_bSaveAndValidate && m_hWndLastControl) ::SetFocus(m_hWndLastControl);
    throw CUserException();
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    // Already attached by an earlier exchange, so repeated calls do nothing.
    if (rControl.m_hWnd) return;
    HWND h = pDX->PrepareCtrl(nIDC);
    if (!rControl.SubclassWindow(h)) {
        CString s;
        s.Format("data exchange: control %d already has an object", nIDC);
        throw std::logic_error(s.GetString());
    }
}
