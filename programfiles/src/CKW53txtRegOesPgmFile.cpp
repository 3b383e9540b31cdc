#include "KW53txt/CKW53txtRegOesPgmFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "SafeName.h"
#include "KW53brc/CKW53edbStore.h"
#include "KW53rdl/CBasePath.h"
#include "KW53rdl/PeltPath.h"
#include "platform/boundedcopy.h"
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

// A file name printed into folder. An empty folder (one that could not be
// built) gives an empty path too: the name alone would be a path at the
// file system's root.
template <class... Args>
bool PrintInFolder(char* buf, const char* folder, const char* format, Args... args) {
    if (folder[0] == '\0') {
        buf[0] = '\0';
        return false;
    }
    return PrintPath(buf, format, folder, args...);
}

// A folder name from the base services that may be joined below a root.
bool IsComponent(const char* name) {
    return name[0] != '\0' && kw53txt::IsSafeFolderName(name);
}

// Only a whole path goes to the caller; a refused one comes back empty.
int GiveWhole(char* path, const char (&whole)[kPath], bool ok) {
    if (!ok) {
        path[0] = '\0';
        return 0;
    }
    (void)plat::CopyRefusing(path, kPath, whole);
    return 1;
}

}  // namespace

CKW53txtRegOesPgmFile::CKW53txtRegOesPgmFile() = default;

CKW53txtRegOesPgmFile::CKW53txtRegOesPgmFile(int storeNo) : m_nStoreNo(storeNo) {
    CKW53edbStore store;
    store.GetStoreFromStoreNo(storeNo, &m_Store);
}

// Store data root + store folder + side folder + lastComponent (none when
// null) into path. Every lookup and join is checked: a path that lost its
// last part would be another store's or side's folder, and one that lost its
// root would lie below the current directory. 0 with an empty path then.
int CKW53txtRegOesPgmFile::BuildStorePath(char* path, const char* lastComponent) {
    char whole[kPath] = {};
    char storeName[kPath] = {};
    char sideName[kPath] = {};
    CreateRegOesModelNoDirName(sideName);
    const bool ok = CBasePath().GetEcrDatasPath(whole) == 1 && whole[0] != '\0' &&
                    CBasePath().CreateStoreNoDirName(m_nStoreNo, storeName) == 1 && IsComponent(storeName) &&
                    IsComponent(sideName) && PeltAddPath(whole, storeName) == 1 &&
                    PeltAddPath(whole, sideName) == 1 && (!lastComponent || PeltAddPath(whole, lastComponent) == 1);
    return GiveWhole(path, whole, ok);
}

// Side root + model name + (AddDefDirName when lastComponent is null, else
// lastComponent), whole or refused.
int CKW53txtRegOesPgmFile::BuildModelPath(char* path, const char* lastComponent) {
    char whole[kPath] = {};
    // The model name comes from the database; one that is not a single
    // folder name must not lead out of the models' root.
    bool ok = GetRegOesPath(whole) == 1 && whole[0] != '\0' && kw53txt::IsSafeFolderName(m_Model.szModelName) &&
              PeltAddPath(whole, m_Model.szModelName) == 1;
    if (ok && lastComponent) {
        ok = PeltAddPath(whole, lastComponent) == 1;
    } else if (ok) {
        AddDefDirName(whole);  // empties the path when it does not fit
        ok = whole[0] != '\0';
    }
    return GiveWhole(path, whole, ok);
}

// A folder of the side, made when missing (always, or only when asked).
int CKW53txtRegOesPgmFile::MakeStoreFolder(char* path, const char* lastComponent, bool create) {
    if (!BuildStorePath(path, lastComponent)) return 0;
    if (create && !PathFileExistsA(path) && !PeltMakeDirectoryEx(path)) return 0;
    return 1;
}

int CKW53txtRegOesPgmFile::GetSideFolderPath(char* path, const char* lastComponent) {
    if (!HasStore()) return 0;
    return BuildStorePath(path, lastComponent);
}

int CKW53txtRegOesPgmFile::GetMaintePath(char* path, int create) {
    if (!HasStore()) return 0;
    return MakeStoreFolder(path, "MAINTE", create == 1);
}

int CKW53txtRegOesPgmFile::GetLogoPath(char* path) {
    if (!HasStore()) return 0;
    return MakeStoreFolder(path, "LOGO", true);
}

int CKW53txtRegOesPgmFile::GetXZReportPath(char* path, int /*unused*/) {
    if (!HasStore()) return 0;
    return MakeStoreFolder(path, "XZ", true);
}

int CKW53txtRegOesPgmFile::GetUserDataFilePath(char* path) {
    if (!HasStore()) return 0;
    // The file's whole path must fit before its folder is made.
    char folder[kPath] = {};
    char file[kPath] = {};
    if (!BuildStorePath(folder, nullptr)) return GiveWhole(path, file, false);
    (void)plat::CopyRefusing(file, folder);
    if (PeltAddPath(file, "USERDATA.INI") != 1) return GiveWhole(path, file, false);
    if (!PathFileExistsA(folder) && !PeltMakeDirectoryEx(folder)) {
        (void)plat::CopyRefusing(path, kPath, folder);
        return 0;
    }
    return GiveWhole(path, file, true);
}

void CKW53txtRegOesPgmFile::GetDefaultPath(char* path) {
    if (!HasStore()) return;
    BuildModelPath(path, nullptr);
}

int CKW53txtRegOesPgmFile::GetDefaultLogoPath(char* path) {
    if (!HasStore()) return 0;
    return BuildModelPath(path, "LOGO");
}

void CKW53txtRegOesPgmFile::CreatePgmFileName(int fileNo, char* buf, int withExt) {
    if (!HasStore()) return;
    PrintPath(buf, "FILE%03dP%s", fileNo, withExt == 1 ? ".TXT" : "");
}

void CKW53txtRegOesPgmFile::CreatePgmFileName(int fileNo, char* buf, int withExt, int dataExt, int withDir) {
    if (!HasStore()) return;
    const char* ext = withExt == 1 ? (dataExt == 1 ? ".DAT" : ".TXT") : "";
    if (withDir != 0) {
        PrintInFolder(buf, m_szMaintePath, "%s/FILE%03dP%s", fileNo, ext);
    } else {
        PrintPath(buf, "FILE%03dP%s", fileNo, ext);
    }
}

void CKW53txtRegOesPgmFile::CreatePgmFileName(int fileNo, char* buf, const char* /*definitionFile*/, int withExt) {
    PrintPath(buf, "FILE%03dP%s", fileNo, withExt == 1 ? ".TXT" : "");
}

int CKW53txtRegOesPgmFile::CreateMainteFullPath(int fileNo, char* path) {
    if (!HasStore()) return 0;
    if (!PrintInFolder(path, m_szMaintePath, "%s/FILE%03dP.TXT", fileNo)) return 0;
    return PathFileExistsA(path) ? 1 : 0;
}

int CKW53txtRegOesPgmFile::CreateDefaultFullPath(int fileNo, char* path) {
    if (!HasStore()) return 0;
    if (!PrintInFolder(path, m_szDefaultPath, "%s/FILE%03dP.TXT", fileNo)) return 0;
    return PathFileExistsA(path) ? 1 : 0;
}

void CKW53txtRegOesPgmFile::CreateLogoBinFileName(int logoNo, char* buf, int withExt, int withDir) {
    if (!HasStore()) return;
    if (withDir != 0 && withExt == 1) {
        PrintInFolder(buf, m_szLogoPath, "%s/FILE%04d.%03d", logoNo, logoNo);
    } else if (withDir != 0) {
        PrintInFolder(buf, m_szLogoPath, "%s/FILE%04d", logoNo);
    } else if (withExt == 1) {
        PrintPath(buf, "FILE%04d.%03d", logoNo, logoNo);
    } else {
        PrintPath(buf, "FILE%04d", logoNo);
    }
}

void CKW53txtRegOesPgmFile::CreateDefaultLogoFullPath(int logoNo, char* buf) {
    PrintInFolder(buf, m_szDefaultLogoPath, "%s/FILE%04d.%03d", logoNo, logoNo);
}

void CKW53txtRegOesPgmFile::GetQRCodeFileName(int no, char* buf) {
    if (!HasStore()) return;
    PrintInFolder(buf, m_szLogoPath, "%s/QRCode%02d.bmp", no);
}

void CKW53txtRegOesPgmFile::ConvFileNoToString(int no, char* buf, int width) {
    ConvFileNoToString(no, buf, width, static_cast<int>(kPath));
}

void CKW53txtRegOesPgmFile::ConvFileNoToString(int no, char* buf, int width, int bufSize) {
    if (!buf || bufSize <= 0) return;
    if (width < 0) width = 0;
    const int n = std::snprintf(buf, static_cast<std::size_t>(bufSize), "%0*d", width, no);
    if (n < 0 || n >= bufSize) buf[0] = '\0';
}

void CKW53txtRegOesPgmFile::ConvFieldNoToString(int no, char* buf) {
    PrintPath(buf, "%03d", no);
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
    // The number sits in the seven characters after FILE; one that runs on
    // past them is no file number of ours and is not read cut short.
    const char* digits = name + 4;
    char* end = nullptr;
    const long value = std::strtol(digits, &end, 10);
    if (end - digits > 7) return 0;
    return static_cast<int>(value);
}

int CKW53txtRegOesPgmFile::GetMachineID() {
    return m_Store.nRegModelNo;
}
