// Opening a CRP file into the active store, and the temporary open for the
// outside application Varnholm.
//
// Every open unpacks into a staging folder beside MAINTE and puts it in
// MAINTE's place only when all of it is there (CMainteSwap): the store
// holds its old files or the whole CRP file, never a mix. OpenCrpFile keeps
// the files of MAINTE that the CRP file does not carry: an open replaces
// the register's data, not the user's other files.
//
// A CRP or CRZ file carries no mark of what it holds: a CRZ file has only
// a range of program file 4. So before MAINTE is touched, every open looks
// at what it staged, and where a program file of the store would lose
// records it asks first (No being the answer of a user who is not there).
#include <cctype>
#include <charconv>
#include <cstring>
#include <string>
#include <vector>

#include "CMainteSwap.h"
#include "CStoreLock.h"
#include "KW53txt/PgmFileName.h"
#include "frame/Guarded.h"
#include "CrpFileCheck.h"
#include "KW53CmnCls/CmnClsMessageBox.h"
#include "KW53crp/CKW53cmnCrp.h"
#include "KW53crp/CKW53crpArchive.h"
#include "KW53rdl/CBasePath.h"
#include "KW53rdl/Machine_Information.h"
#include "frame/LibraryFrame.h"
#include "platform/filesystem.h"
#include "platform/shellpath.h"
#include "platform/uidriver.h"
#include "platform/wholefile.h"
#include "platform/winerror.h"
#include "platform/winfile.h"

namespace {

const char kBackupName[] = "VHTEMP";
constexpr UINT kQuestionNoFirst = 0x24 | 0x100;  // question, Yes and No, No the default
constexpr int kIdYes = 6;

// The Varnholm backup beside MAINTE: only MAINTE's own name is replaced,
// so a folder above that happens to be called MAINTE stays what it is.
std::string BackupPathOf(const char* pszMainte) {
    const std::string strMainte = pszMainte;
    const std::size_t nSep = strMainte.find_last_of("/\\");
    return (nSep == std::string::npos ? std::string() : strMainte.substr(0, nSep + 1)) + kBackupName;
}

// Packs the program files of pszFolder once more, in memory: an open
// never installs files that could not be saved again.
plat::Status CheckPacksAgain(const char* pszDefFile, const char* pszFolder) {
    CKW53crpArchive archive(pszDefFile, pszFolder, 0);
    if (archive.CheckPack(-1) == 1) return {};
    return plat::Status::Failed(archive.GetErrorText());
}

// The record lines of a program file (those that begin with a digit, as a
// record number does) and the number of the first.
struct CRecordSpan {
    long long nRecords = 0;
    long long nFirst = 0;
    long long Last() const { return nFirst + nRecords - 1; }
};

// Counts the record lines as they stream by, through one buffer: a whole
// copy of each file would be fresh memory the size of the file, twice for
// every program file of an open. Lines end at CR LF only.
class CRecordSpanCounter {
public:
    explicit CRecordSpanCounter(CRecordSpan* pSpan) : m_pSpan(pSpan) {}

    // Jumps from line end to line end with memchr: the bytes between are
    // looked at only for the first record's number.
    void Take(const char* p, std::size_t n) {
        const char* const pEnd = p + n;
        while (p < pEnd) {
            if (m_bLineStart) {
                m_bLineStart = false;
                m_bNumber = IsDigit(*p) && m_pSpan->nRecords++ == 0;
            }
            if (m_bNumber) {
                const char* const pDigits = p;
                while (p < pEnd && IsDigit(*p)) ++p;
                m_strFirst.append(pDigits, static_cast<std::size_t>(p - pDigits));
                m_bAfterCr = false;
                if (p == pEnd) return;
                End();
            }
            const auto* pLf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(pEnd - p)));
            if (pLf == nullptr) {
                m_bAfterCr = pEnd[-1] == '\r';
                return;
            }
            m_bLineStart = pLf > p ? pLf[-1] == '\r' : m_bAfterCr;
            m_bAfterCr = false;
            p = pLf + 1;
        }
    }

    // The first record's number, once its digits are all in: a number too
    // large for its type stays 0.
    void End() {
        if (!m_bNumber) return;
        m_bNumber = false;
        std::from_chars(m_strFirst.data(), m_strFirst.data() + m_strFirst.size(), m_pSpan->nFirst);
    }

private:
    static bool IsDigit(char ch) { return std::isdigit(static_cast<unsigned char>(ch)) != 0; }

    CRecordSpan* m_pSpan;
    bool m_bLineStart = true;
    bool m_bAfterCr = false;
    bool m_bNumber = false;  // in the digits of the first record line
    std::string m_strFirst;
};

bool ReadRecordSpan(const std::string& strPath, CRecordSpan* pSpan) {
    plat::FileSystem& fs = plat::CurrentFileSystem();
    plat::FileId id = plat::kNoFile;
    if (fs.Open(strPath.c_str(), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, &id, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    std::vector<char> buffer(128 * 1024);
    CRecordSpanCounter counter(pSpan);
    bool bRead = true;
    for (;;) {
        std::size_t n = 0;
        if (fs.Read(id, buffer.data(), buffer.size(), &n) != ERROR_SUCCESS) {
            bRead = false;
            break;
        }
        if (n == 0) break;
        counter.Take(buffer.data(), n);
    }
    fs.Close(id);
    counter.End();
    if (!bRead) *pSpan = CRecordSpan();
    return bRead;
}

bool IsProgramFileName(const std::string& strName) { return kw53txt::IsPgmFileName(strName); }

// "200 records", "1 record", "3 records (5 to 7)".
std::string DescribeSpan(const CRecordSpan& span, bool bWithWord) {
    if (span.nRecords == 0) return "none";
    std::string str = std::to_string(span.nRecords);
    if (bWithWord) str += span.nRecords == 1 ? " record" : " records";
    if (span.nFirst != 1) {
        str += " (" + std::string(span.nRecords == 1 ? "record " : "records ") + std::to_string(span.nFirst);
        if (span.nRecords > 1) str += " to " + std::to_string(span.Last());
        str += ")";
    }
    return str;
}

// A staged program file read once, for its digest and its record span;
// false when its span cannot be read. A file the digest read refuses (too
// large for a program file, not regular) is read for its span alone, and
// *pWhole is false then.
bool ReadStagedFile(const std::string& strPath, CKW53cmnCrp::InstalledPgmFile* pFile, CRecordSpan* pSpan,
                    bool* pWhole) {
    CRecordSpanCounter counter(pSpan);
    *pWhole = static_cast<bool>(
        kw53crp::ReadPgmFileDigest(strPath, &pFile->digest, [&](const char* p, std::size_t n) { counter.Take(p, n); }));
    if (*pWhole) {
        counter.End();
        return true;
    }
    *pSpan = CRecordSpan();
    return ReadRecordSpan(strPath, pSpan);
}

// One line per program file of MAINTE that would lose records if the
// staged one replaced it: a record number the store has that the staged
// file lacks. "FILE004P.TXT would go from 200 records to 3 (records 5 to 7)".
// pStaged gets each staged program file as the check read it; false when
// one of them could not be read whole.
std::vector<std::string> RecordsLost(const char* pszMainte, const char* pszStaging,
                                     std::vector<CKW53cmnCrp::InstalledPgmFile>* pStaged, bool* pAllRead) {
    std::vector<std::string> lines;
    pStaged->clear();
    *pAllRead = false;
    std::vector<plat::DirEntry> entries;
    if (plat::CurrentFileSystem().ListDir(pszStaging, &entries) != ERROR_SUCCESS) return lines;
    *pAllRead = true;
    for (const plat::DirEntry& entry : entries) {
        if (entry.bDirectory || !IsProgramFileName(entry.strName)) continue;
        CKW53cmnCrp::InstalledPgmFile staged{entry.strName, {}};
        CRecordSpan now;
        bool bWhole = false;
        const bool bNowRead = ReadStagedFile(std::string(pszStaging) + "/" + entry.strName, &staged, &now, &bWhole);
        *pAllRead = *pAllRead && bWhole;
        if (bWhole) pStaged->push_back(staged);
        CRecordSpan old;
        if (!ReadRecordSpan(std::string(pszMainte) + "/" + entry.strName, &old) || old.nRecords == 0) continue;
        if (!bNowRead) continue;
        const bool bLost = now.nRecords == 0 || now.nFirst > old.nFirst || now.Last() < old.Last();
        if (bLost) {
            lines.push_back(entry.strName + " would go from " + DescribeSpan(old, true) + " to " +
                            DescribeSpan(now, false));
        }
    }
    return lines;
}

// The UI text of pszKey with its %s placeholders filled in order by
// values; the text is never given to printf, so a placeholder of another
// kind in a translation stays as it stands.
CString FillText(const char* pszKey, const std::vector<std::string>& values) {
    const std::string strText = LoadUiText(pszKey).GetString();
    std::string strOut;
    std::size_t nValue = 0;
    for (std::size_t i = 0; i < strText.size(); ++i) {
        if (strText[i] == '%' && i + 1 < strText.size() && strText[i + 1] == 's' && nValue < values.size()) {
            strOut += values[nValue++];
            ++i;
        } else {
            strOut += strText[i];
        }
    }
    return CString(strOut.c_str());
}

std::string Joined(const std::vector<std::string>& lines, const char* pszBetween) {
    std::string str;
    for (std::size_t i = 0; i < lines.size(); ++i) str += (i ? pszBetween : "") + lines[i];
    return str;
}

}  // namespace

plat::Status CKW53cmnCrp::PrepareOpen(const CString& path, Machine_Information* pMachine, char* pszDefFilePath,
                                      char* pszMaintePath, CStoreLock& lock) {
    plat::Status s = SetCrpFilePath(path);
    if (s) s = LoadActiveStore();
    if (s) s = LoadMachine(pMachine);
    if (s) s = LoadStorePaths(pszDefFilePath, pszMaintePath);
    if (s) s = LockStore(lock, pszMaintePath);
    return s;
}

int CKW53cmnCrp::OpenCrpFile(CString path, int* /*pReserved*/) {
    return kw53frame::Guarded(m_strLastError, [&] {
        ClearError();
        m_bUnmatchMachineType = 0;
        Machine_Information machine;
        char szDef[kPathSize] = {};
        char szMainte[kPathSize] = {};
        CStoreLock lock;
        plat::Status s = PrepareOpen(path, &machine, szDef, szMainte, lock);
        if (!s) return Fail(s.GetWhyText());
        s = CheckIsCrpFile();
        if (s) s = CheckMachineId(machine);
        if (!s) return Fail(s.GetWhyText());
        return CrpFileToEcrDatas(0, machine.indentName.GetString());
    });
}

// The identification name only chose model data that change no byte of a
// pack, so the check pack goes without it.
int CKW53cmnCrp::CrpFileToEcrDatas(int /*reserved*/, const char* /*indentName*/) {
    char szDef[kPathSize] = {};
    char szMainte[kPathSize] = {};
    plat::Status s = LoadStorePaths(szDef, szMainte);
    if (s) s = StageAndSwap(szDef, szMainte);
    if (s) return 1;
    ForgetInstalled();
    return Fail(s.GetWhyText());
}

plat::Status CKW53cmnCrp::StageAndSwap(const char* pszDefFilePath, const char* pszMaintePath) {
    CMainteSwap swap(pszMaintePath);
    if (plat::Status s = StageCrpFile(swap, pszDefFilePath); !s) return s;
    if (plat::Status s = swap.CheckCanReplace(); !s) return s;
    if (plat::Status s = AskWhereRecordsAreLost(pszMaintePath, swap.GetStagingPath()); !s) return s;
    if (plat::Status s = swap.KeepOthers(); !s) return s;
    if (plat::Status s = CheckPacksAgain(pszDefFilePath, swap.GetStagingPath()); !s) {
        return s.Prefix(std::string("the data of ") + m_szCrpFilePath + " do not pack again: ");
    }
    // The staged files the records-lost check read are the ones the commit
    // puts in MAINTE, byte for byte: what it read is what the open installed.
    return swap.Commit();
}

int CKW53cmnCrp::OpenCrpFileFromVarnholm(CString path) {
    // The temporary open does not take over the machine type mismatch
    // flag: it tells about the last OpenCrpFile alone.
    const int bUnmatchBefore = m_bUnmatchMachineType;
    const int nResult = OpenForVarnholm(path);
    m_bUnmatchMachineType = bUnmatchBefore;
    return nResult;
}

int CKW53cmnCrp::OpenForVarnholm(const CString& path) {
    return kw53frame::Guarded(m_strLastError, [&] {
        ClearError();
        Machine_Information machine;
        char szDef[kPathSize] = {};
        char szMainte[kPathSize] = {};
        CStoreLock lock;
        plat::Status s = PrepareOpen(path, &machine, szDef, szMainte, lock);
        if (!s) return Fail(s.GetWhyText());
        // A backup holds the store's real data: a second open must not touch it.
        const std::string strBackup = BackupPathOf(szMainte);
        if (PathFileExistsA(strBackup.c_str())) {
            CString strWhy;
            strWhy.Format("store %d is opened for Varnholm already: its own data are in %s until the close", m_nStoreNo,
                          strBackup.c_str());
            return Fail(strWhy);
        }
        s = CheckIsCrpFile();
        if (s) s = CheckMachineId(machine);
        if (!s) return Fail(s.GetWhyText());
        CMainteSwap swap(szMainte);
        s = StageCrpFile(swap, szDef);
        if (s) s = AskWhereRecordsAreLost(szMainte, swap.GetStagingPath());
        ForgetInstalled();  // told after OpenCrpFile alone
        if (!s) return Fail(s.GetWhyText());
        s = swap.Commit(strBackup.c_str());
        return s ? 1 : Fail(s.GetWhyText());
    });
}

int CKW53cmnCrp::CloseCrpFileFromVarnholm() {
    return kw53frame::Guarded(m_strLastError, [&] {
        ClearError();
        // The close needs no definition file and no machine: nothing may stand
        // between the store and its own data.
        char szMainte[kPathSize] = {};
        CStoreLock lock;
        plat::Status s = LoadActiveStore();
        if (s) s = LoadStorePaths(nullptr, szMainte);
        if (s) s = LockStore(lock, szMainte);
        if (!s) return Fail(s.GetWhyText());
        const std::string strBackup = BackupPathOf(szMainte);
        if (!PathIsDirectoryA(strBackup.c_str())) {
            CString strWhy;
            strWhy.Format("store %d has no open for Varnholm to close (%s is not there); MAINTE is left as it is",
                          m_nStoreNo, strBackup.c_str());
            return Fail(strWhy);
        }
        CMainteSwap swap(szMainte);
        s = swap.MoveInPlace(strBackup.c_str());
        return s ? 1 : Fail(s.GetWhyText());
    });
}

plat::Status CKW53cmnCrp::CheckIsCrpFile() {
    const CString strWhy = kw53crp::WhyNoCrpFile(m_szCrpFilePath);
    if (strWhy.IsEmpty()) return {};
    return plat::Status::Failed(strWhy + "; nothing is opened");
}

plat::Status CKW53cmnCrp::AskWhereRecordsAreLost(const char* pszMainte, const char* pszStaging) {
    const std::vector<std::string> lost = RecordsLost(pszMainte, pszStaging, &m_installed, &m_bInstalledKnown);
    if (lost.empty()) return {};
    const CString strText = FillText("CRDS_MSG_C_LOSERECORDS", {m_szCrpFilePath, Joined(lost, "\n")});
    if (CmnClsMessageBox(nullptr, strText, LoadUiText("CRDS_OPEN_TITLE"), kQuestionNoFirst) == kIdYes) return {};
    return plat::Status::Failed("the open would lose records (" + Joined(lost, "; ") +
                                "), and the answer to the question was No; nothing is opened");
}

plat::Status CKW53cmnCrp::CheckMachineId(const Machine_Information& machine) {
    CKW53crpArchive probe("", "", 0);
    unsigned char byMachineId = 0;
    if (probe.GetNextMacID(m_szCrpFilePath, &byMachineId) != 1) {
        return plat::Status::Failed(CString("cannot open ") + m_szCrpFilePath + ": " + probe.GetErrorText());
    }
    if (byMachineId == machine.idCode) return {};
    m_bUnmatchMachineType = 1;
    CString strWhy;
    strWhy.Format("%s holds the data of another machine type (machine ID %u; store %d's model %s has %u)",
                  m_szCrpFilePath, byMachineId, m_nStoreNo, m_Model.szModelName, machine.idCode);
    return plat::Status::Failed(strWhy);
}

plat::Status CKW53cmnCrp::StageCrpFile(CMainteSwap& swap, const char* pszDefFilePath) {
    if (plat::Status s = swap.StartStaging(); !s) return s;
    CKW53crpArchive archive(pszDefFilePath, swap.GetStagingPath(), 0);
    if (archive.UnPackCrpFile(m_szCrpFilePath) == 1) return {};
    m_bUnmatchMachineType = archive.IsUnmatchMachineType();
    return plat::Status::Failed(CString("cannot open ") + m_szCrpFilePath + ": " + archive.GetErrorText());
}
