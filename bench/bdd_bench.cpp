// Benchmark of the BDD package: builds the BDDs of an n-bit adder's outputs
// and of the n-queens problem for n = 6 to 9, and prints for each the number
// of nodes of the result, the number of nodes the manager holds and the
// wall time. Not a test: the figures are for reading.

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bddpp.h"

namespace {

struct Figures {
  long vars;
  long result_nodes;   // distinct nodes of all result BDDs, terminal included
  long manager_nodes;  // nodes in the manager's unique table, plus the terminal
  double ms;
};

// Distinct nodes shared by a set of roots: one numbering walk over all.
long shared_size(bddpp_manager& m, const std::vector<bdd>& roots) {
  m.Bdd_global_clear_marks();
  long next = 0;
  for (const bdd& r : roots) next = m.Bdd_incremental_id(r.node(), next);
  m.Bdd_global_clear_marks();
  return next;
}

long manager_size(bddpp_manager& m) { return long(m.internal_bdd_node_map->size()) + 1; }

// Sum bits and carry out of a + b, with the variables interleaved
// a0 b0 a1 b1 ... so that every output stays linear in n.
Figures adder(int n) {
  auto start = std::chrono::steady_clock::now();
  bddpp_manager m;
  std::vector<bdd> a, b;
  for (int i = 0; i < n; i++) {
    a.push_back(m.New_var_last("a" + std::to_string(i)));
    b.push_back(m.New_var_last("b" + std::to_string(i)));
  }
  std::vector<bdd> outputs;
  bdd carry = m.Bdd_zero();
  for (int i = 0; i < n; i++) {
    bdd half = m.Bdd_xor(a[i], b[i]);
    bdd sum = m.Bdd_xor(half, carry);
    outputs.push_back(sum);
    bdd both = m.Bdd_and(a[i], b[i]);
    bdd propagate = m.Bdd_and(carry, half);
    bdd next = m.Bdd_or(both, propagate);
    carry = next;
  }
  outputs.push_back(carry);
  auto stop = std::chrono::steady_clock::now();
  return {m.Nb_bdd_vars(), shared_size(m, outputs), manager_size(m),
          std::chrono::duration<double, std::milli>(stop - start).count()};
}

// One queen per row, none sharing a column or a diagonal; variable x_i_j
// (row i, column j) in row-major order.
Figures queens(int n) {
  auto start = std::chrono::steady_clock::now();
  bddpp_manager m;
  std::vector<std::vector<bdd>> x(static_cast<size_t>(n));
  for (int i = 0; i < n; i++)
    for (int j = 0; j < n; j++)
      x[i].push_back(m.New_var_last("x_" + std::to_string(i) + "_" + std::to_string(j)));

  bdd board = m.Bdd_one();
  for (int i = 0; i < n; i++) {
    bdd row = m.Bdd_zero();
    for (int j = 0; j < n; j++) {
      bdd next = m.Bdd_or(row, x[i][j]);
      row = next;
    }
    bdd next = m.Bdd_and(board, row);
    board = next;
  }
  for (int i = 0; i < n; i++) {
    for (int j = 0; j < n; j++) {
      // A queen on (i, j) forbids every other cell it attacks.
      bdd free_cells = m.Bdd_one();
      for (int k = 0; k < n; k++) {
        for (int l = 0; l < n; l++) {
          if (k == i && l == j) continue;
          bool attacked = k == i || l == j || k - l == i - j || k + l == i + j;
          if (!attacked) continue;
          bdd not_q = m.Bdd_not(x[k][l]);
          bdd next = m.Bdd_and(free_cells, not_q);
          free_cells = next;
        }
      }
      bdd rule = m.Bdd_implication(x[i][j], free_cells);
      bdd next = m.Bdd_and(board, rule);
      board = next;
    }
  }
  auto stop = std::chrono::steady_clock::now();
  return {m.Nb_bdd_vars(), shared_size(m, {board}), manager_size(m),
          std::chrono::duration<double, std::milli>(stop - start).count()};
}

void print(const char* problem, int n, const Figures& f) {
  std::printf("%-8s %2d %6ld %14ld %15ld %12.1f\n", problem, n, f.vars, f.result_nodes,
              f.manager_nodes, f.ms);
  std::fflush(stdout);
}

}  // namespace

int main() {
  std::printf("BDD package %s\n", Bdd_version().c_str());
  std::printf("%-8s %2s %6s %14s %15s %12s\n", "problem", "n", "vars", "result nodes",
              "manager nodes", "time (ms)");
  for (int n = 6; n <= 9; n++) print("adder", n, adder(n));
  for (int n = 6; n <= 9; n++) print("queens", n, queens(n));
  return 0;
}
