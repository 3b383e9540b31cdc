// Pack text writing: the first step of every pack.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "ArchiveErrors.h"
#include "KW53crp/CArchiveProgress.h"
#include "KW53crp/CKW53crpArchive.h"
#include "KW53crp/CTextPgmConv.h"
#include "KW53ini/CKW53iniOesCRPFILES.h"
#include "KW53ini/CKW53iniOesFILEINF.h"
#include "KW53ini/Record_Information.h"
#include "KW53rdl/CMdlInfo.h"
#include "KW53rdl/PeltPath.h"
#include "KW53txt/CKW53txtPgmFile.h"
#include "frame/Guarded.h"
#include "platform/boundedcopy.h"
#include "platform/cfile.h"
#include "platform/scoped.h"
#include "platform/shellpath.h"
#include "platform/uidriver.h"
#include "platform/wholefile.h"
#include "platform/winfile.h"

namespace {

constexpr unsigned long kArabicBit = 1;
constexpr int kAllFilesNo = 92;
constexpr int kMaxFileNo = 999;

// folder joined with name into path (kPathSize bytes); 0 when it does not fit.
int JoinPath(char* path, const char* folder, const char* name) {
    if (!plat::CopyRefusing(path, CKW53crpArchive::kPathSize, folder)) return 0;
    return PeltAddPath(path, name);
}

// Program files larger than this are no register's programming data.
constexpr std::size_t kMaxProgramFile = 256u * 1024u * 1024u;
// A large file reports how far it is every this many records.
constexpr long long kRecordsPerReport = 10000;

// The start of the line after the one at pos: behind its CR LF, or the end
// of the bytes when the line has none. Only CR LF ends a line.
std::size_t NextLine(std::string_view bytes, std::size_t pos) {
    const char* const pBegin = bytes.data();
    const char* const pEnd = pBegin + bytes.size();
    for (const char* p = pBegin + pos; p < pEnd;) {
        const auto* pCr = static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(pEnd - p)));
        if (!pCr || pCr + 1 >= pEnd) break;
        if (pCr[1] == '\n') return static_cast<std::size_t>(pCr - pBegin) + 2;
        p = pCr + 1;
    }
    return bytes.size();
}

// The lines of one program file that go into the pack, as byte ranges of
// the file: its header and file lines, and its records (all, or those of
// the range). A line that ends with CR LF in the file is its pack line byte
// for byte, so each range is written as it stands. recordStarts holds the
// start of every kRecordsPerReport-th record, for the progress reports.
struct PACKED_LINES {
    std::size_t nHeadStart = 0;
    std::size_t nHeadEnd = 0;
    std::size_t nRecordsEnd = 0;
    long long nRecords = 0;
    std::vector<std::size_t> recordStarts;
};

// Finds the lines from the second on: line 0 from there is the header line,
// line 1 the file line, line i >= 2 record i - 1. With a range, a record
// goes in only when firstRecord and lastRecord are both above 0 and it lies
// between them; the file is not read on behind lastRecord.
PACKED_LINES FindPackedLines(std::string_view bytes, std::size_t nSecondLine, bool bRange, int firstRecord,
                             int lastRecord) {
    PACKED_LINES lines;
    lines.nHeadStart = nSecondLine;
    std::size_t pos = nSecondLine;
    for (int i = 0; i < 2 && pos < bytes.size(); ++i) pos = NextLine(bytes, pos);
    lines.nHeadEnd = pos;
    lines.nRecordsEnd = pos;
    if (bRange && (firstRecord <= 0 || lastRecord <= 0 || firstRecord > lastRecord)) return lines;
    if (bRange) {
        for (int recordNo = 1; recordNo < firstRecord && pos < bytes.size(); ++recordNo) pos = NextLine(bytes, pos);
    }
    const long long nWanted = bRange ? static_cast<long long>(lastRecord) - firstRecord + 1 : -1;
    while (pos < bytes.size() && lines.nRecords != nWanted) {
        if (lines.nRecords % kRecordsPerReport == 0) lines.recordStarts.push_back(pos);
        pos = NextLine(bytes, pos);
        ++lines.nRecords;
    }
    lines.nRecordsEnd = pos;
    return lines;
}

// Where the pack text goes: the pack text file, or the archive's memory.
class CPackSink {
public:
    CPackSink(CStdioFile* pFile, std::string* pText) : m_pFile(pFile), m_pText(pText) {}
    void Write(const char* p, std::size_t n) {
        if (m_pText) {
            m_pText->append(p, n);
        } else {
            m_pFile->Write(p, static_cast<UINT>(n));
        }
    }
    void Flush() {
        if (!m_pText) m_pFile->Flush();
    }
    std::string* GetText() const { return m_pText; }
private:
    CStdioFile* m_pFile;
    std::string* m_pText;
};

void WriteBytes(CPackSink& pack, const std::string& bytes, std::size_t nBegin, std::size_t nEnd) {
    if (nEnd > nBegin) pack.Write(bytes.data() + nBegin, nEnd - nBegin);
}

// Adds the whole file at pszPath (read exclusively: a file that another
// program holds is not packed) to the end of text, read straight into it;
// text is as it was after a failure.
DWORD AppendWholeFile(const char* pszPath, std::string& text, std::size_t nMax) {
    plat::FileSystem& fs = plat::CurrentFileSystem();
    plat::FileId id = plat::kNoFile;
    DWORD dwErr = fs.Open(pszPath, GENERIC_READ, 0, OPEN_EXISTING, &id, nullptr);
    if (dwErr != ERROR_SUCCESS) return dwErr;
    const std::size_t nBase = text.size();
    try {
        plat::FileStat st;
        std::size_t nHint = 0;
        if (fs.StatFile(id, &st) == ERROR_SUCCESS) {
            if (st.nSize > nMax) dwErr = ERROR_FILE_TOO_LARGE;
            else nHint = static_cast<std::size_t>(st.nSize);
        }
        // Room for the small files behind a large one, so that the text
        // does not move once more for them.
        if (dwErr == ERROR_SUCCESS && text.capacity() - nBase < nHint) text.reserve(nBase + nHint + nHint / 8 + 65536);
        text.resize(nBase + nHint);
        std::size_t nGot = 0;
        while (dwErr == ERROR_SUCCESS && nGot < nHint) {
            std::size_t n = 0;
            dwErr = fs.Read(id, text.data() + nBase + nGot, nHint - nGot, &n);
            if (n == 0) break;
            nGot += n;
        }
        text.resize(nBase + nGot);
        // The size is only a hint: a file that grew meanwhile is read on,
        // still bounded by nMax.
        alignas(64) char chunk[64 * 1024];
        while (dwErr == ERROR_SUCCESS) {
            std::size_t n = 0;
            dwErr = fs.Read(id, chunk, sizeof chunk, &n);
            if (dwErr != ERROR_SUCCESS || n == 0) break;
            if (n > nMax - (text.size() - nBase)) {
                dwErr = ERROR_FILE_TOO_LARGE;
                break;
            }
            text.append(chunk, n);
        }
    } catch (const std::bad_alloc&) {
        dwErr = ERROR_NOT_ENOUGH_MEMORY;
    } catch (const std::length_error&) {
        dwErr = ERROR_NOT_ENOUGH_MEMORY;
    }
    fs.Close(id);
    if (dwErr != ERROR_SUCCESS) text.resize(nBase);
    return dwErr;
}

// How far the pack of one file is, every kRecordsPerReport records of a
// large one.
void ReportPacked(const PACKED_LINES& lines, const char* pszReportName) {
    if (lines.nRecords <= kRecordsPerReport) return;
    for (std::size_t k = 0; k < lines.recordStarts.size(); ++k) {
        const bool bLast = k + 1 == lines.recordStarts.size();
        const long long nDone = bLast ? lines.nRecords : static_cast<long long>(k + 1) * kRecordsPerReport;
        CArchiveProgress::Report("pack", pszReportName, nDone, lines.nRecords);
    }
}

// The lines of one program file from its second line on, added to the pack
// text in memory as CopyProgramFileLines writes them: the file is read
// straight behind the text, converted there when pConv is given (as its
// converted copy would be), and its pack lines moved into place, so no
// second copy of it is made.
plat::Status AppendProgramFileLines(std::string& text, const char* path, const char* pszReportName, bool bRange,
                                    int firstRecord, int lastRecord, CTextPgmConv* pConv,
                                    Record_Information* pRecInfo) {
    const CString strName = PathFindFileNameA(path);
    const std::size_t nBase = text.size();
    const DWORD dwErr = AppendWholeFile(path, text, kMaxProgramFile);
    if (dwErr != ERROR_SUCCESS) {
        return plat::Status::Failed(kw53crp::StepFailed("cannot read " + strName, dwErr));
    }
    const std::string_view bytes(text.data() + nBase, text.size() - nBase);
    if (bytes.empty()) {
        return plat::Status::Failed(strName + " is empty");
    }
    // The file's bytes end the text, so the text's zero ends them too.
    if (pConv && !pConv->ConvCommImage(pRecInfo, text.data() + nBase, static_cast<int>(bytes.size()))) {
        text.resize(nBase);
        return plat::Status::Failed(pConv->GetErrorText());
    }
    const std::size_t nSecondLine = NextLine(bytes, 0);
    if (nSecondLine >= bytes.size()) {  // one line: nothing after it
        text.resize(nBase);
        return {};
    }
    const PACKED_LINES lines = FindPackedLines(bytes, nSecondLine, bRange, firstRecord, lastRecord);
    // Only the file's last line can lack its CR LF.
    const bool bOpenEnd = bytes.size() < 2 || bytes.substr(bytes.size() - 2) != "\r\n";
    const bool bAddLineEnd = lines.nRecordsEnd == bytes.size() && bOpenEnd;
    const std::size_t nRecordsStart = lines.recordStarts.empty() ? lines.nRecordsEnd : lines.recordStarts[0];
    char* const p = text.data() + nBase;
    const std::size_t nHead = lines.nHeadEnd - lines.nHeadStart;
    std::memmove(p, p + lines.nHeadStart, nHead);
    std::memmove(p + nHead, p + nRecordsStart, lines.nRecordsEnd - nRecordsStart);
    text.resize(nBase + nHead + (lines.nRecordsEnd - nRecordsStart));
    if (bAddLineEnd) text.append("\r\n");
    ReportPacked(lines, pszReportName);
    return {};
}

// Copies the lines of one program file from its second line on. firstRecord
// and lastRecord limit the records when bRange is set. The file is read
// whole and split at CR LF by hand: a Ctrl-Z or a zero byte is data like
// any other byte, and a last line without its CR LF still counts (it gets
// one in the pack). A file of many records reports its progress under
// pszReportName. Failed when the file cannot be read or has no first
// line; a write error throws.
//
// The lines go to the pack's stream as they are read, and are handed to the
// system a buffer at a time and when the file is done: handing over every
// line on its own would cost a system call per record. A line that cannot
// be written still fails the pack, at the latest when it is closed.
plat::Status CopyProgramFileLines(CPackSink& pack, const char* path, const char* pszReportName, bool bRange,
                                  int firstRecord, int lastRecord, CTextPgmConv* pConv, Record_Information* pRecInfo) {
    if (std::string* pText = pack.GetText()) {
        return AppendProgramFileLines(*pText, path, pszReportName, bRange, firstRecord, lastRecord, pConv, pRecInfo);
    }
    std::string bytes;
    const CString strName = PathFindFileNameA(path);
    // Read exclusively: a file that another program holds is not packed.
    const DWORD dwErr = plat::ReadWholeFile(path, &bytes, kMaxProgramFile, 0);
    if (dwErr != ERROR_SUCCESS) {
        return plat::Status::Failed(kw53crp::StepFailed("cannot read " + strName, dwErr));
    }
    if (bytes.empty()) {
        return plat::Status::Failed(strName + " is empty");
    }
    const std::size_t nSecondLine = NextLine(bytes, 0);
    if (nSecondLine >= bytes.size()) return {};  // one line: nothing after it
    const PACKED_LINES lines = FindPackedLines(bytes, nSecondLine, bRange, firstRecord, lastRecord);

    WriteBytes(pack, bytes, lines.nHeadStart, lines.nHeadEnd);
    const bool bReport = lines.nRecords > kRecordsPerReport;
    for (std::size_t k = 0; k < lines.recordStarts.size(); ++k) {
        const bool bLast = k + 1 == lines.recordStarts.size();
        WriteBytes(pack, bytes, lines.recordStarts[k], bLast ? lines.nRecordsEnd : lines.recordStarts[k + 1]);
        if (bReport) {
            const long long nDone = bLast ? lines.nRecords : static_cast<long long>(k + 1) * kRecordsPerReport;
            CArchiveProgress::Report("pack", pszReportName, nDone, lines.nRecords);
        }
    }
    // Only the file's last line can lack its CR LF.
    const bool bOpenEnd = bytes.size() < 2 || bytes.compare(bytes.size() - 2, 2, "\r\n") != 0;
    if (lines.nRecordsEnd == bytes.size() && bOpenEnd) pack.Write("\r\n", 2);
    pack.Flush();
    return {};
}

}  // namespace

plat::Status CKW53crpArchive::ConvertPgmFileToPackTextFile(int fileNo, int firstRecord, int lastRecord, int rangeMode) {
    if (plat::Status s = PathsTaken(); !s) return s;
    // File 0 alone names no program file; no caller asks for it.
    if (fileNo == 0 && rangeMode != 1) return plat::Status::Failed("file 0 names no program file");

    CreateTextPackFilePath(m_szPackFilePath);
    if (m_szPackFilePath[0] == '\0') return plat::Status::Failed("the temporary folder cannot be told");
    DeleteFileA(m_szPackFilePath);
    m_strPackText.clear();
    // Binary: the lines carry their own CR LF.
    CStdioFile file;
    CFileException openError;
    if (!m_bInMemory &&
        !file.Open(m_szPackFilePath, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive | CFile::typeBinary,
                   &openError)) {
        return plat::Status::Failed(kw53crp::StepFailed(CString("cannot write the pack text file ") + m_szPackFilePath, &openError));
    }
    plat::CFileGuard guard(file);
    if (m_bInMemory) guard.Release();
    CPackSink pack(m_bInMemory ? nullptr : &file, m_bInMemory ? &m_strPackText : nullptr);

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
        pack.Write(header, static_cast<std::size_t>(n));
    } catch (CFileException* e) {
        const CString strWhy = kw53crp::StepFailed(CString("cannot write the pack text file ") + m_szPackFilePath, e);
        e->Delete();
        return plat::Status::Failed(strWhy);
    } catch (...) {
        return plat::Status::Failed(CString("cannot write the pack text file ") + m_szPackFilePath);
    }

    // The first reason stays: what failed after it only stopped the rest.
    plat::Status result;
    const auto fail = [&result](const CString& strWhy) {
        if (result) result = plat::Status::Failed(strWhy);
    };
    CTextPgmConv conv;
    char szTempPath[kPathSize] = {};
    kw53frame::Guarded(
        [&] {
            CKW53iniOesCRPFILES list(m_szDefFilePath, 1);
            const int count = fileNo > 0 ? 1 : list.GetValueCount();
            if (fileNo < 0 && !list.IsLoaded()) {
                fail(CString("the archive file list cannot be read: ") + list.GetErrorText());
            }

            CKW53iniOesFILEINF fileInf(m_szDefFilePath, 1);
            CMdlInfo mdlInfo;
            const unsigned long flags = mdlInfo.GetFileCommConv();
            conv.EnterConvProc(flags, 0);
            CKW53txtPgmFile names;

            for (int index = 0; index < count && result.IsOk(); ++index) {
                int no = fileNo;
                if (fileNo < 0 && !list.GetValueFromIndex(index, &no)) {
                    fail(CString("the archive file list cannot be read: ") + list.GetErrorText());
                    break;
                }
                // A file line carries three digits; a larger number could not be
                // restored under its own name.
                if (no < 0 || no > kMaxFileNo) {
                    CString strWhy;
                    strWhy.Format("file %d cannot be packed: a pack carries file numbers up to %d", no, kMaxFileNo);
                    fail(strWhy);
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
                    fail(strWhy);
                    break;
                }

                CArchiveProgress::Report("pack", szName, index, count);
                const char* pszCopy = szPgmPath;
                // In memory the file is converted where it is read; a pack
                // text file takes a converted copy of it.
                const bool bCopy = bConvert && !m_bInMemory;
                if (bConvert && m_bInMemory) conv.StartConvProc(szPgmPath, CString());
                if (bCopy) {
                    // The converted copy goes to the temporary folder: one that
                    // could not be removed must never become a file of the store.
                    char szTempName[32] = {};
                    std::snprintf(szTempName, sizeof szTempName, "S_FILE%03dP.TXT", no);
                    char szTempFolder[kPathSize] = {};
                    const DWORD nTemp = GetTempPathA(sizeof szTempFolder, szTempFolder);
                    if (nTemp == 0 || nTemp >= sizeof szTempFolder || !JoinPath(szTempPath, szTempFolder, szTempName)) {
                        szTempPath[0] = '\0';
                        fail("the temporary folder cannot be told, or its path is too long");
                        break;
                    }
                    conv.StartConvProc(szPgmPath, szTempPath);
                    if (!conv.ConvCommFile(&recInfo)) {
                        fail(conv.GetErrorText());
                        break;
                    }
                    pszCopy = szTempPath;
                }

                try {
                    const plat::Status copied =
                        CopyProgramFileLines(pack, pszCopy, szName, bRange, targetFirst, targetLast,
                                             bConvert && m_bInMemory ? &conv : nullptr, &recInfo);
                    if (!copied) {
                        fail(copied.GetWhyText());
                    } else {
                        CArchiveProgress::Report("pack", szName, index + 1, count);
                    }
                } catch (CFileException* e) {
                    fail(
                        kw53crp::StepFailed(CString("cannot write the pack text file ") + m_szPackFilePath, e));
                    e->Delete();
                }
                if (bCopy) {
                    conv.EndConvProc();
                    if (GetFileAttributesA(szTempPath) != INVALID_FILE_ATTRIBUTES && !DeleteFileA(szTempPath)) {
                        plat::Notify(CString("the intermediate copy ") + szTempPath + " cannot be removed and stays: " +
                                     plat::DescribeError(::GetLastError()).c_str());
                    }
                    szTempPath[0] = '\0';
                }
            }
        },
        [&](kw53frame::EStop) { fail("the pack text cannot be made"); });

    try {
        if (!m_bInMemory) {
            file.Close();
            guard.Release();
        }
    } catch (CFileException* e) {
        fail(kw53crp::StepFailed(CString("cannot write the pack text file ") + m_szPackFilePath, e));
        e->Delete();
    }
    // A conversion that stopped the loop may have left its copy behind.
    if (szTempPath[0] != '\0') conv.EndConvProc();
    conv.ExitConvProc();
    return result;
}
