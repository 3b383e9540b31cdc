// The file operations of the location class: default program files and
// default logos into a store, and the check before one program file is read
// over another.
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "IntentFolder.h"
#include "KW53CmnCls/CmnClsMessageBox.h"
#include "KW53ini/CKW53iniRegOesFILEINF.h"
#include "KW53ini/CKW53iniRegOesPGMFILES.h"
#include "KW53rdl/PeltPath.h"
#include "KW53txt/CKW53txtRegOesPgmFile.h"
#include "frame/LibraryFrame.h"
#include "platform/boundedcopy.h"
#include "platform/cfile.h"
#include "platform/intent.h"
#include "platform/shellpath.h"
#include "platform/window.h"
#include "platform/winapp.h"
#include "platform/winfile.h"

namespace {

constexpr std::size_t kPath = 261;
constexpr UINT kWarningStyle = 0x10030;  // OK, exclamation, to the foreground

// The first line of a text file, at most 1023 characters (with its "\n"
// when that fits too); false when the file cannot be opened or read or has
// no line.
bool ReadFirstLine(const char* path, char (&line)[1024]) {
    std::memset(line, 0, sizeof line);
    CStdioFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeText)) return false;
    try {
        // ReadString fills at most its count less one and the zero.
        const bool got = file.ReadString(line, sizeof line) != nullptr;
        file.Close();
        return got;
    } catch (CFileException* e) {
        e->Delete();
        file.Abort();
        return false;
    }
}

ULONGLONG FileSize(const char* path) {
    CFileStatus status;
    return CFile::GetStatus(path, status) ? status.m_size : 0;
}

// Makes the folder a file is to go into, with its parents.
bool MakeFolderOf(const char* path) {
    char folder[kPath];
    if (!plat::CopyRefusing(folder, path)) return false;
    PathRemoveFileSpecA(folder);
    return PeltMakeDirectoryEx(folder) != 0;
}

// Copies source over target, or only where there is none (failIfExists).
// True when the target holds the copy, or, with failIfExists, when a file
// appeared there meanwhile.
bool CopyOver(const char* source, const char* target, BOOL failIfExists) {
    if (CopyFileA(source, target, failIfExists)) return true;
    return failIfExists && GetLastError() == ERROR_FILE_EXISTS;
}

// The copies of one call, made as one change: into a store's folder every
// default is staged beside its target and an intent record names them
// before any target is replaced, so that the files are all the defaults or
// all as before, also when the process is killed in the middle (the next
// holder of the store's lock finishes or undoes it). A single file, or a
// folder outside a store, is copied file by file: each copy is whole on its
// own.
class CDefaultCopies {
public:
    void Add(const char* source, const char* target) { m_files.emplace_back(source, target); }

    // True when every target holds its copy.
    bool Commit(BOOL failIfExists) const {
        if (m_files.empty()) return true;
        const std::string folder = kw53txt::IntentFolderOf(m_files.front().second.c_str());
        if (m_files.size() == 1 || folder.empty()) return CopyEach(failIfExists);
        plat::IntentChange change(folder.c_str());
        for (const auto& [source, target] : m_files) {
            if (change.ReplaceFrom(target.c_str(), source.c_str()) != ERROR_SUCCESS) return false;
        }
        return change.Commit() == ERROR_SUCCESS;
    }

private:
    bool CopyEach(BOOL failIfExists) const {
        bool all = true;
        for (const auto& [source, target] : m_files) {
            if (!CopyOver(source.c_str(), target.c_str(), failIfExists)) all = false;
        }
        return all;
    }

    std::vector<std::pair<std::string, std::string>> m_files;
};

void ShowWarning(const char* key, const CString& caption) {
    CWnd* main = AfxGetMainWnd();
    CmnClsMessageBox(main ? main->GetSafeHwnd() : nullptr, LoadUiText(key), caption, kWarningStyle);
}

}  // namespace

int CKW53txtRegOesPgmFile::CopyPgmFileDefaultToMainte(int fileNo, int overwrite) {
    if (!HasStore()) return 0;
    // Without both folders every name below would lie at the root.
    if (m_szDefaultPath[0] == '\0' || m_szMaintePath[0] == '\0') return 0;
    std::unique_ptr<CKW53iniRegOesPGMFILES> list(NewCKW53iniRegOesPGMFILES(m_Model.szModelName, m_nStoreNo));
    if (!list) return 0;
    const int count = fileNo == -1 ? list->GetValueCount() : 1;
    int result = 1;
    CDefaultCopies copies;
    for (int i = 0; i < count; ++i) {
        int n = fileNo;
        if (fileNo == -1 && !list->GetValueFromIndex(i, &n, nullptr)) {
            result = 0;
            continue;
        }
        char defaultPath[kPath] = {};
        char maintePath[kPath] = {};
        const int defaultExists = CreateDefaultFullPath(n, defaultPath);
        const int mainteExists = CreateMainteFullPath(n, maintePath);
        // A name that does not fit cannot be copied; a missing default is
        // no failure, the model just has none for that file.
        if (defaultPath[0] == '\0' || maintePath[0] == '\0') {
            result = 0;
            continue;
        }
        if (!defaultExists || (overwrite == 0 && mainteExists)) continue;
        if (!MakeFolderOf(maintePath)) {
            result = 0;
            continue;
        }
        copies.Add(defaultPath, maintePath);
    }
    // Our addition: a copy that failed is reported; with the change of all
    // files at once, it leaves every file as it was.
    if (!copies.Commit(FALSE)) result = 0;
    return result;
}

int CKW53txtRegOesPgmFile::CopyDefaultLogoToLogo(int logoNo, int overwrite) {
    if (!HasStore()) return 0;
    // The order-entry side has no logo folders: with nothing to copy between,
    // no file outside the store's folders may be touched.
    if (m_szLogoPath[0] == '\0' || m_szDefaultLogoPath[0] == '\0') return 0;
    std::unique_ptr<CKW53iniRegOesFILEINF> inf(NewCKW53iniRegOesFILEINF(m_Model.szModelName, m_nStoreNo));
    if (!inf) return 0;
    const int count = logoNo == -1 ? inf->GetLogoFilesValueCount() : 1;
    int result = 1;
    CDefaultCopies copies;
    for (int i = 0; i < count; ++i) {
        int n = logoNo;
        if (logoNo == -1 && !inf->GetLogoFilesValueFromIndex(i, &n)) {
            result = 0;
            continue;
        }
        char source[kPath] = {};
        char target[kPath] = {};
        CreateDefaultLogoFullPath(n, source);
        CreateLogoBinFileName(n, target, 1, 1);
        if (source[0] == '\0' || target[0] == '\0') {
            result = 0;
            continue;
        }
        if (!MakeFolderOf(target)) {
            result = 0;
            continue;
        }
        // As for program files: a logo the model has no default of is skipped.
        if (!PathFileExistsA(source)) continue;
        if (overwrite == 0) {
            CFileStatus status;
            if (CFile::GetStatus(target, status)) continue;
        }
        copies.Add(source, target);
    }
    if (!copies.Commit(overwrite == 0 ? TRUE : FALSE)) result = 0;
    return result;
}

int CKW53txtRegOesPgmFile::DiffPgmFile(int fileNo, char* firstPath, char* secondPath, CString caption) {
    if (!HasStore()) return 0;
    if (!firstPath || !secondPath || !PathFileExistsA(firstPath) || !PathFileExistsA(secondPath)) return 0;
    char first[1024];
    char second[1024];
    if (!ReadFirstLine(firstPath, first) || !ReadFirstLine(secondPath, second)) return 0;
    if (CString(first).CompareNoCase(second) != 0) ShowWarning("CRDS_ERR_READDATA_TYPE", caption);

    std::unique_ptr<CKW53iniRegOesFILEINF> inf(NewCKW53iniRegOesFILEINF(m_Model.szModelName, m_nStoreNo));
    if (inf && inf->IsDataFile(fileNo) == 1 && FileSize(firstPath) < FileSize(secondPath)) {
        ShowWarning("CRDS_ERR_READDATA", caption);
        return 0;
    }
    return 1;
}
