// Time: the replaceable clock, time zones, file time conversions, CTime.
#include <gtest/gtest.h>
#include <time.h>

#include <string>

#include "files/scopedenv.h"
#include "platform/wintime.h"

namespace {

// Sets TZ for a scope (and tells the C library).
class ScopedZone {
public:
    // The member is built before the body runs, so TZ already holds the new value when tzset()
    // reads it.
    explicit ScopedZone(const char* pszZone) : m_env("TZ", pszZone) { tzset(); }
    ~ScopedZone() { tzset(); }

private:
    plat::test::ScopedEnv m_env;
};

// The fields run year, month, day of week, day, so the 0 is the weekday. It is left wrong for a
// Friday on purpose of the checks: a weekday of 5 can only come from the date.
constexpr SYSTEMTIME kStamp{2024, 3, 0, 15, 10, 30, 5, 250};  // Friday 15 March 2024 10:30:05.250

TEST(Clock, FixedTimeGivesAKnownStampEverywhere) {
    ScopedZone zone("UTC0");
    // Kept by address, so that the last check can tell that leaving the scope puts the same clock
    // object back.
    const plat::Clock* pSystem = &plat::CurrentClock();
    {
        plat::ScopedFixedTime fixed(kStamp);
        SYSTEMTIME st;
        GetLocalTime(&st);
        EXPECT_EQ(st.wYear, 2024);
        EXPECT_EQ(st.wMonth, 3);
        EXPECT_EQ(st.wDay, 15);
        EXPECT_EQ(st.wDayOfWeek, 5);
        EXPECT_EQ(st.wHour, 10);
        EXPECT_EQ(st.wMinute, 30);
        EXPECT_EQ(st.wSecond, 5);
        EXPECT_EQ(st.wMilliseconds, 250);
        EXPECT_EQ(CTime::GetCurrentTime().Format("%Y%m%d%H%M%S"), "20240315103005");

        DWORD nTick = GetTickCount();
        // 61000 ms is one minute and one second, which takes 10:30:05 to 10:31:06. The tick count
        // and the wall clock have to move together.
        fixed.GetClock().AdvanceMs(61000);
        EXPECT_EQ(GetTickCount() - nTick, 61000u);
        GetLocalTime(&st);
        EXPECT_EQ(st.wMinute, 31);
        EXPECT_EQ(st.wSecond, 6);
    }
    EXPECT_EQ(&plat::CurrentClock(), pSystem);
}

TEST(Clock, LocalAndSystemTimeDifferByTheZone) {
    ScopedZone zone("XYZ-3");  // three hours east of UTC
    plat::ScopedFixedTime fixed(kStamp);
    SYSTEMTIME stLocal;
    SYSTEMTIME stUtc;
    // The fixed stamp is read as local time: 10:30 at three hours east is 07:30 in UTC.
    GetLocalTime(&stLocal);
    GetSystemTime(&stUtc);
    EXPECT_EQ(stLocal.wHour, 10);
    EXPECT_EQ(stUtc.wHour, 7);
    FILETIME ftUtc;
    FILETIME ftLocal;
    GetSystemTimeAsFileTime(&ftUtc);
    ASSERT_TRUE(FileTimeToLocalFileTime(&ftUtc, &ftLocal));
    SYSTEMTIME st;
    ASSERT_TRUE(FileTimeToSystemTime(&ftLocal, &st));
    EXPECT_EQ(st.wHour, 10);
    FILETIME ftBack;
    ASSERT_TRUE(LocalFileTimeToFileTime(&ftLocal, &ftBack));
    EXPECT_EQ(CompareFileTime(&ftBack, &ftUtc), 0);
}

TEST(FileTime, SystemTimeRoundTripsIncludingBefore1970) {
    // The weekdays are the true ones, since the conversion back works them out from the date: 1
    // January 1601, where FILETIME starts counting, was a Monday (1). The 999 and 1 ms values
    // would show rounding.
    for (SYSTEMTIME st : {SYSTEMTIME{1601, 1, 1, 1, 0, 0, 0, 0}, SYSTEMTIME{1900, 2, 3, 28, 23, 59, 59, 999},
                          SYSTEMTIME{2024, 2, 4, 29, 12, 0, 0, 1}, SYSTEMTIME{2100, 12, 5, 31, 1, 2, 3, 4}}) {
        FILETIME ft;
        ASSERT_TRUE(SystemTimeToFileTime(&st, &ft)) << st.wYear;
        SYSTEMTIME back;
        ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
        EXPECT_EQ(back.wYear, st.wYear);
        EXPECT_EQ(back.wMonth, st.wMonth);
        EXPECT_EQ(back.wDay, st.wDay);
        EXPECT_EQ(back.wDayOfWeek, st.wDayOfWeek) << st.wYear;
        EXPECT_EQ(back.wSecond, st.wSecond);
        EXPECT_EQ(back.wMilliseconds, st.wMilliseconds);
    }
    FILETIME ft;
    SYSTEMTIME bad{2023, 2, 0, 29, 0, 0, 0, 0};  // no 29 February in 2023
    EXPECT_FALSE(SystemTimeToFileTime(&bad, &ft));
    bad = SYSTEMTIME{2023, 13, 0, 1, 0, 0, 0, 0};
    EXPECT_FALSE(SystemTimeToFileTime(&bad, &ft));
}

TEST(CTimeValue, FieldsAndFormatInLocalTime) {
    ScopedZone zone("XYZ-3");
    CTime t(2024, 3, 15, 10, 30, 5);
    EXPECT_EQ(t.GetYear(), 2024);
    EXPECT_EQ(t.GetMonth(), 3);
    EXPECT_EQ(t.GetDay(), 15);
    EXPECT_EQ(t.GetHour(), 10);
    EXPECT_EQ(t.GetMinute(), 30);
    EXPECT_EQ(t.GetSecond(), 5);
    // SYSTEMTIME counts Sunday as 0, so the same Friday is 5 there.
    EXPECT_EQ(t.GetDayOfWeek(), 6);  // Friday, counting Sunday as 1
    EXPECT_EQ(t.Format("%d.%m.%Y %H:%M"), "15.03.2024 10:30");
    EXPECT_EQ(t.FormatGmt("%H"), "07");
    // Equal although kStamp carries 250 ms and t has none: CTime counts whole seconds.
    EXPECT_EQ(CTime(kStamp), t);
    EXPECT_LT(t, CTime(t.GetTime() + 1));
}

}  // namespace
