/*
 * Serves the Windows time calls and CTime from one exchangeable Clock and converts between
 * SYSTEMTIME, FILETIME, time_t and nanoseconds since 1970. CurrentClock returns the clock put in
 * by SetClock, or else the system's, so a FixedClock also decides what CTime::GetCurrentTime sees.
 * Readings pass through SplitNs into seconds and milliseconds, then through localtime_r or
 * gmtime_r and FromTm into fields. In the other direction FieldsValid checks a SYSTEMTIME before
 * SystemTimeToFileTime counts ticks or LocalSystemTimeToNs asks mktime. CTime keeps whole seconds
 * and works out its local fields afresh on each query.
 */
#include "platform/wintime.h"

#include <time.h>

#include <chrono>
#include <vector>

#include "fsdetail.h"
#include "platform/winerror.h"

namespace plat {
namespace {

// NowNs follows the wall clock, which can be set back; TickMs uses the monotonic clock, which
// cannot, so elapsed time is measured with ticks.
class SystemClock final : public Clock {
public:
    std::int64_t NowNs() override {
        struct timespec ts;
        clock_gettime(CLOCK_REALTIME, &ts);
        return static_cast<std::int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
    }
    std::uint64_t TickMs() override {
        struct timespec ts;
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return static_cast<std::uint64_t>(ts.tv_sec) * 1000u + static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
    }
};

// Null stands for the system clock; CurrentClock and SetClock replace it with the real instance
// before a caller sees it.
std::atomic<Clock*> g_pClock{nullptr};

Clock& SystemClockInstance() {
    // Never deleted, so the reference stays good even for code that runs during static
    // destruction.
    static auto* s_pClock = new SystemClock;
    return *s_pClock;
}

// Floor division, so that instants before 1970 split into seconds and a
// non-negative remainder.
void SplitNs(std::int64_t nNs, std::time_t* pSec, int* pMs) {
    std::int64_t nSec = nNs / 1000000000LL;
    std::int64_t nRest = nNs % 1000000000LL;
    // C++ division rounds toward zero: -1500000 ns gives 0 seconds and a rest of -1500000, which
    // becomes second -1 and 998 ms.
    if (nRest < 0) {
        --nSec;
        nRest += 1000000000LL;
    }
    *pSec = static_cast<std::time_t>(nSec);
    *pMs = static_cast<int>(nRest / 1000000LL);
}

// tm counts years from 1900 and months from 0, SYSTEMTIME years from 0 and months from 1; both
// number the weekdays from Sunday as 0.
SYSTEMTIME FromTm(const std::tm& tm, int nMs) {
    SYSTEMTIME st;
    st.wYear = static_cast<WORD>(tm.tm_year + 1900);
    st.wMonth = static_cast<WORD>(tm.tm_mon + 1);
    st.wDayOfWeek = static_cast<WORD>(tm.tm_wday);
    st.wDay = static_cast<WORD>(tm.tm_mday);
    st.wHour = static_cast<WORD>(tm.tm_hour);
    st.wMinute = static_cast<WORD>(tm.tm_min);
    st.wSecond = static_cast<WORD>(tm.tm_sec);
    st.wMilliseconds = static_cast<WORD>(nMs);
    return st;
}

std::chrono::year_month_day DateOf(const SYSTEMTIME& st) {
    return std::chrono::year(st.wYear) / std::chrono::month(st.wMonth) / std::chrono::day(st.wDay);
}

bool FieldsValid(const SYSTEMTIME& st) {
    // The calendar types hold a month and a day in a byte: larger values
    // are refused before they are made one.
    if (st.wYear < 1601 || st.wYear > 30827 || st.wMonth > 12 || st.wDay > 31) return false;
    // ok() catches what the limits above let through: month 0, day 0 and dates such as 29 February
    // 2023. The day of the week is not looked at, and a leap second of 60 is refused.
    return DateOf(st).ok() && st.wHour < 24 && st.wMinute < 60 && st.wSecond < 60 && st.wMilliseconds < 1000;
}

std::tm ToTm(const SYSTEMTIME& st, int nDST) {
    std::tm tm = {};
    tm.tm_year = st.wYear - 1900;
    tm.tm_mon = st.wMonth - 1;
    tm.tm_mday = st.wDay;
    tm.tm_hour = st.wHour;
    tm.tm_min = st.wMinute;
    tm.tm_sec = st.wSecond;
    // A negative nDST leaves it to mktime to find out whether summer time applies.
    tm.tm_isdst = nDST < 0 ? -1 : (nDST > 0 ? 1 : 0);
    return tm;
}

// 100 ns units since 1601, which hold every SYSTEMTIME Windows accepts
// (the fields are valid).
std::int64_t UtcSystemTimeToTicks(const SYSTEMTIME& st) {
    using namespace std::chrono;
    // 2 January 1601, 00:00:01.500 is 1 day, so 86401 seconds and 864015000000 ticks.
    const std::int64_t nDays = (sys_days(DateOf(st)) - sys_days(year(1601) / January / 1)).count();
    std::int64_t nSec = nDays * 86400 + st.wHour * 3600 + st.wMinute * 60 + st.wSecond;
    return nSec * 10000000LL + st.wMilliseconds * 10000LL;
}

// The zone's offset from UTC at a UTC instant, in seconds.
long OffsetAt(std::time_t t) {
    std::tm tm;
    localtime_r(&t, &tm);
    // Positive east of Greenwich: 3600 for a zone one hour ahead of UTC.
    return tm.tm_gmtoff;
}

}  // namespace

Clock::~Clock() = default;

Clock& CurrentClock() {
    Clock* pClock = g_pClock.load(std::memory_order_acquire);
    return pClock ? *pClock : SystemClockInstance();
}

// Null puts the system clock back. Only the pointer is stored, so the caller must keep its clock
// alive until another is set. The result is never null and can be passed in again to restore the
// former clock.
Clock* SetClock(Clock* pClock) {
    Clock* pPrevious = g_pClock.exchange(pClock, std::memory_order_acq_rel);
    return pPrevious ? pPrevious : &SystemClockInstance();
}

// Reads the fields as local time. On failure *pNs is left as it was; pNs may be null when only the
// check is wanted.
bool LocalSystemTimeToNs(const SYSTEMTIME& st, std::int64_t* pNs) {
    if (!FieldsValid(st)) return false;
    std::tm tm = ToTm(st, -1);
    std::time_t t = mktime(&tm);
    if (t == static_cast<std::time_t>(-1)) {
        // -1 is also one second before 1970 UTC; tell it from an error.
        std::tm check;
        // The instant -1 falls in 1969 or 1970 depending on the zone, so a -1 for a date in 2000
        // fails on the year and counts as an error.
        if (!localtime_r(&t, &check) || check.tm_year + 1900 != st.wYear || check.tm_sec != st.wSecond) return false;
    }
    if (pNs) *pNs = static_cast<std::int64_t>(t) * 1000000000LL + st.wMilliseconds * 1000000LL;
    return true;
}

FixedClock::FixedClock(const SYSTEMTIME& stLocal) : m_nNowNs(0), m_nTickMs(1000) { SetLocalTime(stLocal); }

// An invalid time leaves the clock where it was, which in the constructor means the start of 1970
// UTC. The tick count does not move, since setting the time is not time passing.
void FixedClock::SetLocalTime(const SYSTEMTIME& stLocal) {
    std::int64_t nNs = 0;
    if (LocalSystemTimeToNs(stLocal, &nNs)) m_nNowNs = nNs;
}

// Moves time and ticks together. A negative step takes both back: its unsigned form wraps, so
// adding it subtracts.
void FixedClock::AdvanceMs(std::int64_t nMs) {
    m_nNowNs += nMs * 1000000LL;
    m_nTickMs += static_cast<std::uint64_t>(nMs);
}

std::int64_t FixedClock::NowNs() { return m_nNowNs; }

std::uint64_t FixedClock::TickMs() { return m_nTickMs; }

}  // namespace plat

void GetLocalTime(LPSYSTEMTIME lpSystemTime) {
    if (!lpSystemTime) return;
    std::time_t t;
    int nMs;
    plat::SplitNs(plat::CurrentClock().NowNs(), &t, &nMs);
    std::tm tm;
    localtime_r(&t, &tm);
    *lpSystemTime = plat::FromTm(tm, nMs);
}

void GetSystemTime(LPSYSTEMTIME lpSystemTime) {
    if (!lpSystemTime) return;
    std::time_t t;
    int nMs;
    plat::SplitNs(plat::CurrentClock().NowNs(), &t, &nMs);
    std::tm tm;
    gmtime_r(&t, &tm);
    *lpSystemTime = plat::FromTm(tm, nMs);
}

void GetSystemTimeAsFileTime(FILETIME* lpSystemTimeAsFileTime) {
    if (lpSystemTimeAsFileTime) {
        *lpSystemTimeAsFileTime = plat::detail::UnixNsToFileTime(plat::CurrentClock().NowNs());
    }
}

// The 32 bits start again from 0 after about 49.7 days, so callers should compare ticks by
// unsigned difference.
DWORD GetTickCount() { return static_cast<DWORD>(plat::CurrentClock().TickMs() & 0xffffffffu); }

BOOL SystemTimeToFileTime(const SYSTEMTIME* lpSystemTime, FILETIME* lpFileTime) {
    if (!lpSystemTime || !lpFileTime || !plat::FieldsValid(*lpSystemTime)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // FieldsValid admits no year before 1601, so the count is not negative and the cast keeps its
    // value.
    auto nValue = static_cast<std::uint64_t>(plat::UtcSystemTimeToTicks(*lpSystemTime));
    *lpFileTime = FILETIME{static_cast<DWORD>(nValue & 0xffffffffu), static_cast<DWORD>(nValue >> 32)};
    return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* lpFileTime, LPSYSTEMTIME lpSystemTime) {
    if (!lpFileTime || !lpSystemTime || (lpFileTime->dwHighDateTime & 0x80000000u)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::uint64_t nTicks = (static_cast<std::uint64_t>(lpFileTime->dwHighDateTime) << 32) | lpFileTime->dwLowDateTime;
    // There are 10000000 ticks to the second and 10000 to the millisecond; what is below a
    // millisecond is dropped. 864015000000 ticks give 86401 seconds and 500 ms.
    auto nSecFrom1601 = static_cast<std::int64_t>(nTicks / 10000000u);
    int nMs = static_cast<int>((nTicks % 10000000u) / 10000u);
    // 11644473600 seconds are the 134774 days from 1601 to 1970. Earlier instants give a negative
    // t.
    std::time_t t = static_cast<std::time_t>(nSecFrom1601 - 11644473600LL);
    std::tm tm;
    if (!gmtime_r(&t, &tm)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *lpSystemTime = plat::FromTm(tm, nMs);
    return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* lpFileTime, FILETIME* lpLocalFileTime) {
    if (!lpFileTime || !lpLocalFileTime) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::uint64_t nTicks = (static_cast<std::uint64_t>(lpFileTime->dwHighDateTime) << 32) | lpFileTime->dwLowDateTime;
    auto t = static_cast<std::time_t>(static_cast<std::int64_t>(nTicks / 10000000u) - 11644473600LL);
    // Five hours behind UTC the offset is -18000; the cast wraps, and the unsigned sum comes out
    // 180000000000 ticks lower, as it should.
    nTicks += static_cast<std::uint64_t>(static_cast<std::int64_t>(plat::OffsetAt(t)) * 10000000LL);
    *lpLocalFileTime = FILETIME{static_cast<DWORD>(nTicks & 0xffffffffu), static_cast<DWORD>(nTicks >> 32)};
    return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* lpLocalFileTime, FILETIME* lpFileTime) {
    if (!lpLocalFileTime || !lpFileTime) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::uint64_t nTicks =
        (static_cast<std::uint64_t>(lpLocalFileTime->dwHighDateTime) << 32) | lpLocalFileTime->dwLowDateTime;
    auto t = static_cast<std::time_t>(static_cast<std::int64_t>(nTicks / 10000000u) - 11644473600LL);
    // The offset at the local reading taken as UTC is right except within
    // the hour of a change, which is as close as Windows comes too.
    nTicks -= static_cast<std::uint64_t>(static_cast<std::int64_t>(plat::OffsetAt(t)) * 10000000LL);
    *lpFileTime = FILETIME{static_cast<DWORD>(nTicks & 0xffffffffu), static_cast<DWORD>(nTicks >> 32)};
    return TRUE;
}

// Joins the halves first, as the high one must outweigh the low: high 1, low 0 is later than high
// 0, low 0xFFFFFFFF. Neither pointer may be null.
LONG CompareFileTime(const FILETIME* lpFileTime1, const FILETIME* lpFileTime2) {
    auto Value = [](const FILETIME* p) {
        return (static_cast<std::uint64_t>(p->dwHighDateTime) << 32) | p->dwLowDateTime;
    };
    std::uint64_t a = Value(lpFileTime1);
    std::uint64_t b = Value(lpFileTime2);
    return a < b ? -1 : (a > b ? 1 : 0);
}

// --- CTime ------------------------------------------------------------------

CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST) {
    std::tm tm = {};
    tm.tm_year = nYear - 1900;
    tm.tm_mon = nMonth - 1;
    tm.tm_mday = nDay;
    tm.tm_hour = nHour;
    tm.tm_min = nMin;
    tm.tm_sec = nSec;
    tm.tm_isdst = nDST < 0 ? -1 : (nDST > 0 ? 1 : 0);
    // mktime reads the fields as local time and carries those out of range: 31 April becomes 1
    // May.
    m_time = mktime(&tm);
}

// Milliseconds and the day of the week are not passed on.
CTime::CTime(const SYSTEMTIME& st, int nDST)
    : CTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, nDST) {}

CTime::CTime(const FILETIME& ft, int /*nDST*/) {
    // A FILETIME is UTC already; the framework's nDST has nothing to add.
    std::uint64_t nTicks = (static_cast<std::uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    m_time = static_cast<std::time_t>(static_cast<std::int64_t>(nTicks / 10000000u) - 11644473600LL);
}

CTime CTime::GetCurrentTime() {
    std::time_t t;
    int nMs;
    plat::SplitNs(plat::CurrentClock().NowNs(), &t, &nMs);
    return CTime(t);
}

// Applies the zone rules in force at m_time, not today's offset, so a July time read in January
// keeps its summer hour.
std::tm CTime::Local() const {
    std::tm tm = {};
    localtime_r(&m_time, &tm);
    return tm;
}

int CTime::GetYear() const { return Local().tm_year + 1900; }
int CTime::GetMonth() const { return Local().tm_mon + 1; }
int CTime::GetDay() const { return Local().tm_mday; }
int CTime::GetHour() const { return Local().tm_hour; }
int CTime::GetMinute() const { return Local().tm_min; }
int CTime::GetSecond() const { return Local().tm_sec; }
// Sunday is 1 and Saturday 7, one more than in tm.
int CTime::GetDayOfWeek() const { return Local().tm_wday + 1; }

BOOL CTime::GetAsSystemTime(SYSTEMTIME& st) const {
    st = plat::FromTm(Local(), 0);
    return TRUE;
}

namespace {
CString FormatTm(const std::tm& tm, const char* pszFormat) {
    if (!pszFormat || !*pszFormat) return CString();
    // strftime gives 0 both for "too small" and for an empty result; grow
    // a few times and accept empty after that.
    std::vector<char> buf(128);
    // The sizes tried are 128, 512, 2048, 8192, 32768 and 131072. A format whose result really is
    // empty goes through all six before the empty string is returned.
    for (int nTry = 0; nTry < 6; ++nTry) {
        std::size_t n = strftime(buf.data(), buf.size(), pszFormat, &tm);
        if (n > 0) return CString(buf.data(), static_cast<int>(n));
        buf.resize(buf.size() * 4);
    }
    return CString();
}
}  // namespace

CString CTime::Format(const char* pszFormat) const { return FormatTm(Local(), pszFormat); }

CString CTime::FormatGmt(const char* pszFormat) const {
    std::tm tm = {};
    gmtime_r(&m_time, &tm);
    return FormatTm(tm, pszFormat);
}
