// The converter's entry points: request checks, the working folder of the
// log, reading the input whole, and writing the output atomically.
#include "KW53C_Cnvw_tl/Cnvw_tl.h"

#include <cstring>
#include <mutex>
#include <new>
#include <string>

#include "BinaryImage.h"
#include "CnvLog.h"
#include "CnvModel.h"
#include "KW53ini/CKW53iniOesCF.h"
#include "PackText.h"
#include "KW53C_Cnvw_tl/CnvBinLayout.h"
#include "platform/atomicfile.h"
#include "platform/blockwrite.h"
#include "platform/boundedcopy.h"
#include "platform/filesystem.h"
#include "platform/shellpath.h"
#include "platform/wholefile.h"
#include "platform/winfile.h"

namespace {

constexpr std::size_t kPathField = 260;
// Larger inputs are no register's programming data.
constexpr DWORD kMaxInputBytes = 256u * 1024u * 1024u;

std::mutex g_mutex;
std::string g_strLastLog;  // the log of the last call, for Cnv_DeleteLogFile

// The text of a request's path field; false when no zero ends it inside the field.
bool FieldText(const char* pField, std::string& out) {
    const std::size_t n = strnlen(pField, kPathField);
    if (n >= kPathField) return false;
    out.assign(pField, n);
    return true;
}

std::string FileNameOf(const std::string& strPath) { return PathFindFileNameA(strPath.c_str()); }

// The folder the log goes to: the definition's AUTOPGM folder as it stands
// at the time of the call, else the folder of the output file.
std::string LogPath(const std::string& strDefFile, const std::string& strOutput) {
    char szFolder[kPathField] = {};
    if (!strDefFile.empty()) {
        CKW53iniOesCF cf(strDefFile.c_str(), 1);
        if (!cf.GetPath_FOLDER_AUTOPGM(szFolder) || !PathIsDirectoryA(szFolder)) szFolder[0] = '\0';
    }
    std::string strFolder = szFolder;
    if (strFolder.empty()) {
        // The request's fields fit: FieldText took them.
        char szOut[kPathField] = {};
        plat::CopyRefusing(szOut, strOutput);
        if (std::strchr(szOut, '/') || std::strchr(szOut, '\\')) {
            PathRemoveFileSpecA(szOut);
            strFolder = szOut;
        }
    }
    if (strFolder.empty()) return "ECR.LOG";
    if (strFolder.back() != '/') strFolder += '/';
    return strFolder + "ECR.LOG";
}

// The input whole, through the platform's reader: ERROR_SUCCESS, or why
// not (ERROR_FILE_TOO_LARGE past kMaxInputBytes).
DWORD ReadInput(const std::string& strPath, std::string& out) {
    return plat::ReadWholeFile(strPath.c_str(), &out, kMaxInputBytes);
}

// "cannot open the pack text file "x": no such file", or "... is too large".
std::string InputProblem(const char* pszWhat, const std::string& strPath, DWORD dwErr) {
    if (dwErr == ERROR_FILE_TOO_LARGE) return std::string("the ") + pszWhat + " is too large: " + CCnvLog::Quote(strPath, 260);
    return std::string("cannot open the ") + pszWhat + " " + CCnvLog::Quote(strPath, 260) + ": " +
           plat::DescribeError(dwErr);
}

// Whether a request's flags make its output a work file.
bool IsWorkOutput(int nFlags) { return (nFlags & CNV_WORK_OUTPUT) != 0; }

// Ends a call: the closing line, the log file, the result. The log of a
// failed call is what its caller keeps to show, so only a successful call's
// log of a work request is a work file.
int Finish(CCnvLog& log, const char* pszCall, const std::string& strLogPath, const std::string& strDone,
           bool bWorkOutput = false) {
    const int nResult = log.GetResult();
    log.Note(std::string(pszCall) + ": result " + std::to_string(nResult) +
             (nResult == CNV_OK ? " (" + strDone + ")" : std::string()));
    if (log.Write(strLogPath, bWorkOutput && nResult == CNV_OK)) g_strLastLog = strLogPath;
    return nResult;
}

int CheckPaths(CCnvLog& log, std::initializer_list<std::pair<const char*, std::string*>> fields,
               std::initializer_list<const char*> pszNames) {
    auto pName = pszNames.begin();
    for (const auto& field : fields) {
        if (!FieldText(field.first, *field.second)) {
            log.Problem(CNV_ERR_PATH_TOO_LONG, std::string("the ") + *pName + " path does not fit its 260-byte field");
        } else if (field.second->empty()) {
            log.Problem(CNV_ERR_REQUEST, std::string("the request names no ") + *pName + " file");
        }
        ++pName;
    }
    return log.GetResult();
}

// The pack text converted into binary data: from the pack text file, or
// from *pText when it is given. The data go to the binary file, or into
// *pBinary when it is given (nothing is written for an in-memory request
// without pBinary, or with it unless the flags say to write the file too).
int TextToData(const CNVTEXTTODATA& request, CCnvLog& log, std::string& strLogPath, std::string* pText = nullptr,
               std::string* pBinary = nullptr) {
    std::string strDef, strPack, strBin;
    CheckPaths(log, {{request.szDefFile, &strDef}, {request.szPackFile, &strPack}, {request.szBinFile, &strBin}},
               {"definition", "pack text", "binary"});
    strLogPath = LogPath(strDef, strBin.empty() ? strPack : strBin);
    if (log.HasProblems()) return Finish(log, "Cnv_TextToData", strLogPath, {});

    CCnvModel model;
    if (!model.Load(strDef.c_str(), log)) return Finish(log, "Cnv_TextToData", strLogPath, {});
    std::string text;
    // A text held in memory is bounded as the file would be.
    DWORD dwRead = ERROR_SUCCESS;
    if (!pText) {
        dwRead = ReadInput(strPack, text);
    } else if (pText->size() > kMaxInputBytes) {
        dwRead = ERROR_FILE_TOO_LARGE;
    } else {
        text.swap(*pText);
    }
    if (dwRead != ERROR_SUCCESS) {
        log.Problem(CNV_ERR_PACK_MISSING, InputProblem("pack text file", strPack, dwRead));
        return Finish(log, "Cnv_TextToData", strLogPath, {});
    }
    CnvPack pack;
    ReadPackText(text, FileNameOf(strPack), model.GetDefinition(), pack, log);
    // The text is done with: the peak is the records and the binary data.
    std::string().swap(text);
    if (log.HasProblems()) return Finish(log, "Cnv_TextToData", strLogPath, {});

    int nRecords = 0;
    for (const CnvFile& file : pack.files) nRecords += file.nRecordCount;
    std::string bytes = BuildBinary(pack, model.GetMachine());
    const bool bWork = IsWorkOutput(request.nFlags);
    if (!pText || (request.nFlags & CNV_WRITE_BINARY) != 0) {
        const DWORD dwWrite = plat::WriteWholeInBlocks(strBin.c_str(), bytes.data(), bytes.size(),
                                                       bWork ? plat::Durability::kWorkFile : plat::Durability::kKept);
        if (dwWrite != ERROR_SUCCESS) {
            log.Problem(CNV_ERR_OUTPUT, "cannot write the binary file " + CCnvLog::Quote(strBin, 260));
            return Finish(log, "Cnv_TextToData", strLogPath, {});
        }
    }
    if (pBinary) pBinary->swap(bytes);
    return Finish(log, "Cnv_TextToData", strLogPath,
                  std::to_string(pack.files.size()) + " files, " + std::to_string(nRecords) + " records, machine " +
                      model.GetMachine().strIndentName,
                  bWork);
}

// Reads and checks a binary file; the pack is complete when the log has no problem.
// The bytes are let go before the pack text is made from the records.
void ReadCheckedBinary(const std::string& strDef, const std::string& strBin, CCnvModel& model, CnvPack& pack,
                       CCnvLog& log) {
    if (!model.Load(strDef.c_str(), log)) return;
    std::string bytes;
    const DWORD dwRead = ReadInput(strBin, bytes);
    if (dwRead != ERROR_SUCCESS) {
        log.Problem(CNV_ERR_BIN_MISSING, InputProblem("binary file", strBin, dwRead));
        return;
    }
    ReadBinary(bytes, FileNameOf(strBin), model, pack, log);
}

// The binary file converted into pack text: into the pack text file, or
// into *pText when it is given.
int DataToText(const CNVDATATOTEXT& request, CCnvLog& log, std::string& strLogPath, std::string* pText = nullptr) {
    std::string strDef, strBin, strPack;
    CheckPaths(log, {{request.szDefFile, &strDef}, {request.szBinFile, &strBin}, {request.szPackFile, &strPack}},
               {"definition", "binary", "pack text"});
    strLogPath = LogPath(strDef, strPack.empty() ? strBin : strPack);
    if (log.HasProblems()) return Finish(log, "Cnv_DataToText", strLogPath, {});

    CCnvModel model;
    CnvPack pack;
    ReadCheckedBinary(strDef, strBin, model, pack, log);
    if (log.HasProblems()) return Finish(log, "Cnv_DataToText", strLogPath, {});
    const bool bWork = IsWorkOutput(request.nFlags);
    if (pText) {
        // Made once at its size: a text that grows moves, and each move is
        // fresh memory beside the old.
        pText->clear();
        pText->reserve(PackTextSize(pack, model.GetDefinition()));
        WritePackText(pack, model.GetDefinition(), [pText](const char* pBytes, std::size_t nCount) {
            pText->append(pBytes, nCount);
            return true;
        });
        return Finish(log, "Cnv_DataToText", strLogPath, std::to_string(pack.files.size()) + " files", bWork);
    }
    // Written a block at a time as it is made, and only complete: a
    // failure leaves no partial file, and an old one as it was.
    plat::AtomicFile out(strPack.c_str(), bWork ? plat::Durability::kWorkFile : plat::Durability::kKept);
    bool bWritten = out.Begin() == ERROR_SUCCESS;
    bWritten = bWritten && WritePackText(pack, model.GetDefinition(), [&out](const char* pBytes, std::size_t nCount) {
        return out.Write(pBytes, nCount) == ERROR_SUCCESS;
    });
    if (!bWritten || out.Commit() != ERROR_SUCCESS) {
        log.Problem(CNV_ERR_OUTPUT, "cannot write the pack text file " + CCnvLog::Quote(strPack, 260));
        return Finish(log, "Cnv_DataToText", strLogPath, {});
    }
    return Finish(log, "Cnv_DataToText", strLogPath, std::to_string(pack.files.size()) + " files", bWork);
}

// Every entry point: serialised, and nothing thrown gets out.
template <class TBody>
int Guarded(const char* pszCall, TBody body) {
    std::lock_guard<std::mutex> lock(g_mutex);
    std::string strLogPath;
    try {
        CCnvLog log;
        return body(log, strLogPath);
    } catch (...) {
        try {
            CCnvLog log;
            log.Problem(CNV_ERR_INTERNAL, std::string(pszCall) + ": out of memory or an internal fault");
            if (!strLogPath.empty()) Finish(log, pszCall, strLogPath, {});
        } catch (...) {
        }
        return CNV_ERR_INTERNAL;
    }
}

// The header of the binary file at strBin against its size, as the full
// read checks it first; CNV_OK when it holds.
int CheckHeader(const std::string& strBin) {
    plat::FileSystem& fs = plat::CurrentFileSystem();
    plat::FileId id = plat::kNoFile;
    if (fs.Open(strBin.c_str(), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, &id, nullptr) != ERROR_SUCCESS) {
        return CNV_ERR_BIN_MISSING;
    }
    unsigned char bytes[kCnvTableOffset] = {};
    std::size_t nGot = 0;
    plat::FileStat st;
    bool bRead = fs.StatFile(id, &st) == ERROR_SUCCESS;
    while (bRead && nGot < sizeof bytes) {
        std::size_t n = 0;
        bRead = fs.Read(id, bytes + nGot, sizeof bytes - nGot, &n) == ERROR_SUCCESS;
        if (n == 0) break;
        nGot += n;
    }
    fs.Close(id);
    if (!bRead) return CNV_ERR_BIN_MISSING;
    if (nGot >= sizeof kCnvBinMagic && std::memcmp(bytes, kCnvBinMagic, sizeof kCnvBinMagic) != 0) {
        return CNV_ERR_BIN_MAGIC;
    }
    if (st.nSize > kMaxInputBytes) return CNV_ERR_BIN_MISSING;
    if (nGot < sizeof bytes) return CNV_ERR_BIN_TRUNCATED;
    CNVBINHEADER header;
    std::memcpy(&header, bytes, sizeof header);
    if (header.wVersion != kCnvBinVersion) return CNV_ERR_BIN_VERSION;
    if (header.dwFileSize > st.nSize) return CNV_ERR_BIN_TRUNCATED;
    if (header.dwFileSize < st.nSize) return CNV_ERR_BIN_SIZE;
    const std::uint64_t nTableEnd =
        std::uint64_t{kCnvTableOffset} + std::uint64_t{header.dwFileCount} * sizeof(CNVFILEENTRY);
    if (header.wHeaderSize != kCnvTableOffset || header.dwTableOffset != kCnvTableOffset ||
        header.dwEntrySize != sizeof(CNVFILEENTRY) || nTableEnd > st.nSize || header.dwDataOffset != nTableEnd) {
        return CNV_ERR_BIN_LAYOUT;
    }
    return CNV_OK;
}

}  // namespace

extern "C" {

int Cnv_CheckDataHeader(const char* pszBinFile) {
    try {
        if (!pszBinFile || *pszBinFile == '\0') return CNV_ERR_REQUEST;
        return CheckHeader(pszBinFile);
    } catch (...) {
        return CNV_ERR_INTERNAL;
    }
}

int Cnv_TextToData(CNVTEXTTODATA request) {
    return Guarded("Cnv_TextToData",
                   [&](CCnvLog& log, std::string& strLogPath) { return TextToData(request, log, strLogPath); });
}

int Cnv_DataToText(CNVDATATOTEXT request, int /*nReserved*/) {
    return Guarded("Cnv_DataToText",
                   [&](CCnvLog& log, std::string& strLogPath) { return DataToText(request, log, strLogPath); });
}

int Cnv_CheckData(const char* pszDefFile, const char* pszBinFile) {
    return Guarded("Cnv_CheckData", [&](CCnvLog& log, std::string& strLogPath) {
        const std::string strDef = pszDefFile ? pszDefFile : "";
        const std::string strBin = pszBinFile ? pszBinFile : "";
        strLogPath = LogPath(strDef, strBin);
        if (strDef.empty() || strBin.empty()) {
            log.Problem(CNV_ERR_REQUEST, "the request names no definition or no binary file");
            return Finish(log, "Cnv_CheckData", strLogPath, {});
        }
        CCnvModel model;
        CnvPack pack;
        ReadCheckedBinary(strDef, strBin, model, pack, log);
        int nRecords = 0;
        for (const CnvFile& file : pack.files) nRecords += file.nRecordCount;
        return Finish(log, "Cnv_CheckData", strLogPath,
                      std::to_string(pack.files.size()) + " files, " + std::to_string(nRecords) + " records");
    });
}

int Cnv_DeleteLogFile() {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_strLastLog.empty()) return 0;
    const BOOL bGone = DeleteFileA(g_strLastLog.c_str()) || !PathFileExistsA(g_strLastLog.c_str());
    g_strLastLog.clear();
    return bGone ? 0 : 1;
}

int Cnv_GetLogFilePath(char* pszPath, int nSize) {
    if (!pszPath || nSize <= 0) return 0;
    pszPath[0] = '\0';
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_strLastLog.empty() || g_strLastLog.size() >= static_cast<std::size_t>(nSize)) return 0;
    std::memcpy(pszPath, g_strLastLog.c_str(), g_strLastLog.size() + 1);
    return 1;
}
}

int Cnv_TextToDataInMemory(CNVTEXTTODATA request, std::string* pText, std::string* pBinary) {
    if (!pText) return CNV_ERR_REQUEST;
    return Guarded("Cnv_TextToData", [&](CCnvLog& log, std::string& strLogPath) {
        return TextToData(request, log, strLogPath, pText, pBinary);
    });
}

int Cnv_DataToTextInMemory(CNVDATATOTEXT request, std::string* pText) {
    if (!pText) return CNV_ERR_REQUEST;
    return Guarded("Cnv_DataToText",
                   [&](CCnvLog& log, std::string& strLogPath) { return DataToText(request, log, strLogPath, pText); });
}
