// Workloads of the side-by-side BDD benchmark, written once over a small
// adapter so that our package and BuDDy build the same functions with the
// same operations in the same order. An adapter provides:
//   typedef F;  void declare(int nvars);  F one(); F zero(); F var(int i);
//   F land(F, F); F lor(F, F); F lxor(F, F); F lnot(F);
#ifndef BENCH_BDD_WORKLOADS_H
#define BENCH_BDD_WORKLOADS_H

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace workloads {

// One queen per row, none sharing a column or a diagonal; variable i*n+j.
template <class A>
std::vector<typename A::F> queens(A& a, int n) {
  typedef typename A::F F;
  a.declare(n * n);
  auto x = [&](int i, int j) { return a.var(i * n + j); };
  F board = a.one();
  for (int i = 0; i < n; i++) {
    F row = a.zero();
    for (int j = 0; j < n; j++) row = a.lor(row, x(i, j));
    board = a.land(board, row);
  }
  for (int i = 0; i < n; i++) {
    for (int j = 0; j < n; j++) {
      // A queen on (i, j) forbids every other cell it attacks.
      F free_cells = a.one();
      for (int k = 0; k < n; k++) {
        for (int l = 0; l < n; l++) {
          if (k == i && l == j) continue;
          bool attacked = k == i || l == j || k - l == i - j || k + l == i + j;
          if (attacked) free_cells = a.land(free_cells, a.lnot(x(k, l)));
        }
      }
      F rule = a.lor(a.lnot(x(i, j)), free_cells);
      board = a.land(board, rule);
    }
  }
  return {board};
}

// Every sum bit and the carry out of a ripple adder, operands interleaved
// (a0 b0 a1 b1 ...).
template <class A>
std::vector<typename A::F> adder(A& a, int n) {
  typedef typename A::F F;
  a.declare(2 * n);
  std::vector<F> out;
  F carry = a.zero();
  for (int i = 0; i < n; i++) {
    F x = a.var(2 * i), y = a.var(2 * i + 1);
    F half = a.lxor(x, y);
    out.push_back(a.lxor(half, carry));
    carry = a.lor(a.land(x, y), a.land(carry, half));
  }
  out.push_back(carry);
  return out;
}

// Bit n-1 of the product of two n-bit numbers (operands interleaved), by
// shift-and-add on the low n bits.
template <class A>
std::vector<typename A::F> multiplier(A& a, int n) {
  typedef typename A::F F;
  a.declare(2 * n);
  std::vector<F> acc(n, a.zero());
  for (int i = 0; i < n; i++) {
    F bi = a.var(2 * i + 1);
    F carry = a.zero();
    for (int k = i; k < n; k++) {
      F pp = a.land(a.var(2 * (k - i)), bi);
      F half = a.lxor(acc[k], pp);
      F sum = a.lxor(half, carry);
      if (k + 1 < n) carry = a.lor(a.land(acc[k], pp), a.land(carry, half));
      acc[k] = sum;
    }
  }
  return {acc[n - 1]};
}

struct Args {
  std::string problem;
  int n = 0;
};

inline Args parse(int argc, char** argv) {
  Args r;
  if (argc != 3 || (std::strcmp(argv[1], "queens") && std::strcmp(argv[1], "adder") &&
                    std::strcmp(argv[1], "multiplier"))) {
    std::fprintf(stderr, "usage: %s queens|adder|multiplier N\n", argv[0]);
    std::exit(2);
  }
  r.problem = argv[1];
  r.n = std::atoi(argv[2]);
  if (r.n < 1) {
    std::fprintf(stderr, "%s: N must be a positive number\n", argv[0]);
    std::exit(2);
  }
  return r;
}

// Satisfying assignments, or "overflow" past what a double holds (the
// libraries disagree on how to say it).
inline std::string sat_text(double sat) {
  if (!std::isfinite(sat)) return "overflow";
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.0f", sat);
  return buf;
}

template <class A>
std::vector<typename A::F> run(A& a, const Args& args) {
  if (args.problem == "queens") return queens(a, args.n);
  if (args.problem == "adder") return adder(a, args.n);
  return multiplier(a, args.n);
}

}  // namespace workloads

#endif
