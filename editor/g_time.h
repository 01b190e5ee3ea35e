#ifndef EDITOR_G_TIME_H
#define EDITOR_G_TIME_H

// Date and stopwatch utilities: French day and month names, a Gregorian
// day-number calendar and a processor-time stopwatch.

#include <cstdint>
#include <string>

// Day name, Monday first (0 to 6); "" outside.
std::string g_time_jour(int i);
// Month name, January first (0 to 11); "" outside.
std::string g_time_mois(int i);
int g_annee_bissextile(int year);
// Day of the year counted from 0 (1 January gives 0).
int g_nb_jours_annee_courante(int day, int month, int year);
// Continuous day number (modulo 7: 0 on Mondays); -1 for a rejected date.
// The day is tested against 31 only.
int g_nb_jours(int day, int month, int year);
void g_datecomplete(int n, int* day, int* month, int* year);
int g_numero_semaine(int n);
// Date and time of the fixed zone one hour east of UTC.
void g_date_aujourdhui(int* seconds, int* minutes, int* hours, int* day, int* month, int* year);

class g_chrono {
 public:
  g_chrono() : start(0), total(0) {}
  void Go();
  // Milliseconds of processor time since Go (with 10^6 ticks a second).
  long Stop();
  long Get();
  // Adds the time since Go to the total; Go's start stays.
  void StopAndAdd();
  long CumulGet();
  long resolution() { return 1000000; }

 private:
  int64_t start;
  int64_t total;
};

#endif
