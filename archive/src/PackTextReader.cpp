// Pack text reading: the last step of every unpack.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "KW53crp/CKW53crpArchive.h"
#include "KW53crp/CTextPgmConv.h"
#include "KW53ini/CKW53iniOesFILEINF.h"
#include "KW53rdl/CMdlInfo.h"
#include "KW53rdl/PeltPath.h"
#include "TextPgmFileConvertInformation.h"
#include "platform/cfile.h"

namespace {

constexpr unsigned long kArabicBit = 1;
constexpr UINT kCreateFlags = CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive | CFile::typeText;

bool StartsWith(const CString& line, const char* prefix) {
    return std::strncmp(line.GetString(), prefix, std::strlen(prefix)) == 0;
}

bool IsDigit(char ch) { return std::isdigit(static_cast<unsigned char>(ch)) != 0; }

// The program file a file line names: its characters 6 to 12 must be FILE
// and three digits, closed by the field's quote. Anything else (a longer
// number, a path, a cut line) is refused, so that a pack can never restore a
// file under a cut or foreign name. Fills the base name with "P.TXT" and the
// file number.
bool ParseFileLine(const CString& fileLine, char* szName, std::size_t nameSize, int* pnFileNo) {
    const char* s = fileLine.GetString();
    if (fileLine.GetLength() < 13) return false;
    if (std::strncmp(s + 5, "FILE", 4) != 0 || !IsDigit(s[9]) || !IsDigit(s[10]) || !IsDigit(s[11])) return false;
    if (s[12] != '"') return false;
    *pnFileNo = (s[9] - '0') * 100 + (s[10] - '0') * 10 + (s[11] - '0');
    std::snprintf(szName, nameSize, "FILE%03dP.TXT", *pnFileNo);
    return true;
}

// m_szPgmFolder joined with a name; an empty text when it does not fit.
CString FolderFile(const char* folder, const char* name) {
    char path[CKW53crpArchive::kPathSize] = {};
    const std::size_t n = strnlen(folder, CKW53crpArchive::kPathSize - 1);
    std::memcpy(path, folder, n);
    path[n] = '\0';
    if (!PeltAddPath(path, name)) return CString();
    return CString(path);
}

// Writes the three opening lines of a restored program file: the C line
// rebuilt from the file number, the header line and the file line.
void WriteOpening(CStdioFile& output, int fileNo, const CString& headerLine, const CString& fileLine) {
    char cLine[32] = {};
    std::snprintf(cLine, sizeof cLine, "\"C\",\"n:P0%03d:\"\n", fileNo);
    output.WriteString(cLine);
    output.WriteString(headerLine);
    output.WriteString("\n");
    output.WriteString(fileLine);
    output.WriteString("\n");
}

// Converts the file just finished from its intermediate copy into its
// program file; the copy is deleted only when that succeeded, so a failed
// conversion leaves the IBM 864 data and the old program file as they were.
int ConvertFinishedFile(_TextPgmFile_Convert_Information* info) {
    info->pConv->StartConvProc(info->strTempPath, info->strPgmPath);
    if (!info->pConv->ConvCommFile(&info->recInfo)) return 0;
    info->pConv->EndConvProc();
    info->bConvert = 0;  // done: a later failure must not convert it again
    return 1;
}

// Closes the file being written; a failed close throws to the handler.
void CloseOutput(CStdioFile& output, CString& currentPath) {
    currentPath.Empty();
    output.Close();
}

// Writes a record line to the open output file; a line with no file to go
// to (before the first header line) is refused.
int WriteRecordLine(CStdioFile& output, const CString& currentPath, const CString& line) {
    if (currentPath.IsEmpty()) return 0;
    output.WriteString(line);
    output.WriteString("\n");
    return 1;
}

}  // namespace

int CKW53crpArchive::ConvertPackTextFileToPgmFile() {
    CStdioFile pack;
    if (!pack.Open(m_szPackFilePath, CFile::modeRead | CFile::shareExclusive | CFile::typeText)) return 0;

    CString line;
    try {
        if (!pack.ReadString(line)) {
            pack.Abort();
            return 0;
        }
    } catch (CException* e) {
        e->Delete();
        pack.Abort();
        return 0;
    }

    int result = 1;
    CTextPgmConv conv;
    try {
        CMdlInfo mdlInfo;
        CKW53iniOesFILEINF fileInf(m_szDefFilePath, 1);
        _TextPgmFile_Convert_Information info;
        info.dwConvFlags = mdlInfo.GetFileCommConv();
        info.pConv = &conv;
        info.pFileInf = &fileInf;
        info.bConvert = 0;
        conv.EnterConvProc(info.dwConvFlags, 1);

        CStdioFile output;
        CString currentPath;
        CString headerLine;
        int newFileFlag = 0;
        bool bLowerCase = false;
        try {
            while (result == 1 && pack.ReadString(line)) {
                int handled = 0;
                if (StartsWith(line, "\"H\",")) {
                    bLowerCase = false;
                    handled = ConvertPackTextFileToPgmFile_OldType(pack, output, currentPath, line);
                } else if (StartsWith(line, "\"h\",")) {
                    bLowerCase = true;
                    newFileFlag = 1;
                    handled = ConvertPackTextFileToPgmFile_NewType(pack, output, currentPath, line, headerLine,
                                                                   newFileFlag, &info);
                } else if (bLowerCase) {
                    handled = ConvertPackTextFileToPgmFile_NewType(pack, output, currentPath, line, headerLine,
                                                                   newFileFlag, &info);
                } else {
                    handled = ConvertPackTextFileToPgmFile_OldType(pack, output, currentPath, line);
                }
                if (!handled) result = 0;
            }
        } catch (CException* e) {
            e->Delete();
            result = 0;
        }

        // A converted file that was still being written when the run failed
        // is incomplete: it stays in its intermediate copy and its program
        // file keeps what it held. A finished one is converted as usual.
        bool bWritingConverted = false;
        if (!currentPath.IsEmpty()) {
            bWritingConverted = info.bConvert && currentPath == info.strPgmPath;
            currentPath.Empty();
            try {
                output.Close();
            } catch (CException* e) {
                e->Delete();
                result = 0;
            }
        }
        if (info.bConvert && (result == 1 || !bWritingConverted) && !ConvertFinishedFile(&info)) result = 0;
    } catch (CException* e) {
        e->Delete();
        result = 0;
    } catch (...) {
        result = 0;
    }

    conv.ExitConvProc();
    pack.Abort();
    return result;
}

int CKW53crpArchive::ConvertPackTextFileToPgmFile_OldType(CStdioFile& pack, CStdioFile& output, CString& currentPath,
                                                          CString& line) {
    try {
        if (!StartsWith(line, "\"H\",")) return WriteRecordLine(output, currentPath, line);

        if (!currentPath.IsEmpty()) CloseOutput(output, currentPath);

        CString fileLine;
        if (!pack.ReadString(fileLine)) return 0;
        if (fileLine == "\"F\"") return 0;
        char szName[32] = {};
        int fileNo = 0;
        if (!ParseFileLine(fileLine, szName, sizeof szName, &fileNo)) return 0;

        const CString path = FolderFile(m_szPgmFolder, szName);
        if (path.IsEmpty()) return 0;
        // The path is taken only once the file is open, so that the end of
        // the run never closes or converts a file that was not made.
        if (!output.Open(path, kCreateFlags)) return 0;
        currentPath = path;
        WriteOpening(output, fileNo, line, fileLine);
        return 1;
    } catch (CException* e) {
        e->Delete();
        return 0;
    }
}

int CKW53crpArchive::ConvertPackTextFileToPgmFile_NewType(CStdioFile& pack, CStdioFile& output, CString& currentPath,
                                                          CString& line, CString& headerLine, int& newFileFlag,
                                                          _TextPgmFile_Convert_Information* info) {
    try {
        if (!StartsWith(line, "\"h\",") && !StartsWith(line, "\"f\",")) {
            return WriteRecordLine(output, currentPath, line);
        }

        if (!currentPath.IsEmpty()) {
            CloseOutput(output, currentPath);
            if (info->bConvert && !ConvertFinishedFile(info)) return 0;
        }

        CString fileLine;
        if (newFileFlag == 1) {
            newFileFlag = 0;
            headerLine = line;
            if (!pack.ReadString(fileLine)) return 0;
        } else {
            fileLine = line;
        }
        if (fileLine == "\"f\"") return 0;
        char szName[32] = {};
        int fileNo = 0;
        if (!ParseFileLine(fileLine, szName, sizeof szName, &fileNo)) return 0;

        // The record counters are found again in each file; none may be
        // carried over from the previous one.
        info->bConvert = 0;
        info->recInfo.dataOffset = 0;
        info->recInfo.recordLength = 0;
        info->recInfo.recordNoWidth = 0;
        info->recInfo.recordCount = 0;
        if ((info->dwConvFlags & kArabicBit) && info->pFileInf->GetFileDef(fileNo, &info->recInfo)) {
            info->bConvert = info->pFileInf->CkFileCommConv(&info->recInfo) ? 1 : 0;
        }

        const CString path = FolderFile(m_szPgmFolder, szName);
        if (path.IsEmpty()) return 0;
        info->strPgmPath = path;
        CString openPath = path;
        if (info->bConvert) {
            char szTempName[32] = {};
            std::snprintf(szTempName, sizeof szTempName, "S_FILE%03dP.TXT", fileNo);
            info->strTempPath = FolderFile(m_szPgmFolder, szTempName);
            if (info->strTempPath.IsEmpty()) return 0;
            openPath = info->strTempPath;
        }
        if (!output.Open(openPath, kCreateFlags)) return 0;
        currentPath = path;
        WriteOpening(output, fileNo, headerLine, fileLine);
        return 1;
    } catch (CException* e) {
        e->Delete();
        return 0;
    }
}
