// CFileDialog.

#include <algorithm>
#include <cstring>

#include "platform/boundedcopy.h"
#include "platform/filedialog.h"
#include "platform/filesystem.h"
#include "platform/uidriver.h"
#include "wndimpl.h"

namespace {

// Accepts both kinds of slash and returns the later one. ReverseFind gives -1 when nothing is
// found, so callers that add 1 start at 0 and take the whole string as the name.
int LastSeparator(const CString& s) {
    return std::max(s.ReverseFind('/'), s.ReverseFind('\\'));
}

CString FileNameOf(const CString& strPath) {
    return strPath.Mid(LastSeparator(strPath) + 1);
}

// Reads description and pattern pairs from a list of zero-terminated strings that ends with an
// empty one. "Text\0*.txt\0All\0*.*\0\0" gives two filters; a null pointer gives none.
std::vector<plat::FileFilter> ParseFilter(LPCSTR psz) {
    std::vector<plat::FileFilter> filters;
    while (psz && *psz) {
        plat::FileFilter f;
        f.strDescription = psz;
        psz += std::strlen(psz) + 1;
        f.strPattern = psz;
        // If the pattern is missing, psz stays on the closing zero. The loop then ends there
        // instead of reading past the list.
        if (*psz) psz += std::strlen(psz) + 1;
        filters.push_back(f);
    }
    return filters;
}

bool IsFile(const CString& strPath) {
    plat::FileStat st;
    return plat::CurrentFileSystem().Stat(strPath.GetString(), &st) == ERROR_SUCCESS && !st.bDirectory;
}

}  // namespace

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd, DWORD /*dwSize*/, BOOL bVistaStyle)
    : m_bOpenFileDialog(bOpenFileDialog), m_bVistaStyle(bVistaStyle) {
    m_pParentWnd = pParentWnd;
    m_strDefExt = lpszDefExt ? lpszDefExt : "";
    // An initial name that does not fit is left out rather than cut: a cut
    // name offered as the answer would name another file.
    (void)plat::CopyRefusing(m_szFileName, lpszFileName);
    if (lpszFilter) {
        // The framework's '|' separators become the '\0' separators of the
        // common dialog, with the list ended by two zeros.
        m_filterBuffer = lpszFilter;
        std::replace(m_filterBuffer.begin(), m_filterBuffer.end(), '|', '\0');
        m_filterBuffer.push_back('\0');
        m_filterBuffer.push_back('\0');
    }
    m_ofn.lStructSize = sizeof(OPENFILENAME);
    m_ofn.hwndOwner = pParentWnd ? pParentWnd->m_hWnd : nullptr;
    m_ofn.lpstrFilter = lpszFilter ? m_filterBuffer.c_str() : nullptr;
    m_ofn.nFilterIndex = lpszFilter ? 1 : 0;
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = sizeof m_szFileName;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = sizeof m_szFileTitle;
    m_ofn.Flags = dwFlags | OFN_EXPLORER;
    m_ofn.lpstrDefExt = lpszDefExt ? m_strDefExt.GetString() : nullptr;
}

CFileDialog::~CFileDialog() = default;

INT_PTR CFileDialog::DoModal() {
    // What the caller may have changed in m_ofn since construction counts.
    plat::FileDialogRequest request;
    request.bOpenFileDialog = m_bOpenFileDialog;
    request.dwFlags = m_ofn.Flags;
    request.strTitle = m_ofn.lpstrTitle ? m_ofn.lpstrTitle : "";
    request.strInitialDir = m_ofn.lpstrInitialDir ? m_ofn.lpstrInitialDir : "";
    request.strFileName = m_ofn.lpstrFile ? m_ofn.lpstrFile : "";
    request.strDefExt = m_ofn.lpstrDefExt ? m_ofn.lpstrDefExt : "";
    request.filters = ParseFilter(m_ofn.lpstrFilter);
    request.nFilterIndex = static_cast<int>(m_ofn.nFilterIndex);
    request.hWndOwner = m_ofn.hwndOwner;
    request.bVistaStyle = m_bVistaStyle;

    plat::FileDialogAnswer answer;
    if (!plat::GetUiDriver()->FileDialog(request, answer) || answer.strPath.IsEmpty()) return IDCANCEL;

    CString strPath = answer.strPath;
    if (!request.strDefExt.IsEmpty() && FileNameOf(strPath).Find('.') < 0) {
        // As the open dialog does: a name without an extension is opened as
        // typed when only that file exists.
        const CString strWithExt = strPath + "." + request.strDefExt;
        if (!m_bOpenFileDialog || IsFile(strWithExt) || !IsFile(strPath)) strPath = strWithExt;
    }
    if (m_ofn.lpstrFile && m_ofn.nMaxFile > 0) {
        // As the common dialog does when its buffer is too small, a path that
        // does not fit ends the dialog without an answer; it is never cut.
        if (static_cast<DWORD>(strPath.GetLength()) >= m_ofn.nMaxFile) return IDCANCEL;
        (void)plat::CopyRefusing(m_ofn.lpstrFile, m_ofn.nMaxFile, strPath);
        CString strStored = m_ofn.lpstrFile;
        int nName = LastSeparator(strStored) + 1;
        int nDot = strStored.Mid(nName).ReverseFind('.');
        m_ofn.nFileOffset = static_cast<WORD>(nName);
        m_ofn.nFileExtension = static_cast<WORD>(nDot < 0 ? 0 : nName + nDot + 1);
        // A name longer than the title's buffer leaves the title empty: a cut
        // one would name another file (the path above stays whole).
        if (m_ofn.lpstrFileTitle && m_ofn.nMaxFileTitle > 0) {
            (void)plat::CopyRefusing(m_ofn.lpstrFileTitle, m_ofn.nMaxFileTitle, strStored.Mid(nName));
        }
    }
    if (answer.nFilterIndex > 0) m_ofn.nFilterIndex = static_cast<DWORD>(answer.nFilterIndex);
    return IDOK;
}

// Before DoModal has succeeded, this returns the initial name, if one was stored.
CString CFileDialog::GetPathName() const {
    return m_ofn.lpstrFile ? CString(m_ofn.lpstrFile) : CString();
}

CString CFileDialog::GetFileName() const {
    return FileNameOf(GetPathName());
}

CString CFileDialog::GetFileExt() const {
    CString strName = GetFileName();
    // The last dot decides: "a.tar.gz" has the extension "gz" here and the title "a.tar" in
    // GetFileTitle.
    int nDot = strName.ReverseFind('.');
    return nDot < 0 ? CString() : strName.Mid(nDot + 1);
}

CString CFileDialog::GetFileTitle() const {
    CString strName = GetFileName();
    int nDot = strName.ReverseFind('.');
    return nDot < 0 ? strName : strName.Left(nDot);
}

CString CFileDialog::GetFolderPath() const {
    CString strPath = GetPathName();
    int nSep = LastSeparator(strPath);
    // The separator itself is left out, and a bare file name gives an empty folder.
    return nSep < 0 ? CString() : strPath.Left(nSep);
}
