// CFileDialog: the common open and save dialogs.
//
// The dialog does no file I/O: the current UI driver is shown everything the
// dialog was given (open or save, flags, filter, default extension, initial
// folder, file name and title) and returns the chosen path or a cancel. The
// driver stands for the user and for the dialog's own checks: whether a
// file must exist (OFN_FILEMUSTEXIST) or an existing one is confirmed
// (OFN_OVERWRITEPROMPT) is the driver's to honour. When the chosen name has
// no extension and a default extension was given, ".ext" is appended, as on
// Windows. The dialog never changes the process's current directory (as if
// OFN_NOCHANGEDIR were always set); callers that save and restore it lose
// nothing.
#pragma once

#include <string>

#include "platform/cstring.h"
#include "platform/dialog.h"
#include "platform/export.h"
#include "platform/wintypes.h"

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_SHOWHELP 0x00000010
#define OFN_ENABLEHOOK 0x00000020
#define OFN_NOVALIDATE 0x00000100
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_EXTENSIONDIFFERENT 0x00000400
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000
#define OFN_NOREADONLYRETURN 0x00008000
#define OFN_EXPLORER 0x00080000
#define OFN_NODEREFERENCELINKS 0x00100000
#define OFN_ENABLESIZING 0x00800000
#define OFN_DONTADDTORECENT 0x02000000
#define OFN_FORCESHOWHIDDEN 0x10000000

struct OPENFILENAMEA {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCSTR lpstrFilter;  // pairs of description and pattern, each ended by '\0', the list by "\0\0"
    LPSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;  // 1-based
    LPSTR lpstrFile;     // initial name in, chosen path out
    DWORD nMaxFile;
    LPSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCSTR lpstrDefExt;
    LPARAM lCustData;
};
typedef OPENFILENAMEA OPENFILENAME;

class PLATFORM_API CFileDialog : public CDialog {
public:
    // lpszFilter is the framework's form: "Text (*.txt)|*.txt|All (*.*)|*.*||".
    explicit CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                         CWnd* pParentWnd = nullptr, DWORD dwSize = 0, BOOL bVistaStyle = TRUE);
    ~CFileDialog() override;

    // IDOK with the path chosen, or IDCANCEL.
    INT_PTR DoModal() override;

    // The chosen path and its parts; the file name is the part after the last
    // '/' or '\\', the extension the part of it after the last '.'.
    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    CString GetFolderPath() const;

    OPENFILENAME m_ofn{};
    BOOL m_bOpenFileDialog;
    BOOL m_bVistaStyle;

protected:
    char m_szFileName[MAX_PATH]{};
    char m_szFileTitle[64]{};
    std::string m_filterBuffer;  // the filter with '\0' separators
    CString m_strDefExt;
};
