// Literal tables, cubes, cofactors by a cube and three-valued evaluation.

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "bddpp.h"
#include "bdd_test_util.h"
#include "truth_table.h"

using namespace bddtest;

namespace {

// Variables x, y, z, w (indices 0 to 3).
class LiteralTest : public XyzManager {
 protected:
  // The base SetUp has to run first: it declares x, y and z as indices 0 to 2, so w, added last,
  // gets index 3 and literal tables in this fixture have four entries.
  void SetUp() override {
    XyzManager::SetUp();
    w = m.New_var_last("w");
  }
  // Returns the whole literal table of f. Entries start at -7, which is no literal value, so one
  // that Bdd_to_literals fails to write shows up in the comparison.
  std::vector<int> literals(const bdd& f) {
    std::vector<int> t(m.Nb_bdd_vars(), -7);
    m.Bdd_to_literals(f, t.data());
    return t;
  }
  bdd w;
};

// Row-by-row implication: fails on the first row where a is true and b is false. Both tables must
// cover the same variables, since b is indexed up to a's size. An all-false a implies anything, so
// callers that need a real cube must rule out 0 themselves.
bool table_implies(const TruthTable& a, const TruthTable& b) {
  for (size_t r = 0; r < a.size(); r++)
    if (a[r] && !b[r]) return false;
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Literal tables and cubes

TEST_F(LiteralTest, LiteralsToBdd) {
  std::vector<int> all2(4, 2);
  EXPECT_TRUE(m.Literals_to_bdd(all2.data()) == m.Bdd_one());
  // In a table, 1 is the positive literal and 0 the negated one; other values, not just 2, leave
  // the variable free. Here 7, -1 and 5 count like 2, so the product is empty and equals 1.
  std::vector<int> odd = {2, 7, -1, 5};
  EXPECT_TRUE(m.Literals_to_bdd(odd.data()) == m.Bdd_one());
  // x positive, y free because of the 7, z negated, w free: the cube x.!z.
  std::vector<int> t = {1, 7, 0, 2};
  EXPECT_TRUE(m.Literals_to_bdd(t.data()) == band(x, bnot(z)));
}

TEST_F(LiteralTest, BddToLiterals) {
  EXPECT_EQ(literals(bnot(z)), (std::vector<int>{2, 2, 0, 2}));
  EXPECT_EQ(literals(band(x, bnot(z))), (std::vector<int>{1, 2, 0, 2}));
  EXPECT_EQ(literals(band(band(bnot(x), y), bnot(w))), (std::vector<int>{0, 1, 2, 0}));
}

TEST_F(LiteralTest, BddToLiteralsOfConstantsIsTheEmptyCube) {
  // Both constants give a table of 2s without a warning, so the table alone can't tell 0 from 1.
  for (const bdd& c : {m.Bdd_zero(), m.Bdd_one()}) {
    testing::internal::CaptureStderr();
    std::vector<int> t = literals(c);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(t, std::vector<int>(4, 2));
  }
  // The round trip of the empty cube.
  EXPECT_TRUE(m.Literals_to_bdd(literals(m.Bdd_one()).data()) == m.Bdd_one());
}

TEST_F(LiteralTest, BddToLiteralsOfAnEmptyHandleWarns) {
  testing::internal::CaptureStderr();
  // The empty handle still gets its table filled with 2s; the warning is what sets it apart from a
  // constant.
  std::vector<int> t = literals(bdd());
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Warning: bddpp_manager::Bdd_node_to_literals() call with a NULL bdd node !\n");
  EXPECT_EQ(t, std::vector<int>(4, 2));
}

// A cube of a manager with more variables names indices beyond this
// manager's table: those literals are not written.
TEST_F(LiteralTest, BddToLiteralsWritesOnlyThisManagersEntries) {
  bddpp_manager wide;
  for (int i = 0; i < 8; i++) wide.New_var_last("v" + std::to_string(i));
  bdd cube = wide.Bdd_and(wide.Bdd_var_by_index(1), wide.Bdd_not(wide.Bdd_var_by_index(6)));
  // The table is longer than m's four variables, so a stray write for index 6 would replace a 9
  // inside the vector instead of running past its end. The literal of index 1 is in range and is
  // written as 1.
  std::vector<int> t(8, 9);
  m.Bdd_to_literals(cube, t.data());
  EXPECT_EQ(t, (std::vector<int>{2, 1, 2, 2, 9, 9, 9, 9}));
}

TEST(LiteralProperty, CubesRoundTrip) {
  std::mt19937 rng(11);
  const int n = 8;
  bddpp_manager m;
  declare_vars(m, n);
  std::uniform_int_distribution<int> pick(0, 2);
  for (int trial = 0; trial < 200; trial++) {
    std::vector<int> lits(n);
    // Draws 0, 1 or 2 evenly. Other free values such as 7 are kept out because Bdd_to_literals
    // writes 2 for a free variable, and the table read back must equal this one.
    for (int& v : lits) v = pick(rng);
    bdd c = m.Literals_to_bdd(lits.data());
    ASSERT_EQ(table_text(table_of(c, n)), table_text(table_cube(n, lits)));
    EXPECT_TRUE(m.Bdd_is_cube(c));
    std::vector<int> back(n, -7);
    m.Bdd_to_literals(c, back.data());
    EXPECT_EQ(back, lits);
    // The same cube from the list of its literals.
    std::vector<std::pair<long, int>> list;
    for (int i = 0; i < n; i++)
      if (lits[i] != 2) list.emplace_back(i, lits[i]);
    // The list form names just the fixed variables; a free variable is expressed by leaving it
    // out.
    EXPECT_TRUE(m.Bdd_cube(list) == c);
  }
}

TEST(LiteralProperty, LiteralsOfAFunctionAreASatisfyingPath) {
  std::mt19937 rng(12);
  for (int n = 1; n <= 8; n++) {
    bddpp_manager m;
    declare_vars(m, n);
    for (int trial = 0; trial < 15; trial++) {
      RandomFunction f = random_function(m, n, rng);
      // Constant 0 would break the check below: its table is the empty cube, which is true on
      // every row and so doesn't imply 0.
      if (m.Bdd_is_tautology(f.f)) continue;
      std::vector<int> lits(n, -7);
      m.Bdd_to_literals(f.f, lits.data());
      // The cube may cover less than f, but every row inside it must make f true.
      EXPECT_TRUE(table_implies(table_cube(n, lits), f.t));
    }
  }
}

TEST_F(LiteralTest, Satisfy) {
  // z alone would satisfy the function too. The expected x.y pins which path is chosen: the one
  // through x=1 and y=1, where z is no longer tested.
  EXPECT_TRUE(m.Bdd_satisfy(bor(band(x, y), z)) == band(x, y));
  EXPECT_TRUE(m.Bdd_satisfy(bnot(x)) == bnot(x));
  EXPECT_TRUE(m.Bdd_satisfy(m.Bdd_one()) == m.Bdd_one());
  // No satisfying path: constant 0, not the empty cube.
  EXPECT_TRUE(m.Bdd_satisfy(m.Bdd_zero()) == m.Bdd_zero());
}

TEST(LiteralProperty, SatisfyGivesACubeThatImpliesTheFunction) {
  std::mt19937 rng(13);
  for (int n = 1; n <= 8; n++) {
    bddpp_manager m;
    declare_vars(m, n);
    for (int trial = 0; trial < 15; trial++) {
      RandomFunction f = random_function(m, n, rng);
      if (m.Bdd_is_zero_tautologic(f.f)) continue;
      bdd c = m.Bdd_satisfy(f.f);
      EXPECT_TRUE(m.Bdd_is_cube(c));
      // Constant 0 implies every function, so without this check the implication below could pass
      // on an empty result.
      EXPECT_FALSE(m.Bdd_is_zero_tautologic(c));
      EXPECT_TRUE(table_implies(table_of(c, n), f.t));
    }
  }
}

// The literals f implies, by the definition: two implications per variable.
std::vector<std::pair<long, int>> implied_by_definition(bddpp_manager& m, const bdd& f) {
  std::vector<std::pair<long, int>> r;
  // 0 implies every literal and its opposite. By convention the answer is the empty list, as in
  // the "0" example of the next test.
  if (m.Bdd_is_zero_tautologic(f)) return r;
  // Going up by index fixes the order of the list; callers compare whole vectors, so
  // Bdd_implied_literals must report in the same order.
  for (long i = 0; i < m.Nb_bdd_vars(); i++) {
    bdd x = m.Bdd_var_by_index(i);
    // The else is sound because f is not 0 here: a satisfiable function can't imply both x and !x.
    if (m.Bdd_imply(f, x))
      r.emplace_back(i, 1);
    else if (m.Bdd_imply(f, m.Bdd_not(x)))
      r.emplace_back(i, 0);
  }
  return r;
}

TEST_F(LiteralTest, ImpliedLiteralsExamples) {
  typedef std::vector<std::pair<long, int>> lits;
  struct example {
    const char* title;
    bdd f;
    lits implied;
  } examples[] = {
      {"0", m.Bdd_zero(), {}},
      {"1", m.Bdd_one(), {}},
      {"x", x, {{0, 1}}},
      {"!w", bnot(w), {{3, 0}}},
      {"x.!z.w", band(band(x, bnot(z)), w), {{0, 1}, {2, 0}, {3, 1}}},
      {"x+y", bor(x, y), {}},
      {"!y.(x+w)", band(bnot(y), bor(x, w)), {{1, 0}}},
      // Each side of x meets z at a node of its own, and leaves it by 1.
      {"z.(x==w)", band(z, m.Bdd_xnor(x, w)), {{2, 1}}},
      // One path skips z: z is free there.
      {"x.z+!x.(z+!y)", bor(band(x, z), band(bnot(x), bor(z, bnot(y)))), {}},
      {"!(x+w)", bnot(bor(x, w)), {{0, 0}, {3, 0}}},
  };
  for (const example& e : examples) {
    // The list starts with a bogus pair, so the comparison also proves that the call replaces old
    // contents instead of appending to them.
    lits got{{-1, -1}};
    m.Bdd_implied_literals(e.f, got);
    EXPECT_EQ(got, e.implied) << e.title;
    // Checks the hand-written answer against the definition as well, so a mistake in the examples
    // table can't go unnoticed.
    EXPECT_EQ(got, implied_by_definition(m, e.f)) << e.title;
  }
}

// Random functions seldom imply a literal: of every four functions, one is
// random, one that joined to a random cube, one the cube alone and one the
// cube joined to a disjunction of two literals.
TEST(LiteralProperty, ImpliedLiteralsAreThoseTheFunctionImplies) {
  std::mt19937 rng(14);
  std::uniform_int_distribution<int> pick(0, 2);
  for (int n = 1; n <= 7; n++) {
    bddpp_manager m;
    declare_vars(m, n);
    for (int trial = 0; trial < 40; trial++) {
      std::vector<int> table(n);
      for (int& v : table) v = pick(rng);
      bdd cube = m.Literals_to_bdd(table.data());
      bdd f = random_function(m, n, rng).f;
      switch (trial % 4) {
        case 0: break;
        // The random function and the cube may be disjoint; f is then 0 and both lists must be
        // empty.
        case 1: f = m.Bdd_and(f, cube); break;
        case 2: f = cube; break;
        // The two indices are drawn separately and may be equal. The disjunction is then v+!v = 1
        // and f is the cube alone, which is what happens for n = 1.
        default: f = m.Bdd_and(cube, m.Bdd_or(m.Bdd_var_by_index(rng() % n),
                                               m.Bdd_not(m.Bdd_var_by_index(rng() % n))));
      }
      std::vector<std::pair<long, int>> got;
      m.Bdd_implied_literals(f, got);
      ASSERT_EQ(got, implied_by_definition(m, f)) << m.Print_sop_to_String("+", ".", "!", "", f, 2);
    }
  }
}

TEST(LiteralProperty, DisjointCubesAreTheSatisfyAndRemoveSequence) {
  std::mt19937 rng(16);
  for (int n = 1; n <= 7; n++) {
    bddpp_manager m;
    declare_vars(m, n);
    // Covers the edges by hand: 0 has no cubes at all, 1 has the empty cube as its single one, and
    // the last variable is a function of one literal.
    std::vector<bdd> functions{m.Bdd_zero(), m.Bdd_one(), m.Bdd_var_by_index(n - 1)};
    for (int trial = 0; trial < 20; trial++) functions.push_back(random_function(m, n, rng).f);
    for (const bdd& f : functions) {
      std::vector<bdd> expected;
      // Builds the reference by taking a satisfying cube and removing it until nothing is left.
      // For x.y+z the first cube is x.y, which leaves z.!(x.y) for the next round. Each cube is
      // nonzero and implies the rest, so the rest shrinks every time and the loop ends; removal
      // also makes the cubes pairwise disjoint.
      for (bdd rest = f; !m.Bdd_is_zero_tautologic(rest);) {
        expected.push_back(m.Bdd_satisfy(rest));
        rest = m.Bdd_and(rest, m.Bdd_not(expected.back()));
      }
      bdd_disjoint_cubes cubes(f);
      std::vector<bdd> got;
      bdd c;
      while (cubes.next(c)) got.push_back(c);
      EXPECT_FALSE(cubes.next(c)) << "no cube after the last";
      // This must be an ASSERT: the loop below indexes expected by got's size and would run past
      // its end if got were longer.
      ASSERT_EQ(got.size(), expected.size());
      for (size_t k = 0; k < got.size(); k++) EXPECT_TRUE(got[k] == expected[k]) << k;
    }
  }
}

TEST(LiteralDeathTest, SatisfyOfAnEmptyHandleStops) {
  // The statement runs in a child process, so the exit doesn't end the test program. The expected
  // text is a regular expression matched against stderr, hence the escaped parentheses.
  EXPECT_EXIT(
      {
        bddpp_manager m;
        m.New_var_last("x");
        m.Bdd_satisfy(bdd());
      },
      ::testing::ExitedWithCode(1),
      "ERROR: call bddpp_manager::Bdd_OneSat\\(\\) with null reference");
}

TEST_F(LiteralTest, Minterm) {
  bdd vars[] = {x, y, z};
  // Bit k of the number gives the sign of entry k. 5 is binary 101: x and z positive, y negated.
  EXPECT_TRUE(m.Minterm(5, 3, vars) == band(band(x, bnot(y)), z));
  EXPECT_TRUE(m.Minterm(0, 3, vars) == band(band(bnot(x), bnot(y)), bnot(z)));
  // A negative number stands for no minterm and gives 0, whereas a count of zero gives the empty
  // product 1, whatever the number.
  EXPECT_TRUE(m.Minterm(-1, 3, vars) == m.Bdd_zero());
  EXPECT_TRUE(m.Minterm(6, 0, vars) == m.Bdd_one());
  bdd funcs[] = {bor(x, y), z};
  // The entries can be any functions, not just variables. This case also pins the bit order, which
  // the symmetric 5 can't: 1 sets the lowest bit, so funcs[0] is positive and funcs[1] negated.
  EXPECT_TRUE(m.Minterm(1, 2, funcs) == band(bor(x, y), bnot(z)));
}

TEST_F(LiteralTest, MaxNumberOfTerms) { EXPECT_EQ(m.Max_number_of_terms(), 1000000); }

// ---------------------------------------------------------------------------
// Cofactor by a cube

TEST_F(LiteralTest, CubeReduceExamples) {
  bdd f = bor(band(x, y), band(bnot(x), z));
  // With y and z both 1, the x=1 side and the x=0 side both become 1, so the test of x disappears
  // although x was not fixed.
  EXPECT_TRUE(m.Bdd_cube_reduce(f, band(y, z)) == m.Bdd_one());
  EXPECT_TRUE(m.Bdd_cube_reduce(f, x) == y);
  // x=0 selects the z side, where y doesn't occur, so fixing y changes nothing.
  EXPECT_TRUE(m.Bdd_cube_reduce(f, band(bnot(x), y)) == z);
  EXPECT_TRUE(m.Bdd_cube_reduce(f, m.Bdd_one()) == f);
  // Asserting 0 leaves f as it is, just like asserting 1: the literal table of either constant
  // fixes no variable.
  EXPECT_TRUE(m.Bdd_cube_reduce(f, m.Bdd_zero()) == f);

  // The result is the node of w itself, not a new node testing x.
  bdd g = bor(band(band(x, y), w), band(band(bnot(x), z), w));
  bdd r = m.Bdd_cube_reduce(g, band(y, z));
  EXPECT_TRUE(r == w);
  EXPECT_EQ(r.node(), m.internal_variables_table[3]);
}

TEST_F(LiteralTest, CubeReduceCreatesNothingForExistingResults) {
  bdd f = bor(band(x, y), band(bnot(x), z));
  // Both cofactors of f, y and z, already exist as nodes, so the node count must not move. An
  // increase would mean the reduction builds intermediate nodes.
  long before = m.Bdd_total_size();
  m.Bdd_cube_reduce(f, x);
  m.Bdd_cube_reduce(f, bnot(x));
  EXPECT_EQ(m.Bdd_total_size(), before);
}

TEST(LiteralProperty, CubeReduceMatchesTruthTables) {
  std::mt19937 rng(14);
  std::uniform_int_distribution<int> pick(0, 3);
  for (int n = 1; n <= 8; n++) {
    bddpp_manager m;
    declare_vars(m, n);
    for (int trial = 0; trial < 15; trial++) {
      RandomFunction f = random_function(m, n, rng);
      std::vector<int> lits(n);
      // One draw in four frees the variable at once. Otherwise a second draw is taken modulo 3, so
      // 3 wraps to 0. Overall 0 has chance 3/8, 1 has 3/16 and 2 has 7/16.
      for (int& v : lits) v = pick(rng) == 3 ? 2 : pick(rng) % 3;
      TruthTable expect = table_fixed(f.t, n, lits);
      // Table form.
      int lt = 0;
      // The table form works on a raw node and its link type. lt and the returned node belong
      // together, and the handle r1 is made from the pair.
      bdd_node* rn = m.Bdd_cube_reduce(f.f.link_type(), f.f.node(), lits.data(), lt);
      bdd r1(&m, lt, rn);
      ASSERT_EQ(table_text(table_of(r1, n)), table_text(expect));
      EXPECT_TRUE(r1 == bdd_of_table(m, n, expect));
      for (int i = 0; i < n; i++) {
        // A fixed variable must be gone from the result. Free ones aren't checked, since f may or
        // may not depend on them.
        if (lits[i] != 2) {
          EXPECT_FALSE(m.Bdd_depends_on(r1, m.Bdd_var_by_index(i)));
        }
      }
      // Handle form, by the cube of the same table.
      bdd cube = m.Literals_to_bdd(lits.data());
      EXPECT_TRUE(m.Bdd_cube_reduce(f.f, cube) == r1);
    }
  }
}

TEST(LiteralProperty, CubeReduceByANonCubeUsesTheFirstPath) {
  std::mt19937 rng(15);
  const int n = 6;
  bddpp_manager m;
  declare_vars(m, n);
  for (int trial = 0; trial < 30; trial++) {
    RandomFunction f = random_function(m, n, rng);
    RandomFunction a = random_function(m, n, rng);
    if (m.Bdd_is_tautology(a.f)) continue;
    std::vector<int> lits(n);
    // A general function acts as the assertion through its literal table, so the expected result
    // fixes just the variables on that one path. It is not a cofactor by the whole of a.f.
    m.Bdd_to_literals(a.f, lits.data());
    bdd r = m.Bdd_cube_reduce(f.f, a.f);
    EXPECT_EQ(table_text(table_of(r, n)), table_text(table_fixed(f.t, n, lits)));
  }
}

TEST(LiteralDeathTest, CubeReduceOfNullNodesStops) {
  EXPECT_EXIT(
      {
        bddpp_manager m;
        bdd x = m.New_var_last("x");
        m.Bdd_cube_reduce(bdd(), x);
      },
      ::testing::ExitedWithCode(1), "Error in Bdd_cube_reduce\\(\\): bdd has a Null pointer!");
  EXPECT_EXIT(
      {
        bddpp_manager m;
        bdd x = m.New_var_last("x");
        m.Bdd_cube_reduce(x, bdd());
      },
      ::testing::ExitedWithCode(1),
      "Error in Bdd_cube_reduce\\(\\): assertion has a Null pointer!");
}

TEST_F(LiteralTest, CubeReduceOfAConstantIgnoresTheAssertion) {
  // The same empty assertion ends the program when the first argument is x, so a constant must be
  // answered before the assertion is looked at.
  EXPECT_TRUE(m.Bdd_cube_reduce(m.Bdd_one(), bdd()) == m.Bdd_one());
}

// ---------------------------------------------------------------------------
// Three-valued evaluation

TEST_F(LiteralTest, EvalForLiteralExamples) {
  bdd x_or_y = bor(x, y);
  bdd mux = bor(band(x, y), band(bnot(x), z));
  bdd x_xor_y = m.Bdd_xor(x, y);
  struct Row {
    bdd f;
    const char* what;
    std::vector<int> table;  // x, y, z, w
    int expect;
  };
  // In these tables 1 is true, 2 is unknown and other values are false. The result is 2 only if
  // completions disagree: mux with x unknown is 1 when y=z=1, because both sides of x give 1, but
  // 2 when y=1 and z=0.
  const Row rows[] = {
      {x_or_y, "x|y, x=1 y=?", {1, 2, 2, 2}, 1},
      {x_or_y, "x|y, x=0 y=?", {0, 2, 2, 2}, 2},
      {x_or_y, "x|y, x=5 (false) y=1", {5, 1, 2, 2}, 1},
      {x_or_y, "x|y, x=5 (false) y=-3 (false)", {5, -3, 2, 2}, 0},
      {mux, "mux, x=? y=z=1", {2, 1, 1, 2}, 1},
      {mux, "mux, x=? y=z=0", {2, 0, 0, 2}, 0},
      {mux, "mux, x=? y=1 z=0", {2, 1, 0, 2}, 2},
      {x_xor_y, "xor, x=? y=0", {2, 0, 2, 2}, 2},
      {x_xor_y, "xor, x=? y=1", {2, 1, 2, 2}, 2},
      {x_xor_y, "xor, x=? y=?", {2, 2, 2, 2}, 2},
      {m.Bdd_one(), "1", {2, 2, 2, 2}, 1},
      {m.Bdd_zero(), "0", {0, 1, 5, 2}, 0},
  };
  for (const Row& r : rows) {
    std::vector<int> t = r.table;
    EXPECT_EQ(m.Bdd_eval_for_literal(r.f, t.data()), r.expect) << r.what;
  }
}

TEST_F(LiteralTest, EvalForLiteralOfAnEmptyHandleIsUnknown) {
  // With every variable set to true, the 2 below can come only from the empty handle, not from an
  // unknown entry.
  std::vector<int> t(4, 1);
  EXPECT_EQ(m.Bdd_eval_for_literal(bdd(), t.data()), 2);
}

TEST_F(LiteralTest, EvalForLiteralReadsNoEntryOutsideTheSupport) {
  // Entries outside the support may be anything; a constant reads none.
  std::vector<int> t = {1, 2, 2, 2};
  // The null table makes the point: any read of an entry would crash.
  EXPECT_EQ(m.Bdd_eval_for_literal(m.Bdd_one(), nullptr), 1);
  EXPECT_EQ(m.Bdd_eval_for_literal(x, t.data()), 1);
}

TEST(LiteralProperty, EvalForLiteralAgreesWithEveryCompletion) {
  std::mt19937 rng(16);
  // 2 is listed twice to raise the share of free variables to one third; 0, 5 and -1 are three
  // spellings of false.
  const int values[] = {0, 1, 2, 2, 5, -1};
  std::uniform_int_distribution<int> pick(0, 5);
  for (int n = 1; n <= 8; n++) {
    bddpp_manager m;
    declare_vars(m, n);
    for (int trial = 0; trial < 20; trial++) {
      RandomFunction f = random_function(m, n, rng);
      std::vector<int> t(n);
      for (int& v : t) v = values[pick(rng)];
      // Brute force: the value over every row that agrees with the known
      // entries (1 true, 2 free, anything else false).
      int seen = -1;
      for (unsigned r = 0; r < (1u << n); r++) {
        bool ok = true;
        for (int i = 0; i < n && ok; i++) {
          int bit = (r >> i) & 1u;
          if (t[i] == 1 && !bit) ok = false;
          if (t[i] != 1 && t[i] != 2 && bit) ok = false;
        }
        if (!ok) continue;
        // The first matching row sets the value and a differing one turns it into 2. From then on
        // seen differs from every row value, so it stays 2.
        if (seen == -1)
          seen = f.t[r];
        else if (seen != f.t[r])
          seen = 2;
      }
      EXPECT_EQ(m.Bdd_eval_for_literal(f.f, t.data()), seen);
      // Complementing swaps 0 and 1 but leaves unknown as it is.
      EXPECT_EQ(m.Bdd_eval_for_literal(m.Bdd_not(f.f), t.data()), seen == 2 ? 2 : 1 - seen);
    }
  }
}

// Parity of 60 variables has 60 nodes but 2^60 paths: the evaluation must
// visit each node once, not each path.
TEST(LiteralProperty, EvalForLiteralWalksEachNodeOnce) {
  bddpp_manager m;
  const int n = 61;
  declare_vars(m, n);
  bdd parity = m.Bdd_zero();
  for (int i = 0; i < 60; i++) parity = m.Bdd_xor(parity, m.Bdd_var_by_index(i));
  // Variable 60 is kept out of the parity and ORed in, so its entry alone can decide the value of
  // f while the other 60 stay free.
  bdd f = m.Bdd_or(parity, m.Bdd_var_by_index(60));
  std::vector<int> t(n, 2);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(m.Bdd_eval_for_literal(parity, t.data()), 2);
  EXPECT_EQ(m.Bdd_eval_for_literal(f, t.data()), 2);
  // The hardest case for a walk by paths: every path now ends in 1, so no disagreement can stop
  // the search early and all of the parity has to be covered.
  t[60] = 1;
  EXPECT_EQ(m.Bdd_eval_for_literal(f, t.data()), 1);
  EXPECT_EQ(m.Bdd_eval_for_literal(m.Bdd_not(f), t.data()), 0);
  t[60] = 0;
  EXPECT_EQ(m.Bdd_eval_for_literal(f, t.data()), 2);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - start)
                .count();
  // A generous limit: a walk over some 60 nodes takes far less, while 2^60 paths would never
  // finish.
  EXPECT_LT(ms, 1000);
}

TEST(LiteralDeathTest, EvalForLiteralOfAForeignNodeStops) {
  EXPECT_EXIT(
      {
        bddpp_manager big;
        bddpp_manager small;
        declare_vars(big, 3);
        declare_vars(small, 1);
        std::vector<int> t(3);
        t.assign(3, 1);
        small.Bdd_eval_for_literal(big.Bdd_var_by_index(2), t.data());
      },
      ::testing::ExitedWithCode(1), "error in bddpp_manager::Bdd_eval\\(\\): unknown bdd type ...");
}

// ---------------------------------------------------------------------------
// Awaited variables

TEST_F(LiteralTest, AwaitedVariables) {
  bdd f = band(x, y);
  EXPECT_EQ(m.Variable_awaited(f, 0), 1);
  EXPECT_EQ(m.Variable_awaited(f, 1), 1);
  EXPECT_EQ(m.Variable_awaited(f, 2), 0);
  // A variable is awaited true if the function depends on it and can still become 1 with it set to
  // 1. For x.y, x=1 leaves y, which is satisfiable, while x=0 leaves 0, so the false side is not
  // awaited.
  EXPECT_EQ(m.Variable_true_awaited(f, 0), 1);
  EXPECT_EQ(m.Variable_false_awaited(f, 0), 0);
  // For !(x.y) both values count: x=1 leaves !y and x=0 leaves 1.
  EXPECT_EQ(m.Variable_true_awaited(bnot(f), 0), 1);
  EXPECT_EQ(m.Variable_false_awaited(bnot(f), 0), 1);
  // 2 is a declared variable outside the support of f, 4 is the first index past w, and -1 and 100
  // are far out of range. All answer 0 rather than failing.
  for (long bad : {2L, 4L, -1L, 100L}) {
    EXPECT_EQ(m.Variable_awaited(f, bad), 0) << bad;
    EXPECT_EQ(m.Variable_true_awaited(f, bad), 0) << bad;
    EXPECT_EQ(m.Variable_false_awaited(f, bad), 0) << bad;
  }
  // The constant 1 is true under x=1, yet the answer is 0 because it doesn't depend on x.
  EXPECT_EQ(m.Variable_true_awaited(m.Bdd_one(), 0), 0);
}

TEST_F(LiteralTest, AwaitedVariableOfAnEmptyHandleIsZero) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(m.Variable_true_awaited(bdd(), 0), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Error in bddpp_manager::Bdd_node_depends_on():  bad Bdd manager or bdd(s) not "
            "initialized!\n");
}

TEST(LiteralProperty, AwaitedVariablesMatchTruthTables) {
  std::mt19937 rng(17);
  for (int n = 1; n <= 8; n++) {
    bddpp_manager m;
    declare_vars(m, n);
    for (int trial = 0; trial < 10; trial++) {
      RandomFunction f = random_function(m, n, rng);
      for (int i = 0; i < n; i++) {
        bool dep = table_depends_on(f.t, i);
        // True if the table has a true row, that is, if the cofactor is satisfiable.
        auto any = [](const TruthTable& t) {
          for (int v : t)
            if (v) return true;
          return false;
        };
        EXPECT_EQ(m.Variable_awaited(f.f, i), dep ? 1 : 0);
        // The dependence test is needed: without it, a function that ignores variable i but isn't
        // 0 would count as awaiting it.
        EXPECT_EQ(m.Variable_true_awaited(f.f, i), dep && any(table_cofactor(f.t, i, 1)));
        EXPECT_EQ(m.Variable_false_awaited(f.f, i), dep && any(table_cofactor(f.t, i, 0)));
      }
    }
  }
}
