#include "CMainteSwap.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "ArchiveErrors.h"
#include "KW53txt/PgmFileName.h"
#include "PathParts.h"
#include "KW53rdl/PeltPath.h"
#include "platform/filesystem.h"
#include "platform/shellpath.h"
#include "platform/uidriver.h"
#include "platform/winerror.h"
#include "platform/winfile.h"

namespace {

constexpr int kPathMax = 260;
// A restored file and its converted intermediate copy (S_FILEnnnnP.TXT)
// must fit inside every folder named here.
constexpr int kRoomForName = 16;
// "~S" and eight hex digits after MAINTE's own name.
constexpr int kSuffixLength = 10;
constexpr int kMaxDepth = 64;
const char kStagingMark[] = "~S";
const char kAsideMark[] = "~O";
// The old MAINTE on its way to the folder it is kept as: MAINTE~K, eight hex
// digits, "~" and the kept folder's name, so that whoever finds it after a
// crash knows where it goes.
const char kKeepMark[] = "~K";
// Made and removed again in every folder the swap will have to empty.
const char kProbeName[] = ".kw53-swap-probe";

// Eight hex digits that differ between processes and between objects.
std::string UniqueSuffix() {
    static unsigned s_nCount = 0;
    // The process number fills the upper digits and the counter the lower three: process 0x1234
    // with its first object gives 01234001.
    const unsigned n = (static_cast<unsigned>(getpid()) << 12) ^ (++s_nCount & 0xFFFu);
    char sz[16];
    std::snprintf(sz, sizeof sz, "%08X", n);
    return sz;
}

// The names of a folder, without "." and "..". False when it cannot be
// listed (a missing folder has no names and is no failure).
bool ListNames(const std::string& strFolder, std::vector<std::pair<std::string, bool>>* pNames) {
    WIN32_FIND_DATAA find;
    HANDLE hFind = FindFirstFileA((strFolder + "/*").c_str(), &find);
    if (hFind == INVALID_HANDLE_VALUE) {
        const DWORD dwErr = ::GetLastError();
        return dwErr == ERROR_FILE_NOT_FOUND || dwErr == ERROR_PATH_NOT_FOUND || dwErr == ERROR_NO_MORE_FILES;
    }
    do {
        if (std::strcmp(find.cFileName, ".") == 0 || std::strcmp(find.cFileName, "..") == 0) continue;
        pNames->emplace_back(find.cFileName, (find.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
    } while (FindNextFileA(hFind, &find));
    // FindNextFileA returns false at the end of the list as well as on an error, so only the error
    // code tells a full list from a broken one. It is read before FindClose can change it.
    const DWORD dwErr = ::GetLastError();
    FindClose(hFind);
    return dwErr == ERROR_NO_MORE_FILES;
}

bool IsHex(char ch) { return std::isxdigit(static_cast<unsigned char>(ch)) != 0; }
bool IsDigitChar(char ch) { return std::isdigit(static_cast<unsigned char>(ch)) != 0; }

// Whether the n characters of str from nAt are psz, letters in either case.
bool SameNoCase(const std::string& str, std::size_t nAt, const char* psz) {
    const std::size_t n = std::strlen(psz);
    if (nAt > str.size() || str.size() - nAt < n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        const int nHave = std::toupper(static_cast<unsigned char>(str[nAt + i]));
        if (nHave != std::toupper(static_cast<unsigned char>(psz[i]))) return false;
    }
    return true;
}

bool EndsWithNoCase(const std::string& str, const char* pszEnd) {
    const std::size_t n = std::strlen(pszEnd);
    return str.size() >= n && SameNoCase(str, str.size() - n, pszEnd);
}

// FILEnnnP.TXT, the name of a program file.
bool IsProgramFileName(const std::string& str) { return kw53txt::IsPgmFileName(str, true); }

// A file that a writer replacing a file in one step had begun beside it:
// NAME.<hex>.tmp, or NAME.<pid>-<hex>.tmp.
bool IsWriterTempName(const std::string& str) {
    if (!EndsWithNoCase(str, ".tmp")) return false;
    const std::string strStem = str.substr(0, str.size() - 4);
    const std::size_t nDot = strStem.find_last_of('.');
    if (nDot == std::string::npos || nDot == 0) return false;
    const std::string strTag = strStem.substr(nDot + 1);
    const std::size_t nDash = strTag.find('-');
    const std::string strDigits = nDash == std::string::npos ? std::string() : strTag.substr(0, nDash);
    const std::string strHex = nDash == std::string::npos ? strTag : strTag.substr(nDash + 1);
    if (nDash == std::string::npos && strHex.size() < 8) return false;
    if (nDash != std::string::npos && strDigits.empty()) return false;
    for (char ch : strDigits) {
        if (!IsDigitChar(ch)) return false;
    }
    if (strHex.empty()) return false;
    for (char ch : strHex) {
        if (!IsHex(ch)) return false;
    }
    return true;
}

// What the operations make on their way and never the user: the work
// files of writers and imports, the converted intermediate copies of a
// restore, the swap's own folders and its probe. Carried into a new MAINTE
// they would stay there for good.
bool IsWorkFileName(const std::string& str, const std::string& strMainteName) {
    if (str == kProbeName || IsWriterTempName(str)) return true;
    if (EndsWithNoCase(str, ".BAK")) {
        const std::string strOf = str.substr(0, str.size() - 4);
        if (IsProgramFileName(strOf) || (strOf.size() == 8 && IsProgramFileName(strOf + ".TXT"))) return true;
    }
    if (str.size() == 14 && SameNoCase(str, 0, "S_") && IsProgramFileName(str.substr(2))) return true;
    return str.starts_with(strMainteName + "~");
}

// Copies what strTo lacks of strFrom, folders with their content; work
// files are left out and named in *pLeftOut.
plat::Status CopyMissing(const std::string& strFrom, const std::string& strTo, int nDepth,
                         const std::string& strMainteName, std::vector<std::string>* pLeftOut) {
    if (nDepth > kMaxDepth) {
        return plat::Status::Failed(CString("the folders in ") + strFrom.c_str() + " go too deep to keep");
    }
    std::vector<std::pair<std::string, bool>> names;
    if (!ListNames(strFrom, &names))
        return kw53crp::StepFailure(CString("cannot list ") + strFrom.c_str(), ::GetLastError());
    for (const auto& [strName, bFolder] : names) {
        const std::string strSource = strFrom + "/" + strName;
        const std::string strTarget = strTo + "/" + strName;
        if (IsWorkFileName(strName, strMainteName)) {
            pLeftOut->push_back(strSource);
            continue;
        }
        if (bFolder) {
            if (!PathIsDirectoryA(strTarget.c_str()) && !CreateDirectoryA(strTarget.c_str(), nullptr)) {
                return kw53crp::StepFailure(CString("cannot make the folder ") + strTarget.c_str(), ::GetLastError());
            }
            if (plat::Status s = CopyMissing(strSource, strTarget, nDepth + 1, strMainteName, pLeftOut); !s) return s;
        } else if (!PathFileExistsA(strTarget.c_str()) && !CopyFileA(strSource.c_str(), strTarget.c_str(), TRUE)) {
            return kw53crp::StepFailure(
                CString("cannot keep ") + strSource.c_str() + " (copy to " + strTarget.c_str() + ")", ::GetLastError());
        }
    }
    return {};
}

// Whether the entries of strFolder and of every folder below it can be
// removed: a file is made and removed again in each. Empty when they can,
// else why not. A probe that was made stays only when its removal fails
// twice, and then it is said.
plat::Status ProbeRemovable(const std::string& strFolder, int nDepth) {
    if (nDepth > kMaxDepth) {
        return plat::Status::Failed(CString("the folders in ") + strFolder.c_str() + " go too deep to be removed");
    }
    plat::FileSystem& fs = plat::CurrentFileSystem();
    const std::string strProbe = strFolder + "/" + kProbeName;
    fs.Remove(strProbe.c_str());
    plat::FileId id = plat::kNoFile;
    const DWORD dwErr = fs.Open(strProbe.c_str(), GENERIC_WRITE, 0, CREATE_NEW, &id, nullptr);
    if (dwErr != ERROR_SUCCESS) {
        return kw53crp::StepFailure(CString(strFolder.c_str()) + " cannot be emptied: no file in it can be made or "
                                                                 "removed",
                                   dwErr);
    }
    fs.Close(id);
    if (fs.Remove(strProbe.c_str()) != ERROR_SUCCESS) {
        const DWORD dwRemove = fs.Remove(strProbe.c_str());
        if (dwRemove != ERROR_SUCCESS) {
            plat::Notify(kw53crp::StepFailed(CString("the test file ") + strProbe.c_str() + " stays", dwRemove));
            return kw53crp::StepFailure(CString(strFolder.c_str()) + " cannot be emptied: no file in it can be removed",
                                       dwRemove);
        }
    }
    std::vector<std::pair<std::string, bool>> names;
    if (!ListNames(strFolder, &names))
        return kw53crp::StepFailure(CString("cannot list ") + strFolder.c_str(), ::GetLastError());
    for (const auto& [strName, bFolder] : names) {
        if (!bFolder) continue;
        if (plat::Status s = ProbeRemovable(strFolder + "/" + strName, nDepth + 1); !s) return s;
    }
    return {};
}

// Flushes the entries of strFolder after a rename or removal in it, so that
// the swap survives a power cut; says it when that cannot be done.
void SyncFolder(const std::string& strFolder) {
    const DWORD dwErr = plat::CurrentFileSystem().SyncDir(strFolder.c_str());
    if (dwErr == ERROR_SUCCESS) return;
    plat::Notify(kw53crp::StepFailed(CString("the folder ") + strFolder.c_str() +
                                         " could not be flushed; the change of MAINTE in it may not survive a power "
                                         "cut",
                                     dwErr));
}

}  // namespace

// Splits the path once; the other names derive from the parts. "S/MAINTE/" gives side "S", name
// "MAINTE" and a staging folder such as "S/MAINTE~S01234001". A bare "MAINTE" gets the side ".".
// Staging and aside lie in the side folder so that a plain rename can exchange them with MAINTE.
CMainteSwap::CMainteSwap(const char* pszMainte) : m_strMainte(pszMainte ? pszMainte : "") {
    while (m_strMainte.size() > 1 && (m_strMainte.back() == '/' || m_strMainte.back() == '\\')) m_strMainte.pop_back();
    const std::size_t nSep = m_strMainte.find_last_of("/\\");
    m_strSide = nSep == std::string::npos ? std::string(".") : m_strMainte.substr(0, nSep);
    m_strName = nSep == std::string::npos ? m_strMainte : m_strMainte.substr(nSep + 1);
    const std::string strSuffix = UniqueSuffix();
    m_strStaging = m_strSide + "/" + m_strName + kStagingMark + strSuffix;
    m_strAside = m_strSide + "/" + m_strName + kAsideMark + strSuffix;
}

CMainteSwap::~CMainteSwap() {
    // The flag is set only while a staging folder made by this object has not been swapped in, so
    // a committed folder is not deleted here.
    if (m_bStaged) PeltDeleteDirectory(m_strStaging.c_str());
}

// 260 - 10 - 16 = 234: a path of 234 characters grows to 244 with the suffix and still leaves 16
// for a file name.
int CMainteSwap::MaxMainteLength() { return kPathMax - kSuffixLength - kRoomForName; }

bool CMainteSwap::NamesFit() const {
    // An empty name, "." or ".." cannot be renamed aside or extended by a suffix to a sibling
    // folder.
    return !m_strName.empty() && m_strName != "." && m_strName != ".." &&
           static_cast<int>(m_strMainte.size()) <= MaxMainteLength();
}

plat::Status CMainteSwap::CheckNames() const {
    if (!NamesFit()) {
        CString strWhy;
        strWhy.Format("the MAINTE folder's path is too long to be replaced safely (%d characters at most): %s",
                      MaxMainteLength(), m_strMainte.c_str());
        return plat::Status::Failed(strWhy);
    }
    if (PathFileExistsA(m_strMainte.c_str()) && !PathIsDirectoryA(m_strMainte.c_str())) {
        return plat::Status::Failed(CString(m_strMainte.c_str()) + " is not a folder");
    }
    return {};
}

plat::Status CMainteSwap::Recover() {
    // No swap is ever begun where the names do not fit, so nothing of one
    // can be there.
    if (!NamesFit()) return {};
    std::vector<std::pair<std::string, bool>> names;
    if (!ListNames(m_strSide, &names))
        return kw53crp::StepFailure(CString("cannot list ") + m_strSide.c_str(), ::GetLastError());
    // Staging folders first: an aside folder may have to become MAINTE.
    for (const char* pszMark : {kStagingMark, kAsideMark}) {
        const std::string strPrefix = m_strName + pszMark;
        for (const auto& [strName, bFolder] : names) {
            if (!bFolder || strName.size() != strPrefix.size() + 8 || !strName.starts_with(strPrefix)) {
                continue;
            }
            if (plat::Status s = RemoveLeftover(strName); !s) return s;
        }
    }
    const std::string strKeep = m_strName + kKeepMark;
    for (const auto& [strName, bFolder] : names) {
        if (!bFolder || strName.size() <= strKeep.size() + 9 || !strName.starts_with(strKeep) ||
            strName[strKeep.size() + 8] != '~') {
            continue;
        }
        if (plat::Status s = FinishKeeping(strName); !s) return s;
    }
    return {};
}

plat::Status CMainteSwap::RemoveLeftover(const std::string& strName) {
    const std::string strPath = m_strSide + "/" + strName;
    const bool bAside = strName.compare(m_strName.size(), 2, kAsideMark) == 0;
    // A process that died between the two renames of a swap left no MAINTE
    // and the old one aside: that one is still whole, and the store needs it.
    if (bAside && !PathFileExistsA(m_strMainte.c_str())) {
        if (MoveFileA(strPath.c_str(), m_strMainte.c_str())) {
            SyncFolder(m_strSide);
            plat::Notify(CString("an interrupted open of ") + m_strMainte.c_str() + " was undone: " + strPath.c_str() +
                         " is MAINTE again");
            return {};
        }
        return kw53crp::StepFailure(CString("cannot put ") + strPath.c_str() + " back as " + m_strMainte.c_str(),
                                   ::GetLastError());
    }
    // Anything else is remains that no operation needs: what cannot go is
    // said, and it stops nothing.
    if (PeltDeleteDirectory(strPath.c_str()) == 1) {
        SyncFolder(m_strSide);
        plat::Notify(CString("removed ") + strPath.c_str() + ", which an interrupted open left behind");
        return {};
    }
    plat::Notify(kw53crp::StepFailed(CString(strPath.c_str()) +
                                         ", which an interrupted open left behind, cannot be removed and stays",
                                     ::GetLastError()));
    return {};
}

plat::Status CMainteSwap::StartStaging() {
    if (plat::Status s = CheckNames(); !s) return s;
    if (PeltMakeDirectoryEx(m_strSide.c_str()) != 1) {
        return kw53crp::StepFailure(CString("cannot make the folder ") + m_strSide.c_str(), ::GetLastError());
    }
    if (!CreateDirectoryA(m_strStaging.c_str(), nullptr)) {
        return kw53crp::StepFailure(CString("cannot make the staging folder ") + m_strStaging.c_str(),
                                    ::GetLastError());
    }
    m_bStaged = true;
    return {};
}

plat::Status CMainteSwap::CheckCanReplace() const {
    if (!PathIsDirectoryA(m_strMainte.c_str())) return {};
    WIN32_FIND_DATAA found{};
    HANDLE hFind = FindFirstFileA((m_strStaging + "/*").c_str(), &found);
    if (hFind == INVALID_HANDLE_VALUE) return {};
    CString strWhy;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        const std::string strOld = m_strMainte + "/" + found.cFileName;
        const DWORD dwAttr = GetFileAttributesA(strOld.c_str());
        if (dwAttr != INVALID_FILE_ATTRIBUTES && (dwAttr & FILE_ATTRIBUTE_READONLY)) {
            strWhy = CString(strOld.c_str()) + " is read-only: it is not replaced, and nothing is opened";
        }
    } while (strWhy.IsEmpty() && FindNextFileA(hFind, &found));
    FindClose(hFind);
    if (!strWhy.IsEmpty()) return plat::Status::Failed(strWhy);
    // The swap removes the old MAINTE with all it holds: a folder in it
    // that keeps its files would stay beside the new one for good.
    const plat::Status s = ProbeRemovable(m_strMainte, 0);
    if (!s) return plat::Status::Failed(s.GetWhy() + "; nothing is opened");
    return {};
}

plat::Status CMainteSwap::KeepOthers() {
    if (!PathIsDirectoryA(m_strMainte.c_str())) return {};
    std::vector<std::string> leftOut;
    plat::Status s = CopyMissing(m_strMainte, m_strStaging, 0, m_strName, &leftOut);
    if (s && !leftOut.empty()) {
        CString strLine = "left out of the new MAINTE, as work files of earlier operations:";
        for (std::size_t i = 0; i < leftOut.size(); ++i) strLine += CString(i ? ", " : " ") + leftOut[i].c_str();
        plat::Notify(strLine);
    }
    return s;
}

plat::Status CMainteSwap::Commit(const char* pszKeepAs) {
    if (!m_bStaged) return plat::Status::Failed(CString("nothing was staged to replace ") + m_strMainte.c_str());
    plat::Status s = Swap(m_strStaging, pszKeepAs ? pszKeepAs : "");
    if (s) m_bStaged = false;
    return s;
}

plat::Status CMainteSwap::MoveInPlace(const char* pszFrom) {
    if (plat::Status s = CheckNames(); !s) return s;
    return Swap(pszFrom ? pszFrom : "", "");
}

plat::Status CMainteSwap::Swap(const std::string& strFrom, const std::string& strKeepAs) {
    if (!strKeepAs.empty() && kw53crp::ParentOf(strKeepAs) == m_strSide) {
        return SwapKeeping(strFrom, kw53crp::NameOf(strKeepAs));
    }
    const bool bHadMainte = PathIsDirectoryA(m_strMainte.c_str());
    const std::string& strAside = strKeepAs.empty() ? m_strAside : strKeepAs;
    if (bHadMainte && !MoveFileA(m_strMainte.c_str(), strAside.c_str())) {
        return kw53crp::StepFailure(CString("cannot move ") + m_strMainte.c_str() + " to " + strAside.c_str(),
                                   ::GetLastError());
    }
    // MoveFileA flushed the side folder after the move.
    // A kept folder stands for the old MAINTE, also for one that was not.
    if (!bHadMainte && !strKeepAs.empty() && !CreateDirectoryA(strKeepAs.c_str(), nullptr)) {
        return kw53crp::StepFailure(CString("cannot make the folder ") + strKeepAs.c_str(), ::GetLastError());
    }
    if (!MoveFileA(strFrom.c_str(), m_strMainte.c_str())) {
        CString strWhy = kw53crp::StepFailed(CString("cannot move ") + strFrom.c_str() + " to " + m_strMainte.c_str(),
                                             ::GetLastError());
        if (bHadMainte && !MoveFileA(strAside.c_str(), m_strMainte.c_str())) {
            strWhy += CString("; the old folder is ") + strAside.c_str() + " now";
        } else if (!bHadMainte && !strKeepAs.empty()) {
            RemoveDirectoryA(strKeepAs.c_str());
        }
        SyncFolder(m_strSide);
        return plat::Status::Failed(strWhy);
    }
    // The swap stands (MoveFileA flushed the side folder after it); what of
    // the old folder cannot go now is said, and Recover tries again at the
    // next operation.
    if (bHadMainte && strKeepAs.empty()) {
        if (PeltDeleteDirectory(strAside.c_str()) == 1) {
            SyncFolder(m_strSide);
        } else {
            plat::Notify(kw53crp::StepFailed(CString("the old MAINTE folder ") + strAside.c_str() +
                                                 " cannot be removed and stays; the new MAINTE is in place",
                                             ::GetLastError()));
        }
    }
    return {};
}

// The swap that keeps the old MAINTE under another name: three renames, each
// of which a crash may follow. Until the new folder is MAINTE, the old one
// (or an empty folder standing for it) waits under a keep name that Recover
// turns back into MAINTE; once it is, Recover gives the waiting folder its
// kept name.
plat::Status CMainteSwap::SwapKeeping(const std::string& strFrom, const std::string& strKeptName) {
    const std::string strKept = m_strSide + "/" + strKeptName;
    const std::string strWaiting = m_strSide + "/" + m_strName + kKeepMark +
                                   m_strAside.substr(m_strAside.size() - 8) + "~" + strKeptName;
    const bool bHadMainte = PathIsDirectoryA(m_strMainte.c_str());
    if (bHadMainte ? !MoveFileA(m_strMainte.c_str(), strWaiting.c_str())
                   : !CreateDirectoryA(strWaiting.c_str(), nullptr)) {
        return kw53crp::StepFailure(CString("cannot move ") + m_strMainte.c_str() + " to " + strWaiting.c_str(),
                                   ::GetLastError());
    }
    SyncFolder(m_strSide);
    if (!MoveFileA(strFrom.c_str(), m_strMainte.c_str())) {
        CString strWhy = kw53crp::StepFailed(CString("cannot move ") + strFrom.c_str() + " to " + m_strMainte.c_str(),
                                             ::GetLastError());
        if (bHadMainte ? !MoveFileA(strWaiting.c_str(), m_strMainte.c_str())
                       : !RemoveDirectoryA(strWaiting.c_str())) {
            strWhy += CString("; the old folder is ") + strWaiting.c_str() + " now";
        }
        SyncFolder(m_strSide);
        return plat::Status::Failed(strWhy);
    }
    SyncFolder(m_strSide);
    if (!MoveFileA(strWaiting.c_str(), strKept.c_str())) {
        CString strWhy = kw53crp::StepFailed(CString("cannot move ") + strWaiting.c_str() + " to " + strKept.c_str(),
                                             ::GetLastError());
        // Undone while it can be; else Recover finishes it at the next
        // operation, since the new MAINTE is whole.
        if (!MoveFileA(m_strMainte.c_str(), strFrom.c_str()) ||
            (bHadMainte ? !MoveFileA(strWaiting.c_str(), m_strMainte.c_str())
                        : !RemoveDirectoryA(strWaiting.c_str()))) {
            strWhy += CString("; the next operation finishes the change (the old folder is ") + strWaiting.c_str() +
                      " now)";
        }
        SyncFolder(m_strSide);
        return plat::Status::Failed(strWhy);
    }
    SyncFolder(m_strSide);
    return {};
}

plat::Status CMainteSwap::FinishKeeping(const std::string& strName) {
    const std::string strPath = m_strSide + "/" + strName;
    const std::string strKept = m_strSide + "/" + strName.substr(m_strName.size() + kSuffixLength + 1);
    if (!PathIsDirectoryA(m_strMainte.c_str())) {
        if (!MoveFileA(strPath.c_str(), m_strMainte.c_str())) {
            return kw53crp::StepFailure(CString("cannot put ") + strPath.c_str() + " back as " + m_strMainte.c_str(),
                                       ::GetLastError());
        }
        SyncFolder(m_strSide);
        plat::Notify(CString("an interrupted open of ") + m_strMainte.c_str() + " was undone: " + strPath.c_str() +
                     " is MAINTE again");
        return {};
    }
    // The reason is taken before anything else can change the last error.
    const bool bKeptThere = PathFileExistsA(strKept.c_str()) != FALSE;
    if (bKeptThere || !MoveFileA(strPath.c_str(), strKept.c_str())) {
        const DWORD dwWhy = bKeptThere ? ERROR_ALREADY_EXISTS : ::GetLastError();
        plat::Notify(kw53crp::StepFailed(CString("the old MAINTE folder waits as ") + strPath.c_str() +
                                             " and cannot become " + strKept.c_str(),
                                         dwWhy));
        return {};
    }
    SyncFolder(m_strSide);
    plat::Notify(CString("an interrupted open of ") + m_strMainte.c_str() + " was finished: the old MAINTE is " +
                 strKept.c_str());
    return {};
}
