// The binary steps of the archive: pack text to the register's binary data
// and back through the converter, and the converter runner for the host.
#include <cstring>

#include "ArchiveErrors.h"
#include "KW53C_Cnvw_tl/Cnvw_tl.h"
#include "KW53CmnCls/CmnClsMessageBox.h"
#include "KW53crp/CKW53crpArchive.h"
#include "KW53rdl/CBasePath.h"
#include "KW53rdl/PeltPath.h"
#include "frame/Guarded.h"
#include "frame/LibraryFrame.h"
#include "platform/atomicfile.h"
#include "platform/boundedcopy.h"
#include "platform/loadlib.h"
#include "platform/shellpath.h"
#include "platform/wholefile.h"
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

// Copies a path that FitsRequest into a request field.
void PutRequestPath(char* field, const char* path) { plat::CopyRefusing(field, kRequestField, path); }

// The converter reads the model's own definition, and puts the log of a
// failed call beside the binary file the request names, whatever working
// folder the definition gives; a call that succeeds writes none. So the
// model's definition file is never changed or copied for a call.
constexpr int kConverterFlags = CNV_WORK_OUTPUT | CNV_LOG_BESIDE_BINARY | CNV_LOG_PROBLEMS_ONLY;

// The first problem the converter's log names, with the log's place, for a
// failed call: "FILE012(line 7): ... [9025] (log: /x/ECR.LOG)".
CString ConverterProblem(const char* pszWhat, int nResult) {
    CString strWhy;
    strWhy.Format("the converter cannot %s (result %d)", pszWhat, nResult);
    char szLog[KW53_PATH_BUFFER] = {};
    if (!Cnv_GetLogFilePath(szLog, sizeof szLog)) return strWhy;
    std::string log;
    if (plat::ReadWholeFile(szLog, &log, 1u << 20) == ERROR_SUCCESS) {
        const std::size_t nEnd = log.find("\r\n");
        const std::string first = log.substr(0, nEnd);
        if (!first.empty()) strWhy = strWhy + ": " + CString(first);
    }
    return strWhy + " (log: " + szLog + ")";
}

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

plat::Status CKW53crpArchive::ConvertPackTextFileToBinaryFile(const char* binFile) {
    return ConvertPackTextToBinary(binFile, m_bInMemory && !binFile ? EBinaryOut::kMemory : EBinaryOut::kFile);
}

plat::Status CKW53crpArchive::ConvertPackTextToBinary(const char* binFile, EBinaryOut out) {
    if (plat::Status s = PathsTaken(); !s) return s;
    // A check names a binary file only for the converter's log beside it:
    // the object does not take it as its own.
    char szCheckBin[kPathSize] = {};
    char* const pszBin = out == EBinaryOut::kNone ? szCheckBin : m_szBinFilePath;
    if (binFile) {
        if (!FitsRequest(binFile)) return plat::Status::Failed(CString("the binary file's path is too long for the converter: ") + binFile);
        plat::CopyRefusing(pszBin, kPathSize, binFile);
    } else {
        CreateBinaryFilePath(pszBin);
    }
    if (pszBin[0] == '\0') return plat::Status::Failed("the temporary folder cannot be told");
    if (!FitsRequest(pszBin) || !FitsRequest(m_szDefFilePath) || !FitsRequest(m_szPackFilePath)) {
        return plat::Status::Failed("a path is too long for the converter");
    }
    if (out == EBinaryOut::kFile) DeleteFileA(pszBin);

    CNVTEXTTODATA request{};
    request.nFlags = kConverterFlags;
    PutRequestPath(request.szDefFile, m_szDefFilePath);
    PutRequestPath(request.szPackFile, m_szPackFilePath);
    PutRequestPath(request.szBinFile, pszBin);
    UseDefinitionAsProfile(m_szDefFilePath);
    int result = 0;
    if (!m_bInMemory) {
        result = Cnv_TextToData(request);
    } else {
        if (out == EBinaryOut::kFile) request.nFlags |= CNV_WRITE_BINARY;
        m_strBinary.clear();
        result = Cnv_TextToDataInMemory(request, &m_strPackText, out == EBinaryOut::kMemory ? &m_strBinary : nullptr);
    }
    m_nLastConverterResult = result;
    if (result != 0) return plat::Status::Failed(ConverterProblem("turn the pack text into binary data", result));
    return {};
}

plat::Status CKW53crpArchive::ConvertBinaryFileToPackTextFile() {
    if (plat::Status s = PathsTaken(); !s) return s;
    CreateTextPackFilePath(m_szPackFilePath);
    m_bUnmatchMachineType = 0;
    if (m_szPackFilePath[0] == '\0' || m_szBinFilePath[0] == '\0') {
        return plat::Status::Failed("the temporary folder cannot be told");
    }
    if (!FitsRequest(m_szPackFilePath) || !FitsRequest(m_szBinFilePath) || !FitsRequest(m_szDefFilePath)) {
        return plat::Status::Failed("a path is too long for the converter");
    }
    DeleteFileA(m_szPackFilePath);

    CNVDATATOTEXT request{};
    request.nFlags = kConverterFlags;
    request.nMode = 5;
    PutRequestPath(request.szDefFile, m_szDefFilePath);
    PutRequestPath(request.szBinFile, m_szBinFilePath);
    PutRequestPath(request.szPackFile, m_szPackFilePath);
    UseDefinitionAsProfile(m_szDefFilePath);
    int result = 0;
    if (!m_bInMemory) result = Cnv_DataToText(request, 0);
    else if (!m_bBinaryHeld) result = Cnv_DataToTextInMemory(request, &m_strPackText);
    else result = Cnv_BinaryToTextInMemory(request, &m_strBinary, &m_strPackText);
    m_bBinaryHeld = false;
    m_nLastConverterResult = result;
    if (result == kOtherMachine) {
        m_bUnmatchMachineType = 1;
        return plat::Status::Failed(CString(m_szBinFilePath) + " holds the data of another machine type than the model of " +
                    m_szDefFilePath);
    }
    if (result != 0) return plat::Status::Failed(ConverterProblem("read the binary data", result));
    Cnv_DeleteLogFile();
    return {};
}

int CKW53crpArchive::PackBinFile(const char* binFile, const char* /*text*/, int fileNo) {
    return kw53frame::Guarded(
        [&]() -> int {
            ClearError();
            // A binary path that the request cannot carry is refused before the
            // pack text is made, so nothing is written for a call that must fail.
            if (binFile && !FitsRequest(binFile)) {
                return Fail(CString("the binary file's path is too long for the converter: ") + binFile);
            }
            // Through the work files, not in memory: the import that calls
            // this holds its own images of the file, and a pack text held
            // beside them would add a whole copy to its peak.
            plat::Status s = ConvertPgmFileToPackTextFile(fileNo, -1, -1, 0);
            if (s) s = ConvertPackTextFileToBinaryFile(binFile);
            // The binary file is the caller's: the destructor must leave it.
            m_szBinFilePath[0] = '\0';
            return s ? 1 : Fail(s.GetWhyText());
        },
        // The first reason stays: what threw after it only stopped the rest.
        // The binary file is the caller's also then: the destructor leaves it.
        [&](kw53frame::EStop stop) {
            m_szBinFilePath[0] = '\0';
            return Fail(kw53frame::StopWords(stop));
        });
}

int CKW53crpArchive::UnPackBinFile(const char* binFile, int fileNo) {
    return kw53frame::Guarded(
        [&]() -> int {
            ClearError();
            if (!FitsRequest(binFile)) {
                m_bUnmatchMachineType = 0;
                return Fail(CString("the binary file's path is too long for the converter: ") +
                            (binFile ? binFile : ""));
            }
            plat::CopyRefusing(m_szBinFilePath, binFile);
            const CInMemory inMemory(*this);
            const plat::Status converted = ConvertBinaryFileToPackTextFile();
            m_szBinFilePath[0] = '\0';
            if (!converted) return Fail(converted.GetWhyText());

            if (const plat::Status s = ConvertPackTextFileToPgmFile(); !s) return Fail(s.GetWhyText());
            if (fileNo == 4 || fileNo == -1) return ConvertFILE004InitValue();
            return 1;
        },
        // The first reason stays: what threw after it only stopped the rest.
        // The binary file is the caller's also then: the destructor leaves it.
        [&](kw53frame::EStop stop) {
            m_szBinFilePath[0] = '\0';
            return Fail(kw53frame::StopWords(stop));
        });
}

int CKW53crpArchive::CheckPack(int fileNo) {
    return kw53frame::Guarded(
        [&]() -> int {
            ClearError();
            const CInMemory inMemory(*this);
            plat::Status s = ConvertPgmFileToPackTextFile(fileNo, -1, -1, 0);
            if (s) s = ConvertPackTextToBinary(nullptr, EBinaryOut::kNone);
            return s ? 1 : Fail(s.GetWhyText());
        },
        // The first reason stays: what threw after it only stopped the rest.
        [&](kw53frame::EStop stop) { return Fail(kw53frame::StopWords(stop)); });
}

int CKW53crpArchive::ConvertFILE004InitValue() { return 1; }

int CKW53crpArchive::CallConverterDLL(const char* request) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return kw53frame::Guarded(
        [&]() -> int {
            ClearError();

            char saved[kPathSize] = {};
            const DWORD nSaved = GetCurrentDirectoryA(sizeof saved, saved);
            if (nSaved >= sizeof saved) saved[0] = '\0';  // too long to come back to; leave the folder as it is then

            char target[KW53_PATH_BUFFER] = {};
            if (PeltGetKW53EcrDatasPath(target) != 1) {
                target[0] = '\0';
                const DWORD n = GetTempPathA(sizeof target, target);
                if (n == 0 || n >= sizeof target) target[0] = '\0';
            }
            if (target[0] != '\0' && !SetCurrentDirectoryA(target)) {
                return Fail(kw53crp::StepFailed(CString("cannot work in ") + target, ::GetLastError()));
            }

            int result = 0;
            const bool bBusy = ConverterBusy() == 1;
            HMODULE hModule = bBusy ? nullptr : LoadLibraryA("ZLINKW.DLL");
            if (hModule == nullptr) {
                Fail(bBusy ? "the converter runner ZLINKW.DLL is already running"
                           : "the converter runner ZLINKW.DLL cannot be loaded");
                ShowConverterError("CRDS_ERR_LOADCONVDLL");
            } else {
                ConverterBusy() = 1;
                const PFN_InitZLINKW pfnInit = plat::GetProc<PFN_InitZLINKW>(hModule, "InitZLINKW");
                if (!pfnInit) {
                    Fail("the converter runner ZLINKW.DLL has no entry InitZLINKW");
                } else {
                    const int nRun = pfnInit(request, 0);
                    if (nRun == 0) {
                        DeleteFileA("ECR.LOG");
                        result = 1;
                    } else {
                        CString strWhy;
                        strWhy.Format("the converter runner failed with result %d (log: %s/ECR.LOG)", nRun,
                                      target[0] != '\0' ? target : ".");
                        Fail(strWhy);
                        ShowConverterError("CRDS_ERR_CONVPGMFILE");
                    }
                }
                FreeLibrary(hModule);
                ConverterBusy() = 0;
            }

            if (saved[0] != '\0') SetCurrentDirectoryA(saved);
            return result;
        },
        // The first reason stays: what threw after it only stopped the rest.
        [&](kw53frame::EStop stop) { return Fail(kw53frame::StopWords(stop)); });
}
