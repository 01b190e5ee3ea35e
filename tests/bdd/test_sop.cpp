// Implicants, sums of products, prime implicants and simplification.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "bddpp.h"
#include "bdd_test_util.h"
#include "truth_table.h"

namespace {

using namespace bddtest;

// Checks implicants, covers, prime implicants, the ternary tree and simplification, first on small
// examples with exact expected products and then on random functions. The helpers sop and primes
// turn the manager's raw output tables into vectors, disjunction joins the products again, and the
// table helpers judge the result without using the operation under test. brute_primes enumerates
// all cubes, giving an independent list to compare with. The last tests pass empty and foreign
// handles, some of which are reported and survived while others end the process.
int count_of(const std::string& text, const std::string& what) {
  int n = 0;
  // Stepping on by one character also counts overlapping matches: "aa" is found twice in "aaa".
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) n++;
  return n;
}

// Room for every product table of a function of the manager's variables: no
// cover, not even the set of all primes, holds more than 3^n products. Sizing
// by the package's limit instead costs a million handles per call, which
// dominates the suite under the sanitizers.
size_t table_room(bddpp_manager& m) {
  // Three variables give 27 entries. The loop stops once the limit is reached, which keeps the
  // product from growing further, and the final minimum trims any excess. With no variables one
  // entry remains, enough for a constant.
  size_t room = 1;
  for (long i = 0; i < m.Nb_bdd_vars() && room < size_t(m.Max_number_of_terms()); i++) room *= 3;
  return std::min(room, size_t(m.Max_number_of_terms()));
}

// Products of f by one of the product-table operations.
std::vector<bdd> sop(bddpp_manager& m, bdd f, int opt) {
  // The operation writes through a raw pointer and is given no size, so the room has to exist
  // before the call; the vector is cut to the returned count afterwards.
  std::vector<bdd> table(table_room(m));
  int n = m.Bdd_sop(f, table.data(), opt);
  table.resize(size_t(n));
  return table;
}

std::vector<bdd> primes(bddpp_manager& m, bdd f) {
  // Same scheme as sop: full room first, then shrink to the number of primes reported.
  std::vector<bdd> table(table_room(m));
  int n = m.Bdd_prime_implicants(f, table.data());
  table.resize(size_t(n));
  return table;
}

bdd disjunction(bddpp_manager& m, const std::vector<bdd>& products) {
  // Starting from 0 makes an empty list stand for the constant 0, which is what an empty cover
  // means.
  bdd r = m.Bdd_zero();
  for (const bdd& p : products) r = m.Bdd_or(r, p);
  return r;
}

class Sop : public AbcManager {
 protected:
  // The words and, or and not are operator tokens in C++, so the shorthands need other spellings.
  bdd no(bdd x) { return m.Bdd_not(x); }
  bdd And(bdd x, bdd y) { return m.Bdd_and(x, y); }
  bdd Or(bdd x, bdd y) { return m.Bdd_or(x, y); }
};

// ---------------------------------------------------------------------------
// One implicant

TEST_F(Sop, OneImplicantExamples) {
  struct Case {
    const char* what;
    bdd f;
    bdd expected;
  };
  // The side with the smaller support is followed. For not a or b, the else side is constant 1
  // with empty support against b on the then side, so the answer is not a; for b or c the then
  // side is the constant, so it is b.
  std::vector<Case> cases = {
      // Else support (c) smaller than then support (b, c): not a and c.
      {"(a and b) or c", Or(And(a, b), c), And(no(a), c)},
      // Supports of equal size: the then side.
      {"(a and b) or (not a and c)", Or(And(a, b), And(no(a), c)), And(a, b)},
      {"not a or b", Or(no(a), b), no(a)},
      {"a and not b", And(a, no(b)), And(a, no(b))},
      {"b or c", Or(b, c), b},
      {"not b and not c", And(no(b), no(c)), And(no(b), no(c))},
      {"a", a, a},
      {"not a", no(a), no(a)},
      {"1", one(), one()},
      {"0", zero(), zero()},
  };
  for (const Case& k : cases)
    EXPECT_TRUE(m.Bdd_one_implicant(k.f) == k.expected) << k.what;
}

TEST(SopProperty, OneImplicantIsACubeThatImpliesTheFunction) {
  std::mt19937 rng(11);
  for (int n = 1; n <= 8; n++) {
    bddpp_manager m;
    declare_vars(m, n);
    for (int trial = 0; trial < 60; trial++) {
      RandomFunction rf = random_function(m, n, rng);
      bdd imp = m.Bdd_one_implicant(rf.f);
      // The constant 0 has no implicant, so 0 itself comes back. It is checked apart because the
      // cube tests below would not hold for it.
      if (m.Bdd_is_zero_tautologic(rf.f)) {
        EXPECT_TRUE(m.Bdd_is_zero_tautologic(imp));
        continue;
      }
      EXPECT_TRUE(m.Bdd_is_cube(imp)) << table_text(rf.t);
      EXPECT_FALSE(m.Bdd_is_zero_tautologic(imp)) << table_text(rf.t);
      // Implication is checked row by row: wherever the implicant is 1, the function must be 1 as
      // well.
      TruthTable ti = table_of(imp, n);
      for (size_t r = 0; r < ti.size(); r++)
        if (ti[r]) {
          ASSERT_EQ(rf.t[r], 1) << table_text(rf.t);
        }
    }
  }
}

// ---------------------------------------------------------------------------
// Sums of products: worked examples

TEST_F(Sop, OptionExamples) {
  struct Case {
    const char* what;
    bdd f;
    int opt;
    std::vector<bdd> expected;
  };
  // The term b and c is redundant: where b and c are both 1, either a or not a holds, and one of
  // the other two terms already covers the point.
  bdd abc = Or(Or(And(a, b), And(no(a), c)), And(b, c));
  // True unless a, b and c are equal: six primes, none essential.
  bdd not_all_equal = m.Bdd_not(Or(And(And(a, b), c), And(And(no(a), no(b)), no(c))));
  // Option 0 gives disjoint products, so a or b becomes a and then not a and b, while options 1
  // and 2 give the primes a and b. Values outside the known options act like 0. For the constant
  // 0, only option 1 returns a product, the 0 itself; the others return none.
  std::vector<Case> cases = {
      {"a or b, option 0", Or(a, b), 0, {a, And(no(a), b)}},
      {"a or b, option 1", Or(a, b), 1, {a, b}},
      {"a or b, option 2", Or(a, b), 2, {a, b}},
      {"a or b, option 7 is option 0", Or(a, b), 7, {a, And(no(a), b)}},
      {"a or b, option -1 is option 0", Or(a, b), -1, {a, And(no(a), b)}},
      {"consensus, option 2 omits b and c", abc, 2, {And(a, b), And(no(a), c)}},
      {"not all equal, option 2", not_all_equal, 2,
       {And(a, no(c)), And(no(a), b), And(no(b), c)}},
      {"0, option 0", zero(), 0, {}},
      {"0, option 1", zero(), 1, {zero()}},
      {"0, option 2", zero(), 2, {}},
      {"0, option 3", zero(), 3, {}},
      {"1, option 0", one(), 0, {one()}},
      {"1, option 1", one(), 1, {one()}},
      {"1, option 2", one(), 2, {one()}},
      {"1, option 3", one(), 3, {one()}},
      {"a, option 1", a, 1, {a}},
  };
  for (const Case& k : cases) {
    std::vector<bdd> got = sop(m, k.f, k.opt);
    // The sizes must agree before the products are compared by index; the expected order is part
    // of each case.
    ASSERT_EQ(got.size(), k.expected.size()) << k.what;
    for (size_t i = 0; i < got.size(); i++) EXPECT_TRUE(got[i] == k.expected[i]) << k.what << " #" << i;
  }
}

TEST_F(Sop, PrimeImplicantExamples) {
  struct Case {
    const char* what;
    bdd f;
    std::vector<bdd> expected;
  };
  bdd not_all_equal = m.Bdd_not(Or(And(And(a, b), c), And(And(no(a), no(b)), no(c))));
  // The constant 0 reports one entry, the 0 itself, rather than an empty list, so a count of 1
  // does not prove that the function is satisfiable.
  std::vector<Case> cases = {
      {"(a and b) or (not a and c)", Or(And(a, b), And(no(a), c)),
       {And(a, b), And(no(a), c), And(b, c)}},
      {"a or b", Or(a, b), {a, b}},
      // Discovery order: positive, negative, then don't-care branch.
      {"not all equal", not_all_equal,
       {And(a, no(c)), And(a, no(b)), And(no(a), b), And(no(a), c), And(b, no(c)), And(no(b), c)}},
      {"a xor b", m.Bdd_xor(a, b), {And(a, no(b)), And(no(a), b)}},
      {"1", one(), {one()}},
      {"0", zero(), {zero()}},
  };
  for (const Case& k : cases) {
    std::vector<bdd> got = primes(m, k.f);
    ASSERT_EQ(got.size(), k.expected.size()) << k.what;
    for (size_t i = 0; i < got.size(); i++) EXPECT_TRUE(got[i] == k.expected[i]) << k.what << " #" << i;
  }
}

TEST_F(Sop, EssentialImplicantExamples) {
  struct Case {
    const char* what;
    bdd f;
    std::vector<bdd> es;
    std::vector<bdd> nes;
  };
  // In the first case b and c is a prime, but the other two cover each of its points, so it lands
  // in the second list. The constant 0 is also listed there and not among the essentials.
  std::vector<Case> cases = {
      {"(a and b) or (not a and c)", Or(And(a, b), And(no(a), c)),
       {And(a, b), And(no(a), c)}, {And(b, c)}},
      {"a or b", Or(a, b), {a, b}, {}},
      {"1", one(), {one()}, {}},
      {"0", zero(), {}, {zero()}},
  };
  for (const Case& k : cases) {
    // Eight entries are enough, as no case here has more than three primes.
    std::vector<bdd> es(8), nes(8);
    // Starting from -1 shows up a call that fails to set a count; 0 would be taken for an empty
    // list.
    int nb_es = -1, nb_nes = -1;
    m.Bdd_essential_implicants(k.f, &nb_es, es.data(), &nb_nes, nes.data());
    ASSERT_EQ(nb_es, int(k.es.size())) << k.what;
    ASSERT_EQ(nb_nes, int(k.nes.size())) << k.what;
    for (int i = 0; i < nb_es; i++) EXPECT_TRUE(es[i] == k.es[i]) << k.what;
    for (int i = 0; i < nb_nes; i++) EXPECT_TRUE(nes[i] == k.nes[i]) << k.what;
  }
}

// The exchange search has no exchange to try: it keeps option 0's cover
// (never an empty one) and each pair of support variables reports the
// missing exchange.
TEST_F(Sop, OptionThreeKeepsOptionZeroCover) {
  struct Case {
    const char* what;
    bdd f;
    int pairs;
  };
  // The expected number of messages is n(n - 1) / 2 for a support of n variables: three variables
  // give 3 pairs, two give 1, and a single variable gives none.
  std::vector<Case> cases = {
      {"a or b", Or(a, b), 1},
      {"(a and b) or c", Or(And(a, b), c), 3},
      {"a xor c", m.Bdd_xor(a, c), 1},
      {"not b", no(b), 0},
  };
  for (const Case& k : cases) {
    std::vector<bdd> got;
    // The call runs inside the capture so that its messages can be counted; got is declared
    // outside to outlive it.
    std::string err = captured([&] { got = sop(m, k.f, 3); });
    std::vector<bdd> expected = sop(m, k.f, 0);
    ASSERT_EQ(got.size(), expected.size()) << k.what;
    ASSERT_FALSE(got.empty()) << k.what;
    for (size_t i = 0; i < got.size(); i++) EXPECT_TRUE(got[i] == expected[i]) << k.what;
    EXPECT_EQ(count_of(err, "bddpp_manager::Bdd_swap_vars(bdd f) A FAIRE\n"), k.pairs) << k.what;
  }
}

// ---------------------------------------------------------------------------
// Writes stay within the result

// Every operation writes exactly as many entries as it reports; the entries
// behind them keep what the caller put there.
TEST(SopProperty, TablesAreWrittenOnlyUpToTheCount) {
  std::mt19937 rng(5);
  for (int n = 2; n <= 6; n++) {
    bddpp_manager m;
    declare_vars(m, n);
    // This variable is added beyond the n that the random functions use, so no product can equal
    // it and an overwritten entry is noticed.
    bdd sentinel = m.New_var_last("sentinel");
    for (int trial = 0; trial < 30; trial++) {
      RandomFunction rf = random_function(m, n, rng);
      std::vector<std::function<int(bdd*)>> ops = {
          [&](bdd* t) { return m.Bdd_sop(rf.f, t, 0); },
          [&](bdd* t) { return m.Bdd_sop(rf.f, t, 1); },
          [&](bdd* t) { return m.Bdd_sop(rf.f, t, 2); },
          [&](bdd* t) { return m.Bdd_prime_implicants(rf.f, t); },
          [&](bdd* t) {
            // The list under test goes to t and the other one to a scratch table. The next entry
            // swaps the two, so both lists are checked for stray writes.
            int es = 0, nes = 0;
            std::vector<bdd> other(256);
            m.Bdd_essential_implicants(rf.f, &es, t, &nes, other.data());
            return es;
          },
          [&](bdd* t) {
            int es = 0, nes = 0;
            std::vector<bdd> other(256);
            m.Bdd_essential_implicants(rf.f, &es, other.data(), &nes, t);
            return nes;
          },
      };
      for (size_t o = 0; o < ops.size(); o++) {
        // The first run only learns the count and the products. The second gets exactly that many
        // entries plus three sentinels, so writing one entry too many shows up without leaving the
        // vector.
        std::vector<bdd> first(256);
        int count = ops[o](first.data());
        std::vector<bdd> exact(size_t(count) + 3, sentinel);
        ASSERT_EQ(ops[o](exact.data()), count) << "operation " << o;
        for (int i = 0; i < count; i++) EXPECT_TRUE(exact[i] == first[i]) << "operation " << o;
        for (size_t i = size_t(count); i < exact.size(); i++)
          EXPECT_TRUE(exact[i] == sentinel) << "operation " << o << " wrote entry " << i << " of "
                                            << table_text(rf.t);
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Sums of products and primes against truth tables

// Every prime implicant of a table, by enumerating all 3^n cubes.
std::set<std::string> brute_primes(const TruthTable& f, int n) {
  std::vector<int> lit(size_t(n), 0);
  std::set<std::string> result;
  // lit[i]: 0 negative, 1 positive, 2 absent.
  std::function<bool(const std::vector<int>&)> implies = [&](const std::vector<int>& l) {
    // A cube implies the function if no row inside it is 0. Row r is inside when each literal
    // present agrees with bit i of r.
    for (unsigned r = 0; r < f.size(); r++) {
      bool in = true;
      for (int i = 0; i < n && in; i++)
        if (l[i] != 2 && int((r >> i) & 1u) != l[i]) in = false;
      if (in && !f[r]) return false;
    }
    return true;
  };
  // There are three choices per variable, so eight variables give 6561 cubes.
  long total = 1;
  for (int i = 0; i < n; i++) total *= 3;
  for (long code = 0; code < total; code++) {
    long c = code;
    for (int i = 0; i < n; i++) {
      // The digits of code in base 3 are the literals, lowest variable first. With two variables,
      // code 5 gives 2 and then 1: x0 is absent and x1 positive.
      lit[i] = int(c % 3);
      c /= 3;
    }
    if (!implies(lit)) continue;
    // Dropping one literal at a time is enough. If dropping several gave an implicant, dropping
    // just one of them would too, because that cube lies inside the wider one.
    bool prime = true;
    for (int i = 0; i < n && prime; i++) {
      if (lit[i] == 2) continue;
      std::vector<int> wider = lit;
      wider[i] = 2;
      if (implies(wider)) prime = false;
    }
    if (!prime) continue;
    TruthTable t(f.size());
    for (unsigned r = 0; r < f.size(); r++) {
      bool in = true;
      for (int i = 0; i < n && in; i++)
        if (lit[i] != 2 && int((r >> i) & 1u) != lit[i]) in = false;
      t[r] = in ? 1 : 0;
    }
    // The cube is stored as the text of its truth table, the form in which the caller collects the
    // manager's primes, so the two sets compare directly.
    result.insert(table_text(t));
  }
  return result;
}

// Both tables must have the same number of rows. A table of zeros implies every function.
bool implies_table(const TruthTable& p, const TruthTable& f) {
  for (size_t r = 0; r < p.size(); r++)
    if (p[r] && !f[r]) return false;
  return true;
}

// p is an implicant of f from which no literal can be dropped.
bool is_prime_of(bddpp_manager& m, bdd p, const TruthTable& f, int n) {
  // The constant 0 has to be refused here, since it would pass the implication test below without
  // covering anything.
  if (!m.Bdd_is_cube(p) || m.Bdd_is_zero_tautologic(p)) return false;
  if (!implies_table(table_of(p, n), f)) return false;
  for (long k : m.set_of_index_depend_on(p)) {
    // Quantifying a variable away drops its literal from a cube: x and y becomes y. If the wider
    // cube still implies f, the literal was not needed and p is no prime.
    bdd wider = m.Bdd_exist(p, m.Bdd_var_by_index(k));
    if (implies_table(table_of(wider, n), f)) return false;
  }
  return true;
}

// Random functions of both kinds: expressions (sparse supports) and tables
// of several densities.
std::vector<RandomFunction> sample(bddpp_manager& m, int n, std::mt19937& rng, int count) {
  std::vector<RandomFunction> out;
  for (int i = 0; i < count; i++) {
    if (i % 2 == 0) {
      out.push_back(random_function(m, n, rng));
    } else {
      // Only odd i reach this line. Remainder 1 gives density 0.2, 3 gives 0.5 and 5 gives 0.8.
      double density = (i % 6 == 1) ? 0.2 : (i % 6 == 3 ? 0.5 : 0.8);
      TruthTable t = random_table(n, rng, density);
      out.push_back({bdd_of_table(m, n, t), t});
    }
  }
  return out;
}

TEST(SopProperty, EveryOptionCoversTheFunction) {
  std::mt19937 rng(2024);
  for (int n = 1; n <= 8; n++) {
    bddpp_manager m;
    declare_vars(m, n);
    for (const RandomFunction& rf : sample(m, n, rng, n <= 6 ? 24 : 8)) {
      for (int opt : {0, 1, 2, 3, 7}) {
        std::vector<bdd> products;
        // The capture keeps option 3's messages about missing exchanges out of the test output.
        captured([&] { products = sop(m, rf.f, opt); });
        EXPECT_EQ(table_text(table_of(disjunction(m, products), n)), table_text(rf.t))
            << "option " << opt;
        // Equality of the whole cover would not show a product that is no cube, so each one is
        // checked by itself.
        for (const bdd& p : products) {
          EXPECT_TRUE(m.Bdd_is_cube(p)) << "option " << opt;
          EXPECT_TRUE(implies_table(table_of(p, n), rf.t)) << "option " << opt;
        }
        // These options split the function into disjoint parts. Any two products must exclude each
        // other, a stronger demand than covering the function.
        if (opt == 0 || opt == 7 || opt == 3) {
          for (size_t i = 0; i < products.size(); i++)
            for (size_t j = i + 1; j < products.size(); j++)
              EXPECT_TRUE(m.Bdds_excl(products[i], products[j]))
                  << "option " << opt << " products " << i << " and " << j << " of " << table_text(rf.t);
        }
        if (opt == 1 || opt == 2) {
          // Primes only, and none covered by the others.
          for (size_t i = 0; i < products.size(); i++) {
            if (m.Bdd_is_tautology(rf.f)) continue;
            EXPECT_TRUE(is_prime_of(m, products[i], rf.t, n)) << "option " << opt << " " << table_text(rf.t);
          }
        }
        // Only option 1 is held to being irredundant: with any single product taken out, the rest
        // must no longer equal the function.
        if (opt == 1 && !m.Bdd_is_tautology(rf.f)) {
          for (size_t i = 0; i < products.size(); i++) {
            std::vector<bdd> others = products;
            others.erase(others.begin() + long(i));
            EXPECT_FALSE(m.Bdd_equiv(disjunction(m, others), rf.f)) << "redundant product " << i;
          }
        }
      }
    }
  }
}

TEST(SopProperty, PrimeImplicantsAreExactlyThePrimes) {
  std::mt19937 rng(77);
  for (int n = 1; n <= 8; n++) {
    bddpp_manager m;
    declare_vars(m, n);
    for (const RandomFunction& rf : sample(m, n, rng, n <= 6 ? 24 : 6)) {
      std::vector<bdd> got = primes(m, rf.f);
      // The constant 1 has a single prime, itself, with no literal to drop, so it is settled here
      // and the checks below are passed over.
      if (m.Bdd_is_tautology(rf.f)) {
        ASSERT_EQ(got.size(), 1u);
        EXPECT_TRUE(got[0] == rf.f);
        continue;
      }
      // Complete, prime, each once, and every prime of the function.
      EXPECT_EQ(table_text(table_of(disjunction(m, got), n)), table_text(rf.t));
      // Products are compared by their truth tables; a failed insertion means that the same prime
      // was reported twice.
      std::set<std::string> seen;
      for (const bdd& p : got) {
        EXPECT_TRUE(is_prime_of(m, p, rf.t, n)) << table_text(rf.t);
        EXPECT_TRUE(seen.insert(table_text(table_of(p, n))).second) << "duplicate in " << table_text(rf.t);
      }
      // Equality of the sets works both ways: no prime is missing and none is invented.
      EXPECT_EQ(seen, brute_primes(rf.t, n)) << table_text(rf.t);

      // Essential primes: those with a point that no other prime covers.
      std::vector<bdd> es(got.size()), nes(got.size());
      int nb_es = -1, nb_nes = -1;
      m.Bdd_essential_implicants(rf.f, &nb_es, es.data(), &nb_nes, nes.data());
      ASSERT_EQ(size_t(nb_es + nb_nes), got.size());
      // One index walks each list. As the primes are visited in order, comparing with the next
      // entry checks both which list a prime is in and its place there.
      int ie = 0, in = 0;
      for (size_t i = 0; i < got.size(); i++) {
        TruthTable mine = table_of(got[i], n);
        // The union of all the other primes. A row of this prime outside that union makes it
        // essential.
        TruthTable rest = table_const(n, 0);
        for (size_t j = 0; j < got.size(); j++)
          if (j != i) rest = table_or(rest, table_of(got[j], n));
        bool essential = false;
        for (size_t r = 0; r < mine.size(); r++)
          if (mine[r] && !rest[r]) essential = true;
        // Both lists keep the order of the primes.
        if (essential)
          EXPECT_TRUE(es[ie++] == got[i]);
        else
          EXPECT_TRUE(nes[in++] == got[i]);
      }
    }
  }
}

TEST(SopProperty, OptionTwoPutsEveryEssentialPrimeFirst) {
  std::mt19937 rng(303);
  for (int n = 2; n <= 7; n++) {
    bddpp_manager m;
    declare_vars(m, n);
    for (const RandomFunction& rf : sample(m, n, rng, 12)) {
      if (m.Bdd_is_tautology(rf.f)) continue;
      // Seven variables allow at most 3^7 = 2187 cubes, so 4096 entries are ample.
      std::vector<bdd> es(4096), nes(4096);
      int nb_es = 0, nb_nes = 0;
      m.Bdd_essential_implicants(rf.f, &nb_es, es.data(), &nb_nes, nes.data());
      std::vector<bdd> got = sop(m, rf.f, 2);
      // Stops before the loop below could index past a cover that is shorter than the list of
      // essentials.
      ASSERT_GE(int(got.size()), nb_es);
      for (int i = 0; i < nb_es; i++) EXPECT_TRUE(got[i] == es[i]);
      // After the essential primes, the cover may draw only on the non-essential ones.
      for (size_t i = size_t(nb_es); i < got.size(); i++)
        EXPECT_TRUE(std::find(nes.begin(), nes.begin() + nb_nes, got[i]) != nes.begin() + nb_nes);
    }
  }
}

// ---------------------------------------------------------------------------
// Ternary tree

TEST_F(Sop, TernaryTreeOfAConjunction) {
  // The root tests a. With a = 1 the rest is b, and with a = 0 it is 0. The don't-care son is 0 as
  // well, because no implicant of a and b can leave out a.
  Tdd tree(&m, And(a, b));
  EXPECT_TRUE(tree.pbddman == &m);
  EXPECT_TRUE(tree.node_var == a);
  ASSERT_NE(tree.positive_son, nullptr);
  ASSERT_NE(tree.negative_son, nullptr);
  ASSERT_NE(tree.dontcare_son, nullptr);
  EXPECT_TRUE(tree.positive_son->node_var == b);
  EXPECT_TRUE(tree.negative_son->node_var == zero());
  // A constant ends the branch: its node has no sons, so code walking the tree must test for null.
  EXPECT_EQ(tree.negative_son->positive_son, nullptr);
  EXPECT_TRUE(tree.dontcare_son->node_var == zero());
  const Tdd* bnode = tree.positive_son;
  EXPECT_TRUE(bnode->positive_son->node_var == one());
  EXPECT_TRUE(bnode->negative_son->node_var == zero());
  EXPECT_TRUE(bnode->dontcare_son->node_var == zero());

  std::vector<bdd> table(4);
  // Only the path through both positive sons ends in 1, so there is one prime, made of the
  // literals a and b.
  EXPECT_EQ(tree.Bdd_prime_implicants(table.data()), 1);
  EXPECT_TRUE(table[0] == And(a, b));
}

TEST_F(Sop, TernaryTreeWithoutManager) {
  // The tree is made on the heap inside the capture, so that the constructor's message is caught
  // and the object can still be examined and deleted afterwards.
  Tdd* tree = nullptr;
  std::string err = captured([&] { tree = new Tdd(nullptr, a); });
  EXPECT_EQ(err, "in Tdd::Tdd() : error: bdd manager not yet created !\n");
  EXPECT_EQ(tree->positive_son, nullptr);
  EXPECT_EQ(tree->negative_son, nullptr);
  EXPECT_EQ(tree->dontcare_son, nullptr);
  // Filled with c so that a stored product would be noticed; a tree without a manager must report
  // 0 and write nothing.
  std::vector<bdd> table(2, c);
  EXPECT_EQ(tree->Bdd_prime_implicants(table.data()), 0);
  EXPECT_TRUE(table[0] == c);
  delete tree;
}

// ---------------------------------------------------------------------------
// Simplification

TEST(SopSimplify, Examples) {
  bddpp_manager m;
  bdd x = m.New_var_last("x");
  bdd y = m.New_var_last("y");
  bdd z = m.New_var_last("z");
  bdd nx = m.Bdd_not(x);
  bdd xy = m.Bdd_and(x, y);
  bdd xz = m.Bdd_and(x, z);
  // The second argument is the set the result must not meet. Dropping y from x and y leaves x,
  // which avoids not x; dropping x would leave y, which meets it. So the answer is x.
  EXPECT_TRUE(m.Bdd_simplify(xy, nx) == x);
  // Both products shrink to x in the same way, and their union is again x.
  EXPECT_TRUE(m.Bdd_simplify3(m.Bdd_or(xy, xz), nx, 0) == x);
  // Meeting the forbidden set: nothing removed.
  EXPECT_TRUE(m.Bdd_simplify(xy, y) == xy);
  // Nothing forbidden: every variable goes.
  EXPECT_TRUE(m.Bdd_simplify(xy, m.Bdd_zero()) == m.Bdd_one());
  EXPECT_TRUE(m.Bdd_simplify3(m.Bdd_or(xy, xz), m.Bdd_zero(), 5) == m.Bdd_one());
  EXPECT_TRUE(m.Bdd_simplify(m.Bdd_one(), x) == m.Bdd_one());
  EXPECT_TRUE(m.Bdd_simplify(m.Bdd_zero(), x) == m.Bdd_zero());
  EXPECT_TRUE(m.Bdd_simplify3(m.Bdd_zero(), x, 0) == m.Bdd_zero());
  // For the same arguments Bdd_simplify gives x, but Bdd_simplify2 keeps the function as it is.
  EXPECT_TRUE(m.Bdd_simplify2(xy, nx) == xy);
  EXPECT_TRUE(m.Bdd_simplify2(m.Bdd_one(), x) == m.Bdd_one());
  EXPECT_TRUE(m.Bdd_simplify2(m.Bdd_zero(), m.Bdd_one()) == m.Bdd_zero());
}

TEST(SopSimplify, ResultContainsTheFunctionAndAvoidsTheForbiddenSet) {
  std::mt19937 rng(9);
  for (int n = 2; n <= 6; n++) {
    bddpp_manager m;
    declare_vars(m, n);
    for (int trial = 0; trial < 30; trial++) {
      RandomFunction f = random_function(m, n, rng);
      RandomFunction g = random_function(m, n, rng);
      // Half the cases with g disjoint from f.
      if (trial % 2) g = {m.Bdd_and(g.f, m.Bdd_not(f.f)), table_and(g.t, table_not(f.t))};
      bool disjoint = m.Bdds_excl(f.f, g.f);
      for (int variant = 0; variant < 2; variant++) {
        bdd r = variant == 0 ? m.Bdd_simplify(f.f, g.f) : m.Bdd_simplify3(f.f, g.f, 0);
        // Dropping variables can only widen the function, so every point of f must still be in the
        // result.
        EXPECT_TRUE(implies_table(f.t, table_of(r, n))) << variant;
        std::set<long> fs = m.set_of_index_depend_on(f.f);
        // The result may use fewer variables than f but no new ones.
        for (long k : m.set_of_index_depend_on(r)) EXPECT_TRUE(fs.count(k)) << variant;
        // The result can be asked to avoid g only if f did so to begin with.
        if (disjoint) {
          EXPECT_TRUE(m.Bdds_excl(r, g.f)) << variant;
        }
        // When f already meets g, Bdd_simplify has to return f unchanged. Bdd_simplify3 is not
        // held to this.
        if (variant == 0 && !disjoint) {
          EXPECT_TRUE(r == f.f);
        }
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Bad handles

TEST_F(Sop, BadHandlesAreReportedWithoutStoring) {
  bddpp_manager other;
  // The variable has the same name as one in m, but its handle belongs to another manager, so a
  // matching name must not be enough.
  bdd foreign = other.New_var_last("a");
  for (bdd bad : {bdd(), foreign}) {
    // The entries are preset to c so that anything stored in spite of the bad handle is noticed.
    std::vector<bdd> table(3, c);
    int n = -1;
    std::string err = captured([&] { n = m.Bdd_prime_implicants(bad, table.data()); });
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(table[0] == c);
    // rfind with position 0 can match only at the start, so this tests a prefix. The address that
    // follows in the message differs from run to run.
    EXPECT_EQ(err.rfind("ERROR in bddpp_manager::Bdd_prime_implicants():\n   bdd : adr manager= ", 0), 0u)
        << err;
    EXPECT_NE(err.find(", is not allocated or associated with a bad BDD manager...\n"), std::string::npos);

    int es = -1, nes = -1;
    // Both lists may share one table here, since neither is to be written.
    err = captured([&] { m.Bdd_essential_implicants(bad, &es, table.data(), &nes, table.data()); });
    EXPECT_EQ(es, 0);
    EXPECT_EQ(nes, 0);
    EXPECT_TRUE(table[0] == c);
    EXPECT_EQ(err.rfind("ERROR in bddpp_manager::Bdd_essential_implicants():\n", 0), 0u) << err;

    bdd r;
    err = captured([&] { r = m.Bdd_simplify(bad, a); });
    EXPECT_TRUE(r == bad);
    EXPECT_EQ(err.rfind("ERROR in bddpp_manager::Bdd_simplify():\n", 0), 0u) << err;
    // With the bad handle in second place the first argument comes back unchanged, but a message
    // is still expected.
    err = captured([&] { r = m.Bdd_simplify(a, bad); });
    EXPECT_TRUE(r == a);
    EXPECT_FALSE(err.empty());
    err = captured([&] { r = m.Bdd_simplify3(bad, a, 0); });
    EXPECT_TRUE(r == bad);
    EXPECT_EQ(err.rfind("ERROR in bddpp_manager::Bdd_simplify3():\n", 0), 0u) << err;
    EXPECT_TRUE(m.Bdd_simplify2(bad, a) == bad);
  }
  // A tree of an empty handle is a leaf without implicant.
  Tdd tree(&m, bdd());
  EXPECT_EQ(tree.positive_son, nullptr);
  std::vector<bdd> table(1, c);
  EXPECT_EQ(tree.Bdd_prime_implicants(table.data()), 0);
}

TEST(SopDeathTest, SopOfABadHandleStops) {
  // The block runs in a child process, so the exit with code 1 does not end the test program. The
  // managers are made inside it. The expected text is a regular expression: parentheses and dots
  // are escaped, and .* stands for the address.
  EXPECT_EXIT(
      {
        bddpp_manager m;
        m.New_var_last("a");
        bdd table[4];
        m.Bdd_sop(bdd(), table, 0);
      },
      ::testing::ExitedWithCode(1),
      "ERROR in bddpp_manager::Bdd_sop\\(\\):\n   bdd : adr manager= .*, is not allocated or "
      "associated with a bad BDD manager\\.\\.\\.\n");
  // A handle from another manager must stop the process just as an empty one does, here under
  // option 2.
  EXPECT_EXIT(
      {
        bddpp_manager m;
        bddpp_manager other;
        m.New_var_last("a");
        bdd foreign = other.New_var_last("a");
        bdd table[4];
        m.Bdd_sop(foreign, table, 2);
      },
      ::testing::ExitedWithCode(1), "ERROR in bddpp_manager::Bdd_sop\\(\\):\n   bdd : ");
}

// Unlike Bdd_prime_implicants, which reports a bad handle and returns 0, this operation ends the
// process, so it can be tested only in a child.
TEST(SopDeathTest, OneImplicantOfABadHandleStops) {
  EXPECT_EXIT(
      {
        bddpp_manager m;
        bddpp_manager other;
        bdd foreign = other.New_var_last("a");
        m.Bdd_one_implicant(foreign);
      },
      ::testing::ExitedWithCode(1),
      "ERROR in bddpp_manager::Bdd_one_implicant\\(\\):\n   bdd : adr manager= .*, is not allocated "
      "or associated with a bad BDD manager\\.\\.\\.\n");
  EXPECT_EXIT(
      {
        bddpp_manager m;
        m.Bdd_one_implicant(bdd());
      },
      ::testing::ExitedWithCode(1), "ERROR in bddpp_manager::Bdd_one_implicant\\(\\):\n");
}

}  // namespace
