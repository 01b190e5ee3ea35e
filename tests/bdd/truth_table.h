#ifndef TESTS_BDD_TRUTH_TABLE_H
#define TESTS_BDD_TRUTH_TABLE_H

// Brute-force truth tables for the BDD tests.
//
// A function over n <= 8 variables (indices 0 to n-1 of a manager) is a
// TruthTable of 2^n entries, 0 or 1: row r gives the value when variable i
// holds bit i of r. table_of() reads a bdd by walking its nodes directly,
// so it does not depend on the package's operations.

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bddpp.h"

namespace bddtest {

typedef std::vector<int> TruthTable;

// Declares x0 .. x(n-1) (when not yet there) so that xi has index i.
inline void declare_vars(bddpp_manager& m, int n) {
  for (int i = 0; i < n; i++) m.New_var_last("x" + std::to_string(i));
}

// Value of f for the assignment row (variable i = bit i of row), by walking
// the graph: then-edge when the variable is 1, else-edge otherwise.
inline int eval_row(const bdd& f, unsigned row) {
  const bdd_node* n = f.node();
  int p = f.link_type();
  while (n->internal_var_index != -1) {
    if ((row >> n->internal_var_index) & 1u) {
      n = n->internal_then;
    } else {
      p *= n->internal_else_link_type;
      n = n->internal_else;
    }
  }
  return p == 1 ? 1 : 0;
}

inline TruthTable table_of(const bdd& f, int n) {
  TruthTable t(size_t(1) << n);
  for (unsigned r = 0; r < t.size(); r++) t[r] = eval_row(f, r);
  return t;
}

inline TruthTable table_const(int n, int v) { return TruthTable(size_t(1) << n, v ? 1 : 0); }

inline TruthTable table_var(int n, int i) {
  TruthTable t(size_t(1) << n);
  for (unsigned r = 0; r < t.size(); r++) t[r] = (r >> i) & 1u;
  return t;
}

inline TruthTable table_map(const TruthTable& a, const std::function<int(int)>& op) {
  TruthTable t(a.size());
  for (size_t r = 0; r < a.size(); r++) t[r] = op(a[r]) ? 1 : 0;
  return t;
}

inline TruthTable table_map(const TruthTable& a, const TruthTable& b,
                            const std::function<int(int, int)>& op) {
  TruthTable t(a.size());
  for (size_t r = 0; r < a.size(); r++) t[r] = op(a[r], b[r]) ? 1 : 0;
  return t;
}

inline TruthTable table_not(const TruthTable& a) {
  return table_map(a, [](int x) { return !x; });
}
inline TruthTable table_and(const TruthTable& a, const TruthTable& b) {
  return table_map(a, b, [](int x, int y) { return x && y; });
}
inline TruthTable table_or(const TruthTable& a, const TruthTable& b) {
  return table_map(a, b, [](int x, int y) { return x || y; });
}
inline TruthTable table_xor(const TruthTable& a, const TruthTable& b) {
  return table_map(a, b, [](int x, int y) { return x != y; });
}
inline TruthTable table_ite(const TruthTable& c, const TruthTable& t, const TruthTable& e) {
  TruthTable r(c.size());
  for (size_t k = 0; k < c.size(); k++) r[k] = c[k] ? t[k] : e[k];
  return r;
}

// Cofactor of a table on variable i fixed to v (still a table over n vars).
inline TruthTable table_cofactor(const TruthTable& a, int i, int v) {
  TruthTable t(a.size());
  for (unsigned r = 0; r < a.size(); r++)
    t[r] = a[v ? (r | (1u << i)) : (r & ~(1u << i))];
  return t;
}

// Table of a with the variables whose literal entry is 0 or 1 fixed to that
// value (entry 2: free).
inline TruthTable table_fixed(const TruthTable& a, int n, const std::vector<int>& lits) {
  TruthTable t = a;
  for (int i = 0; i < n; i++)
    if (lits[i] == 0 || lits[i] == 1) t = table_cofactor(t, i, lits[i]);
  return t;
}

// Table of the cube of a literal table.
inline TruthTable table_cube(int n, const std::vector<int>& lits) {
  TruthTable t = table_const(n, 1);
  for (int i = 0; i < n; i++) {
    if (lits[i] == 1) t = table_and(t, table_var(n, i));
    if (lits[i] == 0) t = table_and(t, table_not(table_var(n, i)));
  }
  return t;
}

// Whether the table's value changes with variable i.
inline bool table_depends_on(const TruthTable& a, int i) {
  for (unsigned r = 0; r < a.size(); r++)
    if (a[r] != a[r ^ (1u << i)]) return true;
  return false;
}

inline std::string table_text(const TruthTable& t) {
  std::string s;
  for (int v : t) s += v ? '1' : '0';
  return s;
}

inline TruthTable random_table(int n, std::mt19937& rng, double density = 0.5) {
  std::bernoulli_distribution coin(density);
  TruthTable t(size_t(1) << n);
  for (auto& v : t) v = coin(rng) ? 1 : 0;
  return t;
}

// The bdd of a table, by Shannon expansion on x0 .. x(n-1) with the
// package's conjunction, disjunction and negation.
inline bdd bdd_of_table(bddpp_manager& m, int n, const TruthTable& t,
                        int var = 0, unsigned row = 0) {
  if (var == n) return t[row] ? m.Bdd_one() : m.Bdd_zero();
  bdd hi = bdd_of_table(m, n, t, var + 1, row | (1u << var));
  bdd lo = bdd_of_table(m, n, t, var + 1, row);
  bdd x = m.Bdd_var_by_index(var);
  bdd nx = m.Bdd_not(x);
  bdd left = m.Bdd_and(x, hi);
  bdd right = m.Bdd_and(nx, lo);
  return m.Bdd_or(left, right);
}

struct RandomFunction {
  bdd f;
  TruthTable t;
};

// A random expression over x0 .. x(n-1) (literals, constants, and, or, xor,
// not, ite), built with the package and, independently, as a table.
// Expressions give functions of every shape, sparse supports included.
inline RandomFunction random_function(bddpp_manager& m, int n, std::mt19937& rng,
                                      int depth = 5) {
  std::uniform_int_distribution<int> pick(0, 99);
  if (depth <= 0 || pick(rng) < 20) {
    int k = pick(rng);
    if (k < 5) {
      int v = k & 1;
      return {v ? m.Bdd_one() : m.Bdd_zero(), table_const(n, v)};
    }
    int i = std::uniform_int_distribution<int>(0, n - 1)(rng);
    bdd x = m.Bdd_var_by_index(i);
    if (k < 50) return {x, table_var(n, i)};
    return {m.Bdd_not(x), table_not(table_var(n, i))};
  }
  int op = pick(rng) % 5;
  RandomFunction a = random_function(m, n, rng, depth - 1);
  if (op == 0) return {m.Bdd_not(a.f), table_not(a.t)};
  RandomFunction b = random_function(m, n, rng, depth - 1);
  switch (op) {
    case 1:
      return {m.Bdd_and(a.f, b.f), table_and(a.t, b.t)};
    case 2:
      return {m.Bdd_or(a.f, b.f), table_or(a.t, b.t)};
    case 3:
      return {m.Bdd_xor(a.f, b.f), table_xor(a.t, b.t)};
    default: {
      RandomFunction c = random_function(m, n, rng, depth - 1);
      return {m.Bdd_ite(a.f, b.f, c.f), table_ite(a.t, b.t, c.t)};
    }
  }
}

}  // namespace bddtest

#endif
