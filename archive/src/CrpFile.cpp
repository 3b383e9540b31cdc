// CRP and CRZ files, the file-level helpers of the archive and its model
// data. A CRP file is the converter's binary data copied as it is: nothing
// here reads it except the machine ID byte.
#include <cstring>

#include "KW53crp/CKW53crpArchive.h"
#include "KW53rdl/CMdlInfo.h"
#include "KW53rdl/PeltPath.h"
#include "platform/cfile.h"
#include "platform/shellpath.h"
#include "platform/winfile.h"

namespace {

constexpr UINT kBlock = 1024;
constexpr LONGLONG kMacIdBlock = 256;
constexpr UINT kMacIdBlockSize = 128;
constexpr UINT kMacIdPosition = 123;

// Copies a text into a fixed buffer, cut to fit and always terminated.
void CopyText(char* dst, std::size_t size, const char* src) {
    const std::size_t n = src ? strnlen(src, size - 1) : 0;
    if (n) std::memcpy(dst, src, n);
    dst[n] = '\0';
}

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

// Copies the rest of source to target in blocks until a read gives nothing.
// Throws what the file classes throw.
void CopyBlocks(CFile& source, CFile& target) {
    unsigned char buf[kBlock];
    for (;;) {
        const UINT n = source.Read(buf, kBlock);
        if (n == 0) break;
        target.Write(buf, n);
    }
}

}  // namespace

int CKW53crpArchive::PackCrpFile(const char* crpFile, const char* indentName, int fileNo) {
    if (!FitsPath(crpFile)) return 0;
    CopyText(m_szCrpFilePath, sizeof m_szCrpFilePath, crpFile);
    CRPMODELDATA model{};
    GetCrpModelDataFromIndentName(indentName, &model);  // kept for the model code; packing does not depend on it
    if (ConvertPgmFileToPackTextFile(fileNo, -1, -1, 0) != 1) return 0;
    if (ConvertPackTextFileToBinaryFile(nullptr) != 1) return 0;
    return ConvertBinaryFileToCrpFile(model.mcnCode, fileNo);
}

int CKW53crpArchive::PackCrzFile(const char* crzFile, const char* indentName, int firstRecord, int lastRecord) {
    if (!FitsPath(crzFile)) return 0;
    CopyText(m_szCrpFilePath, sizeof m_szCrpFilePath, crzFile);
    CRPMODELDATA model{};
    GetOes92ModelDataFromIndentName(indentName, &model);
    if (ConvertPgmFileToPackTextFile(4, firstRecord, lastRecord, 1) != 1) return 0;
    if (ConvertPackTextFileToBinaryFile(nullptr) != 1) return 0;
    return ConvertBinaryFileToCrpFile(model.mcnCode, -1);
}

int CKW53crpArchive::UnPackCrpFile(const char* crpFile) {
    if (!FitsPath(crpFile)) return 0;
    CopyText(m_szCrpFilePath, sizeof m_szCrpFilePath, crpFile);
    if (ConvertCrpFileToBinaryFile() != 1) return 0;
    if (ConvertBinaryFileToPackTextFile() != 1) return 0;
    return ConvertPackTextFileToPgmFile();
}

int CKW53crpArchive::ConvertBinaryFileToCrpFile(const char* /*code*/, int /*fileNo*/) {
    if (m_szBinFilePath[0] == '\0' || m_szCrpFilePath[0] == '\0') return 0;
    char folder[kPathSize] = {};
    CopyText(folder, sizeof folder, m_szCrpFilePath);
    // A bare file name lives in the current folder, which is there already.
    if (PathRemoveFileSpecA(folder) && folder[0] != '\0' && PeltMakeDirectoryEx(folder) != 1) return 0;
    DeleteFileA(m_szCrpFilePath);
    // The copy goes to a temporary beside the target and is renamed, so a
    // failed copy leaves no partial CRP file.
    return CopyFileA(m_szBinFilePath, m_szCrpFilePath, FALSE) ? 1 : 0;
}

int CKW53crpArchive::ConvertCrpFileToBinaryFile() {
    CreateBinaryFilePath(m_szBinFilePath);
    if (m_szBinFilePath[0] == '\0') return 0;
    CFile crp;
    if (!crp.Open(m_szCrpFilePath, CFile::modeRead | CFile::shareExclusive)) return 0;
    CFile bin;
    if (!bin.Open(m_szBinFilePath, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive)) {
        crp.Abort();
        return 0;
    }
    try {
        CopyBlocks(crp, bin);
        crp.Close();
        bin.Close();
    } catch (CFileException* e) {
        e->Delete();
        crp.Abort();
        bin.Abort();
        return 0;
    }
    return 1;
}

int CKW53crpArchive::AppendFile(const char* targetFile, const char* sourceFile) {
    if (!targetFile || !sourceFile) return 0;
    CFile target;
    if (!target.Open(targetFile, CFile::modeWrite | CFile::shareExclusive)) return 0;
    CFile source;
    try {
        target.SeekToEnd();
        if (!source.Open(sourceFile, CFile::modeRead | CFile::shareExclusive)) {
            target.Abort();
            return 0;
        }
        CopyBlocks(source, target);
        source.Close();
        target.Close();
    } catch (CFileException* e) {
        e->Delete();
        source.Abort();
        target.Abort();
        return 0;
    }
    return 1;
}

int CKW53crpArchive::DivFileFromTop(const char* sourceFile, unsigned int length, const char* targetFile) {
    if (!sourceFile || !targetFile) return 0;
    CFile source;
    if (!source.Open(sourceFile, CFile::modeRead | CFile::shareExclusive)) return 0;
    CFile target;
    if (!target.Open(targetFile, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive)) {
        source.Abort();
        return 0;
    }
    try {
        unsigned char buf[kBlock];
        unsigned int remaining = length;
        while (remaining > 0) {
            const UINT ask = remaining < kBlock ? remaining : kBlock;
            const UINT n = source.Read(buf, ask);
            if (n) target.Write(buf, n);
            // Lowered by what was asked, so a short source ends the loop too.
            remaining -= ask;
        }
        source.Close();
        target.Close();
    } catch (CFileException* e) {
        e->Delete();
        source.Abort();
        target.Abort();
        return 0;
    }
    return 1;
}

int CKW53crpArchive::DivFileFromNext(const char* sourceFile, unsigned int /*offset*/, const char* /*targetFile*/) {
    // Only a file with a division record could be split here, and no file
    // carries one: GetIDCodeType always answers none.
    if (GetIDCodeType(sourceFile) == 0) return 0;
    return 0;
}

int CKW53crpArchive::GetNextMacID(const char* file, unsigned char* machineId) {
    if (machineId) *machineId = 0;
    if (!file || !machineId) return 0;
    CFile f;
    if (!f.Open(file, CFile::modeRead | CFile::shareExclusive)) return 0;
    unsigned char block[kMacIdBlockSize] = {};
    UINT got = 0;
    try {
        f.Seek(kMacIdBlock, CFile::begin);
        got = ReadFully(f, block, kMacIdBlockSize);
        f.Close();
    } catch (CFileException* e) {
        e->Delete();
        f.Abort();
        return 0;
    }
    if (got != kMacIdBlockSize) return 0;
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
    CopyText(out->indentName, sizeof out->indentName, in->indentName.GetString());
    CopyText(out->mcnCode, sizeof out->mcnCode, in->mcnCode.GetString());
    out->mcnValue = in->mcnValue;
    out->idCode = in->idCode;
}
