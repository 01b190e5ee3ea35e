// Implicants, sums of products, prime implicants through the ternary tree,
// and simplification of a function against a set it must avoid.
//
// The product tables of the interface are the caller's; every operation
// works in growable tables of its own and copies only its result out, so
// nothing is written beyond the count it returns.

#include <cstdlib>
#include <iostream>
#include <set>
#include <vector>

#include "bddpp.h"

namespace {

// A handle that is empty or belongs to another manager: the two-line report
// of the implicant operations. Returns true when f is unusable here.
bool bad_handle(bddpp_manager* m, const bdd& f, const char* where) {
  if (f.manager_ref() == m && f.node() != nullptr) return false;
  std::cerr << "ERROR in bddpp_manager::" << where << "():" << std::endl;
  std::cerr << "   bdd : " << f
            << ", is not allocated or associated with a bad BDD manager..." << std::endl;
  return true;
}

int copy_out(const std::vector<bdd>& from, int count, bdd* table_bdd) {
  for (int i = 0; i < count; i++) table_bdd[i] = from[i];
  return count;
}

// Moves the products that are not constant 0 to the front, in their order,
// and drops the rest.
int compact(bddpp_manager& m, std::vector<bdd>& table) {
  int count = 0;
  for (size_t i = 0; i < table.size(); i++) {
    if (m.Bdd_is_zero_tautologic(table[i])) continue;
    if (size_t(count) != i) table[count] = table[i];
    count++;
  }
  table.resize(count);
  return count;
}

// Disjunction of every entry but the one at skip (constant 0 when none).
bdd or_of_others(bddpp_manager& m, const std::vector<bdd>& table, size_t skip) {
  bdd cover = m.Bdd_zero();
  for (size_t j = 0; j < table.size(); j++) {
    if (j == skip) continue;
    bdd next = m.Bdd_or(cover, table[j]);
    cover = next;
  }
  return cover;
}

// Drops the variables of f's support one by one, in ascending index order,
// as long as the result stays disjoint from g.
bdd enlarge_against(bddpp_manager& m, bdd f, bdd g) {
  bdd result = f;
  std::set<long> support = m.set_of_index_depend_on(f);
  for (long k : support) {
    bdd literal = m.Bdd_var_by_index(k);
    bdd candidate = m.Bdd_exist(result, literal);
    if (m.Bdds_excl(candidate, g)) result = candidate;
  }
  return result;
}

}  // namespace

// ---------------------------------------------------------------------------
// One implicant

bdd bddpp_manager::Bdd_one_implicant(bdd f) {
  if (bad_handle(this, f, "Bdd_one_implicant")) exit(1);
  if (Bdd_is_tautology(f)) return f;
  if (Bdd_is_var(f) || Bdd_is_negvar(f)) return f;
  bdd x = Bdd_if(f);
  bdd t = Bdd_then(f);
  bdd e = Bdd_else(f);
  if (Bdd_is_one_tautologic(t)) return x;
  if (Bdd_is_zero_tautologic(t)) {
    bdd not_x = Bdd_not(x);
    bdd imp = Bdd_one_implicant(e);
    return Bdd_and(not_x, imp);
  }
  if (Bdd_is_one_tautologic(e)) return Bdd_not(x);
  if (Bdd_is_zero_tautologic(e)) {
    bdd imp = Bdd_one_implicant(t);
    return Bdd_and(x, imp);
  }
  // Follow the cofactor with the smaller support: its implicant tends to be
  // the shorter cube.
  if (e.node()->internal_var_index_dep.size() < t.node()->internal_var_index_dep.size()) {
    bdd not_x = Bdd_not(x);
    bdd imp = Bdd_one_implicant(e);
    return Bdd_and(not_x, imp);
  }
  bdd imp = Bdd_one_implicant(t);
  return Bdd_and(x, imp);
}

// ---------------------------------------------------------------------------
// Sums of products

int bddpp_manager::Bdd_sop_vector(bdd f, std::vector<bdd>& table, int opt) {
  if (bad_handle(this, f, "Bdd_sop")) exit(1);
  switch (opt) {
    case 1:
      return Bdd_sop_1(f, table);
    case 2:
      return Bdd_sop_2(f, table);
    case 3:
      return Bdd_sop_3(f, table);
    default:
      return Bdd_sop_0_loc(f, table);
  }
}

int bddpp_manager::Bdd_sop(bdd f, bdd* table_bdd, int opt) {
  std::vector<bdd> table;
  int count = Bdd_sop_vector(f, table, opt);
  return copy_out(table, count, table_bdd);
}

int bddpp_manager::Bdd_sop_0_loc(bdd f, std::vector<bdd>& table) {
  table.clear();
  if (Bdd_is_one_tautologic(f)) {
    table.push_back(f);
    return 1;
  }
  if (Bdd_is_zero_tautologic(f)) return 0;
  const long limit = Max_number_of_terms();
  bdd rest = f;
  while (!Bdd_is_zero_tautologic(rest)) {
    bdd cube = Bdd_satisfy(rest);
    bdd not_cube = Bdd_not(cube);
    bdd next_rest = Bdd_and(rest, not_cube);
    rest = next_rest;
    if (long(table.size()) == limit) {
      std::cerr << "ERREUR: number of products exceeds limit of " << limit << std::endl;
      std::cerr << "process aborted !" << std::endl;
      exit(1);
    }
    table.push_back(cube);
  }
  return int(table.size());
}

int bddpp_manager::Bdd_sop_1(bdd f, std::vector<bdd>& table) {
  if (Bdd_is_tautology(f)) {
    table.assign(1, f);
    return 1;
  }
  int n = Bdd_sop_0_loc(f, table);

  // Enlarge each cube literal by literal while it still implies f.
  for (int i = 0; i < n; i++) {
    // The cube's variables in ascending order (its support, which a table
    // of every variable would give at the cost of the variable count).
    std::set<long> present = set_of_index_depend_on(table[i]);
    for (long k : present) {
      if (k < 0 || k >= internal_bdd_vars) continue;
      bdd literal = Bdd_var_by_index(k);
      bdd candidate = Bdd_exist(table[i], literal);
      bdd reduced = Bdd_reduce(f, candidate);
      if (Bdd_is_one_tautologic(reduced)) table[i] = candidate;
    }
  }

  // Drop every cube that the others already cover.
  for (int i = 0; i < n; i++) {
    bdd others = or_of_others(*this, table, size_t(i));
    if (Bdd_equiv(others, f)) table[i] = Bdd_zero();
  }

  return compact(*this, table);
}

int bddpp_manager::Bdd_sop_2(bdd f, std::vector<bdd>& table) {
  std::vector<bdd> essentials;
  std::vector<bdd> others;
  Essential_implicants_loc(f, essentials, others);

  table = essentials;
  bdd cover = Bdd_zero();
  for (const bdd& p : essentials) {
    bdd next = Bdd_or(cover, p);
    cover = next;
  }

  // First the non-essential primes that add points disjoint from the cover.
  bool changed = true;
  while (!Bdd_equiv(cover, f) && changed) {
    changed = false;
    for (const bdd& p : others) {
      if (Bdds_excl(p, cover)) {
        table.push_back(p);
        bdd next = Bdd_or(cover, p);
        cover = next;
        changed = true;
        break;
      }
    }
  }

  // Then, when that stalls, any prime that still adds points.
  if (!changed) {
    for (const bdd& p : others) {
      if (Bdd_equiv(cover, f)) break;
      bdd next = Bdd_or(cover, p);
      if (!Bdd_equiv(next, cover)) {
        table.push_back(p);
        cover = next;
      }
    }
  }
  return int(table.size());
}

int bddpp_manager::Bdd_sop_3(bdd f, std::vector<bdd>& best_table) {
  int best = Bdd_sop_0_loc(f, best_table);
  std::vector<int> present(size_t(internal_bdd_vars > 0 ? internal_bdd_vars : 1), 0);
  if (!Bdd_is_tautology(f)) Present_variables(f, present.data());
  bdd g = f;
  std::vector<bdd> scratch;
  for (long i = 0; i < internal_bdd_vars; i++) {
    if (!present[i]) continue;
    for (long j = i + 1; j < internal_bdd_vars; j++) {
      if (!present[j]) continue;
      bdd vi = Bdd_var_by_index(i);
      bdd vj = Bdd_var_by_index(j);
      bdd h = Bdd_swap_vars(g, vi, vj);
      // Exchanging two variables of the order leaves the function as it is;
      // anything else (constant 0 while no exchange is available) is no
      // candidate, so the products always stay a cover of f.
      if (!Bdd_equiv(h, f)) continue;
      int k = Bdd_sop_0_loc(h, scratch);
      if (k < best) {
        g = h;
        best_table = scratch;
        best = k;
      }
    }
  }
  return best;
}

// ---------------------------------------------------------------------------
// Prime and essential implicants

int bddpp_manager::Prime_implicants_loc(bdd f, std::vector<bdd>& table) {
  table.clear();
  if (Bdd_is_tautology(f)) {
    table.push_back(f);
    return 1;
  }
  Tdd tree(this, f);
  return tree.Prime_implicants_loc(table);
}

int bddpp_manager::Bdd_prime_implicants(bdd f, bdd* table_bdd) {
  if (bad_handle(this, f, "Bdd_prime_implicants")) return 0;
  std::vector<bdd> table;
  int count = Prime_implicants_loc(f, table);
  return copy_out(table, count, table_bdd);
}

void bddpp_manager::Essential_implicants_loc(bdd f, std::vector<bdd>& table_es,
                                             std::vector<bdd>& table_nes) {
  table_es.clear();
  table_nes.clear();
  std::vector<bdd> primes;
  Prime_implicants_loc(f, primes);
  for (size_t i = 0; i < primes.size(); i++) {
    bdd others = or_of_others(*this, primes, i);
    if (Bdd_equiv(others, f))
      table_nes.push_back(primes[i]);
    else
      table_es.push_back(primes[i]);
  }
}

void bddpp_manager::Bdd_essential_implicants(bdd f, int* p_nb_prod_es, bdd* table_bdd_es,
                                             int* p_nb_prod_nes, bdd* table_bdd_nes) {
  std::vector<bdd> es;
  std::vector<bdd> nes;
  if (!bad_handle(this, f, "Bdd_essential_implicants")) Essential_implicants_loc(f, es, nes);
  *p_nb_prod_es = copy_out(es, int(es.size()), table_bdd_es);
  *p_nb_prod_nes = copy_out(nes, int(nes.size()), table_bdd_nes);
}

// ---------------------------------------------------------------------------
// Simplification against a forbidden set

bdd bddpp_manager::Bdd_simplify(bdd bddf, bdd bddg) {
  if (bad_handle(this, bddf, "Bdd_simplify") || bad_handle(this, bddg, "Bdd_simplify"))
    return bddf;
  if (Bdd_is_tautology(bddf)) return bddf;
  return enlarge_against(*this, bddf, bddg);
}

bdd bddpp_manager::Bdd_simplify2(bdd bddf, bdd bddg) {
  (void)bddg;
  return bddf;
}

bdd bddpp_manager::Bdd_simplify3(bdd bddf, bdd bddg, int opt) {
  (void)opt;
  if (bad_handle(this, bddf, "Bdd_simplify3") || bad_handle(this, bddg, "Bdd_simplify3"))
    return bddf;
  if (Bdd_is_tautology(bddf)) return bddf;
  std::vector<bdd> primes;
  Prime_implicants_loc(bddf, primes);
  for (bdd& p : primes) {
    bdd enlarged = enlarge_against(*this, p, bddg);
    p = enlarged;
  }
  bdd result = Bdd_zero();
  for (const bdd& p : primes) {
    bdd next = Bdd_or(result, p);
    result = next;
  }
  return result;
}

// ---------------------------------------------------------------------------
// Ternary decision tree

Tdd::Tdd(bddpp_manager* pman, bdd f)
    : pbddman(pman), node_var(), positive_son(nullptr), negative_son(nullptr),
      dontcare_son(nullptr) {
  if (pman == nullptr) {
    std::cerr << "in Tdd::Tdd() : error: bdd manager not yet created !" << std::endl;
    return;
  }
  // An empty handle stays a leaf that holds no implicant.
  if (f.node() == nullptr || pman->Bdd_is_tautology(f)) {
    node_var = f;
    return;
  }
  node_var = pman->Bdd_if(f);
  bdd t = pman->Bdd_then(f);
  bdd e = pman->Bdd_else(f);
  positive_son = new Tdd(pman, t);
  negative_son = new Tdd(pman, e);
  bdd both = pman->Bdd_and(t, e);
  dontcare_son = new Tdd(pman, both);
}

Tdd::~Tdd() {
  delete positive_son;
  delete negative_son;
  delete dontcare_son;
}

int Tdd::Bdd_implicants_loc(bdd bddline, int nb_table, std::vector<bdd>& table_bdd) {
  if (positive_son == nullptr) {
    if (node_var.node() == nullptr || !pbddman->Bdd_is_one_tautologic(node_var))
      return nb_table;
    // A larger cube replaces the first one it contains.
    for (int i = 0; i < nb_table; i++) {
      if (pbddman->Bdd_imply(table_bdd[i], bddline)) {
        table_bdd[i] = bddline;
        return nb_table;
      }
    }
    if (long(nb_table) == pbddman->Max_number_of_terms()) {
      std::cerr << "error in Tdd::Bdd_implicants_loc() " << std::endl;
      std::cerr << "excessive number of products ..." << std::endl;
      exit(1);
    }
    if (table_bdd.size() <= size_t(nb_table)) table_bdd.resize(size_t(nb_table) + 1);
    table_bdd[nb_table] = bddline;
    return nb_table + 1;
  }
  bdd x = node_var;
  bdd line_pos = pbddman->Bdd_and(bddline, x);
  int count = positive_son->Bdd_implicants_loc(line_pos, nb_table, table_bdd);
  bdd not_x = pbddman->Bdd_not(x);
  bdd line_neg = pbddman->Bdd_and(bddline, not_x);
  count = negative_son->Bdd_implicants_loc(line_neg, count, table_bdd);
  return dontcare_son->Bdd_implicants_loc(bddline, count, table_bdd);
}

int Tdd::Prime_implicants_loc(std::vector<bdd>& table) {
  table.clear();
  if (pbddman == nullptr) return 0;
  bdd one = pbddman->Bdd_one();
  int n = Bdd_implicants_loc(one, 0, table);
  table.resize(size_t(n));
  if (n == 0) return 0;
  // Absorption: a later cube contained in an earlier one is not prime.
  for (int i = 0; i + 1 < n; i++)
    for (int m = i + 1; m < n; m++)
      if (pbddman->Bdd_imply(table[m], table[i])) table[m] = pbddman->Bdd_zero();
  return compact(*pbddman, table);
}

int Tdd::Bdd_prime_implicants(bdd* table_bdd) {
  std::vector<bdd> table;
  int count = Prime_implicants_loc(table);
  return copy_out(table, count, table_bdd);
}
