/*
 * Replaces a folder by building its successor beside it and then renaming both, so the old files
 * are not edited in place. An object works in this order: Prepare clears remains, BeginStaging
 * makes the staging folder, the caller fills it, CheckReplaceable and KeepOtherFiles compare it
 * with MAINTE, and CommitStaging swaps it in. PutInPlace skips the staging for a folder that is
 * already there; both ways end in Swap. The steps report success as an empty text.
 */
#include "CMainteSwap.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "ArchiveErrors.h"
#include "KW53rdl/PeltPath.h"
#include "platform/winerror.h"
#include "platform/winfile.h"

namespace {

constexpr int kPathMax = 260;
// A restored file and its converted intermediate copy (S_FILEnnnnP.TXT)
// must fit inside every folder named here.
constexpr int kRoomForName = 16;
// "~S" and eight hex digits after MAINTE's own name.
constexpr int kSuffixLength = 10;
// Bounds the recursion of CopyMissing: levels 0 to 64 are copied, a folder at level 65 is refused.
constexpr int kMaxDepth = 64;
// Both marks must stay two characters long: RemoveLeftover compares exactly two, and kSuffixLength
// counts two plus the eight digits.
const char kStagingMark[] = "~S";
const char kAsideMark[] = "~O";

bool IsFolder(const std::string& strPath) {
    const DWORD dwAttr = GetFileAttributesA(strPath.c_str());
    return dwAttr != INVALID_FILE_ATTRIBUTES && (dwAttr & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool Exists(const std::string& strPath) { return GetFileAttributesA(strPath.c_str()) != INVALID_FILE_ATTRIBUTES; }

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

// Copies what strTo lacks of strFrom, folders with their content.
CString CopyMissing(const std::string& strFrom, const std::string& strTo, int nDepth) {
    if (nDepth > kMaxDepth) return CString("the folders in ") + strFrom.c_str() + " go too deep to keep";
    std::vector<std::pair<std::string, bool>> names;
    if (!ListNames(strFrom, &names))
        return kw53crp::StepFailed(CString("cannot list ") + strFrom.c_str(), ::GetLastError());
    for (const auto& [strName, bFolder] : names) {
        const std::string strSource = strFrom + "/" + strName;
        const std::string strTarget = strTo + "/" + strName;
        if (bFolder) {
            // A folder that is already staged is entered, not skipped, so old files missing from
            // it are still added.
            if (!IsFolder(strTarget) && !CreateDirectoryA(strTarget.c_str(), nullptr)) {
                return kw53crp::StepFailed(CString("cannot make the folder ") + strTarget.c_str(), ::GetLastError());
            }
            const CString strWhy = CopyMissing(strSource, strTarget, nDepth + 1);
            // A staged file wins over the old one of the same name. TRUE makes CopyFileA fail, not
            // overwrite, should the target appear after the check.
            if (!strWhy.IsEmpty()) return strWhy;
        } else if (!Exists(strTarget) && !CopyFileA(strSource.c_str(), strTarget.c_str(), TRUE)) {
            return kw53crp::StepFailed(
                CString("cannot keep ") + strSource.c_str() + " (copy to " + strTarget.c_str() + ")", ::GetLastError());
        }
    }
    return CString();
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

CString CMainteSwap::CheckNames() const {
    if (!NamesFit()) {
        CString strWhy;
        strWhy.Format("the MAINTE folder's path is too long to be replaced safely (%d characters at most): %s",
                      MaxMainteLength(), m_strMainte.c_str());
        return strWhy;
    }
    // A missing MAINTE passes, since a first swap has nothing to replace.
    if (Exists(m_strMainte) && !IsFolder(m_strMainte)) return CString(m_strMainte.c_str()) + " is not a folder";
    return CString();
}

CString CMainteSwap::Prepare() {
    // No swap is ever begun where the names do not fit, so nothing of one
    // can be there.
    if (!NamesFit()) return CString();
    std::vector<std::pair<std::string, bool>> names;
    // The names are read once, before anything is removed or renamed, so the loops below do not
    // walk a listing that changes under them.
    if (!ListNames(m_strSide, &names))
        return kw53crp::StepFailed(CString("cannot list ") + m_strSide.c_str(), ::GetLastError());
    // Staging folders first: an aside folder may have to become MAINTE.
    for (const char* pszMark : {kStagingMark, kAsideMark}) {
        const std::string strPrefix = m_strName + pszMark;
        for (const auto& [strName, bFolder] : names) {
            // The length must match exactly: for "MAINTE", a folder "MAINTE~S" plus eight
            // characters is taken as a leftover, while "MAINTE~Sold" is passed over.
            if (!bFolder || strName.size() != strPrefix.size() + 8 ||
                strName.compare(0, strPrefix.size(), strPrefix) != 0) {
                continue;
            }
            const CString strWhy = RemoveLeftover(strName);
            if (!strWhy.IsEmpty()) return strWhy;
        }
    }
    return CString();
}

CString CMainteSwap::RemoveLeftover(const std::string& strName) {
    const std::string strPath = m_strSide + "/" + strName;
    const bool bAside = strName.compare(m_strName.size(), 2, kAsideMark) == 0;
    // A process that died between the two renames of a swap left no MAINTE
    // and the old one aside: that one is still whole.
    if (bAside && !Exists(m_strMainte)) {
        if (MoveFileA(strPath.c_str(), m_strMainte.c_str())) return CString();
        return kw53crp::StepFailed(CString("cannot put ") + strPath.c_str() + " back as " + m_strMainte.c_str(),
                                   ::GetLastError());
    }
    if (PeltDeleteDirectory(strPath.c_str()) == 1) return CString();
    return CString("cannot remove ") + strPath.c_str() + ", which an interrupted open left behind";
}

CString CMainteSwap::BeginStaging() {
    const CString strWhy = CheckNames();
    if (!strWhy.IsEmpty()) return strWhy;
    if (PeltMakeDirectoryEx(m_strSide.c_str()) != 1) {
        return kw53crp::StepFailed(CString("cannot make the folder ") + m_strSide.c_str(), ::GetLastError());
    }
    // Creation fails if the name is already taken, so staging starts empty and holds no foreign
    // files.
    if (!CreateDirectoryA(m_strStaging.c_str(), nullptr)) {
        return kw53crp::StepFailed(CString("cannot make the staging folder ") + m_strStaging.c_str(), ::GetLastError());
    }
    // Set only after the folder exists; on the earlier returns the destructor has nothing to
    // delete.
    m_bStaged = true;
    return CString();
}

// Call this before KeepOtherFiles: that copies MAINTE's own files into staging, and a read-only
// file there would then count as one to be replaced.
CString CMainteSwap::CheckReplaceable() const {
    if (!IsFolder(m_strMainte)) return CString();
    WIN32_FIND_DATAA found{};
    HANDLE hFind = FindFirstFileA((m_strStaging + "/*").c_str(), &found);
    if (hFind == INVALID_HANDLE_VALUE) return CString();
    CString strWhy;
    do {
        // Only files directly in the staging folder are compared; subfolders are not entered.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        const std::string strOld = m_strMainte + "/" + found.cFileName;
        const DWORD dwAttr = GetFileAttributesA(strOld.c_str());
        if (dwAttr != INVALID_FILE_ATTRIBUTES && (dwAttr & FILE_ATTRIBUTE_READONLY)) {
            strWhy = CString(strOld.c_str()) + " is read-only: it is not replaced, and nothing is opened";
        }
    } while (strWhy.IsEmpty() && FindNextFileA(hFind, &found));
    FindClose(hFind);
    return strWhy;
}

// Call this once the new content is staged, because whatever is missing at that moment is filled
// in from the old MAINTE.
CString CMainteSwap::KeepOtherFiles() {
    if (!IsFolder(m_strMainte)) return CString();
    return CopyMissing(m_strMainte, m_strStaging, 0);
}

CString CMainteSwap::CommitStaging(const char* pszKeepAs) {
    if (!m_bStaged) return CString("nothing was staged to replace ") + m_strMainte.c_str();
    const CString strWhy = Swap(m_strStaging, pszKeepAs ? pszKeepAs : "");
    // After a failed swap the flag stays set, so the destructor still removes the staging folder.
    if (strWhy.IsEmpty()) m_bStaged = false;
    return strWhy;
}

CString CMainteSwap::PutInPlace(const char* pszFrom) {
    const CString strWhy = CheckNames();
    if (!strWhy.IsEmpty()) return strWhy;
    return Swap(pszFrom ? pszFrom : "", "");
}

CString CMainteSwap::Swap(const std::string& strFrom, const std::string& strKeepAs) {
    // Remembered before the renames, because the undo below must know whether there was an old
    // folder to put back.
    const bool bHadMainte = IsFolder(m_strMainte);
    // Without a name to keep, the old folder gets the aside name, which Prepare recognises after
    // an interruption.
    const std::string& strAside = strKeepAs.empty() ? m_strAside : strKeepAs;
    if (bHadMainte && !MoveFileA(m_strMainte.c_str(), strAside.c_str())) {
        return kw53crp::StepFailed(CString("cannot move ") + m_strMainte.c_str() + " to " + strAside.c_str(),
                                   ::GetLastError());
    }
    // A kept folder stands for the old MAINTE, also for one that was not.
    if (!bHadMainte && !strKeepAs.empty() && !CreateDirectoryA(strKeepAs.c_str(), nullptr)) {
        return kw53crp::StepFailed(CString("cannot make the folder ") + strKeepAs.c_str(), ::GetLastError());
    }
    if (!MoveFileA(strFrom.c_str(), m_strMainte.c_str())) {
        // The reason is put together before the undo, whose own calls would replace the error
        // code.
        CString strWhy = kw53crp::StepFailed(CString("cannot move ") + strFrom.c_str() + " to " + m_strMainte.c_str(),
                                             ::GetLastError());
        // If the undo fails too, the old content is still whole under the aside name, so the
        // message says where it is.
        if (bHadMainte && !MoveFileA(strAside.c_str(), m_strMainte.c_str())) {
            strWhy += CString("; the old folder is ") + strAside.c_str() + " now";
        } else if (!bHadMainte && !strKeepAs.empty()) {
            // Takes back the empty folder made above, so a failed swap does not leave a kept
            // folder behind.
            RemoveDirectoryA(strKeepAs.c_str());
        }
        return strWhy;
    }
    // The swap stands; what of the old folder cannot go now, Prepare
    // removes at the next operation.
    if (bHadMainte && strKeepAs.empty()) PeltDeleteDirectory(strAside.c_str());
    return CString();
}
