// Boolean operations and tests on single functions.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>

#include "bddpp.h"
#include "bdd_test_util.h"
#include "truth_table.h"

namespace {

using namespace bddtest;

// Checks the manager's Boolean operations first on fixed cases over the fixture's variables a, b
// and c, then on random functions compared with truth tables. A handle pairs a node with a
// polarity, and a single terminal serves both constants, so within one manager equal functions
// must give equal handles. The property tests keep each function as a handle and as a table, apply
// the matching operation to both and compare the outcomes. Several fixed cases read reference
// counts or the next node id, so the calls made before such a reading matter. Calls that end the
// program run in a death-test child and leave the parent's manager unchanged.
class Ops : public AbcManager {};

TEST_F(Ops, ConjunctionAndDisjunctionEdgeCases) {
  EXPECT_TRUE(m.Bdd_and(a, one()) == a);
  EXPECT_TRUE(m.Bdd_and(one(), a) == a);
  EXPECT_TRUE(m.Bdd_and(a, zero()) == zero());
  EXPECT_TRUE(m.Bdd_and(a, m.Bdd_not(a)) == zero());
  EXPECT_TRUE(m.Bdd_and(a, a) == a);
  EXPECT_TRUE(m.Bdd_or(a, m.Bdd_not(a)) == one());
  EXPECT_TRUE(m.Bdd_or(a, zero()) == a);
  EXPECT_TRUE(m.Bdd_or(zero(), a) == a);
  EXPECT_TRUE(m.Bdd_or(one(), a) == one());
  EXPECT_TRUE(m.Bdd_or(a, one()) == one());
  EXPECT_TRUE(m.Bdd_or(a, a) == a);
  EXPECT_TRUE(m.Bdd_and(zero(), one()) == zero());
  EXPECT_TRUE(m.Bdd_or(zero(), zero()) == zero());
}

// With a=1 both disjunctions are 1, and with a=0 they leave b and not b, whose conjunction is 0.
// The pair (1, 0) on index 0 is exactly a's own node, so the conjunction must find that node and
// not create another.
TEST_F(Ops, ReductionGivesTheOperandItself) {
  long next = m.internal_next_node_id;
  bdd ab = m.Bdd_or(a, b);
  bdd anb = m.Bdd_or(a, m.Bdd_not(b));
  bdd r = m.Bdd_and(ab, anb);
  EXPECT_TRUE(r == a);
  // Only the two disjunctions' nodes were made.
  EXPECT_EQ(m.internal_next_node_id, next + 2);
}

// The node-level form takes each operand as a polarity (1 or -1) and a node, returns the result
// node and writes its polarity to r. The returned node already carries one reference for the
// caller, hence before + 1 although no handle was made.
TEST_F(Ops, NodeLevelApplyCountsTheResult) {
  int r = 0;
  int64_t before = a.node()->nbrefs();
  bdd_node* n = m.Bdd_and(1, a.node(), 1, m.Bdd_node_one(), r);
  EXPECT_EQ(n, a.node());
  EXPECT_EQ(r, 1);
  EXPECT_EQ(a.node()->nbrefs(), before + 1);
  // Polarity -1 on the terminal is the constant zero, so this is (not a) or 0: a's node comes back
  // with r = -1.
  n = m.Bdd_or(-1, a.node(), -1, m.Bdd_node_one(), r);
  EXPECT_EQ(n, a.node());
  EXPECT_EQ(r, -1);
  n = m.Bdd_or(1, a.node(), -1, a.node(), r);
  EXPECT_EQ(n, m.Bdd_node_one());
  EXPECT_EQ(r, 1);
  // Zero has no node of its own. It is returned as the terminal with r = -1, so a caller that
  // looked at the node alone would take it for one.
  n = m.Bdd_and(1, a.node(), -1, a.node(), r);
  EXPECT_EQ(n, m.Bdd_node_one());
  EXPECT_EQ(r, -1);
}

// Negation only flips the sign of the link. It must share the node and leave the node id counter
// alone, and a double negation must restore the same handle.
TEST_F(Ops, NegationFlipsPolarityOnly) {
  bdd f = m.Bdd_xor(a, b);
  long next = m.internal_next_node_id;
  bdd nf = m.Bdd_not(f);
  EXPECT_EQ(nf.node(), f.node());
  EXPECT_EQ(nf.link_type(), -f.link_type());
  EXPECT_TRUE(m.Bdd_not(nf) == f);
  EXPECT_EQ(m.internal_next_node_id, next);
}

TEST_F(Ops, DerivedConnectivesEdgeCases) {
  EXPECT_TRUE(m.Bdd_xor(a, a) == zero());
  EXPECT_TRUE(m.Bdd_xnor(a, m.Bdd_not(a)) == zero());
  bdd f = m.Bdd_or(m.Bdd_and(a, b), c);
  // Bdd_eq returns a function, the xnor of its operands, and not a yes/no answer; Bdd_equiv is the
  // one that returns an int.
  EXPECT_TRUE(m.Bdd_eq(f, f) == one());
  EXPECT_TRUE(m.Bdd_nand(a, m.Bdd_not(a)) == one());
  EXPECT_TRUE(m.Bdd_nor(a, m.Bdd_not(a)) == zero());
  EXPECT_TRUE(m.Bdd_implication(zero(), a) == one());
  EXPECT_TRUE(m.Bdd_implication(a, a) == one());
}

// This overload takes the condition as a polarity and a variable index. Index -1 is the terminal,
// so polarity 1 selects g and -1 selects h outright. With a real index, polarity -1 negates the
// variable: (-1, 2) stands for not c.
TEST_F(Ops, IteOnVariableIndex) {
  bdd g = m.Bdd_and(a, b), h = m.Bdd_or(b, c);
  EXPECT_TRUE(m.Bdd_ite(1, -1, g, h) == g);
  EXPECT_TRUE(m.Bdd_ite(-1, -1, g, h) == h);
  EXPECT_TRUE(m.Bdd_ite(1, 0, b, c) == m.Bdd_ite(a, b, c));
  EXPECT_TRUE(m.Bdd_ite(-1, 2, a, b) == m.Bdd_ite(m.Bdd_not(c), a, b));
}

// The fixture declares indices 0 to 2, so 3 is the first one out of range. The index error alone
// does not stop the program: the run goes on with an empty condition, and Bdd_and then exits on
// the null reference, which is why both messages are expected in this order.
TEST_F(Ops, IteWithAbnormalIndexIsFatal) {
  EXPECT_EXIT(m.Bdd_ite(1, 3, a, b), ::testing::ExitedWithCode(1),
              "^ERROR: abnormal index in bddpp_manager::Bdd_ite\\(\\)\n"
              "ERROR: call bddpp_manager::Bdd_and\\(\\) with null reference\n"
              "Bdd_and\\(0,0x[0-9a-f]+\\)\n$");
}

// An empty handle is fatal in the applies, unlike in the query functions, which answer 0. Bdd_and
// also prints both operands, and the 0 shows which side was empty.
TEST_F(Ops, ApplyOnEmptyHandleIsFatal) {
  EXPECT_EXIT(m.Bdd_and(a, bdd()), ::testing::ExitedWithCode(1),
              "^ERROR: call bddpp_manager::Bdd_and\\(\\) with null reference\n"
              "Bdd_and\\(0x[0-9a-f]+,0\\)\n$");
  EXPECT_EXIT(m.Bdd_or(bdd(), a), ::testing::ExitedWithCode(1),
              "^ERROR: call bddpp_manager::Bdd_or\\(\\) with null reference\n$");
  // The pattern has no anchors here, so it leaves open which inner apply reports the null
  // reference first.
  EXPECT_EXIT(m.Bdd_xor(bdd(), a), ::testing::ExitedWithCode(1),
              "with null reference");
  EXPECT_EXIT(m.Bdd_equiv(a, bdd()), ::testing::ExitedWithCode(1),
              "with null reference");
}

// The planted key is the one b AND c looks up: index 1, then-child c for b=1, and for b=0 the
// terminal through a negated link, that is zero. It answers with a's node at index 0, while a
// result may not lie above the topmost operand, here index 1.
TEST_F(Ops, ResultOrderCheckReportsAndStops) {
  // A unique table made to answer with a node above both operands: the
  // apply's own check stops the program with a dump of operands and result.
  EXPECT_EXIT(
      {
        bdd_node_key k;
        k.var_index = 1;
        k.then_id = c.node()->global_id();
        k.else_id = 1;
        k.else_plain = 0;
        (*m.internal_bdd_node_map)[k] = a.node();
        m.Bdd_and(b, c);
      },
      ::testing::ExitedWithCode(1),
      "^INTERNAL ERROR in Bdd_and\\(\\): result has an index \\(0\\) less than the operands "
      "\\(1\\) and \\(2\\)!\n"
      "\n\n"
      "x= \n"
      "     b \\(node: 0,index: 1\\)\n"
      "y=\n"
      "     c \\(node: 2,index: 2\\)\n"
      "result=\n"
      "     a \\(node: 3,index: 0\\)\n$");
  // The same check for the disjunction. (not b) or c is c when b=1 and one when b=0, so the else
  // link to the terminal is plain this time and else_plain must be 1 for the planted entry to be
  // hit.
  EXPECT_EXIT(
      {
        bdd_node_key k;
        k.var_index = 1;
        k.then_id = c.node()->global_id();
        k.else_id = 1;
        k.else_plain = 1;
        (*m.internal_bdd_node_map)[k] = a.node();
        m.Bdd_or(m.Bdd_not(b), c);
      },
      ::testing::ExitedWithCode(1),
      "^INTERNAL ERROR in Bdd_or\\(\\): result has an index \\(0\\) less than the operands "
      "\\(1\\) and \\(2\\)!\n"
      "\n\n"
      "x= NOT\n"
      "     b \\(node: 0,index: 1\\)\n"
      "y=\n"
      "     c \\(node: 2,index: 2\\)\n"
      "result=\n"
      "     a \\(node: 3,index: 0\\)\n$");
}

// The memo is switched off so that the second call goes through the unique table again. With a=1
// the result is b and with a=0 it is zero, so the new node's children are b and the negated
// terminal, and each of them gains one parent.
TEST_F(Ops, EveryApplyLevelCountsItsResult) {
  m.Bdd_use_apply_cache(0);
  int64_t b0 = b.node()->nbrefs(), t0 = m.Bdd_node_one()->nbrefs();
  int r = 0;
  bdd_node* n = m.Bdd_and(1, a.node(), 1, b.node(), r);
  // New node: 1 at creation, 1 for the level returning it. b and the
  // terminal: 1 as the new node's children, 1 for the level returning each.
  EXPECT_EQ(n->nbrefs(), 2);
  EXPECT_EQ(b.node()->nbrefs(), b0 + 2);
  EXPECT_EQ(m.Bdd_node_one()->nbrefs(), t0 + 2);
  // Found again: 1 from the lookup, 1 for the level.
  m.Bdd_and(1, a.node(), 1, b.node(), r);
  EXPECT_EQ(n->nbrefs(), 4);
}

// Computes a lower bound for each node's count: one per held handle plus one per parent link. A
// count below it would mean that a node could be released while still in use. Higher counts are
// accepted, so the comparison is GE and not EQ. Both settings of the apply memo are covered.
TEST_F(Ops, CountsNeverFallBelowHandlesAndParents) {
  for (int cache = 0; cache < 2; cache++) {
    bddpp_manager mm;
    mm.Bdd_use_apply_cache(cache);
    declare_vars(mm, 6);
    std::mt19937 rng(5);
    std::vector<bdd> held;
    for (int k = 0; k < 40; k++) {
      // Two out of three functions are dropped at once, so the table is checked after handles have
      // died as well as while others live. With k from 0 to 39, 14 handles are kept.
      RandomFunction f = random_function(mm, 6, rng);
      if (k % 3 == 0) held.push_back(f.f);
    }
    std::map<const bdd_node*, int64_t> floor;
    // operator[] starts a missing entry at 0, so a node with neither a held handle nor a parent
    // gets the bound 0.
    for (const bdd& h : held) floor[h.node()]++;
    for (auto& entry : *mm.internal_bdd_node_map) {
      floor[entry.second->then_node()]++;
      floor[entry.second->else_node()]++;
    }
    for (auto& entry : *mm.internal_bdd_node_map)
      EXPECT_GE(entry.second->nbrefs(), floor[entry.second]);
    // The terminal is checked separately because the loop above covers just the nodes stored in
    // the unique table.
    EXPECT_GE(mm.Bdd_node_one()->nbrefs(), floor[mm.Bdd_node_one()]);
  }
}

TEST_F(Ops, Cofactors) {
  // Both cofactors of zero are expected to be one, so a constant has to be recognised before
  // descending; its cofactors do not tell its value.
  EXPECT_TRUE(m.Bdd_then(zero()) == one());
  EXPECT_TRUE(m.Bdd_else(zero()) == one());
  EXPECT_TRUE(m.Bdd_then(one()) == one());
  EXPECT_TRUE(m.Bdd_then(m.Bdd_not(a)) == zero());
  EXPECT_TRUE(m.Bdd_else(m.Bdd_not(a)) == one());
  bdd f = m.Bdd_ite(a, m.Bdd_xor(b, c), m.Bdd_not(b));
  EXPECT_TRUE(m.Bdd_then(f) == m.Bdd_xor(b, c));
  EXPECT_TRUE(m.Bdd_else(f) == m.Bdd_not(b));
  // The polarity of a handle carries over to its cofactors: with a=1, f is b xor c, so not f must
  // give b xnor c there, and with a=0 it gives b.
  EXPECT_TRUE(m.Bdd_then(m.Bdd_not(f)) == m.Bdd_xnor(b, c));
  EXPECT_TRUE(m.Bdd_else(m.Bdd_not(f)) == b);
  // Empty handle: empty cofactors.
  EXPECT_TRUE(m.Bdd_then(bdd()) == bdd());
  EXPECT_TRUE(m.Bdd_else(bdd()) == bdd());
}

// Bdd_if returns the positive literal of the top variable whatever the polarity of its argument.
// Without a top variable it prints the index it saw, -1 for a constant and -3 for an empty handle,
// and returns zero; it does not exit.
TEST_F(Ops, TopLiteral) {
  EXPECT_TRUE(m.Bdd_if(m.Bdd_not(a)) == a);
  EXPECT_TRUE(m.Bdd_if(m.Bdd_and(b, c)) == b);
  EXPECT_TRUE(m.Bdd_if(m.Bdd_not(m.Bdd_or(b, c))) == b);
  bdd r;
  EXPECT_EQ(captured([&] { r = m.Bdd_if(one()); }),
            "\ncalling bddpp_manager::Bdd_if() with bdd index= -1 :out of range!\n");
  EXPECT_TRUE(r == zero());
  EXPECT_EQ(captured([&] { r = m.Bdd_if(bdd()); }),
            "\ncalling bddpp_manager::Bdd_if() with bdd index= -3 :out of range!\n");
  EXPECT_TRUE(r == zero());
}

// Both calls still print their notice, and the exact wording is part of the check. Bdd_dup hands
// back an equal handle.
TEST_F(Ops, DupAndFree) {
  bdd r;
  EXPECT_EQ(captured([&] { r = m.Bdd_dup(b); }),
            "Warning: bddpp_manager::Bdd_dup() is became useless ...\n");
  EXPECT_TRUE(r == b);
  EXPECT_EQ(captured([&] { m.Bdd_free(b); }),
            "bddpp_manager::Bdd_free() is now became useless\n");
}

TEST_F(Ops, ConstantTests) {
  struct Case {
    // taut0 and taut1 are the answers for phase 0 and for a nonzero phase, taut the answer without
    // a phase, which accepts either constant.
    const char* what;
    bdd f;
    int taut0, taut1, taut, is1, is0;
  };
  const Case cases[] = {
      {"0", zero(), 1, 0, 1, 0, 1},
      {"1", one(), 0, 1, 1, 1, 0},
      {"a", a, 0, 0, 0, 0, 0},
      {"not a", m.Bdd_not(a), 0, 0, 0, 0, 0},
      {"empty", bdd(), 0, 0, 0, 0, 0},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(m.Bdd_is_tautology(k.f, 0), k.taut0) << k.what;
    EXPECT_EQ(m.Bdd_is_tautology(k.f, 1), k.taut1) << k.what;
    // Phase 5 must behave like phase 1: what counts is zero or nonzero.
    EXPECT_EQ(m.Bdd_is_tautology(k.f, 5), k.taut1) << k.what;
    EXPECT_EQ(m.Bdd_is_tautology(k.f), k.taut) << k.what;
    EXPECT_EQ(m.Bdd_is_one_tautologic(k.f), k.is1) << k.what;
    EXPECT_EQ(m.Bdd_is_zero_tautologic(k.f), k.is0) << k.what;
  }
}

// A cube is a conjunction of literals, and both constants count as cubes, yet neither is a
// literal. Not (a and b) is refused because it equals (not a) or (not b). The empty handle answers
// 0 throughout.
TEST_F(Ops, LiteralAndCubeTests) {
  struct Case {
    const char* what;
    bdd f;
    int var, negvar, cube;
  };
  const Case cases[] = {
      {"a", a, 1, 0, 1},
      {"not a", m.Bdd_not(a), 0, 1, 1},
      {"0", zero(), 0, 0, 1},
      {"1", one(), 0, 0, 1},
      {"a and not b", m.Bdd_and(a, m.Bdd_not(b)), 0, 0, 1},
      {"not a and b and not c", m.Bdd_and(m.Bdd_and(m.Bdd_not(a), b), m.Bdd_not(c)), 0, 0, 1},
      {"a or b", m.Bdd_or(a, b), 0, 0, 0},
      {"a xor b", m.Bdd_xor(a, b), 0, 0, 0},
      {"not (a and b)", m.Bdd_nand(a, b), 0, 0, 0},
      {"empty", bdd(), 0, 0, 0},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(m.Bdd_is_var(k.f), k.var) << k.what;
    EXPECT_EQ(m.Bdd_is_negvar(k.f), k.negvar) << k.what;
    EXPECT_EQ(m.Bdd_is_cube(k.f), k.cube) << k.what;
  }
}

// Bdd_depends_on asks whether the first function depends on the top variable of the second, so the
// second argument's polarity and its lower variables play no part.
TEST_F(Ops, Dependencies) {
  bdd f = m.Bdd_and(b, c);
  EXPECT_EQ(m.Bdd_depends_on(f, b), 1);  // top variable
  EXPECT_EQ(m.Bdd_depends_on(b, b), 1);
  EXPECT_EQ(m.Bdd_depends_on(f, c), 1);
  EXPECT_EQ(m.Bdd_depends_on(f, m.Bdd_not(c)), 1);
  EXPECT_EQ(m.Bdd_depends_on(f, a), 0);
  EXPECT_EQ(m.Bdd_depends_on(one(), one()), 1);
  EXPECT_EQ(m.Bdd_depends_on(one(), a), 0);
  // Only the top variable of the second argument matters.
  EXPECT_EQ(m.Bdd_depends_on(m.Bdd_or(a, c), f), 0);
  // The top of f is b. The line above gave 0 although c is shared, because a or c does not contain
  // b; here b is present and the answer is 1.
  EXPECT_EQ(m.Bdd_depends_on(m.Bdd_or(b, c), f), 1);
  const std::string msg =
      "Error in bddpp_manager::Bdd_node_depends_on():  bad Bdd manager or bdd(s) not "
      "initialized!\n";
  bddpp_manager other;
  bdd oa = other.New_var_last("a");
  // Starting at 1 shows that the first 0 really comes from the refused call. A handle of another
  // manager is rejected like an empty one, with a message and the answer 0.
  int r = 1;
  EXPECT_EQ(captured([&] { r = m.Bdd_depends_on(oa, oa); }), msg);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(captured([&] { r = m.Bdd_depends_on(f, oa); }), msg);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(captured([&] { r = m.Bdd_depends_on(bdd(), a); }), msg);
  EXPECT_EQ(r, 0);
}

TEST_F(Ops, SupportSets) {
  EXPECT_EQ(m.set_of_index_depend_on(m.Bdd_and(a, c)), (std::set<long>{0, 2}));
  EXPECT_TRUE(m.set_of_index_depend_on(zero()).empty());
  // Present_variables writes one slot per variable index, so the table needs room for all three.
  // The 7s show that absent variables are set to 0 and not just skipped.
  int table[3] = {7, 7, 7};
  m.Present_variables(m.Bdd_and(a, c), table);
  EXPECT_EQ(table[0], 1);
  EXPECT_EQ(table[1], 0);
  EXPECT_EQ(table[2], 1);
  m.Present_variables(one(), table);
  EXPECT_EQ(table[0] + table[1] + table[2], 0);
  const std::string msg =
      "Warning: call  bddpp_manager::set_of_index_depend_on() with a bad manager\n";
  // The set starts non-empty, so an empty result proves that the refused call returned an empty
  // set.
  std::set<long> s = {1};
  EXPECT_EQ(captured([&] { s = m.set_of_index_depend_on(bdd()); }), msg);
  EXPECT_TRUE(s.empty());
  bddpp_manager other;
  bdd oa = other.New_var_last("a");
  EXPECT_EQ(captured([&] { s = m.set_of_index_depend_on(oa); }), msg);
  EXPECT_TRUE(s.empty());
}

TEST_F(Ops, CommonVariables) {
  bdd ab = m.Bdd_and(a, b), bc = m.Bdd_or(b, c);
  EXPECT_EQ(m.exists_common_variables(ab, bc), 1);
  EXPECT_EQ(m.exists_common_variables(a, c), 0);
  EXPECT_EQ(m.exists_common_variables(one(), ab), 0);
  bddpp_manager other;
  bdd oa = other.New_var_last("a");
  int r = 1;
  // The warning names set_of_index_depend_on, so the common-variable test goes through the support
  // sets. The foreign handle yields an empty set, which shares nothing with ab, hence 0.
  std::string err = captured([&] { r = m.exists_common_variables(oa, ab); });
  EXPECT_EQ(err, "Warning: call  bddpp_manager::set_of_index_depend_on() with a bad manager\n");
  EXPECT_EQ(r, 0);
}

// These queries return 0 or 1, not a function. Implication holds when f is never 1 where the other
// is 0, so a and b implies a but not the reverse. Exclusion means no assignment satisfies both:
// a=b=c=1 satisfies f and c, so that pair answers 0.
TEST_F(Ops, EquivalenceImplicationExclusion) {
  bdd f = m.Bdd_and(a, b);
  EXPECT_EQ(m.Bdd_equiv(f, m.Bdd_and(b, a)), 1);
  EXPECT_EQ(m.Bdd_equiv(f, a), 0);
  EXPECT_EQ(m.Bdd_imply(f, a), 1);
  EXPECT_EQ(m.Bdd_imply(a, f), 0);
  EXPECT_EQ(m.Bdds_excl(f, m.Bdd_not(a)), 1);
  EXPECT_EQ(m.Bdds_excl(f, c), 0);
  EXPECT_EQ(m.Bdds_exclude(f, m.Bdd_not(b)), 1);
  EXPECT_EQ(m.Bdds_exclude(a, b), 0);
}

// ---------------------------------------------------------------------------
// Properties against truth tables.

class OpsProperties : public ::testing::TestWithParam<int> {};

TEST_P(OpsProperties, ConnectivesMatchTruthTables) {
  const int n = GetParam();
  bddpp_manager m;
  declare_vars(m, n);
  std::mt19937 rng(1000 + n);
  for (int round = 0; round < 40; round++) {
    // Odd rounds use a function built by random operations, even rounds one built from a random
    // table. The table is drawn with 0.5 when round is a multiple of 4 and with 0.15 otherwise.
    RandomFunction f = round % 2 ? random_function(m, n, rng) : RandomFunction{};
    if (round % 2 == 0) {
      TruthTable t = random_table(n, rng, round % 4 == 0 ? 0.5 : 0.15);
      f = {bdd_of_table(m, n, t), t};
    }
    RandomFunction g = random_function(m, n, rng);
    RandomFunction h = random_function(m, n, rng);
    // These are ASSERTs because the comparisons below mean nothing if a handle and its table
    // already disagree.
    ASSERT_EQ(table_of(f.f, n), f.t);
    ASSERT_EQ(table_of(g.f, n), g.t);
    EXPECT_EQ(table_of(m.Bdd_and(f.f, g.f), n), table_and(f.t, g.t));
    EXPECT_EQ(table_of(m.Bdd_or(f.f, g.f), n), table_or(f.t, g.t));
    EXPECT_EQ(table_of(m.Bdd_not(f.f), n), table_not(f.t));
    EXPECT_EQ(table_of(m.Bdd_xor(f.f, g.f), n), table_xor(f.t, g.t));
    EXPECT_EQ(table_of(m.Bdd_xnor(f.f, g.f), n), table_not(table_xor(f.t, g.t)));
    EXPECT_EQ(table_of(m.Bdd_eq(f.f, g.f), n), table_not(table_xor(f.t, g.t)));
    EXPECT_EQ(table_of(m.Bdd_nand(f.f, g.f), n), table_not(table_and(f.t, g.t)));
    EXPECT_EQ(table_of(m.Bdd_nor(f.f, g.f), n), table_not(table_or(f.t, g.t)));
    EXPECT_EQ(table_of(m.Bdd_implication(f.f, g.f), n), table_or(table_not(f.t), g.t));
    EXPECT_EQ(table_of(m.Bdd_ite(f.f, g.f, h.f), n), table_ite(f.t, g.t, h.t));
    int i = std::uniform_int_distribution<int>(0, n - 1)(rng);
    EXPECT_EQ(table_of(m.Bdd_ite(1, i, g.f, h.f), n), table_ite(table_var(n, i), g.t, h.t));
    // A negated condition swaps the branches: ite(not x, g, h) equals ite(x, h, g), hence h before
    // g in the expected table.
    EXPECT_EQ(table_of(m.Bdd_ite(-1, i, g.f, h.f), n), table_ite(table_var(n, i), h.t, g.t));

    auto same = [](const TruthTable& x, const TruthTable& y) { return x == y ? 1 : 0; };
    // Row by row: the implication fails at the first row where x is 1 and y is 0. An all-zero x
    // implies everything.
    auto implies = [](const TruthTable& x, const TruthTable& y) {
      for (size_t r = 0; r < x.size(); r++)
        if (x[r] && !y[r]) return 0;
      return 1;
    };
    EXPECT_EQ(m.Bdd_equiv(f.f, g.f), same(f.t, g.t));
    EXPECT_EQ(m.Bdd_imply(f.f, g.f), implies(f.t, g.t));
    // Two functions exclude each other exactly when the first implies the negation of the second.
    EXPECT_EQ(m.Bdds_excl(f.f, g.f), implies(f.t, table_not(g.t)));
    EXPECT_EQ(m.Bdd_is_one_tautologic(f.f), same(f.t, table_const(n, 1)));
    EXPECT_EQ(m.Bdd_is_zero_tautologic(f.f), same(f.t, table_const(n, 0)));

    // Cofactors on the top variable, and the dependency queries.
    long top = f.f.node()->var_index();
    // A constant has index -1 and no top variable, and table_cofactor needs a real index, so
    // constants are skipped here.
    if (top >= 0) {
      EXPECT_EQ(table_of(m.Bdd_then(f.f), n), table_cofactor(f.t, top, 1));
      EXPECT_EQ(table_of(m.Bdd_else(f.f), n), table_cofactor(f.t, top, 0));
      EXPECT_TRUE(m.Bdd_if(f.f) == m.Bdd_var_by_index(top));
    }
    std::set<long> support;
    for (int v = 0; v < n; v++) {
      if (table_depends_on(f.t, v)) support.insert(v);
      EXPECT_EQ(m.Bdd_depends_on(f.f, m.Bdd_var_by_index(v)), table_depends_on(f.t, v) ? 1 : 0);
    }
    EXPECT_EQ(m.set_of_index_depend_on(f.f), support);
    EXPECT_EQ(m.Bdd_is_correct(f.f), 1);

    // A cube: at most one satisfying row... or a conjunction of literals.
    int ones = 0;
    for (int v : f.t) ones += v;
    bool cube = true;
    if (ones > 0) {
      // The smallest box holding every 1-row must hold nothing else.
      unsigned fixed_mask = (1u << n) - 1, first = 0;
      bool seen = false;
      for (unsigned r = 0; r < f.t.size(); r++) {
        if (!f.t[r]) continue;
        if (!seen) first = r, seen = true;
        // Clears the bits in which this row differs from the first 1-row, so the mask keeps the
        // variables that are constant over the 1-rows. For n=3 and 1-rows 1 and 3, 1^3 = 2 turns
        // mask 7 into 5: variable 1 is free, the other two are fixed.
        fixed_mask &= ~(r ^ first);
      }
      // Rows agreeing with first on the fixed bits form the box. For xor on two variables, rows 1
      // and 2 clear the whole mask, the box is all four rows, and row 0 is 0, so it is no cube.
      // With no 1-rows the loop is not reached and zero stays a cube.
      for (unsigned r = 0; r < f.t.size(); r++)
        if (((r ^ first) & fixed_mask) == 0 && !f.t[r]) cube = false;
    }
    EXPECT_EQ(m.Bdd_is_cube(f.f), cube ? 1 : 0) << table_text(f.t);
  }
}

// Equality of handles must not depend on how a function was built. The same function is reached by
// several routes with different intermediate results and orders, and each has to end at the same
// node with the same polarity.
TEST_P(OpsProperties, EqualFunctionsGiveEqualHandles) {
  const int n = GetParam();
  bddpp_manager m;
  declare_vars(m, n);
  std::mt19937 rng(77 + n);
  for (int round = 0; round < 30; round++) {
    RandomFunction f = random_function(m, n, rng, 6);
    // The same function built from its table, from its minterms in reverse
    // order, and through De Morgan.
    bdd g = bdd_of_table(m, n, f.t);
    bdd h = m.Bdd_zero();
    // The decrement inside the condition lets the unsigned index run down to row 0 without
    // wrapping. A function without 1-rows adds no cube and h stays zero.
    for (unsigned r = f.t.size(); r-- > 0;) {
      if (!f.t[r]) continue;
      bdd cube = m.Bdd_one();
      for (int v = n - 1; v >= 0; v--) {
        bdd x = m.Bdd_var_by_index(v);
        // Bit v of the row number is the value of variable v: for n=3, row 5 gives x0 and not x1
        // and x2.
        cube = m.Bdd_and(cube, (r >> v) & 1 ? x : m.Bdd_not(x));
      }
      h = m.Bdd_or(h, cube);
    }
    EXPECT_TRUE(g == f.f);
    EXPECT_TRUE(h == f.f);
    RandomFunction k = random_function(m, n, rng);
    bdd demorgan = m.Bdd_not(m.Bdd_and(m.Bdd_not(f.f), m.Bdd_not(k.f)));
    EXPECT_TRUE(demorgan == m.Bdd_or(k.f, f.f));
    EXPECT_EQ(m.Bdd_equiv(demorgan, m.Bdd_or(f.f, k.f)), 1);
  }
  // Every inner node is reduced and unique.
  std::set<std::tuple<long, bdd_node*, bdd_node*, int>> seen;
  for (auto& entry : *m.internal_bdd_node_map) {
    bdd_node* nd = entry.second;
    // The then link has no polarity of its own, so a node is redundant when both children are the
    // same and the else link is plain. The same child with a negated else link is legitimate: a
    // single variable has the terminal on both sides.
    EXPECT_FALSE(nd->then_node() == nd->else_node() && nd->else_link_type() == 1);
    EXPECT_TRUE(seen.insert({nd->var_index(), nd->then_node(), nd->else_node(),
                             nd->else_link_type()}).second);
  }
}

// The parameter sets the number of variables and also enters the seeds, so each size gets its own
// repeatable sequence. One variable is the smallest case, where the index drawn can only be 0;
// eight give tables of 256 rows.
INSTANTIATE_TEST_SUITE_P(Vars, OpsProperties, ::testing::Values(1, 2, 3, 5, 8));

}  // namespace
