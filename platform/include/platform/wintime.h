// Time: the Win32 clock calls, file time conversions, a replaceable clock
// for tests, and the framework's CTime.
//
// GetLocalTime, GetSystemTime, GetSystemTimeAsFileTime, GetTickCount and
// CTime::GetCurrentTime all read plat::CurrentClock(), so a test that sets
// a FixedClock gets a known date-time stamp everywhere:
//
//   plat::ScopedFixedTime fixed(SYSTEMTIME{2024, 3, 0, 15, 10, 30, 5, 0});
//   ... GetLocalTime() now gives 2024-03-15 10:30:05 local time ...
#pragma once

#include <atomic>
#include <cstdint>
#include <ctime>

#include "platform/cstring.h"
#include "platform/export.h"
#include "platform/wintypes.h"

PLATFORM_API void GetLocalTime(LPSYSTEMTIME lpSystemTime);
PLATFORM_API void GetSystemTime(LPSYSTEMTIME lpSystemTime);
PLATFORM_API void GetSystemTimeAsFileTime(FILETIME* lpSystemTimeAsFileTime);
// Milliseconds since an arbitrary start; wraps after 49.7 days as on Windows.
PLATFORM_API DWORD GetTickCount();

// FALSE (ERROR_INVALID_PARAMETER) for a field out of range.
PLATFORM_API BOOL SystemTimeToFileTime(const SYSTEMTIME* lpSystemTime, FILETIME* lpFileTime);
PLATFORM_API BOOL FileTimeToSystemTime(const FILETIME* lpFileTime, LPSYSTEMTIME lpSystemTime);
// UTC <-> local with the time zone's offset at that moment.
PLATFORM_API BOOL FileTimeToLocalFileTime(const FILETIME* lpFileTime, FILETIME* lpLocalFileTime);
PLATFORM_API BOOL LocalFileTimeToFileTime(const FILETIME* lpLocalFileTime, FILETIME* lpFileTime);
// -1, 0 or 1.
PLATFORM_API LONG CompareFileTime(const FILETIME* lpFileTime1, const FILETIME* lpFileTime2);

namespace plat {

// Where "now" comes from. NowNs: nanoseconds since 1970-01-01 UTC.
// TickMs: a monotonic millisecond count for GetTickCount.
class PLATFORM_API Clock {
public:
    Clock() = default;
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;
    virtual ~Clock();
    virtual std::int64_t NowNs() = 0;
    virtual std::uint64_t TickMs() = 0;
};

// The clock in use; the system clock unless a test set another.
PLATFORM_API Clock& CurrentClock();
// Makes pClock current (null: the system clock) and returns the previous.
PLATFORM_API Clock* SetClock(Clock* pClock);

// A clock that stands still at a local date-time until moved.
class PLATFORM_API FixedClock : public Clock {
public:
    explicit FixedClock(const SYSTEMTIME& stLocal);
    void SetLocalTime(const SYSTEMTIME& stLocal);
    // Moves both the time and the tick count on.
    void AdvanceMs(std::int64_t nMs);
    std::int64_t NowNs() override;
    std::uint64_t TickMs() override;

private:
    std::atomic<std::int64_t> m_nNowNs;
    std::atomic<std::uint64_t> m_nTickMs;
};

class PLATFORM_API ScopedClock {
public:
    explicit ScopedClock(Clock* pClock) : m_pPrevious(SetClock(pClock)) {}
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
    ~ScopedClock() { SetClock(m_pPrevious); }

private:
    Clock* m_pPrevious;
};

// A FixedClock made current for the length of a scope.
class PLATFORM_API ScopedFixedTime {
public:
    explicit ScopedFixedTime(const SYSTEMTIME& stLocal) : m_clock(stLocal), m_scope(&m_clock) {}
    FixedClock& GetClock() { return m_clock; }

private:
    FixedClock m_clock;
    ScopedClock m_scope;
};

// A local SYSTEMTIME as nanoseconds since 1970 UTC; false when a field is
// out of range. wDayOfWeek is ignored.
PLATFORM_API bool LocalSystemTimeToNs(const SYSTEMTIME& st, std::int64_t* pNs);

}  // namespace plat

// The framework's time value: seconds since 1970 UTC, shown in local time.
class PLATFORM_API CTime {
public:
    CTime() = default;
    CTime(std::time_t t) : m_time(t) {}  // NOLINT: implicit, as the framework's
    // A local date-time; nDST < 0 lets the time zone decide.
    CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST = -1);
    explicit CTime(const SYSTEMTIME& st, int nDST = -1);
    explicit CTime(const FILETIME& ft, int nDST = -1);

    // Now, from plat::CurrentClock().
    static CTime GetCurrentTime();

    std::time_t GetTime() const { return m_time; }
    int GetYear() const;
    int GetMonth() const;      // 1..12
    int GetDay() const;        // 1..31
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;  // 1 = Sunday
    BOOL GetAsSystemTime(SYSTEMTIME& st) const;
    // strftime in local time / in UTC.
    CString Format(const char* pszFormat) const;
    CString FormatGmt(const char* pszFormat) const;

    friend bool operator==(CTime a, CTime b) { return a.m_time == b.m_time; }
    friend bool operator!=(CTime a, CTime b) { return a.m_time != b.m_time; }
    friend bool operator<(CTime a, CTime b) { return a.m_time < b.m_time; }
    friend bool operator<=(CTime a, CTime b) { return a.m_time <= b.m_time; }
    friend bool operator>(CTime a, CTime b) { return a.m_time > b.m_time; }
    friend bool operator>=(CTime a, CTime b) { return a.m_time >= b.m_time; }

private:
    std::tm Local() const;
    std::time_t m_time = 0;
};
