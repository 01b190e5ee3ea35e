// Composition, substitution of variables and copies between managers.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "bddpp.h"
#include "bdd_test_util.h"
#include "truth_table.h"

using namespace bddtest;

namespace {

// Each test gets a fresh manager m in which a, b and c have indices 0, 1 and 2; the literal tables
// and node ids below rely on that numbering.
class ComposeTest : public AbcManager {};

// Table of f with its variables read through a substitution: source
// variable i takes bit map[i] of the row, or 1 when map[i] is -1.
TruthTable table_substituted(const TruthTable& f, int n_src, const std::vector<long>& map,
                             int n_dst) {
  // One entry per assignment of the n_dst target variables; bit k of the row number is the value
  // of target variable k.
  TruthTable t(size_t(1) << n_dst);
  for (unsigned r = 0; r < t.size(); r++) {
    // Builds the row of f that row r stands for. With map {1, -1} and r = 2 (binary 10), source
    // variable 0 reads bit 1, which is 1, and source variable 1 is fixed to 1, so src = 3 and t[2]
    // = f[3]. Two source variables may read the same bit, and a target variable that map does not
    // name has no influence on the result.
    unsigned src = 0;
    for (int i = 0; i < n_src; i++) {
      int bit = map[i] == -1 ? 1 : int((r >> map[i]) & 1u);
      if (bit) src |= 1u << i;
    }
    t[r] = f[src];
  }
  return t;
}

}  // namespace

// ---------------------------------------------------------------------------
// Bdd_compose

TEST_F(ComposeTest, ComposeWithConstantsGivesTheCofactors) {
  // f reads "if a then b else c", so fixing a to 1 must leave exactly b and fixing it to 0 exactly
  // c.
  bdd f = m.Bdd_or(m.Bdd_and(a, b), m.Bdd_and(m.Bdd_not(a), c));
  EXPECT_TRUE(m.Bdd_compose(f, a, m.Bdd_one()) == b);
  EXPECT_TRUE(m.Bdd_compose(f, a, m.Bdd_zero()) == c);
}

// Covers the ends of the recursion: f is the replaced variable itself, f does not read it, and f
// is a constant. In the last two cases the result is f, whatever g is.
TEST_F(ComposeTest, ComposeEdgeCases) {
  bdd g = m.Bdd_xor(b, c);
  EXPECT_TRUE(m.Bdd_compose(a, a, g) == g);
  bdd f = m.Bdd_and(b, c);
  EXPECT_TRUE(m.Bdd_compose(f, a, g) == f);
  EXPECT_TRUE(m.Bdd_compose(m.Bdd_one(), a, g) == m.Bdd_one());
  EXPECT_TRUE(m.Bdd_compose(m.Bdd_zero(), a, g) == m.Bdd_zero());
}

TEST_F(ComposeTest, ComposeOnANonLiteralWarnsAndGivesZero) {
  bdd f = m.Bdd_and(a, b);
  // A complemented literal counts as a non-variable too, just like a constant, a sum or an empty
  // handle. The error stream is captured anew for each one, so every call has to print the warning
  // exactly once.
  const bdd not_vars[] = {m.Bdd_not(a), m.Bdd_one(), m.Bdd_zero(), m.Bdd_or(a, b), bdd()};
  for (const bdd& x : not_vars) {
    testing::internal::CaptureStderr();
    bdd r = m.Bdd_compose(f, x, c);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Warning in bddpp_manager::Bdd_compose(): second parametre is not a variable!\n");
    EXPECT_TRUE(r == m.Bdd_zero());
  }
}

// An empty function is passed through as an empty handle without a manager, unlike a bad second
// argument, which yields the constant 0 of m.
TEST_F(ComposeTest, ComposeOfAnEmptyHandleIsEmpty) {
  bdd r = m.Bdd_compose(bdd(), a, b);
  EXPECT_EQ(r.node(), nullptr);
  EXPECT_EQ(r.manager_ref(), nullptr);
}

TEST(ComposeProperty, ComposeMatchesTruthTables) {
  // The fixed seed makes the sequence of functions repeatable, so a failing n and trial come back
  // on the next run.
  std::mt19937 rng(1234);
  for (int n = 1; n <= 8; n++) {
    for (int trial = 0; trial < 12; trial++) {
      bddpp_manager m;
      declare_vars(m, n);
      RandomFunction f = random_function(m, n, rng);
      RandomFunction g = random_function(m, n, rng);
      int i = std::uniform_int_distribution<int>(0, n - 1)(rng);
      bdd r = m.Bdd_compose(f.f, m.Bdd_var_by_index(i), g.f);
      // Replacing variable i by g selects between the two cofactors of f: where g is 1 the row of
      // f with i = 1 counts, elsewhere the one with i = 0. Both cofactors are free of i, so g may
      // read i itself: with f = a and b, a := not a gives (not a) and b.
      TruthTable expect =
          table_ite(g.t, table_cofactor(f.t, i, 1), table_cofactor(f.t, i, 0));
      ASSERT_EQ(table_text(table_of(r, n)), table_text(expect)) << "n=" << n << " var " << i;
      // Canonical: the same handle as the function built another way.
      EXPECT_TRUE(r == bdd_of_table(m, n, expect));
      EXPECT_TRUE(m.Bdd_is_correct(r));
    }
  }
}

// Reference of the substitution with its sub-results taken in the stated
// order (then side, then else side); run in a twin manager, it must create
// the same nodes with the same global ids.
static bdd compose_reference(bddpp_manager& m, bdd f, long xi, bdd g) {
  // A constant has no variable to test or children to visit, so it ends the recursion unchanged.
  if (m.Bdd_is_tautology(f)) return f;
  long fi = m.Bdd_if_index(f);
  // The two sub-results are computed in separate statements because C++ leaves the evaluation
  // order of function arguments open. Nested inside the ite call, the order of node creation, and
  // with it the ids compared later, would depend on the compiler.
  bdd c = compose_reference(m, m.Bdd_then(f), xi, g);
  bdd d = compose_reference(m, m.Bdd_else(f), xi, g);
  // At the replaced variable g takes over the choice between the two sides; at any other variable
  // the node's own variable fi stays the test.
  if (fi == xi) return m.Bdd_ite(g, c, d);
  return m.Bdd_ite(+1, fi, c, d);
}

static bdd replace_reference(bddpp_manager& m, bdd f, const std::vector<long>& table) {
  if (m.Bdd_is_tautology(f)) return f;
  bdd head = m.Bdd_var_by_index(table[m.Bdd_if_index(f)]);
  // Here the else side comes before the then side, the reverse of compose_reference. The order is
  // part of what the test pins down, so exchanging these two lines can change the ids.
  bdd e = replace_reference(m, m.Bdd_else(f), table);
  bdd t = replace_reference(m, m.Bdd_then(f), table);
  // The general ite is needed because the new variable may come later in the order than variables
  // of t and e, so it cannot simply be put on top of them.
  return m.Bdd_ite(head, t, e);
}

TEST(ComposeProperty, NodeCreationOrderIsFixed) {
  std::mt19937 rng(77);
  const int n = 7;
  for (int trial = 0; trial < 20; trial++) {
    unsigned seed = rng();
    bddpp_manager m1, m2;
    declare_vars(m1, n);
    declare_vars(m2, n);
    // Both generators start from the same seed and are used in the same order, f before g, so the
    // twin managers receive the same functions through the same calls.
    std::mt19937 r1(seed), r2(seed);
    RandomFunction f1 = random_function(m1, n, r1), g1 = random_function(m1, n, r1);
    RandomFunction f2 = random_function(m2, n, r2), g2 = random_function(m2, n, r2);
    // Equal sizes are the precondition of the comparison: new nodes must start from the same id in
    // both managers.
    ASSERT_EQ(m1.Bdd_total_size(), m2.Bdd_total_size());
    // Twenty trials over seven variables use each index at least twice, so the replaced variable
    // is met at every level of the order.
    long xi = trial % n;
    bdd r1c = m1.Bdd_compose(f1.f, m1.Bdd_var_by_index(xi), g1.f);
    bdd r2c = compose_reference(m2, f2.f, xi, g2.f);
    EXPECT_EQ(ids_of(r1c), ids_of(r2c));
    // The ids cover only the nodes reachable from the result; the total size also exposes
    // intermediate nodes that one side created and the other did not.
    EXPECT_EQ(m1.Bdd_total_size(), m2.Bdd_total_size());

    std::vector<long> table(n);
    // Reverses the order: with n = 7, index 0 goes to 6, 3 stays and 6 goes to 0. The managers are
    // not reset after the composition, so this second comparison also needs the first one to have
    // left them equal.
    for (int i = 0; i < n; i++) table[i] = n - 1 - i;
    bdd r1r = m1.Bdd_replace_vars(f1.f, table.data());
    bdd r2r = replace_reference(m2, f2.f, table);
    EXPECT_EQ(ids_of(r1r), ids_of(r2r));
    EXPECT_EQ(m1.Bdd_total_size(), m2.Bdd_total_size());
  }
}

// ---------------------------------------------------------------------------
// Bdd_replace_vars

TEST_F(ComposeTest, ReplaceVarsEdgeCases) {
  bdd f = m.Bdd_or(m.Bdd_and(a, m.Bdd_not(b)), c);
  long identity[] = {0, 1, 2};
  EXPECT_TRUE(m.Bdd_replace_vars(f, identity) == f);
  // The replacement is simultaneous. Done one after the other, a to b and then b to a, it would
  // turn a.!b + c into a.!a + c, which is just c, instead of b.!a + c.
  long swap_ab[] = {1, 0, 2};
  EXPECT_TRUE(m.Bdd_replace_vars(f, swap_ab) == m.Bdd_or(m.Bdd_and(b, m.Bdd_not(a)), c));
  // An entry of -1 puts the constant 1 in place of the variable: a.!b + c with b = 1 leaves c.
  long b_true[] = {0, -1, 2};
  EXPECT_TRUE(m.Bdd_replace_vars(f, b_true) == c);
  EXPECT_TRUE(m.Bdd_replace_vars(m.Bdd_one(), swap_ab) == m.Bdd_one());
  EXPECT_TRUE(m.Bdd_replace_vars(m.Bdd_zero(), swap_ab) == m.Bdd_zero());
}

// A handle of another manager is reported and gives the constant 0 of m, whereas an empty handle
// gives an empty handle back. The expected message names Bdd_if_index, not the method the test
// calls.
TEST_F(ComposeTest, ReplaceVarsOfAForeignHandleReportsAndGivesZero) {
  bddpp_manager other;
  bdd o = other.New_var_last("o");
  long identity[] = {0, 1, 2};
  testing::internal::CaptureStderr();
  bdd r = m.Bdd_replace_vars(o, identity);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Error in bddpp_manager::Bdd_if_index(): bad Bdd manager or bdd not initialized!\n");
  EXPECT_TRUE(r == m.Bdd_zero());
  EXPECT_EQ(m.Bdd_replace_vars(bdd(), identity).node(), nullptr);
}

TEST(ComposeProperty, ReplaceVarsMatchesTruthTables) {
  std::mt19937 rng(99);
  for (int n = 1; n <= 8; n++) {
    for (int trial = 0; trial < 12; trial++) {
      bddpp_manager m;
      declare_vars(m, n);
      RandomFunction f = random_function(m, n, rng);
      std::vector<long> table(n);
      // The bounds are inclusive, so -1 (constant 1) is drawn as often as any single variable.
      // Nothing keeps two entries from being equal, and then two source variables merge into one.
      std::uniform_int_distribution<int> pick(-1, n - 1);
      for (int i = 0; i < n; i++) table[i] = pick(rng);  // any order, merges, -1
      bdd r = m.Bdd_replace_vars(f.f, table.data());
      TruthTable expect = table_substituted(f.t, n, table, n);
      ASSERT_EQ(table_text(table_of(r, n)), table_text(expect));
      EXPECT_TRUE(r == bdd_of_table(m, n, expect));
    }
  }
}

TEST(ComposeDeathTest, ReplaceVarsWithABadTableEntryStops) {
  // The statement runs in a child process, since the bad index ends the program. The manager has
  // one variable, so 0 is its only variable index and 5 is out of range.
  EXPECT_EXIT(
      {
        bddpp_manager m;
        bdd a = m.New_var_last("a");
        long table[1];
        table[0] = 5;
        m.Bdd_replace_vars(a, table);
      },
      ::testing::ExitedWithCode(1),
      "calling bddpp_manager::Bdd_var_by_index\\(\\) with index= 5 :out of range!");
}

// ---------------------------------------------------------------------------
// Bdd_keep_first_variables

TEST_F(ComposeTest, KeepFirstVariablesEdgeCases) {
  const bdd fs[] = {a, m.Bdd_not(c), m.Bdd_and(b, c), m.Bdd_xor(a, c)};
  for (const bdd& f : fs) {
    // Keeping no variable asks only whether f can be 1 at all: each of these functions can, so the
    // answer is 1, while the constant 0 below stays 0. A length beyond the three declared
    // variables keeps them all.
    EXPECT_TRUE(m.Bdd_keep_first_variables(f, 0) == m.Bdd_one());
    EXPECT_TRUE(m.Bdd_keep_first_variables(f, 3) == f);
    EXPECT_TRUE(m.Bdd_keep_first_variables(f, 10) == f);
  }
  EXPECT_TRUE(m.Bdd_keep_first_variables(m.Bdd_zero(), 0) == m.Bdd_zero());
  EXPECT_TRUE(m.Bdd_keep_first_variables(m.Bdd_one(), 0) == m.Bdd_one());
}

TEST(ComposeProperty, KeepFirstVariablesIsExistentialOnTheTail) {
  std::mt19937 rng(5);
  for (int n = 1; n <= 8; n++) {
    for (int trial = 0; trial < 10; trial++) {
      bddpp_manager m;
      declare_vars(m, n);
      RandomFunction f = random_function(m, n, rng);
      long len = std::uniform_int_distribution<long>(0, n)(rng);
      TruthTable expect = f.t;
      // Each variable from len on is removed by joining its two cofactors with "or". With n = 3
      // and len = 1, x0.x1.!x2 first becomes x0.!x2 and then x0.
      for (int i = int(len); i < n; i++)
        expect = table_or(table_cofactor(expect, i, 0), table_cofactor(expect, i, 1));
      bdd r = m.Bdd_keep_first_variables(f.f, len);
      ASSERT_EQ(table_text(table_of(r, n)), table_text(expect));
    }
  }
}

// ---------------------------------------------------------------------------
// Bdd_follow_assoc

TEST_F(ComposeTest, FollowAssocWithDeclarationAssociations) {
  // 42 is no index of this manager, so the first check also shows that the call wrote num. In
  // these tests num ends as the highest index among the variables of f whose association reads the
  // variable itself, or -1 when there is none; a freshly declared variable is associated with its
  // own literal and therefore counts.
  int num = 42;
  bdd f = m.Bdd_or(m.Bdd_and(a, b), c);
  EXPECT_TRUE(m.Bdd_follow_assoc(f, &num) == f);
  EXPECT_EQ(num, 2);
  EXPECT_TRUE(m.Bdd_follow_assoc(b, &num) == b);
  EXPECT_EQ(num, 1);
  EXPECT_TRUE(m.Bdd_follow_assoc(m.Bdd_one(), &num) == m.Bdd_one());
  EXPECT_EQ(num, -1);
}

TEST_F(ComposeTest, FollowAssocSubstitutesOnceAndReportsSelfDependence) {
  bdd d = m.New_var_last("d");
  bdd bc = m.Bdd_and(b, c);
  // The table entry is written below as a bare node, which cannot say that the function is
  // complemented. The link must therefore be positive, or a would be associated with the
  // complement of bc.
  ASSERT_EQ(bc.link_type(), 1);
  m.internal_assoc_var_table[0] = bc.node();  // a := b and c
  int num = 42;
  EXPECT_TRUE(m.Bdd_follow_assoc(m.Bdd_or(a, d), &num) == m.Bdd_or(bc, d));
  EXPECT_EQ(num, 3);  // d keeps its own literal
  EXPECT_TRUE(m.Bdd_follow_assoc(a, &num) == bc);
  EXPECT_EQ(num, -1);

  // b := b or c depends on b: left in place and reported.
  bdd b_or_c = m.Bdd_or(b, c);
  ASSERT_EQ(b_or_c.link_type(), 1);
  m.internal_assoc_var_table[1] = b_or_c.node();
  m.internal_assoc_var_table[3] = nullptr;  // d without association
  // a becomes b.c, b stays because its association reads b, and d stays because it has none:
  // b.c.b.d is b.c.d. Only b is reported, so num is 1 and not 3.
  EXPECT_TRUE(m.Bdd_follow_assoc(m.Bdd_and(a, m.Bdd_and(b, d)), &num) ==
              m.Bdd_and(bc, d));
  EXPECT_EQ(num, 1);
  EXPECT_TRUE(m.Bdd_follow_assoc(d, &num) == d);
  EXPECT_EQ(num, -1);
}

TEST_F(ComposeTest, FollowAssocKeepsTheAssociationPolarity) {
  bdd d = m.New_var_last("d");
  bdd nbc = m.Bdd_not(m.Bdd_and(b, c));
  // Makes sure the function really is held as a complemented link; with a positive one the test
  // would not exercise the polarity at all.
  ASSERT_EQ(nbc.link_type(), -1);
  m.Bdd_assoc_bdd_to_var(nbc, a);  // a := not (b and c)
  int num = 42;
  EXPECT_TRUE(m.Bdd_follow_assoc(a, &num) == nbc);
  EXPECT_EQ(num, -1);
  EXPECT_TRUE(m.Bdd_follow_assoc(m.Bdd_and(a, d), &num) == m.Bdd_and(nbc, d));
  EXPECT_EQ(num, 3);
}

// ---------------------------------------------------------------------------
// Bdd_swap_vars

TEST_F(ComposeTest, SwapVarsIsNotImplemented) {
  testing::internal::CaptureStderr();
  bdd r = m.Bdd_swap_vars(m.Bdd_and(a, b), a, b);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "bddpp_manager::Bdd_swap_vars(bdd f) A FAIRE\n");
  EXPECT_TRUE(r == m.Bdd_zero());
}

// ---------------------------------------------------------------------------
// Copies by position

TEST_F(ComposeTest, PositionalCopyKeepsShape) {
  bdd f = m.Bdd_and(a, m.Bdd_not(b));
  bddpp_manager m2(&m);
  // m2 was built from m and has the same variables at the same indices, which is what a copy by
  // position goes by.
  bdd g = Bdd_isomorphe(&m2, &m, f);
  ASSERT_NE(g.node(), nullptr);
  EXPECT_EQ(g.manager_ref(), &m2);
  EXPECT_EQ(g.link_type(), f.link_type());
  EXPECT_EQ(g.node()->var_index(), f.node()->var_index());
  EXPECT_EQ(g.node()->else_link_type(), f.node()->else_link_type());
  EXPECT_EQ(g.node()->then_node(), m2.internal_variables_table[1]);
  // With a = 0 the function is 0, yet the else-child is the node of constant 1: the inversion lies
  // in a link. This is why the link types are compared separately from the nodes.
  EXPECT_EQ(g.node()->else_node(), m2.Bdd_node_one());
  EXPECT_EQ(m2.Bdd_node_size(g.node()), m.Bdd_node_size(f.node()));
  EXPECT_EQ(g.node()->global_id(), 5);  // after a, b, c (2, 3, 4)
  EXPECT_TRUE(Bdd_isomorphe(&m2, &m, m.Bdd_one()) == m2.Bdd_one());
  EXPECT_TRUE(Bdd_isomorphe(&m2, &m, m.Bdd_zero()) == m2.Bdd_zero());
}

TEST_F(ComposeTest, PositionalCopyCreatesThenSideFirst) {
  // ite(a, b and c, b or c): both cofactors are new nodes in the copy.
  bdd f = m.Bdd_ite(a, m.Bdd_and(b, c), m.Bdd_or(b, c));
  bddpp_manager m2(&m);
  bdd g = Bdd_isomorphe(&m2, &m, f);
  bdd gt = m2.Bdd_then(g), ge = m2.Bdd_else(g);
  // Ids 5, 6 and 7 go to the then side, the else side and the root, in that order. The total of 8
  // shows that the copy made no other node.
  EXPECT_EQ(gt.node()->global_id(), 5);
  EXPECT_EQ(ge.node()->global_id(), 6);
  EXPECT_EQ(g.node()->global_id(), 7);
  EXPECT_EQ(m2.Bdd_total_size(), 8);
}

TEST(ComposeProperty, PositionalCopyPreservesTheFunction) {
  std::mt19937 rng(31);
  for (int n = 1; n <= 8; n++) {
    bddpp_manager m1;
    declare_vars(m1, n);
    // m2 is built once the variables exist and then serves all ten trials, so later copies meet
    // nodes left by earlier ones and must still give the right function.
    bddpp_manager m2(&m1);
    for (int trial = 0; trial < 10; trial++) {
      RandomFunction f = random_function(m1, n, rng);
      bdd g = Bdd_isomorphe(&m2, &m1, f.f);
      ASSERT_EQ(g.manager_ref(), &m2);
      ASSERT_EQ(table_text(table_of(g, n)), table_text(f.t));
      EXPECT_EQ(m2.Bdd_node_size(g.node()), m1.Bdd_node_size(f.f.node()));
      EXPECT_TRUE(m2.Bdd_is_correct(g));
      EXPECT_TRUE(Bdd_isomorphe(&m1, &m2, g) == f.f);  // back to the same handle
    }
  }
}

// Nodes of a graph in the order a copy finishes them: children first,
// then-child before else-child, each node once.
static void post_order(const bdd_node* n, std::set<const bdd_node*>& seen,
                       std::vector<long>& out) {
  // A node is marked before its children are visited, so a shared node is listed once, at the
  // place where it is first reached.
  if (!seen.insert(n).second) return;
  // Index -1 marks the constant node, which has no children to follow.
  if (n->var_index() != -1) {
    post_order(n->then_node(), seen, out);
    post_order(n->else_node(), seen, out);
  }
  out.push_back(n->global_id());
}

TEST(ComposeProperty, PositionalCopyNumbersNewNodesInPostOrder) {
  std::mt19937 rng(8);
  const int n = 8;
  bddpp_manager src;
  declare_vars(src, n);
  for (int k = 0; k < 10; k++) {
    bdd f = random_function(src, n, rng, 6).f;
    bddpp_manager dst(&src);
    // Ids are handed out consecutively, so the size before the copy is the id of the first new
    // node; with three variables that is 5.
    long base = dst.Bdd_total_size();
    bdd g = Bdd_isomorphe(&dst, &src, f);
    std::set<const bdd_node*> seen;
    std::vector<long> order;
    post_order(g.node(), seen, order);
    long expect = base;
    for (long id : order) {
      // Smaller ids belong to nodes the target already had, such as its variables, and are
      // skipped. The remaining ones must follow each other without a gap, and the final size check
      // rules out nodes that were created but not used.
      if (id >= base) {
        EXPECT_EQ(id, expect++);
      }
    }
    EXPECT_EQ(dst.Bdd_total_size(), expect);
  }
}

// Reference of the copy with a table, sub-results in the stated order.
static bdd copy_reference(bddpp_manager* dst, bddpp_manager* src, const bdd& f,
                          const long* corr) {
  // A handle belongs to one manager, so even the constants have to be taken from the target.
  if (src->Bdd_is_zero_tautologic(f)) return dst->Bdd_zero();
  if (src->Bdd_is_one_tautologic(f)) return dst->Bdd_one();
  bdd t = copy_reference(dst, src, src->Bdd_then(f), corr);
  bdd e = copy_reference(dst, src, src->Bdd_else(f), corr);
  bdd v = dst->Bdd_var_by_index(corr[src->Bdd_if_index(f)]);
  // The node is rebuilt as (!v and e) or (v and t), because v may come later in the target's order
  // than variables of t and e. Each step can create nodes, so low before high is part of the fixed
  // order.
  bdd low = dst->Bdd_and(dst->Bdd_not(v), e);
  bdd high = dst->Bdd_and(v, t);
  return dst->Bdd_or(low, high);
}

TEST(ComposeProperty, CorrespondenceCopyCreatesNodesInAFixedOrder) {
  std::mt19937 rng(9);
  const int n = 7;
  bddpp_manager src;
  declare_vars(src, n);
  bddpp_manager d1(&src), d2(&src);
  long corr[n];
  // Gives 0, 3, 6, 2, 5, 1, 4: since 3 and 7 have no common factor each target is used once, but
  // the order is scrambled, so the copy cannot keep the shape of the source.
  for (int i = 0; i < n; i++) corr[i] = (i * 3) % n;
  for (int k = 0; k < 10; k++) {
    bdd f = random_function(src, n, rng).f;
    bdd h1 = Bdd_isomorphe(&d1, &src, f, corr);
    bdd h2 = copy_reference(&d2, &src, f, corr);
    EXPECT_EQ(ids_of(h1), ids_of(h2));
    EXPECT_EQ(d1.Bdd_total_size(), d2.Bdd_total_size());
  }
}

TEST_F(ComposeTest, BadPositionalCopies) {
  bddpp_manager m2(&m);
  testing::internal::CaptureStderr();
  bdd r = Bdd_isomorphe(&m2, &m, bdd());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: Bad call of Bdd_isomorphe() !\n");
  EXPECT_TRUE(r == m2.Bdd_zero());

  testing::internal::CaptureStderr();
  r = Bdd_isomorphe(nullptr, &m, a);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: Bad call of Bdd_isomorphe() !\n");
  // Without a target there is no manager to supply a constant 0, so the error result is an empty
  // handle here.
  EXPECT_EQ(r.node(), nullptr);

  // A target that lacks a variable of the function.
  bddpp_manager small;
  small.New_var_last("a");
  testing::internal::CaptureStderr();
  // small has only index 0, while the function also reads index 2. The whole copy is refused with
  // the constant 0 of small, not cut down to the part that fits.
  r = Bdd_isomorphe(&small, &m, m.Bdd_and(a, c));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: Bad call of Bdd_isomorphe() !\n");
  EXPECT_TRUE(r == small.Bdd_zero());
  r = bdd();  // its node belongs to small, which goes first
}

// ---------------------------------------------------------------------------
// Copies with a correspondence table

TEST_F(ComposeTest, CorrespondenceCopyRenames) {
  bdd f = m.Bdd_or(m.Bdd_and(a, m.Bdd_not(b)), m.Bdd_and(b, c));
  bddpp_manager m2(&m);
  bdd a2 = m2.Bdd_var_by_index(0), b2 = m2.Bdd_var_by_index(1), c2 = m2.Bdd_var_by_index(2);
  long corr[] = {2, 0, 1};  // a -> c, b -> a, c -> b
  bdd g = Bdd_isomorphe(&m2, &m, f, corr);
  EXPECT_TRUE(g == m2.Bdd_or(m2.Bdd_and(c2, m2.Bdd_not(a2)), m2.Bdd_and(a2, b2)));
  long to_one[] = {-1, 1, 1};  // a true, b and c both b
  // With a = 1 and c read as b, a.!b + b.c becomes !b + b, which is the constant 1.
  EXPECT_TRUE(Bdd_isomorphe(&m2, &m, f, to_one) == m2.Bdd_one());
  EXPECT_TRUE(Bdd_isomorphe(&m2, &m, m.Bdd_zero(), corr) == m2.Bdd_zero());
  EXPECT_TRUE(Bdd_isomorphe(&m2, &m, m.Bdd_one(), corr) == m2.Bdd_one());
}

TEST(ComposeProperty, CorrespondenceCopyMatchesTruthTables) {
  std::mt19937 rng(4321);
  for (int n = 1; n <= 8; n++) {
    for (int trial = 0; trial < 10; trial++) {
      bddpp_manager m1, m2;
      declare_vars(m1, n);
      declare_vars(m2, n);
      RandomFunction f = random_function(m1, n, rng);
      std::vector<long> corr(n);
      std::uniform_int_distribution<int> pick(-1, n - 1);
      for (int i = 0; i < n; i++) corr[i] = pick(rng);
      bdd g = Bdd_isomorphe(&m2, &m1, f.f, corr.data());
      ASSERT_EQ(g.manager_ref(), &m2);
      TruthTable expect = table_substituted(f.t, n, corr, n);
      ASSERT_EQ(table_text(table_of(g, n)), table_text(expect));
      EXPECT_TRUE(g == bdd_of_table(m2, n, expect));
    }
  }
}

TEST_F(ComposeTest, BadCorrespondenceCopies) {
  bddpp_manager m2(&m);
  long corr[] = {0, 1, 2};
  testing::internal::CaptureStderr();
  bdd r = Bdd_isomorphe(&m2, &m, bdd(), corr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: Bad call of Bdd_isomorphe() !\n");
  EXPECT_TRUE(r == m2.Bdd_zero());

  testing::internal::CaptureStderr();
  // A missing source still leaves a target, so the result is the target's constant 0; only a
  // missing target gives an empty handle.
  r = Bdd_isomorphe(&m2, nullptr, a, corr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: Bad call of Bdd_isomorphe() !\n");
  EXPECT_TRUE(r == m2.Bdd_zero());

  testing::internal::CaptureStderr();
  r = Bdd_isomorphe(nullptr, &m, a, corr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: Bad call of Bdd_isomorphe() !\n");
  EXPECT_EQ(r.node(), nullptr);
}

TEST(ComposeDeathTest, CorrespondenceOutOfRangeStops) {
  // The table sends a to index 3 of a target with one variable. The lookup of that index ends the
  // program, unlike the bad handles above, which are reported and survived.
  EXPECT_EXIT(
      {
        bddpp_manager m1;
        bddpp_manager m2;
        bdd a = m1.New_var_last("a");
        m2.New_var_last("a");
        long corr[1];
        corr[0] = 3;
        Bdd_isomorphe(&m2, &m1, a, corr);
      },
      ::testing::ExitedWithCode(1),
      "calling bddpp_manager::Bdd_var_by_index\\(\\) with index= 3 :out of range!");
}

// ---------------------------------------------------------------------------
// Copies by name

TEST_F(ComposeTest, ByNameCopyDeclaresInPreOrder) {
  // The root a is met first, then its then side c, then its else side b. The new manager thus
  // numbers c before b, although the source has them the other way round.
  bdd f = m.Bdd_ite(a, c, b);
  bddpp_manager empty;
  bdd g = Bdd_isomorphe_by_name(&empty, &m, f);
  ASSERT_EQ(empty.Nb_bdd_vars(), 3);
  EXPECT_EQ(empty.Name_var_by_index(0), "a");
  EXPECT_EQ(empty.Name_var_by_index(1), "c");
  EXPECT_EQ(empty.Name_var_by_index(2), "b");
  bdd a2 = empty.Bdd_var_by_name("a"), b2 = empty.Bdd_var_by_name("b"),
      c2 = empty.Bdd_var_by_name("c");
  EXPECT_TRUE(g == empty.Bdd_ite(a2, c2, b2));
}

TEST_F(ComposeTest, ByNameCopyOfAConstantDeclaresNothing) {
  bddpp_manager empty;
  EXPECT_TRUE(Bdd_isomorphe_by_name(&empty, &m, m.Bdd_one()) == empty.Bdd_one());
  EXPECT_TRUE(Bdd_isomorphe_by_name(&empty, &m, m.Bdd_zero()) == empty.Bdd_zero());
  EXPECT_EQ(empty.Nb_bdd_vars(), 0);
  // An empty handle stays empty here, whereas the copies by position and by table turn it into the
  // target's constant 0.
  bdd r = Bdd_isomorphe_by_name(&empty, &m, bdd());
  EXPECT_EQ(r.node(), nullptr);
  EXPECT_EQ(Bdd_isomorphe_by_name(nullptr, &m, a).node(), nullptr);
}

TEST(ComposeProperty, ByNameCopyIntoAnotherOrderPreservesTheFunction) {
  std::mt19937 rng(2718);
  for (int n = 1; n <= 8; n++) {
    for (int trial = 0; trial < 8; trial++) {
      bddpp_manager m1, m2;
      declare_vars(m1, n);
      // The target knows the names in the reverse order, plus one other.
      m2.New_var_last("other");
      for (int i = n - 1; i >= 0; i--) m2.New_var_last("x" + std::to_string(i));
      RandomFunction f = random_function(m1, n, rng);
      testing::internal::CaptureStderr();
      bdd g = Bdd_isomorphe_by_name(&m2, &m1, f.f);
      EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
      // The count is unchanged, so each name was found in the target and none was declared a
      // second time.
      ASSERT_EQ(m2.Nb_bdd_vars(), n + 1);
      // Target index of source variable i is n - i.
      std::vector<long> map(n);
      // "other" holds index 0, so with n = 3 the variables x0, x1 and x2 are at 3, 2 and 1. No
      // entry names index 0, so comparing tables over n + 1 variables also shows that the copy
      // does not depend on "other".
      for (int i = 0; i < n; i++) map[i] = n - i;
      ASSERT_EQ(table_text(table_of(g, n + 1)),
                table_text(table_substituted(f.t, n, map, n + 1)));
      EXPECT_TRUE(m2.Bdd_is_correct(g));
    }
  }
}
