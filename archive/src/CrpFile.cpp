// CRP and CRZ files, the file-level helpers of the archive and its model
// data. A CRP file is the converter's binary data copied as it is: nothing
// here reads it except the machine ID byte.
#include <cstring>

#include "ArchiveErrors.h"
#include "CrpFileCheck.h"
#include "KW53C_Cnvw_tl/Cnvw_tl.h"
#include "KW53crp/CKW53crpArchive.h"
#include "KW53rdl/CMdlInfo.h"
#include "KW53rdl/PeltPath.h"
#include "frame/Guarded.h"
#include "platform/atomicfile.h"
#include "platform/blockwrite.h"
#include "platform/boundedcopy.h"
#include "platform/cfile.h"
#include "platform/scoped.h"
#include "platform/shellpath.h"
#include "platform/winerror.h"
#include "platform/winfile.h"

namespace {

// Copies go in blocks of 64 KiB: in 1 KiB blocks a CRP file of a large
// store took a system call per 1 KiB each way.
constexpr UINT kBlock = 64 * 1024;
constexpr LONGLONG kMacIdBlock = 256;
constexpr UINT kMacIdBlockSize = 128;
constexpr UINT kMacIdPosition = 123;
// The converter reads no larger binary data.
constexpr ULONGLONG kMaxCrpFile = 256ull * 1024 * 1024;

// A path that does not fit is refused rather than cut: a cut path names
// another file.
bool FitsPath(const char* path) { return path && strnlen(path, CKW53crpArchive::kPathSize) < CKW53crpArchive::kPathSize; }

// Reads until count bytes are in or the file ends; what was read.
UINT ReadFully(CFile& file, unsigned char* buf, UINT count) {
    UINT got = 0;
    while (got < count) {
        const UINT n = file.Read(buf + got, count - got);
        if (n == 0) break;
        got += n;
    }
    return got;
}

// Adds up to nLimit bytes of the file at pszPath (opened exclusively) to
// out, in blocks.
plat::Status CopyInto(const char* pszPath, plat::AtomicFile& out, ULONGLONG nLimit = ~0ull) {
    CFile source;
    CFileException error;
    if (!source.Open(pszPath, CFile::modeRead | CFile::shareExclusive, &error)) {
        return plat::Status::Failed(kw53crp::StepFailed(CString("cannot read ") + pszPath, &error));
    }
    plat::CFileGuard guard(source);
    // Aligned: the system copies into memory aligned as its pages fastest.
    alignas(64) unsigned char buf[kBlock];
    try {
        while (nLimit > 0) {
            const UINT n = source.Read(buf, nLimit < kBlock ? static_cast<UINT>(nLimit) : kBlock);
            if (n == 0) break;
            const DWORD dwErr = out.Write(buf, n);
            if (dwErr != ERROR_SUCCESS) {
                return plat::Status::Failed(
                    kw53crp::StepFailed(CString("cannot write ") + out.GetTargetPath().c_str(), dwErr));
            }
            nLimit -= n;
        }
    } catch (CFileException* e) {
        const CString strWhy = kw53crp::StepFailed(CString("cannot read ") + pszPath, e);
        e->Delete();
        return plat::Status::Failed(strWhy);
    }
    return {};
}

// Writes out's file in one step.
plat::Status CommitFile(plat::AtomicFile& out) {
    const DWORD dwErr = out.Commit();
    if (dwErr == ERROR_SUCCESS) return {};
    return plat::Status::Failed(kw53crp::StepFailed(CString("cannot write ") + out.GetTargetPath().c_str(), dwErr));
}

// Begins out's temporary file.
plat::Status BeginFile(plat::AtomicFile& out) {
    const DWORD dwErr = out.Begin();
    if (dwErr == ERROR_SUCCESS) return {};
    return plat::Status::Failed(kw53crp::StepFailed(CString("cannot write ") + out.GetTargetPath().c_str(), dwErr));
}

CString TooLong(const char* pszPath) { return CString("the path is too long: ") + (pszPath ? pszPath : ""); }

}  // namespace

namespace kw53crp {

CString WhyNoCrpFile(const char* pszPath) {
    const char* pszWhy = nullptr;
    switch (Cnv_CheckDataHeader(pszPath)) {
        case CNV_OK:
            return CString();
        case CNV_ERR_BIN_MAGIC:
            pszWhy = " is not a CRP file: it does not begin as the register's program data do";
            break;
        case CNV_ERR_BIN_TRUNCATED:
            pszWhy = " is not a CRP file, or one cut short: it ends before the length its header gives";
            break;
        case CNV_ERR_BIN_VERSION:
            pszWhy = " is a CRP file of a format version that cannot be read here";
            break;
        case CNV_ERR_BIN_SIZE:
            pszWhy = " is not a CRP file as it stands: it is longer than its header gives";
            break;
        case CNV_ERR_BIN_LAYOUT:
            pszWhy = " is not a CRP file: its table of program files does not fit the file";
            break;
        case CNV_ERR_BIN_MISSING: {
            // A file that cannot be opened is left to the copy, which says
            // what the system said; one that is too large is said here.
            CFileStatus status;
            if (!pszPath || !CFile::GetStatus(pszPath, status) || status.m_size <= kMaxCrpFile) return CString();
            pszWhy = " is not a CRP file: it is larger than 256 MiB, more than any register's program data";
            break;
        }
        default:
            pszWhy = " cannot be checked as a CRP file";
            break;
    }
    return CString(pszPath ? pszPath : "") + pszWhy;
}

}  // namespace kw53crp

int CKW53crpArchive::PackCrpFile(const char* crpFile, const char* indentName, int fileNo) {
    return kw53frame::Guarded(
        [&]() -> int {
            ClearError();
            if (!FitsPath(crpFile)) return Fail(TooLong(crpFile));
            plat::CopyRefusing(m_szCrpFilePath, crpFile);
            const CInMemory inMemory(*this);
            CRPMODELDATA model{};
            // Kept for the model code; packing does not depend on it.
            GetCrpModelDataFromIndentName(indentName, &model);
            plat::Status s = ConvertPgmFileToPackTextFile(fileNo, -1, -1, 0);
            if (s) s = ConvertPackTextFileToBinaryFile(nullptr);
            if (s) s = ConvertBinaryFileToCrpFile(model.mcnCode, fileNo);
            return s ? 1 : Fail(s.GetWhyText());
        },
        // The first reason stays: what threw after it only stopped the rest.
        [&](kw53frame::EStop stop) { return Fail(kw53frame::StopWords(stop)); });
}

int CKW53crpArchive::PackCrzFile(const char* crzFile, const char* indentName, int firstRecord, int lastRecord) {
    return kw53frame::Guarded(
        [&]() -> int {
            ClearError();
            if (!FitsPath(crzFile)) return Fail(TooLong(crzFile));
            plat::CopyRefusing(m_szCrpFilePath, crzFile);
            const CInMemory inMemory(*this);
            CRPMODELDATA model{};
            GetOes92ModelDataFromIndentName(indentName, &model);
            plat::Status s = ConvertPgmFileToPackTextFile(4, firstRecord, lastRecord, 1);
            if (s) s = ConvertPackTextFileToBinaryFile(nullptr);
            if (s) s = ConvertBinaryFileToCrpFile(model.mcnCode, -1);
            return s ? 1 : Fail(s.GetWhyText());
        },
        // The first reason stays: what threw after it only stopped the rest.
        [&](kw53frame::EStop stop) { return Fail(kw53frame::StopWords(stop)); });
}

int CKW53crpArchive::UnPackCrpFile(const char* crpFile) {
    return kw53frame::Guarded(
        [&]() -> int {
            ClearError();
            if (!FitsPath(crpFile)) return Fail(TooLong(crpFile));
            plat::CopyRefusing(m_szCrpFilePath, crpFile);
            // What is no CRP file at all is refused before it is copied: a huge
            // one would take long to copy only to be turned down.
            const CString strNoCrp = kw53crp::WhyNoCrpFile(crpFile);
            if (!strNoCrp.IsEmpty()) return Fail(strNoCrp);
            const CInMemory inMemory(*this);
            plat::Status s = ConvertCrpFileToBinaryFile();
            if (s) s = ConvertBinaryFileToPackTextFile();
            if (s) s = ConvertPackTextFileToPgmFile();
            return s ? 1 : Fail(s.GetWhyText());
        },
        // The first reason stays: what threw after it only stopped the rest.
        [&](kw53frame::EStop stop) { return Fail(kw53frame::StopWords(stop)); });
}

plat::Status CKW53crpArchive::ConvertBinaryFileToCrpFile(const char* /*code*/, int /*fileNo*/) {
    const bool bHeld = m_bInMemory && !m_strBinary.empty();
    if ((!bHeld && m_szBinFilePath[0] == '\0') || m_szCrpFilePath[0] == '\0') {
        return plat::Status::Failed("no binary data or no CRP file to copy");
    }
    char folder[kPathSize] = {};
    plat::CopyRefusing(folder, m_szCrpFilePath);
    // A bare file name lives in the current folder, which is there already.
    if (PathRemoveFileSpecA(folder) && folder[0] != '\0' && PeltMakeDirectoryEx(folder) != 1) {
        return plat::Status::Failed(CString("cannot make the folder ") + folder);
    }
    // The copy goes to a temporary file beside the old CRP file and is then
    // renamed over it, so a failed copy leaves the old file whole and no
    // partial one. The old file is therefore not deleted first.
    if (bHeld) {
        const DWORD dwErr = plat::WriteWholeInBlocks(m_szCrpFilePath, m_strBinary.data(), m_strBinary.size());
        std::string().swap(m_strBinary);
        if (dwErr == ERROR_SUCCESS) return {};
        return plat::Status::Failed(kw53crp::StepFailed(CString("cannot write ") + m_szCrpFilePath, dwErr));
    }
    if (!CopyFileA(m_szBinFilePath, m_szCrpFilePath, FALSE)) {
        return plat::Status::Failed(kw53crp::StepFailed(CString("cannot write ") + m_szCrpFilePath, ::GetLastError()));
    }
    return {};
}

plat::Status CKW53crpArchive::ConvertCrpFileToBinaryFile() {
    CreateBinaryFilePath(m_szBinFilePath);
    if (m_szBinFilePath[0] == '\0') return plat::Status::Failed("the temporary folder cannot be told");
    plat::AtomicFile bin(m_szBinFilePath, plat::Durability::kWorkFile);
    plat::Status s = BeginFile(bin);
    if (s) s = CopyInto(m_szCrpFilePath, bin);
    if (s) s = CommitFile(bin);
    return s;
}

int CKW53crpArchive::AppendFile(const char* targetFile, const char* sourceFile) {
    return kw53frame::Guarded(
        [&]() -> int {
            ClearError();
            if (!targetFile || !sourceFile) return Fail("no file given to append");
            // Appending never makes a target.
            CFileStatus status;
            if (!CFile::GetStatus(targetFile, status)) {
                return Fail(kw53crp::StepFailed(CString("cannot append to ") + targetFile, ERROR_FILE_NOT_FOUND));
            }
            // The old bytes and then the source go into a new file that replaces
            // the target in one step: a failure leaves the target as it was.
            plat::AtomicFile target(targetFile);
            plat::Status s = BeginFile(target);
            if (s) s = CopyInto(targetFile, target);
            if (s) s = CopyInto(sourceFile, target);
            if (s) s = CommitFile(target);
            return s ? 1 : Fail(s.GetWhyText());
        },
        // The first reason stays: what threw after it only stopped the rest.
        [&](kw53frame::EStop stop) { return Fail(kw53frame::StopWords(stop)); });
}

int CKW53crpArchive::DivFileFromTop(const char* sourceFile, unsigned int length, const char* targetFile) {
    return kw53frame::Guarded(
        [&]() -> int {
            ClearError();
            if (!sourceFile || !targetFile) return Fail("no file given to divide");
            plat::AtomicFile target(targetFile);
            plat::Status s = BeginFile(target);
            if (s) s = CopyInto(sourceFile, target, length);
            if (s) s = CommitFile(target);
            return s ? 1 : Fail(s.GetWhyText());
        },
        // The first reason stays: what threw after it only stopped the rest.
        [&](kw53frame::EStop stop) { return Fail(kw53frame::StopWords(stop)); });
}

int CKW53crpArchive::DivFileFromNext(const char* sourceFile, unsigned int /*offset*/, const char* /*targetFile*/) {
    // Only a file with a division record could be split here, and no file
    // carries one: GetIDCodeType always answers none.
    ClearError();
    if (GetIDCodeType(sourceFile) == 0) return Fail(CString(sourceFile ? sourceFile : "") + " carries no division record");
    return 0;
}

int CKW53crpArchive::GetNextMacID(const char* file, unsigned char* machineId) {
    ClearError();
    if (machineId) *machineId = 0;
    if (!file || !machineId) return Fail("no file given for its machine ID");
    CFile f;
    CFileException error;
    if (!f.Open(file, CFile::modeRead | CFile::shareExclusive, &error)) {
        return Fail(kw53crp::StepFailed(CString("cannot read ") + file, &error));
    }
    plat::CFileGuard guard(f);
    unsigned char block[kMacIdBlockSize] = {};
    UINT got = 0;
    try {
        f.Seek(kMacIdBlock, CFile::begin);
        got = ReadFully(f, block, kMacIdBlockSize);
    } catch (CFileException* e) {
        const CString strWhy = kw53crp::StepFailed(CString("cannot read ") + file, e);
        e->Delete();
        return Fail(strWhy);
    }
    if (got != kMacIdBlockSize) return Fail(CString(file) + " is too short to carry a machine ID");
    *machineId = block[kMacIdPosition];
    return 1;
}

int CKW53crpArchive::AppendDivIDRec(const char* /*file*/, unsigned char /*idCode*/) { return 1; }

unsigned long CKW53crpArchive::AnalyzeDivIDRecOffset(const char* /*file*/, unsigned char /*idCode*/) { return 0; }

unsigned long CKW53crpArchive::GetDivIDRecOffset(const char* /*file*/) { return 0; }

unsigned char CKW53crpArchive::GetIDCodeType(const char* /*file*/) { return 0; }

int CKW53crpArchive::GetCrpModelDataFromIndentName(const char* indentName, CRPMODELDATA* out) {
    Machine_Information info;
    const int result = CMdlInfo().GetMcnInfoForIndentName(1, indentName ? indentName : "", &info);
    if (result && out) CnvMcnInfoToModelDt(&info, out);
    return result;
}

int CKW53crpArchive::GetOes92ModelDataFromIndentName(const char* indentName, CRPMODELDATA* out) {
    Machine_Information info;
    const int result = CMdlInfo().GetMcnInfoForIndentName(0, indentName ? indentName : "", &info);
    if (result && out) CnvMcnInfoToModelDt(&info, out);
    return result;
}

int CKW53crpArchive::GetOesModelFromIDCode(unsigned char idCode, CRPMODELDATA* out) {
    Machine_Information info;
    const int result = CMdlInfo().GetMcnInfoForIDCode(0, idCode, &info);
    if (result && out) CnvMcnInfoToModelDt(&info, out);
    return result;
}

int CKW53crpArchive::GetOesModelFromModelNo(int modelNo, CRPMODELDATA* out) {
    Machine_Information info;
    const int result = CMdlInfo().GetMcnInfoForModelNo(0, modelNo, &info);
    if (result && out) CnvMcnInfoToModelDt(&info, out);
    return result;
}

void CKW53crpArchive::CnvMcnInfoToModelDt(Machine_Information* in, CRPMODELDATA* out) {
    if (!in || !out) return;
    std::memset(out, 0, sizeof *out);
    out->modelNo = in->modelNo;
    plat::CopyCutting(out->indentName, in->indentName);
    plat::CopyCutting(out->mcnCode, in->mcnCode);
    out->mcnValue = in->mcnValue;
    out->idCode = in->idCode;
}

CString CKW53crpArchive::CheckCrpFileHeader(const char* crpFile) {
    return kw53crp::WhyNoCrpFile(crpFile ? crpFile : "");
}
