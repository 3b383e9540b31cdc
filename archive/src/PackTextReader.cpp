// Pack text reading: the last step of every unpack.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "ArchiveErrors.h"
#include "KW53crp/CArchiveProgress.h"
#include "KW53crp/CKW53crpArchive.h"
#include "KW53crp/CTextPgmConv.h"
#include "KW53ini/CKW53iniOesFILEINF.h"
#include "KW53rdl/CMdlInfo.h"
#include "KW53rdl/PeltPath.h"
#include "TextPgmFileConvertInformation.h"
#include "frame/Guarded.h"
#include "platform/atomicfile.h"
#include "platform/blockwrite.h"
#include "platform/boundedcopy.h"
#include "platform/cfile.h"
#include "platform/filesystem.h"
#include "platform/shellpath.h"
#include "platform/uidriver.h"
#include "platform/wholefile.h"
#include "platform/winerror.h"
#include "platform/winfile.h"

namespace {

constexpr unsigned long kArabicBit = 1;
// Larger pack texts are no register's programming data (the converter
// refuses them too).
constexpr std::size_t kMaxPackText = 256u * 1024u * 1024u;

// A large file reports how far it is every this many records.
constexpr long long kRecordsPerReport = 10000;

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
    if (!plat::CopyRefusing(path, folder) || !PeltAddPath(path, name)) return CString();
    return CString(path);
}

void AddLine(std::string& bytes, const CString& line) {
    bytes += line.str();
    bytes += "\r\n";
}

// Begins a restored program file with its three opening lines: the C line
// rebuilt from the file number, the header line and the file line. Its
// record lines are the pack's lines that follow.
void BeginFile(CRestoredPgmFile& output, CPackTextLines& pack, const CString& path, int fileNo,
               const CString& headerLine, const CString& fileLine) {
    char cLine[32] = {};
    std::snprintf(cLine, sizeof cLine, "\"C\",\"n:P0%03d:\"", fileNo);
    output.strPath = path;
    output.head.clear();
    AddLine(output.head, cLine);
    AddLine(output.head, headerLine);
    AddLine(output.head, fileLine);
    output.pText = &pack.GetTextToConvert();
    output.nRecordsBegin = output.nRecordsEnd = pack.GetLineEnd();
    ++output.nBegun;
    output.strName = PathFindFileNameA(path);
    output.nRecords = 0;
    output.nRecordsTotal = pack.CountRecordLinesAhead();
}

// The line the pack gave last is a record line of the file being restored:
// it stays where it is in the pack text. Record lines follow their file
// line without a gap, as every other line ends the file; 0 if one did not.
int AddRecordLine(CRestoredPgmFile& output, const CPackTextLines& pack) {
    if (pack.GetLineStart() != output.nRecordsEnd) return 0;
    output.nRecordsEnd = pack.GetLineEnd();
    ++output.nRecords;
    if (output.nRecordsTotal > kRecordsPerReport && output.nRecords % kRecordsPerReport == 0) {
        CArchiveProgress::Report("unpack", output.strName, output.nRecords, output.nRecordsTotal);
    }
    return 1;
}

CString AtLine(const CPackTextLines& pack, const char* pszWhat) {
    CString strWhy;
    strWhy.Format("line %d of the pack text: %s", pack.GetLineNo(), pszWhat);
    return strWhy;
}

CString FileNameOf(const CString& path) { return CString(PathFindFileNameA(path)); }

// A restored file in one step: its opening lines, then its record lines
// straight from the pack text. Flushed, but its folder only once when the
// restore ends: one flush covers every rename.
DWORD WriteRestoredFile(const CString& path, const CRestoredPgmFile& output) {
    plat::AtomicFile file(path, plat::Durability::kStaged);
    DWORD dwErr = file.Begin();
    if (dwErr == ERROR_SUCCESS) dwErr = file.Write(output.head.data(), output.head.size());
    if (dwErr == ERROR_SUCCESS && output.pText && output.nRecordsEnd > output.nRecordsBegin) {
        dwErr = plat::WriteInBlocks(file, output.pText->data() + output.nRecordsBegin,
                                    output.nRecordsEnd - output.nRecordsBegin);
    }
    if (dwErr == ERROR_SUCCESS) dwErr = file.Commit();
    return dwErr;
}

}  // namespace

bool CPackTextLines::Split(std::string&& text) {
    m_text = std::move(text);
    m_lineEnds.clear();
    m_nNext = 0;
    m_nFileLines = 0;
    const char* const pBegin = m_text.data();
    const char* const pEnd = pBegin + m_text.size();
    const char* pLine = pBegin;
    for (const char* p = pBegin; p < pEnd;) {
        const auto* pCr = static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(pEnd - p)));
        if (!pCr || pCr + 1 >= pEnd) return false;
        p = pCr + 1;
        if (*p != '\n') continue;
        ++p;
        if (pEnd - pLine >= 4 && (std::memcmp(pLine, "\"F\",", 4) == 0 || std::memcmp(pLine, "\"f\",", 4) == 0)) {
            ++m_nFileLines;
        }
        m_lineEnds.push_back(static_cast<std::uint32_t>(p - pBegin));
        pLine = p;
    }
    return true;
}

bool CPackTextLines::NextInPlace(std::size_t* pnStart, std::size_t* pnLength) {
    if (m_nNext >= m_lineEnds.size()) return false;
    *pnStart = m_nNext == 0 ? 0 : m_lineEnds[m_nNext - 1];
    *pnLength = m_lineEnds[m_nNext] - 2 - *pnStart;
    ++m_nNext;
    return true;
}

bool CPackTextLines::Next(CString& line) {
    std::size_t nStart = 0;
    std::size_t nLength = 0;
    if (!NextInPlace(&nStart, &nLength)) return false;
    line = CString(std::string_view(m_text.data() + nStart, nLength));
    return true;
}

long long CPackTextLines::CountRecordLinesAhead() const {
    long long n = 0;
    for (std::size_t i = m_nNext; i < m_lineEnds.size(); ++i, ++n) {
        const std::size_t nStart = i == 0 ? 0 : m_lineEnds[i - 1];
        const unsigned char ch = static_cast<unsigned char>(m_text[nStart]);
        if (ch < '0' || ch > '9') break;
    }
    return n;
}

plat::Status CKW53crpArchive::ConvertPackTextFileToPgmFile() {
    if (plat::Status s = PathsTaken(); !s) return s;
    std::string text;
    // Read exclusively: a pack text that another program writes is not taken.
    // One held in memory is bounded as the file is.
    DWORD dwErr = ERROR_SUCCESS;
    if (!m_bInMemory) {
        dwErr = plat::ReadWholeFile(m_szPackFilePath, &text, kMaxPackText, 0);
    } else if (m_strPackText.size() > kMaxPackText) {
        dwErr = ERROR_FILE_TOO_LARGE;
    } else {
        text.swap(m_strPackText);
    }
    if (dwErr != ERROR_SUCCESS) {
        return plat::Status::Failed(kw53crp::StepFailed(CString("cannot read the pack text file ") + m_szPackFilePath, dwErr));
    }
    CPackTextLines pack;
    // A cut pack is refused before any program file is touched.
    if (!pack.Split(std::move(text))) {
        return plat::Status::Failed(CString("the pack text file ") + m_szPackFilePath + " ends inside a line");
    }
    CString line;
    if (!pack.Next(line)) return plat::Status::Failed(CString("the pack text file ") + m_szPackFilePath + " is empty");

    // The first reason stays: what failed after it only stopped the rest.
    plat::Status result;
    CTextPgmConv conv;
    kw53frame::Guarded(
        [&] {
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
            const int nFiles = pack.GetFileLineCount();
            int nFilesDone = 0;
            std::size_t nStart = 0;
            std::size_t nLength = 0;
            while (result.IsOk() && pack.NextInPlace(&nStart, &nLength)) {
                const std::string_view view(pack.GetText().data() + nStart, nLength);
                const bool bUpperHeader = view.starts_with("\"H\",");
                const bool bLowerHeader = view.starts_with("\"h\",");
                // A record line of the file being restored goes to it as it
                // stands, as the handlers would put it; every other line goes
                // to its handler.
                if (!bUpperHeader && !bLowerHeader && !(bLowerCase && view.starts_with("\"f\",")) &&
                    !output.strPath.IsEmpty()) {
                    if (!AddRecordLine(output, pack)) {
                        result = plat::Status::Failed(AtLine(pack, "a record line out of its file's place"));
                    }
                    continue;
                }
                line = CString(view);
                const int nBegunBefore = output.nBegun;
                const CString strNameBefore = output.strName;
                plat::Status handled;
                if (bUpperHeader) {
                    bLowerCase = false;
                    handled = ConvertPackTextFileToPgmFile_OldType(pack, output, line, &info);
                } else if (bLowerHeader) {
                    bLowerCase = true;
                    newFileFlag = 1;
                    handled = ConvertPackTextFileToPgmFile_NewType(pack, output, line, headerLine, newFileFlag, &info);
                } else if (bLowerCase) {
                    handled = ConvertPackTextFileToPgmFile_NewType(pack, output, line, headerLine, newFileFlag, &info);
                } else {
                    handled = ConvertPackTextFileToPgmFile_OldType(pack, output, line, &info);
                }
                if (!handled) result = handled;
                // A handler that began a file finished the one before it.
                if (handled && output.nBegun != nBegunBefore) {
                    if (nBegunBefore > 0) CArchiveProgress::Report("unpack", strNameBefore, ++nFilesDone, nFiles);
                    CArchiveProgress::Report("unpack", output.strName, nFilesDone, nFiles);
                }
            }
            // The last file is written when the pack is done; after a failure
            // it is incomplete and its program file keeps what it held.
            const bool bAny = !output.strPath.IsEmpty();
            if (result) result = FinishRestoredFile(output, &info);
            if (result && bAny) CArchiveProgress::Report("unpack", output.strName, ++nFilesDone, nFiles);
        },
        [&](kw53frame::EStop) {
            if (result) result = plat::Status::Failed("the pack text cannot be restored");
        });

    conv.ExitConvProc();
    // Also after a failure: the files restored before it stand.
    const DWORD dwSync = plat::CurrentFileSystem().SyncDir(m_szPgmFolder);
    if (result && dwSync != ERROR_SUCCESS) {
        result = plat::Status::Failed(kw53crp::StepFailed(CString("cannot flush the folder ") + m_szPgmFolder, dwSync));
    }
    return result;
}

plat::Status CKW53crpArchive::FinishRestoredFile(CRestoredPgmFile& output, _TextPgmFile_Convert_Information* info) {
    if (output.strPath.IsEmpty()) return {};
    if (output.nRecordsTotal > kRecordsPerReport && output.nRecords % kRecordsPerReport != 0) {
        CArchiveProgress::Report("unpack", output.strName, output.nRecords, output.nRecordsTotal);
    }
    const CString path = output.strPath;
    output.strPath.Empty();
    const bool bConvert = info->bConvert != 0;
    info->bConvert = 0;  // done, whatever comes of it: it is never converted twice

    if (!bConvert) {
        const DWORD dwErr = WriteRestoredFile(path, output);
        if (dwErr == ERROR_SUCCESS) return {};
        return plat::Status::Failed(kw53crp::StepFailed("cannot write " + FileNameOf(path), dwErr));
    }
    // The register's records are converted where they stand in the pack
    // text (the opening lines hold no record) and the file is then written
    // as an unconverted one is: when the conversion fails the old program
    // file stays. The conversion reads up to a zero, so for its length the
    // byte behind the records stands in for one.
    info->pConv->StartConvProc(CString(), info->strPgmPath);
    if (output.pText && output.nRecordsEnd > output.nRecordsBegin) {
        char* const pRecords = output.pText->data() + output.nRecordsBegin;
        const std::size_t nRecords = output.nRecordsEnd - output.nRecordsBegin;
        const char chBehind = pRecords[nRecords];
        pRecords[nRecords] = '\0';
        const int converted = info->pConv->ConvCommImage(&info->recInfo, pRecords, static_cast<int>(nRecords));
        pRecords[nRecords] = chBehind;
        if (!converted) return plat::Status::Failed(info->pConv->GetErrorText());
    }
    const DWORD dwErr = WriteRestoredFile(path, output);
    if (dwErr == ERROR_SUCCESS) return {};
    return plat::Status::Failed(kw53crp::StepFailed("cannot write " + FileNameOf(path), dwErr));
}

plat::Status CKW53crpArchive::ConvertPackTextFileToPgmFile_OldType(CPackTextLines& pack, CRestoredPgmFile& output,
                                                          CString& line, _TextPgmFile_Convert_Information* info) {
    if (!std::string_view(line.GetString()).starts_with("\"H\",")) {
        // A line with no file to go to (before the first header line) is refused.
        if (output.strPath.IsEmpty()) return plat::Status::Failed(AtLine(pack, "a line before the first header line"));
        if (AddRecordLine(output, pack)) return {};
        return plat::Status::Failed(AtLine(pack, "a record line out of its file's place"));
    }

    // A converted lower-case file may come before this one.
    if (plat::Status s = FinishRestoredFile(output, info); !s) return s;

    CString fileLine;
    if (!pack.Next(fileLine)) return plat::Status::Failed(AtLine(pack, "a header line without its file line"));
    char szName[32] = {};
    int fileNo = 0;
    if (fileLine == "\"F\"" || !ParseFileLine(fileLine, szName, sizeof szName, &fileNo)) {
        return plat::Status::Failed(AtLine(pack, "the file line names no program file FILEnnn"));
    }
    const CString path = FolderFile(m_szPgmFolder, szName);
    if (path.IsEmpty()) return plat::Status::Failed(CString("the path is too long in ") + m_szPgmFolder);
    BeginFile(output, pack, path, fileNo, line, fileLine);
    return {};
}

plat::Status CKW53crpArchive::ConvertPackTextFileToPgmFile_NewType(CPackTextLines& pack, CRestoredPgmFile& output,
                                                          CString& line, CString& headerLine, int& newFileFlag,
                                                          _TextPgmFile_Convert_Information* info) {
    const std::string_view view(line.GetString());
    if (!view.starts_with("\"h\",") && !view.starts_with("\"f\",")) {
        if (output.strPath.IsEmpty()) return plat::Status::Failed(AtLine(pack, "a line before the first header line"));
        if (AddRecordLine(output, pack)) return {};
        return plat::Status::Failed(AtLine(pack, "a record line out of its file's place"));
    }

    if (plat::Status s = FinishRestoredFile(output, info); !s) return s;

    CString fileLine;
    if (newFileFlag == 1) {
        newFileFlag = 0;
        headerLine = line;
        if (!pack.Next(fileLine)) return plat::Status::Failed(AtLine(pack, "a header line without its file line"));
    } else {
        fileLine = line;
    }
    char szName[32] = {};
    int fileNo = 0;
    if (fileLine == "\"f\"" || !ParseFileLine(fileLine, szName, sizeof szName, &fileNo)) {
        return plat::Status::Failed(AtLine(pack, "the file line names no program file FILEnnn"));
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
    if (path.IsEmpty()) return plat::Status::Failed(CString("the path is too long in ") + m_szPgmFolder);
    info->strPgmPath = path;
    BeginFile(output, pack, path, fileNo, headerLine, fileLine);
    return {};
}
