// Saving the active store's program files as a CRP file, with the save
// dialog and the overwrite question when the host names no file.
#include <string>

#include "CStoreLock.h"
#include "frame/Guarded.h"
#include "KW53CmnCls/CmnClsMessageBox.h"
#include "KW53crp/CKW53cmnCrp.h"
#include "KW53crp/CKW53crpArchive.h"
#include "frame/LibraryFrame.h"
#include "platform/filedialog.h"
#include "platform/msgbox.h"
#include "platform/shellpath.h"
#include "platform/winmsg.h"

namespace {

// Handed to the archive, which keeps it and does nothing with it.
const char kMdlCode[] = "0000";
const char kCrpExtension[] = ".crp";

int LastSeparator(const CString& path) {
    const int nSlash = path.ReverseFind('/');
    const int nBackslash = path.ReverseFind('\\');
    return nSlash > nBackslash ? nSlash : nBackslash;
}

CString FileNameOf(const CString& path) { return path.Mid(LastSeparator(path) + 1); }

// The text of a language file with its one string argument put in, without
// printf: a translated text may carry placeholders nobody passes. Only a
// text whose every '%' is "%%" or the one "%s" is filled in; any other is
// shown as it stands with the argument on a line of its own.
CString FillOneString(const CString& text, const CString& arg) {
    CString filled;
    int nStrings = 0;
    bool bPlain = true;
    const char* psz = text.GetString();
    for (int i = 0; i < text.GetLength(); ++i) {
        if (psz[i] != '%') {
            filled += psz[i];
        } else if (psz[i + 1] == '%') {
            filled += '%';
            ++i;
        } else if (psz[i + 1] == 's' && nStrings == 0) {
            filled += arg;
            ++nStrings;
            ++i;
        } else {
            bPlain = false;
            break;
        }
    }
    if (bPlain && nStrings == 1) return filled;
    return text.IsEmpty() ? arg : text + "\n" + arg;
}

// Asks whether the existing file path may be replaced; IDNO or another
// answer.
int AskOverwrite(const CString& path) {
    const CString text = FillOneString(LoadUiText("CRDS_PROMPT_OVERWRITE"), FileNameOf(path));
    return AfxMessageBox(text, MB_YESNO | MB_ICONEXCLAMATION);
}

// The path the user chooses in the save dialog, ".crp" added to a name
// without a dot; asked again while the user will not replace an existing
// file. Empty when the user cancels.
CString AskCrpFilePath() {
    for (;;) {
        CFileDialog dlg(FALSE, nullptr, nullptr, OFN_HIDEREADONLY, GetFilterCrp());
        if (dlg.DoModal() != IDOK) return CString();
        CString path = dlg.GetPathName();
        if (FileNameOf(path).Find('.') < 0) path += kCrpExtension;
        if (!PathFileExistsA(path) || AskOverwrite(path) != IDNO) return path;
    }
}

}  // namespace

int CKW53cmnCrp::SaveCrpFile(CString path) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return kw53frame::Guarded(m_strLastError, [&] {
        ClearError();
        // The store comes first: without one there is nothing to ask a file for.
        char szDef[kPathSize] = {};
        char szMainte[kPathSize] = {};
        plat::Status s = LoadActiveStore();
        if (s) s = LoadStorePaths(szDef, szMainte);
        if (!s) return Fail(s.GetWhyText());
        if (path.IsEmpty()) {
            path = AskCrpFilePath();
            if (path.IsEmpty()) return Fail("the save was cancelled");
        }
        CStoreLock lock;
        s = SetCrpFilePath(path);
        if (s) s = LockStore(lock, szMainte);
        if (!s) return Fail(s.GetWhyText());
        CKW53crpArchive archive(szDef, szMainte, 0);
        archive.SetMdlCode(kMdlCode);
        if (archive.PackCrpFile(m_szCrpFilePath, m_Model.szModelName, -1) == 1) return 1;
        return Fail(CString("cannot save ") + m_szCrpFilePath + ": " + archive.GetErrorText());
    });
}
