// Date and stopwatch utilities.

#include "g_time.h"

#include <sys/time.h>

#include <ctime>

namespace {

// Monday comes first to match the day numbers of g_nb_jours, where n % 7 is 0 on a Monday.
const std::string internal_g_time_jour[7] = {"Lundi",    "Mardi",  "Mercredi", "Jeudi",
                                             "Vendredi", "Samedi", "Dimanche"};
const std::string internal_g_time_mois[12] = {"Janvier", "Fevrier", "Mars",      "Avril",
                                              "Mai",     "Juin",    "Juillet",   "Aout",
                                              "Septembre", "Octobre", "Novembre", "Decembre"};

// Divides by 1000 and drops the fraction: 2999 ticks give 2.
long internal_ticks_to_long(int64_t ticks)
{
    return static_cast<long>(static_cast<double>(static_cast<uint64_t>(ticks)) / 1000.0);
}

}  // namespace

std::string g_time_jour(int i)
{
    return i >= 0 && i < 7 ? internal_g_time_jour[i] : std::string();
}

std::string g_time_mois(int i)
{
    return i >= 0 && i < 12 ? internal_g_time_mois[i] : std::string();
}

int g_annee_bissextile(int y)
{
    return ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0) ? 1 : 0;
}

int g_nb_jours_annee_courante(int d, int m, int y)
{
    // Days before month m, counted as if February had 30 days; the 214 stands for January to July.
    // The next line takes off the excess: 1 March of a common year gives 61 - 2 + 1 - 1 = 59.
    int b = m < 8 ? (m - 1) * 31 - (m - 1) / 2 : (m - 8) * 31 - (m - 8) / 2 + 214;
    if (m > 2) b -= g_annee_bissextile(y) ? 1 : 2;
    return b + d - 1;
}

int g_nb_jours(int d, int m, int y)
{
    if (y < 1 || m < 1 || m > 12 || d < 1 || d > 31) return -1;
    // The day of the year already holds this year's leap day, so it is taken out of the leap-year
    // count here.
    return 365 * y + y / 4 - y / 100 + y / 400 - g_annee_bissextile(y) +
           g_nb_jours_annee_courante(d, m, y) - 1;
}

void g_datecomplete(int n, int* day, int* month, int* year)
{
    int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The mean year length gives an estimate that can fall one year short near 1 January. For n =
    // 719526 it gives 1969 and d = 366, which the test below turns into 1 January 1970.
    int y = static_cast<int>(n / 365.242191);
    int r = n - g_nb_jours(1, 1, y);
    int d = r + 1;
    if (!g_annee_bissextile(y) && d > 365) {
        d = r - 364;
        y++;
    } else if (g_annee_bissextile(y) && d > 366) {
        d = r - 365;
        y++;
    }
    // Set only once y is settled, since the correction above may have moved it to another year.
    if (g_annee_bissextile(y)) lengths[1] = 29;
    int i = 0;
    while (d > lengths[i] && i < 11) {
        d -= lengths[i];
        i++;
    }
    *day = d;
    *month = i + 1;
    *year = y;
}

int g_numero_semaine(int n)
{
    int d, m, y;
    g_datecomplete(n, &d, &m, &y);
    int j = g_nb_jours(1, 1, y);
    // Days from 1 January to the end of its week. That week counts as week 1 when it has at least
    // four: in 1970, j % 7 is 3, w is 4 and 1 January falls in week 1.
    int w = 7 - j % 7;
    if (w == 7) return (n + 7 - j) / 7;
    return (n - (j - j % 7)) / 7 + (w > 3 ? 1 : 0);
}

void g_date_aujourdhui(int* seconds, int* minutes, int* hours, int* day, int* month, int* year)
{
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    // Adds one hour for the zone and takes off one day (3600 - 86400 = -82800). The constant
    // 719527 below gives the day back, as 1 January 1970 is day 719526.
    long long u = static_cast<long long>(tv.tv_sec) - 82800;
    g_datecomplete(static_cast<int>(u / 86400 + 719527), day, month, year);
    long long s = u - (u / 86400) * 86400;
    *seconds = static_cast<int>(s % 60);
    *minutes = static_cast<int>((s / 60) % 60);
    *hours = static_cast<int>(s / 3600);
}

void g_chrono::Go() { start = static_cast<int64_t>(clock()); }

long g_chrono::Stop() { return internal_ticks_to_long(static_cast<int64_t>(clock()) - start); }

long g_chrono::Get() { return Stop(); }

// Call Go before each new span: without it, the next call counts the earlier span again.
void g_chrono::StopAndAdd() { total += static_cast<int64_t>(clock()) - start; }

// The total is kept in ticks and converted here, so short spans do not each lose a fraction.
long g_chrono::CumulGet() { return internal_ticks_to_long(total); }
