// Dialog data exchange: binding controls and member values.
//
// DoDataExchange runs with m_bSaveAndValidate FALSE to show the members in
// the controls (UpdateData(FALSE), which OnInitDialog does) and TRUE to read
// them back (UpdateData(TRUE), which OnOK does). A value that does not
// validate is reported to the user in a message box, the focus goes to its
// control, and Fail ends the exchange; UpdateData then returns FALSE.
//
// DDX_Control subclasses the control with the object on the first exchange.
// A control id that the dialog does not have is a programming error and
// throws std::logic_error naming the id.
#pragma once

#include "platform/cstring.h"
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
    HWND PrepareEditCtrl(int nIDC);
    // Moves the focus to the last prepared control and throws CUserException.
    [[noreturn]] void Fail();

private:
    HWND m_hWndLastControl = nullptr;
    BOOL m_bEditLastControl = FALSE;
};

PLATFORM_API void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
PLATFORM_API void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
PLATFORM_API void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
PLATFORM_API void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
PLATFORM_API void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
// nIDC is the first button of a group of radio buttons; value is the index
// of the checked one among the group's radio buttons, -1 for none.
PLATFORM_API void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
PLATFORM_API void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// The index of the combo box's selection, -1 for none.
PLATFORM_API void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
PLATFORM_API void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);

PLATFORM_API void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
PLATFORM_API void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
