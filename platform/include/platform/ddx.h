// Dialog data exchange: binding controls to their objects.
//
// DoDataExchange runs with m_bSaveAndValidate FALSE when the dialog shows
// its members (UpdateData(FALSE), which OnInitDialog does) and TRUE when it
// reads them back (UpdateData(TRUE), which OnOK does). A dialog that refuses
// what it reads calls Fail: the focus goes to the control prepared last and
// the exchange ends; UpdateData then returns FALSE and OnOK leaves the dialog
// open.
//
// DDX_Control subclasses the control with the object on the first exchange.
// A control id that the dialog does not have is a programming error and
// throws std::logic_error naming the id.
#pragma once

#include "platform/export.h"
#include "platform/wintypes.h"

class CWnd;

// Thrown by CDataExchange::Fail; UpdateData catches it.
class PLATFORM_API CUserException {
public:
    virtual ~CUserException();
};

class PLATFORM_API CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);
    virtual ~CDataExchange();

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;

    // The control's window; remembered for Fail.
    HWND PrepareCtrl(int nIDC);
    // Moves the focus to the last prepared control and throws CUserException.
    [[noreturn]] void Fail();

private:
    HWND m_hWndLastControl = nullptr;
};

PLATFORM_API void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
