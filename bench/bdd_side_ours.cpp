// Side-by-side benchmark, our half: builds one workload of bdd_workloads.h
// with our package and prints its figures on one line (see bdd_side.sh).

#include <sys/resource.h>

#include <ctime>
#include <cmath>
#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "bdd_workloads.h"
#include "bddpp.h"

namespace {

// Processor time of the process: the machine is shared, wall time is not
// the program's own.
double cpu_ms() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Ours {
  typedef bdd F;
  bddpp_manager m;
  void declare(int nvars) {
    for (int i = 0; i < nvars; i++) m.New_var_last("v" + std::to_string(i));
  }
  F one() { return m.Bdd_one(); }
  F zero() { return m.Bdd_zero(); }
  F var(int i) { return m.Bdd_var_by_index(i); }
  F land(const F& x, const F& y) { return m.Bdd_and(x, y); }
  F lor(const F& x, const F& y) { return m.Bdd_or(x, y); }
  F lxor(const F& x, const F& y) { return m.Bdd_xor(x, y); }
  F lnot(const F& x) { return m.Bdd_not(x); }
};

// Nodes the same functions take without complement edges: every distinct
// (node, polarity) reached, terminal excluded, as BuDDy counts them.
long plain_node_count(const std::vector<bdd>& roots) {
  std::unordered_set<uintptr_t> seen;
  std::vector<std::pair<bdd_node*, int>> stack;
  for (const bdd& r : roots) stack.push_back({r.node(), r.link_type()});
  while (!stack.empty()) {
    bdd_node* n = stack.back().first;
    int p = stack.back().second;
    stack.pop_back();
    if (n->var_index() < 0) continue;
    if (!seen.insert(reinterpret_cast<uintptr_t>(n) | (p == 1 ? 1 : 0)).second) continue;
    stack.push_back({n->then_node(), p});
    stack.push_back({n->else_node(), p * n->else_link_type()});
  }
  return static_cast<long>(seen.size());
}

// Fraction of the assignments that satisfy the node taken with polarity p
// (kept per polarity: 1 - d loses tiny fractions).
double density(bdd_node* n, int p, std::unordered_map<uintptr_t, double>& memo) {
  if (n->var_index() < 0) return p == 1 ? 1.0 : 0.0;
  uintptr_t key = reinterpret_cast<uintptr_t>(n) | (p == 1 ? 1 : 0);
  auto it = memo.find(key);
  if (it != memo.end()) return it->second;
  double d = (density(n->then_node(), p, memo) +
              density(n->else_node(), p * n->else_link_type(), memo)) /
             2;
  memo[key] = d;
  return d;
}

}  // namespace

int main(int argc, char** argv) {
  workloads::Args args = workloads::parse(argc, argv);
  double start = cpu_ms();
  Ours ours;
  std::vector<bdd> roots = workloads::run(ours, args);
  double ms = cpu_ms() - start;
  std::unordered_map<uintptr_t, double> memo;
  double d = density(roots[0].node(), roots[0].link_type(), memo);
  double sat = std::ldexp(d, static_cast<int>(ours.m.Nb_bdd_vars()));
  struct rusage ru;
  getrusage(RUSAGE_SELF, &ru);
  std::printf("ours %s %d nodes=%ld sat=%s ms=%.1f rss_kb=%ld table=%zu\n",
              args.problem.c_str(), args.n, plain_node_count(roots), workloads::sat_text(sat).c_str(), ms,
              ru.ru_maxrss, ours.m.internal_bdd_node_map->size());
  return 0;
}
