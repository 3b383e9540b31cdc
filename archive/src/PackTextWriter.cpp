// Pack text writing: the first step of every pack.
#include <cstdio>
#include <cstring>

#include "KW53crp/CKW53crpArchive.h"
#include "KW53crp/CTextPgmConv.h"
#include "KW53ini/CKW53iniOesCRPFILES.h"
#include "KW53ini/CKW53iniOesFILEINF.h"
#include "KW53ini/Record_Information.h"
#include "KW53rdl/CMdlInfo.h"
#include "KW53rdl/PeltPath.h"
#include "KW53txt/CKW53txtPgmFile.h"
#include "platform/cfile.h"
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

// Copies the lines of one program file from its second line on. firstRecord
// and lastRecord limit the records when bRange is set. 0 when the file
// cannot be opened or has no first line; a write error throws.
int CopyProgramFileLines(CStdioFile& pack, const char* path, bool bRange, int firstRecord, int lastRecord) {
    CStdioFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareExclusive | CFile::typeText)) return 0;
    int result = 1;
    try {
        CString line;
        if (!file.ReadString(line)) {
            result = 0;
        } else {
            for (int i = 0; file.ReadString(line); ++i) {
                bool bWrite = true;
                if (i >= 2 && bRange) {
                    const int recordNo = i - 1;
                    if (recordNo > lastRecord) break;
                    bWrite = firstRecord > 0 && lastRecord > 0 && firstRecord <= recordNo;
                }
                if (bWrite) {
                    pack.WriteString(line);
                    pack.WriteString("\n");
                }
                pack.Flush();
            }
        }
    } catch (...) {
        file.Abort();
        throw;
    }
    file.Abort();
    return result;
}

}  // namespace

int CKW53crpArchive::ConvertPgmFileToPackTextFile(int fileNo, int firstRecord, int lastRecord, int rangeMode) {
    // File 0 alone names no program file; no caller asks for it.
    if (fileNo == 0 && rangeMode != 1) return 0;

    CreateTextPackFilePath(m_szPackFilePath);
    if (m_szPackFilePath[0] == '\0') return 0;
    DeleteFileA(m_szPackFilePath);
    CStdioFile pack;
    if (!pack.Open(m_szPackFilePath, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive | CFile::typeText)) {
        return 0;
    }

    int targetFileNo = 0;
    int targetFirst = -1;
    int targetLast = -1;
    if (fileNo >= 0 && rangeMode == 1) {
        targetFileNo = fileNo;
        targetFirst = firstRecord;
        targetLast = lastRecord;
        fileNo = -1;
    }

    int result = 1;
    try {
        CKW53txtPgmFile names;
        char digits[16] = {};
        names.ConvFileNoToString(fileNo > 0 ? fileNo : kAllFilesNo, digits, 3, sizeof digits);
        char header[64] = {};
        std::snprintf(header, sizeof header, "%s%s%s\n", "\"C\",\"n:P0", digits, ":\"");
        pack.WriteString(header);
    } catch (CException* e) {
        e->Delete();
        pack.Abort();
        return 0;
    } catch (...) {
        pack.Abort();
        return 0;
    }

    CTextPgmConv conv;
    char szTempPath[kPathSize] = {};
    try {
        CKW53iniOesCRPFILES list(m_szDefFilePath, 1);
        const int count = fileNo > 0 ? 1 : list.GetValueCount();

        CKW53iniOesFILEINF fileInf(m_szDefFilePath, 1);
        CMdlInfo mdlInfo;
        const unsigned long flags = mdlInfo.GetFileCommConv();
        conv.EnterConvProc(flags, 0);
        CKW53txtPgmFile names;

        for (int index = 0; index < count && result == 1; ++index) {
            int no = fileNo;
            if (fileNo < 0 && !list.GetValueFromIndex(index, &no)) {
                result = 0;
                break;
            }
            // A file line carries three digits; a larger number could not be
            // restored under its own name.
            if (no < 0 || no > kMaxFileNo) {
                result = 0;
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
                result = 0;
                break;
            }

            const char* pszCopy = szPgmPath;
            if (bConvert) {
                char szTempName[32] = {};
                std::snprintf(szTempName, sizeof szTempName, "S_FILE%03dP.TXT", no);
                if (!JoinPath(szTempPath, m_szPgmFolder, szTempName)) {
                    szTempPath[0] = '\0';
                    result = 0;
                    break;
                }
                conv.StartConvProc(szPgmPath, szTempPath);
                if (!conv.ConvCommFile(&recInfo)) {
                    result = 0;
                    break;
                }
                pszCopy = szTempPath;
            }

            try {
                if (!CopyProgramFileLines(pack, pszCopy, bRange, targetFirst, targetLast)) result = 0;
            } catch (CException* e) {
                e->Delete();
                result = 0;
            }
            if (bConvert) {
                conv.EndConvProc();
                szTempPath[0] = '\0';
            }
        }
    } catch (CException* e) {
        e->Delete();
        result = 0;
    } catch (...) {
        result = 0;
    }

    try {
        pack.Close();
    } catch (CException* e) {
        e->Delete();
        result = 0;
    }
    // A conversion that stopped the loop may have left its copy behind.
    if (szTempPath[0] != '\0') conv.EndConvProc();
    conv.ExitConvProc();
    return result;
}
