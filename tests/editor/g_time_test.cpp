// Date and stopwatch utilities.

#include <gtest/gtest.h>

#include <sys/time.h>

#include <ctime>

#include "g_time.h"

// Days and months count from 0, with Monday first. An index on either side of the table gives an
// empty string.
TEST(GTime, DayAndMonthNamesWithinTheirTables)
{
    EXPECT_EQ(g_time_jour(0), "Lundi");
    EXPECT_EQ(g_time_jour(6), "Dimanche");
    EXPECT_EQ(g_time_jour(7), "");
    EXPECT_EQ(g_time_jour(-1), "");
    EXPECT_EQ(g_time_mois(0), "Janvier");
    EXPECT_EQ(g_time_mois(7), "Aout");
    EXPECT_EQ(g_time_mois(11), "Decembre");
    EXPECT_EQ(g_time_mois(12), "");
    EXPECT_EQ(g_time_mois(-3), "");
}

TEST(GTime, LeapYears)
{
    // Centuries are the hard cases: 1900 and 2100 are not leap years, while 2000 is, being
    // divisible by 400.
    struct { int year, leap; } cases[] = {{1900, 0}, {2000, 1}, {2024, 1}, {2023, 0}, {2100, 0}, {4, 1}};
    for (auto const& c : cases) EXPECT_EQ(g_annee_bissextile(c.year), c.leap) << c.year;
}

TEST(GTime, DayOfTheYear)
{
    // The count starts at 0 on 1 January. 1 March is 31 + 28 = 59, or 60 in a leap year; the July
    // and August rows check the step between two months of 31 days.
    struct { int d, m, y, day; } cases[] = {
        {1, 1, 2023, 0}, {1, 3, 2023, 59}, {1, 3, 2024, 60}, {1, 12, 2023, 334},
        {31, 12, 2023, 364}, {31, 12, 2024, 365}, {1, 8, 2023, 212}, {31, 7, 2023, 211}};
    for (auto const& c : cases)
        EXPECT_EQ(g_nb_jours_annee_courante(c.d, c.m, c.y), c.day) << c.d << "/" << c.m << "/" << c.y;
}

TEST(GTime, DayNumbers)
{
    // Fixes the origin of the numbering. 719526 leaves 3 modulo 7, which fits the Thursday that 1
    // January 1970 was.
    EXPECT_EQ(g_nb_jours(1, 1, 1970), 719526);
    EXPECT_EQ(g_nb_jours(2, 1, 1970) - g_nb_jours(31, 12, 1969), 2);
    // -1 marks a day, month or year outside its range.
    EXPECT_EQ(g_nb_jours(0, 1, 2000), -1);
    EXPECT_EQ(g_nb_jours(1, 13, 2000), -1);
    EXPECT_EQ(g_nb_jours(1, 1, 0), -1);
    EXPECT_EQ(g_nb_jours(32, 1, 2000), -1);
    // The day is tested against 31 only.
    EXPECT_EQ(g_nb_jours(31, 2, 2023), g_nb_jours(3, 3, 2023));
    // Mondays are 0 modulo 7: 1 January 2024 was a Monday.
    EXPECT_EQ(g_nb_jours(1, 1, 2024) % 7, 0);
    EXPECT_EQ(g_nb_jours(17, 12, 2026) % 7, 3);  // a Thursday
}

TEST(GTime, DatesComeBackFromTheirNumbers)
{
    int checked = 0;
    for (int y : {1, 2, 99, 100, 400, 1600, 1900, 1970, 1999, 2000, 2023, 2024, 2100}) {
        for (int m = 1; m <= 12; m++) {
            // February follows the leap rule of the year, so the loop asks for real dates alone.
            int lengths[12] = {31, g_annee_bissextile(y) ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
            for (int d = 1; d <= lengths[m - 1]; d++) {
                if (y == 1 && m == 1 && d < 3) continue;
                int dd, mm, yy;
                g_datecomplete(g_nb_jours(d, m, y), &dd, &mm, &yy);
                // Packs the date into one number, so a single check covers three values: 29/2/2024
                // becomes 290202024. The largest day, 31, still fits an int.
                ASSERT_EQ(dd * 10000000 + mm * 100000 + yy, d * 10000000 + m * 100000 + y)
                    << d << "/" << m << "/" << y;
                checked++;
            }
        }
    }
    // Thirteen years give over 4700 dates; the bound catches loops that skip most of them.
    EXPECT_GT(checked, 4000);
}

TEST(GTime, WeekNumbers)
{
    EXPECT_EQ(g_numero_semaine(g_nb_jours(1, 1, 2024)), 1);   // a Monday
    EXPECT_EQ(g_numero_semaine(g_nb_jours(7, 1, 2024)), 1);   // the Sunday after
    EXPECT_EQ(g_numero_semaine(g_nb_jours(8, 1, 2024)), 2);
    // Weeks start on Monday. Days before week 1 get 0, not the last week of the year before.
    EXPECT_EQ(g_numero_semaine(g_nb_jours(1, 1, 2023)), 0);   // a Sunday
    EXPECT_EQ(g_numero_semaine(g_nb_jours(2, 1, 2023)), 1);
    EXPECT_EQ(g_numero_semaine(g_nb_jours(31, 12, 2020)), 53);  // a Thursday
    EXPECT_EQ(g_numero_semaine(g_nb_jours(1, 1, 2026)), 1);   // a Thursday
}

TEST(GTime, TodayInTheZoneOneHourEastOfUtc)
{
    // Read the clock the way the function does: time() is the kernel's
    // coarse clock and can lag gettimeofday by a tick across a second.
    auto now = [] {
        struct timeval tv;
        gettimeofday(&tv, nullptr);
        return tv.tv_sec;
    };
    int s, mi, h, d, mo, y;
    time_t before, after;
    // Repeats until both clock readings fall in the same second; otherwise the expected time could
    // be one second off.
    do {
        before = now();
        g_date_aujourdhui(&s, &mi, &h, &d, &mo, &y);
        after = now();
    } while (before != after);
    // The offset is a fixed hour, without summer time, and gmtime_r keeps the machine's own zone
    // out of it.
    time_t shifted = before + 3600;
    struct tm tm;
    gmtime_r(&shifted, &tm);
    EXPECT_EQ(s, tm.tm_sec);
    EXPECT_EQ(mi, tm.tm_min);
    EXPECT_EQ(h, tm.tm_hour);
    EXPECT_EQ(d, tm.tm_mday);
    EXPECT_EQ(mo, tm.tm_mon + 1);
    EXPECT_EQ(y, tm.tm_year + 1900);
}

TEST(GTime, StopwatchCountsProcessorMilliseconds)
{
    g_chrono c;
    EXPECT_EQ(c.CumulGet(), 0);
    EXPECT_EQ(c.resolution(), 1000000);
    c.Go();
    // volatile keeps the loop from being optimised away. It burns 50 ms of processor time, which a
    // sleep would not.
    volatile double x = 0;
    clock_t start = clock();
    while (clock() - start < CLOCKS_PER_SEC / 20) x = x + 1;
    long t = c.Stop();
    // The bound is a little under 50 to allow for rounding.
    EXPECT_GE(t, 45);
    EXPECT_LT(t, 5000);
    EXPECT_GE(c.Get(), t);
    c.StopAndAdd();
    long once = c.CumulGet();
    EXPECT_GE(once, t);
    // The start stays: a second call adds the whole time again.
    c.StopAndAdd();
    EXPECT_GE(c.CumulGet(), 2 * once);
}
