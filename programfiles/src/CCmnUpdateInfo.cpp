#include "KW53txt/CCmnUpdateInfo.h"

#include "KW53CmnCls/PgmItemTypes.h"
#include "platform/wintime.h"

namespace {

constexpr int kMenuDateTimeFile = 36;
constexpr int kMenuDateTimeItem = 1;
constexpr unsigned long kStampSize = 6;

unsigned char Bcd(int value) {
    return static_cast<unsigned char>(((value / 10 % 10) << 4) | (value % 10));
}

// Locates the stamp item on one side and writes it; the locator's word at
// offset 24 is the item argument of the write.
int WriteStamp(CPgmHandle& handle, unsigned char* stamp) {
    tagPGMITEMFINDDATA locator{};
    if (handle.GetPGMItemFindData(locator, kMenuDateTimeFile, kMenuDateTimeItem, 1) == 0) return 0;
    return handle.SetPGMItem(locator, locator.nSetItemArg, stamp, kStampSize);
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
    int result = 1;
    if (m_bHasOes == 1 && oes == 1) {
        result = WriteStamp(m_OesPgmHandle, stamp);
        if (result == 0) return 0;
    }
    if (m_bHasRegister == 1 && reg == 1) {
        result = WriteStamp(m_RegPgmHandle, stamp);
        if (result == 0) return 0;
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
