// Pack text writing: the first step of every pack.
#include <cstdio>
#include <cstring>
#include <string>

#include "ArchiveErrors.h"
#include "KW53crp/CKW53crpArchive.h"
#include "KW53crp/CTextPgmConv.h"
#include "KW53ini/CKW53iniOesCRPFILES.h"
#include "KW53ini/CKW53iniOesFILEINF.h"
#include "KW53ini/Record_Information.h"
#include "KW53rdl/CMdlInfo.h"
#include "KW53rdl/PeltPath.h"
#include "KW53txt/CKW53txtPgmFile.h"
#include "platform/cfile.h"
#include "platform/scoped.h"
#include "platform/shellpath.h"
#include "platform/wholefile.h"
#include "platform/winfile.h"

namespace {

constexpr unsigned long kArabicBit = 1;
constexpr int kAllFilesNo = 92;
constexpr int kMaxFileNo = 999;

// folder joined with name into path (kPathSize bytes); 0 when it does not fit.
int JoinPath(char* path, const char* folder, const char* name) {
    path[0] = '\0';
    const std::size_t n = strnlen(folder, CKW53crpArchive::kPathSize - 1);
    std::memcpy(path, folder, n);
    path[n] = '\0';
    return PeltAddPath(path, name);
}

// Program files larger than this are no register's programming data.
constexpr std::size_t kMaxProgramFile = 256u * 1024u * 1024u;

// Writes one line with its CR LF and flushes, as every line read is.
// Throws what the file class throws.
void WriteLine(CFile& pack, const char* pLine, std::size_t nLength) {
    std::string line(pLine, nLength);
    line += "\r\n";
    pack.Write(line.data(), static_cast<UINT>(line.size()));
    pack.Flush();
}

// Copies the lines of one program file from its second line on. firstRecord
// and lastRecord limit the records when bRange is set. The file is read
// whole and split at CR LF by hand: a Ctrl-Z or a zero byte is data like
// any other byte, and a last line without its CR LF still counts. 0 with
// *pWhy when the file cannot be read or has no first line; a write error
// throws.
int CopyProgramFileLines(CFile& pack, const char* path, bool bRange, int firstRecord, int lastRecord, CString* pWhy) {
    std::string bytes;
    const CString strName = PathFindFileNameA(path);
    // Read exclusively: a file that another program holds is not packed.
    const DWORD dwErr = plat::ReadWholeFile(path, &bytes, kMaxProgramFile, 0);
    if (dwErr != ERROR_SUCCESS) {
        *pWhy = kw53crp::StepFailed("cannot read " + strName, dwErr);
        return 0;
    }
    if (bytes.empty()) {
        *pWhy = strName + " is empty";
        return 0;
    }
    std::size_t pos = bytes.find("\r\n");
    if (pos == std::string::npos) return 1;  // one line: nothing after it
    pos += 2;
    for (int i = 0; pos < bytes.size(); ++i) {
        std::size_t end = bytes.find("\r\n", pos);
        const std::size_t next = end == std::string::npos ? bytes.size() : end + 2;
        if (end == std::string::npos) end = bytes.size();
        bool bWrite = true;
        if (i >= 2 && bRange) {
            const int recordNo = i - 1;
            if (recordNo > lastRecord) break;
            bWrite = firstRecord > 0 && lastRecord > 0 && firstRecord <= recordNo;
        }
        if (bWrite) {
            WriteLine(pack, bytes.data() + pos, end - pos);
        } else {
            pack.Flush();
        }
        pos = next;
    }
    return 1;
}

}  // namespace

int CKW53crpArchive::ConvertPgmFileToPackTextFile(int fileNo, int firstRecord, int lastRecord, int rangeMode) {
    // File 0 alone names no program file; no caller asks for it.
    if (fileNo == 0 && rangeMode != 1) return Fail("file 0 names no program file");

    CreateTextPackFilePath(m_szPackFilePath);
    if (m_szPackFilePath[0] == '\0') return Fail("the temporary folder cannot be told");
    DeleteFileA(m_szPackFilePath);
    CFile pack;
    CFileException openError;
    if (!pack.Open(m_szPackFilePath, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive, &openError)) {
        return Fail(kw53crp::StepFailed(CString("cannot write the pack text file ") + m_szPackFilePath, &openError));
    }
    plat::CFileGuard guard(pack);

    int targetFileNo = 0;
    int targetFirst = -1;
    int targetLast = -1;
    if (fileNo >= 0 && rangeMode == 1) {
        targetFileNo = fileNo;
        targetFirst = firstRecord;
        targetLast = lastRecord;
        fileNo = -1;
    }

    try {
        CKW53txtPgmFile names;
        char digits[16] = {};
        names.ConvFileNoToString(fileNo > 0 ? fileNo : kAllFilesNo, digits, 3, sizeof digits);
        char header[64] = {};
        const int n = std::snprintf(header, sizeof header, "%s%s%s\r\n", "\"C\",\"n:P0", digits, ":\"");
        pack.Write(header, static_cast<UINT>(n));
    } catch (CFileException* e) {
        const CString strWhy = kw53crp::StepFailed(CString("cannot write the pack text file ") + m_szPackFilePath, e);
        e->Delete();
        return Fail(strWhy);
    } catch (...) {
        return Fail(CString("cannot write the pack text file ") + m_szPackFilePath);
    }

    int result = 1;
    CTextPgmConv conv;
    char szTempPath[kPathSize] = {};
    try {
        CKW53iniOesCRPFILES list(m_szDefFilePath, 1);
        const int count = fileNo > 0 ? 1 : list.GetValueCount();
        if (fileNo < 0 && !list.IsLoaded()) {
            result = Fail(CString("the archive file list cannot be read: ") + list.GetErrorText());
        }

        CKW53iniOesFILEINF fileInf(m_szDefFilePath, 1);
        CMdlInfo mdlInfo;
        const unsigned long flags = mdlInfo.GetFileCommConv();
        conv.EnterConvProc(flags, 0);
        CKW53txtPgmFile names;

        for (int index = 0; index < count && result == 1; ++index) {
            int no = fileNo;
            if (fileNo < 0 && !list.GetValueFromIndex(index, &no)) {
                result = Fail(CString("the archive file list cannot be read: ") + list.GetErrorText());
                break;
            }
            // A file line carries three digits; a larger number could not be
            // restored under its own name.
            if (no < 0 || no > kMaxFileNo) {
                CString strWhy;
                strWhy.Format("file %d cannot be packed: a pack carries file numbers up to %d", no, kMaxFileNo);
                result = Fail(strWhy);
                break;
            }

            Record_Information recInfo;
            const bool bConvert =
                (flags & kArabicBit) && fileInf.GetFileDef(no, &recInfo) && fileInf.CkFileCommConv(&recInfo);
            const bool bRange = no == targetFileNo && rangeMode == 1;

            char szName[kPathSize] = {};
            names.CreatePgmFileName(no, szName, m_szDefFilePath, 1);
            char szPgmPath[kPathSize] = {};
            if (szName[0] == '\0' || !JoinPath(szPgmPath, m_szPgmFolder, szName)) {
                CString strWhy;
                strWhy.Format("no path for the program file of file %d in %s", no, m_szPgmFolder);
                result = Fail(strWhy);
                break;
            }

            const char* pszCopy = szPgmPath;
            if (bConvert) {
                char szTempName[32] = {};
                std::snprintf(szTempName, sizeof szTempName, "S_FILE%03dP.TXT", no);
                if (!JoinPath(szTempPath, m_szPgmFolder, szTempName)) {
                    szTempPath[0] = '\0';
                    result = Fail(CString("the path is too long in ") + m_szPgmFolder);
                    break;
                }
                conv.StartConvProc(szPgmPath, szTempPath);
                if (!conv.ConvCommFile(&recInfo)) {
                    result = Fail(conv.GetLastError());
                    break;
                }
                pszCopy = szTempPath;
            }

            try {
                CString strWhy;
                if (!CopyProgramFileLines(pack, pszCopy, bRange, targetFirst, targetLast, &strWhy)) {
                    result = Fail(strWhy);
                }
            } catch (CFileException* e) {
                result = Fail(kw53crp::StepFailed(CString("cannot write the pack text file ") + m_szPackFilePath, e));
                e->Delete();
            }
            if (bConvert) {
                conv.EndConvProc();
                szTempPath[0] = '\0';
            }
        }
    } catch (CException* e) {
        e->Delete();
        result = Fail("the pack text cannot be made");
    } catch (...) {
        result = Fail("the pack text cannot be made");
    }

    try {
        pack.Close();
        guard.Release();
    } catch (CFileException* e) {
        result = Fail(kw53crp::StepFailed(CString("cannot write the pack text file ") + m_szPackFilePath, e));
        e->Delete();
    }
    // A conversion that stopped the loop may have left its copy behind.
    if (szTempPath[0] != '\0') conv.EndConvProc();
    conv.ExitConvProc();
    return result;
}
