#include "KW53txt/CCmnUpdateInfo.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "KW53CmnCls/PgmItemTypes.h"
#include "KW53rdl/CBasePath.h"
#include "KW53rdl/PeltPath.h"
#include "frame/Guarded.h"
#include "platform/atomicfile.h"
#include "platform/boundedcopy.h"
#include "platform/intent.h"
#include "platform/wholefile.h"
#include "platform/winfile.h"
#include "platform/wintime.h"

namespace {

constexpr int kMenuDateTimeFile = 36;
constexpr int kMenuDateTimeItem = 1;
constexpr unsigned long kStampSize = 6;

unsigned char Bcd(int value) {
    return static_cast<unsigned char>(((value / 10 % 10) << 4) | (value % 10));
}

// One side to stamp: where its item sits, and its program file as it was
// before, to put back when the other side cannot be stamped.
struct StampSide {
    CPgmHandle* pHandle = nullptr;
    tagPGMITEMFINDDATA locator{};
    std::string strPath;
    std::string strBefore;
};

// The side's program file of the stamp item in its MAINTE folder.
bool StampFilePath(const CPgmHandle& handle, std::string* pPath) {
    const CString& folder = handle.GetPgmFilePath();
    char path[KW53_PATH_BUFFER] = {};
    char name[32] = {};
    if (folder.IsEmpty() || !plat::CopyRefusing(path, folder)) return false;
    std::snprintf(name, sizeof name, "FILE%03dP.TXT", kMenuDateTimeFile);
    if (PeltAddPath(path, name) != 1) return false;
    *pPath = path;
    return true;
}

// Everything that can be known before writing: the item is defined and can
// be read where the definition puts it, its file is a file that is not
// read-only, and its bytes are kept.
bool PrepareSide(CPgmHandle& handle, StampSide* pSide) {
    pSide->pHandle = &handle;
    tagPGMITEMFINDDATA& locator = pSide->locator;
    if (handle.GetPGMItemFindData(locator, kMenuDateTimeFile, kMenuDateTimeItem, 1) == 0 || locator.nFound == -1) {
        return false;
    }
    unsigned char value[kStampSize] = {};
    unsigned long size = sizeof value;
    if (handle.GetPGMItem(locator, locator.nItemArg, value, &size) == 0) return false;
    if (!StampFilePath(handle, &pSide->strPath)) return false;
    const DWORD attributes = GetFileAttributesA(pSide->strPath.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
        return false;
    }
    return plat::ReadWholeFile(pSide->strPath.c_str(), &pSide->strBefore) == ERROR_SUCCESS;
}

CString Said(const std::string& strPath, DWORD dwErr) {
    return CString(strPath.c_str()) + ": " + plat::DescribeError(dwErr).c_str();
}

std::string ParentOf(const std::string& strPath) {
    const std::string::size_type n = strPath.find_last_of("/\\");
    if (n == std::string::npos) return ".";
    return n == 0 ? std::string("/") : strPath.substr(0, n);
}

// A private folder in the temporary folder where each side's file 36 is
// stamped as a copy, so that MAINTE is written only by the change that
// replaces both sides' files at once. Gone with the object.
class CStampCopies {
public:
    CStampCopies() = default;
    CStampCopies(const CStampCopies&) = delete;
    CStampCopies& operator=(const CStampCopies&) = delete;
    ~CStampCopies() {
        if (!m_strFolder.empty()) RemoveDirectoryA(m_strFolder.c_str());
    }

    bool Make() {
        char szTemp[KW53_PATH_BUFFER] = {};
        const DWORD n = GetTempPathA(sizeof szTemp, szTemp);
        if (n == 0 || n >= sizeof szTemp) return false;
        static unsigned s_nNext = 0;
        for (int i = 0; i < 100; ++i) {
            char szName[64];
            std::snprintf(szName, sizeof szName, "KW53stamp-%u-%u", static_cast<unsigned>(GetTickCount()), ++s_nNext);
            const std::string strFolder = std::string(szTemp) + szName;
            if (CreateDirectoryA(strFolder.c_str(), nullptr)) {
                m_strFolder = strFolder;
                return true;
            }
            if (GetLastError() != ERROR_ALREADY_EXISTS) return false;
        }
        return false;
    }

    // The side's file with the stamp in it, into *pAfter, and what
    // SetPGMItem returned into *pnResult (0 when the handle refused: the
    // handle says why). Refused when the copy cannot be made or read back.
    // The handle points at MAINTE again afterwards.
    plat::Status Stamp(StampSide& side, unsigned char* pStamp, std::string* pAfter, int* pnResult) {
        *pnResult = 0;
        const std::string strCopy = m_strFolder + "/" + side.strPath.substr(side.strPath.find_last_of("/\\") + 1);
        const DWORD dwCopy = plat::AtomicWriteFile(strCopy.c_str(), side.strBefore.data(), side.strBefore.size());
        if (dwCopy != ERROR_SUCCESS) return plat::Status::Failed(Said(strCopy, dwCopy));
        const CString strMainte = side.pHandle->GetPgmFilePath();
        side.pHandle->SetPgmFilePath(CString(m_strFolder.c_str()));
        const int result = side.pHandle->SetPGMItem(side.locator, side.locator.nItemArg, pStamp, kStampSize);
        side.pHandle->SetPgmFilePath(strMainte);
        const DWORD dwRead = result != 0 ? plat::ReadWholeFile(strCopy.c_str(), pAfter) : ERROR_SUCCESS;
        DeleteFileA(strCopy.c_str());
        if (dwRead != ERROR_SUCCESS) return plat::Status::Failed(Said(strCopy, dwRead));
        *pnResult = result;
        return {};
    }

private:
    std::string m_strFolder;
};

}  // namespace

CCmnUpdateInfo::CCmnUpdateInfo(int storeNo) {
    Initialize(storeNo);
}

int CCmnUpdateInfo::UpdateMenuDateTime(int reg, int oes) {
    m_strError.Empty();
    if (m_bHasRegister == 0 && m_bHasOes == 0) return 1;
    if (reg == 0 && oes == 0) return 1;
    unsigned char stamp[kStampSize] = {};
    GetDateTimeStringOfNow(stamp);

    // Both sides are stamped or neither, across a crash too: every side is
    // checked first, each side's new file is made from a copy in a private
    // folder, and then all go into place as one change with an intent
    // record (the store's folder for both sides, else the side's).
    std::vector<StampSide> sides;
    return kw53frame::Guarded(
        [&]() -> int {
            if (m_bHasOes == 1 && oes == 1) sides.emplace_back().pHandle = &m_OesPgmHandle;
            if (m_bHasRegister == 1 && reg == 1) sides.emplace_back().pHandle = &m_RegPgmHandle;
            for (StampSide& side : sides) {
                if (!PrepareSide(*side.pHandle, &side)) return 0;
            }
            CStampCopies copies;
            if (!copies.Make()) {
                m_strError = "no private folder for the stamped copies in the temporary folder";
                return 0;
            }
            std::vector<std::string> after(sides.size());
            int result = 1;
            for (std::size_t i = 0; i < sides.size(); ++i) {
                if (plat::Status s = copies.Stamp(sides[i], stamp, &after[i], &result); !s) {
                    m_strError = s.GetWhyText();
                    return 0;
                }
                if (result == 0) return 0;
            }
            const std::string strSide = ParentOf(ParentOf(sides.front().strPath));
            plat::IntentChange change((sides.size() > 1 ? ParentOf(strSide) : strSide).c_str());
            for (std::size_t i = 0; i < sides.size(); ++i) {
                const DWORD dwStage = change.Replace(sides[i].strPath.c_str(), after[i].data(), after[i].size());
                if (dwStage != ERROR_SUCCESS) {
                    m_strError = Said(change.GetFailedPath(), dwStage);
                    return 0;
                }
            }
            // A change that failed once recorded is finished by the next holder
            // of the store's locks; either way the stamp did not happen now.
            const DWORD dwCommit = change.Commit();
            if (dwCommit == ERROR_SUCCESS) return result;
            m_strError = Said(change.GetFailedPath(), dwCommit);
            if (change.IsRecorded()) {
                m_strError += "; the stamp is recorded and the next command on the store finishes it";
            }
            return 0;
        },
        // 0 with the reason as far as it came: the stamp is not made now.
        [](kw53frame::EStop) { return 0; });
}

void CCmnUpdateInfo::GetDateTimeStringOfNow(unsigned char* out) {
    SYSTEMTIME now{};
    GetLocalTime(&now);  // one reading of the clock for the whole stamp
    out[0] = Bcd(now.wSecond);
    out[1] = Bcd(now.wMinute);
    out[2] = Bcd(now.wHour);
    out[3] = Bcd(now.wDay);
    out[4] = Bcd(now.wMonth);
    out[5] = Bcd(now.wYear % 100);
}
