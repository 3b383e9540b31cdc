// The binary steps of the archive: pack text to the register's binary data
// and back through the converter, and the converter runner for the host.
#include <cstring>

#include "KW53C_Cnvw_tl/Cnvw_tl.h"
#include "KW53CmnCls/CmnClsMessageBox.h"
#include "KW53crp/CKW53crpArchive.h"
#include "KW53ini/CKW53iniOesCF.h"
#include "KW53rdl/CBasePath.h"
#include "KW53rdl/PeltPath.h"
#include "frame/LibraryFrame.h"
#include "platform/loadlib.h"
#include "platform/shellpath.h"
#include "platform/window.h"
#include "platform/winapp.h"
#include "platform/winfile.h"

namespace {

constexpr std::size_t kRequestField = 260;
constexpr int kOtherMachine = 9995;
constexpr UINT kStopIconOk = 0x10;

using PFN_InitZLINKW = int (*)(const char*, int);

// True when path fits a request field with its zero. A path that does not
// fit is refused rather than cut: a cut path names another file.
bool FitsRequest(const char* path) { return path && strnlen(path, kRequestField) < kRequestField; }

// Copies a path that FitsRequest into a zeroed request field.
void PutRequestPath(char* field, const char* path) { std::memcpy(field, path, std::strlen(path)); }

// The converter works in the folder of the binary file for the length of one
// call: the definition's AUTOPGM setting is redirected there and put back
// whatever the call gives.
class CAutoPgmRedirect {
public:
    CAutoPgmRedirect(const char* defFile, const char* binFile) : m_cf(defFile, 1), m_szSaved{} {
        m_cf.GetPath_FOLDER_AUTOPGM(m_szSaved);
        char folder[CKW53crpArchive::kPathSize] = {};
        std::memcpy(folder, binFile, strnlen(binFile, sizeof folder - 1));
        PathRemoveFileSpecA(folder);
        m_cf.SetPath_FOLDER_AUTOPGM(folder);
    }
    ~CAutoPgmRedirect() { m_cf.SetPath_FOLDER_AUTOPGM(m_szSaved); }
    CAutoPgmRedirect(const CAutoPgmRedirect&) = delete;
    CAutoPgmRedirect& operator=(const CAutoPgmRedirect&) = delete;

private:
    CKW53iniOesCF m_cf;
    char m_szSaved[kRequestField];
};

// The converter reads its settings through the application's profile file,
// so that becomes the definition file; it stays so after the call.
void UseDefinitionAsProfile(const char* defFile) {
    CWinApp* app = AfxGetApp();
    if (app) CWinApp::ReplaceName(app->m_pszProfileName, defFile);
}

void ShowConverterError(const char* key) {
    CWnd* main = AfxGetMainWnd();
    CString title;
    if (main) main->GetWindowText(title);
    CmnClsMessageBox(main ? main->GetSafeHwnd() : nullptr, LoadUiText(key), title, kStopIconOk);
}

}  // namespace

int& CKW53crpArchive::ConverterBusy() {
    static int s_bConverterBusy = 0;
    return s_bConverterBusy;
}

int CKW53crpArchive::ConvertPackTextFileToBinaryFile(const char* binFile) {
    if (binFile) {
        if (!FitsRequest(binFile)) return 0;
        std::memcpy(m_szBinFilePath, binFile, std::strlen(binFile) + 1);
    } else {
        CreateBinaryFilePath(m_szBinFilePath);
    }
    if (m_szBinFilePath[0] == '\0' || !FitsRequest(m_szBinFilePath) || !FitsRequest(m_szDefFilePath) ||
        !FitsRequest(m_szPackFilePath)) {
        return 0;
    }
    DeleteFileA(m_szBinFilePath);

    int result = 0;
    {
        CAutoPgmRedirect redirect(m_szDefFilePath, m_szBinFilePath);
        CNVTEXTTODATA request{};
        PutRequestPath(request.szDefFile, m_szDefFilePath);
        PutRequestPath(request.szPackFile, m_szPackFilePath);
        PutRequestPath(request.szBinFile, m_szBinFilePath);
        UseDefinitionAsProfile(m_szDefFilePath);
        result = Cnv_TextToData(request);
    }
    if (result != 0) return 0;
    Cnv_DeleteLogFile();
    return 1;
}

int CKW53crpArchive::ConvertBinaryFileToPackTextFile() {
    CreateTextPackFilePath(m_szPackFilePath);
    m_bUnmatchMachineType = 0;
    if (m_szPackFilePath[0] == '\0' || m_szBinFilePath[0] == '\0' || !FitsRequest(m_szPackFilePath) ||
        !FitsRequest(m_szBinFilePath) || !FitsRequest(m_szDefFilePath)) {
        return 0;
    }
    DeleteFileA(m_szPackFilePath);

    int result = 0;
    {
        CAutoPgmRedirect redirect(m_szDefFilePath, m_szBinFilePath);
        CNVDATATOTEXT request{};
        request.nMode = 5;
        PutRequestPath(request.szDefFile, m_szDefFilePath);
        PutRequestPath(request.szBinFile, m_szBinFilePath);
        PutRequestPath(request.szPackFile, m_szPackFilePath);
        UseDefinitionAsProfile(m_szDefFilePath);
        result = Cnv_DataToText(request, 0);
    }
    if (result == kOtherMachine) {
        m_bUnmatchMachineType = 1;
        return 0;
    }
    if (result != 0) return 0;
    Cnv_DeleteLogFile();
    return 1;
}

int CKW53crpArchive::PackBinFile(const char* binFile, const char* /*text*/, int fileNo) {
    // A binary path that the request cannot carry is refused before the
    // pack text is made, so nothing is written for a call that must fail.
    if (binFile && !FitsRequest(binFile)) return 0;
    if (ConvertPgmFileToPackTextFile(fileNo, -1, -1, 0) != 1) return 0;
    const int result = ConvertPackTextFileToBinaryFile(binFile);
    // The binary file is the caller's: the destructor must leave it.
    m_szBinFilePath[0] = '\0';
    return result;
}

int CKW53crpArchive::UnPackBinFile(const char* binFile, int fileNo) {
    if (!FitsRequest(binFile)) {
        m_bUnmatchMachineType = 0;
        return 0;
    }
    std::memcpy(m_szBinFilePath, binFile, std::strlen(binFile) + 1);
    const int converted = ConvertBinaryFileToPackTextFile();
    m_szBinFilePath[0] = '\0';
    if (converted != 1) return 0;

    const int result = ConvertPackTextFileToPgmFile();
    if (result == 1 && (fileNo == 4 || fileNo == -1)) return ConvertFILE004InitValue();
    return result;
}

int CKW53crpArchive::ConvertFILE004InitValue() { return 1; }

int CKW53crpArchive::CallConverterDLL(const char* request) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());

    char saved[kPathSize] = {};
    const DWORD nSaved = GetCurrentDirectoryA(sizeof saved, saved);
    if (nSaved >= sizeof saved) saved[0] = '\0';  // too long to come back to; leave the folder as it is then

    char target[KW53_PATH_BUFFER] = {};
    if (PeltGetKW53EcrDatasPath(target) != 1) {
        target[0] = '\0';
        const DWORD n = GetTempPathA(sizeof target, target);
        if (n == 0 || n >= sizeof target) target[0] = '\0';
    }
    if (target[0] != '\0' && !SetCurrentDirectoryA(target)) return 0;

    int result = 0;
    HMODULE hModule = ConverterBusy() == 1 ? nullptr : LoadLibraryA("ZLINKW.DLL");
    if (hModule == nullptr) {
        ShowConverterError("CRDS_ERR_LOADCONVDLL");
    } else {
        ConverterBusy() = 1;
        const PFN_InitZLINKW pfnInit = plat::GetProc<PFN_InitZLINKW>(hModule, "InitZLINKW");
        if (pfnInit) {
            if (pfnInit(request, 0) == 0) {
                DeleteFileA("ECR.LOG");
                result = 1;
            } else {
                ShowConverterError("CRDS_ERR_CONVPGMFILE");
            }
        }
        FreeLibrary(hModule);
        ConverterBusy() = 0;
    }

    if (saved[0] != '\0') SetCurrentDirectoryA(saved);
    return result;
}
