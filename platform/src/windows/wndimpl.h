// The inside of the window model: window records, the window table, the
// message and input queues. Only the platform's window sources include this.
#pragma once

#include <deque>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/cstring.h"
#include "platform/dialogtemplate.h"
#include "platform/paintlog.h"
#include "platform/winapi.h"
#include "platform/wingdi.h"

class CObject;
class CWnd;

namespace plat::detail {

// Per-window data of a window class (list items, edit selection, ...).
struct ClassData {
    virtual ~ClassData() = default;
};

struct WndClass {
    const char* pszName;
    WNDPROC pfnProc;
    int nBackground;  // system colour of the background, -1 for none
};

struct Wnd {
    HWND hWnd = nullptr;
    const WndClass* pClass = nullptr;
    UINT nID = 0;
    DWORD dwStyle = 0;
    DWORD dwExStyle = 0;
    CString strText;
    CRect rcWindow;  // parent client coordinates (child), screen (top-level)
    HWND hWndParent = nullptr;
    HWND hWndOwner = nullptr;
    std::vector<HWND> children;  // creation order, which is also the tab order
    CWnd* pPermanent = nullptr;
    BOOL bRouteToObject = FALSE;  // messages go to pPermanent->WindowProc
    std::unique_ptr<CWnd> pTemporary;
    HFONT hFont = nullptr;
    HICON hIconBig = nullptr;
    HICON hIconSmall = nullptr;
    LONG_PTR lUserData = 0;
    BOOL bNeedsPaint = FALSE;
    BOOL bNeedsErase = FALSE;
    int nPaintCount = 0;
    std::vector<PaintOp> paintLog;
    std::unique_ptr<ClassData> pData;
    int nBusy = 0;
    BOOL bDestroyed = FALSE;
    BOOL bDestroying = FALSE;

    template <class T>
    T* Data() {
        return dynamic_cast<T*>(pData.get());
    }
};

// What the dialog manager keeps per dialog window.
struct DialogData : ClassData {
    const DialogTemplate* pTemplate = nullptr;
    SIZE baseUnits{8, 16};
    HFONT hOwnedFont = nullptr;
    UINT nDefID = 0;
    HWND hWndLastFocus = nullptr;
    BOOL bEnded = FALSE;
    INT_PTR nResult = 0;
    ~DialogData() override;
};

// One event of user input waiting to become a message.
struct InputEvent {
    enum Kind { Mouse, Key, Char, SysCommand } kind;
    HWND hWnd;  // Mouse, SysCommand: the target; Char: the only window it may go to (or null)
    UINT message;  // Mouse: WM_LBUTTONDOWN...; Key: WM_KEYDOWN / WM_KEYUP; SysCommand: the SC_ code
    POINT pt;      // Mouse: client coordinates
    UINT nCode;    // Key: virtual key; Char: the character
};

struct UiState {
    std::unordered_map<HWND, std::unique_ptr<Wnd>> wnds;
    std::vector<HWND> topLevels;  // creation order
    std::uintptr_t nNextHandle = 0x10000;
    HWND hWndDesktop = nullptr;
    HWND hWndFocus = nullptr;
    std::vector<HWND> activeStack;  // modal dialogs, innermost last
    int nModalDepth = 0;
    std::deque<MSG> posted;
    std::deque<InputEvent> input;
    BYTE keyState[256] = {};
    CWnd* pCreationHook = nullptr;  // attached to the next window created
    std::vector<std::unique_ptr<CObject>> graveyard;
    const MSG* pCurrentMsg = nullptr;  // the message CWnd::Default passes on
};

UiState& State();

// Live windows only (not destroyed).
Wnd* Find(HWND hWnd);
const WndClass* FindClass(const char* pszName);
// The temporary object FromHandle gives for a window of the class.
std::unique_ptr<CWnd> MakeTemporaryWindow(const char* pszClass);
// Keeps a platform-owned object until the outermost modal loop ends.
void Bury(std::unique_ptr<CObject> pObject);
void EmptyGraveyard();

// Window class procedures.
LRESULT DialogProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ButtonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT StaticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT EditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ComboBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ListViewProc(HWND, UINT, WPARAM, LPARAM);
LRESULT TabControlProc(HWND, UINT, WPARAM, LPARAM);
LRESULT GenericProc(HWND, UINT, WPARAM, LPARAM);

// The class's own procedure for the message (CWnd::DefWindowProc).
LRESULT CallClassProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// The non-client insets of a window of these styles.
RECT NonClientInsets(DWORD dwStyle, DWORD dwExStyle);
// Screen position of the window's client area origin.
POINT ClientOrigin(HWND hWnd);
// The window and all its parents are enabled and visible.
BOOL AcceptsInput(HWND hWnd);
// The dialog manager's focus change: selects an edit's text first.
void DlgSetFocus(HWND hWnd);
BOOL IsDialogWindow(HWND hWnd);
// Paints every visible window that is marked; TRUE when one was painted.
BOOL PaintPending();
void InvalidateTree(HWND hWnd, BOOL bErase);
// Sends nCode to the parent as WM_COMMAND from the control.
void NotifyParentCommand(HWND hWndCtl, UINT nCode);
// Sends a bare NMHDR notification to the parent; its result.
LRESULT NotifyParent(HWND hWndCtl, UINT nCode);
LRESULT NotifyParent(HWND hWndCtl, NMHDR* pHeader);
// Creates a dialog window and its controls from a template and runs
// WM_INITDIALOG; null when a control cannot be created.
HWND CreateDialogFromTemplate(const DialogTemplate& t, HWND hWndParent, LPARAM lInitParam);
// The members of hCtl's dialog group, in order (hCtl included), hidden and
// disabled ones too.
std::vector<HWND> GroupOf(HWND hCtl);
// TRUE when ::EndDialog ended the dialog; its result.
BOOL DialogEnded(HWND hDlg, INT_PTR* pResult);
// Text metrics of a font (null: the system font).
SIZE FontCharSize(HFONT hFont);
// The paint log and state of a device context's window.
void RecordPaint(HDC hDC, const PaintOp& op);
// Releases everything GDI keeps for a destroyed window.
void ForgetWindowDCs(HWND hWnd);

// Runs a function when the scope is left, on every way out.
template <class F>
class ScopeExit {
public:
    explicit ScopeExit(F fn) : m_fn(std::move(fn)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit() { m_fn(); }

private:
    F m_fn;
};

// The trace of what is not emulated (trace.h): a window class met a message
// it does not emulate, or was given control styles outside dwBits and a type
// (the field dwTypeMask) whose bit (1 << type) is not in dwTypes. Each pair
// is reported once per process, and only while the trace is on.
void ReportUnimplementedMessage(const char* pszClass, UINT message);
void ReportUnimplementedStyles(const char* pszClass, DWORD dwStyle, DWORD dwBits, DWORD dwTypeMask, DWORD dwTypes);

// The text messages' copy into a caller's buffer of nMax characters: cut to
// fit, as Windows does; the number copied (without the terminator).
int CopyWindowText(const CString& str, LPSTR pszBuf, int nMax);

}  // namespace plat::detail
