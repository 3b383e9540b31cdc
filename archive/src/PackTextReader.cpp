// Pack text reading: the last step of every unpack.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "ArchiveErrors.h"
#include "KW53crp/CKW53crpArchive.h"
#include "KW53crp/CTextPgmConv.h"
#include "KW53ini/CKW53iniOesFILEINF.h"
#include "KW53rdl/CMdlInfo.h"
#include "KW53rdl/PeltPath.h"
#include "TextPgmFileConvertInformation.h"
#include "platform/atomicfile.h"
#include "platform/cfile.h"
#include "platform/shellpath.h"
#include "platform/wholefile.h"
#include "platform/winfile.h"

namespace {

constexpr unsigned long kArabicBit = 1;
// Larger pack texts are no register's programming data (the converter
// refuses them too).
constexpr std::size_t kMaxPackText = 256u * 1024u * 1024u;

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

void AddLine(std::string& bytes, const CString& line) {
    bytes += line.str();
    bytes += "\r\n";
}

// Begins a restored program file with its three opening lines: the C line
// rebuilt from the file number, the header line and the file line.
void BeginFile(CRestoredPgmFile& output, const CString& path, int fileNo, const CString& headerLine,
               const CString& fileLine) {
    char cLine[32] = {};
    std::snprintf(cLine, sizeof cLine, "\"C\",\"n:P0%03d:\"", fileNo);
    output.strPath = path;
    output.bytes.clear();
    AddLine(output.bytes, cLine);
    AddLine(output.bytes, headerLine);
    AddLine(output.bytes, fileLine);
}

CString AtLine(const CPackTextLines& pack, const char* pszWhat) {
    CString strWhy;
    strWhy.Format("line %d of the pack text: %s", pack.GetLineNo(), pszWhat);
    return strWhy;
}

CString FileNameOf(const CString& path) { return CString(PathFindFileNameA(path)); }

}  // namespace

bool CPackTextLines::Split(const std::string& text) {
    m_lines.clear();
    m_nNext = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find("\r\n", pos);
        if (end == std::string::npos) return false;
        m_lines.emplace_back(text, pos, end - pos);
        pos = end + 2;
    }
    return true;
}

bool CPackTextLines::Next(CString& line) {
    if (m_nNext >= m_lines.size()) return false;
    line = CString(m_lines[m_nNext++]);
    return true;
}

int CKW53crpArchive::ConvertPackTextFileToPgmFile() {
    std::string text;
    // Read exclusively: a pack text that another program writes is not taken.
    const DWORD dwErr = plat::ReadWholeFile(m_szPackFilePath, &text, kMaxPackText, 0);
    if (dwErr != ERROR_SUCCESS) {
        return Fail(kw53crp::StepFailed(CString("cannot read the pack text file ") + m_szPackFilePath, dwErr));
    }
    CPackTextLines pack;
    // A cut pack is refused before any program file is touched.
    if (!pack.Split(text)) return Fail(CString("the pack text file ") + m_szPackFilePath + " ends inside a line");
    CString line;
    if (!pack.Next(line)) return Fail(CString("the pack text file ") + m_szPackFilePath + " is empty");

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

        CRestoredPgmFile output;
        CString headerLine;
        int newFileFlag = 0;
        bool bLowerCase = false;
        while (result == 1 && pack.Next(line)) {
            int handled = 0;
            if (StartsWith(line, "\"H\",")) {
                bLowerCase = false;
                handled = ConvertPackTextFileToPgmFile_OldType(pack, output, line, &info);
            } else if (StartsWith(line, "\"h\",")) {
                bLowerCase = true;
                newFileFlag = 1;
                handled = ConvertPackTextFileToPgmFile_NewType(pack, output, line, headerLine, newFileFlag, &info);
            } else if (bLowerCase) {
                handled = ConvertPackTextFileToPgmFile_NewType(pack, output, line, headerLine, newFileFlag, &info);
            } else {
                handled = ConvertPackTextFileToPgmFile_OldType(pack, output, line, &info);
            }
            if (!handled) result = 0;
        }
        // The last file is written when the pack is done; after a failure
        // it is incomplete and its program file keeps what it held.
        if (result == 1 && !FinishRestoredFile(output, &info)) result = 0;
    } catch (CException* e) {
        e->Delete();
        result = Fail("the pack text cannot be restored");
    } catch (...) {
        result = Fail("the pack text cannot be restored");
    }

    conv.ExitConvProc();
    return result;
}

int CKW53crpArchive::FinishRestoredFile(CRestoredPgmFile& output, _TextPgmFile_Convert_Information* info) {
    if (output.strPath.IsEmpty()) return 1;
    const CString path = output.strPath;
    const std::string bytes = std::move(output.bytes);
    output.strPath.Empty();
    output.bytes.clear();
    const bool bConvert = info->bConvert != 0;
    info->bConvert = 0;  // done, whatever comes of it: it is never converted twice

    if (!bConvert) {
        const DWORD dwErr = plat::AtomicWriteFile(path, bytes.data(), bytes.size());
        if (dwErr == ERROR_SUCCESS) return 1;
        return Fail(kw53crp::StepFailed("cannot write " + FileNameOf(path), dwErr));
    }
    // The register's data go to the intermediate copy, which is converted
    // into the program file (replacing it in one step) and then removed,
    // also when the conversion fails: the old program file then stays.
    const DWORD dwErr = plat::AtomicWriteFile(info->strTempPath, bytes.data(), bytes.size());
    if (dwErr != ERROR_SUCCESS) return Fail(kw53crp::StepFailed("cannot write " + FileNameOf(info->strTempPath), dwErr));
    info->pConv->StartConvProc(info->strTempPath, info->strPgmPath);
    const int converted = info->pConv->ConvCommFile(&info->recInfo);
    info->pConv->EndConvProc();
    return converted ? 1 : Fail(info->pConv->GetLastError());
}

int CKW53crpArchive::ConvertPackTextFileToPgmFile_OldType(CPackTextLines& pack, CRestoredPgmFile& output,
                                                          CString& line, _TextPgmFile_Convert_Information* info) {
    if (!StartsWith(line, "\"H\",")) {
        // A line with no file to go to (before the first header line) is refused.
        if (output.strPath.IsEmpty()) return Fail(AtLine(pack, "a line before the first header line"));
        AddLine(output.bytes, line);
        return 1;
    }

    // A converted lower-case file may come before this one.
    if (!FinishRestoredFile(output, info)) return 0;

    CString fileLine;
    if (!pack.Next(fileLine)) return Fail(AtLine(pack, "a header line without its file line"));
    char szName[32] = {};
    int fileNo = 0;
    if (fileLine == "\"F\"" || !ParseFileLine(fileLine, szName, sizeof szName, &fileNo)) {
        return Fail(AtLine(pack, "the file line names no program file FILEnnn"));
    }
    const CString path = FolderFile(m_szPgmFolder, szName);
    if (path.IsEmpty()) return Fail(CString("the path is too long in ") + m_szPgmFolder);
    BeginFile(output, path, fileNo, line, fileLine);
    return 1;
}

int CKW53crpArchive::ConvertPackTextFileToPgmFile_NewType(CPackTextLines& pack, CRestoredPgmFile& output,
                                                          CString& line, CString& headerLine, int& newFileFlag,
                                                          _TextPgmFile_Convert_Information* info) {
    if (!StartsWith(line, "\"h\",") && !StartsWith(line, "\"f\",")) {
        if (output.strPath.IsEmpty()) return Fail(AtLine(pack, "a line before the first header line"));
        AddLine(output.bytes, line);
        return 1;
    }

    if (!FinishRestoredFile(output, info)) return 0;

    CString fileLine;
    if (newFileFlag == 1) {
        newFileFlag = 0;
        headerLine = line;
        if (!pack.Next(fileLine)) return Fail(AtLine(pack, "a header line without its file line"));
    } else {
        fileLine = line;
    }
    char szName[32] = {};
    int fileNo = 0;
    if (fileLine == "\"f\"" || !ParseFileLine(fileLine, szName, sizeof szName, &fileNo)) {
        return Fail(AtLine(pack, "the file line names no program file FILEnnn"));
    }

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
    if (path.IsEmpty()) return Fail(CString("the path is too long in ") + m_szPgmFolder);
    info->strPgmPath = path;
    if (info->bConvert) {
        char szTempName[32] = {};
        std::snprintf(szTempName, sizeof szTempName, "S_FILE%03dP.TXT", fileNo);
        info->strTempPath = FolderFile(m_szPgmFolder, szTempName);
        if (info->strTempPath.IsEmpty()) return Fail(CString("the path is too long in ") + m_szPgmFolder);
    }
    BeginFile(output, path, fileNo, headerLine, fileLine);
    return 1;
}
