// Side-by-side benchmark, BuDDy's half: builds one workload of
// bdd_workloads.h with BuDDy and prints its figures on one line.

#include <bdd.h>
#include <sys/resource.h>

#include <ctime>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bdd_workloads.h"

namespace {

// Processor time of the process: the machine is shared, wall time is not
// the program's own.
double cpu_ms() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Buddy {
  typedef ::bdd F;
  void declare(int nvars) { bdd_setvarnum(nvars); }
  F one() { return bddtrue; }
  F zero() { return bddfalse; }
  F var(int i) { return bdd_ithvar(i); }
  F land(const F& x, const F& y) { return x & y; }
  F lor(const F& x, const F& y) { return x | y; }
  F lxor(const F& x, const F& y) { return x ^ y; }
  F lnot(const F& x) { return !x; }
};

void quiet_gc(int, bddGbcStat*) {}

}  // namespace

int main(int argc, char** argv) {
  workloads::Args args = workloads::parse(argc, argv);
  double ms;
  long nodes;
  double sat;
  {
    // BuDDy's documented starting point: a table that grows on demand. Its
    // setup is not timed (it is mostly the kernel's zeroing of the pages).
    bdd_init(1000000, 100000);
    bdd_gbc_hook(quiet_gc);
    double start = cpu_ms();
    Buddy buddy;
    std::vector<::bdd> roots = workloads::run(buddy, args);
    ms = cpu_ms() - start;
    std::vector<::bdd> all(roots);
    nodes = bdd_anodecount(all.data(), static_cast<int>(all.size()));
    sat = bdd_satcount(roots[0]);
  }
  bdd_done();
  struct rusage ru;
  getrusage(RUSAGE_SELF, &ru);
  std::printf("buddy %s %d nodes=%ld sat=%s ms=%.1f rss_kb=%ld\n", args.problem.c_str(),
              args.n, nodes, workloads::sat_text(sat).c_str(), ms, ru.ru_maxrss);
  return 0;
}
