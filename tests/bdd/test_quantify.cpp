// Reduction by an assertion, evaluation, truth tables and quantification.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "bddpp.h"
#include "bdd_test_util.h"
#include "truth_table.h"

using namespace bddtest;

namespace {

// Holds the manager's reduction, evaluation, tabulation and quantification against the same
// operations done row by row on explicit truth tables, after hand-worked examples on x, y and z.
// The helpers build on each other: reduce_model takes cubes of the assertion from first_path until
// table_is_zero finds nothing left. The property tests draw pairs of a BDD and its table from
// seeded generators, over at most eight variables. One test goes further and replays a reduction
// in a second manager, so that node ids as well as functions must agree.
class QuantifyTest : public XyzManager {};

bool table_is_zero(const TruthTable& t) {
  for (int v : t)
    if (v) return false;
  return true;
}

// The first satisfying path of a function in variable order, then side
// first wherever the then cofactor is satisfiable; only the variables the
// remaining function depends on are tested.
std::vector<int> first_path(const TruthTable& g0, int n) {
  // Entries are 1 for positive, 0 for negative and 2 for untested. The function must not be
  // constant 0, for then no path exists. For not x and y, the cofactor x = 1 is zero, so x gets 0,
  // and y then gets 1.
  std::vector<int> cube(n, 2);
  TruthTable g = g0;
  for (int i = 0; i < n; i++) {
    // Dependence is tested on the remaining function, not on g0: for x or y, once x is 1 the rest
    // is constant 1 and y stays at 2.
    if (!table_depends_on(g, i)) continue;
    TruthTable g1 = table_cofactor(g, i, 1);
    if (!table_is_zero(g1)) {
      cube[i] = 1;
      g = g1;
    } else {
      // The else cofactor must be satisfiable here, since g is not zero and its then cofactor is.
      cube[i] = 0;
      g = table_cofactor(g, i, 0);
    }
  }
  return cube;
}

// Brute-force model of the reduction: f when nothing is shared, else the
// conjunction of the cofactors of f by the disjoint cubes of the assertion.
TruthTable reduce_model(const TruthTable& f, const TruthTable& a, int n) {
  bool shared = false;
  for (int i = 0; i < n; i++)
    if (table_depends_on(f, i) && table_depends_on(a, i)) shared = true;
  // This also settles constant assertions, including 0: a constant depends on no variable, so f
  // comes back unchanged and the loop below is not entered.
  if (!shared) return f;
  TruthTable result = table_const(n, 1);
  TruthTable rest = a;
  while (!table_is_zero(rest)) {
    std::vector<int> cube = first_path(rest, n);
    result = table_and(result, table_fixed(f, n, cube));
    // Removing the cube keeps later cubes disjoint from it. Each cube lies within rest and covers
    // at least one row, so the loop must end.
    rest = table_and(rest, table_not(table_cube(n, cube)));
  }
  return result;
}

}  // namespace

// ---------------------------------------------------------------------------
// Bdd_reduce and Bdd_eval

TEST_F(QuantifyTest, ReduceExamples) {
  bdd xy = band(x, y);
  // In these three cases the assertion shares no variable with the function, so it changes
  // nothing, even when it is constant 0.
  EXPECT_TRUE(m.Bdd_reduce(xy, z) == xy);
  EXPECT_TRUE(m.Bdd_reduce(xy, m.Bdd_zero()) == xy);
  EXPECT_TRUE(m.Bdd_reduce(xy, m.Bdd_one()) == xy);
  EXPECT_TRUE(m.Bdd_reduce(bor(x, y), bnot(x)) == y);
  // Cubes x, then not x and y: cofactors not y and 1.
  EXPECT_TRUE(m.Bdd_reduce(m.Bdd_xor(x, y), bor(x, y)) == bnot(y));
}

// The two arguments behave differently: an empty function gives an empty result, while an empty
// assertion leaves the function as it is.
TEST_F(QuantifyTest, ReduceOfEmptyHandlesDoesNotCrash) {
  testing::internal::CaptureStderr();
  bdd r = m.Bdd_reduce(bdd(), x);
  bdd s = m.Bdd_reduce(x, bdd());
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(r.node(), nullptr);
  EXPECT_TRUE(s == x);
  EXPECT_NE(err.find("Warning: call  bddpp_manager::set_of_index_depend_on() with a bad manager"),
            std::string::npos);
}

TEST(QuantifyProperty, ReduceMatchesTheModel) {
  std::mt19937 rng(21);
  for (int n = 1; n <= 8; n++) {
    bddpp_manager m;
    declare_vars(m, n);
    for (int trial = 0; trial < 15; trial++) {
      RandomFunction f = random_function(m, n, rng);
      RandomFunction a = random_function(m, n, rng);
      bdd r = m.Bdd_reduce(f.f, a.f);
      TruthTable expect = reduce_model(f.t, a.t, n);
      ASSERT_EQ(table_text(table_of(r, n)), table_text(expect));
      if (m.Bdd_is_cube(a.f) && !m.Bdd_is_tautology(a.f)) {
        // A cube assertion: the cofactor, which equals f wherever the
        // assertion holds.
        TruthTable rt = table_of(r, n);
        for (size_t row = 0; row < rt.size(); row++) {
          if (a.t[row]) {
            EXPECT_EQ(rt[row], f.t[row]);
          }
        }
      }
    }
  }
}

TEST(QuantifyProperty, ReduceByACubeIsTheCofactor) {
  std::mt19937 rng(22);
  const int n = 8;
  bddpp_manager m;
  declare_vars(m, n);
  // The values 0, 1 and 2 stand for a negative, a positive and an absent literal, the same coding
  // table_fixed, Literals_to_bdd and Bdd_eval are given here.
  std::uniform_int_distribution<int> pick(0, 2);
  for (int trial = 0; trial < 40; trial++) {
    RandomFunction f = random_function(m, n, rng);
    std::vector<int> cube(n);
    for (int& v : cube) v = pick(rng);
    bdd c = m.Literals_to_bdd(cube.data());
    EXPECT_TRUE(m.Bdd_reduce(f.f, c) == bdd_of_table(m, n, table_fixed(f.t, n, cube)));
    EXPECT_TRUE(m.Bdd_eval(f.f, cube.data()) == m.Bdd_reduce(f.f, c));
  }
}

TEST_F(QuantifyTest, EvalFixesTheKnownEntries) {
  bdd f = bor(band(x, y), band(bnot(x), z));
  // Here f means "if x then y else z". Fixing x = 1 leaves y; y = z = 1 gives 1 whatever x is; x =
  // 0 with z = 0 gives 0.
  std::vector<int> t = {1, 2, 2};
  EXPECT_TRUE(m.Bdd_eval(f, t.data()) == y);
  t = {2, 1, 1};
  EXPECT_TRUE(m.Bdd_eval(f, t.data()) == m.Bdd_one());
  t = {0, 2, 0};
  EXPECT_TRUE(m.Bdd_eval(f, t.data()) == m.Bdd_zero());
  t = {2, 2, 2};
  EXPECT_TRUE(m.Bdd_eval(f, t.data()) == f);
}

// Node creation order of the general reduction: for each cube, the cube,
// the cofactor, the conjunction, then the rest.
TEST(QuantifyProperty, ReduceCreatesNodesInAFixedOrder) {
  std::mt19937 rng(23);
  const int n = 7;
  for (int trial = 0; trial < 15; trial++) {
    // One seed feeds two generators, so both managers see the same sequence of operations and
    // start the reduction with comparable ids.
    unsigned seed = rng();
    bddpp_manager m1, m2;
    declare_vars(m1, n);
    declare_vars(m2, n);
    std::mt19937 r1(seed), r2(seed);
    // The function is drawn before the assertion, and the next line must keep that order, or the
    // second manager would number its nodes differently.
    RandomFunction f1 = random_function(m1, n, r1), a1 = random_function(m1, n, r1);
    RandomFunction f2 = random_function(m2, n, r2), a2 = random_function(m2, n, r2);
    bdd got = m1.Bdd_reduce(f1.f, a1.f);
    bdd ref;
    if (!m2.exists_common_variables(f2.f, a2.f)) {
      ref = f2.f;
    } else if (m2.Bdd_is_cube(a2.f)) {
      ref = m2.Bdd_cube_reduce(f2.f, a2.f);
    } else {
      ref = m2.Bdd_one();
      bdd rest = a2.f;
      while (!m2.Bdd_is_zero_tautologic(rest)) {
        // These calls follow the fixed order step by step. Swapping two of them could give the
        // same function under other ids.
        bdd cube = m2.Bdd_satisfy(rest);
        bdd cof = m2.Bdd_cube_reduce(f2.f, cube);
        ref = m2.Bdd_and(ref, cof);
        rest = m2.Bdd_and(rest, m2.Bdd_not(cube));
      }
    }
    EXPECT_EQ(ids_of(got), ids_of(ref));
    // Equal totals also catch extra nodes that were made on the way but do not appear in the
    // result.
    EXPECT_EQ(m1.Bdd_total_size(), m2.Bdd_total_size());
  }
}

// ---------------------------------------------------------------------------
// Truth tables

TEST_F(QuantifyTest, TruthTableExamples) {
  bdd f = bor(x, y);
  bdd xy[] = {x, y};
  std::string t(4, '#');
  // The caller's buffer must hold 2 to the power of the variable count, here 4 characters.
  m.Truth_table(f, 2, xy, &t[0]);
  EXPECT_EQ(t, "0111");
  std::string u(3, '#');
  // With x alone in the table, x = 0 leaves y, which is undecided and gives "?", while x = 1 gives
  // "1". The third character must stay untouched.
  m.Truth_table(f, 1, xy, &u[0]);
  EXPECT_EQ(u, "?1#");  // no terminating null
  std::string v(2, '#');
  // No table variables still means one row: the whole function, which is not constant.
  m.Truth_table(f, 0, xy, &v[0]);
  EXPECT_EQ(v, "?#");
}

// 31 variables would need 2^31 rows, one more than a 32-bit int can hold. The small buffers show
// that nothing is written for such a count, nor for a negative one.
TEST_F(QuantifyTest, TruthTableOfTooManyEntriesFillsNothing) {
  bdd xy[] = {x, y};
  std::string t(4, '#');
  m.Truth_table(x, 31, xy, &t[0]);
  m.Truth_table(x, -1, xy, &t[0]);
  EXPECT_EQ(t, "####");
  bdd out[2] = {m.Bdd_one(), m.Bdd_one()};
  m.Bdd_truth_table(x, 31, xy, out);
  EXPECT_TRUE(out[0] == m.Bdd_one());
}

TEST(QuantifyProperty, TruthTablesMatchBruteForce) {
  std::mt19937 rng(24);
  for (int n = 1; n <= 8; n++) {
    bddpp_manager m;
    declare_vars(m, n);
    for (int trial = 0; trial < 6; trial++) {
      RandomFunction f = random_function(m, n, rng);
      // Rows over a random subset of the variables, in a random order.
      std::vector<int> vars;
      for (int i = 0; i < n; i++)
        if (rng() % 2) vars.push_back(i);
      // After the shuffle, bit j of a row belongs to vars[j], not to variable j. With vars = {2,
      // 0}, row 1 sets x2 to 1 and x0 to 0.
      std::shuffle(vars.begin(), vars.end(), rng);
      int k = int(vars.size());
      std::vector<bdd> table_vars;
      for (int i : vars) table_vars.push_back(m.Bdd_var_by_index(i));
      std::string chars(size_t(1) << k, '#');
      std::vector<bdd> funcs(size_t(1) << k);
      m.Truth_table(f.f, k, table_vars.data(), &chars[0]);
      m.Bdd_truth_table(f.f, k, table_vars.data(), funcs.data());
      for (int row = 0; row < (1 << k); row++) {
        std::vector<int> cube(n, 2);
        for (int j = 0; j < k; j++) cube[vars[j]] = (row >> j) & 1;
        TruthTable rest = table_fixed(f.t, n, cube);
        bool all1 = true, all0 = true;
        // The conditional picks the flag to clear: a 1 rules out all0 and a 0 rules out all1. If
        // both are cleared, the row is undecided and "?" is expected.
        for (int v : rest) (v ? all0 : all1) = false;
        char expect = all1 ? '1' : all0 ? '0' : '?';
        EXPECT_EQ(chars[row], expect);
        EXPECT_EQ(table_text(table_of(funcs[row], n)), table_text(rest));
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Quantification

TEST_F(QuantifyTest, QuantifierExamples) {
  bdd xy = band(x, y);
  EXPECT_TRUE(m.Bdd_exist(xy, x) == y);
  EXPECT_TRUE(m.Bdd_forall(bor(x, y), x) == y);
  // A negative literal names the same variable, so its sign does not matter.
  EXPECT_TRUE(m.Bdd_exist(xy, bnot(x)) == y);
  EXPECT_TRUE(m.Bdd_forall(xy, x) == m.Bdd_zero());
  EXPECT_TRUE(m.Bdd_exist(xy, z) == xy);
  // A second argument that is not a single literal, such as x or z or a constant, leaves the
  // function as it is.
  EXPECT_TRUE(m.Bdd_exist(xy, bor(x, z)) == xy);
  EXPECT_TRUE(m.Bdd_forall(xy, bor(x, z)) == xy);
  EXPECT_TRUE(m.Bdd_exist(xy, m.Bdd_one()) == xy);
  EXPECT_TRUE(m.Bdd_exist(m.Bdd_one(), x) == m.Bdd_one());
  EXPECT_TRUE(m.Bdd_forall(m.Bdd_zero(), x) == m.Bdd_zero());
}

TEST_F(QuantifyTest, QuantifiersOnEmptyHandlesDoNotCrash) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(m.Bdd_exist(bdd(), x).node(), nullptr);
  EXPECT_EQ(m.Bdd_forall(bdd(), x).node(), nullptr);
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(m.Bdd_exist(x, bdd()) == x);
}

TEST(QuantifyProperty, QuantifiersMatchTruthTables) {
  std::mt19937 rng(25);
  for (int n = 1; n <= 8; n++) {
    bddpp_manager m;
    declare_vars(m, n);
    for (int trial = 0; trial < 10; trial++) {
      RandomFunction f = random_function(m, n, rng);
      for (int i = 0; i < n; i++) {
        // The existential result must be the OR of the two cofactors and the universal one their
        // AND.
        TruthTable c0 = table_cofactor(f.t, i, 0), c1 = table_cofactor(f.t, i, 1);
        bdd v = m.Bdd_var_by_index(i);
        for (const bdd& lit : {v, m.Bdd_not(v)}) {
          bdd e = m.Bdd_exist(f.f, lit);
          bdd a = m.Bdd_forall(f.f, lit);
          ASSERT_EQ(table_text(table_of(e, n)), table_text(table_or(c0, c1)));
          ASSERT_EQ(table_text(table_of(a, n)), table_text(table_and(c0, c1)));
          // Once quantified, the variable must be gone from the result.
          EXPECT_FALSE(m.Bdd_depends_on(e, v) && !m.Bdd_is_tautology(e));
        }
      }
    }
  }
}
