// Literal tables, cubes, cofactors by a cube and three-valued evaluation.

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bddpp.h"

// ---------------------------------------------------------------------------
// Satisfying path

int bddpp_manager::Bdd_OneSat(bdd_node* nodef, int p, int* sat) {
  if (nodef == nullptr) {
    std::cerr << "ERROR: call bddpp_manager::Bdd_OneSat() with null reference" << std::endl;
    std::exit(1);
  }
  if (nodef->internal_var_index == -1) return p == 1 ? 1 : 0;
  long i = nodef->internal_var_index;
  sat[i] = 1;
  if (Bdd_OneSat(nodef->internal_then, p, sat)) return 1;
  sat[i] = 0;
  return Bdd_OneSat(nodef->internal_else, p * nodef->internal_else_link_type, sat);
}

namespace {

// The path Bdd_OneSat takes, kept as a list: a table of every variable
// would make each cube cost the variable count. A non-terminal node is
// never constant, so its then-side only fails when it is constant 0.
// Returns the polarity at the terminal: 1 when the path reaches 1.
int satisfying_path(const bdd& f, std::vector<std::pair<long, int>>& path) {
  bdd_node* n = f.node();
  int p = f.link_type();
  while (n->internal_var_index != -1) {
    bdd_node* t = n->internal_then;
    if (t->internal_var_index != -1 || p == 1) {
      path.emplace_back(n->internal_var_index, 1);
      n = t;
    } else {
      path.emplace_back(n->internal_var_index, 0);
      p *= n->internal_else_link_type;
      n = n->internal_else;
    }
  }
  return p;
}

}  // namespace

bdd bddpp_manager::Bdd_satisfy(bdd bddf) {
  if (bddf.node() == nullptr) Bdd_OneSat(nullptr, 0, nullptr);  // reports, ends
  std::vector<std::pair<long, int>> path;
  int p = satisfying_path(bddf, path);
  // Constant 0 has no satisfying path: its only implicant is 0 itself.
  if (p != 1) return Bdd_zero();
  // The literals joined in ascending index order, as Literals_to_bdd does.
  bdd result = Bdd_one();
  for (const auto& lit : path) {
    bdd var = Bdd_var_by_index(lit.first);
    bdd l = lit.second == 1 ? var : Bdd_not(var);
    bdd next = Bdd_and(result, l);
    result = next;
  }
  return result;
}

// ---------------------------------------------------------------------------
// Cubes and literal tables

void bddpp_manager::Bdd_node_to_literal_list(int linktype, bdd_node* f,
                                             std::vector<std::pair<long, int>>& literals) {
  literals.clear();
  if (f == nullptr) {
    std::cerr << "Warning: bddpp_manager::Bdd_node_to_literals() call with a NULL bdd node !"
              << std::endl;
    return;
  }
  // Constant 1 is the empty cube and constant 0 has no literal: both give
  // no literal.
  int p = linktype;
  bdd_node* n = f;
  while (n->internal_var_index != -1) {
    long i = n->internal_var_index;
    bdd_node* t = n->internal_then;
    bdd_node* e = n->internal_else;
    if (t->internal_var_index != -1) {
      literals.emplace_back(i, 1);
      n = t;
    } else if (e->internal_var_index == -1) {
      literals.emplace_back(i, p == 1 ? 1 : 0);
      return;
    } else {
      literals.emplace_back(i, 0);
      p *= n->internal_else_link_type;
      n = e;
    }
  }
}

void bddpp_manager::Bdd_node_to_literals(int linktype, bdd_node* f, int* tablevar) {
  for (long k = 0; k < internal_bdd_vars; k++) tablevar[k] = 2;
  std::vector<std::pair<long, int>> literals;
  Bdd_node_to_literal_list(linktype, f, literals);
  // The table has an entry per variable of this manager, and no more.
  for (const auto& lit : literals)
    if (lit.first < internal_bdd_vars) tablevar[lit.first] = lit.second;
}

void bddpp_manager::Bdd_to_literals(bdd bddf, int* tablevar) {
  Bdd_node_to_literals(bddf.link_type(), bddf.node(), tablevar);
}

bdd bddpp_manager::Literals_to_bdd(int* tablevar) {
  bdd result = Bdd_one();
  for (long i = 0; i < internal_bdd_vars; i++) {
    if (tablevar[i] != 0 && tablevar[i] != 1) continue;
    bdd var = Bdd_var_by_index(i);
    bdd lit = tablevar[i] == 1 ? var : Bdd_not(var);
    bdd next = Bdd_and(result, lit);
    result = next;
  }
  return result;
}

bdd bddpp_manager::Bdd_cube(const std::vector<std::pair<long, int>>& literals) {
  // Each literal lies above the cube built so far: the conjunction makes
  // one node, where joining them top down would walk the cube each time.
  bdd result = Bdd_one();
  for (auto it = literals.rbegin(); it != literals.rend(); ++it) {
    bdd var = Bdd_var_by_index(it->first);
    result = Bdd_and(it->second == 1 ? var : Bdd_not(var), result);
  }
  return result;
}

void bddpp_manager::Bdd_implied_literals(bdd f, std::vector<std::pair<long, int>>& literals) {
  literals.clear();
  if (f.node() == nullptr || f.node()->internal_var_index == -1) return;
  // x = v is implied when every path from the root to 1 meets a node of x
  // and leaves it by its v side. Every non-terminal node is a function
  // other than 0, so every node reached lies on such a path; the only
  // dead edges are those to the terminal under polarity -1.
  std::unordered_map<const bdd_node*, int> seen;  // bit 1: polarity +1, bit 2: -1
  std::vector<std::pair<bdd_node*, int>> reached, stack{{f.node(), f.link_type()}};
  while (!stack.empty()) {
    auto at = stack.back();
    stack.pop_back();
    if (at.first->internal_var_index == -1) continue;
    int& bits = seen[at.first];
    int bit = at.second == 1 ? 1 : 2;
    if (bits & bit) continue;
    bits |= bit;
    reached.push_back(at);
    stack.push_back({at.first->internal_then, at.second});
    stack.push_back({at.first->internal_else, at.second * at.first->internal_else_link_type});
  }
  std::vector<long> levels;
  for (const auto& r : reached) levels.push_back(r.first->internal_var_index);
  std::sort(levels.begin(), levels.end());
  levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
  auto level_of = [&](const bdd_node* n) -> size_t {
    if (n->internal_var_index == -1) return levels.size();
    return size_t(std::lower_bound(levels.begin(), levels.end(), n->internal_var_index) -
                  levels.begin());
  };
  // Per level: whether some node leaves it alive by its then side, by its
  // else side; and how many live edges jump over it (as differences).
  std::vector<char> then_live(levels.size(), 0), else_live(levels.size(), 0);
  std::vector<long> over(levels.size() + 1, 0);
  auto edge = [&](size_t from, bdd_node* to, int polarity, std::vector<char>& live) {
    if (to->internal_var_index == -1 && polarity != 1) return;
    live[from] = 1;
    size_t target = level_of(to);
    if (target > from + 1) {
      over[from + 1]++;
      over[target]--;
    }
  };
  for (const auto& r : reached) {
    size_t from = level_of(r.first);
    edge(from, r.first->internal_then, r.second, then_live);
    edge(from, r.first->internal_else, r.second * r.first->internal_else_link_type, else_live);
  }
  long jumped = 0;
  for (size_t k = 0; k < levels.size(); k++) {
    jumped += over[k];
    if (jumped != 0 || (then_live[k] && else_live[k])) continue;
    literals.emplace_back(levels[k], then_live[k] ? 1 : 0);
  }
}

bdd bddpp_manager::Minterm(int v, int nb_bdds, bdd* table_bdds) {
  if (v < 0) return Bdd_zero();
  bdd result = Bdd_one();
  for (int i = 0; i < nb_bdds; i++) {
    bdd lit = (v & 1) ? table_bdds[i] : Bdd_not(table_bdds[i]);
    bdd next = Bdd_and(result, lit);
    result = next;
    v >>= 1;
  }
  return result;
}

long bddpp_manager::Max_number_of_terms() { return 1000000; }

// ---------------------------------------------------------------------------
// Three-valued evaluation

namespace {

[[noreturn]] void eval_bad_node() {
  std::cerr << "error in bddpp_manager::Bdd_eval(): unknown bdd type ..." << std::endl;
  std::exit(1);
}

// Complement in three-valued logic: 2 (unknown) stays 2.
inline int neg3(int v) { return v == 2 ? 2 : 1 - v; }

// Evaluation below the first unknown variable. A shared node is reached
// along many paths; its value (taken with polarity +1) does not depend on
// the path, so it is computed once per call. Equations are mostly small:
// the first values are kept in a fixed array searched linearly, and only a
// large graph moves them to a hash map.
class eval3_memo {
 public:
  eval3_memo(long nb_vars, const int* table) : nb_vars_(nb_vars), table_(table) {}

  int value(const bdd_node* n) {
    long i = n->internal_var_index;
    if (i == -1) return 1;
    if (i < 0 || i >= nb_vars_) eval_bad_node();
    int known = find(n);
    if (known >= 0) return known;
    int r;
    int entry = table_[i];
    if (entry == 2) {
      // Both sides are always evaluated, then side first.
      int t = value(n->internal_then);
      int e = value(n->internal_else);
      if (n->internal_else_link_type == -1) e = neg3(e);
      r = t == e ? t : 2;
    } else if (entry == 1) {
      r = value(n->internal_then);
    } else {
      r = value(n->internal_else);
      if (n->internal_else_link_type == -1) r = neg3(r);
    }
    store(n, r);
    return r;
  }

 private:
  static const int kSmall = 32;

  int find(const bdd_node* n) const {
    if (nb_small_ <= kSmall) {
      for (int k = 0; k < nb_small_; k++)
        if (small_nodes_[k] == n) return small_values_[k];
      return -1;
    }
    auto it = memo_.find(n);
    return it != memo_.end() ? it->second : -1;
  }

  void store(const bdd_node* n, int v) {
    if (nb_small_ < kSmall) {
      small_nodes_[nb_small_] = n;
      small_values_[nb_small_] = static_cast<signed char>(v);
      nb_small_++;
      return;
    }
    if (nb_small_ == kSmall) {
      for (int k = 0; k < kSmall; k++) memo_.emplace(small_nodes_[k], small_values_[k]);
      nb_small_++;
    }
    memo_.emplace(n, v);
  }

  long nb_vars_;
  const int* table_;
  int nb_small_ = 0;  // kSmall + 1 once the hash map is in use
  const bdd_node* small_nodes_[kSmall];
  signed char small_values_[kSmall];
  std::unordered_map<const bdd_node*, int> memo_;
};

}  // namespace

int bddpp_manager::Bdd_eval_for_literal(bdd bddf, int* table_literals) {
  const bdd_node* n = bddf.node();
  // Nothing to evaluate: unknown.
  if (n == nullptr) return 2;
  int p = bddf.link_type();
  // Known values: follow one path, allocating nothing.
  while (true) {
    long i = n->internal_var_index;
    if (i == -1) return p == 1 ? 1 : 0;
    if (i < 0 || i >= internal_bdd_vars) eval_bad_node();
    int entry = table_literals[i];
    if (entry == 2) break;
    if (entry == 1) {
      n = n->internal_then;
    } else {
      p *= n->internal_else_link_type;
      n = n->internal_else;
    }
  }
  eval3_memo walker(internal_bdd_vars, table_literals);
  int r = walker.value(n);
  return p == 1 ? r : neg3(r);
}

// ---------------------------------------------------------------------------
// Cofactor by a cube

namespace {

[[noreturn]] void cube_reduce_null_bdd() {
  std::cerr << "Error in Bdd_cube_reduce(): bdd has a Null pointer!" << std::endl;
  std::exit(1);
}

}  // namespace

bdd_node* bddpp_manager::Bdd_cube_reduce(int f_link_type, bdd_node* f, int* tablevar,
                                         int& link_type_result) {
  if (f == nullptr) cube_reduce_null_bdd();
  link_type_result = f_link_type;
  if (f->internal_var_index == -1) return f;
  long i = f->internal_var_index;
  int entry = tablevar[i];
  int else_type = f_link_type * f->internal_else_link_type;
  if (entry == 2) {
    int tl = 1;
    bdd_node* tn = Bdd_cube_reduce(f_link_type, f->internal_then, tablevar, tl);
    int el = 1;
    bdd_node* en = Bdd_cube_reduce(else_type, f->internal_else, tablevar, el);
    if (tn == en && tl == el) {
      link_type_result = tl;
      return tn;
    }
    link_type_result = 1;
    return Find_or_create_bdd_node(i, tl, el, tn, en, link_type_result);
  }
  if (entry == 1)
    return Bdd_cube_reduce(f_link_type, f->internal_then, tablevar, link_type_result);
  return Bdd_cube_reduce(else_type, f->internal_else, tablevar, link_type_result);
}

bdd_node* bddpp_manager::Bdd_cube_reduce(int f_link_type, bdd_node* f,
                                         int assertion_link_type, bdd_node* assertion,
                                         int& link_type_result) {
  if (f == nullptr) cube_reduce_null_bdd();
  link_type_result = f_link_type;
  if (f->internal_var_index == -1) return f;
  if (assertion == nullptr) {
    std::cerr << "Error in Bdd_cube_reduce(): assertion has a Null pointer!" << std::endl;
    std::exit(1);
  }
  if (assertion->internal_var_index == -1) return f;
  // A literal table kept by the manager, all 2 between calls: only the
  // cube's own entries are set and reset, so a call costs the cube's length,
  // not the variable count.
  std::vector<std::pair<long, int>> literals;
  Bdd_node_to_literal_list(assertion_link_type, assertion, literals);
  std::vector<int>& table = internal_cube_table;
  if (table.size() < size_t(internal_bdd_vars > 0 ? internal_bdd_vars : 1))
    table.resize(size_t(internal_bdd_vars > 0 ? internal_bdd_vars : 1), 2);
  for (const auto& lit : literals)
    if (lit.first < internal_bdd_vars) table[lit.first] = lit.second;
  bdd_node* r = Bdd_cube_reduce(f_link_type, f, table.data(), link_type_result);
  for (const auto& lit : literals)
    if (lit.first < internal_bdd_vars) table[lit.first] = 2;
  return r;
}

bdd bddpp_manager::Bdd_cube_reduce(bdd f, bdd assertion) {
  int lt = 1;
  bdd_node* r =
      Bdd_cube_reduce(f.link_type(), f.node(), assertion.link_type(), assertion.node(), lt);
  return bdd(this, lt, r);
}

// ---------------------------------------------------------------------------
// Awaited variables

int bddpp_manager::Variable_awaited(bdd f, long num_var) {
  if (num_var < 0 || num_var >= internal_bdd_vars) return 0;
  return Bdd_node_depends_on(f.node(), internal_variables_table[num_var]);
}

int bddpp_manager::Variable_true_awaited(bdd f, long num_var) {
  if (!Variable_awaited(f, num_var)) return 0;
  bdd lit(this, 1, internal_variables_table[num_var]);
  bdd r = Bdd_cube_reduce(f, lit);
  return Bdd_is_zero_tautologic(r) ? 0 : 1;
}

int bddpp_manager::Variable_false_awaited(bdd f, long num_var) {
  if (!Variable_awaited(f, num_var)) return 0;
  bdd lit(this, -1, internal_variables_table[num_var]);
  bdd r = Bdd_cube_reduce(f, lit);
  return Bdd_is_zero_tautologic(r) ? 0 : 1;
}

// ---------------------------------------------------------------------------
// Disjoint cubes one at a time

bool bdd_disjoint_cubes::next(bdd& cube) {
  bddpp_manager* m = rest_.manager_ref();
  if (rest_.node() == nullptr || m->Bdd_is_zero_tautologic(rest_)) return false;
  std::vector<std::pair<long, int>> path;
  satisfying_path(rest_, path);
  cube = m->Bdd_cube(path);
  // The removal follows the cube's path only: every side off it meets the
  // constant 1 of the negated cube.
  rest_ = m->Bdd_and(rest_, m->Bdd_not(cube));
  return true;
}
