#include "KW53txt/CKW53txtRegOesPgmFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "SafeName.h"
#include "KW53brc/CKW53edbStore.h"
#include "KW53rdl/CBasePath.h"
#include "KW53rdl/PeltPath.h"
#include "platform/shellpath.h"

namespace {

constexpr std::size_t kPath = 261;

// printf into a 261-byte caller buffer. A result that does not fit gives an
// empty text: a path cut short could name another file.
template <class... Args>
bool PrintPath(char* buf, const char* format, Args... args) {
    const int n = std::snprintf(buf, kPath, format, args...);
    if (n < 0 || static_cast<std::size_t>(n) >= kPath) {
        buf[0] = '\0';
        return false;
    }
    return true;
}

}  // namespace

CKW53txtRegOesPgmFile::CKW53txtRegOesPgmFile() = default;

CKW53txtRegOesPgmFile::CKW53txtRegOesPgmFile(int storeNo) : m_nStoreNo(storeNo) {
    CKW53edbStore store;
    store.GetStoreFromStoreNo(storeNo, &m_Store);
}

// Store folder + side folder + lastComponent (none when null) into path.
int CKW53txtRegOesPgmFile::BuildStorePath(char* path, const char* lastComponent) {
    char root[kPath] = {};
    char storeName[kPath] = {};
    char sideName[kPath] = {};
    CBasePath().GetEcrDatasPath(root);
    CBasePath().CreateStoreNoDirName(m_nStoreNo, storeName);
    CreateRegOesModelNoDirName(sideName);
    PeltAddPath(root, storeName);
    PeltAddPath(root, sideName);
    if (lastComponent) PeltAddPath(root, lastComponent);
    std::memcpy(path, root, kPath);
    return 1;
}

int CKW53txtRegOesPgmFile::GetSideFolderPath(char* path, const char* lastComponent) {
    if (!HasStore()) return 0;
    return BuildStorePath(path, lastComponent);
}

int CKW53txtRegOesPgmFile::GetMaintePath(char* path, int create) {
    if (!HasStore()) return 0;
    BuildStorePath(path, "MAINTE");
    if (create == 1 && !PathFileExistsA(path) && !PeltMakeDirectoryEx(path)) return 0;
    return 1;
}

int CKW53txtRegOesPgmFile::GetLogoPath(char* path) {
    if (!HasStore()) return 0;
    BuildStorePath(path, "LOGO");
    if (!PathFileExistsA(path) && !PeltMakeDirectoryEx(path)) return 0;
    return 1;
}

int CKW53txtRegOesPgmFile::GetXZReportPath(char* path, int /*unused*/) {
    if (!HasStore()) return 0;
    BuildStorePath(path, "XZ");
    if (!PathFileExistsA(path) && !PeltMakeDirectoryEx(path)) return 0;
    return 1;
}

int CKW53txtRegOesPgmFile::GetUserDataFilePath(char* path) {
    if (!HasStore()) return 0;
    BuildStorePath(path, nullptr);
    if (!PathFileExistsA(path) && !PeltMakeDirectoryEx(path)) return 0;
    PeltAddPath(path, "USERDATA.INI");
    return 1;
}

void CKW53txtRegOesPgmFile::GetDefaultPath(char* path) {
    if (!HasStore() || GetRegOesPath(path) != 1) return;
    // The model name comes from the database; one that is not a single
    // folder name must not lead out of the models' root.
    if (!kw53txt::IsSafeFolderName(m_Model.szModelName)) {
        path[0] = '\0';
        return;
    }
    PeltAddPath(path, m_Model.szModelName);
    AddDefDirName(path);
}

int CKW53txtRegOesPgmFile::GetDefaultLogoPath(char* path) {
    if (!HasStore()) return 0;
    if (GetRegOesPath(path) != 1) return 0;
    if (!kw53txt::IsSafeFolderName(m_Model.szModelName)) {
        path[0] = '\0';
        return 0;
    }
    PeltAddPath(path, m_Model.szModelName);
    PeltAddPath(path, "LOGO");
    return 1;
}

void CKW53txtRegOesPgmFile::CreatePgmFileName(int fileNo, char* buf, int withExt) {
    if (!HasStore()) return;
    PrintPath(buf, "FILE%03dP%s", fileNo, withExt == 1 ? ".TXT" : "");
}

void CKW53txtRegOesPgmFile::CreatePgmFileName(int fileNo, char* buf, int withExt, int dataExt, int withDir) {
    if (!HasStore()) return;
    const char* ext = withExt == 1 ? (dataExt == 1 ? ".DAT" : ".TXT") : "";
    if (withDir != 0) {
        PrintPath(buf, "%s/FILE%03dP%s", m_szMaintePath, fileNo, ext);
    } else {
        PrintPath(buf, "FILE%03dP%s", fileNo, ext);
    }
}

void CKW53txtRegOesPgmFile::CreatePgmFileName(int fileNo, char* buf, const char* /*definitionFile*/, int withExt) {
    PrintPath(buf, "FILE%03dP%s", fileNo, withExt == 1 ? ".TXT" : "");
}

int CKW53txtRegOesPgmFile::CreateMainteFullPath(int fileNo, char* path) {
    if (!HasStore()) return 0;
    if (!PrintPath(path, "%s/FILE%03dP.TXT", m_szMaintePath, fileNo)) return 0;
    return PathFileExistsA(path) ? 1 : 0;
}

int CKW53txtRegOesPgmFile::CreateDefaultFullPath(int fileNo, char* path) {
    if (!HasStore()) return 0;
    if (!PrintPath(path, "%s/FILE%03dP.TXT", m_szDefaultPath, fileNo)) return 0;
    return PathFileExistsA(path) ? 1 : 0;
}

void CKW53txtRegOesPgmFile::CreateLogoBinFileName(int logoNo, char* buf, int withExt, int withDir) {
    if (!HasStore()) return;
    char ext[16] = {};
    if (withExt == 1) std::snprintf(ext, sizeof ext, ".%03d", logoNo);
    if (withDir != 0) {
        PrintPath(buf, "%s/FILE%04d%s", m_szLogoPath, logoNo, ext);
    } else {
        PrintPath(buf, "FILE%04d%s", logoNo, ext);
    }
}

void CKW53txtRegOesPgmFile::CreateDefaultLogoFullPath(int logoNo, char* buf) {
    PrintPath(buf, "%s/FILE%04d.%03d", m_szDefaultLogoPath, logoNo, logoNo);
}

void CKW53txtRegOesPgmFile::GetQRCodeFileName(int no, char* buf) {
    if (!HasStore()) return;
    PrintPath(buf, "%s/QRCode%02d.bmp", m_szLogoPath, no);
}

void CKW53txtRegOesPgmFile::ConvFileNoToString(int no, char* buf, int width) {
    // Widths beyond the 256-byte work format make no sense; keep them sane.
    if (width < 0) width = 0;
    if (width > 64) width = 64;
    char format[256] = {};
    std::snprintf(format, sizeof format, "%s%d%s", "%0", width, "d");
    std::sprintf(buf, format, no);  // NOLINT: the caller sizes buf for the digits
}

void CKW53txtRegOesPgmFile::ConvFileNoToString(int no, char* buf, int width, int bufSize) {
    if (!buf || bufSize <= 0) return;
    if (width < 0) width = 0;
    if (width > 64) width = 64;
    std::snprintf(buf, static_cast<std::size_t>(bufSize), "%0*d", width, no);
}

void CKW53txtRegOesPgmFile::ConvFieldNoToString(int no, char* buf) {
    std::sprintf(buf, "%03d", no);  // NOLINT: the caller sizes buf for the digits
}

int CKW53txtRegOesPgmFile::ConvFileNoToInt(const char* s) {
    return s ? std::atoi(s) : 0;
}

int CKW53txtRegOesPgmFile::ConvFieldNoToInt(const char* s) {
    return ConvFileNoToInt(s);
}

int CKW53txtRegOesPgmFile::GetFileNoFromFileName(const char* path) {
    if (!path) return 0;
    const char* name = PathFindFileNameA(path);
    if (std::strlen(name) <= 4) return 0;
    char digits[8] = {};
    std::strncpy(digits, name + 4, 7);
    return std::atoi(digits);
}

int CKW53txtRegOesPgmFile::GetMachineID() {
    return m_Store.nRegModelNo;
}
