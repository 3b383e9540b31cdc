// The UI driver: who plays the user.
//
// The window model has no screen. Whatever a user would do (click, type,
// answer a message box, pick a file) comes from the current driver: the
// scripted driver in tests (scripted_driver.h), the answering driver in the
// command-line host (answering_driver.h), and later an on-screen driver.
// A driver acts only through user input (userinput.h), which takes the same
// paths as a real user's: posted mouse and keyboard messages that the modal
// loop hands to PreTranslateMessage and then to the dialog manager.
//
// There is always a current driver. Without one set, the null driver is
// used: it closes every modal dialog with IDCANCEL, answers every message box
// with its default button, and cancels every file dialog.
#pragma once

#include <vector>

#include "platform/cstring.h"
#include "platform/export.h"
#include "platform/wintypes.h"

class CDialog;

namespace plat {

struct MessageBoxRequest {
    HWND hWndOwner;
    CString strText;
    CString strCaption;
    UINT nType;
};

struct FileFilter {
    CString strDescription;  // "Text (*.txt)"
    CString strPattern;      // "*.txt"
};

struct FileDialogRequest {
    BOOL bOpenFileDialog;  // FALSE: a save dialog
    DWORD dwFlags;         // OFN_ flags
    CString strTitle;      // empty: the standard title
    CString strInitialDir;
    CString strFileName;  // initial name
    CString strDefExt;    // without the dot
    std::vector<FileFilter> filters;
    int nFilterIndex;  // 1-based
    HWND hWndOwner;
    BOOL bVistaStyle;
};

struct FileDialogAnswer {
    CString strPath;       // as the user chose it; the default extension is added afterwards
    int nFilterIndex = 0;  // 0: unchanged
};

struct HelpRequest {
    HWND hWnd;
    CString strHelpFile;
    UINT nCommand;
    ULONG_PTR dwData;
};

class PLATFORM_API UiDriver {
public:
    UiDriver() = default;
    UiDriver(const UiDriver&) = delete;
    UiDriver& operator=(const UiDriver&) = delete;
    virtual ~UiDriver();

    // A modal dialog has been initialised and its loop is about to run.
    virtual void OnModalDialog(CDialog& dlg) = 0;
    // The dialog's loop has nothing left to process: queue the user's next
    // input (or run code) and return TRUE, or return FALSE when the user has
    // nothing more to do, after which the loop ends the dialog with IDCANCEL
    // if it is still open. The loop comes back here after the input queued
    // has been processed.
    virtual BOOL OnModalIdle(CDialog& dlg) = 0;
    // The dialog's loop has ended with nResult.
    virtual void OnModalDialogEnd(CDialog& dlg, INT_PTR nResult);
    // The dialog's loop processed a very long run of messages without ever
    // becoming idle and was ended with IDCANCEL.
    virtual void OnModalRunaway(CDialog& dlg);

    // The button pressed; it must be one the type shows (else the default).
    virtual int MessageBox(const MessageBoxRequest& request) = 0;
    // TRUE with answer filled for OK, FALSE for cancel.
    virtual BOOL FileDialog(const FileDialogRequest& request, FileDialogAnswer& answer) = 0;
    virtual void ShowHelp(const HelpRequest& request);
    // A line for the user that asks nothing: what the system finished or
    // undid on its own (an operation a crash interrupted, leftovers it
    // removed, leftovers it had to keep and where). The default drops it.
    virtual void OnNotice(const CString& strText);
};

// The current driver; never null.
PLATFORM_API UiDriver* GetUiDriver();
// Makes pDriver current (null: the null driver) and returns the previous one,
// null when that was the null driver.
PLATFORM_API UiDriver* SetUiDriver(UiDriver* pDriver);

// Makes a driver current for the lifetime of the object.
class PLATFORM_API ScopedUiDriver {
public:
    explicit ScopedUiDriver(UiDriver* pDriver);
    ScopedUiDriver(const ScopedUiDriver&) = delete;
    ScopedUiDriver& operator=(const ScopedUiDriver&) = delete;
    ~ScopedUiDriver();

private:
    UiDriver* m_pPrevious;
};

// Tells the current driver's user strText (UiDriver::OnNotice).
PLATFORM_API void Notify(const CString& strText);

// A short name of a dialog for reports: "dialog 102 \"Select range\"".
PLATFORM_API CString DescribeDialog(CDialog& dlg);

}  // namespace plat
