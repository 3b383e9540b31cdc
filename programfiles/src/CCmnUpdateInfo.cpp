#include "KW53txt/CCmnUpdateInfo.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "KW53CmnCls/PgmItemTypes.h"
#include "KW53rdl/CBasePath.h"
#include "KW53rdl/PeltPath.h"
#include "platform/atomicfile.h"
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
    if (folder.IsEmpty() || folder.GetLength() >= KW53_PATH_BUFFER) return false;
    std::memcpy(path, folder.GetString(), static_cast<std::size_t>(folder.GetLength()) + 1);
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

}  // namespace

CCmnUpdateInfo::CCmnUpdateInfo(int storeNo) {
    Initialize(storeNo);
}

int CCmnUpdateInfo::UpdateMenuDateTime(int reg, int oes) {
    if (m_bHasRegister == 0 && m_bHasOes == 0) return 1;
    if (reg == 0 && oes == 0) return 1;
    unsigned char stamp[kStampSize] = {};
    GetDateTimeStringOfNow(stamp);

    // Both sides are stamped or neither: every side is checked before the
    // first is written, and a side already stamped is put back byte for byte
    // when a later one still fails.
    std::vector<StampSide> sides;
    try {
        if (m_bHasOes == 1 && oes == 1) sides.emplace_back().pHandle = &m_OesPgmHandle;
        if (m_bHasRegister == 1 && reg == 1) sides.emplace_back().pHandle = &m_RegPgmHandle;
        for (StampSide& side : sides) {
            if (!PrepareSide(*side.pHandle, &side)) return 0;
        }
    } catch (const std::bad_alloc&) {
        return 0;
    }
    int result = 1;
    for (std::size_t i = 0; i < sides.size(); ++i) {
        StampSide& side = sides[i];
        result = side.pHandle->SetPGMItem(side.locator, side.locator.nItemArg, stamp, kStampSize);
        if (result == 0) {
            for (std::size_t j = 0; j < i; ++j) {
                plat::AtomicWriteFile(sides[j].strPath.c_str(), sides[j].strBefore.data(), sides[j].strBefore.size());
            }
            return 0;
        }
    }
    return result;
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
